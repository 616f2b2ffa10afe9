#pragma once
// The import expense types (TIPO_GASTOS_IMPORTACION) as their catalog grid edits them: the
// table, the letters of the classification and the liquidation base with their names, and the
// supplier-note types and payables interfaces a type posts with.

#include <QList>
#include <QObject>
#include <QPair>
#include <QVariant>

class CatalogoGrilla;

namespace TiposGasto {
using Opciones = QList<QPair<QVariant, QString>>;
// The grid's table; a new row without code is dropped when posted, without a word.
CatalogoGrilla *catalogo(QObject *parent = nullptr);
// "F" Fletes, "S" Seguros, "I" Impuestos, "O" Otros.
const Opciones &clasificaciones();
// "C" Cubicaje, "P" Peso, "T" Cantidad, "V" Valor unit.
const Opciones &liquidaciones();
// The supplier-note types 51 and 52 by their short names, and the payables interfaces of those
// types by name.
Opciones tipos_documento();
Opciones interfaces();
} // namespace TiposGasto
