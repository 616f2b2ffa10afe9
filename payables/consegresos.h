#pragma once
// One saved disbursement (type 62) as its consult shows it, on the one consult core: the header
// with its documents paid, its cash payments, accounting lines, bank payment and cross-offs
// against receivables, the totals the form computes and VrOrigen, which panels and buttons are
// on, F11 (its voucher, or the posting and review), F2 (its print) and the upload.

#include "purchases/cargacalidad.h"
#include "purchases/consultacompra.h"

#include <QList>
#include <QVariantMap>

class TConsEgresos
{
public:
    TConsEgresos();
    static const TConsultaCompra::Definicion &definicion();

    TConsultaCompra consulta; // header and documents paid
    QList<QVariantMap> caja, contabilidad, banco, cruces;

    // From Tfdmcja.id_egreso (read once and cleared), or a given id.
    TConsultaCompra::Apertura abra();
    TConsultaCompra::Apertura abra(qint64 id);

    double total_caja() const;
    double total_banco() const;   // the bank payment's amount when above zero
    double total_cruces() const;
    QString tipo_banco() const;   // "CHEQUE" for type 72, else "RETIRO"; empty without bank row
    // The total in the foreign currency: total / rate kept to four decimals, the total itself
    // without a rate.
    double vr_origen() const;
    // F11 only for a disbursement that is not annulled ("N" exactly).
    bool contabilidad_activa() const;
    // "Detalle Pago" only for a beneficiary that is an active supplier.
    bool detalle_pago_activo() const;
    bool panel_caja() const { return consulta.numero(QStringLiteral("EGRE_MONTO")) > 0; }
    bool panel_banco() const { return total_banco() != 0; }

    Tcontabilizacion::Accion contabilice() { return consulta.contabilice(); }
    // F2: the disbursement in Tfdmcja.id_impr_egreso and its print, modal.
    bool imprima();
    // "Almera": the disbursement's paid documents to the quality-management service.
    CargaCalidad::Resultado almera();

private:
    void cargue_detalles();
    static double suma(const QList<QVariantMap> &filas, const QString &columna);
};
