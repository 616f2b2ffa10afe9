/*
 * Installs on a grid column a function that turns an article code into its description, reading
 * each code once.
 */
#include "catalog/ui/descripcionarticulo.h"

#include "catalog/dmart.h"
#include "platform/datasetmodel.h"
#include "platform/fbconnection.h"

#include <QHash>
#include <memory>

void columna_descripcion_articulo(DataSetModel &modelo, int columna, int largo)
{
    // Held by shared pointer because the callback outlives this call, and its const body can still
    // insert.
    auto leidas = std::make_shared<QHash<QString, QString>>();
    modelo.setNombreColumna(columna, [leidas, largo](const QVariant &valor) {
        const QString codigo = valor.isNull() ? QString() : valor.toString().trimmed();
        if (codigo.isEmpty() || !fdmart) return QString();
        if (const auto l = leidas->constFind(codigo); l != leidas->constEnd()) return *l;
        QString d;
        FbConnection::guarded([&] { d = fdmart->desc_articulo(codigo); });
        if (largo > 0) d = d.left(largo);
        leidas->insert(codigo, d);
        return d;
    });
}
