#include "shell/mensajeria.h"
#include "shell/dm.h"
#include "platform/clientdataset.h"

QList<Tmensajeria::Mensaje> Tmensajeria::pendientes(const QString &usuario, const QDateTime &ahora)
{
    QList<Mensaje> r;
    // Read at the start and every ten seconds after it: in the connection's kept read
    // transaction, which the start's reads began, so no check starts and ends one of its own.
    FbTransaction lectura(fdm->Velmora, FbTransaction::KeptReadScope);
    // Runs at every start: the destination is matched without the engine's UPPER, whose first use
    // loads the character-set module's own copy of ICU (a second library search as long as the
    // attach's). The case- and accent-blind collation finds the candidates; the case rule is ours.
    const auto rows = fdm->Velmora.select(
        QStringLiteral("SELECT MENS_ID, MENS_AUTOR, MENS_MENSAJE, MENS_NIVEL, MENS_DESTINO FROM MENSAJERIA "
                       "WHERE (MENS_FECHA < ? OR (MENS_FECHA = ? AND MENS_HORA <= ?)) "
                       "AND MENS_DESTINO COLLATE ES_ES_CI_AI = ? AND MENS_LEIDO = 'N' ORDER BY MENS_ID"),
        {ahora.date(), ahora.date(), ahora.time(), usuario});
    const QString destino = usuario.trimmed().toUpper();
    for (const auto &row : rows) {
        if (row[4].toString().trimmed().toUpper() != destino) continue;
        Mensaje m;
        m.id = row[0].toLongLong();
        m.autor = row[1].toString();
        m.mensaje = row[2].toString();
        m.nivel = row[3].isValid() ? row[3].toInt() : 3;
        r << m;
    }
    return r;
}

QString Tmensajeria::texto_alerta(const Mensaje &m)
{
    return QString::number(m.id) + QStringLiteral("<br><b>") + m.mensaje.toHtmlEscaped() + QStringLiteral("<br>De : ") +
           m.autor.toHtmlEscaped() + QStringLiteral("</b><br>Haga clic para marcar como leído.");
}

unsigned Tmensajeria::color_alerta(int nivel)
{
    switch (nivel) {
    case 1: return 0xff80ff;
    case 2: return 0xffff80;
    default: return 0x80ffff;
    }
}

QString Tmensajeria::id_de_texto(const QString &texto)
{
    const int i = texto.indexOf(QLatin1String("<br>"));
    return i < 0 ? texto : texto.left(i);
}

void Tmensajeria::marque_leido(const QString &id)
{
    fdm->Velmora.execute(QStringLiteral("UPDATE MENSAJERIA SET MENS_LEIDO = 'S', MENS_FECLEIDO = CURRENT_DATE, "
                                        "MENS_HORALEIDO = CURRENT_TIME WHERE MENS_ID = ?"),
                         {id.toLongLong()});
}

QString Tmensajeria::autor_de(const QString &id)
{
    return fdm->Velmora.scalar(QStringLiteral("SELECT MENS_AUTOR FROM MENSAJERIA WHERE MENS_ID = ?"), {id.toLongLong()})
        .toString();
}

void Tmensajeria::envie(const Nuevo &n)
{
    // The database gives the row its id and author (and copies a message for "Todos" to everyone).
    fdm->Velmora.execute(QStringLiteral("INSERT INTO MENSAJERIA (MENS_ID, MENS_MENSAJE, MENS_FECHA, MENS_HORA, MENS_NIVEL, "
                                        "MENS_DESTINO, MENS_LEIDO, MENS_RESPUESTA) VALUES (0, ?, ?, ?, ?, ?, 'N', ?)"),
                         {n.mensaje, n.fecha, n.hora, n.nivel, n.destino, n.respuesta});
}

void Tmensajeria::abra_historia(ClientDataSet &ds, const QString &usuario, const QString &remite)
{
    QString sql = QStringLiteral("SELECT * FROM HISTORIA_MENSAJES(?)");
    QVariantList p{usuario};
    if (!remite.isEmpty()) {
        sql += QStringLiteral(" WHERE UPPER(REMITE) = UPPER(?)");
        p << remite;
    }
    sql += QStringLiteral(" ORDER BY FECHA DESC, HORA DESC");
    ds.close();
    ds.setCommandText(sql);
    ds.setParams(p);
    ds.open();
}

void Tmensajeria::abra_usuarios(ClientDataSet &ds, const QDate &hoy)
{
    ds.close();
    ds.setCommandText(QStringLiteral(
        "SELECT USUA_COD USUARIO, USUA_NOMBRE NOMBRE, FECCON, CAST(CASE WHEN FECCON = ? THEN 'S' ELSE 'N' END AS CHAR(1)) "
        "CONECTADO FROM USUARIO ORDER BY USUA_COD"));
    ds.setParams({hoy});
    ds.open();
}
