#pragma once
// What the production windows read besides their documents: the names an assembly shows and
// the machines of the production order. The windows hold no SQL.

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace LecturasProduccion {
// The names of an assembly's operator, machine, shift and remnant article, in that order.
QStringList nombres_ensamble(const QVariant &operario, const QVariant &maquina, const QVariant &turno, const QVariant &retal);
// Every machine (ENSAMBLE_MAQUINA), by id.
QList<QVariantMap> maquinas();
} // namespace LecturasProduccion
