/*
 * Sets up the article search as a stored procedure call with ten bound arguments. prepare closes
 * the dataset, gives it connection, statement, arguments and packet size, and leaves opening it to
 * the caller.
 */
#include "stock/buscarticulos.h"

#include "platform/clientdataset.h"
#include "shell/dm.h"

TBuscarticulos::TBuscarticulos()
{
    modo = 1;
    cualquier_palabra = true;
    por_palabras = fdm && fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("ARTICULOS"),
                                             QStringLiteral("BUSQUEDA PREDETERMINADA POR PALABRAS INDIVIDUALES")) ==
                                  QLatin1String("SI");
}

QString TBuscarticulos::sentencia()
{
    // The column name comes from the grid's fixed list, never from typed text.
    const QString orden = !columna_orden.isEmpty() ? columna_orden : modo == 0 ? QStringLiteral("CODIGO") : QStringLiteral("DES");
    // Calling sentencia changes shared state. A clicked column wins; otherwise modo 0 orders by
    // CODIGO and other values by DES.
    fdm->orden_articulos = orden;
    return QStringLiteral("select * from consulta_articulos_vtas(?, ?, ?, ?, ?, ?, ?, ?, ?, ?) order by ") + orden;
}

QVariantList TBuscarticulos::argumentos() const
{
    // Five entries are read, so palabras must return at least five whatever the text.
    const QStringList w = palabras(texto, por_palabras);
    return {fdm->hoy().toString(QStringLiteral("yyyy/MM/dd")), QStringLiteral("N"), fdm->modulo, w[0],
            cualquier_palabra ? QStringLiteral("S") : QStringLiteral("N"), modo, w[1], w[2], w[3], w[4]};
}

void TBuscarticulos::prepare(ClientDataSet &ds)
{
    ds.close();
    ds.setConnection(&fdm->Velmora);
    ds.setCommandText(sentencia());
    ds.setParams(argumentos());
    ds.setPacketRecords(fdm->registros_paquete > 0 ? fdm->registros_paquete : 1000);
}
