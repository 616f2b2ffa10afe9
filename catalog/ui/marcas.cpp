/*
 * Four catalog windows that differ just in their data: each constructor hands VentanaCatalogo a
 * catalog, the fields to show and their titles, then sets checkbox columns, widths and buttons.
 * Editing, saving and discarding belong to the base class, which the shared botones() connects to
 * the two buttons. Field and title lists are matched by position, so both must change together.
 */
#include "catalog/ui/marcas.h"

#include "catalog/catalogos.h"
#include "shell/catalogo.h"
#include "shell/ui/comunes.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(TFMarcas);
VELMORA_REGISTER_WINDOW(Tffabricante);
VELMORA_REGISTER_WINDOW(Tftarifiva);
VELMORA_REGISTER_WINDOW(Tfnivelinsp);

namespace {
// "F2: Grabar" and "Esc:Salir" of every member, a fixed size centred by the opener.
void botones(VentanaCatalogo *v, QHBoxLayout *fila, const QSize &tam)
{
    // Grabar is virtual, so connecting the base method still runs the override of a window that
    // has one.
    QObject::connect(boton(fila, QStringLiteral("F2: Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, v,
                     &VentanaCatalogo::Grabar);
    fila->addStretch();
    QObject::connect(boton(fila, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, v,
                     &VentanaCatalogo::Salir);
    v->setFixedSize(tam);
    v->setProperty("tamano_fijo", true);
}
} // namespace

// Column numbers in the width calls follow the field list: 0 is MARC_COD and 1 is MARC_NOM.
// Putting a field in front of them would move the widths to other columns.
TFMarcas::TFMarcas(QWidget *parent)
    : VentanaCatalogo(CatalogosArticulo::marcas(),
                      {"MARC_COD", "MARC_NOM", "MARC_TIENDA", "MARC_DSCTO", "MARC_COMIPOR", "MARC_VALEX", "MARC_EAN"},
                      {"Código", "Nombre", "IdTienda", "Dscto", "%Com", "Val. Exis.", "Cod. EAN"}, parent)
{
    setObjectName(QStringLiteral("TFMarcas"));
    setWindowTitle(QStringLiteral("Definición de marcas"));
    m_grilla->setProperty("nombre_archivo", QStringLiteral("Tipocert"));
    // Checkbox columns are given by field name, so reordering the fields does not affect them.
    m_vista->columnas_casilla({"MARC_VALEX"}, true);
    botones(this, fila(), {396, 350});
    m_grilla->setColumnWidth(0, 50);
    m_grilla->setColumnWidth(1, 150);
}

// The one window of the four that turns on pasting into the grid. Its second column, the name,
// gets most of the width.
Tffabricante::Tffabricante(QWidget *parent)
    : VentanaCatalogo(CatalogosArticulo::fabricantes(), {"FABR_COD", "FABR_NOM", "TERC_NIT", "FABR_ACTIVO"},
                      {"Codigo", "Nombre", "Proveedor", "Activo"}, parent)
{
    setObjectName(QStringLiteral("Tffabricante"));
    setWindowTitle(QStringLiteral("Fabricantes"));
    m_grilla->setProperty("nombre_archivo", QStringLiteral("Fabricantes"));
    m_vista->columnas_casilla({"FABR_ACTIVO"}, true);
    habilite_pegar();
    botones(this, fila(), {528, 350});
    m_grilla->setColumnWidth(1, 250);
}

// There are 33 fields and 33 titles: seven for the rate itself, then 13 accounts, then the 13 NIIF
// accounts in the same order. TAIV_CTAIVAVNT at index 9, for instance, has its NIIF counterpart 13
// places later, TAIV_CTAIVAVNIIF at 22. A field added to one list needs its title at the same
// index in the other, or the headings after it end up over the wrong accounts.
Tftarifiva::Tftarifiva(QWidget *parent)
    : VentanaCatalogo(CatalogosArticulo::tarifas_iva(),
                      {"TAIV_COD",         "TAIV_PORC",        "TAIV_NOMBRE",      "TAIV_EXCLUIDO",     "TAIV_ORDIMP",
                       "TAIV_CODNOM",      "TAIV_ACTIVA",      "TAIV_CTAVTA",      "TAIV_CTADEV",       "TAIV_CTAIVAVNT",
                       "TAIV_CTAIVACMP",   "TAIV_CTAIVADV",    "TAIV_CTAIVADC",    "TAIV_CTAINV",       "TAIV_CTACOMP",
                       "TAIV_CTACOSTO",    "TAIV_CTACONS",     "TAIV_CTACONSCOS",  "TAIV_CTAESTAM",     "TAIV_CTAESTAMDV",
                       "TAIV_CTAVTANIIF",  "TAIV_CTADEVNIIF",  "TAIV_CTAIVAVNIIF", "TAIV_CTAIVACNIIF",  "TAIV_CTAIVDVNIIF",
                       "TAIV_CTAIVDCNIIF", "TAIV_CTAINVNIIF",  "TAIV_CTACMPNIIF",  "TAIV_CTACOSNIIF",   "TAIV_CTACONSNIIF",
                       "TAIV_CTACONSCOSN", "TAIV_CTAESTAMNIIF", "TAIV_CTAESTAMDVNIIF"},
                      {"Cod.",           "Porc.%",         "Nombre",          "Excluido",          "Columna",
                       "CodImp",         "Activa",         "Cta.Ventas",      "Cta.Devol.",        "Cta.IVA venta",
                       "Cta.IVA compra", "Cta.IVA Dv.Vta", "Cta.IVA Dv.Cmp",  "Cta.Inventario",    "Cta.Compras",
                       "Cta.Costos",     "Cta.Estam. Inv", "Cta.Estam.Costo", "Cta. Estamp.Vta",   "Cta.Estam.Dv",
                       "Cta.Vta.Niif",   "Cta.Dev.Niif",   "Cta.IvaV.Niif",   "Cta.IvaC.Niif",     "Cta.Iva DV Niif",
                       "Cta.Iva DC Niif", "Cta.Inv.Niif",  "Cta.Cmp.Niif",    "Cta.Cos.Niif",      "Cta.Cons.Niif",
                       "Cta.Estam.CosNiif", "Cta. Estampilla Niif", "Cta.Estam.DV.Niif"},
                      parent)
{
    setObjectName(QStringLiteral("Tftarifiva"));
    setWindowTitle(QStringLiteral("Tarifas de IVA"));
    m_grilla->setProperty("nombre_archivo", QStringLiteral("TarifasIVA"));
    m_vista->columnas_casilla({"TAIV_EXCLUIDO", "TAIV_ACTIVA"}, true);
    botones(this, fila(), {885, 306});
}

Tfnivelinsp::Tfnivelinsp(QWidget *parent)
    : VentanaCatalogo(CatalogosArticulo::niveles_inspeccion(), {"NIIN_ID", "NIIN_DESDE", "NIIN_HASTA", "NIIN_NIVEL", "NIIN_MUESTRA"},
                      {"#", "Desde", "Hasta", "NIvel", "Muestra"}, parent)
{
    setObjectName(QStringLiteral("Tfnivelinsp"));
    setWindowTitle(QStringLiteral("Nivel de inspección"));
    m_grilla->setProperty("nombre_archivo", QStringLiteral("NivelInspeccion"));
    // Offers the single letters A to R, 18 choices, for NIIN_NIVEL. The loop counts on these
    // letters having consecutive character codes, as they do in ASCII.
    QStringList niveles;
    for (char c = 'A'; c <= 'R'; ++c) niveles << QString(QLatin1Char(c));
    lista(QStringLiteral("NIIN_NIVEL"), niveles);
    botones(this, fila(), {396, 350});
    m_grilla->setColumnWidth(0, 40);
}
