#include "einvoice/devolucionfe.h"

#include "platform/dialogservice.h"

namespace DevolucionFE {

ResultadoFE envie(const QString &id, const Opciones &o)
{
    ContextoFE c;
    c.familia = &FamiliaFE::devoluciones();
    c.id = id;
    c.enviar = o.enviar;
    c.extranjera = o.extranjera;
    c.representacion = o.representacion;
    TEnvioFE envio(FamiliaFE::devoluciones());
    envio.paso = o.paso;
    const ResultadoFE r = envio.abra(c);
    // A return on an electronic numbering that was not sent: why, and what to do.
    if (!r.motivo.isEmpty()) dialogs().warning(r.motivo);
    return r;
}

} // namespace DevolucionFE
