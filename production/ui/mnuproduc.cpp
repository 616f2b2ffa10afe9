/*
 * Shows three buttons that open the production windows as a small child of the main window's MDI
 * area. Each button asks MenuProduccion for a window class and passes it to abra, which opens it
 * through Ventanas. The window places itself whenever it is shown, and plain Escape closes it.
 */
#include "production/ui/mnuproduc.h"

#include "platform/windowregistry.h"
#include "production/mnuproduc.h"
#include "shell/ui/ventanas.h"

#include <QKeyEvent>
#include <algorithm>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfmnuproduc);

Tfmnuproduc::Tfmnuproduc(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfmnuproduc"));
    setWindowTitle(QString::fromUtf8("Producción"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 8);
    m_plan = new QPushButton(QString::fromUtf8(" &Plan producción    "));
    m_ordenes = new QPushButton(QString::fromUtf8(" &Orden producción  "));
    m_pendientes = new QPushButton(QString::fromUtf8(" &Pedidos pendientes"));
    m_plan->setObjectName(QStringLiteral("plan"));
    m_ordenes->setObjectName(QStringLiteral("ordenes"));
    m_pendientes->setObjectName(QStringLiteral("pendientes"));
    for (QPushButton *b : {m_plan, m_ordenes, m_pendientes}) {
        b->setAutoDefault(false);
        v->addWidget(b);
    }
    connect(m_plan, &QPushButton::clicked, this, [this] { abra(MenuProduccion::plan()); });
    connect(m_ordenes, &QPushButton::clicked, this, [this] { abra(MenuProduccion::ordenes()); });
    connect(m_pendientes, &QPushButton::clicked, this, [this] { abra(MenuProduccion::pendientes()); });
    // showEvent subtracts the same height of 145, so both numbers have to change together.
    setFixedSize(174, 145);
    setProperty("tamano_fijo", true);
}

void Tfmnuproduc::abra(const QString &clase)
{
    // An empty class name means there is nothing to open.
    if (!clase.isEmpty()) Ventanas::abra(clase, this);
}

void Tfmnuproduc::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // At the left edge of the main window's area, 360 above the bottom of its client height.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    // Placing applies only when an MDI subwindow hosts the menu; shown in another way, it stays
    // where it is.
    if (!sub || !sub->mdiArea()) return;
    const int alto = sub->mdiArea()->viewport()->height();
    // A viewport 900 high gives 900 - 145 - 360 = 395; one 400 high would give -105, which max
    // raises to 0 so the top stays in view.
    sub->move(1, std::max(0, alto - 145 - 360));
}

void Tfmnuproduc::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
        // Closing the subwindow takes its frame away together with this widget.
        if (auto *s = qobject_cast<QMdiSubWindow *>(parentWidget())) s->close();
        else close();
        return;
    }
    QWidget::keyPressEvent(e);
}
