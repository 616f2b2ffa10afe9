#pragma once
// Main data module: the connections of the run, the configuration, access rights and the
// error translator. One global instance, fdm, created first and alive for the whole run.

#include "platform/fbconnection.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class ClientDataSet;

class Tfdm : public QObject
{
    Q_OBJECT
public:
    Tfdm();
    ~Tfdm() override;

    // Connections: company database, general database, copies to related companies.
    FbConnection Velmora{QStringLiteral("Velmora")};
    FbConnection ConGeneral{QStringLiteral("ConGeneral")};
    FbConnection ConReplica{QStringLiteral("ConReplica")};

    // Run values.
    QString modulo = QStringLiteral("INVENTARIO");
    QString ano_actual;
    short mes_actual = 0;
    QString usuario;
    QString nombre_usuario;
    int sucursal = 0;
    int duracion_busqueda = 0;
    QString color_ventana;
    QString color_principal;
    QStringList nombres_periodo; // 1..14 ("Enero" .. "Cierre"); index 0 unused
    int registros_paquete = 1000;
    bool consulta_silenciosa = false;

    // Hand-over fields of the posting review and the pickers.
    bool mostrar_contabilizacion = false; // the posting asked for a review
    bool seleccion_modal = false;         // the next picker is opened modally
    bool modo_mantenimiento = false;      // the next list opens for maintenance
    QString id_interfaz;                  // interface the edit form opens

    // Configuration store.
    QString configuracion(const QString &modulo, const QString &categoria, const QString &propiedad);
    // The key's value without telling a missing key (configuracion() tells it): false then.
    bool configuracion_si_hay(const QString &modulo, const QString &categoria, const QString &propiedad,
                              QString &valor) const;
    void cargue_configuracion();
    bool configuracion_cargada() const { return m_configCargada; }
    // The key's value as the table holds it now (a setting changed since the start counts at
    // once), kept in the store too; without a row, as configuracion().
    QString configuracion_vigente(const QString &modulo, const QString &categoria, const QString &propiedad);

    // Access rights.
    bool valide_acceso(const QString &modulo, int opcion);
    bool acceso_editacomproba(const QString &usuario, const QString &modulo, int opcion);
    QString valide_usuario(const QString &codigo);

    // Data-access wiring and the error translator.
    void ConfigurarProviders(QObject *owner);
    // A provider's update error (apply of a dataset's changes).
    void ManejarError(ClientDataSet &dataset, const DbError &error);
    // Any other error: the sender's message.
    void ManejarError(const QString &mensaje);
    // Logs the engine's message and shows the given words in its place.
    void ManejarError(const QString &mensaje, const QString &mostrado);
    void ManejarClientError(ClientDataSet &dataset, const QString &mensaje);
    void ENoManejada(const std::exception &error);
    // The text shown for a raw message M: provider errors (dataset given, proveedor set),
    // client dataset errors (dataset given) and other errors.
    QString traduzca_error(const QString &M, ClientDataSet *dataset, bool proveedor);

    // Text escapes for XML, JSON and the clipboard.
    static QString Htmlencode(const QString &texto);
    static QString Htmldecode(const QString &texto);

    // Names shown for columns (NOMBRES_CAMPOS, exact name, else the column name).
    QString nombre_campo(const QString &nombre);

    // Printer name of a printer key of "impresoras.cfg" (empty when none).
    QString nombre_impresora(const QString &clave);
    // Layout that the format designer's edit form and move dialog open (hand-over).
    int tipo_formato = 0;
    QString prefijo_formato;

    // ---- document identity and numbering (dm_numeracion.cpp) ----
    static QString complete_numero(const QString &numero);
    static QString complete_numero_n(const QString &numero, int ancho);
    // True when a document of the type has that prefix and number; leaves the id found (or an
    // empty text) in the type's found-document slot.
    bool existe_numero(int tipo, const QString &prefijo, const QString &numero);
    // Check of a number typed on a new document: a kept proposal moves on to the next free
    // number; another taken number asks whether to open it.
    bool valide_numero(int tipo, const QString &prefijo, const QString &propuesto, QString &campo);
    QString num_documento(int tipo, qint64 id);
    void numero_documento(int tipo, qint64 id, QString &numero, QString &prefijo);
    QString nombre_tipo(int tipo);
    QString razon_anulacion(int tipo, qint64 id);
    void registre_prefijo(int tipo);
    // Checks a document date against the lock dates and the future limit; corrects it.
    void valide_fecha(QDate &fecha);
    // Found-document slots, by type (types that share a slot reach the same one).
    QString &id_documento_slot(int tipo);
    QString id_documento_encontrado(int tipo) const;
    static int ranura_de(int tipo);
    static bool tiene_ranura(int tipo);
    void limpie_ranuras(const QList<int> &excepto);

    // ---- shared text, amount and message services (dm_servicios.cpp) ----
    QString numero_a_letras(double monto);
    static double Redondear(int digito, double valor);
    static bool ValidarEmail(const QString &email, QString *veredicto = nullptr);
    static QString complete_cadena(const QString &texto, int longitud);
    static QString complete_cadena_r(const QString &texto, int longitud);

    // Status bar of the main window: idle, warning, reminder and the fetch notice.
    enum class EstadoBarra { Inactiva, Advertencia, Recordatorio, Solicitando };
    EstadoBarra estado_barra() const { return m_estadoBarra; }
    QString texto_barra() const { return m_textoBarra; }
    int intervalo_barra() const;
    bool temporizador_barra_activo() const;
    void mostrar_alerta(const QString &texto);
    void inicio_consulta();
    void fin_consulta();
    void fin_mensaje_barra(); // the message timer
    void mensaje_error(const QString &texto);
    void mensaje_FE(const QString &texto);

    // Hooks of the main window, besides barra_estado and advertencia below; without them nothing
    // is shown (tests, batch runs).
    std::function<void(const QString &texto, const QString &color)> pinte_barra;
    std::function<void()> pitido;
    std::function<void()> repinte;
    std::function<void(const QString &)> caja_error; // the five-second box of mensaje_error
    // The clock of the run (tests fix it).
    std::function<QDateTime()> reloj;
    QDate hoy() const;
    QDateTime ahora() const;

    // ---- hand-over fields shared by several windows ----
    bool modo_consulta = false;  // the next search opens for browsing
    bool modo_seleccion = false; // the next chart or search opens as a modal picker
    bool modo_busqueda_articulos = false;
    bool seleccion_reserva = false; // the reservation search opens as a picker
    QString articulo_seleccionado, articulo_consulta; // the chosen article; the article a stock window opens on
    QString fecha_inicial_consulta, fecha_final_consulta;
    QString articulo_historia;         // the article whose price history opens
    QString articulo_precios;          // the article the windows of one article open on
    QString grupo_articulo, tarifa_articulo; // that article's group and VAT rate, for its accounting classes
    QString articulo_lista;            // the article the light article list hands over (change window, "Selecciona")
    QString grupo_consulta, tarifa_consulta; // group and VAT rate of the article whose accounts open
    bool reabrir_articulo = false;     // the article window reopens its saved article on return
    bool articulo_con_cuentas = false; // the new article may be saved: its accounts were saved
    QString orden_articulos;           // column the last article search ordered by
    bool busqueda_ventas = false;      // the next article search serves a sales line
    QString fecha_existencia;          // date ('yyyy/mm/dd') the stock windows open on
    QString bodega_articulo;           // warehouse handed to the reservations and orders of an article
    bool busqueda_documento = false;   // the inventory-order search opens as a document's picker
    QString consolidacion_elegida;     // consolidation id left by the inventory-order search
    // Consolidates orders (inventory orders, or the origin type given) for a document of type
    // `tipo_destino`: a new id from
    // CAMBIE_ID_CONS, one CONSOLIDE_FALTANTES row per order in the given order (items 0, 1 ...),
    // then CONSOLIDE_PENDIENTES, in one transaction. The id; 0 when nothing was consolidated.
    int consolide_ordenes(const QList<qint64> &ordenes, int tipo_destino, int tipo_origen = 18);
    QString tipo_documento, tipo_destino, id_documento;
    QString tipo_doc_consulta, id_doc_consulta; // the document the notes and cross-references forms show
    // The receivable picked in the customer statement, the sets it and the orders window leave,
    // and the dates the receivables inquiries open on ('yyyy/mm/dd').
    QString tipo_elegido, prefijo_elegido, numero_elegido, nombre_tipo_elegido;
    QString consolidado_recibo, consolidado_pedidos, documento_elegido;
    QString fecha_corte, fecha_historia;
    QString lote_elegido; // the batch picked in the batch list (empty when left with Esc)
    // The e-mail form: recipient NIT, subject, first attachment, REPORTES_MENSAJE id of the
    // proposed body, "S" for receivables addresses.
    QString asunto_correo, adjunto_correo, nit_correo, mensaje_correo, correo_cartera;
    // Salesperson recorded with the mail sent (the customer's, for receivables reminders); empty:
    // the user's own.
    QString vendedor_correo;
    // The instant message being answered (set by the alert's reply, read by Tfmensaje).
    QString respuesta_id, respuesta_autor;

    // Status bar: plain text, and a red timed warning.
    void mostrar_barra(const QString &texto);
    void mostrar_advertencia(const QString &texto);

    // Set by the main window; without it the texts go nowhere (tests, batch runs).
    std::function<void(const QString &)> barra_estado;
    std::function<void(const QString &)> advertencia;
    // Shows the translated text T of the raw message M modally (the error window); without it
    // the dialog service shows T.
    std::function<void(const QString &T, const QString &M)> mostrar_menserror;

    static QString aviso_solicitando() { return QStringLiteral("Solicitando información. Espere un momento..."); }

private:
    QHash<QString, QString> m_config;
    bool m_configCargada = false;
    QHash<int, QString> m_ranuras;
    EstadoBarra m_estadoBarra = EstadoBarra::Inactiva;
    QString m_textoBarra;
    class QTimer *m_timerBarra = nullptr;
    void ponga_barra(EstadoBarra e, const QString &texto, const QString &color);
    void iniciar_barra();
};

extern Tfdm *fdm;

// Integer conversion with the platform's rule: anything but an optional sign and digits is a
// conversion error (AppError) that reaches the error translator.
int texto_a_entero(const QString &texto);
