// FACTURA1's sales invoice: its XML document of its own elements, indented by code.

#include "einvoice/piezasfe.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QDateTime>

namespace {

// The leading characters of a FACTURA1 line: "T" a tab, "s" a blank ("TsTTs").
QString sangria(const char *codigo)
{
    QString s;
    for (const char *c = codigo; *c; ++c) s += *c == 'T' ? QLatin1Char('\t') : QLatin1Char(' ');
    return s;
}

// The FACTURA1 document: one element per line (CR LF), its indentation by code.
struct LineasF1
{
    QString texto;
    void linea(const QString &l) { texto += l + QStringLiteral("\r\n"); }
    // An element with XML-escaped content.
    void e(const char *sangria_, const char *nombre, const QString &valor)
    {
        linea(sangria(sangria_) + QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nombre), XmlWriter::escape(valor)));
    }
    // An element whose content is already escaped (Htmlencode).
    void r(const char *sangria_, const char *nombre, const QString &valor)
    {
        linea(sangria(sangria_) + QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nombre), valor));
    }
    void abre(const char *sangria_, const char *nombre) { linea(sangria(sangria_) + QStringLiteral("<%1>").arg(QLatin1String(nombre))); }
    void cierra(const char *sangria_, const char *nombre) { linea(sangria(sangria_) + QStringLiteral("</%1>").arg(QLatin1String(nombre))); }
};

QString miles(double v)
{
    return NumberMask::format(v, QStringLiteral("#,##0.00"));
}

} // namespace

namespace ComposicionFE {

QString factura_factura1(const DocumentoFE &doc)
{
    const Fila h{doc.datos.value(0)};
    const qlonglong id = doc.id.toLongLong();
    const bool contingencia = doc.contingencia.trimmed() == QLatin1String("S");
    const QString nit = h.t("NIT");
    const QString n = numero_documento(doc);
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    const TerceroFE t = tercero(nit);
    const Ciudad c = ciudad_tercero(nit);
    LineasF1 f;

    f.linea(QStringLiteral("<Factura xmlns=\"http://www.w3.org/2001/XMLSchema-instance\">"));
    f.linea(QStringLiteral("<Encabezado>"));
    f.e("", "llaveComprobante", QStringLiteral("1"));
    f.e("T", "nitemisor", principal ? principal->nit_compania : QString());
    if (fdm->sucursal == 0)
        f.e("T", "codSucursal", QStringLiteral("1"));
    else
        f.e("s", "codSucursal", QString::number(fdm->sucursal));
    f.e("T", "ciiuemisor", conf_general("CODIGO ACTIVIDAD ECONOMICA PRINCIPAL"));
    f.e("T", "tiporeceptor", t.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1"));
    f.e("T", "tipoDocRec", t.codigo_id);
    // The receiver's id: its accounting NIT when it has another one, else the invoice's NIT
    // (without a first letter with the key).
    QString receptor = nit;
    if (!t.nit_contable.isEmpty() && t.nit_contable != nit) {
        receptor = t.nit_contable;
    } else if (conf_facturas("ENVIAR IDENTIFICACION DEL CLIENTE SIN PRIMERA LETRA EN FACTURA ELECTRONICA") == QLatin1String("SI") &&
               !nit.isEmpty() && nit.at(0) >= QLatin1Char('A') && nit.at(0) <= QLatin1Char('z')) {
        receptor = nit.mid(1);
    }
    f.e("T", "nitreceptor", receptor);
    const QString dv = !t.dv_dian.isEmpty() ? t.dv_dian : h.t("DV");
    if (!dv.isEmpty()) f.e("T", "digitoverificacion", dv);
    f.e("T", "obligacionesfiscalesreceptor", t.responsabilidad);
    f.e("T", "tributoreceptor", QStringLiteral("01"));
    f.r("T", "regimenreceptor", enc(t.regimen == QLatin1String("05") ? QStringLiteral("48") : QStringLiteral("49")));
    f.r("T", "nombrereceptor", enc(t.nombre));
    f.r("T", "segnombrereceptor", enc(t.nombre2));
    f.r("T", "apellidosreceptor", enc(t.apellido1) + QLatin1Char(' ') + enc(t.apellido2));
    f.r("T", "nombrecomercialreceptor", enc(t.naturaleza == QLatin1String("N") ? QString() : t.contacto));
    f.e("T", "paisreceptor", contingencia && c.pais_codigo == QLatin1String("CO") ? QStringLiteral("COL") : c.pais_codigo);
    f.e("T", "codigodepartamento", c.codigo.left(2));
    f.e("T", "departamentoreceptor", c.departamento);
    f.e("T", "codigociudadreceptor", c.codigo);
    f.e("T", "ciudadreceptor", c.ciudad);
    f.e("T", "codigopostal", t.postal);
    f.r("T", "direccionreceptor", enc(t.direccion));
    f.e("T", "telefonoreceptor", h.t("TELEFONO"));
    f.e("T", "telefonomovilreceptor", h.t("CEL"));
    f.e("T", "mailreceptor", t.correo);
    if (!t.email.isEmpty()) f.e("T", "mailreceptorcontacto", t.email);
    if (contingencia) {
        f.e("T", "tipocomprobante", conf_facturas("TIPO DE CONTINGENCIA FACTURA ELECTRONICA A APLICAR"));
        f.e("T", "ncidfact", h.t("PREF") + n);
        f.e("T", "nccod", QStringLiteral("R1"));
        f.e("T", "nciddoc", h.t("PREF") + n);
        f.e("T", "ncfecha", fecha_guiones(h.v("FECHA")));
    } else {
        f.e("T", "tipocomprobante", c.pais_codigo != QLatin1String("CO") ? QStringLiteral("02") : QStringLiteral("01"));
    }
    f.e("T", "noresolucion", h.t("AUTORIZACION"));
    f.e("T", "prefijo", h.t("PREF"));
    f.e("T", "folio", n);
    const QDateTime ahora = QDateTime::currentDateTime();
    f.e("T", "fecha", contingencia ? ahora.date().toString(QStringLiteral("yyyy-MM-dd")) : fecha_guiones(h.v("FECHA")));
    f.e("T", "hora", contingencia ? ahora.time().toString(QStringLiteral("HH:mm:ss")) : hora(h.v("HORA")));
    f.e("T", "xslt", QStringLiteral("2"));
    const QString iso = texto(fdm->Velmora.scalar(QStringLiteral("SELECT M.TIMO_CODISO FROM FACTURAS F, TIPOS_MONEDA M WHERE F.FACT_ID = ? "
                                                                 "AND F.FACT_MONEDA = M.TIMO_COD"),
                                                  {id}))
                            .trimmed();
    f.e("T", "moneda", iso.isEmpty() ? QStringLiteral("COP") : iso);
    f.e("T", "subtotal", monto(h.n("SUBTOTAL") - h.n("TOTCONSUMO") - h.n("TOTIMPBOLSA") - h.n("TOTIMPBA")));
    f.e("T", "metodopago", contado(doc) ? QStringLiteral("1") : QStringLiteral("2"));
    f.e("T", "mediopago", medio_pago_dian(h.t("FORMAP")));
    f.e("T", "fechavencimiento", fecha_guiones(h.v("VENCE")));
    f.e("T", "terminospago", h.x("DIASVENCE"));
    const auto suma = [&](const QString &sql) { return numero(fdm->Velmora.scalar(sql, {id})); };
    const double base_a = suma(QStringLiteral("SELECT CAST(SUM(FADE_TOTAL - FADE_IVAMONTO - FADE_IMPBA - FADE_IMPUPM - FADE_CONSUMO - FADE_INALCM) "
                                              "AS NUMERIC(18,2)) FROM FACTURAS_DETALLE F, TARIFA_IVA WHERE FADE_TIVA = TAIV_COD AND "
                                              "TAIV_EXCLUIDO = 'N' AND FACT_ID = ?"));
    const double base_b = suma(QStringLiteral("SELECT CAST(SUM(FADE_TOTAL - FADE_IVAMONTO - FADE_IMPBA - FADE_IMPUPM - FADE_CONSUMO - FADE_INALCM) "
                                              "AS NUMERIC(18,2)) FROM FACTURAS_DETALLE FD, FACTURAS F WHERE FD.FACT_ID = F.FACT_ID AND "
                                              "F.FACT_ID = ? AND (FADE_CANT <> 0) AND (FADE_INALCM <> 0)"));
    const double gratis = suma(QStringLiteral("SELECT CAST(SUM((FADE_CANT*FADE_PRUNIT)*FACT_FACTOR) AS NUMERIC(18,2)) FROM FACTURAS_DETALLE FD, "
                                              "FACTURAS F WHERE FD.FACT_ID = F.FACT_ID AND F.FACT_ID = ? AND (FADE_CANT <> 0) AND "
                                              "(FADE_DTOPORC = 100)"));
    f.e("T", "baseimpuesto", monto(base_a + base_b + gratis));
    const double extra = h.n("EXTRA");
    const double descuentos = h.n("DTOMONTO") - (extra < 0 ? extra : 0.0);
    f.e("T", "totalsindescuento", monto(h.n("TOTALFAC") + descuentos));
    f.e("T", "totaldescuentos", monto(descuentos));
    f.e("T", "extra1", monto(descuentos));
    f.e("T", "totalimpuestos", monto(h.n("IVAMONTO") + h.n("TOTCONSUMO") + h.n("TOTINALC") + h.n("TOTIMPBOLSA") + h.n("TOTIMPBA") +
                                     h.n("TOTIMPUP")));
    f.e("T", "totalimpuestosretenidos", monto(h.n("RTEFTEMONTO") + h.n("RTEIVAMONTO") + h.n("RTEICAMONTO")));
    f.e("T", "total", monto(h.n("TOTALFAC")));
    f.e("T", "montoletra", fdm->numero_a_letras(h.n("TOTALPAGAR")));
    f.e("TTss", "extra4", QStringLiteral("0.00"));
    f.e("T", "extra3", miles(h.n("TOTALPAGAR")));
    // The address and telephones of the prefix's branch, else the company's.
    QString direccion = principal ? principal->direccion_compania : QString();
    QString telefonos = principal ? principal->telefonos_compania : QString();
    const QString sucursal = texto(fdm->Velmora.scalar(QStringLiteral("SELECT SUCU_ID FROM PREFIJOS WHERE TIDO_COD = 31 AND PREF_PRE = ?"),
                                                       {h.t("PREF")}))
                                 .trimmed();
    if (!sucursal.isEmpty() && sucursal != QLatin1String("0")) {
        const QVariantList s = fdm->Velmora.selectRow(QStringLiteral("SELECT SUCU_DIRECCION, SUCU_TELEFONOS FROM SUCURSALES WHERE SUCU_ID = ?"),
                                                      {sucursal.toLongLong()});
        if (!texto(s.value(0)).trimmed().isEmpty()) direccion = texto(s.value(0));
        if (!texto(s.value(1)).trimmed().isEmpty()) telefonos = texto(s.value(1));
    }
    f.e("T", "extra5", direccion);
    f.e("T", "extra6", telefonos);
    const SumaIva cero = suma_iva_cero(h.m, true);
    const SumaIva s19 = suma_iva_con_gratis(doc, h.m, 19);
    const SumaIva s5 = suma_iva_con_gratis(doc, h.m, 5);
    f.e("T", "extra9", miles(cero.base));
    f.e("T", "extra7", miles(s19.base));
    f.e("T", "extra12", miles(s19.iva));
    f.e("T", "extra8", miles(s5.base));
    f.e("T", "extra13", miles(s5.iva));
    f.e("T", "extra15", miles(h.n("TOTCONSUMO")));
    f.e("T", "extra16", miles(h.n("TOTIMPBOLSA")));
    const QString obs = h.t("OBS"), pie = observacion_fel(1), cabeza = observacion_fel(2);
    if (!obs.isEmpty() || !pie.isEmpty()) {
        const QString libre = obs.isEmpty() ? pie : pie.isEmpty() ? obs : obs + QStringLiteral(" - ") + pie;
        f.e("TTss", "textolibre", libre);
    }
    if (!cabeza.isEmpty()) f.e("TTss", "extra2", cabeza);
    const double trm = trm_de(h.m);
    if (trm != 1) {
        f.e("T", "tasacambio", monto(trm));
        f.e("T", "fechatasacambio", fecha_guiones(h.v("FECHA")));
    }
    if (extra > 0) f.e("T", "totalcargos", monto(extra));
    f.e("T", "tipoOpera", QStringLiteral("10"));
    if (h.n("ANTICIPO") != 0) f.e("T", "totalAnticipo", monto(h.n("ANTICIPO")));
    if (!h.t("FECINI").isEmpty()) f.e("T", "Fechainicial", h.t("FECINI"));
    if (!h.t("FECFIN").isEmpty()) f.e("T", "FechaFin", h.t("FECFIN"));
    const QString orden = factura(doc, "FACT_ORDENCLI");
    if (!orden.isEmpty()) f.e("T", "ordenCompra", orden);
    f.linea(QStringLiteral("</Encabezado>"));

    // The lines.
    const bool tres = conf_pos("NUMERO MAXIMO DE DECIMALES EN FACTURAS POS") == QLatin1String("3");
    f.linea(QStringLiteral("<Detalle>"));
    int k = 0;
    for (const QVariantMap &m : doc.datos) {
        const Fila l{m};
        ++k;
        const double cant = l.n("CANT");
        f.abre("TT", "Det");
        f.e("TsTTs", "llaveComprobante", QStringLiteral("1"));
        f.e("TsTTs", "idConcepto", QString::number(k));
        f.e("TsTTs", "cantidad", tres ? monto3(cant) : monto(cant));
        f.e("TTTs", "unidadmedida", QStringLiteral("94"));
        f.e("TTTs", "precioUnitario", monto(l.n("PRSINIVA")));
        if (l.n("PRSINIVA") == 0) {
            f.e("TsTTss", "importemuestra", monto(l.n("PRUNIT")));
            f.e("TTssss", "tipomuestra", QStringLiteral("01"));
        }
        if (l.t("LOTE").isEmpty()) {
            f.r("TTTs", "descripcion", enc(l.t("ARTIDES")));
        } else {
            f.linea(sangria("TTTs") + QStringLiteral("<descripcion>") + enc(l.t("ARTIDES")) + QStringLiteral("\tlote:") +
                    XmlWriter::escape(l.t("LOTE")));
            f.linea(QStringLiteral("</descripcion>"));
        }
        f.e("TTTs", "identificacionproductos", l.t("ARTICULO"));
        f.e("TTTs", "importe", monto(l.n("SUBTOTIT")));
        const double base = tarifa_excluida(l.t("TARIFA")) ? 0.0 : l.n("DTOITPORC") == 100 ? cant * l.n("PRSINIVA") : l.n("SUBTOTIT");
        f.e("TTTs", "baseimpuestos", monto(base));
        f.e("TTTs", "impuestolinea", monto(l.n("IVAITMONTO")));
        f.e("TTTs", "tasa", monto(l.n("IVAPORC")));
        f.e("TTTs", "tipo", QStringLiteral("01"));
        if (l.n("INALC") != 0) {
            f.e("TTTs", "baseimpuestos2", monto(l.n("SUBTOTIT")));
            f.e("TTTs", "impuestolinea2", monto(l.n("INALC")));
            f.e("TTTs", "tasa2", monto(l.n("INALCP")));
            f.e("TTTs", "tipo2", QStringLiteral("04"));
        }
        const auto por_unidad = [&](double unidades, double por_unidad_, double valor, const char *tipo) {
            f.e("TTTs", "UnidadMedidaBase", monto(unidades));
            f.e("TTTs", "ValorporUnidad", monto(por_unidad_));
            f.e("TTTs", "impuestolinea2", monto(valor));
            f.e("TTTs", "tasa2", QStringLiteral("0.00"));
            f.e("TTTs", "tipo2", QLatin1String(tipo));
            f.e("TTTs", "baseimpuestos2", QStringLiteral("0.00"));
        };
        if (l.n("CONSUMO") != 0) por_unidad(cant, division(l.n("CONSUMO"), cant), l.n("CONSUMO"), "02");
        if (l.n("IMPBOLSA") != 0) por_unidad(cant, division(l.n("IMPBOLSA"), cant), l.n("IMPBOLSA"), "22");
        if (l.n("ITIMPBA") != 0) por_unidad(l.n("ITIMPBAC"), l.n("ITIMPBAU"), l.n("ITIMPBA"), "34");
        if (l.n("ITIMPUPM") != 0) {
            f.e("TTTs", "baseimpuestos2", monto(l.n("SUBTOTIT")));
            f.e("TTTs", "impuestolinea2", monto(l.n("ITIMPUPM")));
            f.e("TTTs", "tasa2", monto(l.n("ITIMPUPP")));
            f.e("TTTs", "tipo2", QStringLiteral("35"));
        }
        if (l.n("DTOITMONTO") != 0) {
            f.abre("TTsss", "DescuentosLinea");
            f.abre("TTssssss", "detDesc");
            f.e("TTssssss", "idlineaDescuento", QString::number(k));
            f.e("sssssssss", "importedescuentodet", monto(l.n("DTOITMONTO") * cant));
            f.e("TTssssss", "basedescuentodet", monto(l.n("PRSINIVA") * cant));
            f.e("TsTTssss", "porcentajedescdet", monto(l.n("DTOITPORC")));
            f.cierra("TTssssss", "detDesc");
            f.cierra("TTsss", "DescuentosLinea");
        }
        const MandanteFE md = mandante_linea(doc, l.v("ITEM"));
        if (!md.nit.isEmpty()) {
            f.e("TTsss", "TipoDocTercero", md.tipo_codigo);
            f.e("TTsss", "DocTercero", md.nit);
            f.e("TsssTs", "DVTercero", md.dv);
        }
        f.e("TTssss", "extra1", miles(l.n("TOTAL")));
        f.cierra("TT", "Det");
    }
    f.cierra("Ts", "Detalle");

    // The tax summary, its blocks numbered without gaps.
    f.abre("Ts", "Impuestos");
    int j = 0;
    const auto bloque = [&](const QList<QPair<const char *, QString>> &propios) {
        f.abre("Tssss", "Imp");
        f.e("TTss", "llaveComprobante", QStringLiteral("1"));
        f.e("TTss", "idImpuesto", QString::number(++j));
        for (const auto &p : propios) {
            // "name" or "indent|name" for an element with its own indentation.
            const QString clave = QLatin1String(p.first);
            const int barra = clave.indexOf(QLatin1Char('|'));
            const QByteArray s = barra < 0 ? QByteArray("TTss") : clave.left(barra).toLatin1();
            const QByteArray nombre = (barra < 0 ? clave : clave.mid(barra + 1)).toLatin1();
            f.e(s.constData(), nombre.constData(), p.second);
        }
        f.cierra("Tssss", "Imp");
    };
    const QString z = QStringLiteral("0.00");
    if (cero.base != 0 || h.n("IVAMONTO") == 0)
        bloque({{"baseimpuestos", monto(cero.base)}, {"tasa", z}, {"tipoImpuesto", QStringLiteral("01")}, {"importe", z}});
    if (s19.base != 0)
        bloque({{"baseimpuestos", monto(s19.base)}, {"tasa", QStringLiteral("19.00")}, {"tipoImpuesto", QStringLiteral("01")},
                {"importe", monto(s19.iva)}});
    if (s5.base != 0)
        bloque({{"baseimpuestos", monto(s5.base)}, {"tasa", QStringLiteral("5.00")}, {"tipoImpuesto", QStringLiteral("01")},
                {"importe", monto(s5.iva)}});
    const QStringList dieciseis = codigos_tarifa(16);
    if (!dieciseis.isEmpty()) {
        const SumaIva s16 = suma_iva(h.m, dieciseis.mid(0, 1), true);
        if (s16.base != 0)
            bloque({{"baseimpuestos", monto(s16.base)}, {"tasa", QStringLiteral("16.00")}, {"tipoImpuesto", QStringLiteral("01")},
                    {"importe", monto(s16.iva)}});
    }
    if (h.n("TOTINALC") != 0)
        bloque({{"baseimpuestos", monto(h.n("SUMAINALC"))}, {"tasa", QStringLiteral("8.00")}, {"tipoImpuesto", QStringLiteral("04")},
                {"importe", monto(h.n("TOTINALC"))}});
    const QString bolsa = conf_pos("CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR");
    if (h.n("TOTCONSUMO") != 0)
        for (const auto &a : consumo_por_articulo(doc, bolsa))
            bloque({{"baseimpuestos", z}, {"tasa", z}, {"ValorporUnidad", monto(division(a.second, a.first))},
                    {"tipoImpuesto", QStringLiteral("02")}, {"UnidadMedidaBase", monto(a.first)}, {"importe", monto(a.second)}});
    if (h.n("TOTIMPBOLSA") != 0) {
        const double b = cantidad_bolsas(doc, bolsa);
        bloque({{"baseimpuestos", z}, {"tasa", z}, {"ValorporUnidad", monto(division(h.n("TOTIMPBOLSA"), b))},
                {"tipoImpuesto", QStringLiteral("22")}, {"UnidadMedidaBase", monto(b)}, {"importe", monto(h.n("TOTIMPBOLSA"))}});
    }
    // The withholdings: outside contingency always, with zeros where there is none.
    if (h.n("RTEFTEMONTO") != 0 || !contingencia)
        bloque({{"tipoImpuesto", QStringLiteral("06")},
                {"sssssssss|baseimpuestos", monto(h.n("SUBTOTAL") - h.n("TOTCONSUMO"))},
                {"tasa", h.n("RTEFTEMONTO") != 0 ? monto4(h.n("RTEFTEPORC")) : z},
                {"importe", monto(h.n("RTEFTEMONTO"))}});
    if (h.n("RTEIVAMONTO") != 0 || !contingencia)
        bloque({{"tipoImpuesto", QStringLiteral("05")},
                {"sssss|baseimpuestos", monto(h.n("IVAMONTO"))},
                {"tasa", h.n("RTEIVAMONTO") != 0 ? monto(h.n("RTEIVAPORC")) : z},
                {"importe", monto(h.n("RTEIVAMONTO"))}});
    if (h.n("RTEICAMONTO") != 0 || !contingencia)
        bloque({{"tipoImpuesto", QStringLiteral("07")},
                {"sssss|baseimpuestos", monto(h.n("SUBTOTAL"))},
                {"tasa", h.n("RTEICAMONTO") != 0 ? monto4(h.n("RTEICAPORC") / 10) : QStringLiteral("0.0000")},
                {"importe", monto(h.n("RTEICAMONTO"))}});
    f.cierra("Ts", "Impuestos");

    const double subtotal = h.n("SUBTOTAL");
    if (h.n("DTOMONTO") != 0 || extra < 0) {
        f.abre("Tssss", "Descuentos");
        f.abre("Tssssss", "Des");
        f.e("TTssss", "llaveComprobante", QStringLiteral("1"));
        f.e("TTssss", "razon", QStringLiteral("Descuento pie de factura"));
        f.e("TTssss", "coddescuento", QStringLiteral("01"));
        f.e("TTTss", "porcentaje", extra < 0 ? monto(division(h.n("DTOMONTO") - extra, subtotal) * 100) : h.x("DTOPORC"));
        f.e("TTTss", "basedescuento", h.x("SUBTOTAL"));
        f.e("TTTss", "importe", monto(extra < 0 ? h.n("DTOMONTO") - extra : h.n("DTOMONTO")));
        f.cierra("Tssssss", "Des");
        f.cierra("Tssss", "Descuentos");
    }
    if (extra > 0) {
        f.abre("Tssss", "Cargos");
        f.abre("Tssssss", "Car");
        f.e("TTssss", "llaveComprobante", QStringLiteral("1"));
        f.e("TTssss", "razon", QStringLiteral("Valor Adicional Factura"));
        f.e("TTssss", "coddescuento", QStringLiteral("02"));
        f.e("TTTss", "porcentaje", monto(division(extra * 100, subtotal)));
        f.e("TTTss", "baserecargo", h.x("SUBTOTAL"));
        f.e("TTTss", "importe", monto(extra));
        f.cierra("Tssssss", "Car");
        f.cierra("Tssss", "Cargos");
    }
    f.linea(QStringLiteral("</Factura>"));
    return f.texto;
}

} // namespace ComposicionFE
