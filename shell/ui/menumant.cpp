/*
 * Builds one button for each entry of Tmenus::mantenimiento() and hands the clicks to the main
 * window's ejecute_entrada. actualice walks the same list and finds each button by its object
 * name, so the names must be unique within it.
 */
#include "shell/ui/menumant.h"
#include "platform/colorconfigurado.h"
#include "shell/dm.h"
#include "shell/menus.h"
#include "shell/ui/principal.h"
#include "platform/windowregistry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(TFMenumant);

namespace {
// Gives nullptr when no main window exists; both callers test for it.
Tfprincipal *ventana_principal()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<Tfprincipal *>(w)) return p;
    return nullptr;
}
} // namespace

TFMenumant::TFMenumant(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFMenumant"));
    setWindowTitle(QStringLiteral("Mantenimiento"));
    setFixedSize(175, 330);
    setProperty("tamano_fijo", true);
    const QColor c = ColorConfigurado::lea(fdm ? fdm->color_ventana : QString(), QColor(0xd6, 0xe4, 0xf0));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("TFMenumant { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 white, stop:1 %1); }")
                      .arg(c.name()));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->setSpacing(2);
    for (const EntradaMenu &e : Tmenus::mantenimiento()) {
        auto *b = new QPushButton(e.titulo, this);
        b->setObjectName(e.nombre);
        b->setStyleSheet(QStringLiteral("text-align: left; padding: 2px 6px;"));
        // The lambda outlives the loop, so it keeps a copy of the entry. This window is passed as
        // the owner, which makes a refused access close the menu.
        const EntradaMenu entrada = e;
        connect(b, &QPushButton::clicked, this, [this, entrada] {
            if (Tfprincipal *p = ventana_principal()) p->ejecute_entrada(entrada, this);
        });
        lay->addWidget(b);
    }
    lay->addStretch();
    actualice();
}

// An entry without a class is enabled; one with a class needs it in the registry, and otherwise
// its tool tip names the class.
void TFMenumant::actualice()
{
    for (const EntradaMenu &e : Tmenus::mantenimiento()) {
        auto *b = findChild<QPushButton *>(e.nombre);
        if (!b) continue;
        const bool si = e.clase.isEmpty() || WindowRegistry::instance().contains(e.clase);
        b->setEnabled(si);
        b->setToolTip(si ? QString() : Tmenus::no_disponible().arg(e.clase));
    }
}

void TFMenumant::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Height 330, width 175, top = main client height - 330 - 140, left 1.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    Tfprincipal *p = ventana_principal();
    // The sub-window is moved, not this widget, which only fills it. A central height of 900 gives
    // a top of 430; one of 400 would give -70 and is held at 0.
    if (sub && p && p->centralWidget()) sub->move(1, std::max(0, p->centralWidget()->height() - 330 - 140));
}

void TFMenumant::keyPressEvent(QKeyEvent *e)
{
    // Esc with a modifier is left to the base class.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
        return;
    }
    QWidget::keyPressEvent(e);
}
