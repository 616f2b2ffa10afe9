#pragma once
// One saved provisional receipt (type 65) as its viewer shows it, on the receivables consult: the
// receipt (option 21 of "CAJA", the id from Tfdmcja.id_recibo_provisional, read once and cleared)
// with the documents it paid and its means of payment, the cash box and collector names, when
// F11 and "Detalle Pago" are on, F11 (its voucher, or the posting of both books and the review)
// and F2 (its print).

#include "accounting/contabilizacion.h"
#include "receivables/consultacartera.h"

class TConsReciprov
{
public:
    static constexpr int kTipo = 65;
    TConsReciprov();
    static const TConsultaCartera::Definicion &definicion();

    TConsultaCartera consulta; // header and paid documents (with TIDO_NOMCORTO)
    ClientDataSet pago;        // means of payment (with FOPA_NOM)

    // From Tfdmcja.id_recibo_provisional (read once and cleared), or a given id.
    TConsultaCartera::Apertura abra();
    TConsultaCartera::Apertura abra(qint64 id);

    bool encontrado() const { return consulta.encabezado.active() && !consulta.encabezado.isEmpty(); }
    // F11 only for a receipt that was found and is not annulled.
    bool contabilidad_activa() const { return encontrado() && !consulta.anulado(); }
    // "Detalle Pago" only for a third party that is a customer.
    bool detalle_pago_activo() const;
    QString nombre_caja() const;
    QString nombre_cobrador() const;

    Tcontabilizacion::Accion contabilice();

private:
    void cargue_pagos();
};
