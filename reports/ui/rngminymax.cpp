/*
 * A small window of its own, not built on TfrngBase, that asks for a first and a last group and
 * runs the RangoMinymax report on them. The constructor fills both lists from a single reading of
 * the groups. Calcular turns the choices into an EstadoRango and passes it to ejecute_rango,
 * closing the window only when that succeeds.
 */
#include "reports/ui/rngminymax.h"

#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "reports/ejecucioninforme.h"
#include "reports/rnglimites.h"
#include "reports/ui/rngbase.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfminymax);

Tfminymax::Tfminymax(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfminymax"));
    setWindowTitle(QStringLiteral("Min y Max"));
    auto *lay = new QVBoxLayout(this);
    auto *caja = new QGroupBox(QStringLiteral("Rango de grupos"), this);
    auto *g = new QGridLayout(caja);
    const auto grupos = RangoMinymax::lista_grupos();
    auto lista = [&](const char *nombre) {
        auto *c = new QComboBox(caja);
        c->setObjectName(QLatin1String(nombre));
        // The blank first entry is the initial choice, so an untouched end gives an empty text and
        // an empty code.
        c->addItem(QString(), QString());
        // The code goes in twice, in the text and as item data: group 01 named Varios shows "01 -
        // Varios" and yields "01".
        for (const auto &[codigo, texto] : grupos) c->addItem(codigo + QStringLiteral(" - ") + texto, codigo);
        c->setMinimumWidth(220);
        return c;
    };
    g->addWidget(new QLabel(QStringLiteral("Desde:"), caja), 0, 0);
    m_desde = lista("desde");
    g->addWidget(m_desde, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Hasta:"), caja), 1, 0);
    m_hasta = lista("hasta");
    g->addWidget(m_hasta, 1, 1);
    auto *calcular = new QPushButton(QStringLiteral("Calcular"), caja);
    calcular->setObjectName(QStringLiteral("Calcular"));
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), caja);
    cancelar->setObjectName(QStringLiteral("Cancelar"));
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(calcular);
    b->addWidget(cancelar);
    g->addLayout(b, 2, 0, 1, 2);
    lay->addWidget(caja);
    m_ocupado = new QLabel(QStringLiteral("Generando reporte. Espere un momento..."), this);
    m_ocupado->setObjectName(QStringLiteral("ocupado"));
    m_ocupado->setAlignment(Qt::AlignCenter);
    m_ocupado->hide();
    lay->addWidget(m_ocupado);
    connect(calcular, &QPushButton::clicked, this, &Tfminymax::Calcular);
    connect(cancelar, &QPushButton::clicked, this, [this] { Ventanas::cierre(this); });
    // Fixed at the layout's hint but no smaller than 340 by 150: a hint of 300 by 180 gives 340 by
    // 180.
    setFixedSize(sizeHint().expandedTo(QSize(340, 150)));
    setProperty("tamano_fijo", true);
}

void Tfminymax::Calcular()
{
    RangoMinymax def;
    EstadoRango e;
    e.grpIni = {m_desde->currentText(), m_desde->currentData().toString()};
    e.grpFin = {m_hasta->currentText(), m_hasta->currentData().toString()};
    e.fecha = QDate::currentDate();
    TEjecucionInforme run(def, fdm->Velmora);
    // A false result leaves the window open with both choices kept, so the user can try again.
    if (!ejecute_rango(this, m_ocupado, run, e, false)) return;
    Ventanas::cierre(this);
}

void Tfminymax::keyPressEvent(QKeyEvent *e)
{
    // Only a plain Escape closes; with a modifier held the key goes on to QWidget.
    if (e->key() == Qt::Key_Escape && Ventanas::sin_modificadores(e->modifiers())) {
        Ventanas::cierre(this);
        return;
    }
    QWidget::keyPressEvent(e);
}
