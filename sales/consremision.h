#pragma once
// One saved customer remission (type 32) as its consult form shows it: the id handed over in its
// kind's slot (read once and cleared), option 31, the header and its lines, the registration line,
// the annulment text, each line's cost, profit, weight, volume and lot expiry, the print
// hand-over (option 33), F11 through the one posting flow and the copy of the remission as a
// stock exit into the stock company. It stores nothing of its own.

#include "invoicing/consventa.h"

#include <QDate>

class TConsRemision : public TConsVenta
{
    Q_OBJECT
public:
    explicit TConsRemision(QObject *parent = nullptr);
    ~TConsRemision() override;

    static constexpr int kTipo = 32;

    using TConsultaTipo::abra;
    Apertura abra(qint64 id) override;

    // The settings the form obeys.
    struct Ajustes
    {
        bool copago = false, descripcion = false, bodega = false, cajas = false, factor = false, lote = false,
             descuento = false, consumo = true, tasa = false;
        bool replicar = false; // "Replica Inv" is offered (and the remission is not annulled)
    };
    const Ajustes &ajustes() const { return m_ajustes; }

    QString referencia(int fila) const override;
    // The lot's expiry of a line (invalid: no lot or no LOTES row).
    QDate vence_lote(int fila) const;
    // The grid's file name: "remision" + prefix + number.
    QString archivo_grilla() const { return QStringLiteral("remision") + prefijo() + numero(); }
    double suma_total() const { return suma(columna_linea("TOTAL")); }
    double suma_iva() const { return suma(columna_linea("IVAMONTO")); }
    double suma_cajas() const { return suma(columna_linea("CAJAS")); }

    // F2: option 33 (false after the refusal), then the remission into its print hand-over.
    bool prepare_impresion();

    // "Replica Inv": the remission as a type-12 exit in the stock company.
    Replica replique_inventario();
    // The exit's concept: "RV No." + prefix + number + "-" + customer, its first 60 characters.
    static QString concepto_salida(const QString &prefijo, const QString &numero, const QString &cliente);

private:
    void lea_ajustes();
    Ajustes m_ajustes;
    QList<QDate> m_vence;
};
