/*
 * Keeps one shared pointer to the installed destination; retire clears it only if it still
 * matches, so a newer installation survives.
 */
#include "catalog/sugeridoscompra.h"

namespace {
SugeridosCompra::Destino *g_destino = nullptr;
}

void SugeridosCompra::instale(Destino *destino)
{
    g_destino = destino;
}

void SugeridosCompra::retire(const Destino *destino)
{
    if (g_destino == destino) g_destino = nullptr;
}

SugeridosCompra::Destino *SugeridosCompra::abierto()
{
    return g_destino && g_destino->abierto && *g_destino->abierto ? g_destino : nullptr;
}
