/*
 * Answers small lookups for the production windows straight from the database through fdm, which
 * must exist before either function is called. Nothing is cached, so each call reads again.
 */
#include "production/lecturasproduccion.h"

#include "platform/fbconnection.h"
#include "shell/dm.h"

QStringList LecturasProduccion::nombres_ensamble(const QVariant &operario, const QVariant &maquina, const QVariant &turno,
                                                 const QVariant &retal)
{
    // The entries stand in the order of the returned list, which callers read by position.
    const struct
    {
        const char *sql;
        QVariant valor;
    } nombres[] = {{"SELECT ENOP_NOMBRE FROM ENSAMBLE_OPERARIO WHERE ENOP_ID = ?", operario},
                   {"SELECT ENMA_NOMBRE FROM ENSAMBLE_MAQUINA WHERE ENMA_ID = ?", maquina},
                   {"SELECT ENSA_NOMBRE FROM ENSAMBLE_TURNO WHERE ENSA_TURNO = ?", turno},
                   {"SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = ?", retal}};
    QStringList r;
    // A result without a value becomes an empty text, so the list still has four entries and the
    // positions hold.
    for (const auto &n : nombres) r << fdm->Velmora.scalar(QString::fromLatin1(n.sql), {n.valor}).toString();
    return r;
}

QList<QVariantMap> LecturasProduccion::maquinas()
{
    return fdm->Velmora.selectMaps(QStringLiteral("SELECT * FROM ENSAMBLE_MAQUINA ORDER BY ENMA_ID"));
}
