/*
 * Answers access and audit questions about a saved document through the shared data module fdm,
 * which has to exist before any call here.
 */
#include "shell/consultadocumento.h"

#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/menus.h"

bool ConsultaDocumento::acceso(const QString &modulo, int opcion)
{
    if (modulo.isEmpty() || opcion == 0 || fdm->valide_acceso(modulo, opcion)) return true;
    dialogs().message(DialogService::Information, Tmenus::rechazo());
    return false;
}

QString ConsultaDocumento::registro(int tipo, qint64 id, const QStringList &operaciones, bool con_razon)
{
    // The operations are this program's own letters, bound one by one.
    QStringList marcas;
    // Values follow the order of the marks in the statement: tipo, id, then one per operation. Two
    // operations give "in (?, ?)" and four bound values; at least one is needed, as "in ()" is not
    // SQL.
    QVariantList p{tipo, id};
    for (const QString &o : operaciones) {
        marcas << QStringLiteral("?");
        p << o;
    }
    // In SQL a null joined to text makes the whole text null, so without COALESCE a row without
    // reason would lose its date and user too.
    const QString razon = con_razon ? QStringLiteral(" || '-' || COALESCE(audi_razon, '')") : QString();
    const QVariant a = fdm->Velmora.scalar(
        QStringLiteral("select first 1 audi_fecha || '-' || substring(audi_hora from 1 for 8) || '-' || audi_usuario%1 "
                       "AUDIT from auditoria where tido_cod = ? and audi_iddoc = ? and audi_oper in (%2) "
                       "order by audi_fecha desc, audi_hora desc")
            .arg(razon, marcas.join(QStringLiteral(", "))),
        p);
    return a.isValid() && !a.isNull() ? a.toString() : QString();
}

QString ConsultaDocumento::razon_anulacion(int tipo, qint64 id)
{
    return fdm->razon_anulacion(tipo, id);
}
