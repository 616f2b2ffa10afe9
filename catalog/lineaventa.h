#pragma once
// The pricing of a sales line, once for the sales documents that price their lines (orders,
// quotes): explicit edits on a line (article, quantity, price, discount, extra discounts, list,
// post, delete) with their guards and messages, the line arithmetic calcule_item, price limits,
// the list floor, the suggested discount, fill-down and the withholding per article; and the
// document totals calcule_totales as a pure function of the line sums, the header and the keys.
// The article services come through ServiciosVenta (TfdmArt in the program, a stand-in in tests);
// document type, keys, surcharge and exemption are options.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

// What a sales line asks of the article services, with the document's context (document type,
// prefix, customer and branch, exchange rate, point of sale, date) bound by the implementation.
class ServiciosVenta
{
public:
    virtual ~ServiciosVenta() = default;
    struct Articulo
    {
        QString codigo, unidad, descripcion, estado = QStringLiteral("A");
        bool descripcion_editable = false;
    };
    // The typed code (article or bar code) resolved; an empty description: no such article.
    virtual Articulo valide(const QString &tecleado) = 0;
    // VAT percentage and consumption tax per unit of the article for the document.
    virtual void impuestos(const QString &articulo, double &iva, double &consumo) = 0;
    // Price rounding digit of the article in the list.
    virtual int redondeo(const QString &articulo, int lista) = 0;
    // List price of one unit for the quantity; may change the list and the consumption tax.
    virtual double precio(const QString &articulo, const QString &unidad, int &lista, double &consumo, double cantidad) = 0;
    // Minimum and maximum sales price (0: no maximum), for the limits' document type.
    virtual double minimo(const QString &articulo, const QString &unidad) = 0;
    virtual double maximo(const QString &articulo, const QString &unidad) = 0;
    virtual double descuento_maximo(const QString &articulo) = 0;
    // TAIV_PORC of the article's VAT rate and its ARTI_CONSUMO.
    virtual double tarifa_iva(const QString &articulo) = 0;
    virtual double consumo_articulo(const QString &articulo) = 0;
    // The price lists of the article in force for the document, by code.
    virtual QList<int> listas(const QString &articulo) = 0;
    // Discounts of the article's group and brand, of a list; 0 when empty.
    virtual double descuento_grupo(const QString &articulo) = 0;
    virtual double descuento_marca(const QString &articulo) = 0;
    virtual double descuento_lista(int lista) = 0;
    // PRAR_DTO1 and PRAR_DTO2 of the article in the list; nullopt when empty.
    virtual std::pair<std::optional<double>, std::optional<double>> descuentos_precio(const QString &articulo, int lista) = 0;
    // COAR_RTFTE (rate) and COAR_RTBASE (minimum base) of the article.
    virtual std::pair<double, double> retencion(const QString &articulo) = 0;

    // What only some documents ask (quotes): whether a code is an article, whether the article
    // takes fractions, its national consumption tax rate, its group and brand, and the taxes
    // under the limits' document type.
    virtual bool existe(const QString &codigo) { return !codigo.isEmpty(); }
    virtual bool admite_decimales(const QString &) { return true; }
    virtual double impuesto_nacional(const QString &) { return 0; }
    virtual std::pair<QString, QString> grupo_marca(const QString &) { return {}; }
    virtual void impuestos_limites(const QString &articulo, double &iva, double &consumo) { impuestos(articulo, iva, consumo); }
};

// The article services of TfdmArt for one sales document.
class ServiciosVentaArt : public ServiciosVenta
{
public:
    struct Documento
    {
        int tipo_impuestos = 34;   // document type of the taxes
        int tipo_limites = 31;     // document type of the minimum and maximum prices
        QString prefijo, nit, sucursal_cliente;
        bool iva_incluido = false;
        double trm = 1;
        int punto_venta = 0;
        QDate fecha;
        bool solo_vigentes = false; // "SUGERIR SOLAMENTE LAS LISTAS DE PRECIOS VIGENTES"
    };
    explicit ServiciosVentaArt(Documento d) : m_d(std::move(d)) {}
    Documento &documento() { return m_d; }

    Articulo valide(const QString &tecleado) override;
    void impuestos(const QString &articulo, double &iva, double &consumo) override;
    int redondeo(const QString &articulo, int lista) override;
    double precio(const QString &articulo, const QString &unidad, int &lista, double &consumo, double cantidad) override;
    double minimo(const QString &articulo, const QString &unidad) override;
    double maximo(const QString &articulo, const QString &unidad) override;
    double descuento_maximo(const QString &articulo) override;
    double tarifa_iva(const QString &articulo) override;
    double consumo_articulo(const QString &articulo) override;
    QList<int> listas(const QString &articulo) override;
    double descuento_grupo(const QString &articulo) override;
    double descuento_marca(const QString &articulo) override;
    double descuento_lista(int lista) override;
    std::pair<std::optional<double>, std::optional<double>> descuentos_precio(const QString &articulo, int lista) override;
    std::pair<double, double> retencion(const QString &articulo) override;
    bool existe(const QString &codigo) override;
    bool admite_decimales(const QString &articulo) override;
    double impuesto_nacional(const QString &articulo) override;
    std::pair<QString, QString> grupo_marca(const QString &articulo) override;
    void impuestos_limites(const QString &articulo, double &iva, double &consumo) override;

private:
    double trm() const { return m_d.trm == 0 ? 1.0 : m_d.trm; }
    Documento m_d;
};

// Settings of the sales documents: a text, "SI" under FACTURACION, an integer, an amount or a
// date; an empty one is 0 or no date, one that does not convert throws with the setting named.
namespace ClaveVenta {
QString texto(const char *modulo, const char *categoria, const char *propiedad);
bool si(const char *categoria, const char *propiedad);
int entero(const char *modulo, const char *categoria, const char *propiedad);
double monto(const char *modulo, const char *categoria, const char *propiedad);
QDate fecha(const char *modulo, const char *categoria, const char *propiedad);
} // namespace ClaveVenta

// One line of a sales document, with the figures the rules keep beside it.
struct LineaVenta
{
    int item = 0;
    QString codbar, articulo, descripcion, unidad, bodega;
    double factor = 1;
    int lista = 0;
    double cantidad = 0, precio = 0, precio_lista = 0;
    double dtoporc = 0, dtomonto = 0;
    double dto1 = 0, dto2 = 0, dto3 = 0, dtom1 = 0, dtom2 = 0, dtom3 = 0;
    double ivaporc = 0, ivamonto = 0, consumo = 0, total = 0;
    double inalc = 0, inalcm = 0, impba = 0; // national consumption tax rate and amount, further tax
    double prneto = 0;               // net unit price
    std::optional<double> rtfte;     // source withholding of the line
    bool descripcion_editable = false;
    bool anulada = false;
};

class ReglasLineaVenta
{
public:
    struct Opciones
    {
        int tipo_documento = 34;
        int digito_precio = 0;               // "REDONDEO AL MULTIPLO DE DIEZ EN PRECIOS"
        int digito_totales = 0;              // "REDONDEO AL MULTIPLO DE DIEZ EN TOTALES"
        bool iva_incluido = false;           // prices include taxes
        bool exento = false;                 // VAT-exempt customer
        double recargo = 0;                  // the customer branch's surcharge, percent
        double trm = 1;                      // exchange rate (0 counts as 1)
        QString politica_costo = QStringLiteral("SI"); // "NO": minimum and maximum enforced
        QString precio_menor_lista = QStringLiteral("SI"); // "SI", "NO" or a list code
        QString ocurrencias = QStringLiteral("SI");  // "PERMITIR VARIAS OCURRENCIAS ..."
        QString validar_descuento_cliente;   // "ITEM" caps by the customer's maximum
        double descuento_maximo_cliente = 0;
        QString sugerir_descuento = QStringLiteral("NINGUNO"); // "GRUPO", "LISTA", "AMBOS", "MARCA"
        bool descuentos_adicionales = false; // "COLUMNAS DE DESCUENTO POR ITEM ADICIONALES"
        bool impoconsumo_en_base = false;    // "IMPOCONSUMO INCLUIDO EN EL PRECIO BASE DE VENTA ANTES DE IVA"
        bool redondear_item = false;         // "REDONDEAR SUBTOTAL E IVA POR ITEM"
        bool negativos = false, cantidad_cero = false, precio_cero = false;
        bool retenciones_por_articulo = false;
        int lista_cliente = 0;
        int maximo_items = 0;                // 0: no maximum
        QString bodega;                      // warehouse of new lines

        // Options of the quote's rules (off for orders).
        bool limites_en_calculo = true;      // the line arithmetic checks the minimum and maximum
        QStringList tope_cliente = {QStringLiteral("ITEM")}; // values of validar_descuento_cliente that cap lines
        QString tope_descuento;              // "GRUPO", "MARCA" or "LISTA": line discount capped by that discount
        bool relleno_solo_articulo = false;  // fill-down capped by the article's maximum only
        double maximo_dto1 = 0;              // "MAXIMO DESCUENTO POR ITEM ADICIONAL UNO"
        bool impuesto_nacional = false;      // "RESPONSABLE DEL IMPUESTO NACIONAL AL CONSUMO"
        bool enteros_sin_fraccion = false;   // a fraction of an article without fractions rounds
        bool exento_con_consumo = false;     // the exempt customer's VAT removal keeps the consumption
        bool lista_lee_impuestos = false;    // a list change reads the taxes first and sets the line's consumption
        bool limpie_descuento = false;       // code entry clears "%Dto" too
        bool bodega_fija = false;            // every line takes the warehouse of the options
        bool impuestos_lista_limites = false; // the list-price check reads the taxes under the limits' type
        // Weight bar codes: prefix, article code length (0: none), separation, quantity factor.
        QString prefijo_barras;
        int largo_barras = 0, separacion_barras = 0;
        double factor_barras = 1;
    };

    ReglasLineaVenta(ServiciosVenta &servicios, Opciones opciones);
    // The options every sales document reads alike from the settings (digits, price policy with
    // option 25 for "USUARIO", list floor, repeated articles, discounts, taxes, zero and negative
    // values, withholdings by article).
    static Opciones opciones_configuradas();

    // What the rules tell: a message box, a status-bar warning, a yes/no question (default No).
    std::function<void(const QString &)> mensaje;
    std::function<void(const QString &)> aviso;
    std::function<bool(const QString &)> pregunta;
    // The stock check of a quantity (the line's quantity may become 0).
    std::function<void(LineaVenta &)> existencia;

    // The document's other lines (repeated article, fill-down, line counter).
    QList<LineaVenta> lineas;
    int ultimo_item = 0;
    double retencion_acumulada = 0;

    enum class Resultado { Hecho, Cancelado, Abandonado };

    // A new line: false (and no line) when the document has its maximum of lines.
    bool nueva(LineaVenta &l);
    // The edits of a line's fields, each running its rule.
    Resultado articulo(LineaVenta &l, const QString &codigo);
    Resultado cantidad(LineaVenta &l, double q);
    Resultado precio(LineaVenta &l, double p);
    Resultado descuento(LineaVenta &l, double d);
    Resultado descuentos_adicionales(LineaVenta &l, double d1, double d2, double d3);
    Resultado lista(LineaVenta &l, int lista);
    // Fill-down of a discount or list over every line of the document.
    void rellene_descuento(double d);
    void rellene_lista(int lista);
    // Quantity pricing by group and brand: every line priced at the summed quantity of its group
    // and brand; the lines whose price changed are recomputed.
    void precios_por_grupo();
    // The line arithmetic; false when the minimum price abandoned the operation.
    bool calcule_item(LineaVenta &l);
    // The checks before a line is kept; false when it is refused (or cancelled, without article).
    bool post(LineaVenta &l);
    void borre(LineaVenta &l);

    const Opciones &opciones() const { return m_o; }
    int digito_precio() const { return m_digitoPrecio; }
    // The price digit of the line's article and list (before the arithmetic of a loaded line).
    void lea_digito(const LineaVenta &l) { m_digitoPrecio = m_s.redondeo(l.articulo, l.lista); }

    // R_p and R_t: to a multiple of 10^digit (5: of 50), an exact half to the even multiple.
    static double redondee_precio(double x, int digito);
    static double redondee_total(double x, int digito);
    // Fixed point with four decimals, an exact half to the even digit.
    static double fijo(double x);

private:
    double trm() const { return m_o.trm == 0 ? 1.0 : m_o.trm; }
    void regla_precio(LineaVenta &l);
    void regla_lista(LineaVenta &l);
    void regla_descuento(LineaVenta &l, bool relleno = false);
    void fije_precio(LineaVenta &l, double p);
    void mensaje_(const QString &t) const;
    void aviso_(const QString &t) const;
    double sin_iva_exento(double precio, double factor, double consumo, double iva) const;

    ServiciosVenta &m_s;
    Opciones m_o;
    int m_digitoPrecio = 0;
    bool m_guardaCantidad = false;
    bool m_guardaLimite = false;
    bool m_guardaRellenoDto = false;
    bool m_guardaRellenoLista = false;
    bool m_abandonado = false;
    int m_profundidadPrecio = 0;
    bool m_sinRecalculo = false;
};

// The document totals of the line sums, with the order's rules or the quote's.
struct TotalesVenta
{
    // A line's base and its article's withholding data (the quote's withholdings by article).
    struct BaseLinea
    {
        double base = 0;                 // line total less VAT (less consumption unless kept in the base)
        double rtfte = 0, rtbase = 0;    // COAR_RTFTE, COAR_RTBASE
        double rtica = 0, rticab = 0;    // COAR_RTICA (per thousand), COAR_RTICAB
    };
    struct Sumas
    {
        double total = 0, iva = 0, consumo = 0, dtos = 0;
        std::optional<double> dto1, dto2, dto3;
        bool hay_dtos = true; // the discount sum is not empty (there are lines)
        std::optional<double> inalc;     // national consumption tax of the lines
        QList<BaseLinea> bases;          // one per line, in line order
    };
    struct Encabezado
    {
        double dtopor = 0, dtomonto = 0, dtoit1 = 0, dtoit2 = 0, dtoit3 = 0, adicional = 0, ivamonto = 0, extra = 0,
               total = 0;
        double rtfteporc = 0, rtftemonto = 0, rtivaporc = 0, rtivamonto = 0, rticaporc = 0, rticamonto = 0, rtcree = 0,
               rtcreem = 0;
        double trm = 1;
        QDate fecha;
        double dtofpor = 0, dtofmonto = 0; // prompt-payment discount
    };
    struct Claves
    {
        int digito_totales = 0;
        bool descuentos_adicionales = false;
        bool descuento_pie_igual_suma = false;  // "DESCUENTO PIE PEDIDO IGUAL A SUMA DE DESCUENTOS POR ITEM"
        bool retenciones_por_articulo = false;
        double retencion_acumulada = 0;
        double base_rtfte_cliente = 0;           // Tfdmter.base_rtfte_cli
        double base_rtica_cliente = 0;           // CLIE_RTICABASE
        QString cree_desde_base_rtfte;           // "CALCULAR RETENCION DEL CREE A PARTIR DE LA BASE ..."
        QDate fecha_autoretenedor_cree;

        // The quote's rules: amounts to the even multiple and withholdings half up, the national
        // consumption tax, the ratio of the foot, withholdings reset when the subtotal moves,
        // kept when typed, by customer or grouped by each article's rates, prompt payment.
        bool cotizacion = false;
        bool impuesto_nacional = false;          // "RESPONSABLE DEL IMPUESTO NACIONAL AL CONSUMO"
        bool retenciones_manuales = false;       // "PERMITIR MODIFICAR MANUALMENTE EL MONTO DE LAS RETENCIONES"
        bool consumo_en_base_retencion = false;  // "INCLUIR IMPOCONSUMO EN BASE DE LA RETENCION EN LA FUENTE"
        bool descuento_pie_fijo = false;         // the foot discount amount box is read-only
        double rtefte_cliente = 0;               // CLIE_RTEFTE
    };
    // Results beside the header.
    double suma_mercancia = 0;
    std::optional<double> neto_pagar; // nullopt: keeps what was shown
    bool descuento_solo_lectura = false;
    QStringList mensajes;
    double impuesto_nacional = 0;            // "Imp.Nal. al Consumo:"
    double razon = 1;                        // (subtotal - discount + additional) / subtotal
    QList<double> rtfte_lineas, rtica_lineas; // the quote's withholdings by article, per line

    // The header recomputed; `referencia` is the reference total (0 while the document opens),
    // `subtotal_visto` the quote's last subtotal.
    static TotalesVenta calcule(const Sumas &s, Encabezado &h, const Claves &k, double &referencia,
                                double *subtotal_visto = nullptr);

private:
    static TotalesVenta cotizacion(const Sumas &s, Encabezado &h, const Claves &k, double &referencia, double *subtotal_visto);
};
