#pragma once
// The data modules of the program are created once, in the documented order, and live for the
// whole run. Each area registers its own with the position it takes in that order:
//   1 Tfdm, 2 TfdmArt, 3 Tfdmimport, 4 Tfdmcrm, 5 Tfdmpro, (splash), 6 TfdmInv, 7 Tfdmcar,
//   8 Tfdmcja, 9 Tfdmcnt, 10 Tfdmter, 11 Tfdmcxp, 12 Tfdmfact, 13 Tfdmcmp.

#include <functional>

class ModulosDatos
{
public:
    using Crear = std::function<void()>;
    using Liberar = std::function<void()>;
    static void registrar(int orden, const char *nombre, Crear crear, Liberar liberar);
    // Creates the registered modules whose order lies in [desde, hasta].
    static void crear(int desde, int hasta);
    // Frees them in reverse order.
    static void liberar();
};

struct RegistroModuloDatos
{
    RegistroModuloDatos(int orden, const char *nombre, ModulosDatos::Crear c, ModulosDatos::Liberar l)
    {
        ModulosDatos::registrar(orden, nombre, std::move(c), std::move(l));
    }
};

// Registers the global instance `var` of data module `Class` at position `orden`.
#define VELMORA_REGISTER_DATAMODULE(orden, Class, var)                                                 \
    static const RegistroModuloDatos velmora_dm_registration_##Class(                                  \
        orden, #Class, [] { if (!var) var = new Class(); }, [] { delete var; var = nullptr; })
