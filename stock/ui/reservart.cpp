#include "stock/ui/reservart.h"

#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfreservart);

Tfreservart::Tfreservart(QWidget *parent) : QWidget(parent), core(this)
{
    setObjectName(QStringLiteral("Tfreservart"));
    setWindowTitle(QString::fromUtf8("Reservas por artículo"));
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setTituloImpresion(windowTitle());
    core.lea();
    m_grilla->setDataSet(&core.lista,
                         {QStringLiteral("FECRES"), QStringLiteral("TIPO"), QStringLiteral("NOMTIPO"), QStringLiteral("PREFIJO"),
                          QStringLiteral("NUMERO"), QStringLiteral("VENCE"), QStringLiteral("CLIENTE"), QStringLiteral("CANTIDAD"),
                          QStringLiteral("UNIDAD"), QStringLiteral("BODEGA")},
                         {QStringLiteral("Fecha"), QStringLiteral("Tipo"), QStringLiteral("Documento"), QStringLiteral("Prefijo"),
                          QString::fromUtf8("Número"), QStringLiteral("Vence"), QStringLiteral("Cliente"),
                          QStringLiteral("Cantidad"), QStringLiteral("Unidad"), QStringLiteral("Bodega")});
    estilo_grilla(m_grilla);
    if (QAction *g = m_grilla->popup()->findChild<QAction *>(QStringLiteral("guardar"))) {
        disconnect(g, &QAction::triggered, m_grilla, nullptr);
        connect(g, &QAction::triggered, this, [this] { m_grilla->guardarComo(QStringLiteral("ReservArti")); });
    }
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, &Tfreservart::Consultar);
    QHBoxLayout *f = nullptr;
    QFrame *botones = panel_botones(this, &f);
    connect(boton(f, QStringLiteral("F4:Consultar"), QStringLiteral("Consultar")), &QPushButton::clicked, this,
            &Tfreservart::Consultar);
    f->addStretch(1);
    connect(boton(f, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            [this] { cierre(this); });
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_grilla, 1);
    lay->addWidget(botones);
    setFixedSize(597, 244);
    setProperty("tamano_fijo", true);
}

void Tfreservart::Consultar()
{
    const QString clase = core.prepare_documento();
    if (!clase.isEmpty()) Ventanas::abra(clase, this);
}

void Tfreservart::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return;
    switch (e->key()) {
    case Qt::Key_F4: Consultar(); return;
    case Qt::Key_Escape: cierre(this); return;
    default: QWidget::keyPressEvent(e);
    }
}
