#include "stock/ui/ordeninvart.h"

#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfordeninvart);

namespace {
const QStringList kCampos = {QStringLiteral("FECORD"),   QStringLiteral("NOMTIPO"),  QStringLiteral("PREFIJO"),
                             QStringLiteral("NUMERO"),   QStringLiteral("PROVEEDOR"), QStringLiteral("CODBOD"),
                             QStringLiteral("CANTIDAD"), QStringLiteral("UNIDAD"),   QStringLiteral("FECLLEGA")};
}

Tfordeninvart::Tfordeninvart(QWidget *parent) : QWidget(parent), core(this)
{
    setObjectName(QStringLiteral("Tfordeninvart"));
    setWindowTitle(QString::fromUtf8("Ordenes por artículo"));
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setTituloImpresion(windowTitle());
    core.lea();
    m_grilla->setDataSet(&core.lista, kCampos,
                         {QStringLiteral("Fecha"), QStringLiteral("Tipo"), QStringLiteral("Prefijo"),
                          QString::fromUtf8("Número"), QStringLiteral("Proveedor"), QStringLiteral("Bodega"),
                          QStringLiteral("Cantidad"), QStringLiteral("Unidad"), QStringLiteral("Llega")});
    estilo_grilla(m_grilla);
    if (QAction *g = m_grilla->popup()->findChild<QAction *>(QStringLiteral("guardar"))) {
        disconnect(g, &QAction::triggered, m_grilla, nullptr);
        connect(g, &QAction::triggered, this, [this] { m_grilla->guardarComo(QStringLiteral("OrdenInv")); });
    }
    // A title click reads the list again ordered by that column.
    m_grilla->setSortingEnabled(false);
    m_grilla->horizontalHeader()->setSectionsClickable(true);
    connect(m_grilla->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        core.lea(kCampos.value(c));
        m_grilla->refresque();
    });
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, &Tfordeninvart::Consultar);
    QHBoxLayout *f = nullptr;
    QFrame *botones = panel_botones(this, &f);
    connect(boton(f, QStringLiteral("F4:Consultar"), QStringLiteral("Consultar")), &QPushButton::clicked, this,
            &Tfordeninvart::Consultar);
    f->addStretch(1);
    connect(boton(f, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            [this] { cierre(this); });
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_grilla, 1);
    lay->addWidget(botones);
    setFixedSize(565, 245);
    setProperty("tamano_fijo", true);
}

void Tfordeninvart::Consultar()
{
    const QString clase = core.prepare_documento();
    if (!clase.isEmpty()) Ventanas::abra(clase, this);
}

void Tfordeninvart::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return;
    switch (e->key()) {
    case Qt::Key_F4: Consultar(); return;
    case Qt::Key_Escape: cierre(this); return;
    default: QWidget::keyPressEvent(e);
    }
}
