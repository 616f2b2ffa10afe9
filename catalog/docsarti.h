#pragma once
// Documents attached to an article (ARTICULO_DOCUMENTOS) as a definition of the attached
// documents: the key is the article from articulo_precios, deleting asks right 1 of
// "FACTURACION".

#include "shell/documentosadjuntos.h"

namespace DocsArticulo {
const DefinicionAdjuntos &definicion();
}
