#include "einvoice/piezasfe.h"
#include "platform/rounding.h"
#include "shell/dm.h"

#include <QDate>
#include <QDateTime>

namespace ComposicionFE {

QString factura(const DocumentoFE &doc, const char *columna)
{
    if (doc.familia && doc.familia->tabla != QLatin1String("FACTURAS")) return {}; // another family's id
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

// The print data's exchange rate; 1 when the column is absent or empty.
double trm_de(const QVariantMap &fila)
{
    const QVariant v = fila.value(QStringLiteral("TRM"));
    return v.isNull() ? 1.0 : v.toDouble();
}

// The invoice's currency factor; 1 when empty.
double factor_de(const DocumentoFE &doc)
{
    if (doc.familia && doc.familia->tabla != QLatin1String("FACTURAS")) return 1.0;
    const QVariant v = fdm->Velmora.scalar(QStringLiteral("SELECT FACT_FACTOR FROM FACTURAS WHERE FACT_ID = ?"), {doc.id.toLongLong()});
    return v.isNull() ? 1.0 : v.toDouble();
}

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

// The principal a line is sold for: FADE_MANDANTE, the id type (code and kind letter), its check digit.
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

DocumentoFE en_orden_del_procedimiento(const DocumentoFE &doc)
{
    DocumentoFE d = doc;
    if (!doc.datos_procedimiento.isEmpty()) d.datos = doc.datos_procedimiento;
    return d;
}

} // namespace ComposicionFE
