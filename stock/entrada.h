#pragma once
// The stock entry (type 11) on the capture engine: its tables, columns and texts.
#include "stock/captura.h"

TCapturaDocumento::Definicion definicion_entrada();
