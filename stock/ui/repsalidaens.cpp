/*
 * Collects an exit number, an assembly prefix and a date range, and passes them to m_core, which
 * does the spreading. The lists and the initial dates come from m_core, so the form holds no rules
 * of its own. While the work runs, m_core calls back through its aviso function to show or hide
 * the notice, and the window closes if the work reports success.
 */
#include "stock/ui/repsalidaens.h"

#include "platform/campodigitado.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfrepsalidaens);

using namespace Ventanas;

Tfrepsalidaens::Tfrepsalidaens(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfrepsalidaens"));
    setWindowTitle(QStringLiteral("Repartir salida en ensambles"));
    setFixedSize(331, 267);
    setProperty("tamano_fijo", true);
    auto *v = new QVBoxLayout(this);
    auto *texto = new QLabel(QString::fromUtf8(
        "Esta opción toma los artículos de una salida específica y los reparte entre los ensambles del prefijo y rango "
        "de fechas indicado. Al final anula la salida original. Se requiere recontabilizar los costos de los ensambles "
        "para que se refleje el nuevo costo"));
    texto->setWordWrap(true);
    v->addWidget(texto);
    auto *g = new QGridLayout;
    // The fields are created without a parent. Adding their layout to v, which belongs to the
    // window, makes the window their parent and so the one that deletes them.
    prefijo_salida = new QComboBox;
    prefijo_salida->addItems(m_core.prefijos_salida);
    numero = new QLineEdit;
    numero->setMaxLength(20);
    vigile_texto(numero, QString::fromUtf8("Número"));
    prefijo_ensambles = new QComboBox;
    prefijo_ensambles->addItems(m_core.prefijos_ensamble);
    inicial = new CampoFecha(QStringLiteral("Fecha inicial"));
    inicial->setDate(m_core.desde);
    final_ = new CampoFecha(QStringLiteral("Fecha final"));
    final_->setDate(m_core.hasta);
    g->addWidget(new QLabel(QStringLiteral("Salida Nro.:")), 0, 0);
    auto *sal = new QHBoxLayout;
    sal->addWidget(prefijo_salida);
    sal->addWidget(numero, 1);
    g->addLayout(sal, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Prefijo ensambles")), 1, 0);
    g->addWidget(prefijo_ensambles, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Fecha inicial:")), 2, 0);
    g->addWidget(inicial, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Fecha final:")), 3, 0);
    g->addWidget(final_, 3, 1);
    v->addLayout(g);
    aviso = new QLabel(QStringLiteral("Recalculando costos de ensambles... "));
    aviso->setAlignment(Qt::AlignCenter);
    aviso->hide();
    v->addWidget(aviso);
    v->addStretch();
    auto *h = new QHBoxLayout;
    auto *recalcular = new QPushButton(QStringLiteral("F5:Recalcular"));
    auto *salir = new QPushButton(QStringLiteral("Esc:Salir"));
    // Without focus the buttons are skipped when Enter moves through the fields, and clicking one
    // leaves the focus in the field being edited.
    for (QPushButton *b : {recalcular, salir}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        h->addWidget(b);
    }
    v->addLayout(h);
    connect(recalcular, &QPushButton::clicked, this, &Tfrepsalidaens::Recalcular);
    // reparta runs inside the click or key handler, so the event loop does not get to paint
    // meanwhile. repaint draws at once; a plain update would wait until the work had ended.
    m_core.aviso = [this](bool si) {
        aviso->setVisible(si);
        repaint();
    };
    connect(salir, &QPushButton::clicked, this, [this] { cierre(this); });
}

void Tfrepsalidaens::Recalcular()
{
    // Only the number is trimmed here; the other values go as the fields give them. A false result
    // keeps the window open with its entries, ready for another try.
    const bool hecho = m_core.reparta(prefijo_salida->currentText(), numero->text().trimmed(), prefijo_ensambles->currentText(),
                                      inicial->date(), final_->date());
    if (hecho) cierre(this);
}

void Tfrepsalidaens::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F5: Recalcular(); return;
    case Qt::Key_Escape: cierre(this); return;
    // Return and the keypad's Enter are different key codes, and both move to the next field
    // instead of starting the work.
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QWidget::keyPressEvent(e);
    }
}
