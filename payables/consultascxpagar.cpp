/*
 * Lists what is owed to one creditor, the movements between two dates and the payments of a
 * document, and turns a chosen row into the window that shows it. Windows receive their arguments
 * through shared fields of the data modules, so the constructors take and clear the creditor's
 * NIT, and each action writes its fields before it returns a window name. Constructing a list does
 * not query it: the caller may adjust the dates and the currency, then calls abra. Lookups run
 * guarded, and the row actions first check that there is a row.
 */
#include "payables/consultascxpagar.h"
#include "payables/dmcxp.h"
#include "parties/cartcliente.h"
#include "parties/dmter.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"
#include "platform/clientdataset.h"
#include "platform/fbconnection.h"

namespace {
ClientDataSet *lista(QObject *dueno, const char *nombre)
{
    // The new set belongs to dueno, so the classes here never delete it. The packet size of -1
    // asks for all rows at once, which suits seleccione_varios, since it addresses rows by number.
    auto *ds = new ClientDataSet(dueno, &fdm->Velmora);
    ds->setObjectName(QLatin1String(nombre));
    ds->setPacketRecords(-1);
    return ds;
}
} // namespace

VisorCartera ConsultasCxpagar::visor(int tipo, int id, const QList<int> &permitidos)
{
    // Each caller passes its own list, so the same type can open from one window and not from
    // another: 43 is accepted from the movements but not from the open documents. A refused type
    // leaves every hand-over field untouched.
    if (!permitidos.contains(tipo)) return {};
    // Receivables documents have their viewers; payables ones their row of the kind table.
    if (tipo == 43 || tipo == 61 || tipo == 62) return VisoresCartera::por_tipo(tipo, id);
    // The supplier advance and application consults read their own hand-over fields.
    if (tipo == 55 || tipo == 53) {
        // The id travels only through fdmcxp, so without that module no window is offered. It is
        // written before the window name is returned, ready for the window to read.
        if (!fdmcxp) return {};
        (tipo == 55 ? fdmcxp->id_anticipo : fdmcxp->id_aplicacion) = QString::number(id);
        return {tipo == 55 ? QStringLiteral("Tfconsanticipocxp") : QStringLiteral("Tfconsaplicacxp"), {}, false};
    }
    // Reached by the remaining permitted types, such as 21 or 51. For type 21 and id 40,
    // entregue("40") hands the id over first, and only if that succeeds is the window of the
    // kind's row returned.
    const TipoDocumento &k = TipoDocumento::de(tipo);
    if (!k.entregue(QString::number(id))) return {};
    return {k.ventana_documento(), {}, false};
}

int ConsultasCxpagar::tipo_abonos(const QString &n)
{
    // Full names are compared exactly, while any name beginning with F maps to 21. None of the
    // exact names begins with F, so the order of the tests does not change the result.
    if (n == QLatin1String("CARGOACR")) return 51;
    if (n == QLatin1String("DSCTOACR")) return 52;
    if (n == QLatin1String("ANTICACR")) return 55;
    if (n.startsWith(QLatin1Char('F'))) return 21;
    if (n == QLatin1String("DEVOLPRV")) return 24;
    return 0;
}

QList<QPair<int, QString>> ConsultasCxpagar::monedas()
{
    QList<QPair<int, QString>> l;
    // A failed query leaves the list empty or short instead of raising an error to the caller.
    FbConnection::guarded([&] {
        for (const QVariantList &r : fdm->Velmora.select(QStringLiteral("SELECT TIMO_COD, TIMO_NOMBRE FROM TIPOS_MONEDA ORDER BY TIMO_COD")))
            l << qMakePair(r.value(0).toInt(), r.value(1).toString());
    });
    return l;
}

bool ConsultasCxpagar::con_moneda()
{
    return fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                              QStringLiteral("PREGUNTAR TASA DE CAMBIO EN DOCUMENTOS DE CUENTAS POR PAGAR")) == QLatin1String("SI");
}

CuentasPorPagar::CuentasPorPagar(QObject *parent) : QObject(parent)
{
    // Taken and cleared at once, so that a later window does not inherit this creditor.
    m_nit = fdmter ? fdmter->nit_seleccionado : QString();
    if (fdmter) fdmter->nit_seleccionado.clear();
    m_consulta = fdm->modo_consulta;
    fecha = fdm->hoy();
    m_ds = lista(this, "CCxpagar");
    FbConnection::guarded([&] {
        if (fdmter) m_nombre = fdmter->nombre_proveedor(m_nit);
    });
}

void CuentasPorPagar::abra()
{
    // Uses the creditor, date and currency as they are now, in the order the procedure expects;
    // call it again after changing fecha or moneda.
    m_ds->close();
    m_ds->setCommandText(QStringLiteral("SELECT * FROM CXPAGAR_PROVEEDOR(?, ?, ?)"));
    m_ds->setParams({m_nit, fecha, moneda});
    FbConnection::guarded([&] { m_ds->open(); });
}

bool CuentasPorPagar::vacia() const
{
    // A list that was never opened, or failed to open, counts as empty, which lets the row actions
    // rely on this one test.
    return !m_ds->active() || m_ds->isEmpty();
}

VisorCartera CuentasPorPagar::consulte()
{
    // vacia() comes first so that TIPO is read only from a real row. Type 0 marks a row without a
    // document and gets the same message as an empty list.
    if (vacia() || m_ds->value(QStringLiteral("TIPO")).toInt() == 0)
        return {{}, VisoresCartera::texto_sin_documento(), true};
    return ConsultasCxpagar::visor(m_ds->value(QStringLiteral("TIPO")).toInt(), m_ds->value(QStringLiteral("ID")).toInt(),
                                   {21, 24, 51, 52, 55});
}

QString CuentasPorPagar::abonos()
{
    if (vacia()) return {};
    // These two fields are what AbonosProveedor reads and clears when its window is built, so they
    // must be set before the name is returned.
    fdm->tipo_documento = m_ds->text(QStringLiteral("TIPO"));
    fdm->id_documento = m_ds->text(QStringLiteral("ID"));
    return QStringLiteral("Tfabonosprv");
}

bool CuentasPorPagar::seleccione()
{
    if (vacia()) return false;
    fdm->tipo_elegido = m_ds->text(QStringLiteral("TIPO"));
    fdm->nombre_tipo_elegido = m_ds->text(QStringLiteral("TIPONOM"));
    fdm->prefijo_elegido = m_ds->text(QStringLiteral("PREFIJO"));
    fdm->numero_elegido = m_ds->text(QStringLiteral("NUMERO"));
    fdm->id_documento = m_ds->text(QStringLiteral("ID"));
    return true;
}

int CuentasPorPagar::seleccione_varios(const QList<int> &filas)
{
    if (filas.isEmpty() || vacia()) return 0;
    // The columns are resolved once, then each selected row is read by its number, not through the
    // current row. docs keeps the order of filas, which is the order of the consolidation.
    const int ct = m_ds->fieldIndex(QStringLiteral("TIPO")), ci = m_ds->fieldIndex(QStringLiteral("ID"));
    QList<QPair<int, qint64>> docs;
    for (int f : filas) docs << qMakePair(m_ds->rowValue(f, ct).toInt(), m_ds->rowValue(f, ci).toLongLong());
    const int id = CarteraCliente::consolide(docs, 62);
    // An id of 0 means that nothing was written, and then the previous hand-over value stays as it
    // was.
    if (id != 0 && fdmcxp) fdmcxp->id_consolidacion = QString::number(id);
    return id;
}

MovimientosProveedor::MovimientosProveedor(QObject *parent) : QObject(parent)
{
    m_nit = fdmter ? fdmter->nit_seleccionado : QString();
    if (fdmter) fdmter->nit_seleccionado.clear();
    // Leaves browsing mode off in the shared field, whatever the previous window had set.
    fdm->modo_consulta = false;
    const QDate hoy = fdm->hoy();
    // The last day comes from the first day of the next month less one day, so month lengths need
    // no table: on 14 February 2024 this gives 1 February, then 1 March, then 29 February.
    desde = QDate(hoy.year(), hoy.month(), 1);
    hasta = desde.addMonths(1).addDays(-1);
    m_ds = lista(this, "CMovimientos");
    FbConnection::guarded([&] {
        if (fdmter) m_nombre = fdmter->nom_tercero(m_nit);
    });
}

double MovimientosProveedor::saldo(const QDate &fecha) const
{
    QVariant v;
    FbConnection::guarded([&] {
        v = fdm->Velmora.scalar(QStringLiteral("SELECT SALDO FROM SALDO_PROVEEDOR(?, ?, ?)"), {m_nit, fecha, moneda});
    });
    // No row, a NULL balance and a failed query all count as 0.
    return v.isNull() ? 0.0 : v.toDouble();
}

void MovimientosProveedor::refresque()
{
    m_ds->close();
    m_ds->setCommandText(QStringLiteral("SELECT * FROM MOVIMIENTO_CXPAGAR_DESDE_HASTA(?, ?, ?, ?)"));
    m_ds->setParams({m_nit, desde, hasta, moneda});
    FbConnection::guarded([&] { m_ds->open(); });
}

void MovimientosProveedor::abra()
{
    refresque();
    // The opening balance is taken the day before desde, because the list already includes the
    // movements of desde itself. With desde on 1 May it is the balance at 30 April. refresque
    // alone leaves both balances unchanged.
    m_inicial = saldo(desde.addDays(-1));
    m_final = saldo(hasta);
}

VisorCartera MovimientosProveedor::consulte()
{
    // No row, like a row whose type is not known here: the document is the other module's.
    const QString sin_tipo = QStringLiteral("Consulte El Documento En el Modulo Correspondiente");
    if (!m_ds->active() || m_ds->isEmpty()) return {{}, sin_tipo, true};
    QVariant tipo;
    FbConnection::guarded([&] {
        // The movement carries only the short name of its type, so the code is looked up here. An
        // unknown name leaves tipo invalid, which ends in the same message as having no row.
        tipo = fdm->Velmora.scalar(QStringLiteral("SELECT TIDO_COD FROM TIPO_DOCUMENTO WHERE TIDO_NOMCORTO = ?"),
                                   {m_ds->text(QStringLiteral("TIPODOC"))});
    });
    if (!tipo.isValid()) return {{}, sin_tipo, true};
    return ConsultasCxpagar::visor(tipo.toInt(), m_ds->value(QStringLiteral("IDDOC")).toInt(), {21, 24, 43, 51, 52, 53, 55, 62});
}

QString MovimientosProveedor::abonos()
{
    if (!m_ds->active() || m_ds->isEmpty()) return {};
    // The short name gives the type, for example DEVOLPRV gives 24, and that number is handed over
    // as text. With 0 the shared fields stay as they were.
    const int tipo = ConsultasCxpagar::tipo_abonos(m_ds->text(QStringLiteral("TIPODOC")));
    if (tipo == 0) return {};
    fdm->tipo_documento = QString::number(tipo);
    fdm->id_documento = m_ds->text(QStringLiteral("IDDOC"));
    return QStringLiteral("Tfabonosprv");
}

// The base class does the listing; only the procedure it reads and the windows a row may open
// differ for suppliers.
AbonosProveedor::AbonosProveedor(QObject *parent) : AbonosCliente(QStringLiteral("ABONOS_DOCUMENTO_CXPAGAR"), parent)
{
}

VisorCartera AbonosProveedor::consulte()
{
    // An empty list returns an empty result without a message, unlike the other two lists.
    if (!ds().active() || ds().isEmpty()) return {};
    return ConsultasCxpagar::visor(ds().value(QStringLiteral("TIPOAB")).toInt(), ds().value(QStringLiteral("IDAB")).toInt(),
                                   {53, 61, 62});
}
