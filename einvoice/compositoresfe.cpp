#include "einvoice/compositoresfe.h"
#include "einvoice/proveedorfe.h"
#include "platform/dialogservice.h"
#include "printing/imprfactura.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include "shell/principal.h"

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
                                                         "T.TERC_REGIMEN, TI.TIID_CODIGO, T.TERC_DV, T.CIUD_COD, T.TERC_ZONAPOSTAL, "
                                                         "T.TERC_MATRICULA, T.TERC_EMAIL, T.TERC_CONTACTO, T.TERC_NITCONTA, T.TERC_DVDIAN "
                                                         "FROM TIPO_ID TI, TERCEROS T WHERE T.TERC_NIT = ? AND "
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
    t.codigo_id = c("TIID_CODIGO").trimmed();
    t.dv = c("TERC_DV").trimmed();
    t.ciudad = c("CIUD_COD").trimmed();
    t.postal = c("TERC_ZONAPOSTAL");
    t.matricula = c("TERC_MATRICULA").trimmed();
    t.email = c("TERC_EMAIL").trimmed();
    t.contacto = c("TERC_CONTACTO");
    t.nit_contable = c("TERC_NITCONTA").trimmed();
    t.dv_dian = c("TERC_DVDIAN").trimmed();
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

SumaIva suma_iva(const QVariantMap &fila, const QStringList &codigos, bool exige)
{
    SumaIva s;
    for (const QString &k : codigos) {
        if (exige)
            for (const QString &c : {QStringLiteral("SUMA") + k, QStringLiteral("IVA") + k})
                if (!fila.contains(c))
                    throw std::runtime_error(QStringLiteral("La tarifa de IVA %1 no tiene la columna %2 en los datos de impresión de "
                                                            "la factura; el documento no se envió.")
                                                 .arg(k, c)
                                                 .toStdString());
        s.base += numero(fila.value(QStringLiteral("SUMA") + k));
        s.iva += numero(fila.value(QStringLiteral("IVA") + k));
    }
    s.base = Rounding::round(s.base, 4, Rounding::Half::AwayFromZero);
    s.iva = Rounding::round(s.iva, 4, Rounding::Half::AwayFromZero);
    return s;
}

SumaIva suma_iva_cero(const QVariantMap &fila, bool exige)
{
    QStringList cero;
    for (const QVariantList &r : fdm->Velmora.select(QStringLiteral("SELECT TAIV_COD FROM TARIFA_IVA WHERE TAIV_PORC = 0 AND "
                                                                    "TAIV_COD <> '0' AND TAIV_EXCLUIDO = 'N'")))
        if (!texto(r.value(0)).trimmed().isEmpty()) cero << texto(r.value(0)).trimmed();
    SumaIva s = suma_iva(fila, cero, exige);
    if (texto(fdm->Velmora.scalar(QStringLiteral("SELECT TAIV_EXCLUIDO FROM TARIFA_IVA WHERE TAIV_COD = '0'"))).trimmed() !=
        QLatin1String("S"))
        s.base += numero(fila.value(QStringLiteral("SUMAEX")));
    return s;
}

SumaIva suma_iva_con_gratis(const DocumentoFE &doc, const QVariantMap &fila, double porcentaje, bool exige)
{
    const auto gratis = [&](const char *incluido) {
        return fdm->Velmora.selectRow(
            QStringLiteral("SELECT CAST(SUM((FADE_CANT*FADE_PRUNIT)*FACT_FACTOR) AS NUMERIC(18,2)), CAST(SUM(FADE_IVAMONTO*FACT_FACTOR) "
                           "AS NUMERIC(18,2)) FROM FACTURAS_DETALLE FD, FACTURAS F WHERE FD.FACT_ID = F.FACT_ID AND F.FACT_ID = ? "
                           "AND (FADE_CANT <> 0) AND (FADE_DTOPORC = 100) AND (FADE_IVAPORC = ?) AND FACT_IVAINC = ?"),
            {doc.id.toLongLong(), porcentaje, QLatin1String(incluido)});
    };
    SumaIva s = suma_iva(fila, codigos_tarifa(porcentaje), exige);
    const QVariantList no = gratis("N"), si = gratis("S");
    s.base += numero(no.value(0)) + numero(si.value(0)) - numero(si.value(1));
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

// The head (2) and foot (1) texts of the electronic invoice.
QString observacion_fel(int n)
{
    return texto(fdm->Velmora.scalar(QStringLiteral("SELECT OBFE_TEXTOP FROM OBSERVACIONES_FEL WHERE OBFE_ID = ?"), {n}));
}

// TAIV_EXCLUIDO of a VAT rate code is "S".
bool tarifa_excluida(const QString &codigo)
{
    return texto(fdm->Velmora.scalar(QStringLiteral("SELECT TAIV_EXCLUIDO FROM TARIFA_IVA WHERE TAIV_COD = ?"), {codigo.trimmed()}))
               .trimmed() == QLatin1String("S");
}

// The print data's exchange rate; 1 when the column is absent or empty.
double trm_de(const QVariantMap &fila)
{
    const QVariant v = fila.value(QStringLiteral("TRM"));
    return v.isNull() ? 1.0 : v.toDouble();
}

// The invoice's currency factor; 1 when empty.
double factor_de(const DocumentoFE &doc)
{
    const QVariant v = fdm->Velmora.scalar(QStringLiteral("SELECT FACT_FACTOR FROM FACTURAS WHERE FACT_ID = ?"), {doc.id.toLongLong()});
    return v.isNull() ? 1.0 : v.toDouble();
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
    const double f = factor_de(doc);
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
    const QString cabeza = observacion_fel(2), pie = observacion_fel(1), obs = h.t("OBS");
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
    grupo(suma_iva_cero(h.m), QStringLiteral("0"));
    for (const double porc : {19.0, 5.0}) grupo(suma_iva_con_gratis(doc, h.m, porc, false), texto(porc));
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

namespace ComposicionFE {

QString factura_dispapeles(const DocumentoFE &doc)
{
    const Fila h{doc.datos.value(0)};
    const qlonglong id = doc.id.toLongLong();
    const bool contingencia = doc.contingencia.trimmed() == QLatin1String("S");
    const auto enc = [](const QString &t) { return Tfdm::Htmlencode(t); };
    const QString nit = h.t("NIT");
    const QString consecutivo = numero_o_texto(numero_documento(doc));
    JsonWriter j(kCrLf);
    j.beginObject();
    j.value(QStringLiteral("idEmpresa"), conf_facturas("ID EMPRESA DISPAPELES"));
    j.value(QStringLiteral("usuario"), conf_facturas("USUARIO DISPAPELES"));
    j.value(QStringLiteral("contrasenia"), doc.token_clave);
    j.value(QStringLiteral("token"), doc.token_empresa);
    j.value(QStringLiteral("version"), QStringLiteral("21"));
    j.value(QStringLiteral("prefijo"), h.t("PREF"));
    j.raw(QStringLiteral("consecutivo"), consecutivo);
    j.value(QStringLiteral("fechafacturacion"), fecha_guiones(h.v("FECHA")) + QLatin1Char('T') + hora(h.v("HORA")));
    j.value(QStringLiteral("idErp"), QString());
    j.raw(QStringLiteral("CantidadLineas"), h.x("NUMITEMS"));
    // The point of sale's own customer and a contingency numbering are not sent to the authority.
    const QString nit_pv =
        texto(fdm->Velmora.scalar(QStringLiteral("SELECT TERC_NIT FROM PUNTO_VENTA WHERE PTVT_ID = ?"), {h.v("PUNTOVTA")})).trimmed();
    j.value(QStringLiteral("aplicafel"),
            (!nit_pv.isEmpty() && nit_pv == nit.trimmed()) || contingencia ? QStringLiteral("NO") : QStringLiteral("SI"));
    j.value(QStringLiteral("codigovendedor"), h.t("VENDEDOR"));
    j.value(QStringLiteral("nombrevendedor"), h.t("NOMVENDEDOR"));
    if (fdm->sucursal != 0) j.value(QStringLiteral("sucursal"), QString::number(fdm->sucursal));
    const QString orden = factura(doc, "FACT_ORDENCLI");
    if (!orden.isEmpty())
        j.beginArray(QStringLiteral("listaOrdenesCompras")).beginObject().value(QStringLiteral("ordencompra"), orden).endObject().endArray();

    // The buyer: the detail customer with its key, else the invoice's.
    const QString paciente = h.t("PACIENTE").trimmed();
    const bool detalle =
        conf_facturas("ENVIAR NOTIFICACION FACTURA ELECTRONICA AL CORREO DE DETALLE DEL CLIENTE") == QLatin1String("SI") && !paciente.isEmpty();
    const QString comprador = detalle ? paciente : nit;
    const TerceroFE t = tercero(comprador);
    const Ciudad c = ciudad_tercero(comprador);
    const QString persona = t.naturaleza == QLatin1String("N") ? QStringLiteral("2") : QStringLiteral("1");
    j.beginArray(QStringLiteral("listaAdquirentes")).beginObject();
    j.raw(QStringLiteral("tipoPersona"), persona);
    j.value(QStringLiteral("nombreCompleto"), enc(t.nombre));
    j.raw(QStringLiteral("tipoIdentificacion"), numero_o_texto(t.codigo_id));
    j.value(QStringLiteral("numeroIdentificacion"), comprador);
    if (persona == QLatin1String("1")) j.value(QStringLiteral("digitoverificacion"), h.t("DV"));
    j.raw(QStringLiteral("regimen"), QStringLiteral("48"));
    j.value(QStringLiteral("email"), t.correo);
    j.value(QStringLiteral("telefono"), h.t("TELEFONO"));
    j.value(QStringLiteral("direccion"), enc(t.direccion));
    j.value(QStringLiteral("pais"), c.pais_codigo);
    j.value(QStringLiteral("paisnombre"), c.pais_nombre);
    j.value(QStringLiteral("departamento"), c.codigo.left(2));
    j.value(QStringLiteral("nombreDepartamento"), c.departamento);
    j.value(QStringLiteral("ciudad"), c.codigo);
    j.value(QStringLiteral("descripcionCiudad"), c.ciudad);
    j.value(QStringLiteral("codigoPostal"), t.postal);
    j.value(QStringLiteral("envioPorEmailPlataforma"), QStringLiteral("email"));
    j.value(QStringLiteral("Tipoobligacion"), t.responsabilidad);
    if (!t.matricula.isEmpty()) j.value(QStringLiteral("matriculaMercantil"), t.matricula);
    j.endObject().endArray();

    const QString tipo = contingencia ? QStringLiteral("5") : c.pais_codigo == QLatin1String("CO") ? QStringLiteral("1") : QStringLiteral("4");
    j.value(QStringLiteral("tipodocumento"), tipo);
    j.raw(QStringLiteral("codigoPlantillaPdf"), tipo == QLatin1String("4") ? QStringLiteral("19") : numero_o_texto(doc.rg_plan));
    const QString tipofe = factura(doc, "FACT_TIPOFE").trimmed();
    j.value(QStringLiteral("tipoOperacion"), tipofe == QLatin1String("9") ? QStringLiteral("09") : tipofe);
    if (contingencia)
        j.beginArray(QStringLiteral("listaFacturasModificadas"))
            .beginObject()
            .value(QStringLiteral("tipoDocumentoFacturaModificada"), QStringLiteral("5"))
            .value(QStringLiteral("prefijoFacturaModificada"), h.t("PREF"))
            .raw(QStringLiteral("consecutivoFacturaModificada"), consecutivo)
            .endObject()
            .endArray();

    const double trm = trm_de(h.m), extra = h.n("EXTRA"), total = h.n("TOTALFAC");
    const bool divisa = trm != 1;
    const double bruto = h.n("SUBTOTAL") - h.n("TOTCONSUMO") - h.n("TOTIMPBOLSA") - h.n("DTOMONTO") + h.n("ADICIONAL");
    j.beginObject(QStringLiteral("pago"));
    j.value(QStringLiteral("moneda"), QStringLiteral("COP"));
    j.raw(QStringLiteral("totalimportebruto"), monto(bruto));
    j.raw(QStringLiteral("totalbaseimponible"), monto(bruto));
    j.raw(QStringLiteral("totalbaseconimpuestos"), monto(total + h.n("ADICIONAL") - extra));
    j.raw(QStringLiteral("totalfactura"), h.x("TOTALFAC"));
    j.raw(QStringLiteral("tipocompra"), contado(doc) ? QStringLiteral("1") : QStringLiteral("2"));
    j.raw(QStringLiteral("periododepagoa"), h.x("DIASVENCE"));
    j.value(QStringLiteral("fechavencimiento"), fecha_guiones(h.v("VENCE")));
    if (divisa) {
        j.value(QStringLiteral("trm"), monto(trm));
        j.value(QStringLiteral("fechaTasaCambio"), fecha_guiones(h.v("FECHA")));
        j.value(QStringLiteral("codigoMonedaCambio"), h.t("MONEDA"));
    }
    if (extra < 0) j.raw(QStringLiteral("totalDescuento"), monto(-extra));
    if (extra > 0) j.raw(QStringLiteral("totalCargos"), monto(extra));
    j.endObject();

    const QString obs = h.t("OBS"), pie = observacion_fel(1), cabeza = observacion_fel(2);
    const auto campo = [&](const QString &nombre, const QString &valor, int orden_campo) {
        j.beginObject()
            .value(QStringLiteral("nombreCampo"), nombre)
            .value(QStringLiteral("valorCampo"), valor)
            .raw(QStringLiteral("seccion"), QStringLiteral("0"))
            .raw(QStringLiteral("orden"), QString::number(orden_campo))
            .endObject();
    };
    if (divisa || !obs.isEmpty() || !pie.isEmpty() || !cabeza.isEmpty()) {
        j.beginArray(QStringLiteral("listaCamposAdicionales"));
        if (!obs.isEmpty()) campo(QStringLiteral("observacion"), obs, 0);
        if (!cabeza.isEmpty()) campo(QStringLiteral("empresa"), cabeza, 0);
        if (!pie.isEmpty()) campo(QStringLiteral("pago"), pie, 0);
        if (divisa) {
            const auto cop = [&](const char *col) { return monto(division(h.n(col), trm)); };
            campo(QStringLiteral("TotalesCop.FctConvCop"), monto(trm), 0);
            campo(QStringLiteral("TotalesCop.MonedaCop"), h.t("MONEDA"), 0);
            campo(QStringLiteral("TotalesCop.SubTotalCop"), cop("SUBTOTAL"), 0);
            campo(QStringLiteral("TotalesCop.MntDctoCop"), cop("DTOMONTO"), 0);
            campo(QStringLiteral("TotalesCop.MntRcgoCop"), cop("EXTRA"), 0);
            campo(QStringLiteral("TotalesCop.TotalBrutoFacturaCop"), cop("SUBTOTAL"), 0);
            campo(QStringLiteral("TotalesCop.TotIvaCop"), cop("IVAMONTO"), 0);
            campo(QStringLiteral("TotalesCop.TotalNetoFacturaCop"), cop("TOTALFAC"), 0);
            campo(QStringLiteral("TotalesCop.VlrPagarCop"), cop("TOTALFAC"), 0);
        }
        j.endArray();
    }
    const QString medio = medio_pago_dian(h.t("FORMAP"));
    j.beginArray(QStringLiteral("listaMediosPagos"))
        .beginObject()
        .raw(QStringLiteral("medioPago"), medio.isEmpty() ? QStringLiteral("1") : numero_o_texto(medio))
        .endObject()
        .endArray();
    // The extra value as a final discount or a charge, as a share of the invoice total without it.
    const double base_extra = total - extra;
    if (extra < 0 && fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("POS"),
                                        QStringLiteral("DESCUENTO DE PIE DE FACTURA COMO VALOR EXTRA DESPUES DE IVA")) == QLatin1String("SI"))
        j.beginArray(QStringLiteral("listaDescuentos"))
            .beginObject()
            .value(QStringLiteral("codigoDescuento"), QStringLiteral("00"))
            .raw(QStringLiteral("porcentajeDescuento"), monto(division(-extra * 100, base_extra)))
            .raw(QStringLiteral("descuento"), monto(-extra))
            .value(QStringLiteral("descripcion"), QStringLiteral("Descuento final"))
            .endObject()
            .endArray();
    if (extra > 0) {
        const double propina = conf_facturas("PORCENTAJE DE PROPINA A SUGERIR COMO VALOR EXTRA EN LA FACTURA DE VENTA").trimmed().toDouble();
        j.beginArray(QStringLiteral("listaCargos"))
            .beginObject()
            .value(QStringLiteral("codigoCargo"), QStringLiteral("01"))
            .value(QStringLiteral("descripcion"), propina != 0 ? QStringLiteral("Propina") : QStringLiteral("Valor Extra"))
            .raw(QStringLiteral("porcentajeCargo"), monto(division(extra, base_extra) * 100))
            .raw(QStringLiteral("valorCargo"), monto(extra))
            .endObject()
            .endArray();
    }

    const double f = factor_de(doc);
    j.beginArray(QStringLiteral("listaDetalle"));
    for (const QVariantMap &m : doc.datos) {
        const Fila l{m};
        const double cant = l.n("CANT");
        QString nombre = enc(l.t("ARTIDES"));
        if (!l.t("LOTE").isEmpty()) nombre += QStringLiteral("\tlote:") + l.t("LOTE") + QStringLiteral(" F.V.:") + l.t("VLOTE");
        j.beginObject();
        j.value(QStringLiteral("codigoproducto"), l.t("ARTICULO"));
        j.raw(QStringLiteral("tipocodigoproducto"), QStringLiteral("999"));
        j.value(QStringLiteral("nombreProducto"), nombre);
        if (!l.t("REFITEM").isEmpty()) j.value(QStringLiteral("referencia"), enc(l.t("REFITEM")));
        j.raw(QStringLiteral("cantidad"), l.x("CANT"));
        j.raw(QStringLiteral("unidadmedida"), QStringLiteral("94"));
        const double base = (l.n("SUBTOTIT") - l.n("ITIMPBA") - l.n("ITIMPUPM")) * f;
        j.raw(QStringLiteral("preciosinimpuestos"), monto(base));
        j.raw(QStringLiteral("preciototal"), monto(l.n("TOTAL") * f));
        // A commercial sample: no price, or given away whole; without a price it is valued at the
        // article's smallest fixed price.
        const bool regalo = l.n("DTOITPORC") == 100;
        const bool muestra = l.n("PRUNIT") == 0 || regalo;
        QString unitario = l.x("PRUNIT");
        if (muestra && !regalo) {
            const QVariant fijo = fdm->Velmora.scalar(
                QStringLiteral("SELECT MIN(PRAR_FIJO) FROM PRECIOS_ARTICULO WHERE ARTI_COD = ? AND PRAR_FIJO <> 0"), {l.t("ARTICULO")});
            unitario = fijo.isNull() || numero(fijo) == 0 ? QStringLiteral("1.00") : texto(numero(fijo));
        }
        j.raw(QStringLiteral("valorunitario"), unitario);
        if (muestra) j.raw(QStringLiteral("muestracomercial"), QStringLiteral("2")).raw(QStringLiteral("muestracomercialcodigo"), QStringLiteral("1"));
        j.raw(QStringLiteral("tipoImpuesto"), tarifa_excluida(l.t("TARIFA"))  ? QStringLiteral("2")
                                              : l.n("IVAPORC") == 0 ? QStringLiteral("3")
                                                                    : QStringLiteral("1"));
        if (divisa) {
            j.beginArray(QStringLiteral("listaCamposAdicionales"));
            campo(QStringLiteral("Vlrunitariootradivisa"), monto(division(l.n("PRUNIT"), trm)), 20);
            campo(QStringLiteral("Vlrsubtotalotradivisa"), monto(division(l.n("SUBTOTIT"), trm)), 20);
            j.endArray();
        }
        if (l.n("DTOITPORC") != 0 || l.n("DTOPORC") != 0) {
            const double p = l.n("DTOITPORC") != 0 ? l.n("DTOITPORC") + l.n("DTOPORC") : l.n("DTOPORC");
            j.beginArray(QStringLiteral("listaDescuentos"))
                .beginObject()
                .value(QStringLiteral("codigoDescuento"), QStringLiteral("00"))
                .raw(QStringLiteral("porcentajeDescuento"), monto(p))
                .raw(QStringLiteral("descuento"), monto(cant * l.n("PRUNIT") * p / 100))
                .value(QStringLiteral("descripcion"), QStringLiteral("Descuento item"))
                .endObject()
                .endArray();
        }
        j.beginArray(QStringLiteral("listaImpuestos"));
        const bool inalc = l.n("INALC") != 0;
        j.beginObject()
            .value(QStringLiteral("codigoImpuestoRetencion"), inalc ? QStringLiteral("04") : QStringLiteral("01"))
            .raw(QStringLiteral("porcentaje"), inalc ? l.x("INALCP") : l.x("IVAPORC"))
            .raw(QStringLiteral("valorImpuestoRetencion"), monto((inalc ? l.n("INALC") : l.n("IVAITMONTO")) * f))
            .raw(QStringLiteral("baseimponible"), monto(base))
            .boolean(QStringLiteral("isAutoRetenido"), false)
            .endObject();
        const auto por_unidad = [&](const char *codigo, const char *col) {
            if (l.n(col) == 0) return;
            j.beginObject()
                .value(QStringLiteral("codigoImpuestoRetencion"), QLatin1String(codigo))
                .raw(QStringLiteral("porcentaje"), QStringLiteral("0"))
                .raw(QStringLiteral("baseimponible"), monto(division(l.n(col), cant)))
                .raw(QStringLiteral("valorImpuestoRetencion"), l.x(col))
                .boolean(QStringLiteral("isAutoRetenido"), false)
                .endObject();
        };
        por_unidad("02", "CONSUMO");
        por_unidad("10", "IMPBOLSA");
        if (l.n("ITIMPBA") != 0)
            j.beginObject()
                .value(QStringLiteral("codigoImpuestoRetencion"), QStringLiteral("34"))
                .raw(QStringLiteral("porcentaje"), l.x("ITIMPBAU"))
                .raw(QStringLiteral("baseimponible"), monto(l.n("ITIMPBAC")))
                .raw(QStringLiteral("valorImpuestoRetencion"), l.x("ITIMPBA"))
                .boolean(QStringLiteral("isAutoRetenido"), false)
                .endObject();
        if (l.n("ITIMPUPM") != 0)
            j.beginObject()
                .value(QStringLiteral("codigoImpuestoRetencion"), QStringLiteral("35"))
                .raw(QStringLiteral("porcentaje"), l.x("ITIMPUPP"))
                .raw(QStringLiteral("valorImpuestoRetencion"), monto(l.n("ITIMPUPM") * f))
                .raw(QStringLiteral("baseimponible"), monto(base))
                .boolean(QStringLiteral("isAutoRetenido"), false)
                .endObject();
        j.endArray();
        j.endObject();
    }
    j.endArray();

    // The document's taxes and withholdings.
    j.beginArray(QStringLiteral("listaImpuestos"));
    const auto entrada = [&](const QString &codigo, const QList<QPair<QString, QString>> &miembros, bool autoretenido) {
        j.beginObject().value(QStringLiteral("codigoImpuestoRetencion"), codigo);
        for (const auto &m : miembros) j.raw(m.first, m.second);
        j.boolean(QStringLiteral("isAutoRetenido"), autoretenido).endObject();
    };
    const auto iva = [&](const SumaIva &s, const QString &porc) {
        if (s.base == 0) return;
        entrada(QStringLiteral("01"),
                {{QStringLiteral("valorImpuestoRetencion"), monto(s.iva)},
                 {QStringLiteral("porcentaje"), porc},
                 {QStringLiteral("baseimponible"), monto(s.base)}},
                false);
    };
    iva(suma_iva_cero(h.m, true), QStringLiteral("0"));
    iva(suma_iva(h.m, codigos_tarifa(19), true), QStringLiteral("19"));
    iva(suma_iva(h.m, codigos_tarifa(5), true), QStringLiteral("5"));
    if (h.n("SUMAINALC") != 0)
        entrada(QStringLiteral("04"),
                {{QStringLiteral("valorImpuestoRetencion"), monto(h.n("TOTINALC"))},
                 {QStringLiteral("porcentaje"), QStringLiteral("8")},
                 {QStringLiteral("baseimponible"), monto(h.n("SUMAINALC"))}},
                false);
    const QString bolsa = fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("POS"),
                                             QStringLiteral("CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR"));
    const auto cantidad = [&](const char *comparacion) {
        return numero(fdm->Velmora
                          .selectRow(QStringLiteral("SELECT SUM(FADE_CANT) FROM FACTURAS_DETALLE WHERE FACT_ID = ? AND FADE_CONSUMO <> 0 "
                                                    "AND ARTI_COD %1 ? GROUP BY ARTI_COD")
                                         .arg(QLatin1String(comparacion)),
                                     {id, bolsa})
                          .value(0));
    };
    if (h.n("TOTCONSUMO") != 0)
        entrada(QStringLiteral("02"),
                {{QStringLiteral("porcentaje"), QStringLiteral("0")},
                 {QStringLiteral("baseimponible"), monto(division(h.n("TOTCONSUMO"), cantidad("<>")))},
                 {QStringLiteral("valorImpuestoRetencion"), h.x("TOTCONSUMO")}},
                false);
    if (h.n("TOTIMPBOLSA") != 0)
        entrada(QStringLiteral("10"),
                {{QStringLiteral("porcentaje"), QStringLiteral("0")},
                 {QStringLiteral("baseimponible"), monto(division(h.n("TOTIMPBOLSA"), cantidad("=")))},
                 {QStringLiteral("valorImpuestoRetencion"), h.x("TOTIMPBOLSA")}},
                false);
    if (h.n("TOTIMPBA") != 0) {
        const QVariantList r =
            fdm->Velmora.selectRow(QStringLiteral("SELECT MAX(ITIMPBAU), SUM(ITIMPBAC) FROM IMPR_FACTURA(?, 'N')"), {id});
        entrada(QStringLiteral("34"),
                {{QStringLiteral("porcentaje"), texto(numero(r.value(0)))},
                 {QStringLiteral("baseimponible"), monto(numero(r.value(1)))},
                 {QStringLiteral("valorImpuestoRetencion"), h.x("TOTIMPBA")}},
                false);
    }
    if (h.n("TOTIMPUP") != 0) {
        const QVariantList r = fdm->Velmora.selectRow(
            QStringLiteral("SELECT SUM(FADE_TOTAL - FADE_IMPUPM - FADE_IVAMONTO), MAX(FADE_IMPUPP) FROM FACTURAS_DETALLE WHERE FACT_ID = ?"), {id});
        entrada(QStringLiteral("35"),
                {{QStringLiteral("valorImpuestoRetencion"), monto(h.n("TOTIMPUP"))},
                 {QStringLiteral("baseimponible"), monto(numero(r.value(0)))},
                 {QStringLiteral("porcentaje"), monto(numero(r.value(1)))}},
                false);
    }
    const QString base_rete = monto(h.n("SUBTOTAL") - h.n("TOTCONSUMO"));
    const auto retencion = [&](const char *codigo, const char *valor, const char *porc, const QString &base) {
        if (h.n(valor) == 0) return;
        entrada(QLatin1String(codigo),
                {{QStringLiteral("valorImpuestoRetencion"), h.x(valor)},
                 {QStringLiteral("porcentaje"), h.x(porc)},
                 {QStringLiteral("baseimponible"), base}},
                true);
    };
    retencion("06", "RTEFTEMONTO", "RTEFTEPORC", base_rete);
    retencion("05", "RTEIVAMONTO", "RTEIVAPORC", h.x("IVAMONTO"));
    retencion("07", "RTEICAMONTO", "RTEICAPORC", base_rete);
    j.endArray();
    j.endObject();
    return j.text();
}

QString factura_yabi(const DocumentoFE &doc)
{
    // The lines with the print's calculated columns (the line subtotal before its discount).
    QList<QVariantMap> filas = doc.datos;
    if (!filas.isEmpty() && !filas.first().contains(QStringLiteral("SUBTOTITLSINDTO"))) ImprFactura::calcule(filas, false);
    const Fila h{doc.datos.value(0)};
    const QString nit = h.t("NIT");
    const TerceroFE t = tercero(nit);
    const Ciudad c = ciudad_tercero(nit);
    const bool natural = t.naturaleza == QLatin1String("N");
    const auto locale = [](GraphQlWriter &g, const QString &clave, const QString &texto_local) {
        g.beginObject(clave).enumValue(QStringLiteral("locale"), QStringLiteral("ES_CO")).string(QStringLiteral("text"), texto_local).endObject();
    };
    const auto nombres = [](GraphQlWriter &g, const TerceroFE &p) {
        g.string(QStringLiteral("firstName"), p.nombre1)
            .string(QStringLiteral("secondName"), p.nombre2)
            .string(QStringLiteral("firstSurname"), p.apellido1)
            .string(QStringLiteral("secondSurname"), p.apellido2);
    };
    GraphQlWriter g;
    g.open(QStringLiteral("mutation {")).arguments(QStringLiteral("createInvoice"));
    g.beginObject(QStringLiteral("document"));
    g.string(QStringLiteral("organizationalUnitId"), doc.token_empresa);
    g.beginObject(QStringLiteral("id"))
        .number(QStringLiteral("number"), numero_documento(doc))
        .string(QStringLiteral("prefix"), h.t("PREF"))
        .endObject();
    g.beginObject(QStringLiteral("documentParties")).beginObject(QStringLiteral("accountingCustomerParty"));
    g.enumValue(QStringLiteral("additionalAccountId"), natural ? QStringLiteral("NATURAL_PERSON") : QStringLiteral("LEGAL_ENTITY"));
    g.beginObject(QStringLiteral("personId"))
        .enumValue(QStringLiteral("idType"), t.tipo_nomfe)
        .string(QStringLiteral("identifier"), nit)
        .endObject();
    g.beginObject(QStringLiteral("personName"));
    if (natural)
        nombres(g, t);
    else
        g.string(QStringLiteral("corporateName"), t.nombre);
    g.endObject();
    g.beginObject(QStringLiteral("physicalLocation"))
        .string(QStringLiteral("address"), t.direccion)
        .enumValue(QStringLiteral("country"), c.pais_codigo)
        .string(QStringLiteral("city"), c.codigo)
        .endObject();
    g.endObject().endObject();
    g.beginObject(QStringLiteral("generalInformation"))
        .enumValue(QStringLiteral("currency"), QStringLiteral("COP"))
        .string(QStringLiteral("acquirerEmail"), t.correo)
        .enumValue(QStringLiteral("operationCode"), QStringLiteral("STD"))
        .enumValue(QStringLiteral("subtypeCode"), QStringLiteral("SALES_INVOICE"))
        .endObject();
    const QString orden = factura(doc, "FACT_ORDENCLI");
    if (!orden.isEmpty()) {
        g.beginList(QStringLiteral("referencedDocuments")).beginObject();
        g.enumValue(QStringLiteral("referenceType"), QStringLiteral("ORDER_REFERENCE")).string(QStringLiteral("referenceId"), orden);
        locale(g, QStringLiteral("description"), QStringLiteral("Orden del cliente"));
        g.endObject().endList();
    }

    g.beginList(QStringLiteral("documentLines"));
    int numero_linea = 0;
    for (const QVariantMap &m : filas) {
        const Fila l{m};
        g.beginObject();
        g.number(QStringLiteral("lineId"), QString::number(++numero_linea));
        locale(g, QStringLiteral("description"), l.t("ARTIDES"));
        g.beginObject(QStringLiteral("itemDescription"));
        if (!l.t("NOMMARCA").isEmpty()) g.string(QStringLiteral("brandName"), l.t("NOMMARCA"));
        g.beginObject(QStringLiteral("standardItemId"))
            .string(QStringLiteral("id"), l.t("ARTICULO"))
            .enumValue(QStringLiteral("standardId"), QStringLiteral("TAXPAYER_STANDARD"))
            .endObject();
        const QString mandante = l.t("MANDANTE").trimmed();
        if (mandante.isEmpty()) {
            g.enumValue(QStringLiteral("incomeType"), QStringLiteral("SELF_OWNED"));
        } else {
            // Sold on behalf of a principal: the principal's own party.
            const TerceroFE p = tercero(mandante);
            g.enumValue(QStringLiteral("incomeType"), QStringLiteral("THIRD_PARTY"));
            g.beginObject(QStringLiteral("informationContentProviderParty"));
            g.beginObject(QStringLiteral("partyName"));
            if (p.tipo_nomfe == QLatin1String("NIT"))
                g.string(QStringLiteral("corporateName"), p.nombre);
            else
                nombres(g, p);
            g.endObject();
            g.beginObject(QStringLiteral("partyIdentification"))
                .enumValue(QStringLiteral("idType"), p.tipo_nomfe)
                .string(QStringLiteral("identifier"), mandante)
                .endObject();
            g.beginObject(QStringLiteral("partyTaxScheme"));
            g.beginList(QStringLiteral("taxLevelCode")).enumValue(QString(), QStringLiteral("R_99_PN")).endList();
            g.enumValue(QStringLiteral("taxScheme"), QStringLiteral("CO_01"));
            g.string(QStringLiteral("registrationName"), p.nombre);
            g.beginObject(QStringLiteral("compStringId"))
                .enumValue(QStringLiteral("idType"), p.tipo_nomfe)
                .string(QStringLiteral("identifier"), p.dv.isEmpty() ? mandante : mandante + QLatin1Char('-') + p.dv)
                .endObject();
            g.beginObject(QStringLiteral("registrationAddress"))
                .string(QStringLiteral("address"), p.direccion)
                .enumValue(QStringLiteral("country"), QStringLiteral("CO"))
                .string(QStringLiteral("city"), p.ciudad)
                .string(QStringLiteral("postalCode"), p.postal)
                .endObject();
            g.endObject().endObject();
        }
        g.endObject();
        g.string(QStringLiteral("lineExtensionAmount"), l.x("SUBTOTIT"));
        locale(g, QStringLiteral("note"), l.t("OBSITEM"));
        g.beginObject(QStringLiteral("price"))
            .string(QStringLiteral("priceAmount"), l.x("PRSINIVA"))
            .number(QStringLiteral("baseQuantity"), QStringLiteral("1"))
            .enumValue(QStringLiteral("unitCode"), QStringLiteral("CO_ZZ"))
            .enumValue(QStringLiteral("priceType"), QStringLiteral("COMMERCIAL_VALUE"))
            .endObject();
        if (l.n("PRSINIVA") == 0)
            g.beginObject(QStringLiteral("pricingReference"))
                .string(QStringLiteral("amount"), l.x("PRECIOREF"))
                .enumValue(QStringLiteral("priceType"), QStringLiteral("COMMERCIAL_VALUE"))
                .endObject();
        g.string(QStringLiteral("quantity"), l.x("CANT"));
        if (l.n("DTOITPORC") != 0)
            g.beginList(QStringLiteral("priceModifier"))
                .beginObject()
                .string(QStringLiteral("amount"), l.x("DTOITMONTO"))
                .string(QStringLiteral("baseAmount"), l.x("SUBTOTITLSINDTO"))
                .string(QStringLiteral("percentage"), l.x("DTOITPORC"))
                .boolean(QStringLiteral("chargeIndicator"), false)
                .string(QStringLiteral("reason"), QStringLiteral("Descuento por item"))
                .endObject()
                .endList();
        const bool excluida = tarifa_excluida(l.t("TARIFA"));
        if (!excluida || l.n("CONSUMO") != 0 || l.n("IMPBOLSA") != 0 || l.n("ITIMPBA") != 0 || l.n("ITIMPUPM") != 0) {
            g.beginList(QStringLiteral("taxDescription"));
            const auto tarifa = [&](const char *nombre, const char *valor, const char *porc) {
                g.beginObject()
                    .enumValue(QStringLiteral("taxName"), QLatin1String(nombre))
                    .string(QStringLiteral("taxAmount"), l.x(valor))
                    .string(QStringLiteral("roundingAmount"), QStringLiteral("0"))
                    .beginList(QStringLiteral("taxSubtotal"))
                    .beginObject()
                    .string(QStringLiteral("taxAmount"), l.x(valor))
                    .number(QStringLiteral("percent"), l.x(porc))
                    .string(QStringLiteral("taxableAmount"), l.x("SUBTOTIT"))
                    .endObject()
                    .endList()
                    .endObject();
            };
            const auto por_unidad = [&](const char *nombre, const char *col, const char *unidad) {
                if (l.n(col) == 0) return;
                g.beginObject()
                    .enumValue(QStringLiteral("taxName"), QLatin1String(nombre))
                    .string(QStringLiteral("taxAmount"), l.x(col))
                    .beginList(QStringLiteral("taxSubtotal"))
                    .beginObject()
                    .enumValue(QStringLiteral("baseUnitMeasureCode"), QLatin1String(unidad))
                    .string(QStringLiteral("baseUnitMeasureQuantity"), l.x("CANT"))
                    .string(QStringLiteral("perUnitAmount"), monto(division(l.n(col), l.n("CANT"))))
                    .string(QStringLiteral("taxAmount"), l.x(col))
                    .endObject()
                    .endList()
                    .endObject();
            };
            if (!excluida) tarifa("CO_01", "IVAITMONTO", "IVAPORC");
            por_unidad("CO_02", "CONSUMO", "CO_94");
            por_unidad("CO_22", "IMPBOLSA", "CO_94");
            por_unidad("CO_34", "ITIMPBA", "CO_GRM");
            if (l.n("ITIMPUPM") != 0) tarifa("CO_35", "ITIMPUPM", "ITIMPUPP");
            g.endList();
        }
        g.enumValue(QStringLiteral("unitCode"), QStringLiteral("CO_94"));
        g.endObject();
    }
    g.endList();

    if (h.n("DTOMONTO") != 0 || h.n("ADICIONAL") != 0 || h.n("EXTRA") != 0) {
        g.beginList(QStringLiteral("documentModifiers"));
        const auto modificador = [&](const char *valor, const char *indicador, const QString &razon) {
            g.beginObject()
                .string(QStringLiteral("amount"), h.x(valor))
                .string(QStringLiteral("baseAmount"), h.x("SUBTOTAL"))
                .enumValue(QStringLiteral("chargeIndicator"), QLatin1String(indicador))
                .number(QStringLiteral("percentage"), h.x("DTOPORC"));
            locale(g, QStringLiteral("reason"), razon);
            g.enumValue(QStringLiteral("reasonCode"), QStringLiteral("M11")).endObject();
        };
        if (h.n("DTOMONTO") != 0) modificador("DTOMONTO", "DISCOUNT", QStringLiteral("Descuento general"));
        if (h.n("EXTRA") > 0) modificador("EXTRA", "CHARGE", QStringLiteral("Valor extra"));
        g.endList();
    }
    g.beginList(QStringLiteral("taxDescription")).beginObject();
    g.enumValue(QStringLiteral("taxName"), QStringLiteral("CO_01"))
        .string(QStringLiteral("taxAmount"), h.x("IVAMONTO"))
        .string(QStringLiteral("roundingAmount"), QStringLiteral("0"));
    g.beginList(QStringLiteral("taxSubtotal"));
    for (const double porc : {19.0, 5.0, 0.0}) {
        const SumaIva s = suma_iva(h.m, codigos_tarifa(porc), true);
        if (s.base == 0) continue;
        g.beginObject()
            .string(QStringLiteral("taxAmount"), monto(s.iva))
            .number(QStringLiteral("percent"), texto(porc))
            .string(QStringLiteral("taxableAmount"), monto(s.base))
            .endObject();
    }
    g.endList().endObject().endList();
    g.beginObject(QStringLiteral("documentTotals"))
        .string(QStringLiteral("lineExtensionAmount"), h.x("SUBTOTAL"))
        .string(QStringLiteral("taxExclusiveAmount"), h.x("SUBTOTAL"))
        .string(QStringLiteral("taxInclusiveAmount"), h.x("TOTALFAC"))
        .string(QStringLiteral("allowanceTotalAmount"), h.x("DTOMONTO"))
        .string(QStringLiteral("chargeTotalAmount"), h.x("EXTRA"))
        .string(QStringLiteral("prePaidAmount"), h.x("ANTICIPO"))
        .string(QStringLiteral("payableAmount"), h.x("TOTALFAC"))
        .endObject();
    g.beginObject(QStringLiteral("paymentDescription")).beginObject(QStringLiteral("paymentMeans"));
    g.string(QStringLiteral("paymentDueDate"), fecha_guiones(h.v("VENCE")) + QLatin1Char('T') + hora(h.v("HORA")))
        .enumValue(QStringLiteral("paymentMeanCode"), QStringLiteral("CO_ZZZ"))
        .enumValue(QStringLiteral("paymentMeanId"), medio_pago_nombre(h.t("FORMAP")));
    locale(g, QStringLiteral("paymentTerms"), QStringLiteral("Credito"));
    g.endObject().endObject();
    g.endObject(); // document

    if (!h.t("OBS").isEmpty())
        g.beginList(QStringLiteral("notes"))
            .beginObject()
            .string(QStringLiteral("key"), QStringLiteral("Observaciones: "))
            .string(QStringLiteral("value"), h.t("OBS"))
            .endObject()
            .endList();
    g.beginObject(QStringLiteral("softwareDescription"))
        .string(QStringLiteral("softwareName"), QStringLiteral("Velmora"))
        .string(QStringLiteral("softwareVersion"), QStringLiteral("v.2026"))
        .endObject();
    g.beginObject(QStringLiteral("issuingSoftwareParty"))
        .string(QStringLiteral("uri"), conf_facturas("URL DEL FABRICANTE DEL SOFTWARE"))
        .enumValue(QStringLiteral("additionalAccountId"), QStringLiteral("LEGAL_ENTITY"))
        .beginObject(QStringLiteral("personId"))
        .enumValue(QStringLiteral("idType"), QStringLiteral("NIT"))
        .string(QStringLiteral("identifier"), conf_facturas("NIT DEL FABRICANTE DEL SOFTWARE"))
        .endObject()
        .beginObject(QStringLiteral("personName"))
        .string(QStringLiteral("corporateName"), conf_facturas("RAZON SOCIAL DEL FABRICANTE DEL SOFTWARE"))
        .endObject()
        .endObject();

    // What the provider answers with.
    g.selection();
    g.subselection(QStringLiteral("document")).field(QStringLiteral("uid")).field(QStringLiteral("documentUid")).field(QStringLiteral("id"));
    g.subselection(QStringLiteral("documentStatus")).field(QStringLiteral("code")).field(QStringLiteral("description")).endSelection();
    g.subselection(QStringLiteral("files")).subselection(QStringLiteral("graphicalRepresentationPdf"));
    g.field(QStringLiteral("data")).field(QStringLiteral("fileType")).field(QStringLiteral("filename"));
    g.endSelection().endSelection().endSelection();
    for (const char *lista : {"errors", "warnings", "notifications"}) {
        g.subselection(QLatin1String(lista));
        for (const char *campo : {"helpText", "id", "language", "message", "subType", "title", "type"}) g.field(QLatin1String(campo));
        g.endSelection();
    }
    g.endSelection();
    g.close(QStringLiteral("}"));
    return g.text();
}

} // namespace ComposicionFE

// ---- the XML documents of FACTURATECH and FACTURA1 ----------------------------------------------

namespace {

QString conf_general(const char *propiedad)
{
    return fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"), QLatin1String(propiedad));
}

QString conf_pos(const char *propiedad)
{
    return fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("POS"), QLatin1String(propiedad));
}

QString monto3(double v)
{
    return NumberMask::format(v, QStringLiteral("0.000"));
}

// The invoice's exchange rate by its currency: FACT_TRM when the currency has an ISO code, else 1.
struct MonedaFE
{
    QString iso;
    double trm = 1;
};
MonedaFE moneda_factura(const DocumentoFE &doc)
{
    MonedaFE m;
    const QVariantList r = fdm->Velmora.selectRow(QStringLiteral("SELECT M.TIMO_CODISO, F.FACT_TRM FROM FACTURAS F, TIPOS_MONEDA M "
                                                                 "WHERE F.FACT_ID = ? AND F.FACT_MONEDA = M.TIMO_COD"),
                                                  {doc.id.toLongLong()});
    m.iso = texto(r.value(0)).trimmed();
    if (!m.iso.isEmpty()) m.trm = numero(r.value(1));
    return m;
}

// The summed quantity and consumption tax of the invoice's lines with consumption tax, by article
// (the bag article left out), and the summed quantity of the bag article's lines.
QList<QPair<double, double>> consumo_por_articulo(const DocumentoFE &doc, const QString &bolsa)
{
    QList<QPair<double, double>> out;
    for (const QVariantList &r : fdm->Velmora.select(
             QStringLiteral("SELECT CAST(SUM(FADE_CANT) AS NUMERIC(18,4)), CAST(SUM(FADE_CONSUMO) AS NUMERIC(18,2)) FROM FACTURAS_DETALLE "
                            "WHERE FACT_ID = ? AND FADE_CONSUMO <> 0 AND ARTI_COD <> ? GROUP BY ARTI_COD"),
             {doc.id.toLongLong(), bolsa}))
        out << qMakePair(numero(r.value(0)), numero(r.value(1)));
    return out;
}
double cantidad_bolsas(const DocumentoFE &doc, const QString &bolsa)
{
    return numero(fdm->Velmora.scalar(QStringLiteral("SELECT CAST(SUM(FADE_CANT) AS NUMERIC(18,4)) FROM FACTURAS_DETALLE "
                                                     "WHERE FACT_ID = ? AND FADE_CONSUMO <> 0 AND ARTI_COD = ?"),
                                      {doc.id.toLongLong(), bolsa}));
}

// The principal a line is sold for: FADE_MANDANTE, the id type (code and kind letter), its check digit.
struct MandanteFE
{
    QString nit, tipo_cod, tipo_codigo, dv;
};
MandanteFE mandante_linea(const DocumentoFE &doc, const QVariant &item)
{
    MandanteFE m;
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT FD.FADE_MANDANTE, TI.TIID_COD, TI.TIID_CODIGO, T.TERC_DV FROM FACTURAS_DETALLE FD, TERCEROS T, TIPO_ID TI "
                       "WHERE TI.TIID_COD = T.TERC_TIPOID AND T.TERC_NIT = FD.FADE_MANDANTE AND FD.FACT_ID = ? AND FD.FADE_ITEM = ?"),
        {doc.id.toLongLong(), item});
    m.nit = texto(r.value(0)).trimmed();
    m.tipo_cod = texto(r.value(1)).trimmed();
    m.tipo_codigo = texto(r.value(2)).trimmed();
    m.dv = texto(r.value(3)).trimmed();
    return m;
}

// A text line of the print data (its article begins with four blanks or ".t"), not an item.
bool linea_de_texto(const QString &articulo)
{
    return articulo.startsWith(QLatin1String("    ")) || articulo.startsWith(QLatin1String(".t"));
}

} // namespace

namespace ComposicionFE {

QString factura_facturatech(const DocumentoFE &doc)
{
    const Fila h{doc.datos.value(0)};
    const QString nit = h.t("NIT");
    const QString n = numero_documento(doc);
    XmlWriter x;
    const auto e = [&](const char *nombre, const QString &valor) { x.element(QLatin1String(nombre), valor); };
    const auto grupo = [&](const char *nombre) { x.open(QLatin1String(nombre)); };
    const auto fin = [&](const char *nombre) { x.close(QLatin1String(nombre)); };
    const QString cop = QStringLiteral("COP");
    const QString empresa_nit = principal ? principal->nit_compania : QString();
    const QString empresa = principal ? principal->nombre_compania : QString();
    const QString empresa_dir = principal ? principal->direccion_compania : QString();
    const QString ciudad_emp = fdm->configuracion(QStringLiteral("CONTABILIDAD"), QStringLiteral("TERCEROS"),
                                                  QStringLiteral("CODIGO DE CIUDAD A SUGERIR")).trimmed();
    const QVariantList ciu = fdm->Velmora.selectRow(QStringLiteral("SELECT CIUD_DPTO, CIUD_NOM FROM CIUDADES WHERE CIUD_COD = ?"), {ciudad_emp});

    x.open(QStringLiteral("FACTURA"));
    grupo("ENC");
    e("ENC_1", QStringLiteral("INVOIC"));
    e("ENC_2", empresa_nit);
    e("ENC_3", nit);
    e("ENC_4", QStringLiteral("UBL 2.1"));
    e("ENC_5", QStringLiteral("DIAN 2.1"));
    e("ENC_6", h.t("PREF") + n);
    e("ENC_7", fecha_guiones(h.v("FECHA")));
    e("ENC_8", hora(h.v("HORA")) + QStringLiteral("-05:00"));
    // Export, contingency numbering or a normal invoice.
    const QString pais = texto(fdm->Velmora.scalar(QStringLiteral("SELECT PAIS_ID FROM TERCEROS WHERE TERC_NIT = ?"), {nit})).trimmed();
    QString tipo = QStringLiteral("01");
    if (pais != QLatin1String("169")) {
        tipo = QStringLiteral("02");
    } else {
        const QString c = texto(fdm->Velmora.scalar(
            QStringLiteral("SELECT FIRST 1 AUTO_CONTINGENCIA FROM AUTORIZACIONES WHERE PREF_PRE = ? AND CAST(AUTO_INICIAL AS INTEGER) <= ? "
                           "AND CAST(AUTO_FINAL AS INTEGER) >= ?"),
            {h.t("PREF"), n.toLongLong(), n.toLongLong()}));
        if (c.trimmed() == QLatin1String("S")) tipo = QStringLiteral("03");
    }
    e("ENC_9", tipo);
    e("ENC_10", cop);
    e("ENC_15", h.x("NUMITEMS"));
    e("ENC_20", doc.modo_debug ? QStringLiteral("2") : QStringLiteral("1"));
    e("ENC_21", QStringLiteral("10"));
    fin("ENC");

    grupo("EMI");
    e("EMI_1", conf_general("TIPO DE IDENTIFICACION DE LA COMPANIA"));
    e("EMI_2", empresa_nit);
    e("EMI_3", QStringLiteral("31"));
    e("EMI_6", empresa);
    e("EMI_7", empresa);
    e("EMI_10", empresa_dir);
    e("EMI_11", ciudad_emp.left(2));
    e("EMI_13", conf_general("CIUDAD COMPANIA"));
    e("EMI_15", QStringLiteral("CO"));
    e("EMI_19", texto(ciu.value(0)));
    e("EMI_21", QStringLiteral("Colombia"));
    e("EMI_22", conf_general("DV NIT DE LA COMPANIA"));
    e("EMI_23", ciudad_emp);
    e("EMI_24", empresa);
    grupo("TAC");
    e("TAC_1", conf_general("RESPONSABILIDADES RUT DE LA COMPANIA"));
    fin("TAC");
    grupo("DFE");
    e("DFE_1", ciudad_emp);
    e("DFE_2", ciudad_emp.left(2));
    e("DFE_3", QStringLiteral("CO"));
    e("DFE_4", conf_general("CODIGO ZONA POSTAL COMPANIA"));
    e("DFE_5", QStringLiteral("Colombia"));
    e("DFE_6", texto(ciu.value(0)));
    e("DFE_7", texto(ciu.value(1)));
    e("DFE_8", empresa_dir);
    fin("DFE");
    grupo("ICC");
    e("ICC_1", conf_general("NUMERO MATRICULA MERCANTIL DE LA COMPANIA"));
    e("ICC_9", h.t("PREF"));
    fin("ICC");
    grupo("CDE");
    e("CDE_1", QStringLiteral("1"));
    e("CDE_2", conf_facturas("NOMBRE Y CARGO ENCARGADO FACTURACION"));
    e("CDE_3", conf_facturas("TELEFONO ENCARGADO FACTURACION"));
    e("CDE_4", conf_facturas("CORREO ELECTRONICO ENCARGADO FACTURACION"));
    fin("CDE");
    const QString regimen = conf_general("TIPO DE REGIMEN IVA/INC DE LA COMPANIA");
    grupo("GTE");
    e("GTE_1", regimen);
    e("GTE_2", regimen == QLatin1String("01") ? QStringLiteral("IVA") : QStringLiteral("INC"));
    fin("GTE");
    fin("EMI");

    // The buyer; its name may come from the observations ("NOMBRE:" name ":").
    const TerceroFE t = tercero(nit);
    const Ciudad c = ciudad_tercero(nit);
    const bool juridica = t.naturaleza == QLatin1String("J");
    QString nombre = t.nombre;
    const QString obs = h.t("OBS");
    if (conf_facturas("ENVIAR NOMBRE DEL CLIENTE EN OBSERVACIONES EN FACTURA ELECTRONICA") == QLatin1String("SI")) {
        const int p = obs.indexOf(QLatin1String("NOMBRE:"));
        const int q = p < 0 ? -1 : obs.indexOf(QLatin1Char(':'), p + 7);
        if (q >= 0) nombre = obs.mid(p + 7, q - p - 7);
    }
    const QString nombre_xml = Tfdm::Htmlencode(nombre);
    const auto escapado = [&](const char *tag) { x.raw(QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), nombre_xml)); };
    grupo("ADQ");
    e("ADQ_1", juridica ? QStringLiteral("1") : QStringLiteral("2"));
    e("ADQ_2", nit);
    e("ADQ_3", t.codigo_id);
    escapado("ADQ_6");
    escapado("ADQ_7");
    if (!juridica) {
        e("ADQ_8", unido(t.nombre1, t.nombre2));
        e("ADQ_9", unido(t.apellido1, t.apellido2));
        e("ADQ_24", nit);
    }
    e("ADQ_10", h.t("DIRECCION"));
    e("ADQ_11", c.codigo.left(2));
    e("ADQ_13", c.ciudad);
    e("ADQ_14", t.postal);
    e("ADQ_15", c.pais_codigo);
    e("ADQ_19", c.departamento);
    e("ADQ_21", c.pais_nombre);
    e("ADQ_22", h.t("DV"));
    e("ADQ_23", c.codigo);
    grupo("TCR");
    e("TCR_1", t.responsabilidad);
    fin("TCR");
    grupo("ILA");
    escapado("ILA_1");
    e("ILA_2", nit);
    e("ILA_3", t.codigo_id);
    e("ILA_4", h.t("DV"));
    fin("ILA");
    grupo("DFA");
    e("DFA_1", c.pais_codigo);
    e("DFA_2", c.codigo.left(2));
    e("DFA_3", t.postal);
    e("DFA_4", c.codigo);
    e("DFA_5", c.pais_nombre);
    e("DFA_6", c.departamento);
    e("DFA_7", c.ciudad);
    e("DFA_8", h.t("DIRECCION"));
    fin("DFA");
    grupo("ICR");
    e("ICR_1", t.matricula);
    fin("ICR");
    grupo("CDA");
    e("CDA_1", QStringLiteral("1"));
    e("CDA_2", h.t("CONTACTO"));
    e("CDA_3", h.t("TELEFONO"));
    e("CDA_4", t.email);
    fin("CDA");
    grupo("GTA");
    e("GTA_1", QStringLiteral("01"));
    e("GTA_2", QStringLiteral("IVA"));
    fin("GTA");
    fin("ADQ");

    if (h.n("DTOMONTO") > 0) {
        grupo("DSC");
        e("DSC_1", QStringLiteral("1"));
        e("DSC_2", h.x("DTOPORC"));
        e("DSC_3", h.x("DTOMONTO"));
        e("DSC_4", cop);
        e("DSC_5", QStringLiteral("01"));
        e("DSC_6", QStringLiteral("Descuento general"));
        e("DSC_7", h.x("SUBTOTAL"));
        e("DSC_8", cop);
        fin("DSC");
    }
    const double neto = h.n("SUBTOTAL") - h.n("DTOMONTO") - h.n("TOTCONSUMO") - h.n("TOTIMPBOLSA");
    grupo("TOT");
    e("TOT_1", monto(neto));
    e("TOT_2", cop);
    e("TOT_3", monto(neto));
    e("TOT_4", cop);
    e("TOT_5", monto(h.n("TOTALFAC")));
    e("TOT_6", cop);
    e("TOT_7", monto(h.n("TOTALFAC") + h.n("DTOMONTO")));
    e("TOT_8", cop);
    fin("TOT");

    const QVariantList res = fdm->Velmora.selectRow(
        QStringLiteral("SELECT AUTO_FECHA, AUTO_VENCE, AUTO_INICIAL, AUTO_FINAL FROM AUTORIZACIONES WHERE TIDO_COD = 31 AND PREF_PRE = ? "
                       "AND AUTO_NUMERO = ?"),
        {h.t("PREF"), h.t("AUTORIZACION")});
    grupo("DRF");
    e("DRF_1", h.t("AUTORIZACION"));
    e("DRF_2", fecha_guiones(res.value(0)));
    e("DRF_3", fecha_guiones(res.value(1)));
    e("DRF_4", h.t("PREF"));
    e("DRF_5", sin_ceros(texto(res.value(2))));
    e("DRF_6", sin_ceros(texto(res.value(3))));
    fin("DRF");

    // Taxes: the VAT group always, the other taxes and the withholdings when they have an amount.
    const auto tim = [&](bool retencion, double valor) {
        grupo("TIM");
        e("TIM_1", retencion ? QStringLiteral("true") : QStringLiteral("false"));
        e("TIM_2", monto(valor));
        e("TIM_3", cop);
    };
    const auto imp = [&](const QStringList &valores) {
        // IMP_1 .. in order; an empty value leaves its element out (IMP_6 of the per-unit taxes).
        grupo("IMP");
        static const char *const nombres[] = {"IMP_1", "IMP_2", "IMP_3", "IMP_4", "IMP_5", "IMP_6", "IMP_7", "IMP_8", "IMP_9"};
        for (int i = 0; i < valores.size() && i < 9; ++i)
            if (!valores.at(i).isNull()) e(nombres[i], valores.at(i));
        fin("IMP");
    };
    tim(false, h.n("IVAMONTO"));
    if (h.n("SUMAEX") != 0)
        imp({QStringLiteral("01"), monto(h.n("SUMAEX")), cop, QStringLiteral("0.00"), cop, QStringLiteral("0.00")});
    const auto iva = [&](const SumaIva &s, const char *tasa) {
        if (s.base != 0) imp({QStringLiteral("01"), monto(s.base), cop, monto(s.iva), cop, QLatin1String(tasa)});
    };
    iva(suma_iva(h.m, codigos_tarifa(19), true), "19.00");
    iva(suma_iva(h.m, codigos_tarifa(5), true), "5.00");
    const QStringList dieciseis = codigos_tarifa(16);
    iva(suma_iva(h.m, dieciseis.mid(0, 1), true), "16.00");
    fin("TIM");
    const QString bolsa = conf_pos("CODIGO ARTICULO PARA LAS BOLSAS DE EMPAQUE A FACTURAR");
    if (h.n("TOTCONSUMO") != 0) {
        tim(false, h.n("TOTCONSUMO"));
        for (const auto &a : consumo_por_articulo(doc, bolsa))
            imp({QStringLiteral("02"), texto(a.first), cop, texto(a.second), cop, QString(), texto(a.first), QStringLiteral("94"),
                 monto(division(a.second, a.first))});
        fin("TIM");
    }
    if (h.n("TOTIMPBOLSA") != 0) {
        const double b = cantidad_bolsas(doc, bolsa);
        tim(false, h.n("TOTIMPBOLSA"));
        imp({QStringLiteral("22"), texto(b), cop, monto(h.n("TOTIMPBOLSA")), cop, QString(), texto(b), QStringLiteral("94"),
             monto(division(h.n("TOTIMPBOLSA"), b))});
        fin("TIM");
    }
    if (h.n("RTEFTEMONTO") != 0) {
        const bool con_consumo = conf_facturas("INCLUIR IMPOCONSUMO EN BASE DE LA RETENCION EN LA FUENTE") == QLatin1String("SI");
        tim(true, h.n("RTEFTEMONTO"));
        imp({QStringLiteral("06"), monto(con_consumo ? h.n("SUBTOTAL") : h.n("SUBTOTAL") - h.n("TOTCONSUMO")), cop, monto(h.n("RTEFTEMONTO")),
             cop, monto4(h.n("RTEFTEPORC"))});
        fin("TIM");
    }
    if (h.n("RTEIVAMONTO") != 0) {
        tim(true, h.n("RTEIVAMONTO"));
        imp({QStringLiteral("05"), monto(h.n("IVAMONTO")), cop, monto(h.n("RTEIVAMONTO")), cop, monto(h.n("RTEIVAPORC"))});
        fin("TIM");
    }
    if (h.n("RTEICAMONTO") != 0) {
        tim(true, h.n("RTEICAMONTO"));
        imp({QStringLiteral("07"), monto(h.n("SUBTOTAL")), cop, monto(h.n("RTEICAMONTO")), cop, monto4(h.n("RTEICAPORC") / 10)});
        fin("TIM");
    }

    const MonedaFE moneda = moneda_factura(doc);
    const double trm = moneda.trm;
    if (trm != 0 && trm != 1) {
        double sum_dtoit = 0;
        for (const QVariantMap &m : doc.datos) sum_dtoit += numero(m.value(QStringLiteral("DTOITMONTO"))) * numero(m.value(QStringLiteral("CANT")));
        const auto d = [&](double v) { return monto(division(v, trm)); };
        grupo("TDC");
        e("TDC_1", moneda.iso);
        e("TDC_3", texto4(trm));
        grupo("TDCE");
        e("TDCE_1", d(h.n("SUBTOTAL") + sum_dtoit));
        e("TDCE_2", d(sum_dtoit));
        e("TDCE_3", QStringLiteral("0.00"));
        e("TDCE_4", d(h.n("SUBTOTAL")));
        e("TDCE_5", d(h.n("IVAMONTO")));
        e("TDCE_6", d(h.n("TOTCONSUMO")));
        e("TDCE_7", d(h.n("TOTIMPBOLSA")));
        e("TDCE_8", QStringLiteral("0.00"));
        e("TDCE_9", d(h.n("IVAMONTO") + h.n("TOTCONSUMO") + h.n("TOTIMPBOLSA")));
        e("TDCE_10", d(h.n("TOTALFAC") + h.n("EXTRA") + h.n("ADICIONAL") - h.n("DTOMONTO")));
        e("TDCE_11", d(h.n("DTOMONTO")));
        e("TDCE_12", d(h.n("EXTRA") + h.n("ADICIONAL")));
        e("TDCE_13", d(h.n("TOTALFAC")));
        e("TDCE_14", d(h.n("RTEFTEMONTO")));
        e("TDCE_15", d(h.n("RTEIVAMONTO")));
        e("TDCE_16", d(h.n("RTEICAMONTO")));
        e("TDCE_17", d(h.n("ANTICIPO")));
        fin("TDCE");
        fin("TDC");
    }

    const QString medio = texto(fdm->Velmora.scalar(QStringLiteral("SELECT M.MEPA_ID FROM MEDIOS_PAGO_DIAN M, FORMAS_PAGO F "
                                                                   "WHERE F.FOPA_CODDIAN = M.MEPA_ID AND F.FOPA_NOM = ?"),
                                                    {h.t("FORMAP")}))
                            .trimmed();
    grupo("MEP");
    e("MEP_1", medio.isEmpty() ? QStringLiteral("1") : medio);
    e("MEP_2", contado(doc) ? QStringLiteral("1") : QStringLiteral("2"));
    e("MEP_3", fecha_guiones(h.v("VENCE")));
    fin("MEP");

    int item = 0;
    for (const QVariantMap &m : doc.datos) {
        const Fila l{m};
        if (linea_de_texto(l.t("ARTICULO"))) continue;
        grupo("ITE");
        e("ITE_1", QString::number(++item));
        e("ITE_3", monto(l.n("CANT")));
        e("ITE_4", QStringLiteral("94"));
        e("ITE_5", monto(l.n("SUBTOTIT")));
        e("ITE_6", cop);
        e("ITE_7", monto3(l.n("PRSINIVA")));
        e("ITE_8", cop);
        e("ITE_11", l.t("ARTIDES"));
        e("ITE_18", l.t("ARTICULO"));
        e("ITE_19", monto(l.n("TOTAL")));
        e("ITE_20", cop);
        e("ITE_21", monto(l.n("TOTAL")));
        e("ITE_22", cop);
        e("ITE_27", l.x("CANT"));
        e("ITE_28", QStringLiteral("94"));
        if (l.n("PRSINIVA") == 0) {
            grupo("IPA");
            e("IPA_1", QStringLiteral("01"));
            e("IPA_2", l.n("PRUNIT") == 0 ? QStringLiteral("1.00") : monto(l.n("PRUNIT")));
            e("IPA_3", cop);
            fin("IPA");
        }
        grupo("IAE");
        e("IAE_1", l.t("ARTICULO"));
        e("IAE_2", QStringLiteral("999"));
        fin("IAE");
        if (!l.t("LOTE").isEmpty()) {
            grupo("IEI");
            e("IEI_1", QStringLiteral("Lote"));
            e("IEI_2", l.t("LOTE"));
            fin("IEI");
        }
        if (l.n("DTOITMONTO") != 0) {
            grupo("IDE");
            e("IDE_1", QStringLiteral("false"));
            e("IDE_2", monto(l.n("CANT") * l.n("DTOITMONTO")));
            e("IDE_3", cop);
            e("IDE_6", monto(l.n("DTOITPORC")));
            e("IDE_7", monto(l.n("CANT") * l.n("PRSINIVA")));
            fin("IDE");
        }
        const MandanteFE md = mandante_linea(doc, l.v("ITEM"));
        if (!md.nit.isEmpty()) {
            grupo("CMI");
            e("CMI_1", md.nit);
            e("CMI_2", md.tipo_cod);
            e("CMI_3", md.dv);
            fin("CMI");
        }
        const auto tii = [&](double valor, const QStringList &iim) {
            static const char *const nombres[] = {"IIM_1", "IIM_2", "IIM_3", "IIM_4", "IIM_5", "IIM_6", "IIM_7", "IIM_8", "IIM_9", "IIM_10"};
            grupo("TII");
            e("TII_1", monto(valor));
            e("TII_2", cop);
            e("TII_3", QStringLiteral("false"));
            grupo("IIM");
            for (int i = 0; i < iim.size() && i < 10; ++i)
                if (!iim.at(i).isNull()) e(nombres[i], iim.at(i));
            fin("IIM");
            fin("TII");
        };
        if (l.n("SUBTOTIT") != 0 || (l.n("CONSUMO") == 0 && l.n("IMPBOLSA") == 0))
            tii(l.n("IVAITMONTO"), {QStringLiteral("01"), monto(l.n("IVAITMONTO")), cop, monto(l.n("SUBTOTIT")), cop, monto(l.n("IVAPORC"))});
        const auto unitario = [&](const char *codigo, double valor) {
            tii(valor, {QLatin1String(codigo), monto(valor), cop, QStringLiteral("0.00"), cop, QString(), l.x("CANT"), QStringLiteral("94"),
                        monto(division(valor, l.n("CANT"))), cop});
        };
        if (l.n("CONSUMO") != 0) unitario("02", l.n("CONSUMO"));
        if (l.n("IMPBOLSA") != 0) unitario("22", l.n("IMPBOLSA"));
        if (l.n("INALC") != 0)
            tii(l.n("INALC"), {QStringLiteral("04"), monto(l.n("INALC")), cop, monto(l.n("SUBTOTIT")), cop, QStringLiteral("8.00")});
        fin("ITE");
    }

    const QString orden = factura(doc, "FACT_ORDENCLI");
    if (!orden.isEmpty()) {
        grupo("ORC");
        e("ORC_1", orden);
        e("ORC_2", h.t("FECHA"));
        e("ORC_3", orden);
        fin("ORC");
    }
    grupo("NOT");
    e("NOT_1", QStringLiteral("Codigo:") + h.t("VENDEDOR") + QLatin1Char('|') + h.t("NOMVENDEDOR"));
    fin("NOT");
    if (!obs.isEmpty()) {
        grupo("NOT");
        e("NOT_1", obs);
        fin("NOT");
    }
    x.close(QStringLiteral("FACTURA"));
    return x.text() + kCrLf;
}

} // namespace ComposicionFE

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
