/*
 * Adapts the customer search window to creditors. forma_proveedores gathers the captions, columns,
 * buttons and row colour, and the constructor passes them to Tfbuscclie together with a new
 * BusquedaProveedores as the search core. The rest of the behaviour is inherited, except that the
 * list is read again when the window becomes active.
 */
#include "payables/ui/buscprove.h"
#include "payables/busqproveedores.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"

#include <QBrush>
#include <QColor>

VELMORA_REGISTER_WINDOW(Tfbuscprove);

namespace {
using A = BusquedaClientes::Accion;

Tfbuscclie::Forma forma_proveedores()
{
    Tfbuscclie::Forma f{"Tfbuscprove", "Búsqueda de Acreedores", {"NI&T", "Nomb&re", "Códi&go", "Contact&o"},
                        "Ver  inactivos",
                        {"TERC_NIT", "TERC_NOM", "TERC_CIU", "TERC_TEL", "TERC_CONTACTO", "PROV_COD", "PROV_SIMPLIFICADO",
                         "TERC_ESTADO"},
                        {"NIT", "Nombre", "Ciudad", "Teléfonos", "Contacto", "Código", "Simpl.", "Activo"},
                        "Acreedores", "Búsqueda de Acreedores", {}, {}, QSize(900, 520), 140, 150};
    // The action travels as a plain int. Eliminar and Selecciona name no window class, while the
    // other five do.
    f.botones = {{"F3:Eliminar", "Eliminar", int(A::Eliminar), Qt::Key_F3},
                 {"F4:Modificar", "Modificar", int(A::Modificar), Qt::Key_F4, Qt::NoModifier, "Tfmodproveedor"},
                 {"F5:Nuevo", "Nuevo", int(A::Nuevo), Qt::Key_F5, Qt::NoModifier, "Tfnvoproveedor"},
                 {"F6:Artículos", "Articulos", int(A::Articulos), 0, Qt::NoModifier, "TFartxprov"},
                 {"F8:Cartera", "Cartera", int(A::Cartera), Qt::Key_F8, Qt::NoModifier, "Tfconscxpagar"},
                 {"F9:Movmto.", "Movimientos", int(A::Movimientos), Qt::Key_F9, Qt::NoModifier, "Tfmovimientos"},
                 {"Selecciona", "Selecciona", int(A::Selecciona)}};
    f.mod_buscar = Qt::ShiftModifier;
    f.foco_lista = true;
    // Inactive creditors in red.
    f.estilo = [](ClientDataSet *ds, int fila, int role) -> QVariant {
        if (role != Qt::ForegroundRole) return {};
        // The state is taken from the row being painted, not from the current record, so painting
        // never moves the dataset.
        if (ds->rowValue(fila, ds->fieldIndex(QStringLiteral("TERC_ESTADO"))).toString() == QLatin1String("N"))
            return QBrush(Qt::red);
        return {};
    };
    return f;
}
} // namespace

Tfbuscprove::Tfbuscprove(QWidget *parent) : Tfbuscclie(new BusquedaProveedores, forma_proveedores(), parent)
{
}

BusquedaProveedores &Tfbuscprove::proveedores()
{
    // The cast is unchecked: it holds because the constructor gives the base a
    // BusquedaProveedores.
    return static_cast<BusquedaProveedores &>(core());
}

void Tfbuscprove::activada()
{
    // Before the first search the dataset is closed and there is nothing to reread, so only the
    // focus is set.
    if (core().ds().active()) {
        core().actualice();
        grid()->refresque();
    }
    grid()->setFocus();
}
