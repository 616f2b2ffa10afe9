// The third-party windows take their place in the window opener: a pick left by the search of
// third parties is cleared once the window that opened it has read it (or was gone).

#include "parties/dmter.h"
#include "shell/ui/ventanas.h"

namespace {
struct Instalacion
{
    Instalacion()
    {
        Ventanas::registre_traspaso(QStringLiteral("Tfterceros"), [] {
            if (!fdmter) return;
            fdmter->nit_seleccionado.clear();
            fdmter->nombre_seleccionado.clear();
        });
    }
};
const Instalacion instalacion;
} // namespace
