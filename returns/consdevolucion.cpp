/*
 * Opens a stored sales return for consultation, works out its totals, prepares its printing and
 * copies it to the stock company as an entry. Static initialisers register the document kind and
 * the handler that sends queued copies again. abra comes first: it loads the settings, the header
 * and the lines, which the per-line readers, the printing and the replication then use. Text
 * lines, those with the reference ".t", count as zero in both the SQL and the per-line readers.
 */
#include "returns/consdevolucion.h"

#include "catalog/dmart.h"
#include "catalog/replica.h"
#include "invoicing/dmfact.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/menus.h"
#include "shell/tipodocumento.h"
#include "stock/entrada.h"

#include <cmath>

namespace {

// Missing and null values become empty text. Trimming also removes the padding of fixed-width
// columns, which would otherwise spoil comparisons such as the one with ".t".
QString texto_de(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

double numero_de(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

// Only the exact value "SI" turns a setting on; an empty or differently written one counts as off.
bool ajuste_si(const char *modulo, const char *categoria, const char *propiedad)
{
    return fdm->configuracion(QLatin1String(modulo), QLatin1String(categoria), QString::fromUtf8(propiedad)) ==
           QLatin1String("SI");
}

// The return's kind row: its lines, windows and postings.
const TipoDocumento &fila_devolucion = [] () -> const TipoDocumento & {
    TipoDocumento t;
    t.tipo = TConsDevolucion::kTipo;
    t.ventana_impresion = QStringLiteral("Tfimprdevolucion");
    t.detalle = QStringLiteral("DEVOLUCIONES_VENTAS_DETALLE");
    t.raiz_detalle = QStringLiteral("DVDE");
    t.ventana_consulta = QStringLiteral("Tfconsdevolucion");
    // Local book only, as the invoice it returns: the invoice writes no NIIF lines to reverse.
    t.contabil_local = QStringLiteral("CONTABIL_DEVOLCLI");
    // The row is moved into the registry, and fila_devolucion is bound to the reference that comes
    // back, not to the local t.
    return TipoDocumento::registre(std::move(t));
}();

// The return as the stock company's entry (type 11 referring to the return).
const CopiaVenta &copia_devolucion()
{
    // Built on the first call and shared from then on, so the retry handler and the replication
    // work from the same description.
    static const CopiaVenta c{TConsDevolucion::kTipo,         QStringLiteral("DEVOLUCIONES_VENTAS"),
                              QStringLiteral("DEVOLUCIONES_VENTAS_DETALLE"), QStringLiteral("DEVT"), QStringLiteral("DVDE"),
                              QStringLiteral("DV No."),        QStringLiteral("D"), mapa_copia_entrada(TConsDevolucion::kTipo),
                              QStringLiteral("No se encuentra la devolución ")};
    return c;
}
// The comma expression only serves to run the registration while statics are initialised. Queue
// rows registered under "D", the letter also given in the copy's description, are sent again
// through reenvie.
[[maybe_unused]] const bool reintento_devolucion =
    (TReplica::registre_reintento(QStringLiteral("D"), [](const TReplica::FilaCola &f) { return copia_devolucion().reenvie(f); }), true);

} // namespace

TConsDevolucion::TConsDevolucion(QObject *parent)
    : TConsVenta({kTipo, QStringLiteral("FACTURACION"), 41, QStringLiteral("No se encontró la devolución a consultar"),
                  [](const QString &prefijo) { return fdmfact->abre_interfaz(kTipo, prefijo, true); },
                  [](int id, int interfaz, const QDate &fecha) { return fdmfact->contabilice_devolucion(id, interfaz, fecha); }},
                 parent)
{
    (void)fila_devolucion;
    m_def.operaciones_registro = {QStringLiteral("I")};
    fdm->ConfigurarProviders(this);
}

TConsDevolucion::~TConsDevolucion() = default;

// Called on each abra, so a changed setting takes effect the next time a return is opened. The
// properties are looked up by their literal text, so the strings must match the stored names.
void TConsDevolucion::lea_ajustes()
{
    Ajustes &a = m_ajustes;
    a.bodega = ajuste_si("FACTURACION", "DOCUMENTOS", "PERMITIR CAMBIAR BODEGA POR ITEM");
    a.lote = ajuste_si("FACTURACION", "DOCUMENTOS", "MOSTRAR COLUMNA DE LOTE POR ITEM");
    a.factor = ajuste_si("FACTURACION", "DOCUMENTOS", "MOSTRAR COLUMNA FACTOR CANTIDAD EN DOCUMENTOS");
    a.descuento = ajuste_si("FACTURACION", "DOCUMENTOS", "PERMITIR DESCUENTOS POR ITEM");
    // Inverted: the setting hides the consumption tax, while the flag says that it applies.
    a.consumo = !ajuste_si("FACTURACION", "FACTURAS", "OCULTAR IMPUESTO AL CONSUMO EN ARTICULOS");
    a.ultraprocesados = ajuste_si("FACTURACION", "DOCUMENTOS", "RESPONSABLE DE IMPUESTO A ULTRAPROCESADOS");
    a.azucaradas = ajuste_si("FACTURACION", "DOCUMENTOS", "RESPONSABLE DE IMPUESTO A BEBIDAS AZUCARADAS");
    a.tasa = ajuste_si("GENERAL", "GENERAL", "PREGUNTAR TASA DE CAMBIO EN DOCUMENTOS DE CARTERA");
    a.decreto2799 = ajuste_si("FACTURACION", "FACTURAS", "DESCONTAR IVA DE PRODUCTOS DECRETO 2799");
    a.consumo_nacional = ajuste_si("FACTURACION", "ARTICULOS", "RESPONSABLE DEL IMPUESTO NACIONAL AL CONSUMO");
    a.replicar = ajuste_si("INVENTARIO", "EXISTENCIAS", "REPLICAR MOVIMIENTOS DE INVENTARIO EN COMPANIA DE EXISTENCIAS");
    a.fecha_cree = ClaveVenta::fecha("CARTERA", "SALDOS", "FECHA AUTORETENEDOR DE RETENCION CREE");
    a.fecha_ica = ClaveVenta::fecha("CARTERA", "SALDOS", "FECHA AUTORETENEDOR DE ICA");
    a.fecha_retenciones =
        ClaveVenta::fecha("CARTERA", "SALDOS", "FECHA AUTORETENEDOR NO DESCONTAR RETENCIONES DEL SALDO PERO SI CONTABILIZARLAS");
}

TConsDevolucion::Apertura TConsDevolucion::abra(qint64 id)
{
    // Cleared before reading, so a return that fails to open does not show the previous one's line
    // figures, and m_inalc stays 0 when the national consumption tax is off.
    m_figuras.clear();
    m_inalc = 0;
    return protegida([&] {
        lea_ajustes();
        // Settings are read before this; any result other than Abierta ends the opening here,
        // before figures are derived.
        if (const Apertura a = lea(id); a != Apertura::Abierta) return a;
        lea_registro();
        // The tax-included mark belongs to the header, so the same value is applied to every
        // line's figures.
        const QString iva = texto(QStringLiteral("DEVT_IVAINC"));
        for (int i = 0; i < lineas.recordCount(); ++i) {
            auto v = [&](const char *col) { return lineas.rowValue(i, lineas.fieldIndex(QLatin1String(col))); };
            LineaVenta l;
            l.articulo = texto_de(v("ARTI_COD"));
            l.unidad = texto_de(v("DVDE_UNIDAD"));
            l.cantidad = numero_de(v("DVDE_CANT"));
            l.prneto = prneto(i);
            m_figuras << figure(l, iva);
        }
        m_punto_venta = texto_de(fdm->Velmora.scalar(QStringLiteral("SELECT PTVT_NOMBRE FROM PUNTO_VENTA WHERE PTVT_ID = ?"),
                                                     {encabezado.value(QStringLiteral("PTVT_ID"))}));
        m_vendedor = texto_de(fdm->Velmora.scalar(QStringLiteral("SELECT VEND_NOMBRE FROM VENDEDORES WHERE VEND_COD = ?"),
                                                  {encabezado.value(QStringLiteral("VEND_COD"))}));
        if (m_ajustes.consumo_nacional) m_inalc = suma(columna_linea("INACM"));
        const auto r4 = [](double x) { return std::round(x * 10000.0) / 10000.0; };
        // Goods value is what remains of the line totals without taxes. With totals of 1210, IVA
        // of 190, DEVT_IMPBA of 20 and the others at 0, it is 1000. Both sums are rounded to four
        // decimals first, and the result again, to keep binary residue out.
        m_sumaMercancia = r4(r4(suma_total()) - r4(suma_iva()) - TConsultaTipo::numero(QStringLiteral("DEVT_IMPBA")) -
                             TConsultaTipo::numero(QStringLiteral("DEVT_IMPUP")) - m_inalc);
        m_netoPagar = neto(TConsultaTipo::numero(QStringLiteral("DEVT_TOTAL")), TConsultaTipo::numero(QStringLiteral("DEVT_RTIVAMONTO")),
                           TConsultaTipo::numero(QStringLiteral("DEVT_RTCREEM")),
                           TConsultaTipo::numero(QStringLiteral("DEVT_RTICAMONTO")),
                           TConsultaTipo::numero(QStringLiteral("DEVT_RTFTEMONTO")), fecha(), m_ajustes);
        if (anulado()) {
            m_razon = fdm->razon_anulacion(kTipo, m_id);
            // A voided return must not reach the stock company: with the flag off,
            // replique_inventario answers Deshabilitada.
            m_ajustes.replicar = false;
        }
        return Apertura::Abierta;
    });
}

double TConsDevolucion::neto(double total, double rtiva, double rtcree, double rtica, double rtfte, const QDate &fecha,
                             const Ajustes &a)
{
    // A withholding is left to the customer (subtracted) for a return dated before its
    // self-withholding date; without a date the company withholds nothing itself.
    const auto antes = [&](const QDate &desde) { return !desde.isValid() || !fecha.isValid() || fecha < desde; };
    // The IVA withholding has no date test and always comes off. With a total of 1000,
    // withholdings of 10, 4, 6 and 25 in parameter order, and only the last one's date reached,
    // the net is 1000 - 10 - 4 - 6 = 980. A return dated on the very day counts as reached, since
    // the comparison is strict.
    double n = total - rtiva;
    if (antes(a.fecha_cree)) n -= rtcree;
    if (antes(a.fecha_ica)) n -= rtica;
    if (antes(a.fecha_retenciones)) n -= rtfte;
    return std::round(n * 10000.0) / 10000.0;
}

QString TConsDevolucion::consulta_lineas() const
{
    // PRNETO, IVA_LINEA and TOTAL_LINEA repeat in SQL what prneto, iva_linea and total_linea
    // compute, so a change to one side needs the other. The row order by DVDE_ITEM fixes which
    // line each fila index means.
    return QStringLiteral("SELECT D.*, CAST(COALESCE(D.DVDE_PRUNIT, 0) * (100 - COALESCE(D.DVDE_DTOPORC, 0)) / 100 AS NUMERIC(18,4)) "
                          "AS PRNETO, IIF(TRIM(COALESCE(D.DVDE_REFERENCIA, '')) = '.t', 0, D.DVDE_IVAMONTO) AS IVA_LINEA, "
                          "IIF(TRIM(COALESCE(D.DVDE_REFERENCIA, '')) = '.t', 0, D.DVDE_TOTAL) AS TOTAL_LINEA "
                          "FROM DEVOLUCIONES_VENTAS_DETALLE D WHERE D.DEVT_ID = ? ORDER BY D.DVDE_ITEM");
}

double TConsDevolucion::prneto(int fila) const
{
    if (fila < 0 || fila >= lineas.recordCount()) return 0;
    const double precio = numero_de(lineas.rowValue(fila, lineas.fieldIndex(QStringLiteral("DVDE_PRUNIT"))));
    const double dto = numero_de(lineas.rowValue(fila, lineas.fieldIndex(QStringLiteral("DVDE_DTOPORC"))));
    // Discount first, then four decimals, as in the query: 1250.50 less 10 % gives 1125.45.
    return std::round(precio * (100.0 - dto) / 100.0 * 10000.0) / 10000.0;
}

bool TConsDevolucion::linea_texto(int fila) const
{
    // The range test comes first, so an index outside the lines is simply not a text line and no
    // row is read.
    return fila >= 0 && fila < lineas.recordCount() &&
           texto_de(lineas.rowValue(fila, lineas.fieldIndex(QStringLiteral("DVDE_REFERENCIA")))) == QLatin1String(".t");
}

double TConsDevolucion::iva_linea(int fila) const
{
    // A text line gives 0 even if its row stores an amount.
    if (fila < 0 || fila >= lineas.recordCount() || linea_texto(fila)) return 0;
    return numero_de(lineas.rowValue(fila, lineas.fieldIndex(QStringLiteral("DVDE_IVAMONTO"))));
}

double TConsDevolucion::total_linea(int fila) const
{
    if (fila < 0 || fila >= lineas.recordCount() || linea_texto(fila)) return 0;
    return numero_de(lineas.rowValue(fila, lineas.fieldIndex(QStringLiteral("DVDE_TOTAL"))));
}

QString TConsDevolucion::referencia(int fila) const
{
    if (fila < 0 || fila >= lineas.recordCount()) return {};
    const QString articulo = texto_de(lineas.rowValue(fila, lineas.fieldIndex(QStringLiteral("ARTI_COD"))));
    const QString codbar = texto_de(lineas.rowValue(fila, lineas.fieldIndex(QStringLiteral("DVDE_CODBAR"))));
    // Shows the code that the line does not already carry: with article A10 and bar code 770 the
    // answer is A10. If the bar code is blank or equals A10, the article's bar codes are looked up
    // instead.
    if (!codbar.isEmpty() && codbar != articulo) return articulo;
    return fdmart->barras_articulo(articulo);
}

bool TConsDevolucion::sin_referencia_posible() const
{
    // Offered only for an open return whose DEVT_CUFE is filled while DEVT_NRONCE is still blank.
    return m_id > 0 && texto(QStringLiteral("DEVT_NRONCE")).isEmpty() && !texto(QStringLiteral("DEVT_CUFE")).isEmpty();
}

bool TConsDevolucion::prepare_impresion(bool sin_referencia)
{
    // Access is checked before anything is written, so a refused user leaves the return unmarked.
    if (!fdm->valide_acceso(QStringLiteral("FACTURACION"), 43)) {
        dialogs().info(Tmenus::rechazo());
        return false;
    }
    // The mark is read again inside the update: a return coded or marked meanwhile keeps its row.
    if (sin_referencia && texto(QStringLiteral("DEVT_NRONCE")).isEmpty())
        FbConnection::guarded([&] {
            // The transaction lives only inside this block, so it has ended before printing
            // begins.
            FbTransaction t(fdm->Velmora);
            fdm->Velmora.execute(QStringLiteral("UPDATE DEVOLUCIONES_VENTAS SET DEVT_NOREFDIAN = 'S' WHERE DEVT_ID = ? AND "
                                                "COALESCE(DEVT_NOREFDIAN, 'N') <> 'S' AND COALESCE(TRIM(DEVT_NRONCE), '') = ''"),
                                 {m_id});
            t.commit();
        });
    // The update's row count is not looked at: a return already marked goes on to print as well.
    return entregue_impresion();
}

QString TConsDevolucion::concepto_entrada(const QString &prefijo, const QString &numero, const QString &cliente)
{
    // Takes its wording from the same description the replication uses, so both stay in step.
    return copia_devolucion().texto_concepto(prefijo, numero, cliente);
}

TConsDevolucion::Replica TConsDevolucion::replique_inventario()
{
    // Depends on a prior abra, which loads the replicar setting and turns it off for voided
    // returns.
    if (!m_ajustes.replicar || m_id <= 0) return Replica::Deshabilitada;
    return replique(copia_devolucion(), texto(QStringLiteral("DEVT_NOMTERC")));
}
