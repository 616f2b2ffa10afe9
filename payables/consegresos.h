#pragma once
// One saved disbursement (type 62) as its consult shows it, on the one consult core: the header
// with its documents paid, its cash payments, accounting lines, bank payment and cross-offs
// against receivables, the totals the form computes and VrOrigen, which panels and buttons are
// on, F11 (its voucher, or the posting and review), F2 (its print) and the upload. The accounting
// lines can be typed over and are checked, but nothing is ever stored.

#include "accounting/contabilizacion.h"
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
    // Cash payments (with CAJA_NOMBRE, FOPA_NOM), accounting lines, cross-offs (with TIDO_NOMCORTO).
    ClientDataSet caja, contabilidad, cruces;
    QList<QVariantMap> banco;

    // From the disbursement's slot (read once and cleared), or a given id.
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
    // "Almera": the disbursement's paid documents to the quality-management service.
    CargaCalidad::Resultado almera();

    // The accounting grid. Leaving a column checks the current line's value: the account
    // (CUEN_COD), the third party (EGCO_NIT), the centre and sub-centre once both are filled
    // (EGCO_PROY, EGCO_CENTRO); a refused value is told and cleared. True when it stands.
    bool valide_contable(const QString &campo);
    // What the pickers handed back (third party, centre and sub-centre, account) goes into the
    // line being edited, or into a new line; each pick is consumed. True when something came.
    bool tome_elecciones();
    // Typed-over lines are dropped (the window never stores them).
    void descarte_contables();

    // The short name of the document type of a paid document (purchase invoices are paid too,
    // so not only the payables types).
    QString nombre_tipo(int tipo) const;
    // The bank account's number (CUENTAS_BANCO.CUBA_NUMERO) of the bank payment.
    QString numero_cuenta_banco() const;

private:
    void cargue_detalles();
    static double suma(const ClientDataSet &ds, const QString &columna);
    bool edite_contable();
};
