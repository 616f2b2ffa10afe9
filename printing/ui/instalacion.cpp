// Installs the print-options dialog and the preview window as the setup and preview steps of
// every print, when a person can answer; unattended runs and tests keep the defaults.
#include "platform/dialogservice.h"
#include "printing/sistemareporte.h"
#include "printing/ui/dtsetupform.h"
#include "printing/ui/formmypreview.h"

namespace {
struct Registro
{
    Registro()
    {
        SistemaReporte::dialogo_configuracion = [](SistemaReporte &s) {
            if (!dialogs().interactive()) return true;
            return TdtSetupForm::configure(s);
        };
        SistemaReporte::vista_previa = [](SistemaReporte &s, RecordingCanvas &r) {
            if (!dialogs().interactive()) return;
            TFormMyPreview::muestre(s, r);
        };
    }
} registro;
} // namespace
