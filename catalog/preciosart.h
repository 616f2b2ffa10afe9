#pragma once
// An article's prices in every price list: the amounts with taxes of its costs and prices, the
// percentage from a typed price, the price suggested from a percentage, the copy of the default
// list's price to all, the review against the suggestions, and the save with the store's price,
// the copies to the related companies and the mobile application's requests.

#include <QDate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <memory>

class ClientDataSet;

// The taxes an article's amounts carry, and the amounts with and without them (halves to even).
struct MontosArticulo
{
    double iva = 0;        // TAIV_PORC
    double consumo = 0;    // ARTI_CONSUMO
    double bebidas = 0;    // ARTI_IMPBA
    double ultraproc = 0;  // ARTI_IMPUP
    bool isvta = false;    // ARTI_ISVTA "S"
    bool consumo_costo = false; // "IMPOCONSUMO COMO MAYOR VALOR DEL COSTO"

    // A price P (the minimum or maximum) with its taxes.
    double con_impuestos(double p) const;
    // The price whose amount with taxes is x.
    double sin_impuestos(double x) const;
    // A cost's "+ Imptos:".
    double costo_con_impuestos(double k) const;
    // The base a typed price's percentage is measured on, from the minimum price.
    double base(double minimo) const;
    // %Rentab (margen) or %Util of a price over the base; 0 when the base or the price is 0.
    static double margen(double base, double precio);
    static double utilidad(double base, double precio, double consumo_sumado = 0);
};

class TPreciosart : public QObject
{
    Q_OBJECT
public:
    explicit TPreciosart(const QString &articulo, QObject *parent = nullptr);
    ~TPreciosart() override;

    QString articulo() const { return m_articulo; }
    ClientDataSet &precios() { return *m_precios; }
    ClientDataSet &revision() { return *m_revision; }
    // The lists the user's branch sees: code and name.
    const QList<QPair<int, QString>> &listas() const { return m_listas; }
    MontosArticulo montos() const { return m_montos; }

    // Settings read on opening.
    bool por_utilidad() const { return m_porUtilidad; } // "%Util" typed, "%Rentab" read-only
    bool ver_costos() const { return m_verCostos; }
    bool costo_negociacion_visible() const { return m_negociacion; }
    bool puede_grabar() const { return m_puedeGrabar; }

    // Header amounts.
    QString descripcion, unidad;
    double precio_minimo = 0, precio_maximo = 0, descuento_maximo = 0, costo_promedio = 0, ultimo_costo = 0;
    // "Costo negociación": the negotiated costs (and the minimum price the negotiated average).
    void costo_negociacion(bool si);
    // The minimum price with taxes typed: the minimum price from it.
    void minimo_con_impuestos(double x);

    // The suggested price of a list for a percentage ('U' utility, 'M' margin).
    double sugiera(int lista, double porcentaje, char tipo) const;
    // The row in edit stored: without a list (or one below 1) it is dropped; empty numbers 0.
    bool guarde_fila();
    // A new row (the grid's "+"), stored at once; its list is chosen afterwards.
    void nueva_fila();
    // Before the save: rows without a list dropped, empty numbers 0.
    bool prepare_filas();
    // "F6:Copiar todas": the default list's price and rounding to every row.
    void copie_todas();
    // "F5:Revisar" and "F2:Aceptar" of the review; accepted rows copied when the settings say so.
    bool revise();
    bool acepte_revision();
    // Accepted prices into every active related company (when prices are copied): a company that
    // cannot be reached, or refuses them, is queued once per article ("P").
    struct PrecioAceptado
    {
        QString articulo;
        int lista = 0;
        double precio = 0;
    };
    static void replique_precios(const QList<PrecioAceptado> &precios);
    // "Modificado por " ... of a list's last audited price change; empty when none.
    QString modificado(int lista) const;

    // "F2:Grabar": rows, the article's price fields, the store, the copies, the mobile
    // application. False when the rows were refused (nothing after them runs).
    bool grabe();

private:
    void campo(const QString &nombre);
    void ponga(const QString &campo, const QVariant &v);

    QString m_articulo;
    std::unique_ptr<ClientDataSet> m_precios, m_revision;
    QList<QPair<int, QString>> m_listas;
    MontosArticulo m_montos;
    bool m_porUtilidad = false, m_verCostos = false, m_negociacion = false, m_puedeGrabar = false;
    bool m_sugerirSiempre = false, m_calcularPorcentaje = false, m_consumoSumado = false;
    bool m_poniendo = false;
    double m_minimoLeido = 0, m_maximoLeido = 0, m_descuentoLeido = 0;
    int m_listaMovil = 0;
    bool m_movilLeido = false;
    double m_precioMovil = 0;
};
