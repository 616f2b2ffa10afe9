#include "einvoice/compositoresfe.h"
#include "einvoice/proveedorfe.h"
#include "platform/dialogservice.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"

#include <QRegularExpression>

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace ComposicionFE {

QString texto(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return NumberMask::plain(v.toDouble(), 6);
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("H:mm:ss"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
    default: return v.toString();
    }
}

QString fecha_guiones(const QVariant &fecha)
{
    const QString t = texto(fecha);
    if (t.size() < 10) return t;
    return t.mid(0, 4) + QLatin1Char('-') + t.mid(5, 2) + QLatin1Char('-') + t.mid(8, 2);
}

QString sin_ceros(const QString &numero)
{
    bool ok = false;
    const qlonglong n = numero.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : numero.trimmed();
}

QString sin_separadores(const QString &valor)
{
    QString v = valor;
    for (QChar &c : v)
        if (c == QLatin1Char('|') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
    return v;
}

bool es_codigo_unico(const QString &codigo)
{
    const QString c = codigo.trimmed();
    return !c.isEmpty() && !c.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
}

Comprador comprador(const QString &nit)
{
    Comprador c;
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT IIF(TIID_NATUR = 'J', 1, 2), TIID_CODIGO, TERC_RESPRUT, TERC_REGIMEN, CIUD_COD "
                       "FROM TIPO_ID TI, TERCEROS T WHERE T.TERC_NIT = ? AND T.TERC_TIPOID = TI.TIID_COD"),
        {nit});
    c.tipo_empresa = texto(r.value(0));
    c.tipo_id = texto(r.value(1));
    c.responsabilidades = texto(r.value(2));
    c.regimen = texto(r.value(3));
    c.municipio = texto(r.value(4));
    return c;
}

namespace {
// A row of CIUDAD_TERCERO or CIUDAD_SUCURSAL.
Ciudad ciudad_de(const QVariantMap &r)
{
    Ciudad c;
    c.ciudad = texto(r.value(QStringLiteral("CIU")));
    c.departamento = texto(r.value(QStringLiteral("DPTO")));
    c.codigo = texto(r.value(QStringLiteral("CODCIU")));
    c.pais_codigo = texto(r.value(QStringLiteral("PAISCOD")));
    c.pais_nombre = texto(r.value(QStringLiteral("PAISNOM")));
    c.postal = texto(r.value(QStringLiteral("CODPT")));
    c.pais_pt = texto(r.value(QStringLiteral("PAISPT")));
    return c;
}
} // namespace

Ciudad ciudad_tercero(const QString &nit)
{
    return ciudad_de(fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM CIUDAD_TERCERO(?)"), {nit}).value(0));
}

double numero(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

QString texto(double v)
{
    return NumberMask::plain(v, 6);
}

QString texto4(double v)
{
    return NumberMask::plain(v, 4);
}

QString monto(double v)
{
    return NumberMask::format(v, QStringLiteral("0.00"));
}

QString monto4(double v)
{
    return NumberMask::format(v, QStringLiteral("0.0000"));
}

QString hora(const QVariant &h)
{
    const QTime t = h.typeId() == QMetaType::QDateTime ? h.toDateTime().time() : h.toTime();
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

double division(double a, double b)
{
    return b == 0 ? 0.0 : a / b;
}

QString numero_o_texto(const QString &codigo)
{
    static const QRegularExpression n(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return n.match(codigo).hasMatch() ? codigo : JsonWriter::quote(codigo);
}

TerceroFE tercero(const QString &nit)
{
    TerceroFE t;
    const QVariantMap r = fdm->Velmora
                              .selectMaps(QStringLiteral("SELECT TI.TIID_NATUR, TI.TIID_COD, TI.TIID_CODSHD, TI.TIID_NOMFE, T.TERC_NOM, "
                                                         "IIF(T.TERC_EMAILFE IS NULL, T.TERC_EMAIL, T.TERC_EMAILFE) AS CORREO, T.TERC_DIR, "
                                                         "T.TERC_APELLIDO1, T.TERC_APELLIDO2, T.TERC_NOMBRE1, T.TERC_NOMBRE2, T.TERC_RESPRUT, "
                                                         "T.TERC_REGIMEN FROM TIPO_ID TI, TERCEROS T WHERE T.TERC_NIT = ? AND "
                                                         "T.TERC_TIPOID = TI.TIID_COD"),
                                          {nit})
                              .value(0);
    auto c = [&](const char *n) { return texto(r.value(QLatin1String(n))); };
    t.existe = !r.isEmpty();
    t.naturaleza = c("TIID_NATUR").trimmed();
    t.tipo = c("TIID_COD").trimmed();
    t.tipo_shd = c("TIID_CODSHD").trimmed();
    t.tipo_nomfe = c("TIID_NOMFE").trimmed();
    t.nombre = c("TERC_NOM");
    t.correo = c("CORREO");
    t.direccion = c("TERC_DIR");
    t.apellido1 = c("TERC_APELLIDO1");
    t.apellido2 = c("TERC_APELLIDO2");
    t.nombre1 = c("TERC_NOMBRE1");
    t.nombre2 = c("TERC_NOMBRE2");
    t.responsabilidad = c("TERC_RESPRUT");
    t.regimen = c("TERC_REGIMEN").trimmed();
    return t;
}

SucursalFE sucursal(const QString &nit, const QString &codigo)
{
    SucursalFE s;
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT CLSU_EMAIL, SUBSTRING(CLSU_MATRICULA FROM 1 FOR 6), CLSU_DIR, CLSU_TEL, CIUD_COD "
                       "FROM CLIENTE_SUCURSALES WHERE TERC_NIT = ? AND CLCU_COD = ?"),
        {nit, codigo});
    s.correo = texto(r.value(0));
    s.matricula = texto(r.value(1));
    s.direccion = texto(r.value(2));
    s.telefono = texto(r.value(3));
    s.ciudad = texto(r.value(4)).trimmed();
    return s;
}

Ciudad ciudad_sucursal(const QString &nit, const QString &codigo)
{
    return ciudad_de(fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM CIUDAD_SUCURSAL(?, ?)"), {nit, codigo}).value(0));
}

QString responsabilidad(const QString &resprut, const QString &otro)
{
    static const QHash<QString, QString> t{{QStringLiteral("R-99-PN"), QStringLiteral("117")},
                                           {QStringLiteral("O-47"), QStringLiteral("112")},
                                           {QStringLiteral("O-23"), QStringLiteral("14")},
                                           {QStringLiteral("O-15"), QStringLiteral("9")},
                                           {QStringLiteral("O-13"), QStringLiteral("7")}};
    const auto it = t.constFind(resprut);
    if (it != t.constEnd()) return it.value();
    return otro.isNull() ? resprut : otro;
}

QStringList correos(const QString &t)
{
    if (!t.contains(QLatin1Char(';'))) return {t};
    QStringList out;
    for (const QString &parte : t.split(QLatin1Char(';'))) {
        const QString p = parte.trimmed();
        if (p.isEmpty()) {
            out << QString();
            continue;
        }
        out << p.split(QRegularExpression(QStringLiteral("\\s+")));
    }
    return out;
}

QString medio_pago_dian(const QString &forma)
{
    return texto(fdm->Velmora.scalar(QStringLiteral("SELECT FOPA_CODDIAN FROM FORMAS_PAGO WHERE FOPA_NOM = ?"), {forma})).trimmed();
}

QString medio_pago_nombre(const QString &forma)
{
    return texto(fdm->Velmora.scalar(QStringLiteral("SELECT FOPA_NOMBREFE FROM FORMAS_PAGO WHERE FOPA_NOM = ?"), {forma})).trimmed();
}

QStringList codigos_tarifa(double porcentaje)
{
    QStringList c;
    for (const QVariantList &r : fdm->Velmora.select(QStringLiteral("SELECT TAIV_COD FROM TARIFA_IVA WHERE TAIV_PORC = ?"), {porcentaje}))
        if (!texto(r.value(0)).trimmed().isEmpty()) c << texto(r.value(0)).trimmed();
    return c;
}

SumaIva suma_iva(const QVariantMap &fila, const QStringList &codigos)
{
    SumaIva s;
    for (const QString &k : codigos) {
        s.base += numero(fila.value(QStringLiteral("SUMA") + k));
        s.iva += numero(fila.value(QStringLiteral("IVA") + k));
    }
    s.base = Rounding::round(s.base, 4, Rounding::Half::AwayFromZero);
    s.iva = Rounding::round(s.iva, 4, Rounding::Half::AwayFromZero);
    return s;
}

bool con_descuento_combinado(const QVariantMap &fila)
{
    for (const char *c : {"DTOPORC", "DTOITPORC", "DTOIT1", "DTOIT2", "DTOIT3"})
        if (numero(fila.value(QLatin1String(c))) != 0) return true;
    return false;
}

double parte_restante(const QVariantMap &fila)
{
    double p = 1;
    const bool factura = numero(fila.value(QStringLiteral("DTOPORC"))) != 0;
    for (const char *c : {"DTOPORC", "DTOITPORC", "DTOIT1", "DTOIT2", "DTOIT3"}) {
        if (!factura && QLatin1String(c) == QLatin1String("DTOPORC")) continue;
        p *= 1 - numero(fila.value(QLatin1String(c))) / 100;
    }
    return Rounding::round(p, 4, Rounding::Half::AwayFromZero);
}

BaseIva base_iva(const QVariantMap &fila, double porcentaje)
{
    BaseIva b;
    const QVariant cod = fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 TAIV_COD FROM TARIFA_IVA WHERE TAIV_PORC = ?"), {porcentaje});
    bool ok = false;
    const int k = cod.toString().trimmed().toInt(&ok);
    if (!ok || k < 1 || k > 8) return b;
    b.codigo = k;
    b.base = fila.value(QStringLiteral("SUMA%1").arg(k));
    b.iva = fila.value(QStringLiteral("IVA%1").arg(k));
    return b;
}

} // namespace ComposicionFE

// ---- the sales invoice's documents of the web-service providers ------------------------------

namespace {

const QString kCrLf = QStringLiteral("\r\n");

using ComposicionFE::division;
using ComposicionFE::fecha_guiones;
using ComposicionFE::monto;
using ComposicionFE::numero;
using ComposicionFE::texto;
using ComposicionFE::texto4;

// One print-data row read by column.
struct Fila
{
    const QVariantMap &m;
    QVariant v(const char *c) const { return m.value(QLatin1String(c)); }
    double n(const char *c) const { return numero(v(c)); }
    QString t(const char *c) const { return texto(v(c)); }
    // "text": the stored value in plain notation.
    QString x(const char *c) const { return texto(n(c)); }
};

QString factura(const DocumentoFE &doc, const char *columna)
{
    return texto(fdm->Velmora.scalar(QStringLiteral("SELECT %1 FROM FACTURAS WHERE FACT_ID = ?").arg(QLatin1String(columna)),
                                     {doc.id.toLongLong()}));
}

bool contado(const DocumentoFE &doc)
{
    return factura(doc, "FACT_CONTADO").trimmed() == QLatin1String("S");
}

// The number of the document without leading zeros, as a number.
QString numero_documento(const DocumentoFE &doc)
{
    return ComposicionFE::sin_ceros(doc.numero);
}

QString conf_facturas(const char *propiedad)
{
    return fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), QLatin1String(propiedad));
}

QString fecha_dmy(const QVariant &f)
{
    const QDate d = f.typeId() == QMetaType::QDateTime ? f.toDateTime().date() : f.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString unido(const QString &a, const QString &b)
{
    return b.trimmed().isEmpty() ? a : a + QLatin1Char(' ') + b;
}

} // namespace

namespace ComposicionFE {

QString factura_dataico(const DocumentoFE &doc)
{
    const Fila h{doc.datos.value(0)};
    JsonWriter j(kCrLf);
    j.beginObject();
    j.beginObject(QStringLiteral("actions")).boolean(QStringLiteral("send_dian"), true).boolean(QStringLiteral("send_email"), true).endObject();
    j.beginObject(QStringLiteral("invoice"));
    j.value(QStringLiteral("env"), doc.modo_debug ? QStringLiteral("PRUEBAS") : QStringLiteral("PRODUCCION"));
    j.value(QStringLiteral("dataico_account_id"), doc.token_empresa);
    j.raw(QStringLiteral("number"), numero_documento(doc));
    j.value(QStringLiteral("issue_date"), fecha_dmy(h.v("FECHA")));
    j.value(QStringLiteral("payment_date"), fecha_dmy(h.v("FECHA")));
    const QString orden = factura(doc, "FACT_ORDENCLI");
    if (!orden.isEmpty()) j.value(QStringLiteral("order_reference"), orden);
    j.value(QStringLiteral("invoice_type_code"), QStringLiteral("FACTURA_VENTA"));
    const QString medio = medio_pago_nombre(h.t("FORMAP"));
    j.value(QStringLiteral("payment_means"), medio.isEmpty() ? QStringLiteral("INSTRUMENTO_NO_DEFINIDO") : medio);
    j.value(QStringLiteral("payment_means_type"), contado(doc) ? QStringLiteral("DEBITO") : QStringLiteral("CREDITO"));
    j.beginObject(QStringLiteral("numbering"))
        .value(QStringLiteral("resolution_number"), h.t("AUTORIZACION"))
        .value(QStringLiteral("prefix"), h.t("PREF"))
        .boolean(QStringLiteral("flexible"), true)
        .endObject();
    if (!h.t("OBS").isEmpty()) j.beginArray(QStringLiteral("notes")).value(QString(), h.t("OBS")).endArray();
    const QString nit = h.t("NIT");
    const TerceroFE t = tercero(nit);
    const Ciudad c = ciudad_tercero(nit);
    j.beginObject(QStringLiteral("customer"))
        .value(QStringLiteral("email"), t.correo)
        .value(QStringLiteral("phone"), h.t("TELEFONO"))
        .value(QStringLiteral("party_identification_type"), t.tipo_shd)
        .value(QStringLiteral("party_identification"), nit)
        .value(QStringLiteral("party_type"), t.naturaleza == QLatin1String("N") ? QStringLiteral("PERSONA_NATURAL")
                                                                                : QStringLiteral("PERSONA_JURIDICA"))
        .value(QStringLiteral("tax_level_code"), QStringLiteral("RESPONSABLE_DE_IVA"))
        .value(QStringLiteral("regimen"), QStringLiteral("ORDINARIO"))
        .value(QStringLiteral("department"), c.codigo.left(2))
        .value(QStringLiteral("city"), c.codigo.right(3))
        .value(QStringLiteral("address_line"), t.direccion)
        .value(QStringLiteral("country_code"), c.pais_codigo)
        .value(QStringLiteral("company_name"), t.nombre)
        .value(QStringLiteral("first_name"), unido(t.nombre1, t.nombre2))
        .value(QStringLiteral("family_name"), unido(t.apellido1, t.apellido2))
        .endObject();
    if (h.n("DTOMONTO") != 0 || h.n("ADICIONAL") != 0) {
        j.beginArray(QStringLiteral("charges"));
        if (h.n("DTOMONTO") != 0)
            j.beginObject()
                .raw(QStringLiteral("base-amount"), h.x("DTOMONTO"))
                .value(QStringLiteral("reason"), QStringLiteral("Descuento"))
                .boolean(QStringLiteral("discount"), true)
                .endObject();
        if (h.n("ADICIONAL") != 0)
            j.beginObject()
                .raw(QStringLiteral("base-amount"), h.x("ADICIONAL"))
                .value(QStringLiteral("reason"), QStringLiteral("Valor Adicional"))
                .boolean(QStringLiteral("discount"), false)
                .endObject();
        j.endArray();
    }
    j.beginArray(QStringLiteral("items"));
    for (const QVariantMap &m : doc.datos) {
        const Fila l{m};
        j.beginObject();
        j.value(QStringLiteral("sku"), l.t("ARTICULO"));
        j.raw(QStringLiteral("quantity"), l.x("CANT"));
        j.value(QStringLiteral("description"), l.t("ARTIDES"));
        j.value(QStringLiteral("measuring-unit"), QStringLiteral("94"));
        j.raw(QStringLiteral("price"), l.x("PRSINIVA"));
        // The list price, hyphenated like every other item member.
        if (l.n("PRSINIVA") == 0) j.raw(QStringLiteral("original-price"), l.x("PRUNIT"));
        if (l.n("DTOITPORC") != 0) j.raw(QStringLiteral("discount-rate"), l.x("DTOITPORC"));
        j.beginArray(QStringLiteral("taxes"));
        if (!(l.n("IMPBOLSA") != 0 && l.n("IVAITMONTO") == 0))
            j.beginObject().value(QStringLiteral("tax-category"), QStringLiteral("IVA")).raw(QStringLiteral("tax-rate"), l.x("IVAPORC")).endObject();
        if (l.n("CONSUMO") != 0)
            j.beginObject()
                .value(QStringLiteral("tax-category"), QStringLiteral("IMP_CONSUMO_LICOR"))
                .raw(QStringLiteral("tax-amount"), monto(l.n("CONSUMO")))
                .endObject();
        if (l.n("IMPBOLSA") != 0)
            j.beginObject()
                .value(QStringLiteral("tax-category"), QStringLiteral("IMP_BOLSA_PLASTICA"))
                .raw(QStringLiteral("tax-amount"), monto(l.n("IMPBOLSA")))
                .endObject();
        j.endArray();
        j.endObject();
    }
    j.endArray();
    j.endObject();
    j.endObject();
    return j.text();
}

QString factura_dianvelmora(const DocumentoFE &doc)
{
    const Fila h{doc.datos.value(0)};
    JsonWriter j(kCrLf);
    j.beginObject();
    j.raw(QStringLiteral("number"), (doc.modo_debug ? QStringLiteral("9") : QString()) + numero_documento(doc));
    j.value(QStringLiteral("prefix"), h.t("PREF"));
    j.value(QStringLiteral("type_document_id"), QStringLiteral("1"));
    j.value(QStringLiteral("date"), fecha_guiones(h.v("FECHA")));
    j.value(QStringLiteral("time"), hora(h.v("HORA")));
    j.value(QStringLiteral("resolution_number"), h.t("AUTORIZACION"));
    const QString orden = factura(doc, "FACT_ORDENCLI");
    if (!orden.isEmpty()) j.value(QStringLiteral("order_reference"), orden);
    j.value(QStringLiteral("send_email"), QStringLiteral("true"));
    const QString nit = h.t("NIT");
    const TerceroFE t = tercero(nit);
    const QString organizacion = t.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1");
    j.beginObject(QStringLiteral("customer"));
    j.value(QStringLiteral("identification_number"), nit);
    if (organizacion == QLatin1String("1")) j.value(QStringLiteral("dv"), h.t("DV"));
    j.value(QStringLiteral("name"), t.nombre)
        .value(QStringLiteral("phone"), h.t("TELEFONO"))
        .value(QStringLiteral("address"), t.direccion)
        .value(QStringLiteral("email"), t.correo)
        .value(QStringLiteral("type_document_identification"), t.tipo_nomfe)
        .value(QStringLiteral("type_organization_id"), organizacion)
        .value(QStringLiteral("type_regime_id"), QStringLiteral("1"))
        .value(QStringLiteral("merchant_registration"), QStringLiteral("0000-00"))
        .value(QStringLiteral("type_liability_id"), responsabilidad(t.responsabilidad))
        .value(QStringLiteral("municipality_id"), ciudad_tercero(nit).postal)
        .endObject();
    const QString medio = medio_pago_dian(h.t("FORMAP"));
    j.beginArray(QStringLiteral("payment_form"), true)
        .beginObject()
        .value(QStringLiteral("payment_method_id"), medio.isEmpty() ? QStringLiteral("1") : medio)
        .value(QStringLiteral("payment_form_id"), contado(doc) ? QStringLiteral("1") : QStringLiteral("2"))
        .value(QStringLiteral("payment_due_date"), fecha_guiones(h.v("VENCE")))
        .raw(QStringLiteral("duration_measure"), h.x("DIASVENCE"))
        .endObject()
        .endArray();
    j.value(QStringLiteral("previous_balance"), QStringLiteral("0"));
    j.beginObject(QStringLiteral("legal_monetary_totals"))
        .raw(QStringLiteral("line_extension_amount"), h.x("SUBTOTAL"))
        .raw(QStringLiteral("tax_exclusive_amount"), h.x("SUBTOTAL"))
        .raw(QStringLiteral("tax_inclusive_amount"), h.x("TOTALFAC"))
        .raw(QStringLiteral("charge_total_amount"), h.x("ADICIONAL"))
        .raw(QStringLiteral("payable_amount"), h.x("TOTALFAC"))
        .raw(QStringLiteral("allowance_total_amount"), h.x("DTOMONTO"))
        .endObject();
    if (h.n("DTOMONTO") != 0 || h.n("ADICIONAL") != 0) {
        j.beginArray(QStringLiteral("allowance_charges"));
        if (h.n("DTOMONTO") != 0)
            j.beginObject()
                .raw(QStringLiteral("discount_id"), QStringLiteral("1"))
                .boolean(QStringLiteral("charge_indicator"), false)
                .value(QStringLiteral("allowance_charge_reason"), QStringLiteral("Descuento pie de factura"))
                .raw(QStringLiteral("amount"), h.x("DTOMONTO"))
                .raw(QStringLiteral("base_amount"), h.x("SUBTOTAL"))
                .endObject();
        if (h.n("ADICIONAL") != 0)
            j.beginObject()
                .raw(QStringLiteral("discount_id"), QStringLiteral("2"))
                .boolean(QStringLiteral("charge_indicator"), true)
                .value(QStringLiteral("allowance_charge_reason"), QStringLiteral("Valor adicional"))
                .raw(QStringLiteral("amount"), h.x("ADICIONAL"))
                .raw(QStringLiteral("base_amount"), h.x("SUBTOTAL"))
                .endObject();
        j.endArray();
    }
    j.beginArray(QStringLiteral("tax_totals"));
    for (const double porc : {19.0, 5.0}) {
        const SumaIva s = suma_iva(h.m, codigos_tarifa(porc));
        if (s.base == 0) continue;
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("tax_amount"), monto(s.iva))
            .raw(QStringLiteral("percent"), texto(porc))
            .raw(QStringLiteral("taxable_amount"), monto(s.base))
            .endObject();
    }
    if (h.n("SUMAEX") != 0)
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("tax_amount"), QStringLiteral("0.00"))
            .raw(QStringLiteral("percent"), QStringLiteral("0"))
            .raw(QStringLiteral("taxable_amount"), h.x("SUMAEX"))
            .endObject();
    j.endArray();
    if (h.n("RTEFTEMONTO") != 0 || h.n("RTEIVAMONTO") != 0 || h.n("RTEICAMONTO") != 0) {
        j.beginArray(QStringLiteral("with_holding_tax_total"));
        const auto retencion = [&](const char *id, const char *valor, const char *porc, const char *base) {
            if (h.n(valor) == 0) return;
            j.beginObject()
                .raw(QStringLiteral("tax_id"), QLatin1String(id))
                .raw(QStringLiteral("tax_amount"), h.x(valor))
                .raw(QStringLiteral("percent"), h.x(porc))
                .raw(QStringLiteral("taxable_amount"), h.x(base))
                .endObject();
        };
        retencion("6", "RTEFTEMONTO", "RTEFTEPORC", "SUBTOTAL");
        retencion("5", "RTEIVAMONTO", "RTEIVAPORC", "IVAMONTO");
        retencion("7", "RTEICAMONTO", "RTEICAPORC", "SUBTOTAL");
        j.endArray();
    }
    if (!h.t("OBS").isEmpty()) j.value(QStringLiteral("notes"), h.t("OBS"));
    j.beginArray(QStringLiteral("invoice_lines"));
    for (const QVariantMap &m : doc.datos) {
        const Fila l{m};
        j.beginObject();
        j.raw(QStringLiteral("type_item_identification_id"), QStringLiteral("4"));
        j.value(QStringLiteral("code"), l.t("ARTICULO"));
        j.value(QStringLiteral("description"), l.t("ARTIDES"));
        j.raw(QStringLiteral("base_quantity"), l.x("CANT"));
        j.raw(QStringLiteral("invoiced_quantity"), l.x("CANT"));
        j.value(QStringLiteral("unit_measure_id"), QStringLiteral("70"));
        j.boolean(QStringLiteral("free_of_charge_indicator"), l.n("PRUNIT") == 0);
        j.raw(QStringLiteral("price_amount"), l.x("PRUNIT"));
        j.raw(QStringLiteral("line_extension_amount"), l.x("SUBTOTIT"));
        if (l.n("DTOITPORC") != 0)
            j.beginArray(QStringLiteral("allowance_charges"))
                .beginObject()
                .boolean(QStringLiteral("charge_indicator"), false)
                .value(QStringLiteral("allowance_charge_reason"), QStringLiteral("Descuento por item"))
                .raw(QStringLiteral("multiplier_factor_numeric"), l.x("DTOITPORC"))
                .raw(QStringLiteral("amount"), l.x("DTOITMONTO"))
                .raw(QStringLiteral("base_amount"), texto4(l.n("CANT") * l.n("PRUNIT")))
                .endObject()
                .endArray();
        j.beginArray(QStringLiteral("tax_totals"));
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("percent"), l.x("IVAPORC"))
            .raw(QStringLiteral("tax_amount"), l.x("IVAITMONTO"))
            .raw(QStringLiteral("taxable_amount"), texto4(l.n("SUBTOTIT")))
            .endObject();
        const auto unitario = [&](const char *id, const char *col) {
            if (l.n(col) == 0) return;
            j.beginObject()
                .raw(QStringLiteral("tax_id"), QLatin1String(id))
                .raw(QStringLiteral("unit_measure_id"), QStringLiteral("70"))
                .raw(QStringLiteral("tax_amount"), l.x(col))
                .raw(QStringLiteral("per_unit_amount"), monto(division(l.n(col), l.n("CANT"))))
                .raw(QStringLiteral("base_unit_measure"), QStringLiteral("1"))
                .endObject();
        };
        unitario("2", "CONSUMO");
        unitario("10", "IMPBOLSA");
        j.endArray();
        j.endObject();
    }
    j.endArray();
    j.endObject();
    return kCrLf + j.text();
}

} // namespace ComposicionFE

namespace ComposicionFE {

QString factura_plemsi(const DocumentoFE &doc)
{
    const Fila h{doc.datos.value(0)};
    const qlonglong id = doc.id.toLongLong();
    const bool licores = conf_facturas("ENVIAR IMPUESTO AL CONSUMO LICORES Y CIGARRILLOS EN FACTURA ELECTRONICA") == QLatin1String("SI");
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    JsonWriter j(kCrLf);
    j.beginObject();
    j.value(QStringLiteral("prefix"), h.t("PREF"));
    j.value(QStringLiteral("date"), fecha_guiones(h.v("FECHA")));
    j.value(QStringLiteral("time"), hora(h.v("HORA")));
    j.raw(QStringLiteral("number"), numero_documento(doc));
    if (doc.contingencia.trimmed() == QLatin1String("S")) {
        j.boolean(QStringLiteral("isContingency03"), true);
        j.beginObject(QStringLiteral("additionalDocumentReference"))
            .value(QStringLiteral("consecutive"), doc.prefijo + doc.numero)
            .value(QStringLiteral("issue_date"), fecha_guiones(h.v("FECHA")))
            .endObject();
    }
    const QString orden = factura(doc, "FACT_ORDENCLI");
    if (!orden.isEmpty()) j.beginObject(QStringLiteral("orderReference")).value(QStringLiteral("id_order"), orden).endObject();
    // The provider's member is the boolean.
    j.boolean(QStringLiteral("send_email"), true);

    // The buyer: the detail customer, or the invoice's; in branch mode the branch's contact data.
    const QString nit = h.t("NIT");
    const QString paciente = h.t("PACIENTE").trimmed();
    const bool detalle = conf_facturas("ENVIAR NOTIFICACION FACTURA ELECTRONICA AL CORREO DE DETALLE DEL CLIENTE") == QLatin1String("SI") &&
                         !paciente.isEmpty();
    const QString comprador = detalle ? paciente : nit;
    const bool modo_sucursal = conf_facturas("ENVIAR FACTURA ELECTRONICA AL EMAIL DE LA SUCURSAL DEL CLIENTE") == QLatin1String("SI");
    const TerceroFE t = tercero(comprador);
    const QString organizacion = (t.tipo != QLatin1String("N") && t.tipo != QLatin1String("J")) ? QStringLiteral("2") : QStringLiteral("1");
    QString correo = t.correo, direccion = enc(t.direccion), telefono = h.t("TELEFONO");
    Ciudad ciudad;
    if (modo_sucursal) {
        const SucursalFE s = sucursal(nit, h.t("SUCUR"));
        correo = s.correo;
        direccion = enc(s.direccion);
        telefono = enc(s.telefono);
        ciudad = s.ciudad.isEmpty() ? ciudad_tercero(nit) : ciudad_sucursal(nit, h.t("SUCUR"));
    }
    QString veredicto;
    if (!Tfdm::ValidarEmail(correo, &veredicto)) dialogs().warning(QStringLiteral("Error email: ") + veredicto);
    if (!modo_sucursal) ciudad = ciudad_tercero(comprador);
    QString identificacion = comprador;
    if (!detalle && conf_facturas("ENVIAR IDENTIFICACION DEL CLIENTE SIN PRIMERA LETRA EN FACTURA ELECTRONICA") == QLatin1String("SI") &&
        !nit.isEmpty() && nit.at(0) >= QLatin1Char('A') && nit.at(0) <= QLatin1Char('z'))
        identificacion = nit.mid(1);
    const QStringList direcciones = correos(correo);
    j.beginObject(QStringLiteral("customer"));
    j.value(QStringLiteral("identification_number"), identificacion);
    if (organizacion == QLatin1String("1") && !detalle) j.value(QStringLiteral("dv"), h.t("DV"));
    j.value(QStringLiteral("name"), enc(t.nombre));
    j.value(QStringLiteral("phone"), telefono);
    j.value(QStringLiteral("address"), direccion);
    j.value(QStringLiteral("email"), direcciones.value(0));
    if (direcciones.size() > 1) {
        j.beginArray(QStringLiteral("additional_email"));
        for (int i = 1; i < direcciones.size(); ++i) j.value(QString(), direcciones.at(i));
        j.endArray();
    }
    j.raw(QStringLiteral("type_document_identification_id"), numero_o_texto(t.tipo_nomfe));
    j.raw(QStringLiteral("type_organization_id"), organizacion);
    const bool r48 = t.regimen == QLatin1String("48");
    j.raw(QStringLiteral("type_regime_id"), r48 ? QStringLiteral("1") : QStringLiteral("2"));
    if (r48) j.raw(QStringLiteral("tax_id"), QStringLiteral("1"));
    j.raw(QStringLiteral("type_liability_id"), numero_o_texto(responsabilidad(t.responsabilidad.trimmed(), QStringLiteral("118"))));
    if (ciudad.pais_codigo == QLatin1String("CO"))
        j.raw(QStringLiteral("municipality_id"), numero_o_texto(ciudad.postal));
    else
        j.raw(QStringLiteral("country_id"), numero_o_texto(ciudad.pais_pt));
    j.endObject();

    const QString medio = medio_pago_dian(h.t("FORMAP"));
    j.beginObject(QStringLiteral("payment"), true)
        .raw(QStringLiteral("payment_method_id"), medio.isEmpty() ? QStringLiteral("1") : numero_o_texto(medio))
        .raw(QStringLiteral("payment_form_id"), contado(doc) ? QStringLiteral("1") : QStringLiteral("2"))
        .value(QStringLiteral("payment_due_date"), fecha_guiones(h.v("VENCE")))
        .raw(QStringLiteral("duration_measure"), h.x("DIASVENCE"))
        .endObject();

    const double extra = h.n("EXTRA"), total = h.n("TOTALFAC");
    // Both the allowance and the charge of the extra value stand on the invoice total without it.
    const double base_extra = total - extra;
    if (extra < 0 && fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("POS"),
                                        QStringLiteral("DESCUENTO DE PIE DE FACTURA COMO VALOR EXTRA DESPUES DE IVA")) == QLatin1String("SI")) {
        const double e = -extra;
        const double pct = division(e * 100, base_extra);
        j.beginArray(QStringLiteral("generalAllowances"))
            .beginObject()
            .value(QStringLiteral("allowance_charge_reason"), QStringLiteral("Valor Extra"))
            .raw(QStringLiteral("multiplier_factor_numeric"), monto4(pct))
            .raw(QStringLiteral("allowance_percent"), monto4(pct))
            .raw(QStringLiteral("amount"), monto(e))
            .raw(QStringLiteral("base_amount"), monto(base_extra))
            .endObject()
            .endArray();
    }
    if (extra > 0) {
        const double propina = conf_facturas("PORCENTAJE DE PROPINA A SUGERIR COMO VALOR EXTRA EN LA FACTURA DE VENTA").trimmed().toDouble();
        const double pct = division(extra, base_extra) * 100;
        j.beginArray(QStringLiteral("generalCharges"))
            .beginObject()
            .value(QStringLiteral("allowance_charge_reason"), propina != 0 ? QStringLiteral("Propina") : QStringLiteral("Valor Extra"))
            .raw(QStringLiteral("multiplier_factor_numeric"), monto(pct))
            .raw(QStringLiteral("amount"), monto(extra))
            .raw(QStringLiteral("base_amount"), texto(base_extra))
            .raw(QStringLiteral("charge_percent"), monto(pct))
            .endObject()
            .endArray();
    }

    // The lines, in the invoice's currency factor.
    const QVariant vf = fdm->Velmora.scalar(QStringLiteral("SELECT FACT_FACTOR FROM FACTURAS WHERE FACT_ID = ?"), {id});
    const double f = vf.isNull() ? 1.0 : vf.toDouble();
    double base_gratis = 0;
    j.beginArray(QStringLiteral("items"));
    for (const QVariantMap &m : doc.datos) {
        const Fila l{m};
        const double cant = l.n("CANT"), consumo = l.n("CONSUMO");
        QString descripcion = enc(l.t("ARTIDES"));
        if (!l.t("LOTE").isEmpty()) descripcion += QStringLiteral(" lote:") + l.t("LOTE") + QStringLiteral(" F.V.:") + l.t("VLOTE");
        j.beginObject();
        j.value(QStringLiteral("code"), l.t("ARTICULO"));
        j.value(QStringLiteral("description"), descripcion);
        j.raw(QStringLiteral("base_quantity"), l.x("CANT"));
        j.raw(QStringLiteral("invoiced_quantity"), l.x("CANT"));
        j.raw(QStringLiteral("unit_measure_id"), QStringLiteral("70"));
        j.raw(QStringLiteral("line_extension_amount"), monto(l.n("SUBTOTIT") * f + (licores ? 0.0 : consumo)));
        j.raw(QStringLiteral("price_amount"), monto(l.n("PRSINIVA") + (licores ? 0.0 : division(consumo, cant))));
        j.boolean(QStringLiteral("free_of_charge_indicator"), l.n("PRSINIVA") == 0 || l.n("DTOITPORC") == 100);
        j.raw(QStringLiteral("type_item_identification_id"), QStringLiteral("4"));
        if (con_descuento_combinado(m)) {
            const double p = parte_restante(m);
            const double bruto = cant * l.n("PRUNIT");
            j.beginArray(QStringLiteral("allowance_charges"))
                .beginObject()
                .boolean(QStringLiteral("charge_indicator"), false)
                .value(QStringLiteral("allowance_charge_reason"), QStringLiteral("Descuento por item"))
                .raw(QStringLiteral("multiplier_factor_numeric"), monto((1 - p) * 100))
                .raw(QStringLiteral("amount"), monto(bruto * (1 - p)))
                .raw(QStringLiteral("base_amount"), texto4(bruto))
                .endObject()
                .endArray();
        }
        j.beginArray(QStringLiteral("tax_totals"));
        const bool excluido = texto(fdm->Velmora.scalar(QStringLiteral("SELECT TAIV_EXCLUIDO FROM ARTICULO A, TARIFA_IVA T "
                                                                       "WHERE A.TAIV_COD = T.TAIV_COD AND ARTI_COD = ?"),
                                                        {l.t("ARTICULO")}))
                                  .trimmed() == QLatin1String("S");
        if (l.n("INALC") == 0 && !excluido) {
            QString base;
            if (l.n("DTOITPORC") == 100) {
                const double g = Rounding::round(cant * l.n("PRSINIVA"), 4, Rounding::Half::AwayFromZero);
                base_gratis += g;
                base = monto(g);
            } else {
                base = monto(l.n("SUBTOTIT") * f);
            }
            j.beginObject()
                .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
                .raw(QStringLiteral("percent"), l.x("IVAPORC"))
                .raw(QStringLiteral("tax_amount"), monto(l.n("IVAITMONTO") * f))
                .raw(QStringLiteral("taxable_amount"), base)
                .endObject();
        }
        if (l.n("INALC") != 0)
            j.beginObject()
                .raw(QStringLiteral("tax_id"), QStringLiteral("4"))
                .raw(QStringLiteral("percent"), l.x("INALCP"))
                .raw(QStringLiteral("tax_amount"), monto(l.n("INALC") * f))
                .raw(QStringLiteral("taxable_amount"), monto(l.n("SUBTOTIT") * f))
                .endObject();
        const auto unitario = [&](const char *tid, const char *col) {
            j.beginObject()
                .raw(QStringLiteral("tax_id"), QLatin1String(tid))
                .raw(QStringLiteral("unit_measure_id"), QStringLiteral("70"))
                .raw(QStringLiteral("tax_amount"), l.x(col))
                .raw(QStringLiteral("per_unit_amount"), monto(division(l.n(col), cant)))
                .raw(QStringLiteral("base_unit_measure"), l.x("CANT"))
                .endObject();
        };
        if (licores && consumo != 0) unitario("2", "CONSUMO");
        if (l.n("IMPBOLSA") != 0) unitario("10", "IMPBOLSA");
        j.endArray();
        j.endObject();
    }
    j.endArray();

    j.value(QStringLiteral("resolution"), h.t("AUTORIZACION"));
    const QString resolucion = texto(fdm->Velmora.scalar(
        QStringLiteral("SELECT 'Res. DIAN ' || AUTO_NUMERO || ' de ' || AUTO_FECHA || ' a ' || AUTO_VENCE || ' Rango del ' || PREF_PRE || "
                       "' ' || CAST(CAST(AUTO_INICIAL AS INTEGER) AS VARCHAR(8)) || ' al ' || PREF_PRE || ' ' || "
                       "CAST(CAST(AUTO_FINAL AS INTEGER) AS VARCHAR(8)) FROM AUTORIZACIONES WHERE TIDO_COD = 31 AND PREF_PRE = ? "
                       "AND AUTO_NUMERO = ?"),
        {h.t("PREF"), h.t("AUTORIZACION")}));
    j.value(QStringLiteral("resolutionText"), resolucion);
    const auto observacion = [](int n) {
        return texto(fdm->Velmora.scalar(QStringLiteral("SELECT OBFE_TEXTOP FROM OBSERVACIONES_FEL WHERE OBFE_ID = ?"), {n}));
    };
    const QString cabeza = observacion(2), pie = observacion(1), obs = h.t("OBS");
    const bool cabeza_aparte = conf_facturas("ENVIAR NOTAS DE ENCABEZADO COMO NOTAS GENERALES DE LA FACTURA") == QLatin1String("NO");
    if (!cabeza.isEmpty() && cabeza_aparte) j.value(QStringLiteral("head_note"), cabeza);
    QString notas;
    if (!cabeza.isEmpty() && !cabeza_aparte)
        notas = obs.isEmpty() ? cabeza : cabeza + QStringLiteral(" | ") + obs;
    else
        notas = obs;
    if (!notas.isEmpty()) j.value(QStringLiteral("notes"), notas);
    if (!pie.isEmpty()) j.value(QStringLiteral("foot_note"), pie);
    if (extra < 0) j.raw(QStringLiteral("allowanceTotal"), monto(-extra));
    if (extra > 0) j.raw(QStringLiteral("chargeTotal"), texto(extra));
    const double excluido_total =
        numero(fdm->Velmora.scalar(QStringLiteral("SELECT CAST(SUM(FADE_TOTAL) AS NUMERIC(18,2)) FROM FACTURAS_DETALLE FD, TARIFA_IVA T "
                                                  "WHERE FD.FACT_ID = ? AND FD.FADE_TIVA = T.TAIV_COD AND FADE_INALCM = 0 "
                                                  "AND TAIV_EXCLUIDO = 'S'"),
                                   {id}));
    const double base = h.n("SUBTOTAL") - h.n("TOTIMPBOLSA") - h.n("DTOMONTO") + h.n("ADICIONAL");
    j.raw(QStringLiteral("invoiceBaseTotal"), monto(base - (licores ? h.n("TOTCONSUMO") : 0.0)));
    j.raw(QStringLiteral("invoiceTaxExclusiveTotal"), monto(base - h.n("TOTCONSUMO") + base_gratis - excluido_total));
    j.raw(QStringLiteral("invoiceTaxInclusiveTotal"), monto(total + h.n("ADICIONAL") - extra));
    j.raw(QStringLiteral("totalToPay"), h.x("TOTALFAC"));

    // Tax totals by rate; the lines given away at 100 % join the bases of their rate.
    const auto gratis = [&](double porc, const char *incluido) {
        return fdm->Velmora.selectRow(
            QStringLiteral("SELECT CAST(SUM((FADE_CANT*FADE_PRUNIT)*FACT_FACTOR) AS NUMERIC(18,2)), CAST(SUM(FADE_IVAMONTO*FACT_FACTOR) "
                           "AS NUMERIC(18,2)) FROM FACTURAS_DETALLE FD, FACTURAS F WHERE FD.FACT_ID = F.FACT_ID AND F.FACT_ID = ? "
                           "AND (FADE_CANT <> 0) AND (FADE_DTOPORC = 100) AND (FADE_IVAPORC = ?) AND FACT_IVAINC = ?"),
            {id, porc, QLatin1String(incluido)});
    };
    j.beginArray(QStringLiteral("allTaxTotals"));
    const auto grupo = [&](const SumaIva &s, const QString &porc) {
        if (s.base == 0) return;
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("1"))
            .raw(QStringLiteral("tax_amount"), monto(s.iva))
            .raw(QStringLiteral("percent"), porc)
            .raw(QStringLiteral("taxable_amount"), monto(s.base))
            .endObject();
    };
    QStringList cero;
    for (const QVariantList &r : fdm->Velmora.select(QStringLiteral("SELECT TAIV_COD FROM TARIFA_IVA WHERE TAIV_PORC = 0 AND "
                                                                    "TAIV_COD <> '0' AND TAIV_EXCLUIDO = 'N'")))
        if (!texto(r.value(0)).trimmed().isEmpty()) cero << texto(r.value(0)).trimmed();
    SumaIva s0 = suma_iva(h.m, cero);
    if (texto(fdm->Velmora.scalar(QStringLiteral("SELECT TAIV_EXCLUIDO FROM TARIFA_IVA WHERE TAIV_COD = '0'"))).trimmed() !=
        QLatin1String("S"))
        s0.base += h.n("SUMAEX");
    grupo(s0, QStringLiteral("0"));
    for (const double porc : {19.0, 5.0}) {
        SumaIva s = suma_iva(h.m, codigos_tarifa(porc));
        const QVariantList no = gratis(porc, "N"), si = gratis(porc, "S");
        s.base += numero(no.value(0)) + numero(si.value(0)) - numero(si.value(1));
        grupo(s, texto(porc));
    }
    if (h.n("SUMAINALC") != 0)
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QStringLiteral("4"))
            .raw(QStringLiteral("tax_amount"), monto(h.n("TOTINALC")))
            .raw(QStringLiteral("percent"), QStringLiteral("8"))
            .raw(QStringLiteral("taxable_amount"), monto(h.n("SUMAINALC")))
            .endObject();
    const auto total_unitario = [&](const char *tid, const char *col) {
        j.beginObject()
            .raw(QStringLiteral("tax_id"), QLatin1String(tid))
            .raw(QStringLiteral("unit_measure_id"), QStringLiteral("70"))
            .raw(QStringLiteral("tax_amount"), h.x(col))
            .raw(QStringLiteral("base_unit_measure"), QStringLiteral("1"))
            .endObject();
    };
    if (licores && h.n("TOTCONSUMO") != 0) total_unitario("2", "TOTCONSUMO");
    if (h.n("TOTIMPBOLSA") != 0) total_unitario("10", "TOTIMPBOLSA");
    j.endArray();

    if (h.n("RTEFTEMONTO") != 0 || h.n("RTEIVAMONTO") != 0 || h.n("RTEICAMONTO") != 0) {
        const QString base_rete = monto(h.n("SUBTOTAL") - h.n("TOTCONSUMO"));
        j.beginArray(QStringLiteral("allHoldingsTaxTotals"));
        const auto retencion = [&](const char *tid, const char *valor, const char *porc, const QString &base) {
            if (h.n(valor) == 0) return;
            j.beginObject()
                .raw(QStringLiteral("tax_id"), QLatin1String(tid))
                .raw(QStringLiteral("tax_amount"), h.x(valor))
                .raw(QStringLiteral("percent"), h.x(porc))
                .raw(QStringLiteral("taxable_amount"), base)
                .endObject();
        };
        retencion("6", "RTEFTEMONTO", "RTEFTEPORC", base_rete);
        retencion("5", "RTEIVAMONTO", "RTEIVAPORC", h.x("IVAMONTO"));
        retencion("7", "RTEICAMONTO", "RTEICAPORC", base_rete);
        j.endArray();
        j.raw(QStringLiteral("finalTotalToPay"), h.x("TOTALPAGAR"));
    }
    j.endObject();
    return j.text();
}

} // namespace ComposicionFE
