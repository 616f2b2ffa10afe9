#include "stock/ui/bodegas.h"

#include "parties/ui/comunes.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"
#include "stock/catalogosinventario.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(TFBodega);

TFBodega::TFBodega(QWidget *parent)
    : VentanaCatalogo(new CatalogoBodegas,
                      {"BODE_COD", "BODE_NOM", "BODE_PROY", "BODE_CENTRO", "SUCU_ID", "BODE_USUARIO", "BODE_ACTIVA",
                       "BODE_LOTES", "BODE_FACTURA", "BODE_AUTO", "BODE_PREDET", "BODE_TERCERO", "BODE_CODEAN",
                       "BODE_CIUDANE"},
                      {"Código", "Nombre", "Centro C.", "Subcentro", "Agencia", "Usuario aviso", "Activa", "Lotes",
                       "Fact.", "Auto", "Pred.", "Terc.", "Cod.EAN", "Municipio"},
                      parent)
{
    m_bodegas = static_cast<CatalogoBodegas *>(m_core);
    setObjectName(QStringLiteral("TFBodega"));
    setWindowTitle(QStringLiteral("Bodegas"));
    m_vista->columnas_casilla({"BODE_ACTIVA", "BODE_LOTES", "BODE_FACTURA", "BODE_AUTO", "BODE_PREDET", "BODE_TERCERO"},
                              true);
    m_grilla->setColumnWidth(0, 50);
    m_grilla->setColumnWidth(1, 160);
    for (int c = 6; c <= 11; ++c) m_grilla->setColumnWidth(c, 40);

    connect(boton(fila(), QStringLiteral("F2: Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this,
            &TFBodega::Grabar);
    connect(boton(fila(), QStringLiteral("F5:Grupos"), QStringLiteral("Grupos")), &QPushButton::clicked, this,
            &TFBodega::Grupos);
    fila()->addStretch();
    connect(boton(fila(), QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            &VentanaCatalogo::Salir);

    // The groups panel over the grid: the detail rows of the chosen warehouse only.
    m_panel = new QGroupBox(QStringLiteral("Grupos validos"), this);
    m_panel->setObjectName(QStringLiteral("panel_grupos"));
    m_panel->setAutoFillBackground(true);
    auto *pl = new QVBoxLayout(m_panel);
    m_modelo_grupos = new DataSetModel(&m_bodegas->grupos(), this);
    m_modelo_grupos->setColumns({"BODG_GRUPO", "BODG_SUBG"}, {"Grupo", "Subgrupo"});
    m_modelo_grupos->setEditable(true);
    m_tabla_grupos = new QTableView(m_panel);
    m_tabla_grupos->setObjectName(QStringLiteral("grilla_grupos"));
    m_tabla_grupos->setModel(m_modelo_grupos);
    estilo_grilla(m_tabla_grupos);
    m_tabla_grupos->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_tabla_grupos->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    pl->addWidget(m_tabla_grupos, 1);
    auto *bl = new QHBoxLayout;
    for (const auto &[texto, nombre] : {std::pair{"+", "insertar_grupo"}, std::pair{"-", "borrar_grupo"}}) {
        auto *b = new QPushButton(QLatin1String(texto), m_panel);
        b->setObjectName(QLatin1String(nombre));
        b->setFixedWidth(34);
        b->setFocusPolicy(Qt::NoFocus);
        bl->addWidget(b);
        const bool insertar = QLatin1String(nombre) == QLatin1String("insertar_grupo");
        connect(b, &QPushButton::clicked, this, [this, insertar] {
            if (insertar) {
                nuevo_grupo();
            } else {
                const QModelIndex i = m_tabla_grupos->currentIndex();
                if (!i.isValid()) return;
                m_bodegas->grupos().setRecNo(i.row());
                m_bodegas->grupos().remove();
                m_modelo_grupos->reset();
                filtre_grupos();
            }
        });
    }
    bl->addStretch();
    auto *aceptar = new QPushButton(QStringLiteral("F2:Aceptar"), m_panel);
    aceptar->setObjectName(QStringLiteral("Aceptar"));
    connect(aceptar, &QPushButton::clicked, m_panel, &QWidget::hide);
    bl->addWidget(aceptar);
    pl->addLayout(bl);
    connect(m_modelo_grupos, &QAbstractItemModel::modelReset, this, &TFBodega::filtre_grupos);
    m_panel->setGeometry(90, 60, 320, 260);
    m_panel->hide();

    setFixedSize(534, 436);
    setProperty("tamano_fijo", true);
}

void TFBodega::filtre_grupos()
{
    const ClientDataSet &g = m_bodegas->grupos();
    const int c = g.fieldIndex(QStringLiteral("BODE_COD"));
    for (int r = 0; r < m_modelo_grupos->rowCount(); ++r)
        m_tabla_grupos->setRowHidden(r, g.rowValue(r, c).toString() != m_bodega);
}

void TFBodega::Grupos()
{
    const int f = m_grilla->filaActual();
    ClientDataSet &ds = m_core->ds();
    if (!ds.post()) return;
    if (f >= 0) ds.setRecNo(f);
    if (ds.isEmpty() || ds.text(QStringLiteral("BODE_COD")).trimmed().isEmpty()) return;
    m_bodega = ds.text(QStringLiteral("BODE_COD"));
    m_bodegas->abra_grupos(m_bodega);
    m_panel->setTitle(QStringLiteral("Grupos validos"));
    m_modelo_grupos->reset();
    m_panel->show();
    m_panel->raise();
    m_tabla_grupos->setFocus();
}

void TFBodega::nuevo_grupo()
{
    m_bodegas->nuevo_grupo();
    m_modelo_grupos->reset();
    const int r = m_bodegas->grupos().recNo();
    if (r >= 0) m_tabla_grupos->setCurrentIndex(m_modelo_grupos->index(r, 0));
    m_tabla_grupos->setFocus();
}

void TFBodega::Grabar()
{
    if (m_bodegas->grabe_todo()) cierre(this);
    else {
        m_modelo->reset();
        m_modelo_grupos->reset();
    }
}

void TFBodega::keyPressEvent(QKeyEvent *e)
{
    if (sin_modificadores(e->modifiers()) && e->key() == Qt::Key_F5) {
        Grupos();
        return;
    }
    VentanaCatalogo::keyPressEvent(e);
}
