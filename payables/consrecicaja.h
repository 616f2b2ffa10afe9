#pragma once
// One saved cash receipt (type 61) as its viewer shows it, on the receivables consult: the
// receipt with the documents it paid, its means of payment and its crosses with supplier
// documents, the figures the viewer computes, when F11 and "Detalle Pago" are on, F11 (its
// voucher, or the posting of both books and the review), F2 (its print) and "F8:Cruces".

#include "accounting/contabilizacion.h"
#include "receivables/consultacartera.h"

class TConsRecicaja
{
public:
    TConsRecicaja();
    static const TConsultaCartera::Definicion &definicion();

    TConsultaCartera consulta; // header, paid documents and supplier crosses (with TIDO_NOMCORTO)
    // Means of payment (with FOPA_NOM), and where the means of payment went ("F8:Cruces", loaded
    // on demand).
    ClientDataSet pago, cruces_pago;
    ClientDataSet &cruces = consulta.cruces;

    // From Tfdmcja.id_recibo (read once and cleared), or a given id.
    TConsultaCartera::Apertura abra();
    TConsultaCartera::Apertura abra(qint64 id);

    // RECA_MONTO / RECA_TRM to four decimals with a rate, else RECA_MONTO.
    double vr_origen() const;
    // The crosses' amounts (0 without crosses).
    double suma_cruces() const;
    // Annulled: the receipt, or its first means of payment.
    bool anulado() const;
    // F11 only for a receipt that is not annulled ("N" exactly) and whose payment stands.
    bool contabilidad_activa() const;
    // "Detalle Pago" only for a payer that is only a customer.
    bool detalle_pago_activo() const;
    // The payroll loan's concept (empty without a loan).
    QString concepto_prestamo() const;
    QString nombre_cobrador() const { return consulta.nombre_cobrador(); }
    QString nombre_pagador() const;
    QString razon() const { return m_razon; }

    Tcontabilizacion::Accion contabilice();
    // "F8:Cruces": the means of payment and the exit documents they went to.
    bool cargue_cruces_pago();

private:
    void cargue_detalles();
    QString m_razon;
};
