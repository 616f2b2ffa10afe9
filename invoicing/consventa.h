#pragma once
// The sales flavour of the consult core (order, quote): on top of the header, lines, registration
// line and annulment of TConsultaTipo, the line rules with their services and the totals' keys,
// each line's cost, profit, weight and volume, and the sums of the lines the totals start from.
// Tables and column stems come from the kind's row.

#include "shell/consultatipo.h"
#include "catalog/lineaventa.h"
#include "catalog/replica.h"

#include <QDate>
#include <functional>
#include <memory>

// The copy of a sales document into the stock company as a stock document (`destino`, an exit or
// an entry map): its header and lines read under the document's own stems by the destination's
// column order, each line at this company's average cost on the document's date, its concept
// `concepto` + prefix + number + "-" + customer (60 characters), queued under `cola`.
struct CopiaVenta
{
    int tipo = 0;
    QString encabezado, detalle, raiz, raiz_detalle, concepto, cola;
    TReplica::MapaDocumento destino;
    QString no_encontrado; // the retry's message for a document gone: "No se encuentra la remisión "

    TReplica::MapaDocumento mapa() const;
    QVariantMap valores(qint64 id, const QString &prefijo, const QString &numero, const QString &cliente) const;
    QString texto_concepto(const QString &prefijo, const QString &numero, const QString &cliente) const
    {
        return (concepto + prefijo + numero + QLatin1Char('-') + cliente).left(60);
    }
    // The retry of a queued copy, with the replication connection open on the stock company; a
    // document copied before is left as it is.
    bool reenvie(const TReplica::FilaCola &f) const;
};

class TConsVenta : public TConsultaTipo
{
    Q_OBJECT
public:
    ~TConsVenta() override;

    // The document's number (its kind's number column).
    QString numero() const { return numero_documento(); }

    // The line figures the form keeps beside the stored line.
    struct Figuras
    {
        double prneto = 0, costo = 0, utilidad = 0, peso = 0, volumen = 0;
        bool rechazada = false; // the line checks refused it: its stored values are shown
    };
    const QList<Figuras> &figuras() const { return m_figuras; }
    Figuras figuras(int fila) const;
    // The net price of a line as the form shows it.
    virtual double prneto(int fila) const;
    // "Ref:" of a line: the article code when it was entered by another code, else its first bar code.
    virtual QString referencia(int fila) const = 0;
    double suma_mercancia() const { return m_sumaMercancia; }
    double neto_pagar() const { return m_netoPagar; }
    double peso_total() const;
    double volumen_total() const;
    double utilidad_total() const;
    ReglasLineaVenta *reglas() const { return m_reglas.get(); }

    // A line column by the name after the lines' prefix ("CANT" is "PEDE_CANT" in an order).
    QString columna_linea(const char *sufijo) const { return m_lin + QLatin1Char('_') + QLatin1String(sufijo); }

    // F7 and F12: the document into Tfdm's consult hand-over.
    void prepare_consulta();

    // What "Replica Inv" did with the document in the stock company.
    enum class Replica { Copiada, SinMovimiento, SinCompania, Encolada, Existente, Fallo, Deshabilitada };

protected:
    // The kind's row gives the tables and the column stems ("PEDI", "PEDE"); the registration
    // line reads inserts and updates.
    TConsVenta(Definicion definicion, QObject *parent);

    // "Replica Inv": the document copied once into the stock company; a company that cannot be
    // reached queues it under the copy's queue and says so.
    Replica replique(const CopiaVenta &copia, const QString &cliente);
    // A step of the opening whose database and other failures go to the error handler.
    static Apertura protegida(const std::function<Apertura()> &paso);
    // Cost, profit, weight and volume of a line with article and unit; iva: the header's taxes flag.
    Figuras figure(const LineaVenta &l, const QString &iva) const;
    // The sums of the rule lines the totals start from (the bases per line are the caller's).
    TotalesVenta::Sumas sumas(bool con_consumo_nacional) const;
    QString columna(const char *sufijo) const { return m_enc + QLatin1Char('_') + QLatin1String(sufijo); }

    const int m_tipo;
    const QString m_enc, m_lin;
    QList<Figuras> m_figuras;
    double m_sumaMercancia = 0, m_netoPagar = 0, m_dtoMaxCliente = 0;
    TotalesVenta::Claves m_claves;
    std::unique_ptr<ServiciosVentaArt> m_servicios;
    std::unique_ptr<ReglasLineaVenta> m_reglas;
};
