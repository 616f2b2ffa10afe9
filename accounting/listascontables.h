#pragma once
// The accounting pick lists as code and name pairs: cost centres, their sub-centres and the
// voucher types.

#include "shell/listas.h"

#include <QHash>

namespace ListasContables {
ParesCodigo proyectos();
// The sub-centres of every cost centre, by the centre's code.
QHash<QString, ParesCodigo> centros_por_proyecto();
// The names of a cost centre and of its sub-centre (empty when they do not exist).
QVariantList nombres_centro(const QVariant &proyecto, const QVariant &centro);
ParesCodigo tipos_comprobante();
} // namespace ListasContables
