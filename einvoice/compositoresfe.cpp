/*
 * Turns database values and print-data rows into the texts and amounts that provider documents are
 * built from. One group of functions only formats or calculates; the other looks up parties,
 * branches, cities, payment forms and VAT codes through fdm->Velmora, so fdm must be set before
 * those are called. Lookup results pass through texto, which makes a null column an empty text,
 * and calculations read columns through numero, which makes it 0. Apart from constant tables and
 * patterns nothing is kept between calls, so a repeated lookup queries again.
 */
#include "einvoice/compositoresfe.h"
#include "einvoice/proveedorfe.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"

#include <QRegularExpression>
#include <stdexcept>

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace ComposicionFE {

QString texto(const QVariant &v)
{
    // Null is handled before the type switch, because a null number would otherwise come out as
    // "0" instead of an empty text.
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return NumberMask::plain(v.toDouble(), 6);
    // Month and day are padded to two digits, which fixes the positions that fecha_guiones cuts
    // by.
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("H:mm:ss"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
    default: return v.toString();
    }
}

QString fecha_guiones(const QVariant &fecha)
{
    const QString t = texto(fecha);
    // The pieces are cut by position, so a date-time loses its time and a date already joined by
    // "-" comes out the same. A shorter text, such as the empty one of a null date, is returned
    // whole.
    if (t.size() < 10) return t;
    return t.mid(0, 4) + QLatin1Char('-') + t.mid(5, 2) + QLatin1Char('-') + t.mid(8, 2);
}

QString sin_ceros(const QString &numero)
{
    // The conversion also fails on empty text and on a number beyond 64 bits; both come back
    // trimmed, the latter with its leading zeros. "000" gives "0".
    bool ok = false;
    const qlonglong n = numero.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : numero.trimmed();
}

QString sin_separadores(const QString &valor)
{
    // Each character is replaced by one blank, so the length stays the same and CR LF becomes two
    // blanks.
    QString v = valor;
    for (QChar &c : v)
        if (c == QLatin1Char('|') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
    return v;
}

QString sin_separadores_registro(const QString &valor)
{
    QString v = sin_separadores(valor);
    v.replace(QLatin1Char('%'), QLatin1Char(' '));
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
    // The columns are read by position, so the order of the SELECT and the indexes below must
    // change together. An index beyond the row gives an invalid value and so an empty member.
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
    // Columns are read by name, so their order in the procedures is free; an absent column, or no
    // row, leaves the member empty.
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
    // A date-time gives only its time part; a value that holds no valid time gives an empty text.
    const QTime t = h.typeId() == QMetaType::QDateTime ? h.toDateTime().time() : h.toTime();
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

double division(double a, double b)
{
    // The zero test keeps infinity and NaN, which JSON cannot express, out of the amounts.
    return b == 0 ? 0.0 : a / b;
}

QString numero_o_texto(const QString &codigo)
{
    // A leading zero makes no JSON number ("050021" goes quoted).
    static const QRegularExpression n(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?$"));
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
    // Tells a nit without a row from a third party whose columns are null, since both leave the
    // texts empty.
    t.existe = !r.isEmpty();
    // Codes are trimmed because callers compare them exactly: a padded "N " would not count as a
    // natural person. Names and addresses keep their blanks.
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
    // Only the first six characters of CLSU_MATRICULA are taken, and the values below follow the
    // order of the SELECT.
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
    // The test is isNull, not isEmpty: a caller that passes an empty but non-null text gets an
    // empty result for unknown codes, while leaving the argument out returns the code itself.
    return otro.isNull() ? resprut : otro;
}

QStringList correos(const QString &t)
{
    if (!t.contains(QLatin1Char(';'))) return {t};
    QStringList out;
    for (const QString &parte : t.split(QLatin1Char(';'))) {
        // Trimming first keeps a blank beside ";" from adding an empty entry: "A; B C" gives A, B
        // and C. An empty part is kept as an empty entry, so "A;;B" gives three entries, and so
        // does "A;B;".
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

BasesIva bases_iva(const QVariantMap &fila)
{
    BasesIva b;
    // The prefix alone decides: SUMA1 goes to suma under "1" and IVA1 to iva under "1", but a
    // column like IVAPORC also lands in iva, under "PORC". Callers therefore have to ask for exact
    // codes.
    for (auto i = fila.cbegin(); i != fila.cend(); ++i) {
        if (i.key().startsWith(QLatin1String("SUMA"))) b.suma.insert(i.key().mid(4), numero(i.value()));
        if (i.key().startsWith(QLatin1String("IVA"))) b.iva.insert(i.key().mid(3), numero(i.value()));
    }
    return b;
}

SumaIva suma_iva(const BasesIva &bases, const QStringList &codigos, bool exige)
{
    SumaIva s;
    for (const QString &k : codigos) {
        // Both columns of a code are checked before either is added. Without exige a missing
        // column counts as 0.
        if (exige)
            for (const QString &c : {QStringLiteral("SUMA") + k, QStringLiteral("IVA") + k})
                if (!(c.startsWith(QLatin1Char('S')) ? bases.suma.contains(k) : bases.iva.contains(k)))
                    throw std::runtime_error(QStringLiteral("La tarifa de IVA %1 no tiene la columna %2 en los datos de impresión de "
                                                            "la factura; el documento no se envió.")
                                                 .arg(k, c)
                                                 .toStdString());
        s.base += bases.suma.value(k);
        s.iva += bases.iva.value(k);
    }
    // Rounding comes after the whole sum, so fractions beyond four decimals in the single columns
    // still add up.
    s.base = Rounding::round(s.base, 4, Rounding::Half::AwayFromZero);
    s.iva = Rounding::round(s.iva, 4, Rounding::Half::AwayFromZero);
    return s;
}

bool con_descuento_combinado(const QVariantMap &fila)
{
    // The percentages themselves are tested, not the rounded share: a discount of 0.001 counts
    // here, although parte_restante rounds its 0.99999 to 1.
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
        // Discounts are applied one after another, not added: 10 and 5 leave 0.9 * 0.95 = 0.855,
        // not 0.85. A null or absent column gives a factor of 1.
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
    // A code that is not a whole number, or lies outside 1 to 8, returns codigo 0 and invalid
    // values.
    if (!ok || k < 1 || k > 8) return b;
    b.codigo = k;
    // Base and VAT stay QVariant, so a caller can tell a missing column from an amount of 0.
    b.base = fila.value(QStringLiteral("SUMA%1").arg(k));
    b.iva = fila.value(QStringLiteral("IVA%1").arg(k));
    return b;
}

double precio_sin_iva(double prunit, double cantidad, double consumo, double iva_porc, bool impuestos_incluidos)
{
    if (!impuestos_incluidos) return prunit;
    // With a price of 1250, a consumption tax of 120 over 2 units and 19 % VAT: 1250 - 60 = 1190,
    // and 1190 / 1.19 = 1000. The tax comes off first because the VAT was not charged on it.
    return division(prunit - division(consumo, cantidad), 1 + iva_porc / 100);
}

} // namespace ComposicionFE
