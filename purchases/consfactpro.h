#pragma once
// One saved import invoice as its consult shows it: header and lines read-only, the lines
// costed from the foreign currency into local money, the totals, and its expenses, which are
// the one thing stored here (each change at once, in one transaction). F11 posts the invoice,
// the closing posts type 132; an annulled invoice posts nothing and opens no expenses, a closed
// one takes no new expense.

#include "accounting/contabilizacion.h"
#include "purchases/costeoimportacion.h"
#include "shell/consultatipo.h"

#include <QDate>
#include <QHash>

class TConsultaFactpro : public TConsultaTipo
{
    Q_OBJECT
public:
    static const Definicion &factura();
    explicit TConsultaFactpro(QObject *parent = nullptr);

    // An expense as the panels show it: its arithmetic and its own columns.
    struct Gasto
    {
        int item = 0;
        QString tipo; // TIGI_COD as typed
        QString nit, nombre, concepto, numprov;
        QDate fecha, vence;
        int moneda = 0;
        double trm = 1;
        GastoCosteo c;
    };
    struct TipoGasto
    {
        QString nombre;
        QChar liquidacion;
        bool imptos = false;
    };

    using TConsultaTipo::abra;
    Apertura abra(qint64 id) override;

    const CosteoImportacion &costeo() const { return m_costeo; }
    const QList<LineaCosteo> &lineas_costeo() const { return m_lineas; }
    const EncabezadoCosteo &totales() const { return m_totales; }
    const QList<Gasto> &gastos() const { return m_gastos; }
    bool cerrada() const { return texto(QStringLiteral("FAPO_ESTADO")) == QLatin1String("C"); }
    QString moneda() const { return m_moneda; }           // the currency's name
    // A currency's name by its code (an expense's currency); the code when it has none.
    QString nombre_moneda(int codigo) const { return m_monedas.value(codigo, QString::number(codigo)); }
    QString proveedor() const { return m_proveedor; }     // the supplier's name
    QString nombre_tipo_gasto(const QString &codigo) const;
    const QHash<int, TipoGasto> &tipos_gasto() const { return m_tipos; }

    // Recomputes every line and the totals from what is stored (after loading and after each
    // expense change).
    void recalcule();

    // The expenses panel: refused for an annulled invoice, and without "IMPORTACION" option 53
    // (the access message).
    bool abra_gastos();
    // A new expense with its defaults; false (nothing) for a closed or annulled invoice.
    bool nuevo_gasto(Gasto &g) const;
    // The expense's third party: an active one fills its withholding rates and name; otherwise
    // "Tercero no encontrado" and false.
    bool valide_nit(Gasto &g) const;
    // The expense's type: empty is false without a word; unknown shows "Tipo de gasto no valido".
    bool valide_tipo(const Gasto &g, bool avisar = true) const;
    // Stores the new expense (its columns rounded as stored) in one transaction and reloads.
    // Without type the expense is dropped silently; a refused type or NIT stores nothing.
    enum class Grabacion { Grabado, Descartado, Rechazado, Error };
    Grabacion grabe_gasto(Gasto g);
    // "F3: Borrar": an active expense is annulled, an annulled one deleted, each after its
    // question; then the invoice is read again. False when nothing changed.
    bool borre_gasto(int item);

    // "Conta. Cierre": the closing's voucher, or its posting through the interface of 132.
    Tcontabilizacion::Accion contabilice_cierre();

private:
    void lea_gastos();
    int m_siguiente_gasto = 1;
    CosteoImportacion m_costeo;
    QList<LineaCosteo> m_lineas;
    EncabezadoCosteo m_totales;
    QList<Gasto> m_gastos;
    QHash<int, TipoGasto> m_tipos;
    QHash<int, QString> m_monedas;
    QString m_moneda, m_proveedor;
};
