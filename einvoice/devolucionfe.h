#pragma once
// The electronic credit note of a sales return: what the return's print form calls while it
// opens. The return goes through the frame of every electronic document with the credit-note
// family (claim, dispatch by its numbering's key, CUDE stored once).

#include "einvoice/enviofe.h"

namespace DevolucionFE {

struct Opciones
{
    bool enviar = false;     // send now although automatic sending is off
    bool extranjera = false; // print data in the foreign currency
    std::function<void(const QString &)> paso; // the visible sending step
    std::function<bool(const QString &pdf)> representacion; // the print form's PDF render
};

// Opens the return `id`: sends its credit note when due and stores its CUDE.
ResultadoFE envie(const QString &id, const Opciones &o = {});

} // namespace DevolucionFE
