/*
 * Keeps two raw pointers to structures owned elsewhere and forwards each question or hand-over to
 * the one installed. The accessors test both the part and the member they need, so a call before
 * installation or after retirement gets a neutral answer (0, 0.0, false) or writes nothing.
 */
#include "parties/hechoscartera.h"

namespace HechosCartera {

namespace {
Cartera *g_cartera = nullptr;
Caja *g_caja = nullptr;
} // namespace

void instale(Cartera *cartera)
{
    g_cartera = cartera;
}

void instale(Caja *caja)
{
    g_caja = caja;
}

void retire(const Cartera *cartera)
{
    // A part that a later one has replaced must not clear the newer pointer when it leaves.
    if (g_cartera == cartera) g_cartera = nullptr;
}

void retire(const Caja *caja)
{
    if (g_caja == caja) g_caja = nullptr;
}

int id_documento(int tipo, const QString &prefijo, const QString &numero, const QString &nit, const QDate &fecha)
{
    return g_cartera && g_cartera->id_documento ? g_cartera->id_documento(tipo, prefijo, numero, nit, fecha) : 0;
}

double saldo_documento(int tipo, int id, const QDate &fecha)
{
    return g_cartera && g_cartera->saldo_documento ? g_cartera->saldo_documento(tipo, id, fecha) : 0.0;
}

bool entregue(int tipo, int id)
{
    QString *campo = nullptr;
    // Kind 61 is looked up in the cash part alone, even when the receivables' part is installed.
    if (tipo == 61) campo = g_caja ? g_caja->recibo : nullptr;
    else if (g_cartera && g_cartera->entrega) campo = g_cartera->entrega(tipo);
    if (!campo) return false;
    *campo = QString::number(id);
    return true;
}

void entregue_recibo_provisional(const QString &id)
{
    if (g_caja && g_caja->recibo_provisional) *g_caja->recibo_provisional = id;
}

bool seleccion_pedida()
{
    return g_cartera && g_cartera->seleccionar_documento && *g_cartera->seleccionar_documento;
}

void pida_seleccion(bool pedida)
{
    if (g_cartera && g_cartera->seleccionar_documento) *g_cartera->seleccionar_documento = pedida;
}

} // namespace HechosCartera
