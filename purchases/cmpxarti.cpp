/*
 * Fetches the purchase rows of one article over a date range and completes each with its document
 * kind and line total. abra has to come first, as it sets the article and dates that lea passes to
 * the query; a caller may change them in between. tipo and id then read the loaded rows by index,
 * giving 0 outside them.
 */
#include "purchases/cmpxarti.h"

#include "catalog/dmart.h"
#include "platform/dberror.h"
#include "shell/dm.h"

Tcmpxarti::Tcmpxarti(QObject *parent) : QObject(parent), filas(this, &fdm->Velmora)
{
    filas.setObjectName(QStringLiteral("filas"));
    fdm->ConfigurarProviders(this);
    filas.setCommandText(QStringLiteral("SELECT * FROM COMPRAS_ARTICULO_DETALLE(?, ?, ?)"));
    filas.addCalculatedField(QStringLiteral("TIPODOC"));
    filas.addCalculatedField(QStringLiteral("TOTAL"), QMetaType::Double);
}

QDate Tcmpxarti::desde_defecto(const QDate &hoy)
{
    // Going back 360 days and then to day 1 keeps whole months: 2023-12-15 gives 2022-12-20 and so
    // 2022-12-01, while 2023-12-31 gives 2023-01-05 and so 2023-01-01.
    const QDate d = hoy.addDays(-360);
    return QDate(d.year(), d.month(), 1);
}

QDate Tcmpxarti::hasta_defecto(const QDate &hoy)
{
    return QDate(hoy.year(), hoy.month(), hoy.daysInMonth());
}

QString Tcmpxarti::tipo_documento(int tipo)
{
    return tipo == 21 ? QStringLiteral("FACTURA") : tipo == 23 ? QStringLiteral("ORDENCMP") : QString();
}

void Tcmpxarti::abra()
{
    articulo = fdm->articulo_consulta.trimmed();
    descripcion = fdmart && !articulo.isEmpty() ? fdmart->desc_articulo(articulo) : QString();
    // Cleared once read, so that a later opening without a new request starts with no article.
    fdm->articulo_consulta.clear();
    const QDate hoy = QDate::currentDate();
    desde = desde_defecto(hoy);
    hasta = hasta_defecto(hoy);
}

void Tcmpxarti::lea()
{
    FbConnection::guarded([&] {
        filas.close();
        filas.setParams({articulo, desde, hasta});
        filas.open();
        filas.fetchAll();
        for (int i = 0; i < filas.recordCount(); ++i) {
            filas.setRecNo(i);
            filas.edit();
            filas.setValue(QStringLiteral("TIPODOC"), tipo_documento(filas.value(QStringLiteral("TIPO")).toInt()));
            filas.setValue(QStringLiteral("TOTAL"), filas.value(QStringLiteral("CANT")).toDouble() * filas.value(QStringLiteral("NETO")).toDouble());
            filas.post();
        }
        // The loop leaves the cursor on the last row; an empty result has no row to return to.
        if (filas.recordCount()) filas.setRecNo(0);
    });
}

int Tcmpxarti::tipo(int fila) const
{
    return fila < 0 || fila >= filas.recordCount() ? 0 : filas.rowValue(fila, filas.fieldIndex(QStringLiteral("TIPO"))).toInt();
}

int Tcmpxarti::id(int fila) const
{
    return fila < 0 || fila >= filas.recordCount() ? 0 : filas.rowValue(fila, filas.fieldIndex(QStringLiteral("IDFACT"))).toInt();
}
