#pragma once
// The layout print engine: draws one document from its layout (FORMATOS, FORMATO_DATOS,
// FORMATO_LINEAS) on a report canvas, on the grid of 1500 units across and 2000 down the whole
// sheet. Every document print uses it: the document kind supplies its rows and what each item
// name prints (VocabularioDocumento); the differences between the print forms are options.

#include "printing/cifrasimpresion.h"
#include "printing/formato.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

class ReportCanvas;

// What an item name prints.
struct Valor
{
    enum Tipo { Nada, Texto, Numero, Moneda, Porcentaje, Imagen, Barras, QR, Memo };
    Tipo tipo = Nada;
    QString texto;        // text, or the number as text with "." as decimal separator
    QImage imagen;        // Imagen
    int ancho = 0, alto = 0; // Imagen, Barras, QR: extent in layout units (0: from the item)
    // Imagen: DAFO_FSIZE layout units high in place of DAFO_LONG (an article's photo on a line).
    bool alto_del_tamano = false;
    // Imagen, Barras, QR: extent in report units (inches), in place of the layout units when set.
    double ancho_pulgadas = 0, alto_pulgadas = 0;
    // Barras: width of the narrowest bar in report units (the width follows the code), and the
    // code centred on the item's x.
    double modulo_pulgadas = 0;
    bool centrar = false;
    // Barras: Code 39 in place of Code 128.
    bool code39 = false;
    // Texto: printed in italics (the next item prints upright again).
    bool cursiva = false;
    // Texto, Numero: printed in bold, underlined (the next item prints plain again).
    bool negrita = false, subrayado = false;
    // Texto, Numero, Moneda: one value per line, FORM_ENTRELINEA apart from the item's y down
    // (the credit instalments of an invoice); texto is not printed then.
    QStringList serie;

    static Valor de(Tipo t, const QString &texto)
    {
        Valor v;
        v.tipo = t;
        v.texto = texto;
        return v;
    }
    static Valor nada() { return {}; }
    static Valor txt(const QString &t) { return de(Texto, t); }
    static Valor numero(const QString &t) { return de(Numero, t); }
    static Valor numero(double v) { return de(Numero, QString::number(v, 'f', 4)); }
    static Valor moneda(const QString &t) { return de(Moneda, t); }
    static Valor moneda(double v) { return de(Moneda, QString::number(v, 'f', 4)); }
    static Valor porcentaje(double v) { return de(Porcentaje, QString::number(v, 'f', 4)); }
    static Valor memo(const QString &t) { return de(Memo, t); }
    static Valor barras(const QString &t) { return de(Barras, t); }
    static Valor qr(const QString &t) { return de(QR, t); }
    static Valor imagenDe(const QImage &i) { Valor v; v.tipo = Imagen; v.imagen = i; return v; }
};

// The sections a rendering runs, in order.
// Cruces: the pass of the detail source set apart (OpcionesMotor::fuente_aparte).
enum class Seccion { Encabezado, Detalle, ContableC, ContableN, ContableA, Cierre, Logo, Rotulos, Cruces };

// Where the engine stands when it asks for a value.
struct ContextoImpresion
{
    Seccion seccion = Seccion::Encabezado;
    int pagina = 1;
    int linea = 0;        // line counter of the page
    int fila = 0;         // row of the detail (or accounting) rows, from 0
    int fuente = 0;       // detail row source of the item
    QString libro;        // accounting block: "C", "N" or "A"
    int filas_impresas = 0; // detail rows printed before this point (carried totals)
};

// A detail item resolved for one print: what it prints on each row.
using ItemDetalle = std::function<Valor(const ContextoImpresion &c)>;

// A document kind: its rows and its item vocabulary.
class VocabularioDocumento
{
public:
    virtual ~VocabularioDocumento() = default;
    // Header and closing items (also the logo pass).
    virtual Valor encabezado(const QString &nombre, const ContextoImpresion &c) = 0;
    // Detail: row sources walked in step (most kinds have one).
    virtual int fuentes() const { return 1; }
    virtual int filas(int fuente) const = 0;
    // Which source an item belongs to (0 for kinds with one source).
    virtual int fuente_de(const QString &nombre) const { return 0; }
    virtual Valor detalle(const QString &nombre, const ContextoImpresion &c) = 0;
    // A detail item's name resolved once a print, before the rows: the same values detalle() gives
    // for it on every row. By default each row asks detalle(); a kind that resolves its names here
    // and has descendants overriding detalle() makes them resolve through detalle() again.
    virtual ItemDetalle resuelva_detalle(const QString &nombre);
    // Accounting block of a book ("C", "N", "A"): rows and items.
    virtual int filas_contables(const QString &libro) { return 0; }
    virtual Valor contable(const QString &nombre, const ContextoImpresion &c) { return {}; }
    // How the kind's printed figures add up (none: the kind prints no amounts).
    virtual CifrasImpresion cifras() const { return {}; }
};

struct OpcionesMotor
{
    QList<Seccion> secciones{Seccion::Encabezado, Seccion::Detalle, Seccion::Cierre};
    // Pass selection by FOLI_LIQUIDA / DAFO_LIQUIDA and line offsets (off: one header pass over
    // every row, as the returned cheque prints).
    bool por_liquidacion = true;
    // DAFO_LONG empty or 0: nothing printed (true), or the whole text (false).
    bool sin_longitud_nada = true;
    // DAFO_CORTARPALABRAS 'N' cuts at word boundaries; DAFO_JUSTIFICA 'A' fills, 'D' right-aligns.
    bool cortar_y_justificar = true;
    // Numbers equal to zero print (false: only when the document's setting says so).
    bool imprimir_ceros = true;
    // Carry line at each page break: the word, and the items that anchor it (first found wins).
    QString texto_pasan = QStringLiteral("PASAN");
    QStringList anclas_pasan; // empty: no carry line. E.g. {"TOTAL FACTURA", "TOTAL A PAGAR"}
    bool pasan_con_posyvar = false; // the anchor's DAFO_POSYVAR moves the word with (lines - 1)
    bool pasan_en_todas = false;    // the word at every anchor found, not only the first
    // Detail items print whatever their DAFO_LIQUIDA (the sales forms).
    bool detalle_ignora_liquida = false;
    // Order of the data items: as read (false) or by DAFO_POSY (true).
    bool datos_por_posy = false;
    // Stamps stretched from (1, 1) inch to (page width, reach) on every page before anything.
    QStringList marcas_agua;     // files (anulado.bmp, facturado.bmp ...)
    QList<QImage> marcas_imagen; // stamps already loaded, drawn the same way
    int alcance_marcas = -1;     // layout y of the stamp's bottom; -1: lowest printed item
    int ancho_marcas = -1;       // layout x of the stamp's right edge; -1: the page's width
    // Drawing elements with FOLI_REPITE 'S' are drawn again on every detail line.
    bool repetir_elementos = true;
    // Pen of 'L' elements: width 0 keeps the pass pen (2); the stock entry draws lines black, 1.
    double pluma_lineas = 0;
    // Memo items: wrap width is DAFO_LONG x 10 units; the header memo breaks pages.
    bool memo = true;
    // Line memos break pages whatever FORM_PAGINAS says (the sales invoice and its orders).
    bool memo_siempre_pagina = false;
    // Line memos: lines of the page a memo leaves free before it breaks (a memo that needs
    // exactly the lines left still breaks with 1), and the items whose memo fills the page to its
    // foot instead of to the layout's line count.
    int memo_reserva = 0;
    QStringList memos_hasta_pie;
    // Called after each page break (page counting of a caller, tests).
    std::function<void(int pagina)> al_nueva_pagina;
    // Label sheets (section Rotulos): the row and column of labels the first label takes on the
    // first sheet, from 1.
    int fila_inicio = 1, col_inicio = 1;
    // Line count of the detail's first page (the bank deposit starts at 1: its first item one
    // step below the items' position); a page break starts at 0.
    int detalle_desde = 0;
    // Header and closing passes: the extent down of lines, boxes and pictures grows with the line
    // offset of the pass as their start point does (the bank deposit).
    bool extension_con_desplazamiento = false;
    // Header and closing items moved down by the pass's line offset besides any DAFO_POSYVAR
    // shift (the deposit's "TOTAL").
    QStringList siguen_lineas;
    // Detail sources printed one after another, each its own pass with the line count from 0
    // (the provisional receipt's documents, then its means of payment), not walked in step.
    bool fuentes_en_serie = false;
    // A detail source the detail leaves out, printed by the section Cruces after it: its items on
    // header-kind rows (DAFO_REPITE not 'S'), one row per line counted from 1, at most
    // FORM_NROITEMS - 1 a page; a page break starts the detail's count again (the customer
    // application's crossed documents). -1: none.
    int fuente_aparte = -1;
};

class MotorImpresion
{
public:
    MotorImpresion(const Formato &formato, VocabularioDocumento &vocabulario, OpcionesMotor opciones = {});

    // Draws the document on the canvas: grid, sections, page breaks.
    void imprima(ReportCanvas &canvas);

    int paginas() const { return m_pagina; }
    double escala_x() const { return m_ex; }
    double escala_y() const { return m_ey; }

    // The value printers, public so the document kinds and tests use the same rules.
    // The text of S under an item's cut and justification.
    static QString corte(const QString &S, const DatoFormato &d, const OpcionesMotor &o);
    // A number text with d decimals, thousands separators, as money or percentage.
    static QString numero(const QString &valor, const QString &formato, Valor::Tipo tipo);
    static int decimales(const QString &formato);
    // Grid scale: sheet / units, rounded to four decimals.
    static double escala(double pulgadas, int unidades);

private:
    void encabezado(int pasada);
    void detalle();
    // One detail pass: every source in step (solo -1), or only the source `solo`.
    void detalle(int solo);
    void contable(const QString &libro);
    void cruces();
    void logo();
    void rotulos();
    void dibuje_elemento(const LineaFormato &l, double offsetY, bool textos, double offsetX = 0);
    void imprima_dato(const DatoFormato &d, double x, double y, const Valor &v);
    void imprima_memo(const DatoFormato &d, double x, double y, const QString &texto);
    void nueva_pagina();
    void pasan(int lineas);
    void pasan_memo();
    // Sets the item's font on the canvas, only when it is not the one in force (forzar: always).
    void fuente(const QString &font, const std::optional<int> &size, bool forzar = false);
    bool pasa(const QString &liquida, int pasada) const;
    // The layout's items in drawing order, worked out once a print.
    const QList<const DatoFormato *> &datos_ordenados() const { return m_ordenados; }
    QList<const DatoFormato *> ordene_datos() const;
    QList<const DatoFormato *> m_ordenados;
    // For each item in drawing order: its detail value and its row source, resolved once a print.
    struct DatoResuelto
    {
        ItemDetalle detalle;
        int fuente = 0;
    };
    QList<DatoResuelto> m_resueltos;

    const Formato &m_f;
    VocabularioDocumento &m_v;
    OpcionesMotor m_o;
    ReportCanvas *m_c = nullptr;
    double m_ex = 0, m_ey = 0;
    int m_pagina = 1;
    int m_linea = 0;
    bool m_enMemo = false;
    int m_filasImpresas = 0;
    QString m_fuente;
    double m_tamano = 10;
    ContextoImpresion m_ctx;
};
