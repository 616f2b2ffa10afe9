/*
 * Keeps a list of create and free callbacks sorted by order number, runs the creators of a
 * requested range once each, and later frees the created ones backwards.
 */
#include "shell/modulos.h"

#include <QList>
#include <algorithm>

namespace {
struct Entrada
{
    int orden;
    const char *nombre;
    ModulosDatos::Crear crear;
    ModulosDatos::Liberar liberar;
    bool creado = false;
};
QList<Entrada> &entradas()
{
    // Built on first use, so registrations made by static objects in other source files work
    // whatever order those files initialise in.
    static QList<Entrada> e;
    return e;
}
} // namespace

void ModulosDatos::registrar(int orden, const char *nombre, Crear crear, Liberar liberar)
{
    entradas().append({orden, nombre, std::move(crear), std::move(liberar)});
    std::stable_sort(entradas().begin(), entradas().end(),
                     [](const Entrada &a, const Entrada &b) { return a.orden < b.orden; });
}

void ModulosDatos::crear(int desde, int hasta)
{
    for (Entrada &e : entradas()) {
        if (e.orden < desde || e.orden > hasta || e.creado) continue;
        e.crear();
        e.creado = true;
    }
}

void ModulosDatos::liberar()
{
    for (auto it = entradas().rbegin(); it != entradas().rend(); ++it) {
        if (!it->creado) continue;
        it->liberar();
        it->creado = false;
    }
}
