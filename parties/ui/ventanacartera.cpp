/*
 * Acts on a VisorCartera: it shows the message if there is one, then either closes this window or
 * opens the viewer's class.
 */
#include "parties/ui/ventanacartera.h"
#include "platform/dialogservice.h"
#include "shell/ui/consultadocumento.h"
#include "shell/ui/ventanas.h"

void VentanaCartera::abra_visor(const VisorCartera &v, bool modal)
{
    if (!v.mensaje.isEmpty()) dialogs().message(DialogService::Information, v.mensaje);
    if (v.cerrar) {
        cierre_ventana();
        return;
    }
    if (v.sin_botones.isEmpty() || v.clase.isEmpty()) {
        abra_clase(v.clase, modal);
        return;
    }
    Ventanas::Apertura a;
    if (modal) a.modo = Ventanas::Modo::Modal;
    // The list is copied into the lambda, so it does not depend on v when prepare runs on the new
    // window.
    a.prepare = [ocultos = v.sin_botones](QWidget *w) {
        if (auto *d = qobject_cast<TfconsultaDocumento *>(w)) d->oculte_botones(ocultos);
    };
    Ventanas::abra(v.clase, this, a);
}
