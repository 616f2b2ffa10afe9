#pragma once
// Print of a purchase invoice (type 21) on its layout: the invoice's print rows (IMPR_FACTCOMP)
// for a range of warehouses, or one run per warehouse; F10 prints on the layout of prefix "0000";
// one copy count under "COMPRAS" per print command.

#include "purchasedocs/imprcompra.h"

#include <QPair>
#include <optional>

class ImprFacturac : public ImprCompra
{
public:
    ImprFacturac(FbConnection &conn, qint64 id);

    // The warehouse range as the two lookups show it (an empty bound is "0" or "zz"), one run per
    // warehouse, and the layout of prefix "0000".
    QString desde, hasta;
    bool por_bodega = false;
    bool prefijo_base = false;

    // Reads the state (annulled, exchange rate, code, taxes flag) and the rows of all warehouses.
    void cargue();
    void cargue_rango(const QString &primera, const QString &ultima);
    QPair<QString, QString> rango() const;

    // The invoice is in a foreign currency: the option "Imprimir factura en moneda extranjera".
    bool moneda_extranjera() const { return m_trm != 1; }
    bool impuestos_incluidos() const { return m_impuestos; }
    QString codigo() const { return m_cuds; }

protected:
    QString consulta_anulado() const override;
    QString titulo() const override;
    QString modulo_copias() const override { return QStringLiteral("COMPRAS"); }
    QString prefijo_formato() const override;
    void corra_comando() override;

private:
    void vocabulario();
    double m_trm = 1;
    QString m_cuds;
    // The warehouse range the rows in memory were read for: a print of the same range reads
    // them no more.
    std::optional<QPair<QString, QString>> m_leido;
};
