/*
 * Shows a stored supplier remission through the shared consult. The kind row registered at
 * start-up names the detail table, windows and posting procedures of type 22, and the constructor
 * passes the base its messages and posting callbacks. Opening reads the settings, lets the base
 * load the document, and only then looks up the names and delivery times and decides whether
 * copying is offered. The totals read the fields and lines loaded by the base, so they depend on a
 * successful open.
 */
#include "purchases/consremiprov.h"

#include "catalog/dmart.h"
#include "parties/dmter.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "purchases/dmcmp.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"

namespace {

// The remission's kind row: its lines, windows and postings.
const TipoDocumento &fila_remision = []() -> const TipoDocumento & {
    TipoDocumento t;
    t.tipo = TConsRemiProv::kTipo;
    t.detalle = QStringLiteral("REMISION_PROVEEDOR_DET");
    t.raiz_detalle = QStringLiteral("RPVD");
    t.ventana_impresion = QStringLiteral("Tfimprremisionc");
    t.ventana_consulta = QStringLiteral("Tfconsremiprov");
    t.contabil_local = QStringLiteral("CONTABIL_REMIPROV");
    t.contabil_niif = QStringLiteral("CONTABIL_REMIPROV_NIIF");
    return TipoDocumento::registre(std::move(t));
}();

// The property name is decoded as UTF-8 so that accented letters survive; module and category are
// plain Latin-1.
QString clave(const char *modulo, const char *categoria, const char *propiedad)
{
    return fdm->configuracion(QLatin1String(modulo), QLatin1String(categoria), QString::fromUtf8(propiedad)).trimmed();
}

// Only the exact upper-case "SI" turns a switch on; a missing or empty value, "si" or "S" leaves
// it off.
bool si(const char *modulo, const char *categoria, const char *propiedad)
{
    return clave(modulo, categoria, propiedad) == QLatin1String("SI");
}

} // namespace

TConsRemiProv::TConsRemiProv(QObject *parent)
    : TConsultaTipo(
          [] {
              (void)fila_remision;
              // The callbacks read fdmcmp when they run, not when the definition is built, so the
              // purchase data module must exist by the time of posting.
              return Definicion{kTipo, QStringLiteral("COMPRAS"), 31, QStringLiteral("No se encontró la remisión indicada."),
                                [](const QString &p) { return fdmcmp->abre_interfaz(kTipo, p, true); },
                                [](int id, int i, const QDate &f) { return fdmcmp->contabilice_remiprov(id, i, f); }};
          }(),
          parent)
{
    fdm->ConfigurarProviders(this);
}

TConsRemiProv::~TConsRemiProv() = default;

// Receivables has its access checked as INVENTARIO; other modules are checked under their own
// name.
QString TConsRemiProv::modulo_revision()
{
    return fdm->modulo == QLatin1String("CARTERA") ? QStringLiteral("INVENTARIO") : fdm->modulo;
}

TConsRemiProv::Apertura TConsRemiProv::abra(qint64 id)
{
    // Cleared before the base opens anything, so a failed or repeated open can't show the previous
    // remission's names or times.
    m_proveedor.clear();
    m_bodega.clear();
    m_entrega.reset();
    Ajustes &a = m_ajustes;
    a = Ajustes();
    // The negotiated cost shows from the setting's date on ("yyyy/mm/dd" compared as text).
    const QString desde = clave("COMPRAS", "DOCUMENTOS",
                                "FECHA A PARTIR DE LA CUAL CONTROLAR COSTO DE NEGOCIACION INDEPENDIENTE DEL COSTO FACTURADO");
    // An empty setting leaves the column on. Text order equals date order only because year, month
    // and day are zero-padded and in that sequence.
    a.costo_negociado = desde.isEmpty() || desde <= QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    a.inspeccion = si("COMPRAS", "REMISIONES", "PREGUNTAR NIVEL DE INSPECCION Y TAMANO MUESTRA POR ITEM");
    const int dec = clave("INVENTARIO", "DOCUMENTOS", "NUMERO DE DECIMALES EN CANTIDADES").toInt();
    // 3 stays 3, while 1, 5 or text that isn't a number (toInt gives 0) ends as 0, the grid's own
    // format.
    a.decimales_cantidad = dec >= 2 && dec <= 4 ? dec : 0;
    a.descripcion = si("COMPRAS", "DOCUMENTOS", "PERMITIR VER DESCRIPCION DEL ARTICULO EN LA GRILLA");
    a.bodega = si("COMPRAS", "DOCUMENTOS", "PERMITIR CAMBIAR BODEGA POR ITEM");
    a.cod_proveedor = si("COMPRAS", "FACTURAS", "VER COLUMNA DEL CODIGO DEL PROVEEDOR DEL ARTICULO");
    a.lote = si("COMPRAS", "DOCUMENTOS", "MOSTRAR COLUMNA DE LOTE POR ITEM");
    const Apertura r = TConsultaTipo::abra(id);
    if (r != Apertura::Abierta) return r;
    // Decided after the base has loaded the document, since anulado() depends on it; after a
    // failed open the switch keeps its default, false.
    a.replicar = TReplicaCompra::replicar_inventario() && !anulado();
    FbConnection::guarded([&] {
        const QString nit = texto(QStringLiteral("TERC_NIT"));
        m_proveedor = fdmter ? fdmter->nombre_proveedor(nit) : QString();
        m_bodega = fdm->Velmora.scalar(QStringLiteral("SELECT BODE_NOM FROM BODEGA WHERE BODE_COD = ?"), {texto(QStringLiteral("BODE_COD"))})
                       .toString()
                       .trimmed();
        const QVariantList e = fdm->Velmora.selectRow(
            QStringLiteral("SELECT FIRST 1 ENDO_FECHAA, ENDO_HORAA, ENDO_FECHAC, ENDO_HORAC FROM ENTREGA_DOCUMENTOS WHERE TIDO_COD = 22 "
                           "AND ENDO_IDDOC = ?"),
            {m_id});
        // The query gives date, time, date, time, but Entrega declares both dates first, hence the
        // order 0, 2, 1, 3.
        if (!e.isEmpty()) m_entrega = Entrega{e.value(0).toDate(), e.value(2).toDate(), e.value(1).toTime(), e.value(3).toTime()};
    });
    return r;
}

double TConsRemiProv::suma_mercancia() const
{
    // VAT and the ultra-processed tax are summed from the lines, the sugary-drinks tax comes from
    // the header. Totals of 1000 with 160, 20 and 10 give 770.
    return TfdmArt::fijo4(suma(QStringLiteral("RPVD_TOTAL")) - suma(QStringLiteral("RPVD_IVAMONTO")) - suma(QStringLiteral("RPVD_IMPUP")) -
                          numero(QStringLiteral("REPR_IMPBA")));
}

double TConsRemiProv::total(const char *campo) const
{
    return TfdmArt::fijo4(numero(QStringLiteral("REPR_") + QLatin1String(campo)));
}

double TConsRemiProv::subtotal(int fila) const
{
    if (fila < 0 || fila >= lineas.recordCount()) return 0;
    const auto v = [&](const char *c) { return lineas.rowValue(fila, lineas.fieldIndex(QString::fromLatin1(c))).toDouble(); };
    // Consumption tax is also taken off here, though suma_mercancia leaves it in, so the line
    // subtotals need not add up to the goods figure.
    return TfdmArt::fijo4(v("RPVD_TOTAL") - v("RPVD_IVAMONTO") - v("RPVD_CONSUMO") - v("RPVD_IMPBA") - v("RPVD_IMPUP"));
}

QString TConsRemiProv::cuatro(double valor)
{
    return NumberMask::format(valor, QStringLiteral("#,##0.0000"));
}

TReplicaCompra::Inventario TConsRemiProv::replique_inventario()
{
    // The switch is set only by a successful abra, so a call before it, or on an annulled
    // remission, stops here without copying.
    if (!m_ajustes.replicar) return TReplicaCompra::Inventario::Deshabilitada;
    return TReplicaCompra::replique_inventario(kTipo, m_id);
}
