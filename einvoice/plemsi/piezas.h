#pragma once
// The pieces of PLEMSI's documents that several families share.

#include "einvoice/facturafe.h"
#include "einvoice/piezasfe.h"
#include "platform/dialogservice.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"

namespace ComposicionFE {

// A per-unit tax (consumption, bags) of a line: its amount, the amount per unit (0 for a
// quantity of 0) and the base unit as given.
inline void impuesto_unitario(JsonWriter &j, const char *tid, double valor, double cantidad, const QString &base_unidad)
{
    j.beginObject()
        .raw(QStringLiteral("tax_id"), QLatin1String(tid))
        .raw(QStringLiteral("unit_measure_id"), QStringLiteral("70"))
        .raw(QStringLiteral("tax_amount"), texto(valor))
        .raw(QStringLiteral("per_unit_amount"), monto(division(valor, cantidad)))
        .raw(QStringLiteral("base_unit_measure"), base_unidad)
        .endObject();
}
// One entry of the withholdings ("allHoldingsTaxTotals"): its tax, amount, rate and base.
inline void retencion_plemsi(JsonWriter &j, const char *tid, const QString &valor, const QString &tasa, double base)
{
    j.beginObject()
        .raw(QStringLiteral("tax_id"), QLatin1String(tid))
        .raw(QStringLiteral("tax_amount"), valor)
        .raw(QStringLiteral("percent"), tasa)
        .raw(QStringLiteral("taxable_amount"), texto(base))
        .endObject();
}
// The document's total of a per-unit tax.
inline void impuesto_total_unitario(JsonWriter &j, const char *tid, double valor)
{
    j.beginObject()
        .raw(QStringLiteral("tax_id"), QLatin1String(tid))
        .raw(QStringLiteral("unit_measure_id"), QStringLiteral("70"))
        .raw(QStringLiteral("tax_amount"), texto(valor))
        .raw(QStringLiteral("base_unit_measure"), QStringLiteral("1"))
        .endObject();
}

} // namespace ComposicionFE
