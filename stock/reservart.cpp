/*
 * Lists what holds an article at a date and prepares the opening of the document behind a row. The
 * constructor takes its inputs from shared fields of fdm, so the opener must fill them before
 * creating the object; lea then builds and runs the query, and prepare_documento works on the
 * current row of that result.
 */
#include "stock/reservart.h"

#include "shell/dm.h"
#include "shell/tipodocumento.h"

#include <QDate>

TReservasArticulo::TReservasArticulo(QObject *parent) : QObject(parent), lista(this, &fdm->Velmora)
{
    lista.setObjectName(QStringLiteral("lista"));
    fdm->ConfigurarProviders(this);
    articulo = fdm->articulo_consulta;
    // The inquiry windows hand the date in fecha_corte, the stock query in fecha_existencia.
    fecha = fdm->fecha_corte.isEmpty() ? fdm->fecha_existencia : fdm->fecha_corte;
    bodega = fdm->bodega_articulo.trimmed();
    fdm->articulo_consulta.clear();
    fdm->fecha_existencia.clear();
    fdm->fecha_corte.clear();
    fdm->bodega_articulo.clear();
}

void TReservasArticulo::lea()
{
    // The format must match exactly: 2024/03/05 is read, while 2024-03-05 or an empty text is
    // invalid and falls back to fdm->hoy().
    QDate d = QDate::fromString(fecha, QStringLiteral("yyyy/MM/dd"));
    if (!d.isValid()) d = fdm->hoy();
    QString sql = QStringLiteral("select r.FECRES, r.TIPO, t.TIDO_NOMCORTO NOMTIPO, r.ID, r.PREFIJO, r.NUMERO, r.VENCE, "
                                 "r.CLIENTE, r.CANTIDAD, r.UNIDAD, r.BODEGA from reservas_articulo_fecha(?, ?) r "
                                 "left join TIPO_DOCUMENTO t on t.TIDO_COD = r.TIPO");
    QVariantList p{articulo, d};
    // The condition is on r, not on t, so a row whose type has no name still survives the left
    // join.
    if (!bodega.isEmpty()) {
        sql += QStringLiteral(" where r.BODEGA = ?");
        p << bodega;
    }
    lista.close();
    lista.setCommandText(sql + QStringLiteral(" order by r.FECRES, r.TIPO, r.ID"));
    lista.setParams(p);
    FbConnection::guarded([&] {
        lista.open();
        lista.fetchAll();
    });
}

QString TReservasArticulo::prepare_documento()
{
    if (!lista.active() || lista.isEmpty()) return {};
    const int tipo = lista.value(QStringLiteral("TIPO")).toInt();
    const QString id = lista.value(QStringLiteral("ID")).toString();
    // The document opens its view or consult through its row of the kind table.
    const TipoDocumento &d = TipoDocumento::de(tipo);
    return d.entregue(id) ? d.ventana_documento() : QString();
}
