/*
 * Reads and writes go to the bound column or variable; unbound, writes are dropped and reads
 * invalid.
 */
#include "parties/campo.h"
#include "platform/clientdataset.h"

void CampoSalida::poner(const QVariant &v) const
{
    if (m_ds) m_ds->setValue(m_campo, v);
    else if (m_valor) *m_valor = v;
}

QVariant CampoSalida::valor() const
{
    if (m_ds) return m_ds->value(m_campo);
    if (m_valor) return *m_valor;
    return {};
}
