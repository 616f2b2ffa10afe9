/*
 * Lists a customer's sales documents, or the pending items of one document, and prepares the step
 * to the next window. Each constructor picks up its inputs from shared fields of fdm and fdmter,
 * clears them so that a later window does not find them, and opens its list through a stored
 * procedure. The hand-over methods work on the current row: they refill such fields and return the
 * name of the window to open, so that window has to read them before another hand-over overwrites
 * them. consolide() instead writes the chosen rows to the database as one set.
 */
#include "parties/docsventacliente.h"
#include "parties/dmter.h"
#include "shell/dm.h"
#include "platform/clientdataset.h"

#include <QHash>

namespace {
ClientDataSet *nuevo(QObject *dueno, const char *nombre)
{
    auto *ds = new ClientDataSet(dueno, &fdm->Velmora);
    ds->setObjectName(QLatin1String(nombre));
    ds->setPacketRecords(-1);
    return ds;
}

// A database error during the open ends inside guarded() and comes back as false.
bool abra(ClientDataSet &ds, const QString &sql, const QVariantList &p)
{
    ds.close();
    ds.setCommandText(sql);
    ds.setParams(p);
    return FbConnection::guarded([&] { ds.open(); });
}

// Gives -1 for no row, whether the dataset is closed or empty. Zero stays a real id because a
// quote may have it, so callers test for below 0.
int id_actual(ClientDataSet &ds)
{
    return ds.active() && !ds.isEmpty() ? ds.value(QStringLiteral("ID")).toInt() : -1;
}

// The viewer of an order (id above 0) or a quote (any id).
VisorCartera visor(int tipo, int id)
{
    // Stops the -1 of id_actual() for both kinds of document. With id 0, type 35 still gets its
    // viewer while type 34 gets an empty result from the later test.
    if (id < 0) return {};
    if (tipo == 35) {
        // The quote's id travels through this slot, as the value returned below does not carry it.
        fdm->id_documento_slot(35) = QString::number(id);
        return {QStringLiteral("Tfconscotizacion"), {}, false};
    }
    if (id <= 0) return {};
    return VisoresCartera::por_tipo(tipo, id);
}

bool lea_anticipos_de(ClientDataSet &ds, ClientDataSet &anticipos, int tipo)
{
    // A refusal here leaves the advances dataset untouched, so it can still hold the rows of an
    // order read before. Check the result before showing them.
    if (tipo != 34 || id_actual(ds) < 0) return false;
    return abra(anticipos, QStringLiteral("SELECT ANTICIPO, FECHA, MONTO FROM ANTICIPOS_PEDIDO(?)"), {id_actual(ds)});
}
} // namespace

DocumentosVentaCliente::DocumentosVentaCliente(QObject *parent) : QObject(parent)
{
    // Anything but the exact text 35, an empty field included, lists orders.
    m_tipo = fdm->tipo_destino == QLatin1String("35") ? 35 : 34;
    fdm->tipo_destino.clear();
    m_nit = fdmter->nit_consulta;
    fdmter->nit_consulta.clear();
    fdm->documento_elegido.clear();
    m_hasta = fdm->hoy();
    // A fixed 365 days, not a calendar year: from 2024-03-10 the list starts at 2023-03-11,
    // because 29 February lies between.
    m_desde = m_hasta.addDays(-365);
    m_ds = nuevo(this, "QDocumentos");
    m_anticipos = nuevo(this, "QAnticipos");
    // Called once both datasets exist under their names and before the first open; the other
    // constructors keep this order too.
    fdm->ConfigurarProviders(this);
    // Guarded apart from the list: if the name lookup fails, m_nombre stays empty and the
    // documents are still read.
    FbConnection::guarded([&] { m_nombre = fdmter->nombre_cliente(m_nit); });
    abra(*m_ds, QStringLiteral("SELECT * FROM DOCVTA_X_CLIENTE(?, ?, ?, ?) ORDER BY ID DESC"),
         {m_tipo, m_nit, m_desde.toString(QStringLiteral("yyyy/MM/dd")), m_hasta.toString(QStringLiteral("yyyy/MM/dd"))});
}

VisorCartera DocumentosVentaCliente::consulte()
{
    return visor(m_tipo, id_actual(*m_ds));
}

QString DocumentosVentaCliente::pendientes()
{
    if (id_actual(*m_ds) < 0) return {};
    fdm->tipo_documento = QString::number(m_tipo);
    // This list has no destination of its own, so pending items are measured against 31. For order
    // 120, FaltantesDocumento reads 34, 31 and 120.
    fdm->tipo_destino = QStringLiteral("31");
    fdm->id_documento = QString::number(id_actual(*m_ds));
    return QStringLiteral("Tffaltadoc");
}

QString DocumentosVentaCliente::cruces()
{
    if (id_actual(*m_ds) < 0) return {};
    fdm->tipo_documento = QString::number(m_tipo);
    fdm->id_documento = QString::number(id_actual(*m_ds));
    fdm->tipo_doc_consulta = fdm->tipo_documento;
    fdm->id_doc_consulta = fdm->id_documento;
    return QStringLiteral("Tfcrucesdoc");
}

bool DocumentosVentaCliente::lea_anticipos()
{
    return lea_anticipos_de(*m_ds, *m_anticipos, m_tipo);
}

PedidosPorFacturar::PedidosPorFacturar(QObject *parent) : QObject(parent)
{
    // toInt() gives 0 for an empty or non-numeric field, so the defaults 34 and 31 of the header
    // do not survive construction.
    m_origen = fdm->tipo_documento.toInt();
    m_destino = fdm->tipo_destino.toInt();
    m_nit = fdmter->nit_consulta;
    const QString sucursal = fdmter->sucursal_documentos;
    m_fecha = fdm->fecha_corte;
    fdm->tipo_documento.clear();
    fdm->tipo_destino.clear();
    fdmter->nit_consulta.clear();
    fdmter->sucursal_documentos.clear();
    fdm->fecha_corte.clear();
    fdm->documento_elegido.clear();
    m_ds = nuevo(this, "QPedidos");
    m_anticipos = nuevo(this, "QAnticipos");
    fdm->ConfigurarProviders(this);
    const QString clave = m_destino == 32 ? QStringLiteral("REMISIONES") : QStringLiteral("FACTURAS");
    // The setting is read for destinations 31 and 32 alone, and just the exact answer SI turns
    // consolidation off.
    if ((m_destino == 31 || m_destino == 32) &&
        fdm->configuracion(QStringLiteral("FACTURACION"), clave, QStringLiteral("VERIFICAR CODIGOS DEL PEDIDO")) ==
            QLatin1String("SI"))
        m_consolidar = false;
    // Added before the query so the list has this entry even when reading the branches fails.
    m_sucursales << QStringLiteral("Todas");
    FbConnection::guarded([&] {
        m_nombre = fdmter->nombre_cliente(m_nit);
        for (const QVariantList &r : fdm->Velmora.select(
                 QStringLiteral("SELECT CLCU_COD FROM CLIENTE_SUCURSALES WHERE TERC_NIT = ? ORDER BY CLCU_COD"), {m_nit}))
            m_sucursales << r.value(0).toString();
    });
    abra(sucursal);
}

// The LEFT JOIN keeps documents whose branch has no row of its own. Branch 01 named Norte shows as
// "01 - Norte"; without a name the concatenation is null and COALESCE leaves "01". The NIT is
// bound twice, for the procedure and for the join.
void PedidosPorFacturar::abra(const QString &sucursal)
{
    // The branch shown as its code and the customer's name of it.
    ::abra(*m_ds,
           QStringLiteral("SELECT D.*, CAST(TRIM(D.SUCUR) || COALESCE(' - ' || S.CLSU_NOMBRE, '') AS VARCHAR(80)) NOMSUCURSAL "
                          "FROM DOCVENTAS_X_CLIENTE(?, ?, ?, ?, ?) D LEFT JOIN CLIENTE_SUCURSALES S ON S.TERC_NIT = ? AND "
                          "S.CLCU_COD = D.SUCUR ORDER BY D.ID DESC"),
           {m_nit, m_origen, m_destino, m_fecha, sucursal, m_nit});
}

VisorCartera PedidosPorFacturar::consulte()
{
    const int id = id_actual(*m_ds);
    // Stricter than the other list: a quote with id 0 is not opened from here.
    if (id <= 0) return {};
    VisorCartera v = visor(m_origen, id);
    // Shown over this modal list, the viewer offers no posting, notes, copies, print or save.
    static const QHash<int, QStringList> sin_botones{
        {31, {QStringLiteral("F11:Contabilidad"), QStringLiteral("F12:Notas"), QStringLiteral("Replica Inv"), QStringLiteral("Replica Fac")}},
        {32, {QStringLiteral("F11:Contabilidad"), QStringLiteral("Replica Inv"), QStringLiteral("F12:Notas")}},
        {34, {QStringLiteral("F2: Imprimir"), QStringLiteral("F8:Cartera"), QStringLiteral("F11:WMS"), QStringLiteral("F12:Notas")}},
        {35, {QStringLiteral("F2: Grabar"), QStringLiteral("Descuentos"), QStringLiteral("F11:Ult.Compras")}}};
    // An origin missing from the table gets an empty list, which also replaces any list that
    // visor() returned.
    v.sin_botones = sin_botones.value(m_origen);
    return v;
}

QString PedidosPorFacturar::pendientes()
{
    if (id_actual(*m_ds) < 0) return {};
    fdm->tipo_documento = QString::number(m_origen);
    fdm->tipo_destino = QString::number(m_destino);
    fdm->id_documento = QString::number(id_actual(*m_ds));
    return QStringLiteral("Tffaltadoc");
}

QString PedidosPorFacturar::cruces()
{
    if (id_actual(*m_ds) < 0) return {};
    fdm->tipo_documento = QString::number(m_origen);
    fdm->id_documento = QString::number(id_actual(*m_ds));
    fdm->tipo_doc_consulta = fdm->tipo_documento;
    fdm->id_doc_consulta = fdm->id_documento;
    return QStringLiteral("Tfcrucesdoc");
}

bool PedidosPorFacturar::lea_anticipos()
{
    return lea_anticipos_de(*m_ds, *m_anticipos, m_origen);
}

bool PedidosPorFacturar::seleccione()
{
    if (id_actual(*m_ds) < 0) return false;
    // Joined without a separator: prefix FV and number 120 give FV120.
    fdm->documento_elegido = m_ds->text(QStringLiteral("PREFIJO")) + m_ds->text(QStringLiteral("NUMERO"));
    return true;
}

int PedidosPorFacturar::consolide(const QList<int> &filas)
{
    if (filas.isEmpty() || !m_consolidar || !m_ds->active()) return 0;
    int id = 0;
    const int ci = m_ds->fieldIndex(QStringLiteral("ID"));
    const bool ok = FbConnection::guarded([&] {
        // The set number, its rows and the processing share one transaction. The procedure needs
        // the rows in place, and commit() comes last so that an error on the way leaves no partial
        // set.
        FbTransaction t(fdm->Velmora);
        id = fdm->Velmora.scalar(QStringLiteral("SELECT ID FROM CAMBIE_ID_CONS")).toInt();
        // The item number is the position in the selection, not in the list: filas {4, 1} stores
        // the id of row 4 as item 0 and that of row 1 as item 1.
        for (int i = 0; i < filas.size(); ++i)
            fdm->Velmora.execute(QStringLiteral("INSERT INTO CONSOLIDE_FALTANTES (CEFA_ID, CEFA_ITEM, CEFA_TIPOORI, CEFA_TIPODES, "
                                                "CEFA_IDORI) VALUES (?, ?, ?, ?, ?)"),
                                 {id, i, m_origen, m_destino, m_ds->rowValue(filas[i], ci)});
        fdm->Velmora.execute(QStringLiteral("EXECUTE PROCEDURE CONSOLIDE_PENDIENTES(?)"), {id});
        t.commit();
    });
    // id may already hold a number when a later statement fails, so ok decides the result.
    if (!ok) return 0;
    fdm->consolidado_pedidos = QString::number(id);
    return id;
}

FaltantesDocumento::FaltantesDocumento(QObject *parent) : QObject(parent)
{
    const int origen = fdm->tipo_documento.toInt(), destino = fdm->tipo_destino.toInt();
    const int id = fdm->id_documento.toInt();
    fdm->tipo_documento.clear();
    fdm->tipo_destino.clear();
    fdm->id_documento.clear();
    m_ds = nuevo(this, "QFaltantes");
    fdm->ConfigurarProviders(this);
    FbConnection::guarded([&] { m_documento = fdm->nombre_tipo(origen) + QLatin1Char(' ') + fdm->num_documento(origen, id); });
    abra(*m_ds, QStringLiteral("SELECT ARTI, DES, CANT, UNIDAD FROM FALTANTE_DOCUMENTO(?, ?, ?)"), {origen, destino, id});
}
