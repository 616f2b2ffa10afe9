#pragma once
// The customer inquiry windows: the shared inquiry window, and the viewer of a receivables row.

#include "parties/visorescartera.h"
#include "shell/ui/ventanaconsulta.h"

class VentanaCartera : public VentanaConsulta
{
    Q_OBJECT
public:
    using VentanaConsulta::VentanaConsulta;
    // Shows the viewer's message or opens it (a child window; modal when asked); a viewer that
    // says so closes this window.
    void abra_visor(const VisorCartera &v, bool modal = false);
};
