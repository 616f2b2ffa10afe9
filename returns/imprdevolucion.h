#pragma once
// The sales-return print (type 33) on the layout print engine: the rows of impr_devolucion in the
// return's or the foreign currency with the invoice print's calculated columns, the header and
// line items as tables, the posting lines of both books, the layout by prefix ("EXTR" in foreign
// currency, "0000" after F10, else the return's own, never a fallback), the copies of a press
// (no copy count, no audit row), and the return's PDF for its deliveries by e-mail and gateway.

#include "printing/impresiondocumento.h"
#include "printing/trabajoimpresion.h"
#include "sales/entregaventa.h"

#include <QString>
#include <functional>
#include <optional>

class FbConnection;

class ImprDevolucion : public ImpresionDocumento, public EntregaVenta
{
public:
    // Its figures add up as every sales and purchase print's do.
    CifrasImpresion cifras() const override { return cifras_comerciales(); }
    ImprDevolucion(FbConnection &conn, qint64 id);
    // The delivery order of one warehouse (type 333, the warehouse's code as the layout prefix):
    // the return's lines of that warehouse only, items cut at words and justified.
    ImprDevolucion(FbConnection &conn, qint64 id, const QString &bodega);

    bool imprimir_ceros = false;
    bool observaciones_memo = false;
    bool seriales_memo = false; // "SERIALES" of the return as a memo of every serial of the line
    bool previsualizar = false;
    bool extranjera = false;      // ckmoneda: amounts in the foreign currency, layout "EXTR"
    bool formato_general = false; // F10: the layout "0000" from then on
    bool modo_pruebas = false;    // the QR's lookup site is the authority's test site
    bool orden_entrega = false;   // delivery orders by warehouse are enabled
    // The rows by group and description when so configured: on opening and on the delivery
    // orders, not after a currency switch nor on a rebuilt representation.
    bool orden_grupo = true;
    QString carpeta;
    std::function<void(SistemaReporte &)> preparar;

    // Settings, annulled flag, print rows and posting lines; false after the message when there
    // is no return.
    bool abra();
    bool anulada() const { return m_anulada; }
    QString prefijo() const;
    QString numero() const;
    double total() const;
    double trm() const;
    // The foreign-currency box is offered for a rate other than 1 (an empty rate counts as 0),
    // ticked from the start when so configured.
    bool moneda_visible() const;
    bool moneda_predeterminada() const;
    // The CUDE as stored on the return now (also right after this opening's send); read once
    // per rendering, whose pages all print it.
    QString cude() const;

    QString prefijo_formato() const;
    static QString sin_formato() { return QStringLiteral("No se encontró el formato de impresión de la devolución"); }

    // A coded note prints the provider's representation (stored copy or provider PDF) in place
    // of the layout when so configured, unless F10 asked for the general layout.
    bool representacion_electronica() const;

    struct Resultado
    {
        bool formato = true;    // false: the layout was missing (after its message)
        bool representacion = false; // the representation was printed instead; the form stays open
        int renderizaciones = 0;
        bool cerrar = false;
    };
    // A press with that many copies: the first with the setup dialog when previewing, the rest
    // straight to their destination.
    Resultado imprima(int copias);
    // The deliveries' PDF: one rendering into the file, nothing on paper, no delivery orders.
    bool imprima_pdf(const QString &archivo) override;
    // One delivery order per warehouse of the return's lines, each on its own report; a warehouse
    // without a layout is skipped without a word. The warehouses printed, in order.
    QStringList imprima_ordenes();
    // "Devolucion No " + prefix + number, the PDF's name without folder or extension.
    QString nombre_pdf() const;
    QString archivo_pdf() const;
    ReglasEntrega reglas() const override;
    // A mail or gateway send without a PDF (no layout for the prefix) says so: nothing went.
    QString sin_pdf() const override;

    QString texto_qr() const;

    Valor encabezado(const QString &nombre, const ContextoImpresion &c) override;
    Valor detalle(const QString &nombre, const ContextoImpresion &c) override;
    ItemDetalle resuelva_detalle(const QString &nombre) override;
    int filas_contables(const QString &libro) override;
    Valor contable(const QString &nombre, const ContextoImpresion &c) override;
    OpcionesMotor opciones() const;

private:
    void registre();
    // The return's vocabulary; a delivery order takes its own items from it.
    Valor encabezado_devolucion(const QString &nombre, const ContextoImpresion &c);
    Valor detalle_devolucion(const QString &nombre, const ContextoImpresion &c);
    TrabajoImpresion::Resultado rendere(const QString &pdf, bool con_dialogo);
    QString facturacion(const char *categoria, const char *propiedad) const;

    const QString m_bodega; // a delivery order's warehouse; empty: the return itself
    QString m_moneda_letras; // the currency the amounts in words name (empty: the configured one)
    bool m_anulada = false;
    QList<FilaImpresion> m_contablesC, m_contablesN;
    QList<int> m_renglon;
    const TrabajoImpresion *m_trabajo = nullptr; // the rendering under way (its layout sizes pictures)
    // The code read for the rendering under way (none outside one).
    mutable std::optional<QString> m_cude;
    bool m_renderizando = false;
};
