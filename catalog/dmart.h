#pragma once
// Article services data module: validation of typed codes, descriptions and flags, units and
// batches, stock sufficiency, sales prices, taxes and costs; the hand-over fields between article
// windows and the second-company connection for stock queries. One global instance, fdmart.

#include "platform/fbconnection.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <memory>

class FbQuery;
class ClientDataSet;

// The pure decision of existencia_insuficiente: what the settings and the figures say, without
// any query. The data module gathers the inputs and shows the messages.
struct DecisionExistencia
{
    struct Entradas
    {
        QString accion;            // "ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE"
        QString negativos;         // "... CON BASE EN CONFIGURACION DEL SUBGRUPO/MARCA ..."
        QString accion_reservada;  // "ACCION A TOMAR SI LA EXISTENCIA ESTA RESERVADA"
        bool avisar_minimo = false; // "AVISAR SI EXISTENCIA BAJO MINIMO" is "SI"
        bool articulo_existe = true;
        QString arti_exist;        // ARTI_EXIST
        QString arti_ensamble;     // ARTI_ENSAMBLE
        QString valex;             // SUBG_VALEX or MARC_VALEX per the negatives key
        bool tiene_existencia = true; // EXISTENCIAS_UNIDAD_BOD gave a row
        double existencia = 0;
        double reservado = 0;
        double minimo = 0;
        double cantidad = 0;
        bool reservas = false;
        bool acceso = false;       // option 4: the messages show the quantities
        QString codigo, bodega;
    };
    struct Mensaje
    {
        bool modal = false; // a modal box; otherwise a status-bar warning
        QString texto;
    };
    bool permitir = true;
    QList<Mensaje> mensajes;
    bool consulta_existencia = false; // the decision needed the stock figures
    bool consulta_minimo = false;     // the decision reached the minimum check

    static DecisionExistencia decida(const Entradas &e);
    // The sales order's check of a line quantity (existencia_pedido): stock, reservation and
    // minimum by the two policies; permitir false means the quantity goes back to 0.
    static DecisionExistencia decida_pedido(const Entradas &e);
    // The quote's check (existencia_cotizacion): warnings only, the first that applies.
    static DecisionExistencia decida_cotizacion(const Entradas &e);
};

// A document line checked at once (TfdmArt::revise_linea): what valide_articulo, factor_unidad,
// existencia_insuficiente and precio_articulo give for it, one after the other, with the same
// messages, from the figures one selectable procedure reads for the line.
struct RevisionLinea
{
    // The line: the typed code or bar code, its unit (empty: the article's), the warehouse, date,
    // quantity and reservations flag of the stock check, and the price's list, point of sale and
    // exchange rate. lista and consumo are in and out, as precio_articulo's.
    QString tecleado, unidad, bodega;
    QDate fecha;
    double cantidad = 0;
    bool reservas = false;
    int lista = 0;
    double consumo = 0;
    int punto_venta = 0;
    double trm = 1;
    // What the checks gave: the article (empty when the typed code names none), its description
    // and unit as valide_articulo leaves them, whether it keeps batches, the line unit's factor,
    // whether the stock check allows the quantity, and the price.
    QString codigo, descripcion, unidad_articulo;
    bool lote = false;
    double factor = 1;
    bool permitida = true;
    double precio = 0;
};

// The checks of one document line in one read-only, read-committed transaction of the company
// connection (the one it keeps for such reads): every article check called while it lives joins
// it instead of starting its own.
class LecturaLinea
{
public:
    LecturaLinea();
    ~LecturaLinea();
    LecturaLinea(const LecturaLinea &) = delete;
    LecturaLinea &operator=(const LecturaLinea &) = delete;

private:
    std::unique_ptr<FbTransaction> m_t;
};

// A line whose code, unit, warehouse, date and quantity are known before its steps run (a loaded
// or imported line): its figures are read in one call as it starts, silently, and the article
// checks called while this lives take from them what was read for their own arguments (the rest
// they read themselves). It holds no transaction, so the line's steps may write; the rules'
// clock stands still meanwhile.
class LineaLeida
{
public:
    explicit LineaLeida(const RevisionLinea &linea);
    ~LineaLeida();
    LineaLeida(const LineaLeida &) = delete;
    LineaLeida &operator=(const LineaLeida &) = delete;
};

// The lines of a file read ahead block by block (an imported opening stock): for each line's typed
// code, its article (as busque_articulo finds it), the factor of the line's unit and the article's
// taxes come in one call a block. While this lives, busque_articulo, valide_articulo, factor_unidad
// and imptos_articulo take what was read for their own arguments (the rest they read themselves);
// a block the data layer refuses leaves every line to ask its own. Only for reads with nothing
// written between the read-ahead and the lines' checks.
class LineasLeidas
{
public:
    struct Linea
    {
        QString tecleado, unidad; // unidad empty: the article's
    };
    LineasLeidas();
    ~LineasLeidas();
    LineasLeidas(const LineasLeidas &) = delete;
    LineasLeidas &operator=(const LineasLeidas &) = delete;
    // The figures of these lines (at most bloque of them), in place of the previous block's.
    void lea(const QList<Linea> &lineas);
    static constexpr int bloque = 64;

private:
    std::unique_ptr<FbQuery> m_q;
};

class TfdmArt : public QObject
{
    Q_OBJECT
public:
    TfdmArt();
    ~TfdmArt() override;

    // ---- hand-over fields ---------------------------------------------------------------------
    bool admite_decimales = false;
    bool validar_reservas = false;
    QString bodega_consulta;
    QString lista_historia;
    QString codigo_barras_buscado;
    QString texto_rotulo;
    QString grupo_seleccionado;
    QString subgrupo_seleccionado;
    bool busqueda_desde_ensamble = false;
    QString articulo_elegido_documento;
    QString texto_busqueda;
    bool sin_seleccion_multiple = false;
    QString id_seleccion;
    QString articulo_ventas;
    QString bodega_existencia;
    QString lote;
    QString vence_lote;
    bool rotulos_documento = false;
    // Documents handed to the label window by type: purchase invoice (21), price revision (39),
    // sales invoice (31) and remission (32). (Entries and exits hand theirs in the stock slots.)
    QHash<int, QString> id_rotulos;

    // Shared datasets that windows point their providers, lookups and grids at (not opened here).
    ClientDataSet *TGrupos, *TSubgrupo, *TMarcas, *TBodega, *TBoddest, *QBodega, *QBod, *TBodgrupos, *TFabricante,
        *TTarifiva, *TNivelins, *TListprecios, *TLiprusr, *TArticulo, *TArticulos, *QArticulos, *TArticuloPrecios,
        *TArtiAlerta, *TArtiequiv, *TArtsuc, *TBodart, *TStands, *TArticuloBarras, *TArticuloUnidad, *TArtiCoci,
        *TSerialdoc, *TConsart, *TEspecprod, *QExistencia2;
    // Ids of a new multi-row article selection (CAMBIE_ID_CONSART) and a new article-features row
    // (CAMBIE_ID_ESPEC).
    int SIdConsart();
    int SIdEsp();

    // Second company's database for stock queries (EXISTENCIAS_UNIDAD there).
    FbConnection Compania2{QStringLiteral("Compania2")};
    // Connects Compania2 to the given database string with the current login.
    void conectar_compania2(const QString &base);

    // The clock of the price rules (weekday and hour of price lists, today's alerts); tests fix it.
    std::function<QDateTime()> reloj = [] { return QDateTime::currentDateTime(); };
    QDateTime ahora() const { return m_momento ? *m_momento : reloj(); }
    QDate hoy() const { return ahora().date(); }
    // While one lives, the rules read the clock once: the moment of the document whose lines
    // they check (its lines' prices are those of one moment).
    class MomentoDocumento
    {
    public:
        explicit MomentoDocumento(TfdmArt &a) : m_a(a), m_fijo(!a.m_momento)
        {
            if (m_fijo) a.m_momento = a.reloj();
        }
        ~MomentoDocumento()
        {
            if (m_fijo) m_a.m_momento.reset();
        }
        MomentoDocumento(const MomentoDocumento &) = delete;
        MomentoDocumento &operator=(const MomentoDocumento &) = delete;

    private:
        TfdmArt &m_a;
        bool m_fijo;
    };

    // Status-bar alert "RECORDAR: ..." (beep and yellow line); defaults to the status bar.
    std::function<void(const QString &)> alerta;
    // Called when valide_articulo finds nothing: the article search's hand-over is cleared.
    std::function<void()> limpiar_articulo_seleccionado;

    // ---- validation and lookups ---------------------------------------------------------------
    bool valide_articulo(const QString &codigo, QString &campo_codigo, QString &campo_descripcion,
                         QString &campo_unidad);
    bool valide_articulo_cmp(const QString &nit_proveedor, const QString &codigo, QString &campo_codigo,
                             QString &campo_descripcion, QString &campo_unidad);
    bool valide_articulo_cotcmp(const QString &nit_proveedor, const QString &codigo, QString &campo_codigo,
                                QString &campo_descripcion, QString &campo_unidad);
    // valide_articulo without its messages, for a file import that reports unknown codes itself:
    // false when the code names no article (campo_codigo then empty).
    bool busque_articulo(const QString &codigo, QString &campo_codigo, QString &campo_descripcion,
                         QString &campo_unidad);
    bool existe_articulo(const QString &codigo);

    QString desc_articulo(const QString &codigo);
    void desc_articulo(const QString &codigo, QString &texto) { texto = desc_articulo(codigo); }
    QString descorta_articulo(const QString &codigo);
    void descorta_articulo(const QString &codigo, QString &texto) { texto = descorta_articulo(codigo); }
    QString ingtercero_articulo(const QString &codigo);
    void ingtercero_articulo(const QString &codigo, QString &texto) { texto = ingtercero_articulo(codigo); }
    QString control_existe_articulo(const QString &codigo);
    void control_existe_articulo(const QString &codigo, QString &texto) { texto = control_existe_articulo(codigo); }
    bool descvar_articulo(const QString &codigo);
    QString barras_articulo(const QString &codigo);
    void barras_articulo(const QString &codigo, QString &texto) { texto = barras_articulo(codigo); }
    QString stand_articulo(const QString &codigo, const QString &bodega);
    void stand_articulo(const QString &codigo, const QString &bodega, QString &texto)
    {
        texto = stand_articulo(codigo, bodega);
    }
    bool tiene_movimiento(const QString &codigo);
    QString estado_articulo(const QString &codigo);
    void estado_articulo(const QString &codigo, QString &estado) { estado = estado_articulo(codigo); }
    void mostrar_alerta_articulo(const QString &codigo, const QDate &fecha);
    bool grupo_bodega(const QString &codigo, const QString &bodega);
    bool entrada_ensamble_automatico(const QString &codigo);

    // The line's article, unit factor, stock check and price in one call (RevisionLinea); false
    // when the typed code names no article (nothing else is checked then).
    bool revise_linea(RevisionLinea &linea);

    // ---- units, batches, weight and volume ----------------------------------------------------
    void lista_unidades(const QString &codigo, QStringList &lista);
    void lista_unidadesv(const QString &codigo, QStringList &lista) { lista_unidades(codigo, lista); }
    void valide_unidad(const QString &codigo, QString &campo_unidad);
    double factor_unidad(const QString &codigo, const QString &unidad);
    void lista_lotes(const QString &codigo, const QString &bodega, double cantidad, QStringList &lista);
    void lista_lotesv(const QString &codigo, const QString &bodega, double cantidad, QStringList &lista_lotes,
                      QStringList &lista_textos);
    void seleccione_lote(const QString &codigo, const QString &bodega, double &campo_cantidad, const QString &unidad,
                         QString &lote);
    double saldo_lote(const QString &codigo, const QString &bodega, const QString &lote);
    bool bodega_lote(const QString &bodega);
    bool alerta_vencimiento_lote(const QString &codigo, const QString &bodega, const QDate &fecha, const QString &lote);
    void peso_y_volumen(const QString &codigo, const QString &unidad, double cantidad, double &campo_peso,
                        double &campo_volumen);

    // ---- stock sufficiency, minimum and maximum -----------------------------------------------
    bool existencia_insuficiente(const QString &codigo, const QString &bodega, const QDate &fecha, double cantidad,
                                 const QString &unidad, bool reservas);
    // The sales order's check of a line (the caller decides whether orders check stock at all):
    // the figures of EXISTENCIAS_UNIDAD in the line's unit, the minimum, the policies and the
    // user's option 4 of "FACTURACION".
    DecisionExistencia existencia_pedido(const QString &codigo, const QString &bodega, const QString &unidad,
                                         double cantidad, const QDate &fecha);
    DecisionExistencia existencia_cotizacion(const QString &codigo, const QString &bodega, const QString &unidad,
                                             double cantidad, const QDate &fecha);
    double existencia_disponible(const QString &codigo, const QString &bodega, const QDate &fecha,
                                 const QString &unidad);
    double maximo_articulo(const QString &codigo, const QString &bodega, const QDate &fecha, double cantidad);

    // ---- prices ---------------------------------------------------------------------------------
    double precio_articulo(const QString &codigo, const QString &unidad, int &campo_lista, double &campo_consumo,
                           double cantidad, int punto_venta, double trm);
    double precio_articulo_fecha(const QString &codigo, const QString &unidad, int lista, double &campo_consumo,
                                 double cantidad, int punto_venta, double trm, const QDate &fecha);
    double precio_articulo_pos(const QString &codigo, const QString &unidad, int lista, double &campo_consumo,
                               double cantidad, int punto_venta, const QDate &fecha);
    double precio_minimo(const QString &codigo, const QString &unidad, const QString &iva_incluido, double trm);
    double precio_minimov(const QString &codigo, const QString &unidad, const QString &iva_incluido, double trm,
                          int tipo_documento, const QString &prefijo, const QString &nit,
                          const QString &sucursal_cliente);
    double precio_maximov(const QString &codigo, const QString &unidad, const QString &iva_incluido, double trm,
                          int tipo_documento, const QString &prefijo, const QString &nit,
                          const QString &sucursal_cliente);
    double descuento_articulo(const QString &codigo);
    int redondeo_articulo(const QString &codigo, int lista);
    static double redondeo_a_cincuenta(double valor, double factor);
    // A price rounded with digit d: 5 to the nearest 50, else to a multiple of 10^d; exact
    // halves go to the even neighbour.
    static double redondee_precio(double valor, int d);
    int lista_listas(const QString &codigo, const QString &marca, const QDate &fecha, QStringList &lista);

    // ---- taxes, costs, margins ----------------------------------------------------------------
    void imptos_articulo(const QString &codigo, double &campo_iva, double &campo_consumo);
    void imptos_articuloc(const QString &nit_proveedor, const QString &codigo, double &campo_iva,
                          double &campo_consumo, double &campo_impup, double &campo_impba);
    void imptos_articulov(const QString &codigo, double &campo_iva, double &campo_consumo, int tipo_documento,
                          const QString &prefijo, const QString &nit, const QString &sucursal_cliente);
    void imptos_articulovi(const QString &codigo, double &campo_iva, double &campo_consumo,
                           double &campo_ultraprocesados, double &campo_bebidas, int tipo_documento,
                           const QString &prefijo, const QString &nit, const QString &sucursal_cliente);
    void imptos_articuloimp(const QString &codigo, double &campo_iva, double &campo_consumo, double &campo_arancel);
    double costo_promedio(const QString &codigo, const QString &unidad, const QDate &fecha);
    double costo_promedio_niif(const QString &codigo, const QString &unidad, const QDate &fecha);
    double ultimo_costo(const QString &codigo, const QString &unidad, const QDate &fecha);
    double ultimo_costo_niif(const QString &codigo, const QString &unidad, const QDate &fecha);
    double costo_promedio_neg(const QString &codigo, const QString &unidad, const QDate &fecha);
    double ultimo_costo_neg(const QString &codigo, const QString &unidad, const QDate &fecha);
    void utilidad_doc(const QString &codigo, const QString &unidad, const QDate &fecha, double cantidad, double precio,
                      double &campo_costo, double &campo_utilidad, const QString &iva_incluido);

    // The DEC1818 exemption of a sale: the article's group and the prefix or the customer branch.
    bool exento_dec1818(const QString &codigo, int tipo_documento, const QString &prefijo, const QString &nit,
                        const QString &sucursal_cliente);

    // Fixed-point value with four decimals: an exact half goes to the even neighbour.
    static double fijo4(double valor);

private:
    // The figures REVISE_LINEA_ARTICULO read for one line; each check takes from them what they
    // hold for its own arguments and reads the rest itself.
    struct Respuestas;
    enum class Variante { Normal, Fecha, Pos };
    double precio(Variante v, const QString &codigo, const QString &unidad, int &lista, double &campo_consumo,
                  double cantidad, int punto_venta, double trm, const QDate &fecha, const Respuestas *r = nullptr);
    // leida: the row of VALIDE_ARTICULO_LINEA already read for the code.
    bool valide_comun(bool compras, bool avisos_barra, const QString &nit, const QString &codigo,
                      QString &campo_codigo, QString &campo_descripcion, QString &campo_unidad, bool avisar = true,
                      const QVariantList *leida = nullptr);
    double factor_de(const QString &codigo, const QString &unidad, const Respuestas *r);
    // REVISE_LINEA_ARTICULO's figures for the line into r; false when a setting the checks read
    // is missing or the call gave no row (each check then reads its own).
    bool lea_respuestas(const RevisionLinea &l, Respuestas &r);
    // The figures of the line a LineaLeida holds, for the typed code m_linea_tecleado.
    friend class LineaLeida;
    friend class LineasLeidas;
    // What a LineasLeidas read for its block: the validation row by typed code (on the day
    // m_bloque_hoy), the factor's row by article and unit, the taxes' row by article (an empty
    // row: none).
    bool m_bloque_vivo = false;
    QDate m_bloque_hoy;
    QHash<QString, QVariantList> m_bloque_validacion, m_bloque_factor, m_bloque_imptos;
    void olvide_bloque();
    void lea_linea(const RevisionLinea &l);
    void olvide_linea();
    const QVariantList *validacion_leida(const QString &tecleado) const;
    std::unique_ptr<Respuestas> m_linea;
    QString m_linea_tecleado;
    bool m_linea_momento = false; // the line's scope stopped the clock
    bool existencia_de(const QString &codigo, const QString &bodega, const QDate &fecha, double cantidad,
                       const QString &unidad, bool reservas, const Respuestas *r);
    double costo(const char *procedimiento, const char *columna, const QString &codigo, const QString &unidad,
                 const QDate &fecha);
    double costo_neg(const char *columna, const QString &codigo, const QString &unidad, const QDate &fecha);
    int digito_compania();
    QString config(const char *modulo, const char *categoria, const char *propiedad);

    QVariantList fila(const QString &sql, const QVariantList &params);
    QList<QVariantList> filas(const QString &sql, const QVariantList &params);
    // While a LineaLeida lives, the article's own figures (taxes, costs, units) are read once for
    // the line's steps, which ask for them more than once.
    QList<QVariantList> filas_linea(const QString &sql, const QVariantList &params);
    QVariantList fila_linea(const QString &sql, const QVariantList &params);
    bool m_linea_viva = false;
    QHash<QString, QList<QVariantList>> m_leidas_linea;
    std::optional<QDateTime> m_momento; // of the document a MomentoDocumento holds
};

extern TfdmArt *fdmart;
