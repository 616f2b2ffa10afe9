#pragma once
// One saved supplier advance (type 55) as its viewer shows it, read-only: option 51 of
// "C. X PAGAR", the id from Tfdmcxp.id_anticipo (read once and cleared; an unknown id opens it
// empty without a word), the supplier's name, "Total" and "Neto:" and F2 (its print).

#include "accounting/contabilizacion.h"
#include "receivables/consultacartera.h"

class TConsAnticipoCxp
{
public:
    static constexpr int kTipo = 55;
    TConsAnticipoCxp();
    static const TConsultaCartera::Definicion &definicion();

    TConsultaCartera consulta;

    TConsultaCartera::Apertura abra() { return consulta.abra(); }
    TConsultaCartera::Apertura abra(qint64 id) { return consulta.abra(id); }
    bool encontrado() const { return consulta.encabezado.active() && !consulta.encabezado.isEmpty(); }

    // "Total": the advance with its VAT; "Neto:": less the three withholdings (the self-withholding
    // is the company's own and stays).
    double total() const { return consulta.total_con_iva(); }
    double neto() const { return consulta.total(); }
    QString nombre_proveedor() const;
};
