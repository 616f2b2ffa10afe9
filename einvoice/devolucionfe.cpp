#include "einvoice/devolucionfe.h"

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
    return envio.abra(c);
}

} // namespace DevolucionFE
