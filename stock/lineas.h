#pragma once
// Line rules of the stock document capture: the article step through the article services,
// unit and factor, quantity rounding, the line amounts per tax mode, the serial placeholders
// and the checks before a line is accepted. Plain code over a line held as a QVariantMap.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <utility>

class TCapturaDocumento;
class LineaLeida;

// Which document kind the amounts are worked out for.
// CambioCosto: the cost a cost change shows, with the taxes when its costs include them.
// Costo: cost times quantity, no taxes (materials moved into and out of production).
enum class VarianteImportes { Entrada, Salida, Traslado, Orden, CambioCosto, Costo };

struct ImportesLinea
{
    struct Datos
    {
        double cantidad = 0, costo = 0, costo_niif = 0, descuento = 0, iva = 0, consumo = 0, factor = 1;
        bool impuestos_incluidos = false;   // the document's costs include taxes
        bool consumo_en_costo = false;      // "IMPOCONSUMO COMO MAYOR VALOR DEL COSTO"
    };
    double iva = 0, total = 0, total_niif = 0;

    // Every step rounded to four decimals; the caller stores two.
    static ImportesLinea calcule(VarianteImportes variante, const Datos &d);
};

// Column names of a document's lines, so the same rules serve every kind.
struct ColumnasLinea
{
    QString item, codbar, articulo, descripcion, bodega, cantidad, unidad, factor, lote, vence, stand, costo,
        costo_niif, costo_neg, descuento, iva_porc, iva_monto, consumo, total, total_niif, obs, anulado, transmit;
};

class TLineasDocumento
{
public:
    struct Opciones
    {
        bool lote_desde_codigo = false;  // a code longer than 15 characters becomes the lot
        bool consumo_en_costo = false;
        // The post checks only the article and the warehouse; quantity and lot are the save's.
        bool revision_minima = false;
        bool sugerir_promedio = false;
        // Without taxes included, the consumption tax carried in the cost leaves the suggested cost.
        bool consumo_fuera_del_costo = true;
        // The consumption tax is kept per line unit (the base unit's tax × factor), or per base unit.
        bool consumo_en_unidad = true;
        bool filtrar_bodega_grupo = false;
        // The warehouse whose inventory groups an article must belong to (unset: the line's).
        std::function<QString()> bodega_grupo;
        bool vence_obligatorio = true;   // a lot line needs its lot's expiry (entries and transfers)
        bool admite_cero = false;        // a zero quantity is a line's value (a count of nothing)
        QString accion_maximo = QStringLiteral("IGNORAR");
        bool admite_inactivos = false;   // an inactive article is accepted (a cost change revalues it)
        bool ensamble_automatico = true; // goods entering refuse articles assembled automatically
        // A line's warehouse outside the user's list is refused as not available to the user and
        // the line takes the header's warehouse back (otherwise it keeps the one it had).
        bool bodega_ajena_al_usuario = false;
        // The cost is the article's own (the suggested one), so it is worked out again, with the
        // document's taxes flag, whenever every line is recalculated.
        bool costo_del_articulo = false;
    };

    TLineasDocumento(ColumnasLinea columnas, Opciones opciones);
    virtual ~TLineasDocumento() = default;
    ColumnasLinea col;
    Opciones opc;

    // Quantity of an article without decimals: a whole number, an exact half to the even one.
    static double redondee_cantidad(double cantidad, bool admite_decimales);
    // True when the kind's lines store that column (false for a working name the lines only hold
    // while they are worked out).
    static bool guardada(const QString &columna) { return !columna.isEmpty() && !columna.startsWith(QLatin1Char('~')); }
    // The lot a typed code gives (empty when none).
    static QString lote_de_codigo(const QString &codigo, bool articulo_lote, bool switch_activo);

    // Result of the article step.
    enum class Paso { Busqueda, Desconocido, Inactivo, EnsambleAutomatico, Aceptado };
    // Typed text in the article column; `fecha` the document date, `imptos` its taxes flag.
    Paso paso_articulo(QVariantMap &linea, const QDate &fecha, bool imptos, bool &es_lote);
    // Unit changed: first unit of the article when unknown, factor, taxes and consumption per unit.
    void paso_unidad(QVariantMap &linea, const QDate &fecha, bool imptos, bool sugerir_costo);
    // The suggested cost of the line's unit, with the VAT and the consumption tax (`consumo` per
    // base unit) added when the document's costs include taxes.
    void sugiera_costo(QVariantMap &linea, const QDate &fecha, bool imptos, double iva, double consumo, double factor) const;
    // Quantity changed: rounding when the article has no decimals, then the maximum check; false
    // when "PROHIBIR" refuses a quantity above the maximum (the quantity goes back to 0).
    bool paso_cantidad(QVariantMap &linea, const QDate &fecha, bool admite_decimales);
    // Lot changed: the expiry of a known lot; an unknown one in a warehouse without lots never expires.
    void paso_lote(QVariantMap &linea, bool es_lote);
    // The lot of `bodega` that covers the line's quantity, and its expiry; the quantity may fall to
    // the balance of the fullest lot (documents whose goods leave a warehouse).
    void proponga_lote(QVariantMap &linea, const QString &bodega) const;
    // Expiry of a lot of an article in a warehouse; null when the lot is not there.
    static QVariant vence_lote(const QString &articulo, const QString &bodega, const QString &lote);
    // The lot's balance in `bodega` at `fecha` against the line's base quantity: a short balance
    // is said ("El saldo del lote es insuficiente. Disponible:"), then the quantity takes it in
    // the line's unit (`tomar_saldo`) or the lot is cleared. False when the lot was cleared.
    bool revise_saldo_lote(QVariantMap &linea, const QString &bodega, const QDate &fecha, bool tomar_saldo) const;
    // A serial typed on row `fila` of `seriales`: the refusal message (empty: accepted). A serial
    // in stock in the warehouse, or used on another row of this document, is refused.
    // Where serials leave (`entrada` false), the serial must be in stock there instead.
    static QString valide_serial(const QList<QVariantMap> &seriales, int fila, const QString &articulo,
                                 const QString &bodega, const QString &serial, bool entrada = true);

    // The amounts of a line per the document's tax mode.
    void recalcule(QVariantMap &linea, VarianteImportes variante, bool imptos) const;

    // Serial placeholders of a line: rows 1..n (n = quantity × factor rounded up) with the line's
    // warehouse; rows past n are removed.
    static void ajuste_seriales(QList<QVariantMap> &seriales, int tipo, int iddoc, int item, const QString &articulo,
                                const QString &bodega, double cantidad, double factor, bool entrada);
    // Serials of a line where they leave: the line's rows again, 1..n, with the serials in stock
    // of the article in the warehouse in the order read; false (no rows) when fewer are in stock.
    static bool seriales_salida(QList<QVariantMap> &seriales, int tipo, int iddoc, int item, const QString &articulo,
                                const QString &bodega, double cantidad, double factor);

    // Checks before a line is accepted, in order; the first failing message stops the post.
    // `cargando`: lines loaded from another document are accepted with a zero quantity after
    // its message.
    struct Revision
    {
        bool aceptada = true;
        QString mensaje;
        bool abierta = false; // refused without a message: the line stays open (a question answered No)
    };
    virtual Revision valide_linea(const QVariantMap &linea, bool es_lote, bool cargando,
                         const std::function<bool(const QString &)> &existe_bodega) const;

    // Article code set: the warehouse-group filter (false: refused, code emptied), the article's
    // alerts and the stand.
    bool paso_codigo(QVariantMap &linea, const QDate &fecha);
    // The footer's texts of a line with article: the reference ("Ref:", the code when a barcode
    // was typed, else the article's first barcode) and the last purchase ("Ult.Compra:").
    void textos_pie(const QVariantMap &linea, QString &referencia, QString &ultima_compra) const;
    // The warehouse of a line changed: a lot article in a warehouse without lots takes lot "1",
    // an empty stand the article's stand there.
    void paso_bodega(QVariantMap &linea, bool es_lote);
    // "Ult.Compra:" of an article: date, unit price and supplier of its last purchase.
    static QString ultima_compra(const QString &articulo);

private:
    double costo_sugerido(const QVariantMap &linea, const QDate &fecha) const;
};

// The line open in a document's grid: a new line or a stored one, written field by field (each
// field runs its step) into the lines dataset's row in insert or edit, and posted after the
// line checks. Windows and loaders
// both go through it, so a loaded line passes the same steps as a typed one.
class TEdicionLineas
{
public:
    // The amounts variant and the serials' direction come from the document's kind.
    TEdicionLineas(TCapturaDocumento &documento, TLineasDocumento &reglas);

    enum class Estado { Consulta, Insercion, Edicion };
    Estado estado() const { return m_estado; }
    bool abierta() const { return m_estado != Estado::Consulta; }
    // Row of the open line in the document (the row count while inserting), -1 when none.
    int fila() const { return m_estado == Estado::Consulta ? -1 : arriba() ? 0 : m_fila; }

    QVariantMap linea;          // the open line
    bool es_lote = false;       // its article is managed by lots
    bool cargando = false;      // loading from another document: a zero quantity is accepted
    // Loading an order into an exit: a lot line left without lot (no lot had stock, so its
    // quantity fell to 0) is dropped at its post, its article kept in `quitadas`.
    bool quitar_sin_lote = false;
    QStringList quitadas;
    bool sugerir_costo = true;  // the unit step suggests the cost again (no order loaded)
    QStringList unidades;       // the article's units (pick list of the unit column)
    QString referencia, ultima_compra; // "Ref:" and "Ult.Compra:"
    QString mensaje;            // text of the last refusal (also shown through the dialogs)
    QString columna_cursor;     // after the last refusal the cursor goes to this column (empty: stays)
    QString mensaje_ensamble;   // refusal of an article assembled automatically

    // A new line with its defaults after the stored ones (shown before them with `arriba`; it is
    // still stored after them). The first line posts the header in memory: false when the header
    // checks refuse it.
    bool inserte(bool arriba = false);
    // The open new line is shown before the stored lines.
    bool arriba() const { return m_estado == Estado::Insercion && m_arriba; }
    // Opens stored line `fila` for editing; false when it does not exist.
    bool edite(int fila);
    // Writes a field of the open line (opening a new one when none is open) and runs its step;
    // false when the value was refused.
    bool asigne(const QString &campo, const QVariant &valor);
    // The line checks; an accepted line is stored in the document and the line closes. A line
    // without article is cancelled (false, no message).
    bool poste();
    void cancele();
    // Posts the open line when it has an article, cancels it otherwise (leaving the grid).
    bool cierre();
    void elimine(int fila);
    void elimine_todas();
    // The open line's serial placeholders, when its article is controlled by serials; true
    // when there are serials to show.
    bool ajuste_seriales();
    // Re-reads a stored line's article data (lot flag, taxes, factor, units, "Ref:" ...).
    void revalide(int fila);
    // The article chosen in the article search (Tfdm.articulo_seleccionado, then cleared) into
    // the open line, or else the stored line of grid row `fila` when it holds an article, or else
    // a new line. False when nothing was chosen.
    bool tome_articulo_elegido(int fila);
    // Amounts of every stored line again (the taxes-included flag changed).
    void recalcule_todas();

    // Lines loaded from elsewhere, written field by field so each passes a typed line's steps.
    using Campos = QList<std::pair<QString, QVariant>>;
    // One line: inserted, its fields in order, posted; false when its checks stopped the loading
    // (the line stays open for correction).
    bool cargue_linea(const Campos &campos);
    // What a loaded line's steps take their article figures from, once it is inserted: the
    // fields' code, unit and quantity, the line's warehouse and the document's date, read in one
    // call (none for a search or a line without code).
    std::unique_ptr<LineaLeida> lectura_cargada(const Campos &campos) const;
    // Rows of code, quantity, unit and lot; the lot goes first so the quantity's lot proposal keeps it.
    // A row without unit takes the article's.
    bool cargue_filas(const QList<QVariantList> &filas);
    // The article search's multi-row selection in TfdmArt.id_seleccion (cleared here): one line
    // of quantity 1 per article; false when there was none or a line stopped it.
    bool cargue_seleccion();
    // Code, quantity, unit and lot of the stock with positive balance in a warehouse at the end of
    // `fecha`, for group, subgroup and brand ranges (an empty pair takes them all).
    static QList<QVariantList> existencias_rango(const QDate &fecha, const QString &bodega, const QString &grupo_desde,
                                                 const QString &grupo_hasta, const QString &subgrupo_desde,
                                                 const QString &subgrupo_hasta, const QString &marca_desde,
                                                 const QString &marca_hasta);

    // Hooks of the document kind and of the window.
    std::function<void(const QString &texto)> busqueda_articulo; // "?" typed in the article
    std::function<void(QVariantMap &linea)> valores_linea; // the kind's defaults of a new line

    // Checks of the document kind after an accepted article; false stops the step.
    std::function<bool(TEdicionLineas &)> despues_articulo;
    // Checks of the document kind after a quantity, unit, warehouse or lot step; false refuses
    // the value (the kind leaves the line as it must stay).
    std::function<bool(TEdicionLineas &, const QString &campo)> despues_campo;
    std::function<void(int item)> mostrar_seriales; // the line's serials box
    // A new line was opened with its defaults (the kind may propose its article).
    std::function<void(TEdicionLineas &)> despues_insertar;
    std::function<void()> cambio;                    // the open line or the lines changed

    TCapturaDocumento &doc() { return m_doc; }
    TLineasDocumento &reglas() { return m_reglas; }
    bool impuestos_incluidos() const;
    QDate fecha() const;

private:
    void refuse(const QString &texto);
    void avise();
    // A stored line is written while the open one waits: the open row leaves the dataset's edit
    // and comes back with its values.
    void suspenda();
    void reanude();
    TCapturaDocumento &m_doc;
    TLineasDocumento &m_reglas;
    VarianteImportes m_variante;
    Estado m_estado = Estado::Consulta;
    int m_fila = -1;
    bool m_arriba = false;
    bool m_cargando = false; // a line of cargue_linea: its footer texts wait until it stays open
    QList<QVariantMap> m_seriales; // serial rows when the line was opened (restored on cancel)
};
