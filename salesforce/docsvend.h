#pragma once
// PDF documents of a salesperson (VENDEDOR_DOCUMENTOS) as a definition of the attached
// documents: the key is the salesperson code handed in codigo_vendedor, deleting asks right 12
// of the access module, and each new document takes the salesperson's next free item.

#include "shell/documentosadjuntos.h"

namespace DocsVendedor {
const DefinicionAdjuntos &definicion();
}
