/*
 * Builds two small editable grid windows over the rows of a single article, its presentations and
 * its bar codes. The opener puts the article code in fdm->articulo_precios before creating the
 * window; the public constructor takes it from there and delegates to the private one, which gets
 * its grid from UnidadArticulo and passes it to VentanaCatalogo. Grabar leaves the checks and the
 * writing to UnidadArticulo and closes the window only when the save succeeds.
 */
#include "catalog/ui/unidadarticulo.h"
#include "catalog/lecturasarticulo.h"

#include "catalog/dmart.h"
#include "catalog/unidadarticulo.h"
#include "shell/catalogo.h"
#include "shell/ui/comunes.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfunidadarticulo);
VELMORA_REGISTER_WINDOW(Tfcodigosbarrart);

namespace {
// The article the companion windows open on, taken once.
QString tome_articulo()
{
    // Reading also empties the shared field, so a window created later without setting it starts
    // with an empty code instead of this article.
    const QString a = fdm->articulo_precios;
    fdm->articulo_precios.clear();
    return a;
}
} // namespace

// The article is needed in the base initializer and again in the body. Delegating takes it once
// and passes it to both; a second tome_articulo() would return an empty string.
Tfunidadarticulo::Tfunidadarticulo(QWidget *parent) : Tfunidadarticulo(tome_articulo(), parent) {}

Tfunidadarticulo::Tfunidadarticulo(const QString &articulo, QWidget *parent)
    : VentanaCatalogo(UnidadArticulo::unidades(articulo),
                      {"UNAR_UNIDAD", "UNAR_FACCAN", "UNAR_FACPRE", "UNAR_COMPRA", "UNAR_VENTA", "UNAR_BODEGA", "UNAR_ACTIVA",
                       "UNAR_RESALTAR"},
                      {"Unidad", "Factor Cantidad", "Factor Precio", "Comp", "Venta", "Bod.", "Activa", "Resaltar"}, parent)
{
    m_articulo = articulo;
    // The opener sees its reopen flag only once this window is gone.
    m_reabrir = fdm->reabrir_articulo;
    // The flag stays false while this window is open and the destructor puts the saved value back:
    // true on entry, false during editing, true again afterwards.
    fdm->reabrir_articulo = false;
    setObjectName(QStringLiteral("Tfunidadarticulo"));
    setWindowTitle(QStringLiteral("Presentaciones"));
    m_vista->columnas_casilla({"UNAR_COMPRA", "UNAR_VENTA", "UNAR_ACTIVA", "UNAR_RESALTAR"}, true);
    m_grilla->setProperty("nombre_archivo", QStringLiteral("Presentaciones"));

    auto *arriba = new QHBoxLayout;
    arriba->setContentsMargins(4, 4, 4, 2);
    arriba->addWidget(new QLabel(QStringLiteral("Unidad predet. compras:"), this));
    m_compras = new QComboBox(this);
    m_compras->setObjectName(QStringLiteral("compras"));
    QStringList unidades;
    QString actual;
    // Both variables start empty, so if the reads fail the window still opens, with whatever units
    // were loaded by then.
    FbConnection::guarded([&] {
        fdmart->lista_unidades(m_articulo, unidades);
        actual = LecturasArticulo::unidad_compras(m_articulo);
    });
    // The blank entry stands for no choice. Grabar then passes an empty unit and grabe_unidades
    // leaves ARTI_UNDCMP as it was, so picking it does not erase the stored unit.
    m_compras->addItem(QString());
    m_compras->addItems(unidades);
    // A stored unit that is not in the list matches no entry, so the combo stays on the blank one
    // and saving keeps the stored value.
    if (!actual.isEmpty()) m_compras->setCurrentText(actual);
    arriba->addWidget(m_compras, 1);
    // The cast relies on the base window having a QVBoxLayout as its top layout; position 0 puts
    // the combo row above the grid.
    static_cast<QVBoxLayout *>(layout())->insertLayout(0, arriba);

    connect(boton(fila(), QStringLiteral("F2: Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this,
            &Tfunidadarticulo::Grabar);
    fila()->addStretch();
    connect(boton(fila(), QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            &VentanaCatalogo::Salir);
    setFixedSize(410, 206);
    setProperty("tamano_fijo", true);
    // No presentations yet: a new row to type in.
    if (m_core->ds().active() && m_core->ds().isEmpty()) {
        // The row is added directly to the catalog, so the model is reset afterwards to make the
        // grid show it. A data set that failed to open is not active and gets no row.
        m_core->nuevo();
        m_modelo->reset();
    }
}

Tfunidadarticulo::~Tfunidadarticulo()
{
    fdm->reabrir_articulo = m_reabrir;
}

void Tfunidadarticulo::Grabar()
{
    // A refused or failed save leaves the window open with the typed rows still in the grid.
    if (UnidadArticulo::grabe_unidades(*m_core, m_articulo, m_compras->currentText().trimmed())) cierre(this);
}

Tfcodigosbarrart::Tfcodigosbarrart(QWidget *parent) : Tfcodigosbarrart(tome_articulo(), parent) {}

Tfcodigosbarrart::Tfcodigosbarrart(const QString &articulo, QWidget *parent)
    : VentanaCatalogo(UnidadArticulo::barras(articulo), {"COBA_COD", "COBA_DES", "COBA_UNIDAD", "COBA_ACTIVO"},
                      {"Código barras", "Descripción", "Unidad", "Activo"}, parent)
{
    m_articulo = articulo;
    setObjectName(QStringLiteral("Tfcodigosbarrart"));
    setWindowTitle(QStringLiteral("Códigos de barras"));
    m_vista->columnas_casilla({"COBA_ACTIVO"}, true);
    m_grilla->setProperty("nombre_archivo", QStringLiteral("CodBarras"));
    QStringList unidades;
    FbConnection::guarded([&] { fdmart->lista_unidades(articulo, unidades); });
    // The unit column offers just the units of this article, taken from the same list that feeds
    // the purchase combo of the other window.
    lista(QStringLiteral("COBA_UNIDAD"), unidades);
    auto *grabar = boton(fila(), QStringLiteral("F2: Grabar"), QStringLiteral("Grabar"));
    // Asks for the permission quietly, because it only sets the state of the button. Grabar checks
    // it again through grabe_barras, this time with a message, which covers a call that does not
    // come from the button.
    grabar->setEnabled(UnidadArticulo::acceso_grabar(false));
    connect(grabar, &QPushButton::clicked, this, &Tfcodigosbarrart::Grabar);
    fila()->addStretch();
    connect(boton(fila(), QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            &VentanaCatalogo::Salir);
    m_grilla->setColumnWidth(0, 130);
    m_grilla->setColumnWidth(1, 200);
    setFixedSize(510, 200);
    setProperty("tamano_fijo", true);
    if (m_core->ds().active() && m_core->ds().isEmpty()) {
        m_core->nuevo();
        m_modelo->reset();
    }
}

void Tfcodigosbarrart::Grabar()
{
    if (UnidadArticulo::grabe_barras(*m_core, m_articulo)) cierre(this);
}
