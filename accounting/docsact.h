#pragma once
// Documents attached to a fixed asset (ACTIVOS_DOCUMENTOS) as a definition of the attached
// documents: the key is the asset from Tfdmcnt.activo_actual, deleting asks right 12 of
// "CONTABILIDAD".

#include "shell/documentosadjuntos.h"

namespace DocsActivo {
const DefinicionAdjuntos &definicion();
}
