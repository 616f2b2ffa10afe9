#include "purchasedocs/formaimprcompra.h"

#include "platform/dialogservice.h"

ResultadoFE FormaImprCompra::envie(int tipo, qint64 id, const std::function<void(const QString &)> &paso)
{
    const FamiliaFE *f = FamiliaFE::de_compras(tipo);
    if (!f || id <= 0) return {};
    ContextoFE c;
    c.familia = f;
    c.id = QString::number(id);
    TEnvioFE envio(*f);
    envio.paso = paso;
    const ResultadoFE r = envio.abra(c);
    // The user is told of a new code; a refusal was told by the path.
    if (r.estado == ResultadoFE::Aceptado) {
        dialogs().info(QStringLiteral("El proveedor ") + (r.camino.isEmpty() ? QStringLiteral("de la librería") : r.camino) +
                       QStringLiteral(" recibió ") + f->documento_electronico + QLatin1Char(' ') + c.documento() +
                       QStringLiteral(". Código único (CUDS): ") + r.codigo);
    }
    // A document on an electronic numbering that was not sent: why, and what to do.
    if (!r.motivo.isEmpty()) dialogs().warning(r.motivo);
    return r;
}
