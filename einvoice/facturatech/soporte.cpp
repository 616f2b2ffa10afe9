// FACTURATECH's document of the purchase-side documents (support documents and their adjustment notes).

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include <stdexcept>
#include "einvoice/facturatech/piezas.h"

namespace ComposicionFE {

namespace {
QString t_(const QVariantMap &f, const char *c)
{
    const QVariant v = f.value(QLatin1String(c));
    return v.isNull() ? QString() : texto(v).trimmed();
}
double n_(const QVariantMap &f, const char *c)
{
    return numero(f.value(QLatin1String(c)));
}
// A whole number of the document (its number, the numbering's bounds, the adjusted document's):
// a text that is none stops the document before anything is written.
QString entero_ft(const QString &valor, const QString &que, const QString &documento)
{
    bool ok = false;
    const qlonglong n = valor.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("El documento soporte %1 no se envió: %2 \"%3\" no es un número entero.")
                                     .arg(documento, que, valor.trimmed())
                                     .toStdString());
    return QString::number(n);
}
// The supplier (PRO) and the company as the acquirer (ADQ).
void partes_soporte_ft(GruposFT &g, const SoporteFT &s)
{
    const QVariantMap h = s.filas.value(0);
    const auto t = [&](const char *c) { return t_(h, c); };
    const bool nota = s.nota();
    g.grupo("PRO");
    g.e("PRO_1", s.proveedor_tipo);
    g.e("PRO_2", t("NIT"));
    g.e("PRO_3", s.proveedor_tipo_id);
    g.codificado("PRO_6", Tfdm::Htmlencode(s.proveedor_nombre));
    g.e("PRO_10", t(nota ? "DIR" : "DIRECCION"));
    g.e("PRO_11", s.ciudad.codigo.left(2));
    g.e("PRO_13", s.ciudad.ciudad);
    g.e("PRO_14", s.proveedor_postal);
    g.e("PRO_15", s.ciudad.pais_codigo);
    g.e("PRO_19", s.ciudad.departamento);
    g.e("PRO_21", s.ciudad.pais_nombre);
    g.e("PRO_22", t("DV"));
    g.e("PRO_23", s.ciudad.codigo);
    g.grupo("TAC");
    g.e("TAC_1", s.proveedor_responsabilidades);
    g.fin("TAC");
    g.grupo("GTE");
    g.e("GTE_1", QStringLiteral("01"));
    g.e("GTE_2", QStringLiteral("IVA"));
    g.fin("GTE");
    g.fin("PRO");

    g.grupo("ADQ");
    g.e("ADQ_1", QStringLiteral("1"));
    g.e("ADQ_2", s.empresa_nit);
    g.e("ADQ_3", QStringLiteral("31"));
    g.e("ADQ_6", s.empresa_nombre);
    g.e("ADQ_22", s.empresa_dv);
    g.grupo("TCR");
    g.e("TCR_1", s.empresa_responsabilidades);
    g.fin("TCR");
    g.grupo("GTA");
    g.e("GTA_1", s.empresa_regimen);
    g.e("GTA_2", s.empresa_regimen == QLatin1String("01") ? QStringLiteral("IVA") : QStringLiteral("INC"));
    g.fin("GTA");
    g.fin("ADQ");
}
// The IIM subgroup of a tax: IIM_1 .. in order, a null value left out.
void iim_ft(GruposFT &g, const QStringList &valores)
{
    static const char *const nombres[] = {"IIM_1", "IIM_2", "IIM_3", "IIM_4", "IIM_5", "IIM_6", "IIM_7", "IIM_8", "IIM_9", "IIM_10"};
    g.grupo("IIM");
    for (int i = 0; i < valores.size() && i < 10; ++i)
        if (!valores.at(i).isNull()) g.e(nombres[i], valores.at(i));
    g.fin("IIM");
}

// One item per article line of the invoice and the return.
void items_articulos_ft(GruposFT &g, const SoporteFT &s, const QString &mon)
{
    const bool factura = s.tipo == 21;
    const auto m2 = [](double x) { return NumberMask::format(x, QStringLiteral("#0.00")); };
    int item = 0;
    for (const QVariantMap &l : s.filas) {
        if (l.value(QStringLiteral("ITEM")).isNull()) continue; // a return without lines
        const double cant = Rounding::round(n_(l, "CANT"), 4, Rounding::Half::AwayFromZero);
        // The line's amount before its taxes (the return's TOTAL carries them).
        const double base = n_(l, "SUBTOTIT");
        const double consumo = n_(l, "CONSUMO");
        const double sin_iva = l.contains(QStringLiteral("PRSINIVA"))
                                   ? n_(l, "PRSINIVA")
                                   : precio_sin_iva(n_(l, "PRUNIT"), cant, consumo, n_(l, "IVAPORC"), s.impuestos_incluidos);
        g.grupo("ITE");
        g.e("ITE_1", QString::number(++item));
        g.e("ITE_3", factura ? texto(cant) : m2(cant));
        g.e("ITE_4", QStringLiteral("94"));
        g.e("ITE_5", m2(base));
        g.e("ITE_6", mon);
        g.e("ITE_7", factura ? m2(sin_iva) : NumberMask::format(sin_iva, QStringLiteral("#.00")));
        g.e("ITE_8", mon);
        g.e("ITE_11", t_(l, "ARTIDES"));
        g.e("ITE_18", t_(l, "ARTICULO"));
        g.e("ITE_27", texto(cant));
        g.e("ITE_28", QStringLiteral("94"));
        g.grupo("IAE");
        g.e("IAE_1", t_(l, "ARTICULO"));
        g.e("IAE_2", QStringLiteral("999"));
        g.fin("IAE");
        if (factura) {
            g.grupo("IBS");
            g.e("IBS_1", fecha_guiones(l.value(QStringLiteral("FECHA"))));
            g.e("IBS_2", QStringLiteral("1"));
            g.e("IBS_3", QStringLiteral("Por operación"));
            g.fin("IBS");
            // The print data's line discount is the line's whole discount.
            if (n_(l, "DTOITMONTO") != 0) {
                g.grupo("IDE");
                g.e("IDE_1", QStringLiteral("false"));
                g.e("IDE_2", m2(n_(l, "DTOITMONTO")));
                g.e("IDE_3", mon);
                g.e("IDE_6", m2(n_(l, "DTOITPORC")));
                g.e("IDE_7", m2(cant * sin_iva));
                g.fin("IDE");
            }
        }
        g.grupo("TII");
        g.e("TII_1", m2(n_(l, "IVAITMONTO") + (factura ? 0 : consumo)));
        g.e("TII_2", mon);
        g.e("TII_3", QStringLiteral("false"));
        iim_ft(g, {QStringLiteral("01"), m2(n_(l, "IVAITMONTO")), mon, m2(base), mon, m2(n_(l, "IVAPORC"))});
        // The return's consumption tax per unit; a quantity of 0 gives 0.00.
        if (!factura && consumo != 0)
            iim_ft(g, {QStringLiteral("02"), m2(consumo), mon, texto(cant), QStringLiteral("COP"), QString(), texto(cant),
                 QStringLiteral("94"), m2(division(consumo, cant)), mon});
        g.fin("TII");
        g.fin("ITE");
    }
}
// One item per tier with a base of the supplier notes, carrying the note's concept (the debit
// note's withholding at source with its first tier's item).
void items_tiers_ft(GruposFT &g, const SoporteFT &s, const QString &mon)
{
    const QVariantMap h = s.filas.value(0);
    const QVariantMap u = s.filas.value(s.filas.size() - 1);
    const auto t = [&](const char *c) { return t_(h, c); };
    const auto v = [&](const char *c) { return n_(u, c); };
    const auto m = [](double x) { return NumberMask::format(x, QStringLiteral("#.00")); };
    const auto plano = [&](const char *c) {
        const QVariant x = u.value(QLatin1String(c));
        return x.isNull() || !x.isValid() ? QString() : texto(numero(x));
    };
    static const char *const tasa_tier[4] = {"0.00", "19.00", "5.00", "16.00"};
    int item = 0;
    for (int i = 0; i < 4; ++i) {
        if (s.base[i] == 0) continue;
        const QString base = m(s.base[i]);
        const QString iva_t = i == 0 ? QStringLiteral("0.00") : m(s.iva[i - 1]);
        g.grupo("ITE");
        g.e("ITE_1", QString::number(++item));
        g.e("ITE_3", QStringLiteral("1"));
        g.e("ITE_4", QStringLiteral("94"));
        g.e("ITE_5", base);
        g.e("ITE_6", mon);
        g.e("ITE_7", base);
        g.e("ITE_8", mon);
        g.e("ITE_11", t("CONCEPTO"));
        g.e("ITE_18", QStringLiteral("999"));
        g.e("ITE_27", QStringLiteral("1"));
        g.e("ITE_28", QStringLiteral("94"));
        g.grupo("IAE");
        g.e("IAE_1", QStringLiteral("999"));
        g.e("IAE_2", QStringLiteral("999"));
        g.fin("IAE");
        if (s.tipo == 51) {
            g.grupo("IBS");
            g.e("IBS_1", fecha_guiones(h.value(QStringLiteral("FECHA"))));
            g.e("IBS_2", QStringLiteral("1"));
            g.e("IBS_3", QStringLiteral("Por operación"));
            g.fin("IBS");
        }
        g.grupo("TII");
        g.e("TII_1", iva_t);
        g.e("TII_2", mon);
        g.e("TII_3", QStringLiteral("false"));
        iim_ft(g, {QStringLiteral("01"), iva_t, mon, base, mon, QLatin1String(tasa_tier[i])});
        g.fin("TII");
        if (s.tipo == 51 && v("RTFTEMONTO") != 0) {
            g.grupo("TII");
            g.e("TII_1", plano("RTFTEMONTO"));
            g.e("TII_2", mon);
            g.e("TII_3", QStringLiteral("true"));
            iim_ft(g, {QStringLiteral("06"), plano("RTFTEMONTO"), mon, base, mon, plano("RTFTEPORC")});
            g.fin("TII");
        }
        g.fin("ITE");
    }
}
// The withholdings of the support documents (the invoice and the debit note).
void retenciones_soporte_ft(GruposFT &g, const SoporteFT &s, const QString &mon, double subtotal, double iva)
{
    const bool nota = s.nota();
    const bool factura = s.tipo == 21;
    const QVariantMap u = s.filas.value(s.filas.size() - 1);
    const auto v = [&](const char *c) { return n_(u, c); };
    const QString mascara = nota ? QStringLiteral("#.00") : QStringLiteral("#0.00");
    const auto m = [&](double x) { return NumberMask::format(x, mascara); };
    const QString mascara_tasa = s.tipo == 51 ? QStringLiteral("#.0000") : QStringLiteral("#0.0000");
    if (factura || s.tipo == 51) {
        const double base_rf = factura ? subtotal : (u.contains(QStringLiteral("BASERTFTE")) ? v("BASERTFTE") : v("MONTO"));
        const auto retencion = [&](const char *codigo, double monto_r, double base, const QString &tasa) {
            if (monto_r == 0) return;
            g.grupo("TIM");
            g.e("TIM_1", QStringLiteral("true"));
            g.e("TIM_2", m(monto_r));
            g.e("TIM_3", mon);
            imp_ft(g, {QLatin1String(codigo), m(base), mon, m(monto_r), mon, tasa});
            g.fin("TIM");
        };
        retencion("06", v(factura ? "RTEFTEMONTO" : "RTFTEMONTO"), base_rf,
                  NumberMask::format(v(factura ? "RTEFTEPORC" : "RTFTEPORC"), mascara_tasa));
        retencion("05", v(factura ? "RTEIVAMONTO" : "RTIVAMONTO"), iva, m(v(factura ? "RTEIVAPORC" : "RTIVAPORC")));
        retencion("07", v(factura ? "RTEICAMONTO" : "RTICAMONTO"), base_rf,
                  NumberMask::format(v(factura ? "RTEICAPORC" : "RTICAPORC") / 10, mascara_tasa));
    }
}

// The general discount and the additional value as a charge.
void descuento_y_cargo_soporte_ft(GruposFT &g, const SoporteFT &s, const QString &mon, double subtotal)
{
    const QString mascara = s.nota() ? QStringLiteral("#.00") : QStringLiteral("#0.00");
    const auto m = [&](double x) { return NumberMask::format(x, mascara); };
    const QVariantMap u = s.filas.value(s.filas.size() - 1);
    const auto v = [&](const char *c) { return n_(u, c); };
    const auto plano = [&](const char *c) {
        const QVariant x = u.value(QLatin1String(c));
        return x.isNull() || !x.isValid() ? QString() : texto(numero(x));
    };
    g.grupo("DSC");
    g.e("DSC_1", QStringLiteral("false"));
    g.e("DSC_2", plano("DTOPORC"));
    g.e("DSC_3", plano("DTOMONTO"));
    g.e("DSC_4", mon);
    g.e("DSC_5", QStringLiteral("01"));
    g.e("DSC_6", QStringLiteral("Descuento general"));
    g.e("DSC_7", texto(subtotal));
    g.e("DSC_8", mon);
    g.fin("DSC");
    g.grupo("DSC");
    g.e("DSC_1", QStringLiteral("true"));
    // A charge on a zero subtotal is 0 %.
    g.e("DSC_2", m(division(v("ADICIONAL") * 100, subtotal)));
    g.e("DSC_3", plano("ADICIONAL"));
    g.e("DSC_4", mon);
    g.e("DSC_5", QStringLiteral("01"));
    g.e("DSC_6", QStringLiteral("Valor adicional"));
    g.e("DSC_7", texto(subtotal));
    g.e("DSC_8", mon);
    g.fin("DSC");
}
// The totals (TOT) and the VAT by tier (TIM); the document's VAT.
double totales_soporte_ft(GruposFT &g, const SoporteFT &s, const QString &mon, double subtotal, double dto, double total)
{
    static const char *const tasa_tier[4] = {"0.00", "19.00", "5.00", "16.00"};
    const bool nota = s.nota();
    const QVariantMap u = s.filas.value(s.filas.size() - 1);
    const auto v = [&](const char *c) { return n_(u, c); };
    const QString mascara = nota ? QStringLiteral("#.00") : QStringLiteral("#0.00");
    const auto m = [&](double x) { return NumberMask::format(x, mascara); };
    g.grupo("TOT");
    g.e("TOT_1", m(subtotal - dto));
    g.e("TOT_2", mon);
    g.e("TOT_3", m(subtotal - dto));
    g.e("TOT_4", mon);
    g.e("TOT_5", m(total));
    g.e("TOT_6", mon);
    g.e("TOT_7", m(total + dto));
    g.e("TOT_8", mon);
    g.e("TOT_9", m(dto));
    g.e("TOT_10", mon);
    g.e("TOT_11", m(v("EXTRA")));
    g.e("TOT_12", mon);
    g.fin("TOT");

    const double iva = v("IVAMONTO");
    if (nota || iva != 0) {
        g.grupo("TIM");
        g.e("TIM_1", QStringLiteral("false"));
        g.e("TIM_2", m(iva));
        g.e("TIM_3", mon);
        for (int i = 0; i < 4; ++i) {
            if (s.base[i] == 0) continue;
            imp_ft(g, {QStringLiteral("01"), m(s.base[i]), mon, i == 0 ? QStringLiteral("0.00") : m(s.iva[i - 1]), mon,
                       QLatin1String(tasa_tier[i])});
        }
        g.fin("TIM");
    }
    return iva;
}
} // namespace

SoporteFT lea_soporte_facturatech(const DocumentoFE &doc)
{
    SoporteFT s;
    s.tipo = doc.familia ? doc.familia->tipo_documento : 21;
    s.filas = doc.datos;
    const bool nota = s.nota();
    const qlonglong id = doc.id.toLongLong();
    const QVariantMap f = s.filas.value(0);
    const QString nit = t_(f, "NIT");
    const QString prefijo = t_(f, nota ? "PREFIJO" : "PREF");
    const QString numero_txt = t_(f, "NUMERO");
    const EmisorFE emisor = lea_emisor();
    s.empresa_nit = emisor.nit;
    s.empresa_nombre = emisor.nombre;
    s.empresa_dv = emisor.dv;
    s.empresa_responsabilidades = emisor.responsabilidades;
    s.empresa_regimen = emisor.regimen;
    s.prueba = doc.modo_debug;
    s.cuds_ajustado = doc.cufe_referencia;

    const QVariantList p = fdm->Velmora.selectRow(
        QStringLiteral("SELECT IIF(TIID_NATUR = 'J', 1, 2), TIID_CODIGO, TERC_NOM, TERC_ZONAPOSTAL, TERC_RESPRUT, TERC_DV FROM TIPO_ID TI, "
                       "TERCEROS T WHERE T.TERC_NIT = ? AND T.TERC_TIPOID = TI.TIID_COD"),
        {nit});
    // The check digit: the print data's, else the supplier's (the notes' print data have none).
    if (!f.contains(QStringLiteral("DV")))
        for (QVariantMap &r : s.filas) r.insert(QStringLiteral("DV"), p.value(5));
    s.proveedor_tipo = texto(p.value(0)).trimmed();
    s.proveedor_tipo_id = texto(p.value(1)).trimmed();
    s.proveedor_nombre = texto(p.value(2)).trimmed();
    s.proveedor_postal = texto(p.value(3)).trimmed();
    s.proveedor_responsabilidades = texto(p.value(4)).trimmed();
    s.ciudad = ciudad_tercero(nit);
    // Resident: the supplier's PROVEEDORES row for the invoice, the print data for the others
    // (a supplier row when the print data has none).
    const QVariant res = nota || s.tipo == 24 ? f.value(QStringLiteral("RESIDENTE")) : QVariant();
    const QString residente =
        res.isValid() && !res.isNull()
            ? res.toString().trimmed()
            : texto(fdm->Velmora.scalar(QStringLiteral("SELECT PROV_RESIDENTE FROM PROVEEDORES WHERE TERC_NIT = ?"), {nit})).trimmed();
    s.residente = residente == QLatin1String("S");
    s.hora = hora(fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 AUDI_HORA FROM AUDITORIA WHERE TIDO_COD = ? AND AUDI_IDDOC = ? "
                                                     "AND AUDI_OPER = 'I' ORDER BY AUDI_FECHA DESC, AUDI_HORA DESC"),
                                      {s.tipo, id}));
    // The document's own numbering of its type and prefix whose range holds the number, bounds
    // compared as integers.
    const QString documento = prefijo + numero_txt;
    const qlonglong n = entero_ft(numero_txt, QStringLiteral("el número"), documento).toLongLong();
    const QVariantList a = fdm->Velmora.selectRow(
        QStringLiteral("SELECT FIRST 1 AUTO_FECHA, AUTO_VENCE, AUTO_INICIAL, AUTO_FINAL, AUTO_NUMERO FROM AUTORIZACIONES WHERE "
                       "TIDO_COD = ? AND PREF_PRE = ? AND AUTO_INICIAL SIMILAR TO '[0-9]+' AND AUTO_FINAL SIMILAR TO '[0-9]+' AND "
                       "CAST(AUTO_INICIAL AS BIGINT) <= ? AND CAST(AUTO_FINAL AS BIGINT) >= ?"),
        {s.tipo, prefijo, n, n});
    if (a.isEmpty())
        throw std::runtime_error(QStringLiteral("El documento soporte %1 no se envió: no hay autorización de numeración del tipo %2 "
                                                "y prefijo %3 que contenga el número.")
                                     .arg(documento)
                                     .arg(s.tipo)
                                     .arg(prefijo)
                                     .toStdString());
    s.autorizacion_fecha = a.value(0);
    s.autorizacion_vence = a.value(1);
    s.autorizacion_inicial = texto(a.value(2)).trimmed();
    s.autorizacion_final = texto(a.value(3)).trimmed();
    s.autorizacion_numero = texto(a.value(4)).trimmed();
    // The notes' currency and exchange rate; COP at 1 without one.
    if (nota) {
        const QVariantList m = fdm->Velmora.selectRow(
            s.tipo == 52 ? QStringLiteral("SELECT TIMO_CODISO, NCPR_TRM FROM NOTAS_CREDITO_PROVEEDOR NC, TIPOS_MONEDA T WHERE NCPR_MONEDA = "
                                          "TIMO_COD AND NCPR_ID = ?")
                         : QStringLiteral("SELECT TIMO_CODISO, NDPR_TRM FROM NOTAS_DEBITO_PROVEEDOR ND, TIPOS_MONEDA T WHERE NDPR_MONEDA = "
                                          "TIMO_COD AND NDPR_ID = ?"),
            {id});
        if (!texto(m.value(0)).trimmed().isEmpty()) s.moneda = texto(m.value(0)).trimmed();
        s.trm = numero(m.value(1));
    }
    // The tax tiers: exempt, 19 %, 5 %, 16 %. The invoice and the return number their sums by
    // the rates' print order (TAIV_ORDIMP); a note has one rate, its own.
    const QVariantMap u = s.filas.value(s.filas.size() - 1);
    const double tasas[3] = {19, 5, 16};
    if (!nota) {
        s.base[0] = n_(u, "SUMAEX");
        for (int i = 0; i < 3; ++i)
            for (const QVariantMap &r : fdm->Velmora.selectMaps(
                     QStringLiteral("SELECT DISTINCT TAIV_ORDIMP FROM TARIFA_IVA WHERE TAIV_PORC = ? AND TAIV_ORDIMP IS NOT NULL"), {tasas[i]})) {
                const QString k = texto(r.value(QStringLiteral("TAIV_ORDIMP"))).trimmed();
                s.base[i + 1] += numero(u.value(QStringLiteral("SUMA") + k));
                s.iva[i] += numero(u.value(QStringLiteral("IVA") + k));
            }
        // Prices with their taxes included (the invoice's, or the returned invoice's).
        s.impuestos_incluidos =
            texto(fdm->Velmora.scalar(s.tipo == 21 ? QStringLiteral("SELECT FACO_IMPTOS FROM FACTURAS_COMPRA WHERE FACO_ID = ?")
                                                   : QStringLiteral("SELECT F.FACO_IMPTOS FROM DEVOLUCIONES_COMPRAS D JOIN FACTURAS_COMPRA F "
                                                                    "ON F.FACO_ID = D.DVCO_FACID WHERE D.DVCO_ID = ?"),
                                      {id}))
                .trimmed() == QLatin1String("S");
    } else if (u.contains(QStringLiteral("BASE0"))) {
        s.base[0] = n_(u, "BASE0");
        for (int i = 0; i < 3; ++i) {
            s.base[i + 1] = numero(u.value(QStringLiteral("BASE%1").arg(i + 1)));
            s.iva[i] = numero(u.value(QStringLiteral("IVA%1").arg(i + 1)));
        }
    } else {
        const double porc = n_(u, "IVAPORC");
        const int k = porc == 0 ? 0 : porc == 19 ? 1 : porc == 5 ? 2 : porc == 16 ? 3 : -1;
        if (k >= 0) s.base[k] = n_(u, "MONTO");
        if (k > 0) s.iva[k - 1] = n_(u, "IVAMONTO");
    }
    // The credit note's correction concept: the print data's, else its kind's.
    if (s.tipo == 52 && !s.filas.isEmpty() && !s.filas.first().contains(QStringLiteral("IDTIPONE"))) {
        const QVariant k = fdm->Velmora.scalar(QStringLiteral("SELECT K.NCTI_TIPO FROM NOTAS_CREDITO_PROVEEDOR N JOIN NOTAS_CARTERA_TIPOS K "
                                                              "ON K.NCTI_COD = N.NCPR_TIPONE WHERE N.NCPR_ID = ?"),
                                               {id});
        for (QVariantMap &r : s.filas) r.insert(QStringLiteral("IDTIPONE"), k);
    }
    // The adjusted document found by its reference, whatever its number's width: the frame's,
    // else the return's invoice.
    if (!doc.prefijo_referencia.isEmpty()) {
        s.documento_ajustado = doc.prefijo_referencia + sin_ceros(doc.numero_referencia);
    } else if (s.tipo == 24) {
        const QVariantList r = fdm->Velmora.selectRow(QStringLiteral("SELECT F.PREF_PRE, F.FACO_NUMERO FROM DEVOLUCIONES_COMPRAS D JOIN "
                                                                     "FACTURAS_COMPRA F ON F.FACO_ID = D.DVCO_FACID WHERE D.DVCO_ID = ?"),
                                                      {id});
        if (!r.isEmpty()) s.documento_ajustado = texto(r.value(0)).trimmed() + sin_ceros(texto(r.value(1)));
    }
    // The adjusted document's date: the print data's, else looked up.
    if (s.tipo == 24 || s.tipo == 52) {
        const char *columna = s.tipo == 24 ? "FECHAFAC" : "FECHADS";
        s.fecha_ajustado = u.value(QLatin1String(columna));
        if (s.fecha_ajustado.isNull() || !s.fecha_ajustado.isValid())
            s.fecha_ajustado =
                s.tipo == 24 ? fdm->Velmora.scalar(QStringLiteral("SELECT F.FACO_FECHA FROM DEVOLUCIONES_COMPRAS D JOIN FACTURAS_COMPRA F ON "
                                                                  "F.FACO_ID = D.DVCO_FACID WHERE D.DVCO_ID = ?"),
                                                   {id})
                : doc.prefijo_referencia.isEmpty()
                    ? QVariant()
                    : fdm->Velmora.scalar(n_(u, "TIPODS") == 51
                                              ? QStringLiteral("SELECT FIRST 1 NDPR_FECHA FROM NOTAS_DEBITO_PROVEEDOR WHERE PREF_PRE = ? AND "
                                                               "NDPR_NUMERO = ?")
                                              : QStringLiteral("SELECT FIRST 1 FACO_FECHA FROM FACTURAS_COMPRA WHERE PREF_PRE = ? AND "
                                                               "FACO_NUMERO = ?"),
                                          {doc.prefijo_referencia, doc.numero_referencia});
    }
    return s;
}

QString escriba_soporte_facturatech(const SoporteFT &s)
{
    const bool nota = s.nota();
    const bool ajuste = s.tipo == 24 || s.tipo == 52;
    const bool factura = s.tipo == 21;
    const QVariantMap h = s.filas.value(0);
    const QVariantMap u = s.filas.value(s.filas.size() - 1);
    const auto t = [&](const char *c) { return t_(h, c); };
    const auto v = [&](const char *c) { return n_(u, c); };
    // Plain number text of a field: empty for an empty field.
    const auto plano = [&](const char *c) {
        const QVariant x = u.value(QLatin1String(c));
        return x.isNull() || !x.isValid() ? QString() : texto(numero(x));
    };
    const QString &mon = s.moneda;
    const QString prefijo = t(nota ? "PREFIJO" : "PREF");
    const QString documento = prefijo + t("NUMERO");
    const QString numero_n = entero_ft(t("NUMERO"), QStringLiteral("el número"), documento);
    const QString inicial = entero_ft(s.autorizacion_inicial, QStringLiteral("el inicio de la numeración"), documento);
    const QString final_ = entero_ft(s.autorizacion_final, QStringLiteral("el final de la numeración"), documento);
    const QString referencia = t(s.tipo == 24 ? "FACTURA" : "DOCSOPORTE");
    const QString ref_numero = ajuste && s.documento_ajustado.isEmpty()
                                   ? entero_ft(referencia.right(6), QStringLiteral("el documento ajustado"), documento)
                                   : QString();
    // The subtotal: SUBTOTAL, or a note's computed one.
    double subtotal = v("SUBTOTAL");
    if (s.tipo == 52) subtotal = v("MONTO") + v("DTOMONTO") - v("ADICIONAL");
    if (s.tipo == 51) subtotal = v("MONTO") - v("ADICIONAL") + v("DTO1M") + v("DTO2M") + v("DTO3M") + v("DTO4M");
    const double total = nota ? v("TOTAL") : v("TOTALFAC");
    const double dto = v("DTOMONTO");

    XmlWriter x;
    GruposFT g{x};
    const auto e = [&](const char *nombre, const QString &valor) { g.e(nombre, valor); };
    const auto grupo = [&](const char *nombre) { g.grupo(nombre); };
    const auto fin = [&](const char *nombre) { g.fin(nombre); };
    const QString vence = fecha_guiones(h.value(factura || s.tipo == 51 ? QStringLiteral("VENCE") : QStringLiteral("FECHA")));

    // One declared encoding for the whole file: it is written in UTF-8.
    x.raw(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    x.open(QStringLiteral("DOCUMENTO_SOPORTE"));
    grupo("ENC");
    e("ENC_1", ajuste ? QStringLiteral("NC") : QStringLiteral("DS"));
    e("ENC_2", s.empresa_nit);
    e("ENC_4", QStringLiteral("UBL 2.1"));
    e("ENC_5", QStringLiteral("DIAN 2.1"));
    e("ENC_6", prefijo + numero_n);
    e("ENC_7", fecha_guiones(h.value(QStringLiteral("FECHA"))));
    e("ENC_8", s.hora + QStringLiteral("-05:00"));
    e("ENC_9", ajuste ? QStringLiteral("95") : QStringLiteral("05"));
    e("ENC_10", mon);
    // A note's items are its tiers with a base.
    int tiers = 0;
    for (double b : s.base) tiers += b != 0 ? 1 : 0;
    e("ENC_15", nota && !h.contains(QStringLiteral("ITEMS")) ? QString::number(tiers)
                                                             : QString::number(qRound64(numero(h.value(nota ? QStringLiteral("ITEMS")
                                                                                                             : QStringLiteral("NUMITEMS"))))));
    e("ENC_16", vence);
    e("ENC_20", s.prueba ? QStringLiteral("2") : QStringLiteral("1"));
    e("ENC_21", s.residente ? QStringLiteral("10") : QStringLiteral("11"));
    fin("ENC");

    partes_soporte_ft(g, s);

    const double iva = totales_soporte_ft(g, s, mon, subtotal, dto, total);
    retenciones_soporte_ft(g, s, mon, subtotal, iva);
    descuento_y_cargo_soporte_ft(g, s, mon, subtotal);
    if (nota && s.trm != 0 && s.trm != 1) {
        grupo("TDC");
        e("TDC_1", mon);
        e("TDC_2", QStringLiteral("COP"));
        e("TDC_3", texto(s.trm));
        e("TDC_4", fecha_guiones(h.value(QStringLiteral("FECHA"))));
        e("TDC_5", QStringLiteral("1.00"));
        e("TDC_6", QStringLiteral("1.00"));
        fin("TDC");
    }
    grupo("DRF");
    e("DRF_1", s.autorizacion_numero);
    e("DRF_2", fecha_guiones(s.autorizacion_fecha));
    e("DRF_3", fecha_guiones(s.autorizacion_vence));
    e("DRF_4", prefijo);
    e("DRF_5", inicial);
    e("DRF_6", final_);
    fin("DRF");
    if (ajuste) {
        grupo("CDN");
        e("CDN_1", QStringLiteral("1"));
        e("CDN_2", s.tipo == 24 ? QStringLiteral("1") : plano("IDTIPONE"));
        grupo("DCN");
        e("DCN_1", s.tipo == 24 ? QStringLiteral("Devolulción del bien o servicio") : t("CONCEPTO"));
        fin("DCN");
        fin("CDN");
    }
    const auto notas = [&] {
        const QVariant obs = h.value(QStringLiteral("OBS"));
        if (obs.isNull() || obs.toString().isEmpty()) return;
        grupo("NOT");
        e("NOT_1", obs.toString());
        fin("NOT");
    };
    const auto ref = [&] {
        grupo("REF");
        e("REF_1", QStringLiteral("IV"));
        e("REF_2", !s.documento_ajustado.isEmpty() ? s.documento_ajustado : referencia.left(qMax(0, int(referencia.size()) - 6)) + ref_numero);
        e("REF_3", fecha_guiones(s.fecha_ajustado));
        e("REF_4", s.tipo == 24 ? t("CUDSFAC") : s.cuds_ajustado);
        e("REF_5", QStringLiteral("CUDS-SHA384"));
        fin("REF");
    };
    if (s.tipo == 24) {
        notas();
        ref();
    } else if (s.tipo == 52) {
        ref();
        notas();
    } else {
        notas();
    }
    grupo("MEP");
    e("MEP_1", QStringLiteral("1"));
    e("MEP_2", QStringLiteral("2"));
    e("MEP_3", vence);
    fin("MEP");

    // The items: one per article line of the invoice and the return; one per tier with a base
    // of the notes, carrying the note's concept.
    if (!nota)
        items_articulos_ft(g, s, mon);
    else
        items_tiers_ft(g, s, mon);
    x.close(QStringLiteral("DOCUMENTO_SOPORTE"));
    return x.text() + kCrLf;
}

QString documento_soporte_facturatech(const DocumentoFE &doc)
{
    return escriba_soporte_facturatech(lea_soporte_facturatech(doc));
}

} // namespace ComposicionFE
