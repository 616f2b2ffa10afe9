/*
 * Registers the kind rows of four purchase and payables documents and computes the figures their
 * consult forms show. A caller picks one of the definitions and builds the consult with it; that
 * choice fixes the type and, through the kind's root, the prefix from which most header field
 * names are formed. The same formulas thus serve several documents, with a branch on the type
 * where the fields differ. The instance figures read the document the base has loaded, while the
 * two static line figures work on their arguments alone.
 */
#include "purchases/consultacompra.h"

#include "invoicing/dmfact.h"
#include "accounting/contabilizacion.h"
#include "platform/fbconnection.h"
#include "purchases/dmcmp.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"

namespace {
// The purchase invoice's, purchase return's and supplier notes' kind rows: lines, consults, postings, labels.
const bool filas_compras = [] {
    {
        TipoDocumento t;
        t.tipo = 21;
        t.detalle = QStringLiteral("FACTURAS_COMPRAS_DETALLE");
        t.raiz_detalle = QStringLiteral("FCDE");
        t.ventana_consulta = QStringLiteral("Tfconsfactcomp");
        t.contabil_local = QStringLiteral("CONTABIL_FACTCOMP");
        t.contabil_niif = QStringLiteral("CONTABIL_FACTCOMP_NIIF");
        // The label query returns article, quantity and line number in line order. Of these four
        // kinds only the invoice sets rotulos; the others keep the default.
        t.rotulos = {QStringLiteral("SELECT ARTI_COD, FCDE_CANT, FCDE_ITEM FROM FACTURAS_COMPRAS_DETALLE WHERE FACO_ID = ? ORDER BY FCDE_ITEM"),
                     TipoDocumento::Rotulos::Cantidad::SegunAjuste, false};
        TipoDocumento::registre(std::move(t));
    }
    {
        TipoDocumento t;
        t.tipo = 24;
        t.detalle = QStringLiteral("DEVOLUCIONES_COMPRAS_DET");
        t.raiz_detalle = QStringLiteral("DVCD");
        t.ventana_consulta = QStringLiteral("Tfconsdevolcomp");
        t.contabil_local = QStringLiteral("CONTABIL_DEVOLCOMP");
        t.contabil_niif = QStringLiteral("CONTABIL_DEVOLCOMP_NIIF");
        TipoDocumento::registre(std::move(t));
    }
    {
        TipoDocumento t;
        t.tipo = 51;
        t.detalle = QStringLiteral("NOTA_DEBITO_PROV_DET");
        t.raiz_detalle = QStringLiteral("NDPD");
        t.ventana_consulta = QStringLiteral("Tfnotasdebito2");
        t.contabil_local = QStringLiteral("CONTABIL_NOTADBPR");
        t.contabil_niif = QStringLiteral("CONTABIL_NOTADBPR_NIIF");
        TipoDocumento::registre(std::move(t));
    }
    {
        TipoDocumento t;
        t.tipo = 52;
        t.detalle = QStringLiteral("NOTA_CREDITO_PROV_DET");
        t.raiz_detalle = QStringLiteral("NCPD");
        t.ventana_consulta = QStringLiteral("Tfnotascredito2");
        t.contabil_local = QStringLiteral("CONTABIL_NOTACRPR");
        t.contabil_niif = QStringLiteral("CONTABIL_NOTACRPR_NIIF");
        TipoDocumento::registre(std::move(t));
    }
    // The value carries no information: initialising the constant is what runs the registrations
    // when the program loads.
    return true;
}();
} // namespace

const TConsultaCompra::Definicion &TConsultaCompra::factura()
{
    // Built on the first call and kept until exit, so callers share one definition. Its callbacks
    // look up fdmcmp each time they run, which lets the definition exist before the data module
    // does.
    static const Definicion d{21,
                              QStringLiteral("COMPRAS"),
                              21,
                              QStringLiteral("No se encontró la factura indicada."),
                              [](const QString &p) { return fdmcmp->abre_interfaz(21, p, true); },
                              [](int id, int i, const QDate &f) { return fdmcmp->contabilice_facturac(id, i, f); }};
    return d;
}

const TConsultaCompra::Definicion &TConsultaCompra::devolucion()
{
    static const Definicion d{24,
                              QStringLiteral("COMPRAS"),
                              41,
                              QStringLiteral("No se encontró la devolución indicada."),
                              [](const QString &p) { return fdmcmp->abre_interfaz(24, p, true); },
                              [](int id, int i, const QDate &f) { return fdmcmp->contabilice_devolucionc(id, i, f); }};
    return d;
}

// The notes open for anyone who may open the payables windows; their access lies with the opener.
// They are payables documents: their interface and posting are the payables ones of their kind.
const TConsultaCompra::Definicion &TConsultaCompra::nota_credito()
{
    static const Definicion d{52,
                              QString(),
                              0,
                              QStringLiteral("No se encontró la nota indicada."),
                              [](const QString &p) { return Tcontabilizacion::abre_interfaz_cxpagar(52, p, true); },
                              [](int id, int i, const QDate &f) {
                                  // The procedure description is fetched at the first posting of a
                                  // credit note and reused for later ones.
                                  static const ProcedimientoContable proc = Tcontabilizacion::procedimiento(52);
                                  return Tcontabilizacion::contabilice(proc, id, i, f);
                              }};
    return d;
}

const TConsultaCompra::Definicion &TConsultaCompra::nota_debito()
{
    static const Definicion d{51,
                              QString(),
                              0,
                              QStringLiteral("No se encontró la nota indicada."),
                              [](const QString &p) { return Tcontabilizacion::abre_interfaz_cxpagar(51, p, true); },
                              [](int id, int i, const QDate &f) {
                                  // A separate static from the credit note's, so each kind keeps
                                  // its own description, here that of type 51.
                                  static const ProcedimientoContable proc = Tcontabilizacion::procedimiento(51);
                                  return Tcontabilizacion::contabilice(proc, id, i, f);
                              }};
    return d;
}

TConsultaCompra::TConsultaCompra(const Definicion &definicion, QObject *parent) : TConsultaTipo(definicion, parent) {}

// Plain subtraction without rounding, so the caller decides the decimals: a total of 1190 with 190
// VAT and no other tax gives 1000.
double TConsultaCompra::subtotal_linea(double total, double iva, double consumo, double impba, double impup)
{
    return total - iva - consumo - impba - impup;
}

double TConsultaCompra::total_costoneg(double cant, double costoneg, double ivaporc, double consumo, bool imptos_incluidos)
{
    const double v = cant * costoneg;
    // For 10 units at 5 with 19% VAT and a consumption tax of 2, prices without taxes give 50 *
    // 1.19 + 2 = 61.5 and prices with taxes give 50. The consumption tax is the amount for the
    // whole line: it is neither multiplied by the quantity nor charged with VAT.
    return imptos_incluidos ? v : v * (1 + ivaporc / 100.0) + consumo;
}

double TConsultaCompra::suma_mercancia() const
{
    const QString &r = m_k->raiz;
    // The invoice takes the ultra-processed tax from its lines and the sugary-drinks tax from its
    // header. Types other than 21 fall through to the return's formula, which takes both from the
    // header and reads DVCD line fields, so it fits type 24 only.
    if (m_def.tipo == 21)
        return suma(QStringLiteral("FCDE_TOTAL")) - suma(QStringLiteral("FCDE_IVAMONTO")) - suma(QStringLiteral("FCDE_IMPUP")) -
               numero(QStringLiteral("FACO_IMPBA"));
    return suma(QStringLiteral("DVCD_TOTAL")) - suma(QStringLiteral("DVCD_IVAMONTO")) - numero(r + QStringLiteral("_IMPUP")) -
           numero(r + QStringLiteral("_IMPBA"));
}

double TConsultaCompra::neto_pagar() const
{
    const QString &r = m_k->raiz;
    // The CREE withholding is subtracted whatever the date, unlike in neto_nota. A total of 1190
    // with withholdings of 25, 28.5, 10 and 0 leaves 1126.5.
    return numero(r + QStringLiteral("_TOTAL")) - numero(r + QStringLiteral("_RTFTEMONTO")) - numero(r + QStringLiteral("_RTIVAMONTO")) -
           numero(r + QStringLiteral("_RTICAMONTO")) - numero(r + QStringLiteral("_RTCREEM"));
}

double TConsultaCompra::ultimo_costo(const QString &articulo) const
{
    const QDate f = fecha();
    // Without an article or a valid document date there is nothing to ask the database, and the
    // cost is 0.
    if (articulo.isEmpty() || !f.isValid()) return 0;
    double costo = 0;
    FbConnection::guarded([&] {
        // A document dated 15 March asks for the cost as of 14 March. The variable starts at 0
        // outside the guarded block, so 0 is also the answer when nothing gets assigned.
        costo = fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 COSTO FROM VARIACION_COSTOS(?, ?, 0)"), {articulo, f.addDays(-1)})
                    .toDouble();
    });
    return costo;
}

double TConsultaCompra::monto_nota() const
{
    // The credit note has a single discount amount, added back to the base: 500 less 50 additional
    // plus 20 discount shows 470.
    if (m_def.tipo == 52)
        return numero(QStringLiteral("NCPR_MONTO")) - numero(QStringLiteral("NCPR_ADICIONAL")) + numero(QStringLiteral("NCPR_DTOMONTO"));
    double m = numero(QStringLiteral("NDPR_MONTO")) - numero(QStringLiteral("NDPR_ADICIONAL"));
    // The debit note keeps four discounts in NDPR_DTO1M to NDPR_DTO4M, and all four are added
    // back. Types other than 52 reach this loop, so the method is for notes only.
    for (int i = 1; i <= 4; ++i) m += numero(QStringLiteral("NDPR_DTO%1M").arg(i));
    return m;
}

double TConsultaCompra::total_nota() const
{
    const QString &r = m_k->raiz;
    // Starts from the stored amount, not from monto_nota(), so the additional value and the
    // discounts adjusted there play no part in this total.
    return numero(r + QStringLiteral("_MONTO")) + numero(r + QStringLiteral("_IVAMONTO")) + numero(r + QStringLiteral("_IMPUP")) +
           numero(r + QStringLiteral("_IMPBA")) + numero(r + QStringLiteral("_EXTRA"));
}

double TConsultaCompra::neto_nota() const
{
    const QString &r = m_k->raiz;
    double n = total_nota() - numero(r + QStringLiteral("_RTFTEMONTO")) - numero(r + QStringLiteral("_RTIVAMONTO")) -
               numero(r + QStringLiteral("_RTICAMONTO"));
    // The setting may use slashes and carry a time: "2020/01/01 00:00" is cut to ten characters
    // and becomes "2020-01-01", which the ISO format can read.
    const QDate cree = QDate::fromString(
        fdm->configuracion(QStringLiteral("CARTERA"), QStringLiteral("SALDOS"), QStringLiteral("FECHA AUTORETENEDOR DE RETENCION CREE"))
            .trimmed()
            .left(10)
            .replace(QLatin1Char('/'), QLatin1Char('-')),
        Qt::ISODate);
    // The comparison is strict. With a setting of 2020/01/01, a note of 31 December 2019 loses the
    // CREE amount and one of 1 January 2020 doesn't. If either date is empty or unreadable,
    // nothing is subtracted.
    if (cree.isValid() && fecha().isValid() && fecha() < cree) n -= numero(r + QStringLiteral("_RTCREEM"));
    return n;
}

QString TConsultaCompra::nombre_bodega() const
{
    const QString bodega = texto(QStringLiteral("BODE_COD"));
    // A document without a warehouse returns an empty name and saves the query.
    if (bodega.isEmpty()) return {};
    return fdm->Velmora.scalar(QStringLiteral("SELECT BODE_NOM FROM BODEGA WHERE BODE_COD = ?"), {bodega}).toString().trimmed();
}
