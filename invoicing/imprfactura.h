#pragma once
// The sales-invoice print on the layout print engine: the rows of impr_factura with their
// calculated columns and totals, the header, line and accounting vocabularies as tables (name ->
// source and kind), the QR text of the electronic invoice, and the one rendering of an invoice
// with a layout prefix to a canvas or a PDF file. The print form, e-mail, gateway and the
// electronic-document frame all render through it; it knows nothing of dispatch, nor of the
// documents printed with it (PrensaFactura).

#include "printing/impresiondocumento.h"
#include "printing/trabajoimpresion.h"

#include <QHash>
#include <QList>
#include <QString>
#include "printing/filaimpresion.h"
#include <functional>

class FbConnection;
class ReportCanvas;

// How one item name prints: a column of the print rows, a text composed from a row, a lookup
// bound to values of the row, a picture, a bar code or a memo.
struct ItemFactura
{
    enum Fuente { Columna, Texto, Consulta, Imagen, Barras, Memo };
    Fuente fuente = Columna;
    Valor::Tipo tipo = Valor::Texto;
    QString origen;            // column, or the lookup's SQL with ? markers
    ColumnaFila columna;       // Columna: the column, read by index
    QStringList parametros;    // Consulta: what each marker takes (a column, "ID", "PEDIDO6")
    // Texto, Imagen, Barras, Memo (and a Consulta's final form): the value from the row.
    std::function<Valor(const FilaImpresion &fila, const QString &consulta)> valor;
};

class ImprFactura : public ImpresionDocumento
{
public:
    // Its figures add up as every sales and purchase print's do.
    CifrasImpresion cifras() const override { return cifras_comerciales(); }
    ImprFactura(FbConnection &conn, qint64 id);

    // Totals the print rows keep over all rows.
    struct Totales
    {
        double SumDtoit = 0, SumCant = 0, SumPeso = 0, SumAlter = 0, SumPrinc = 0, SumVolumen = 0;
    };
    // The calculated columns of every row (ConsumoUnit, totalsincons, Subtotalneto, Subtmasdto,
    // Netomasiva, Netomasimptos, Subtotitlsindto, Totalsinextra, Volumen) and the totals. The
    // delivery order computes its rows with it too.
    static Totales calcule(QList<FilaImpresion> &filas, bool descuentos_adicionales);
    // The order clause of "ORDENAR ITEMS POR CODIGO DE ARTICULO" (with or without "BODEGA+GRUPO").
    static QString clausula_orden(const QString &valor, bool con_bodega_grupo = true);

    // Options of a run, read from the settings when the print is made.
    bool extranjera = false;         // amounts in the invoice's foreign currency
    bool segunda_impresora = false;  // the copy goes to the second printer
    bool descuentos_adicionales = false;
    bool observaciones_memo = false;
    bool descripcion_memo = false;   // additional description and serials as memos
    bool imprimir_ceros = false;
    bool modo_pruebas = false;       // the QR's lookup site is the authority's test site
    bool anulada = false;            // read by cargue: the stamp goes under every page
    QString bodega;                  // the rows of one warehouse only (a delivery order)

    // Reads the print rows (with the order clause), the totals and the invoice's posting lines.
    void cargue(const QString &orden = QString());
    const Totales &totales() const { return m_totales; }
    QString prefijo() const;
    QString numero() const;
    bool existe() const { return !m_filas.isEmpty(); }

    // Layout prefix of a press: "AIU" for an AIU invoice; by number of lines when configured;
    // "0000" for the general layout; "EXTR" in foreign currency; else the invoice's prefix.
    QString prefijo_formato(bool formato_general, bool formato_por_items) const;

    // The QR text of the electronic invoice, and the lookup site of the setting.
    QString texto_qr() const;
    static QString sitio_consulta(bool pruebas);

    // The one rendering: the invoice on the layout of the prefix, on a canvas. False after the
    // message when the layout is missing or can place no line.
    bool dibuje(ReportCanvas &canvas, const QString &prefijo_formato);
    // The same through the report system: to the printer or preview (setup step when
    // previzualizar), or straight to a PDF file when archivo_pdf is given.
    TrabajoImpresion::Resultado imprima(const QString &prefijo_formato, const QString &archivo_pdf = QString(),
                                        bool previsualizar = false,
                                        const std::function<void(SistemaReporte &)> &preparar = {});
    int paginas() const { return m_paginas; }

    // "FV" + prefix + number without leading zeros: the invoice's PDF name and its audit reference.
    QString nombre_documento() const;

    // The article-label form's hand-over for the invoice's articles marked for labels; false when
    // it has none.
    static bool entregue_rotulos(FbConnection &conn, qint64 id);
    // The name the amounts in words take for a document printed in the currency `moneda` names
    // (a TIPOS_MONEDA code or ISO code): empty for the company's currency or an unknown one, which
    // keep the configured words.
    static QString nombre_moneda_letras(FbConnection &conn, const QString &moneda);

    static QString sin_lineas()
    {
        return QStringLiteral("El formato de impresión de la factura no admite líneas de detalle (número de ítems "
                              "menor que 1). Corrija el formato.");
    }

    // The vocabularies (exposed for the tests and the delivery order).
    static const QHash<QString, ItemFactura> &items_encabezado();
    static const QHash<QString, ItemFactura> &items_detalle();

    Valor encabezado(const QString &nombre, const ContextoImpresion &c) override;
    Valor detalle(const QString &nombre, const ContextoImpresion &c) override;
    ItemDetalle resuelva_detalle(const QString &nombre) override;
    int filas_contables(const QString &libro) override;
    Valor contable(const QString &nombre, const ContextoImpresion &c) override;

    virtual OpcionesMotor opciones() const;

    // "dddd, mmmm d, yyyy" in Spanish; empty for no date.
    static QString fecha_letras(const QVariant &fecha);
    // The items the invoice's companion documents print as the invoice does: the company or the
    // user's branch, the registration's date, time and user, the logo. Nothing for other names.
    Valor item_compartido(const QString &nombre, const ContextoImpresion &c);
    FilaImpresion fila_encabezado() const { return m_filas.value(0); }

protected:
    // The void stamp under every page, down to the lowest item of layout (tipo, prefijo).
    void marca_anulada(OpcionesMotor &o, int tipo, const QString &prefijo) const;
    QString m_copia; // "NOMBRE COPIA" of the rendering

private:
    // A header item; fijo tells that its value is the same on every page (read once a print).
    Valor encabezado_de(const QString &nombre, const ContextoImpresion &c, bool &fijo);
    Valor valor_item(const ItemFactura &item, const FilaImpresion &fila);
    Valor cuotas(const QString &nombre);
    Valor consulta(const ItemFactura &item, const FilaImpresion &fila);
    QString parametro(const QString &nombre, const FilaImpresion &fila) const;

    QList<FilaImpresion> m_contables;
    QList<int> m_renglon; // line number of each row that carries an article (0: none)
    Totales m_totales;
    int m_paginas = 0;
    int m_entrelinea = 0;
    // Header values that do not change from page to page, by name and pass (closing or not).
    QHash<QPair<QString, bool>, Valor> m_fijos;
};
