#pragma once
// The sales-order print (type 34) on the layout print engine: the rows of impr_pedido in the
// configured line order with their calculated columns and sums, the header and line items as
// tables (name -> style and column, or a lookup bound to the row), the copies of a press with
// their audit row (238) and copy count, one page per warehouse, the second printer, and the
// order's PDF for its deliveries by e-mail, notice and messaging gateway.

#include "printing/formato.h"
#include "printing/impresiondocumento.h"
#include "printing/trabajoimpresion.h"
#include "sales/entregaventa.h"
#include "printing/variantesmotor.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class FbConnection;

class ImprPedido : public ImpresionDocumento, public EntregaVenta
{
public:
    // Its figures add up as every sales and purchase print's do.
    CifrasImpresion cifras() const override { return cifras_comerciales(); }
    // What a sales document kind's print on this engine sets apart: its type and audit type, its
    // print rows, annulled flag and line-order key, its title and PDF name, and whether it counts
    // copies and sends to a second printer. The defaults are the order's.
    struct Variante
    {
        int tipo = 34;
        int auditoria = 238;
        QString procedimiento = QStringLiteral("IMPR_PEDIDO");
        bool por_bodega = true;          // the rows take a warehouse (one page per warehouse)
        QString anulado = QStringLiteral("SELECT PEDI_ANULADO FROM PEDIDOS WHERE PEDI_ID = ?");
        QString categoria = QStringLiteral("PEDIDOS"); // of "ORDENAR ITEMS POR CODIGO DE ARTICULO"
        QString titulo = QStringLiteral("Pedido No. ");
        QString archivo = QStringLiteral("Pedido No ");
        QString no_encontrado = QStringLiteral("No se encontró el pedido a imprimir.");
        QString orden_invalido = QStringLiteral("El orden de los items del pedido no es válido: ");
        bool copias = true;              // copy count, default copies and second printer
        bool configuracion_siempre = false; // the setup dialog on every paper print
    };

    ImprPedido(FbConnection &conn, qint64 id);
    ~ImprPedido() override = default;

    // Settings read at opening.
    bool imprimir_ceros = false;
    bool observaciones_memo = false;
    bool previsualizar = false;
    bool notificar = false;
    int copias_predeterminadas = 1;
    QString orden_lineas;            // "ORDENAR ITEMS POR CODIGO DE ARTICULO"
    QString carpeta;                 // application folder (stamps, PDF)

    // The form's state of a press.
    bool formato_base = false;       // F10: the layout of prefix "0000" from then on
    QString bodega_desde, bodega_hasta;
    bool pagina_por_bodega = false;
    int copias = 1;                  // the copies field, read by the deliveries' print run
    // A hook on the report system before each paper rendering (destination, tests).
    std::function<void(SistemaReporte &)> preparar;

    // Settings, annulled flag and the print rows in the line order. False after the error's
    // message when the order does not exist or the line order is not valid.
    bool abra();
    bool anulado() const { return m_anulado; }
    QString prefijo() const;
    QString numero() const;
    double total() const;

    // The ORDER BY of a line-order setting: the five words, or a list of the print rows' own
    // columns; nullopt for anything else.
    static std::optional<QString> clausula_orden(const QString &valor, const QStringList &columnas);
    // The print rows' columns (the procedure's outputs).
    QStringList columnas_impresion() const;

    struct Resultado
    {
        int renderizaciones = 0; // renderings that printed
        int auditadas = 0;       // copies with their audit row
        bool cerrar = false;     // the form closes after the press
    };
    // A press of the print button with that many copies; with a file, the deliveries' run to it.
    Resultado imprima(int copias, const QString &pdf = QString());
    // The deliveries' PDF: one rendering of the whole order into the file, no audit row, no copy
    // count, no second printer. False when nothing was written.
    bool imprima_pdf(const QString &archivo) override;
    // Application folder + "\Pedido No " + prefix + number + ".PDF".
    QString archivo_pdf() const;

    ReglasEntrega reglas() const override;

    // The engine's questions.
    Valor encabezado(const QString &nombre, const ContextoImpresion &c) override;
    Valor detalle(const QString &nombre, const ContextoImpresion &c) override;
    // Its own detail names: each row asks detalle().
    ItemDetalle resuelva_detalle(const QString &nombre) override { return VocabularioDocumento::resuelva_detalle(nombre); }
    OpcionesMotor opciones() const;

    // Names of the two vocabularies (a header name is no line item and the reverse).
    static QStringList nombres_encabezado();
    static QStringList nombres_detalle();

    // The article's line items every sales print shares (lookups on the article, its warehouse
    // in BODEGA, measures, factor, discount total, URL), read from a print row; nullopt for a
    // name that is not one of them.
    static std::optional<Valor> item_articulo(FbConnection &conn, const QString &nombre, const FilaImpresion &fila);
    static QStringList nombres_articulo();
    // ARTICULO FOTO: the article's first picture (JPEG, else bitmap) sized by the layout's item
    // (DAFO_LONG across, DAFO_FSIZE down); nothing when it has none.
    static Valor foto_articulo(FbConnection &conn, const QVariant &articulo, const std::optional<Formato> &formato);
    // QR ARTICULO: the line's article data and the article's address as a QR symbol, DAFO_LONG across.
    static Valor qr_articulo(FbConnection &conn, const FilaImpresion &fila, const std::optional<Formato> &formato);

    // Sums over all rows.
    struct Sumas
    {
        double cant = 0, princ = 0, alter = 0, consumo = 0, dtoit = 0, volumen = 0, peso = 0;
    };
    const Sumas &sumas() const { return m_sumas; }

protected:
    ImprPedido(FbConnection &conn, qint64 id, Variante v);
    const Variante m_v;

private:
    void lea(const QString &bodega, const QString &orden);
    void calcule();
    TrabajoImpresion::Resultado rendere(bool segunda, const QString &pdf);
    QString prefijo_formato() const;
    Valor consulta(const QString &nombre, const FilaImpresion &fila, bool &hallado);

    bool m_anulado = false;
    QString m_clausula;
    std::optional<Formato> m_formato; // the layout of the rendering under way
    Sumas m_sumas;
};
