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

private:
    double trm() const { return m_d.trm == 0 ? 1.0 : m_d.trm; }
    Documento m_d;
};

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
    };

    ReglasLineaVenta(ServiciosVenta &servicios, Opciones opciones);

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
    // The line arithmetic; false when the minimum price abandoned the operation.
    bool calcule_item(LineaVenta &l);
    // The checks before a line is kept; false when it is refused (or cancelled, without article).
    bool post(LineaVenta &l);
    void borre(LineaVenta &l);

    const Opciones &opciones() const { return m_o; }
    int digito_precio() const { return m_digitoPrecio; }

    // R_p and R_t: to a multiple of 10^digit (5: of 50), an exact half to the even multiple.
    static double redondee_precio(double x, int digito);
    static double redondee_total(double x, int digito);
    // Fixed point with four decimals, an exact half to the even digit.
    static double fijo(double x);

private:
    double trm() const { return m_o.trm == 0 ? 1.0 : m_o.trm; }
    void regla_precio(LineaVenta &l);
    void regla_lista(LineaVenta &l);
    void regla_descuento(LineaVenta &l);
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

// The document totals of the line sums (orders now, quotes later).
struct TotalesVenta
{
    struct Sumas
    {
        double total = 0, iva = 0, consumo = 0, dtos = 0;
        std::optional<double> dto1, dto2, dto3;
        bool hay_dtos = true; // the discount sum is not empty (there are lines)
    };
    struct Encabezado
    {
        double dtopor = 0, dtomonto = 0, dtoit1 = 0, dtoit2 = 0, dtoit3 = 0, adicional = 0, ivamonto = 0, extra = 0,
               total = 0;
        double rtfteporc = 0, rtftemonto = 0, rtivaporc = 0, rtivamonto = 0, rticaporc = 0, rticamonto = 0, rtcree = 0,
               rtcreem = 0;
        double trm = 1;
        QDate fecha;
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
    };
    // Results beside the header.
    double suma_mercancia = 0;
    std::optional<double> neto_pagar; // nullopt: keeps what was shown
    bool descuento_solo_lectura = false;
    QStringList mensajes;

    // The header recomputed; `referencia` is the reference total (0 while the document opens).
    static TotalesVenta calcule(const Sumas &s, Encabezado &h, const Claves &k, double &referencia);
};
