/*
 * Lists the orders that touch one article at a date and resolves which window opens the selected
 * one. The constructor takes the article and date out of the shared data module, lea builds the
 * query from them and fills the list, and prepare_documento works on the row the list then stands
 * on, so lea has to run first.
 */
#include "stock/ordeninvart.h"

#include "catalog/consultasarticulo.h"
#include "shell/dm.h"

#include <QDate>

TOrdenesArticulo::TOrdenesArticulo(QObject *parent) : QObject(parent), lista(this, &fdm->Velmora)
{
    lista.setObjectName(QStringLiteral("lista"));
    fdm->ConfigurarProviders(this);
    articulo = fdm->articulo_consulta;
    fecha = fdm->fecha_corte;
    // Both values are a one-time hand-over: emptied once copied, so the next instance does not
    // start with this one's article.
    fdm->articulo_consulta.clear();
    fdm->fecha_corte.clear();
}

void TOrdenesArticulo::lea(const QString &orden)
{
    static const QStringList columnas = {QStringLiteral("FECORD"), QStringLiteral("NOMTIPO"), QStringLiteral("PREFIJO"),
                                         QStringLiteral("NUMERO"), QStringLiteral("PROVEEDOR"), QStringLiteral("CODBOD"),
                                         QStringLiteral("CANTIDAD"), QStringLiteral("UNIDAD"), QStringLiteral("FECLLEGA")};
    QDate d = QDate::fromString(fecha, QStringLiteral("yyyy/MM/dd"));
    // An empty date, or one that does not fit the pattern such as "2024-03-05", falls back to
    // today.
    if (!d.isValid()) d = fdm->hoy();
    // The type's short name comes with each row; only a known column orders the list.
    QString sql = QStringLiteral("select o.FECORD, t.TIDO_NOMCORTO NOMTIPO, o.PREFIJO, o.NUMERO, o.PROVEEDOR, o.CODBOD, "
                                 "o.CANTIDAD, o.UNIDAD, o.FECLLEGA, o.TIPO, o.ID from ordenes_articulo_fecha(?, ?) o "
                                 "left join TIPO_DOCUMENTO t on t.TIDO_COD = o.TIPO");
    if (columnas.contains(orden)) sql += QStringLiteral(" ORDER BY ") + orden;
    lista.close();
    lista.setCommandText(sql);
    lista.setParams({articulo, d});
    FbConnection::guarded([&] {
        lista.open();
        lista.fetchAll();
    });
}

QString TOrdenesArticulo::prepare_documento()
{
    if (!lista.active() || lista.isEmpty()) return {};
    // Transfers, inventory orders and purchase orders open through the one type → view table.
    const int tipo = lista.value(QStringLiteral("TIPO")).toInt();
    if (tipo != 13 && tipo != 18 && tipo != 23) return {};
    QString clase;
    // The callback writes into clase by reference; if it is not called, the result stays empty.
    ConsultasArticulo::abra_documento(tipo, lista.value(QStringLiteral("ID")).toLongLong(), false,
                                      [&](const QString &c) { clase = c; });
    return clase;
}
