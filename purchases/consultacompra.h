#pragma once
// One saved purchase or payables document as its consult form shows it: the one consult core of
// the kind's row and the figures the purchase and payables forms compute.

#include "shell/consultatipo.h"

class TConsultaCompra : public TConsultaTipo
{
    Q_OBJECT
public:
    static const Definicion &factura();
    static const Definicion &devolucion();
    static const Definicion &nota_credito();
    static const Definicion &nota_debito();

    explicit TConsultaCompra(const Definicion &definicion, QObject *parent = nullptr);

    // Line figures: the subtotal without taxes and the total at the negotiated cost, with VAT
    // and consumption tax when the prices exclude taxes.
    static double subtotal_linea(double total, double iva, double consumo, double impba, double impup);
    static double total_costoneg(double cant, double costoneg, double ivaporc, double consumo, bool imptos_incluidos);
    // Invoice and return: goods before taxes and what is left to pay after withholdings.
    double suma_mercancia() const;
    double neto_pagar() const;
    // The article's cost the day before the document (0 when none).
    double ultimo_costo(const QString &articulo) const;
    // The name of the document's warehouse (empty when it has none).
    QString nombre_bodega() const;
    // Supplier notes: the amount shown, the total with taxes and the net (the CREE withholding
    // only for a note dated before "FECHA AUTORETENEDOR DE RETENCION CREE").
    double monto_nota() const;
    double total_nota() const;
    double neto_nota() const;
};
