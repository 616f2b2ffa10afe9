#pragma once
// Lines of a stock entry loaded from other documents: an inventory order by number (or its
// pending quantities only checked against typed articles), a consolidation of several orders,
// the lines of a saved exit, the negative balances of the header warehouse and a multi-row
// article selection. Every line is written field by field through the open line, so each passes
// the steps and checks of a typed line.

#include "stock/cargaorden.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <utility>

class TEntrada;

class TCargaEntrada
{
public:
    explicit TCargaEntrada(TEntrada &entrada);

    // "Orden:" text: the last six characters are the number, the rest the prefix.
    static void divida_orden(const QString &texto, QString &prefijo, QString &numero);

    using Orden = TCargaOrden::Orden;
    // Leaving "Orden:" with a text.
    Orden cargue_orden(const QString &texto);
    // A consolidation made in the order search ("F4:Consolidar"); false when nothing was loaded.
    bool cargue_consolidacion(int id);
    // "F2:Copiar" of the exit-copy box; false when the box simply closes (no such exit, declined).
    bool cargue_salida(const QString &prefijo, const QString &numero);
    // "S+F8:Negativos": the header warehouse's negative balances at the entry date, as positive lines.
    bool cargue_negativos();
    // The article search's multi-row selection in TfdmArt.id_seleccion (cleared here).
    bool cargue_seleccion();

    // Status panel text; an empty text hides it.
    std::function<void(const QString &)> estado;

private:
    using Campos = TCargaOrden::Campos;
    // The shared loaded line on the entry's open line; `antes_de_postear` may add the last fields.
    bool cargue_linea(const Campos &campos, const std::function<void()> &antes_de_postear = {});
    bool reemplace(const QString &pregunta);
    void avise(const QString &t)
    {
        if (estado) estado(t);
    }
    TEntrada &m_e;
    TCargaOrden m_orden;
};
