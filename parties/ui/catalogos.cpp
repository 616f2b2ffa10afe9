/*
 * Gives the party catalogues (cities, countries, portfolio groups, segments, channels and
 * agreements) their editing windows. VentanaCatalogo supplies the grid, the saving and the exit,
 * while each class here passes it a core from CatalogosTerceros with matching fields and titles.
 * Four of them share the layout of VentanaClasificacion and differ mainly in the values they hand
 * to it. Cities can also return a choice through fdmter, and channels can be sorted from the
 * header.
 */
#include "parties/ui/catalogos.h"
#include "parties/catalogosterceros.h"
#include "shell/catalogo.h"
#include "parties/dmter.h"
#include "shell/ui/comunes.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/dbgridenter.h"
#include "platform/digitado.h"
#include "platform/windowregistry.h"
#include "platform/fbconnection.h"

#include <QEvent>
#include <cmath>
#include <QComboBox>
#include <QHBoxLayout>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfciudades);
VELMORA_REGISTER_WINDOW(Tfpaises);
VELMORA_REGISTER_WINDOW(TfGrupsCart);
VELMORA_REGISTER_WINDOW(TfSegmentos);
VELMORA_REGISTER_WINDOW(Tfcanalcli);
VELMORA_REGISTER_WINDOW(TfConvcart);


// Fields and titles pair up by position, and the widths set below follow the same order.
Tfciudades::Tfciudades(QWidget *parent)
    : VentanaCatalogo(CatalogosTerceros::ciudades(), {"CIUD_COD", "CIUD_NOM", "CIUD_DPTO", "CIUD_FLETE", "CIUD_ACTIVA"},
                      {"Código", "Nombre", "Departamento", "Flete", "Activa"}, parent)
{
    setObjectName(QStringLiteral("Tfciudades"));
    setWindowTitle(QStringLiteral("Ciudades"));
    m_grilla->setProperty("nombre_archivo", QStringLiteral("Ciudades"));
    m_vista->columnas_casilla({"CIUD_ACTIVA"}, true);
    connect(boton(fila(), QStringLiteral("F2: Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this,
            &VentanaCatalogo::Grabar);
    connect(boton(fila(), QStringLiteral("F5:Selecciona"), QStringLiteral("Selecciona")), &QPushButton::clicked, this,
            &Tfciudades::Selecciona);
    // The stretch pushes the exit button to the far end of the row, away from the buttons added
    // before it.
    fila()->addStretch();
    connect(boton(fila(), QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            &VentanaCatalogo::Salir);
    // One width per field; a sixth column would need its own entry and a new loop limit. They add
    // up to 340 in a window fixed at 372, which leaves 32 pixels for borders and the like.
    const int anchos[] = {50, 110, 90, 50, 40};
    for (int i = 0; i < 5; ++i) m_grilla->setColumnWidth(i, anchos[i]);
    setFixedSize(372, 265);
}

// Hands the chosen city to the caller through fdmter, so the code is stored before the window
// closes. The grid's row is made the dataset's record first, or text() would read another city.
// With an empty catalogue nothing is chosen and the window stays open.
void Tfciudades::Selecciona()
{
    const int f = m_grilla->filaActual();
    if (f >= 0) m_core->ds().setRecNo(f);
    if (m_core->ds().isEmpty()) return;
    fdmter->ciudad_seleccionada = m_core->ds().text(QStringLiteral("CIUD_COD"));
    cierre(this);
}

Tfpaises::Tfpaises(QWidget *parent)
    : VentanaCatalogo(CatalogosTerceros::paises(), {"PAIS_ID", "PAIS_NOM", "PAIS_CODISO"}, {"Cód.", "Nombre", "Cod.ISO"}, parent)
{
    setObjectName(QStringLiteral("Tfpaises"));
    setWindowTitle(QStringLiteral("Paises"));
    m_grilla->setProperty("nombre_archivo", QStringLiteral("Paises"));
    connect(boton(fila(), QStringLiteral("F2:Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this,
            &VentanaCatalogo::Grabar);
    fila()->addStretch();
    // Despite its caption, this button runs the same Salir as the exit button of the other
    // catalogues.
    connect(boton(fila(), QStringLiteral("Esc:Cancelar"), QStringLiteral("Cancelar")), &QPushButton::clicked, this,
            &VentanaCatalogo::Salir);
    m_grilla->setColumnWidth(0, 50);
    m_grilla->setColumnWidth(1, 220);
    setFixedSize(430, 265);
}

// Common build of the simple catalogues. The Forma is read here and not kept, so callers can pass
// a temporary.
VentanaClasificacion::VentanaClasificacion(CatalogoGrilla *core, const Forma &forma, const QStringList &campos,
                                           const QStringList &titulos, QWidget *parent)
    : VentanaCatalogo(core, campos, titulos, parent)
{
    setObjectName(QLatin1String(forma.clase));
    setWindowTitle(QString::fromUtf8(forma.titulo));
    m_grilla->setProperty("nombre_archivo", QString::fromUtf8(forma.archivo));
    // An empty list means the catalogue has no such columns, and the view is left alone.
    if (!forma.casillas.isEmpty()) m_vista->columnas_casilla(forma.casillas, true);
    connect(boton(fila(), QStringLiteral("F2: Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this,
            &VentanaCatalogo::Grabar);
    fila()->addStretch();
    connect(boton(fila(), QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            &VentanaCatalogo::Salir);
    // Widths go by position, and the loop ends with the list: columns beyond it keep the width the
    // grid gave them, while the list must not be longer than the fields.
    for (int i = 0; i < forma.anchos.size(); ++i) m_grilla->setColumnWidth(i, forma.anchos[i]);
    setFixedSize(forma.tamano);
    setProperty("margen_alto", forma.margen_alto);
    setProperty("margen_ancho", forma.margen_ancho);
}

// The empty braces leave out the check columns; {60, 200} are the widths of code and name, 260 of
// the 312 pixels.
TfGrupsCart::TfGrupsCart(QWidget *parent)
    : VentanaClasificacion(CatalogosTerceros::grupos_cartera(),
                           {"TfGrupsCart", "Grupos cartera", "grupos cartera", {312, 265}, 140, 125, {}, {60, 200}},
                           {"GRCA_COD", "GRCA_NOMBRE"}, {"Código", "Nombre"}, parent)
{
}

TfSegmentos::TfSegmentos(QWidget *parent)
    : VentanaClasificacion(CatalogosTerceros::segmentos(),
                           {"TfSegmentos", "Segmentos", "Segmentos", {312, 265}, 140, 135, {}, {60, 200}},
                           {"SEGM_COD", "SEGM_NOMBRE"}, {"Codigo", "Nombre"}, parent)
{
}

// CANA_ACTIVO appears twice on purpose: as a field of the grid and in the list of check columns.
// The widths 44, 170 and 44 follow the three fields.
Tfcanalcli::Tfcanalcli(QWidget *parent)
    : VentanaClasificacion(CatalogosTerceros::canales(),
                           {"Tfcanalcli", "Canal", "Canal", {292, 350}, 120, 125, {"CANA_ACTIVO"}, {44, 170, 44}},
                           {"CANA_COD", "CANA_NOM", "CANA_ACTIVO"}, {"Cód.", "Nombre", "Activo"}, parent)
{
    // Header sections have to be clickable for sectionClicked to be sent, and ordene depends on
    // that signal.
    m_grilla->horizontalHeader()->setSectionsClickable(true);
    connect(m_grilla->horizontalHeader(), &QHeaderView::sectionClicked, this, &Tfcanalcli::ordene);
}

void Tfcanalcli::ordene(int columna)
{
    const int f = m_modelo->fieldOfColumn(columna);
    // A column without a field cannot be sorted by, and while the core reports something pendiente
    // the click is ignored, so the order does not change under it.
    if (f < 0 || m_core->pendiente()) return;
    ClientDataSet &ds = m_core->ds();
    // The name is copied before sorting, because ordene_canales works on the very dataset it comes
    // from.
    const QString campo = ds.field(f).name;
    FbConnection::guarded([&] {
        CatalogosTerceros::ordene_canales(*m_core, campo);
    });
    // The rows may now stand in another order, so the model is reset and the view reads them
    // afresh.
    m_modelo->reset();
}

// Six fields, six titles and six widths, which must grow together. The widths add up to 460 of the
// 490 pixels, and CNVC_CONTADO is the one check column.
TfConvcart::TfConvcart(QWidget *parent)
    : VentanaClasificacion(CatalogosTerceros::convenios(),
                           {"TfConvcart", "Convenios cartera", "Convenios cartera", {490, 265}, 140, 125, {"CNVC_CONTADO"},
                            {44, 170, 50, 50, 56, 90}},
                           {"CNVC_ID", "CNCV_NOMBRE", "CNVC_CONTADO", "CNVC_COMIS", "CNVC_PREFNC", "CNVC_NIT"},
                           {"Cód.", "Nombre", "Contado", "%Com", "Pref.NC", "NIT"}, parent)
{
}
