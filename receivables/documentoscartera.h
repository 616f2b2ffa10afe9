#pragma once
// The receivables documents the customer inquiries open read-only (debit and credit notes,
// applications, advances, returned cheques): for each, its consult's definition (type, access,
// no-row message, posting) and where its id comes from; the returned cheque's own look-ups.

#include "receivables/consultacartera.h"

namespace DocumentosCartera {
enum class Documento { NotaDebito, NotaCredito, Aplicacion, Anticipo, DevolucionCheque };

// A new consult of the document, reading its id from Tfdmcar's (or Tfdmbnc's) hand-over field.
TConsultaCartera *consulta(Documento d, QObject *parent = nullptr);
const TConsultaCartera::Definicion &definicion(Documento d);

// The returned cheque: the concept of the receipt that took the cheque before its date, the
// receipt's id (0: none) and the number of its bank account.
QString concepto_recibo_cheque(const TConsultaCartera &c);
int recibo_del_cheque(const TConsultaCartera &c);
QString numero_cuenta_banco(const TConsultaCartera &c);
} // namespace DocumentosCartera
