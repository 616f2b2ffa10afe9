/*
 * Sets up the print of a reservation: the constructor picks its variant and item names, and two
 * separate titles, both built from the first loaded row, head the print job and the preview pages.
 */
#include "stock/imprreserva.h"

#include "printing/variantesmotor.h"

ImprReserva::ImprReserva(FbConnection &conn, qint64 id) : ImpresionInventario(conn, 17, id)
{
    m_variante = VariantesMotor::reserva();
    const auto T = Valor::Texto;
    vocabulario_tercero_bodega();
    cabecera(QStringLiteral("VENCE"), T, QStringLiteral("VENCE"));
    linea(QStringLiteral("REFERENCIA"), T, QStringLiteral("REFER"));
    // A line item of the same name and column as the header's BODEGA, so the layout can show the
    // warehouse on each line.
    linea(QStringLiteral("BODEGA"), T, QStringLiteral("NOMBODEGA"));
    linea(QStringLiteral("OBS ITEM"), T, QStringLiteral("OBSITEM"));
}

QString ImprReserva::titulo_paginas() const
{
    // The pages are titled with two blanks before "No.", the print job with one.
    const FilaImpresion &f = fila_de(m_filas, 0);
    // imprima uses this title only when the variant has vista_propia set.
    return QStringLiteral("Reserva  No. ") + f.value(QStringLiteral("PREF")).toString().trimmed() +
           f.value(QStringLiteral("NUMERO")).toString().trimmed();
}

QString ImprReserva::titulo() const
{
    const FilaImpresion &f = fila_de(m_filas, 0);
    // Decoded as UTF-8 for the accented letter.
    return QString::fromUtf8("Reserva de mercancía No. ") + f.value(QStringLiteral("PREF")).toString().trimmed() +
           f.value(QStringLiteral("NUMERO")).toString().trimmed();
}
