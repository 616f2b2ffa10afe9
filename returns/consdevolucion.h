#pragma once
// One saved sales return (type 33) as its consult form shows it: the id handed over in its kind's
// slot (read once and cleared), option 41, the header and its lines with their net price, the
// registration line and the annulment text, the shown totals (merchandise, national consumption
// tax, the net less the withholdings the self-withholding dates leave to the customer), the
// "Env. sin referencia a FE" mark written on F2 (option 43), F11 through the one posting flow and
// the copy of the return as a stock entry into the stock company. It stores nothing else.

#include "invoicing/consventa.h"

#include <QDate>

class TConsDevolucion : public TConsVenta
{
    Q_OBJECT
public:
    explicit TConsDevolucion(QObject *parent = nullptr);
    ~TConsDevolucion() override;

    static constexpr int kTipo = 33;

    using TConsultaTipo::abra;
    Apertura abra(qint64 id) override;

    // The settings the form obeys.
    struct Ajustes
    {
        bool bodega = false, lote = false, factor = false, descuento = false, consumo = true, ultraprocesados = false,
             azucaradas = false, tasa = false, decreto2799 = false, consumo_nacional = false;
        bool replicar = false; // "Replica Inv" is offered (and the return is not annulled)
        QDate fecha_cree, fecha_ica, fecha_retenciones; // the self-withholding dates
    };
    const Ajustes &ajustes() const { return m_ajustes; }

    QString referencia(int fila) const override;
    // "Pr. Neto": unit price less its discount, to 4 decimals.
    double prneto(int fila) const override;
    // A description line (reference ".t") shows no VAT and no total.
    bool linea_texto(int fila) const;
    double iva_linea(int fila) const;
    double total_linea(int fila) const;

    // The grid's file name: "devolucion" + prefix + number.
    QString archivo_grilla() const { return QStringLiteral("devolucion") + prefijo() + numero(); }
    double suma_total() const { return suma(columna_linea("TOTAL")); }
    double suma_iva() const { return suma(columna_linea("IVAMONTO")); }
    // The national consumption tax shown (0 when the company is not responsible for it).
    double consumo_nacional() const { return m_inalc; }
    // The net to pay: the total less the VAT withholding, and less each withholding whose
    // self-withholding date the return is dated before (or that has no date).
    static double neto(double total, double rtiva, double rtcree, double rtica, double rtfte, const QDate &fecha,
                       const Ajustes &a);

    // The names of the return's point of sale and seller.
    QString nombre_punto_venta() const { return m_punto_venta; }
    QString nombre_vendedor() const { return m_vendedor; }

    // "Env. sin referencia a FE": offered for a return without its CUDE whose invoice has its code.
    bool sin_referencia_posible() const;
    bool sin_referencia() const { return texto(QStringLiteral("DEVT_NOREFDIAN")) == QLatin1String("S"); }
    // F2: option 43 (false after the refusal), the mark written once when ticked, then the
    // return into its print hand-over.
    bool prepare_impresion(bool sin_referencia);

    // "Replica Inv": the return as a type-11 entry in the stock company, once.
    Replica replique_inventario();
    // The entry's concept: "DV No." + prefix + number + "-" + customer, its first 60 characters.
    static QString concepto_entrada(const QString &prefijo, const QString &numero, const QString &cliente);

protected:
    // The lines with the net price and the VAT and total a line shows (none for a description line).
    QString consulta_lineas() const override;

private:
    void lea_ajustes();
    Ajustes m_ajustes;
    double m_inalc = 0;
    QString m_punto_venta, m_vendedor;
};
