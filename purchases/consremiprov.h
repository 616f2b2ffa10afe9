#pragma once
// One saved supplier remission (type 22) as its consult shows it: the supplier's name, the
// warehouse's picking and confirmation times, the footer totals in fixed four decimals, the
// column switches, its posting (never for an annulled remission) and its copy into the stock
// company. The window never stores a change.

#include "shell/consultatipo.h"
#include "purchases/replicacompra.h"

#include <QDate>
#include <QTime>
#include <optional>

class TConsRemiProv : public TConsultaTipo
{
    Q_OBJECT
public:
    static constexpr int kTipo = 22;
    explicit TConsRemiProv(QObject *parent = nullptr);
    ~TConsRemiProv() override;

    Apertura abra(qint64 id) override;
    using TConsultaTipo::abra;

    QString proveedor() const { return m_proveedor; }
    QString bodega() const { return m_bodega; }

    // ENTREGA_DOCUMENTOS of the remission; none: the four labels are hidden.
    struct Entrega
    {
        QDate fecha_alista, fecha_conf;
        QTime hora_alista, hora_conf;
    };
    std::optional<Entrega> entrega() const { return m_entrega; }

    // The footer, in fixed four decimals: the goods (line totals less VAT, the ultra-processed
    // tax and the sugary-drinks tax) and the stored header amounts.
    double suma_mercancia() const;
    double total(const char *campo) const; // REPR_<campo>, in four decimals
    // A line's subtotal: its total less its taxes.
    double subtotal(int fila) const;
    static QString cuatro(double valor); // "#,##0.0000"

    // Column switches of the settings.
    struct Ajustes
    {
        bool costo_negociado = true, inspeccion = false, descripcion = false, bodega = false, cod_proveedor = false, lote = false;
        int decimales_cantidad = 0; // 2 to 4; other values keep the grid's own format
        bool replicar = false;      // "Replica Inv" shown: copying on and the remission not annulled
    };
    const Ajustes &ajustes() const { return m_ajustes; }
    // The module of the price review's access check.
    static QString modulo_revision();

    // "Replica Inv": the remission as an entry in the stock company (only when shown).
    TReplicaCompra::Inventario replique_inventario();

private:
    QString m_proveedor, m_bodega;
    std::optional<Entrega> m_entrega;
    Ajustes m_ajustes;
};
