#include "einvoice/compositoresfe.h"
#include "platform/rounding.h"
#include "shell/dm.h"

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

Ciudad ciudad_tercero(const QString &nit)
{
    Ciudad c;
    const QVariantMap r = fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM CIUDAD_TERCERO(?)"), {nit}).value(0);
    c.ciudad = texto(r.value(QStringLiteral("CIU")));
    c.departamento = texto(r.value(QStringLiteral("DPTO")));
    c.codigo = texto(r.value(QStringLiteral("CODCIU")));
    c.pais_codigo = texto(r.value(QStringLiteral("PAISCOD")));
    c.pais_nombre = texto(r.value(QStringLiteral("PAISNOM")));
    c.postal = texto(r.value(QStringLiteral("CODPT")));
    return c;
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
