/*
 * Reads the data behind a customer's sales by article, as short calls over stored procedures and
 * shared lists. Branch 0 stands for all branches: agencias offers it first and ventas passes it
 * on.
 */
#include "salesforce/ventasarticulo.h"

#include "catalog/consultasarticulo.h"
#include "platform/fbconnection.h"
#include "shell/listas.h"

QPair<QDate, QDate> VentasArticulo::rango(const QDate &hoy)
{
    return ConsultasArticulo::rango_ventas_cliente(hoy);
}

QList<QPair<QString, int>> VentasArticulo::agencias(int sucursal_usuario)
{
    QList<QPair<QString, int>> l;
    if (sucursal_usuario != 0) return l;
    // Goes in ahead of the read so that it is the first item, the one a combo starts on.
    l << qMakePair(QStringLiteral("Todas"), 0);
    FbConnection::guarded([&] {
        for (const ParCodigo &r : Listas::sucursales(Listas::Orden::Codigo, true)) l << qMakePair(r.nombre, r.codigo.toInt());
    });
    return l;
}

bool VentasArticulo::ventas(ClientDataSet &ds, const QString &nit, const QDate &desde, const QDate &hasta, int sucursal)
{
    return Listas::abra(ds, QStringLiteral("SELECT * FROM VENTAS_ARTICULO_CLIENTE(?, ?, ?, 'N', ?) ORDER BY ARTICULO"),
                        {nit, desde, hasta, sucursal});
}

bool VentasArticulo::detalle(ClientDataSet &ds, const QString &articulo, const QDate &desde, const QDate &hasta, const QString &nit)
{
    return Listas::abra(ds, QStringLiteral("SELECT * FROM DETALLE_VENTAS_ARTICULO(?, ?, ?, ?) ORDER BY FECDOC, TIPO, ID"),
                        {articulo, desde, hasta, nit});
}

int VentasArticulo::tipo_documento(const QString &tipo)
{
    // Blanks around the kind are ignored, so a padded FACTVENT still gives 31; an empty kind gives
    // 33.
    return tipo.trimmed() == QLatin1String("FACTVENT") ? 31 : 33;
}

QString VentasArticulo::abra(const QString &tipo, qint64 id)
{
    QString clase;
    // clase is captured by reference, so the callback has to run before abra_documento returns.
    ConsultasArticulo::abra_documento(tipo_documento(tipo), id, true, [&](const QString &c) { clase = c; });
    return clase;
}
