/*
 * Publishes the module instance through fdmcrm and answers two lookups over the shared fdm
 * connection. Each lookup runs inside a guarded call that turns a failed query into a plain
 * default, so callers get an answer but no error.
 */
#include "salesforce/dmcrm.h"

#include "platform/fbconnection.h"
#include "shell/dm.h"
#include "shell/modulos.h"

Tfdmcrm *fdmcrm = nullptr;
VELMORA_REGISTER_DATAMODULE(4, Tfdmcrm, fdmcrm);

Tfdmcrm::Tfdmcrm()
{
    fdmcrm = this;
}

Tfdmcrm::~Tfdmcrm()
{
    // Only the instance the global points at clears it, so destroying an older one leaves a newer
    // one reachable.
    if (fdmcrm == this) fdmcrm = nullptr;
}

QStringList Tfdmcrm::tablas()
{
    return {QStringLiteral("CRM_ESTADO"),   QStringLiteral("CRM_TIPOCONTACTO"), QStringLiteral("CRM_CARGOS"),
            QStringLiteral("CRM_TIPORELACION"), QStringLiteral("CRM_CLASE"),    QStringLiteral("CRM_AGRUPACION"),
            QStringLiteral("CRM_ASESOR"),   QStringLiteral("CRM_TIPOEVENTO"),   QStringLiteral("CRM_EVENTO_MOTIVO"),
            QStringLiteral("CRM_TIPO_ACTIVIDAD")};
}

bool Tfdmcrm::existe_nit(const QString &nit)
{
    return FbConnection::guarded([&] {
        return fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 CRCL_NIT FROM CRM_CLIENTES WHERE CRCL_NIT = ?"), {nit}).isValid();
    }).value_or(false);
}

QString Tfdmcrm::nombre_estado_trato(int estado)
{
    return FbConnection::guarded([&] {
        const QVariant v = fdm->Velmora.scalar(QStringLiteral("SELECT CRET_NOMBRE FROM CRM_ESTADO_TRATOS WHERE CRET_ID = ?"), {estado});
        return v.isNull() ? QString() : v.toString();
    }).value_or(QString());
}

QString &Tfdmcrm::id_evento_consultar()
{
    // The slot comes back by reference, so assigning to the result changes the shared value
    // itself.
    return fdm->id_documento_slot(301);
}
