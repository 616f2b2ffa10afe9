#pragma once
// The base of every electronic-document provider path. A path gets the document's opening
// values (DocumentoFE), sends it its own way and stores the outcome in the family's columns. The
// base holds what the paths share: the request hooks as rows of data, the provider hosts (one
// setting each, a second one for test mode), the one exchange step over the outside-exchange
// base (title, settings, lines, send, log record, answer), the point-of-sale block and the
// outcome update. Credentials become log secrets before anything is sent.

#include "einvoice/familiafe.h"
#include "platform/outsideexchange.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

// The opening values a path reads, set by the transmission frame of the document's print form.
struct DocumentoFE
{
    const FamiliaFE *familia = &FamiliaFE::facturas();
    QString id;            // FACT_ID (the family's id column)
    QString prefijo;       // as stored
    QString numero;        // as stored (leading zeros kept)
    QString vendedor;      // seller code
    QString proveedor;     // AUTO_ARCHFE
    QString contingencia;  // AUTO_CONTINGENCIA
    QString correo_fe;     // TERC_EMAILFE of the customer
    int tipo_fe = 10;      // FACT_TIPOFE, 10 when empty
    QString token_empresa, token_clave, url_proveedor, rep_grafica, rg_plan = QStringLiteral("7");
    bool modo_debug = false;
    QString punto_venta;   // PUNTOVTA of the print data (empty: none)
    // The invoice a note modifies, from the family's reference column: its prefix, its number
    // as given (8 digits) and, when the note went by that invoice's numbering, its code.
    QString prefijo_referencia, numero_referencia, cufe_referencia;
    bool extranjera = false; // print data (and layout) in the foreign currency
    QString token_sesion;  // login token of the paths that log in first
    QString fase_envio;    // request kind of the paths with several requests
    // Rows of the print data (impr_factura and its kin), column names in upper case.
    QList<QVariantMap> datos;
    // The same rows in the procedure's own order when `datos` follows the print's line order
    // (empty: `datos` is in it already).
    QList<QVariantMap> datos_procedimiento;
    // Renders the document's graphic representation into the PDF file given; false when the
    // document has no layout to render. Set by the print form (its print engine).
    std::function<bool(const QString &pdf)> representacion;
    // Shows a message of the electronic-document work; unset: Tfdm::mensaje_FE.
    std::function<void(const QString &)> mensaje;

    // Prefix followed by the number without leading zeros ("FE" and "000123" give "FE123").
    QString documento() const;
    // A column of a print-data row; empty when absent.
    QVariant dato(const QString &columna, int fila = 0) const;
    void avise(const QString &texto) const;

    // Set by a request that may have reached the provider without its answer coming back (a
    // time-out, a connection closed mid-way): the send's outcome is unknown.
    mutable bool incierto = false;
    // Set by a path that found no service address: nothing was sent.
    mutable bool sin_direccion = false;
    // Records the provider's own identifier of the send (set by the frame; unset: nothing kept).
    std::function<void(const QString &)> anote_identificador;
};

// One row of the request hooks: the lines a provider's requests of one kind carry. In the
// lines, {host} is the provider's host (the test host in test mode), {token} the provider
// token, {sesion} the login token, {longitud} the body's length in bytes, {documento} the
// document name, and {ruta} and {host_direccion} the path (with its query) and the host of the
// request's address.
struct GanchoFE
{
    QString proveedor;     // provider key
    QString clase;         // request kind ("" the document request)
    bool lateral = false;  // the side-request client: its own lines are always discarded
    bool reemplaza = true; // false: the client's lines are kept and `cabeceras` appended
    QString linea;         // request line
    QString linea_prueba;  // request line in test mode (empty: `linea`)
    QStringList cabeceras;
};

// One request of a path.
struct PeticionFE
{
    QString clase;            // request kind of the hook rows
    bool lateral = false;     // the side-request client
    QString titulo;           // log title, without the line end
    QString url;              // empty: https:// + host + the path of the hook's request line
    QByteArray metodo = "POST";
    QByteArray cuerpo;
    bool registra = true;        // false: the exchange leaves no log record
    bool registra_cuerpo = true; // the body follows the log record
    QByteArray cuerpo_registro;  // the body as logged, when it differs (a password left empty)
    QStringList secretos;        // more secrets than the document's credentials
    QString log;                 // the exchange log (empty: the family's)
    // Secrets the answer brings (a login token): masked in the record already.
    std::function<QStringList(const HttpResponse &)> secretos_respuesta;
};

// One rule of an error text read from a failure answer: the text after `inicio` up to the next
// `fin`, or, for the status `estado`, the fixed `texto`.
struct ReglaErrorFE
{
    QString inicio, fin;
    int estado = 0;
    QString texto;
};

// What a provider's accepting answer gives: its code and, for some, its own identifier.
struct RespuestaFE
{
    QString codigo;
    std::optional<QString> identificador;
    // The authority's validation date and time ("yyyy-mm-dd hh:mm:ss"), stored with the code.
    std::optional<QString> fecha;
    // An accepting status whose answer refuses the document: the provider's text, shown without
    // the point-of-sale block; nothing is stored.
    std::optional<QString> rechazo;
};

// What a provider path knows of one family it serves: the family's document in the provider's
// format, the resource the provider's address is followed by, and the member its answer names
// the code with when it names it by document kind.
struct DocumentoProveedorFE
{
    int tipo_documento = 0; // the family's (FamiliaFE::tipo_documento)
    std::function<QString(const DocumentoFE &)> compositor;
    QString recurso;
    QString miembro_codigo = QStringLiteral("cufe");
    QString titulo; // log title of the document request when it is not the family's
    // The provider's address is the installation's "URL WEBSERVICE FACTURA ELECTRONICA" in place
    // of the numbering's (the customer notes of FACTURATECH, DATAICO and DIANVELMORA).
    bool direccion_configurada = false;
    // The configuration key (module, category, property) of that address when it is another
    // (DATAICO's support documents: "CXPAGAR", "DOCUMENTOS", "URL WEBSERVICE DOCUMENTO SOPORTE").
    QStringList clave_direccion;
};

class ProveedorFE
{
public:
    ProveedorFE(const FamiliaFE &familia, const QString &clave);
    virtual ~ProveedorFE();

    const FamiliaFE &familia() const { return m_familia; }
    const QString &clave() const { return m_clave; }

    // Sends the document and stores its outcome; messages go through doc.avise.
    virtual void enviar(DocumentoFE &doc) = 0;

    // The hook rows of this provider (by default the shared table's rows for its key).
    virtual QList<GanchoFE> ganchos() const;
    // The shared table of the request hooks of every provider.
    static const QList<GanchoFE> &tabla_ganchos();

    // Installation settings of the hosts: "ProveedorFE/<key>/Host" and ".../HostPrueba".
    static QString clave_host(const QString &proveedor, bool prueba);
    QString host(bool prueba) const;

    // The lines of a request after the hook: the client's own lines, replaced or extended by the
    // provider's row for the request kind. Without a row, the client's lines (the side client's
    // are dropped).
    QList<QByteArray> lineas(const DocumentoFE &doc, const PeticionFE &p, const QList<QByteArray> &propias) const;

    // The exchange step: registers the credentials as secrets, applies the client settings,
    // writes the lines by the hook rows, sends, appends the record to the family's log and
    // returns the answer.
    ExchangeResult intercambio(const DocumentoFE &doc, const PeticionFE &p) const;

    // Point-of-sale block after a failure status: with "BLOQUEAR EL PUNTO DE VENTA AUTOMATICAMENTE
    // SI ERROR ENVIANDO FACTURA ELECTRONICA" on and a point of sale in the print data, the point
    // of sale is marked blocked (PTVT_BLOQFE 'S'), when the family lets this provider block it.
    void bloqueo_punto_venta(const DocumentoFE &doc) const;

    // Stores the unique code (and the validation date and state 99 when given) in the family's
    // columns of the document, only while its code is still empty. A document that already holds
    // another code keeps it: the clash is told and false returned (true also when the code held
    // is this one).
    // A non-empty `cufe_referencia` goes into the family's column of the referenced invoice's code
    // in the same update.
    bool guarde_codigo(const DocumentoFE &doc, const QString &codigo, const QString &fecha = {},
                       bool estado99 = false, const std::optional<QString> &identificador = std::nullopt,
                       const QString &cufe_referencia = {}) const;

    // How a send whose outcome was lost (the sender died, or the answer never came) is settled
    // with this provider: by asking it for the document, by sending again (the provider answers a
    // document it already holds with its code), or not at all (the user decides).
    enum class Recuperacion { Consulta, Reenvio, Ninguna };
    virtual Recuperacion recuperacion() const { return Recuperacion::Ninguna; }
    // What the provider's query says of the document.
    enum class EstadoRemoto { Registrado, NoRegistrado, Desconocido, SinConsulta };
    // The query of a provider with Recuperacion::Consulta: Registrado when the provider holds the
    // document and its code was stored; NoRegistrado when it answered that it has none;
    // Desconocido when no usable answer came; SinConsulta when nothing left by the earlier send
    // tells (the user decides, as with Recuperacion::Ninguna). `identificador` is what the
    // earlier send recorded through DocumentoFE::anote_identificador (the provider's own
    // identifier of the send, or where the path's hand-off lies).
    virtual EstadoRemoto consulte(DocumentoFE &doc, const QString &identificador);
    // What the user is told when the query found the document registered and its code (or
    // hand-off mark) `codigo` was stored; `desde` is when the earlier send began.
    virtual QString texto_registrado(const QString &documento, const QString &codigo, const QString &desde) const;
    // The provider's name in messages: its key, or the library's.
    static QString nombre_proveedor(const QString &clave);

    // An answer by which the provider refuses a document because it already holds it (a second
    // send of one it registered): the code that answer names (empty when it names none) and the
    // provider's words; nullopt when the answer says no such thing (by default none does).
    struct Existente
    {
        QString codigo, texto;
    };
    virtual std::optional<Existente> documento_existente(const ExchangeResult &r) const;
    // Settles such an answer: the code stored once and the user told; without a code the user is
    // told that the provider holds the document and nothing is stored. True when a code was stored.
    bool guarde_existente(DocumentoFE &doc, const Existente &e) const;
    // The state query by the document's name: a GET to the authorisation's address with
    // "number=" + the document (the side request of kind "Estado"), logged as "Consultar estado ".
    ExchangeResult consulta_estado(const DocumentoFE &doc) const;
    // The query of the providers whose state answer carries the code as their send's answer does:
    // a code stored is Registrado, a 404 or an answer without a code NoRegistrado.
    EstadoRemoto consulte_por_estado(DocumentoFE &doc);

    // The document request of a web-service path: the family's title with the prefix and number
    // as stored, the exchange, then on 200 or 201 the code of the answer stored in one update
    // (an answer without a code is shown as a failure), on any other outcome the failure text
    // and the point-of-sale block. True when a code was stored.
    bool envie_documento(DocumentoFE &doc, const QString &url, const QByteArray &cuerpo, bool registra_cuerpo);
    // A web-service path whole: the family's document of this provider composed, then, when the
    // authorisation gives an address, sent to it with the family's resource.
    void envie_compuesto(DocumentoFE &doc, bool registra_cuerpo);
    // The family's row with a configured address: that address (its own key, else the
    // installation's invoice service) in place of the numbering's.
    void tome_direccion_configurada(DocumentoFE &doc) const;
    // A document with no provider address: told when the family asks for it.
    void avise_sin_direccion(const DocumentoFE &doc) const;
    // The families this provider serves, one row each (by default none).
    virtual QList<DocumentoProveedorFE> documentos() const;
    // False when the provider composes documents but none of this family: nothing is sent.
    bool sirve_familia() const { return documentos().isEmpty() || bool(documento_familia().compositor); }
    // The row of the path's family; an empty row when the provider does not serve it.
    DocumentoProveedorFE documento_familia() const;
    // The family's document of this provider; empty when the family has none.
    QString documento_compuesto(const DocumentoFE &doc) const;
    // The provider address followed by the family's resource of this provider.
    virtual QString direccion(const DocumentoFE &doc) const;
    // How this provider's accepting answer gives the code (default: none).
    virtual RespuestaFE lea_respuesta(const QString &respuesta) const;
    // The text shown for a failure: the answer HTML-decoded, or the transport's reason.
    virtual QString texto_falla(const ExchangeResult &r) const;
    // An error text by rules tried in order; the whole answer when none applies.
    static QString texto_por_reglas(const QList<ReglaErrorFE> &reglas, int estado, const QString &respuesta);
    // The failure text of a rules chain: the transport's reason when no answer came, else the
    // first rule that applies to the answer.
    static QString texto_falla_por_reglas(const QList<ReglaErrorFE> &reglas, const ExchangeResult &r);
    // The request body of the composed document (by default the document itself, in UTF-8).
    virtual QByteArray cuerpo(const QString &documento) const;

    // The document file of the paths that send a file: application folder + family folder +
    // prefix + number without zeros + ".XML".
    QString archivo_documento(const DocumentoFE &doc) const;
    // Writes the document to its file in UTF-8; a file that cannot be written is told to the user
    // (nothing is sent then).
    bool escriba_documento(const DocumentoFE &doc, const QString &ruta, const QString &texto) const;

    // Stores a PDF file as the document's graphic representation.
    void guarde_representacion(const DocumentoFE &doc, const QString &pdf) const;

    // The application folder (the main window's, else the installation setting).
    static QString carpeta_aplicacion();

    // The keys of the paths that are not the provider library.
    static const QStringList &claves_otros_caminos();
    // True when the key names the provider library (any key outside the list, empty included).
    static bool es_biblioteca(const QString &clave);

    // Paths by key; the provider library answers for every key no path was registered for.
    using Fabrica = std::function<std::unique_ptr<ProveedorFE>(const FamiliaFE &)>;
    static void registrar(const QString &clave, Fabrica fabrica);
    static std::unique_ptr<ProveedorFE> crear(const FamiliaFE &familia, const QString &clave);

private:
    const FamiliaFE &m_familia;
    QString m_clave;
};
