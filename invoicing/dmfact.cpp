/*
 * Gives the sales windows their shared ground: document ids handed from one window to the next,
 * the table names of each document kind, the way into posting, and a few customer lookups. Two
 * static initializers register document rows and a test print while the program loads, before the
 * module object is needed. The id accessors return references into slots owned by fdm, so a write
 * through them is seen by other users of the slot. A posting goes from a procedure description
 * kept after its first use to Tcontabilizacion::contabilice. The customer and copy name lookups
 * turn a database failure into an empty or zero result.
 */
#include "invoicing/dmfact.h"

#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "printing/definicionformato.h"
#include "printing/trabajoimpresion.h"
#include "shell/dm.h"
#include "shell/modulos.h"
#include "shell/tipodocumento.h"

namespace {
// The route sheet's and the proforma's postings, the price review's article labels.
const bool filas_facturacion = [] {
    {
        // This lambda runs during static initialization, whose order between source files is not
        // fixed, so it works with local values and registre alone and does not touch fdm.
        TipoDocumento t;
        t.tipo = 37;
        t.contabil_local = QStringLiteral("CONTABIL_RUTERO");
        t.contabil_niif = QStringLiteral("CONTABIL_RUTERO_NIIF");
        TipoDocumento::registre(std::move(t));
    }
    {
        TipoDocumento t;
        t.tipo = 39;
        // Only lines whose price changes are selected: 1000 to 1200 gives a label, 1000 to 1000
        // gives none. A line with a null price on either side is left out too, because the SQL
        // comparison is then unknown.
        t.rotulos = {QStringLiteral("SELECT D.ARTI_COD, 1, D.RVPD_ITEM FROM REVPRECIOS_DETALLE D WHERE D.RVPR_ID = ? "
                                     "AND D.RVPR_PRNUEVO <> D.RVPD_PRVIEJO ORDER BY D.RVPD_ITEM"),
                     TipoDocumento::Rotulos::Cantidad::Uno, false};
        TipoDocumento::registre(std::move(t));
    }
    {
        // Unlike type 37, this kind names a local routine only, and contabil_niif keeps its
        // default.
        TipoDocumento t;
        t.tipo = 50;
        t.contabil_local = QStringLiteral("CONTABIL_FACTPROFV");
        TipoDocumento::registre(std::move(t));
    }
    // The value itself means nothing; initializing a variable is what makes the lambda run at load
    // time.
    return true;
}();
} // namespace

// Null until the module is constructed and again after it is destroyed, so code that can run
// outside that span must test it, as the test print below does.
Tfdmfact *fdmfact = nullptr;
VELMORA_REGISTER_DATAMODULE(12, Tfdmfact, fdmfact);

Tfdmfact::Tfdmfact()
{
    // Set before ConfigurarProviders is called, so that code reached from there already finds the
    // module. The main module may be absent, and then that step is skipped.
    fdmfact = this;
    if (fdm) fdm->ConfigurarProviders(this);
}

Tfdmfact::~Tfdmfact()
{
    // Clears the pointer only if it still refers to this object. When a second instance has been
    // created since, destroying the first must leave the pointer to the second alone.
    if (fdmfact == this) fdmfact = nullptr;
}

namespace {
QString &ranura(int tipo)
{
    // Stands in when there is no main module, so that a reference can still be returned. It is one
    // string for all types: an id written for type 31 would then also be read for type 32.
    static QString sin_modulo;
    return fdm ? fdm->id_documento_slot(tipo) : sin_modulo;
}
} // namespace

// Each accessor ties a name to a document type number. The slots hold plain text, so a wrong
// number here would raise no error; one window would simply open another kind's id.
QString &Tfdmfact::id_factura() { return ranura(31); }
QString &Tfdmfact::id_factura_compra() { return ranura(21); }
QString &Tfdmfact::id_devolucion_compra() { return ranura(24); }
QString &Tfdmfact::id_remision() { return ranura(32); }
QString &Tfdmfact::id_devolucion() { return ranura(33); }
QString &Tfdmfact::id_pedido() { return ranura(34); }
QString &Tfdmfact::id_cotizacion() { return ranura(35); }
QString &Tfdmfact::id_pendiente() { return ranura(40); }
QString &Tfdmfact::id_causacion() { return ranura(48); }
QString &Tfdmfact::id_cuotas() { return ranura(49); }
QString &Tfdmfact::id_proforma() { return ranura(50); }
QString &Tfdmfact::id_documento_181() { return ranura(181); }
QString &Tfdmfact::id_documento_182() { return ranura(182); }

// ---- datasets ---------------------------------------------------------------------------------

const QList<Tfdmfact::Conjunto> &Tfdmfact::conjuntos()
{
    // Built on the first call and kept until the program ends, which is why conjunto can return
    // pointers into it. FACT_ID is the key of three rows, so a row is identified by its header
    // table and not by its key column. Code that walks detalles must accept an empty list, as the
    // zeta closing has none, and some rows have no id procedure.
    static const QList<Conjunto> c = {
        {QStringLiteral("Factura de venta"), QStringLiteral("FACTURAS"), QStringLiteral("FACT_ID"),
         {QStringLiteral("FACTURAS_DETALLE"), QStringLiteral("FACTURAS_SALUD")}, QStringLiteral("CAMBIE_ID_FACTURA")},
        {QStringLiteral("Remisión de venta"), QStringLiteral("REMISIONES_VENTA"), QStringLiteral("REVT_ID"),
         {QStringLiteral("REMISIONES_VENTA_DETALLE")}, QStringLiteral("CAMBIE_ID_REMICLIE")},
        {QStringLiteral("Pedido"), QStringLiteral("PEDIDOS"), QStringLiteral("PEDI_ID"), {QStringLiteral("PEDIDOS_DETALLE")},
         QStringLiteral("CAMBIE_ID_PEDIDO")},
        {QStringLiteral("Cotización"), QStringLiteral("COTIZACIONES"), QStringLiteral("COTI_ID"),
         {QStringLiteral("COTIZACIONES_DETALLE")}, QStringLiteral("CAMBIE_ID_COTIZACI")},
        {QStringLiteral("Devolución de venta"), QStringLiteral("DEVOLUCIONES_VENTAS"), QStringLiteral("DEVT_ID"),
         {QStringLiteral("DEVOLUCIONES_VENTAS_DETALLE"), QStringLiteral("DEVOLUCIONES_VENTAS_DOCRELA")},
         QStringLiteral("CAMBIE_ID_DEVOLCLIE")},
        {QStringLiteral("Factura de contado"), QStringLiteral("FACTURAS_CONTADO"), QStringLiteral("FCNT_ID"),
         {QStringLiteral("FACTURAS_CONTADO_DETALLE"), QStringLiteral("FACTURAS_CONTADO_PAGO")},
         QStringLiteral("CAMBIE_ID_FACTCONT")},
        {QStringLiteral("Factura POS"), QStringLiteral("FACTURAS_POS"), QStringLiteral("FACT_ID"),
         {QStringLiteral("FACTURAS_POS_DETALLE"), QStringLiteral("FACTURAS_POS_PAGO")}, QStringLiteral("CAMBIE_ID_FACTPOS")},
        {QStringLiteral("Factura proforma"), QStringLiteral("FACTURA_PROFV"), QStringLiteral("FACP_ID"),
         {QStringLiteral("FACTURA_PROFV_DETALLE")}, QStringLiteral("CAMBIE_ID_FACTURAPV")},
        {QStringLiteral("Factura de conceptos"), QStringLiteral("FACTURA_CONCEPTO"), QStringLiteral("FACC_ID"),
         {QStringLiteral("FACTURA_CONCEPTO_ITEMS")}, QStringLiteral("CAMBIE_ID_FACTPER")},
        {QStringLiteral("Rutero"), QStringLiteral("RUTERO"), QStringLiteral("RUTE_ID"), {QStringLiteral("RUTERO_DETALLE")},
         QStringLiteral("CAMBIE_ID_RUTERO")},
        {QStringLiteral("Pendiente por entregar"), QStringLiteral("PENDIENTE_VENTAS"), QStringLiteral("PEND_ID"),
         {QStringLiteral("PENDIENTE_VENTAS_DETALLE")}, QStringLiteral("CAMBIE_ID_PENDIENTE")},
        {QStringLiteral("Revisión de precios"), QStringLiteral("REVISION_PRECIOS"), QStringLiteral("RVPR_ID"),
         {QStringLiteral("REVPRECIOS_DETALLE")}, QStringLiteral("CAMBIE_ID_REVPRECIO")},
        {QStringLiteral("Crédito de cartera"), QStringLiteral("CREDITO_CARTERA"), QStringLiteral("CRCA_ID"),
         {QStringLiteral("CREDITO_CARTERA_CUOTAS")}, QStringLiteral("CAMBIE_ID_CREDITO")},
        {QStringLiteral("Reemplazo de factura"), QStringLiteral("REEMPLAZO_FACTURA"), QStringLiteral("REEF_ID"),
         {QStringLiteral("REEMPLAZO_FACTURA_DET")}, QString()},
        {QStringLiteral("Embalaje de factura"), QStringLiteral("FACTURA_EMBALAJE"), QStringLiteral("FACT_ID"),
         {QStringLiteral("FACTURA_EMBALAJE_DET")}, QString()},
        {QStringLiteral("Cierre zeta"), QStringLiteral("CIERRE_ZETA_POS"), QStringLiteral("CIZE_ID"), {},
         QStringLiteral("CAMBIE_ID_CIERREZETA")},
        {QStringLiteral("Boleta de sorteo"), QStringLiteral("SORTEO_FACTURA"), QStringLiteral("SORT_ID"),
         {QStringLiteral("SORTEO_ARTICULOS")}, QString()},
    };
    return c;
}

// The whole name must match, though not its case: "facturas" finds FACTURAS but not FACTURAS_POS.
// An unknown table gives null, which callers must check. The pointer belongs to the static list
// and must not be deleted.
const Tfdmfact::Conjunto *Tfdmfact::conjunto(const QString &encabezado)
{
    for (const Conjunto &c : conjuntos())
        if (c.encabezado.compare(encabezado, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

QString Tfdmfact::consulta_encabezado(const Conjunto &c)
{
    // Table and column names cannot be bound as SQL parameters, so they enter the text through
    // FbConnection::identifier, and only the id is left as a parameter.
    return QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(FbConnection::identifier(c.encabezado),
                                                              FbConnection::identifier(c.columna_id));
}

// The detail table is filtered by the header's key column, so detalle should be one of c.detalles,
// whose tables carry that column.
QString Tfdmfact::consulta_detalle(const Conjunto &c, const QString &detalle)
{
    // The cash invoice's payments are keyed by the invoice's own id column.
    return QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(FbConnection::identifier(detalle),
                                                              FbConnection::identifier(c.columna_id));
}

// ---- posting ----------------------------------------------------------------------------------

const ProcedimientoContable &Tfdmfact::proc_factura()
{
    // Fetched on the first call and then kept, so later invoice postings reuse what procedimiento
    // returned at that moment. The other descriptions below work the same way.
    static const ProcedimientoContable p = Tcontabilizacion::procedimiento(31);
    return p;
}
const ProcedimientoContable &Tfdmfact::proc_factprofv()
{
    static const ProcedimientoContable p = Tcontabilizacion::procedimiento(50);
    return p;
}
const ProcedimientoContable &Tfdmfact::proc_devolucion()
{
    static const ProcedimientoContable p = Tcontabilizacion::procedimiento(33);
    return p;
}
const ProcedimientoContable &Tfdmfact::proc_remiclie()
{
    static const ProcedimientoContable p = Tcontabilizacion::procedimiento(32);
    return p;
}
const ProcedimientoContable &Tfdmfact::proc_rutero()
{
    // Its NIIF errors are recorded under their own type, with their own heading.
    static const ProcedimientoContable p = [] {
        // The general description is copied and adjusted inside the lambda, which lets the static
        // remain const and applies the changes once.
        ProcedimientoContable r = Tcontabilizacion::procedimiento(37);
        r.tipo_errores_niif = 1037;
        r.encabezado_errores_niif = QStringLiteral("Se presentaron los siguientes errores en la contabilización niif: ");
        return r;
    }();
    return p;
}

int Tfdmfact::abre_interfaz(int tipo, const QString &prefijo, bool elegir)
{
    // Ties the general interface chooser to the sales table with its key and name columns; the
    // type and prefix then tell the sales kinds apart within that one table.
    return Tcontabilizacion::abre_interfaz(QStringLiteral("INTERFAZ_VENTAS"), QStringLiteral("INVE_ID"),
                                           QStringLiteral("INVE_NOMBRE"), tipo, prefijo, elegir);
}

bool Tfdmfact::omite_contado(int id)
{
    // By prefix only, as the cash closing posts these invoices.
    const QVariant contado = fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 A.AUTO_CONTADO FROM AUTORIZACIONES A, FACTURAS F "
                                                                "WHERE F.PREF_PRE = A.PREF_PRE AND F.FACT_ID = ?"),
                                                 {id});
    // Both conditions must hold. "S" with the setting empty or anything but "SI" skips the
    // invoice; "S" with "SI" does not. Without a matching authorization the value is empty, the
    // result is false and the setting is not even read.
    return contado.toString().trimmed() == QLatin1String("S") &&
           fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"),
                              QStringLiteral("CONTABILIZAR EN LINEA LAS FACTURAS DE VENTA Y DEVOLUCIONES DE CONTADO")) !=
               QLatin1String("SI");
}

int Tfdmfact::contabilice_factura(int id, int interfaz, const QDate &fecha)
{
    bool omitir = false;
    // omite_contado does not catch database errors itself, so the call is wrapped here. If the
    // check fails nothing is posted, because it is unknown whether the invoice belongs to the cash
    // closing and it might otherwise be posted twice.
    if (!FbConnection::guarded([&] { omitir = omite_contado(id); })) {
        fdm->mostrar_contabilizacion = false;
        return 0;
    }
    if (omitir) {
        // Cleared on both early exits, since neither leaves a posting to show.
        fdm->mostrar_contabilizacion = false;
        return 0;
    }
    return Tcontabilizacion::contabilice(proc_factura(), id, interfaz, fecha);
}

// This and the three methods after it go straight to posting, without the cash check that
// contabilice_factura makes first.
int Tfdmfact::contabilice_factprofv(int id, int interfaz, const QDate &fecha)
{
    return Tcontabilizacion::contabilice(proc_factprofv(), id, interfaz, fecha);
}

int Tfdmfact::contabilice_devolucion(int id, int interfaz, const QDate &fecha)
{
    return Tcontabilizacion::contabilice(proc_devolucion(), id, interfaz, fecha);
}

int Tfdmfact::contabilice_remiclie(int id, int interfaz, const QDate &fecha)
{
    return Tcontabilizacion::contabilice(proc_remiclie(), id, interfaz, fecha);
}

int Tfdmfact::contabilice_rutero(int id, int interfaz, const QDate &fecha)
{
    return Tcontabilizacion::contabilice(proc_rutero(), id, interfaz, fecha);
}

// ---- lookups ----------------------------------------------------------------------------------

QString Tfdmfact::nombre_copia(int tipo, qint64 id)
{
    QString nombre;
    // After a database failure the name stays empty, so the caller cannot tell that case from a
    // document without a copy name.
    FbConnection::guarded([&] { nombre = TrabajoImpresion::nombre_copia(fdm->Velmora, tipo, id); });
    return nombre;
}

double Tfdmfact::recargo_cliente(const QString &nit, const QString &sucursal)
{
    double v = 0;
    FbConnection::guarded([&] {
        // The surcharge belongs to a branch, so both the customer and the branch code are needed.
        // No row, a null value and a failed query all end as 0.
        v = fdm->Velmora
                .scalar(QStringLiteral("SELECT CLSU_RECARGO FROM CLIENTE_SUCURSALES WHERE TERC_NIT = ? AND CLCU_COD = ?"),
                        {nit, sucursal})
                .toDouble();
    });
    // Four decimals are kept, so 2.34567 becomes 2.3457. Halves move away from zero, which treats
    // negative and positive rates alike.
    return Rounding::round(v, 4, Rounding::Half::AwayFromZero);
}

// The discount is held per customer and has no branch, unlike the surcharge. It shares the same
// rounding and the same 0 for a missing or failed lookup.
double Tfdmfact::descuento_cliente(const QString &nit)
{
    double v = 0;
    FbConnection::guarded([&] {
        v = fdm->Velmora.scalar(QStringLiteral("SELECT CLIE_DTOPOR FROM CLIENTES WHERE TERC_NIT = ?"), {nit}).toDouble();
    });
    return Rounding::round(v, 4, Rounding::Half::AwayFromZero);
}

namespace {
// The format designer's test print of an invoice layout: the newest invoice of the prefix in
// the print window.
const bool prueba_registrada = [] {
    // Newest means the highest id, not the latest date. With no invoice under the prefix, max
    // still returns one row holding null, so that case shows as an empty value and not as an empty
    // result.
    PruebaImpresion::registre({31, QStringLiteral("select max(fact_id) from facturas where pref_pre = ?"),
                               QStringLiteral("Tfimprfactura"), QStringLiteral("Debe registrar antes al menos una factura."),
                               [](const QString &id) {
                                   // The pointer is tested when the print is requested, because at
                                   // registration the module need not exist yet.
                                   if (fdmfact) fdmfact->factura_imprimir = id;
                               }});
    return true;
}();
} // namespace
