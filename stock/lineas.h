#pragma once
// Line rules of the stock document capture: the article step through the article services,
// unit and factor, quantity rounding, the line amounts per tax mode, the serial placeholders
// and the checks before a line is accepted. Plain code over a line held as a QVariantMap.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

// Which document kind the amounts are worked out for; exits and transfers add theirs.
enum class VarianteImportes { Entrada };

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
        costo_niif, costo_neg, descuento, iva_porc, iva_monto, consumo, total, total_niif;
    static ColumnasLinea entrada();
};

class TLineasDocumento
{
public:
    struct Opciones
    {
        bool lote_desde_codigo = false;  // a code longer than 15 characters becomes the lot
        bool consumo_en_costo = false;
        bool sugerir_promedio = false;
        bool filtrar_bodega_grupo = false;
        QString accion_maximo = QStringLiteral("IGNORAR");
    };

    TLineasDocumento(ColumnasLinea columnas, Opciones opciones);
    ColumnasLinea col;
    Opciones opc;

    // Quantity of an article without decimals: a whole number, an exact half to the even one.
    static double redondee_cantidad(double cantidad, bool admite_decimales);
    // The lot a typed code gives (empty when none).
    static QString lote_de_codigo(const QString &codigo, bool articulo_lote, bool switch_activo);

    // Result of the article step.
    enum class Paso { Busqueda, Desconocido, Inactivo, EnsambleAutomatico, Aceptado };
    // Typed text in the article column; `fecha` the document date, `imptos` its taxes flag.
    Paso paso_articulo(QVariantMap &linea, const QDate &fecha, bool imptos, bool &es_lote);
    // Unit changed: first unit of the article when unknown, factor, taxes and consumption per unit.
    void paso_unidad(QVariantMap &linea, const QDate &fecha, bool imptos, bool sugerir_costo);
    // Quantity changed: rounding when the article has no decimals, then the maximum check; false
    // when "PROHIBIR" refuses a quantity above the maximum (the quantity goes back to 0).
    bool paso_cantidad(QVariantMap &linea, const QDate &fecha, bool admite_decimales);
    // Lot changed: the expiry of a known lot; an unknown one in a warehouse without lots never expires.
    void paso_lote(QVariantMap &linea, bool es_lote);
    // A serial typed on row `fila` of `seriales`: the refusal message (empty: accepted). A serial
    // in stock in the warehouse, or used on another row of this document, is refused.
    static QString valide_serial(const QList<QVariantMap> &seriales, int fila, const QString &articulo,
                                 const QString &bodega, const QString &serial);

    // The amounts of a line per the document's tax mode.
    void recalcule(QVariantMap &linea, VarianteImportes variante, bool imptos) const;

    // Serial placeholders of a line: rows 1..n (n = quantity × factor rounded up) with the line's
    // warehouse; rows past n are removed.
    static void ajuste_seriales(QList<QVariantMap> &seriales, int tipo, int iddoc, int item, const QString &articulo,
                                const QString &bodega, double cantidad, double factor, bool entrada);

    // Checks before a line is accepted, in order; the first failing message stops the post.
    // `cargando`: lines loaded from another document are accepted with a zero quantity after
    // its message.
    struct Revision
    {
        bool aceptada = true;
        QString mensaje;
    };
    Revision valide_linea(const QVariantMap &linea, bool es_lote, bool cargando,
                         const std::function<bool(const QString &)> &existe_bodega) const;

private:
    double costo_sugerido(const QVariantMap &linea, const QDate &fecha) const;
};
