#include "einvoice/devolucionfe.h"

#include "platform/dialogservice.h"
#include "shell/dm.h"

namespace DevolucionFE {

ResultadoFE envie(const QString &id, const Opciones &o)
{
    ContextoFE c;
    c.familia = &FamiliaFE::devoluciones();
    c.id = id;
    c.enviar = o.enviar;
    c.extranjera = o.extranjera;
    c.representacion = o.representacion;
    // The paths take the lines in the print's order: by group when the return's print orders so.
    if (fdm && fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
                                  QStringLiteral("ORDENAR ITEMS POR CODIGO DE ARTICULO")) == QLatin1String("GRUPO"))
        c.orden_datos = QStringLiteral(" ORDER BY GRUPO, ARTIDES");
    TEnvioFE envio(FamiliaFE::devoluciones());
    envio.paso = o.paso;
    const ResultadoFE r = envio.abra(c);
    // A return on an electronic numbering that was not sent: why, and what to do.
    if (!r.motivo.isEmpty()) dialogs().warning(r.motivo);
    return r;
}

} // namespace DevolucionFE
