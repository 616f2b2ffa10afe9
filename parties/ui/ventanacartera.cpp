#include "parties/ui/ventanacartera.h"
#include "platform/dialogservice.h"

void VentanaCartera::abra_visor(const VisorCartera &v, bool modal)
{
    if (!v.mensaje.isEmpty()) dialogs().message(DialogService::Information, v.mensaje);
    if (v.cerrar) {
        cierre_ventana();
        return;
    }
    abra_clase(v.clase, modal);
}
