/*
 * Shows the consolidated movement of articles over a date range, in units or in values, in one
 * grid over the list that `core` owns. The two query actions copy the dates and the warehouse from
 * the controls into the core, let it fill the list and then refresh the grid. The detail goes the
 * other way: the row chosen in the grid becomes the list's current record before the core prepares
 * the detail window. Keys, buttons and the double click lead to the same slots, so a change in one
 * of these reaches every way of calling it.
 */
#include "stock/ui/consmovcons.h"
#include "catalog/listascatalogo.h"

#include "platform/campodigitado.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfconsmovcons);

namespace {
const QStringList kCampos = {"CODIGO", "DESCRIPCION", "CODGRP", "CODSUBG", "CODMARCA", "CODFABR",
                             "IVA",    "UNIDAD",      "INICIAL", "ENTRADA", "SALIDA",  "FINAL"};
const QStringList kTitulos = {QStringLiteral("Código"), QStringLiteral("Descripción"), "Grp.", "Subg.", "Marca", "Fabric.",
                              "IVA",    "Unidad",      "S. Inicial", "Entradas", "Salidas", "S. Final"};
const QStringList kCantidades = {"INICIAL", "ENTRADA", "SALIDA", "FINAL"};
} // namespace

Tfconsmovcons::Tfconsmovcons(QWidget *parent)
    : VentanaConsulta(QStringLiteral("Tfconsmovcons"), QStringLiteral("Movimiento consolidado mensual"), parent), core(this)
{
    Ventanas::dimensione_hija(this, 145, 135);
    m_desde = fecha(core.desde, QStringLiteral("desde"), QStringLiteral("Desde"));
    m_hasta = fecha(core.hasta, QStringLiteral("hasta"), QStringLiteral("Hasta"));
    campo(QStringLiteral("Desde:"), m_desde, 0, 0);
    campo(QStringLiteral("Hasta:"), m_hasta, 0, 2);
    m_bodega = new QComboBox(this);
    m_bodega->setObjectName(QStringLiteral("bodega"));
    // This first entry has empty text and empty data, so leaving it chosen gives the core an empty
    // warehouse code.
    m_bodega->addItem(QString(), QString());
    FbConnection::guarded([&] {
        for (const ParCodigo &b : ListasCatalogo::bodegas(Listas::Orden::Codigo, true))
            m_bodega->addItem(b.nombre, b.codigo.toString().trimmed());
    });
    campo(QStringLiteral("Bodega:"), m_bodega, 0, 4);
    m_grilla = grilla(&core.lista, kCampos, kTitulos, QStringLiteral("MoviMensu"));
    m_grilla->setConteo(QStringLiteral("CODIGO"));
    m_grilla->setSumas(kCantidades);
    m_grilla->setRotuloPie(QStringLiteral("DESCRIPCION"), QStringLiteral("TOTALES"));
    dinero(m_grilla, kCantidades);
    filtros(m_grilla, 0, 6);
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, &Tfconsmovcons::Detalle);
    agregue_boton(QStringLiteral("F11:Unidades"), QStringLiteral("Unidades"), [this] { Unidades(); });
    agregue_boton(QStringLiteral("F12:Valores"), QStringLiteral("Valores"), [this] { Valores(); });
    agregue_boton(QStringLiteral("F8:Ver detalle"), QStringLiteral("Detalle"), [this] { Detalle(); });
    tecla(Qt::Key_F11, [this] { Unidades(); });
    tecla(Qt::Key_F12, [this] { Valores(); });
    tecla(Qt::Key_F8, [this] { Detalle(); });
    // The article code travels through the shared fdm, since abra_clase receives only the window's
    // name; it must be set before the window opens.
    tecla(Qt::Key_F6, [this] {
        const QString c = core.codigo_actual();
        if (c.isEmpty()) return;
        fdm->articulo_precios = c;
        abra_clase(QStringLiteral("Tfdatosadicart"));
    }, Qt::ShiftModifier);
    // The window closes through its close box only.
    tecla(Qt::Key_Escape, [] {});
    termine();
}

// Both queries start here. Detalle does not call it, so dates or a warehouse edited after the last
// query are not copied before the detail opens.
void Tfconsmovcons::tome_valores()
{
    core.desde = m_desde->date();
    core.hasta = m_hasta->date();
    core.bodega = m_bodega->currentData().toString();
}

// The list's record number is translated by indiceDatos into a grid index; a negative number
// leaves the selection as it was.
void Tfconsmovcons::muestre()
{
    m_grilla->refresque();
    const int fila = core.lista.recNo();
    if (fila >= 0) m_grilla->setCurrentIndex(m_grilla->indiceDatos(fila));
    m_grilla->setFocus();
}

void Tfconsmovcons::Unidades()
{
    tome_valores();
    core.unidades();
    muestre();
}

void Tfconsmovcons::Valores()
{
    tome_valores();
    core.valores();
    muestre();
}

void Tfconsmovcons::Detalle()
{
    // prepare_detalle takes no argument, so the list must already stand on the chosen row when it
    // is called.
    const int fila = m_grilla->filaActual();
    if (fila >= 0) core.lista.setRecNo(fila);
    if (core.prepare_detalle()) abra_clase(QStringLiteral("Tfmovarti"));
}
