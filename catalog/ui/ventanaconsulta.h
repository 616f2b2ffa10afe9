#pragma once
// The article inquiries stand on the shell's inquiry window; this name stays for the windows
// that still say TfConsultaArticulo.

#include "shell/ui/ventanaconsulta.h"

#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

using TfConsultaArticulo = VentanaConsulta;
