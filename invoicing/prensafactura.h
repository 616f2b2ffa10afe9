#pragma once
// One press of the sales-invoice print button over the invoice's layout fill (ImprFactura): the
// provider's representation or the permission test, the first copy (counted and audited), the
// second printer, the extra copies, the PDF copy, then the documents printed with the invoice
// (withholding certificates, raffle tickets, delivery voucher, labels, delivery orders).

#include "invoicing/imprfactura.h"

#include <QStringList>
#include <functional>

// One press of the print button: what the print form decides and what the press reports.
struct OpcionesPrensa
{
    int copias = 1;
    bool generar_pdf = false;     // the rendering goes to <carpeta>\<nombre_documento>.PDF, nothing on paper
    bool formato_general = false; // F10: the general layout "0000", never the provider's representation
    bool formato_por_items = false;
    bool previsualizar = false;
    QString carpeta;              // the application folder
    QString nombre_documento;     // empty: "FV" + prefix + number
    // The provider's graphic representation of a coded invoice, to the PDF file given, or to the
    // printer when the name is empty; false when there is none to print.
    std::function<bool(const QString &pdf)> representacion;
    // The documents printed with the invoice, each when enabled at opening and ticked: the
    // withholding certificates, raffle tickets, delivery voucher and delivery orders by warehouse.
    // A PDF-only press writes only the certificates, to their own PDF files.
    bool certificados = false, sorteo = false, vale = false, orden_entrega = false;
    // Opens the article-label form once its hand-over is written (a real press only).
    std::function<void()> rotulos;
    std::function<void(SistemaReporte &)> preparar;
};
struct ResultadoPrensa
{
    bool existe = false;
    bool permitida = true;
    bool representacion = false; // the provider's representation was printed instead
    int impresiones = 0;         // renderings that printed
    int contadas = 0;            // copies counted
    bool copia_pdf = false;      // the PDF copy was written
    QStringList anexos;          // the companion documents printed (job titles), in order
    QString pdf;                 // the PDF made with generar_pdf
    QString prefijo_formato;
    bool cerrar = false;         // the form closes after the press
};

class PrensaFactura
{
public:
    explicit PrensaFactura(ImprFactura &factura);

    // One press of the print button: the provider's representation of a coded invoice when
    // configured, else the permission test (an electronic numbering without its code refuses),
    // the layout, the first copy (counted and audited) or the PDF, the second printer, the
    // extra copies (counted), the PDF copy made once, the accompanying documents.
    ResultadoPrensa prensa(OpcionesPrensa &o);
    bool impresion_permitida(const QString &cufe, const QString &prefijo, const QString &numero) const;
    static QString no_permitida(const QString &prefijo, const QString &numero);

    // The first copy of a press on paper: the render, then the copy count when the sales
    // module counts copies, then the print's audit row (231) with the document's reference. A
    // cancelled or failed print counts nothing.
    TrabajoImpresion::Resultado imprima_original(const QString &prefijo_formato, bool previsualizar,
                                                 const std::function<void(SistemaReporte &)> &preparar = {});

private:
    // Steps after the invoice's copies: certificates, raffle tickets, voucher, labels, orders.
    void anexos(const OpcionesPrensa &o, ResultadoPrensa &r);

    ImprFactura &m_factura;
    FbConnection &m_conn;
    const qint64 m_id;
};
