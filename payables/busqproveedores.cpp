/*
 * Builds the supplier query and carries out the search window's actions on top of the customer
 * search core. The core asks consulta_de for the statement, which passes the current column, text
 * and options on to componga_proveedores. An action goes through accion, which may check a right,
 * leave the current NIT in a field of fdmter and answer with the window to open or a wish to
 * close. The NIT must be written before the result is returned, since the next window is named
 * only there. Deletion runs here directly, in one transaction, and refreshes the list afterwards.
 */
#include "payables/busqproveedores.h"
#include "parties/dmter.h"
#include "shell/dm.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"

namespace {
// The inner join leaves out a third party flagged as supplier but without a PROVEEDORES row. The
// text ends inside the WHERE clause, so later conditions must start with AND.
const char *const kBase =
    "SELECT T.TERC_NIT, T.TERC_NOM, T.TERC_CIU, T.TERC_TEL, P.PROV_COD, P.PROV_SIMPLIFICADO, T.TERC_CONTACTO, "
    "T.TERC_ESTADO FROM TERCEROS T JOIN PROVEEDORES P ON P.TERC_NIT = T.TERC_NIT WHERE T.TERC_PROV = 'S'";

// A column name cannot be a bound parameter, so it is picked from these fixed texts and never
// taken from input. Nombre leaves the switch and gets the name column returned at the end.
QString columna_proveedor(BusquedaClientes::Columna c)
{
    switch (c) {
    case BusquedaClientes::Nit: return QStringLiteral("T.TERC_NIT");
    case BusquedaClientes::Codigo: return QStringLiteral("P.PROV_COD");
    case BusquedaClientes::Contacto: return QStringLiteral("T.TERC_CONTACTO");
    case BusquedaClientes::Nombre: break;
    }
    return QStringLiteral("T.TERC_NOM");
}

// Documents that keep a supplier: its payables ledger, purchases, orders and disbursements.
const char *const kDocumentos[] = {
    "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM MOVIMIENTO_PROVEEDOR WHERE TERC_NIT = ?)",
    "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM FACTURAS_COMPRA WHERE TERC_NIT = ?)",
    "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM ORDENES_COMPRA WHERE TERC_NIT = ?)",
    "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM EGRESOS WHERE TERC_NIT = ?)",
};
} // namespace

BusquedaProveedores::BusquedaProveedores(QObject *parent) : BusquedaClientes(SinAjustes{}, parent)
{
    ds().setObjectName(QStringLiteral("CTerceros"));
}

// Two search modes share the one parameter. With "MAR" on the name, cualquier_posicion finds OMAR
// and MARIA; without it the list starts at MAR and runs on to the end, so MARIA and PEREZ appear
// but LOPEZ does not. The CAST gives the parameter a type, which Firebird cannot infer inside
// UPPER.
BusquedaClientes::Consulta BusquedaProveedores::componga_proveedores(Columna columna, const QString &texto,
                                                                    bool cualquier_posicion, bool inactivos)
{
    Consulta q;
    q.sql = QLatin1String(kBase);
    // With inactivos set the state is not filtered at all, so active and inactive suppliers are
    // listed together.
    if (!inactivos) q.sql += QStringLiteral(" AND T.TERC_ESTADO = 'S'");
    const QString col = columna_proveedor(columna);
    if (!texto.isEmpty()) {
        // The text is searched as typed: a quote or a wildcard character is only itself.
        q.sql += QStringLiteral(" AND UPPER(") + col +
                 (cualquier_posicion ? QStringLiteral(") CONTAINING UPPER(CAST(? AS VARCHAR(255)))")
                                     : QStringLiteral(") >= UPPER(CAST(? AS VARCHAR(255)))"));
        // Bound only when the placeholder was added above; the number of parameters must match the
        // question marks.
        q.params << texto;
    }
    // Sorting by the searched column is what makes the >= mode read as a jump to a place in the
    // list.
    q.sql += QStringLiteral(" ORDER BY ") + col;
    return q;
}

BusquedaClientes::Consulta BusquedaProveedores::consulta_de(const QString &texto) const
{
    return componga_proveedores(columna, texto, cualquier_posicion, inactivos);
}

bool BusquedaProveedores::acceso(int opcion)
{
    if (fdm->valide_acceso(fdm->modulo, opcion)) return true;
    dialogs().message(DialogService::Information,
                      QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."));
    return false;
}

// Looks for documents first, then removes the supplier rows, then decides whether the third party
// goes too. The result stays false when a document is found or the work breaks off before the
// commit.
bool BusquedaProveedores::elimine_proveedor(const QString &nit)
{
    bool borrado = false;
    FbConnection::guarded([&] {
        FbConnection &c = fdm->Velmora;
        for (const char *q : kDocumentos)
            if (c.scalar(QLatin1String(q), {nit}).isValid()) {
                dialogs().message(DialogService::Warning, texto_con_documentos(nit));
                // Leaves only the lambda; no transaction has been opened yet and borrado is still
                // false.
                return;
            }
        FbTransaction t(c);
        // Rows that carry the NIT are deleted before the row they belong to, the order a foreign
        // key would need.
        c.execute(QStringLiteral("DELETE FROM PROVEEDOR_ARTICULO WHERE TERC_NIT = ?"), {nit});
        c.execute(QStringLiteral("DELETE FROM PROVEEDORES WHERE TERC_NIT = ?"), {nit});
        // This matters when the third party stays for another role: kBase lists only those with
        // the flag at 'S'.
        c.execute(QStringLiteral("UPDATE TERCEROS SET TERC_PROV = 'N' WHERE TERC_NIT = ?"), {nit});
        // Without another role the third party itself goes, with its contacts.
        const bool otro = c.scalar(QStringLiteral("SELECT 1 FROM TERCEROS WHERE TERC_NIT = ? AND (TERC_CLIE = 'S' OR TERC_EMPL = 'S' "
                                                  "OR TERC_CONDUCTOR = 'S' OR EXISTS (SELECT 1 FROM CLIENTES C WHERE C.TERC_NIT = TERCEROS.TERC_NIT) "
                                                  "OR EXISTS (SELECT 1 FROM EMPLEADOS E WHERE E.TERC_NIT = TERCEROS.TERC_NIT))"),
                                   {nit})
                                .isValid();
        if (!otro) {
            c.execute(QStringLiteral("DELETE FROM TERCEROS_CONTACTOS WHERE TERC_NIT = ?"), {nit});
            c.execute(QStringLiteral("DELETE FROM TERCEROS WHERE TERC_NIT = ?"), {nit});
        }
        t.commit();
        // Set after the commit, so a failed commit is not reported as a deletion.
        borrado = true;
    });
    return borrado;
}

// The first switch holds the actions with their own rules for a missing NIT or right; the rest
// fall through to a shared NIT check and a second switch. An empty result means nothing to open
// and no closing.
BusquedaClientes::Resultado BusquedaProveedores::accion(Accion a)
{
    Resultado r;
    const QString nit = nit_actual();
    switch (a) {
    case Accion::Eliminar:
        if (!acceso(12)) {
            // Refusing this right closes the search, while a refused Nuevo just returns an empty
            // result.
            r.cerrar = true;
            return r;
        }
        if (nit.isEmpty()) return r;
        if (dialogs().ask(DialogService::Question,
                          QStringLiteral("Desea borrar definitivamente el tercero con NIT ") + nit + QStringLiteral(" ?"),
                          DialogService::Yes | DialogService::No, DialogService::No) != DialogService::Yes)
            return r;
        if (elimine_proveedor(nit)) {
            actualice();
        }
        return r;
    case Accion::Nuevo:
        if (acceso(10)) r.clase = QStringLiteral("Tfnvoproveedor");
        return r;
    case Accion::Selecciona:
        if (nit.isEmpty()) return r;
        fdmter->nit_seleccionado = nit;
        r.cerrar = true;
        return r;
    default: break;
    }
    if (nit.isEmpty()) return r;
    switch (a) {
    case Accion::Modificar:
        // Modificar hands over in nit_consulta, not in nit_seleccionado as the other actions do.
        fdmter->nit_consulta = nit;
        r.clase = QStringLiteral("Tfmodproveedor");
        break;
    case Accion::Cartera:
        fdmter->nit_seleccionado = nit;
        r.modo_consulta = true;
        r.clase = QStringLiteral("Tfconscxpagar");
        break;
    case Accion::Movimientos:
        fdmter->nit_seleccionado = nit;
        r.clase = QStringLiteral("Tfmovimientos");
        break;
    case Accion::Articulos:
        fdmter->nit_seleccionado = nit;
        r.clase = QStringLiteral("TFartxprov");
        break;
    default: break;
    }
    return r;
}
