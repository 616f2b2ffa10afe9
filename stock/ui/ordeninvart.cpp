/*
 * Shows an article's orders in the shared document list window. The core object reads the rows and
 * prepares the document to open, while the base window displays core.lista and calls back when a
 * row is opened. A click on a title makes the core read again in that order.
 */
#include "stock/ui/ordeninvart.h"

#include "platform/dbgrid.h"
#include "platform/windowregistry.h"

#include <QHeaderView>

VELMORA_REGISTER_WINDOW(Tfordeninvart);

namespace {
// The order must match the titles given to construya, since a clicked column number is used as an
// index here.
const QStringList kCampos = {QStringLiteral("FECORD"),   QStringLiteral("NOMTIPO"),  QStringLiteral("PREFIJO"),
                             QStringLiteral("NUMERO"),   QStringLiteral("PROVEEDOR"), QStringLiteral("CODBOD"),
                             QStringLiteral("CANTIDAD"), QStringLiteral("UNIDAD"),   QStringLiteral("FECLLEGA")};
}

Tfordeninvart::Tfordeninvart(QWidget *parent) : TfdocumentosArticulo(parent), core(this)
{
    // Reads first, so the list is already filled when the base window is built over it.
    core.lea();
    construya({QStringLiteral("Tfordeninvart"), QString::fromUtf8("Ordenes por artículo"), QStringLiteral("OrdenInv"), kCampos,
               {QStringLiteral("Fecha"), QStringLiteral("Tipo"), QStringLiteral("Prefijo"), QString::fromUtf8("Número"),
                QStringLiteral("Proveedor"), QStringLiteral("Bodega"), QStringLiteral("Cantidad"), QStringLiteral("Unidad"),
                QStringLiteral("Llega")},
               QSize(565, 245)},
              core.lista, [this] { return core.prepare_documento(); });
    // A title click reads the list again ordered by that column.
    m_grilla->setSortingEnabled(false);
    m_grilla->horizontalHeader()->setSectionsClickable(true);
    connect(m_grilla->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        // Clicking the fourth title gives c = 3 and orders by NUMERO; an index outside the list
        // would give an empty name.
        core.lea(kCampos.value(c));
        m_grilla->refresque();
    });
}
