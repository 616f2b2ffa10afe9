#pragma once
// The frame of every electronic document's opening: the state read, the send gate, the
// authorisation lookup, the already-coded branch, the provider dispatch and the closing steps,
// with its failure rules. A family descriptor (FamiliaFE) gives its data and the family's values
// (EstrategiasFE) what it does in the frame: numbering lookup, gate, representation, library call;
// the provider paths (ProveedorFE) only send and store. A family adds a descriptor and its values,
// never a copy of this frame.

#include "einvoice/familiafe.h"
#include "einvoice/proveedorfe.h"

class FbTransaction;

#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>

// What a path reads: the opening values of the document (DocumentoFE) and the frame's own.
struct ContextoFE : DocumentoFE
{
    bool enviar = false;               // send now although automatic sending is off
    bool permiso_contingencia = false; // send although the numbering is in contingency
    bool anulado = false;
    bool de_remision = false;          // the document undoes a remission (the family's column)
    QString codigo;                    // the document's unique code when the opening began
    QString nombre_documento;          // PDF name of the already-coded branch
    QString orden_datos;               // order clause of the print data, as the print orders its lines
};

// The outcome of one opening.
struct ResultadoFE
{
    enum Estado {
        NoCerrado,     // the point of sale has not finished the document: nothing done, close
        SinEnvio,      // void, or sending not due
        YaCodificado,  // it had its code: nothing sent
        SinCamino,     // no path runs for its key, tokens or contingency
        NoDisponible,  // the key's path is not in this program: nothing sent, the user is told
        Aceptado,      // the path stored a code
        Rechazado,     // the path ran and no code was stored (its messages are shown)
        Error,         // an error the path did not handle: shown, the closing steps still ran
        EnCurso,       // another workstation is sending it: nothing sent here, the user is told
        Pendiente      // an earlier send's outcome is unknown and could not be settled: nothing sent
    };
    Estado estado = SinEnvio;
    QString camino; // key of the path that ran
    bool en_envio = false; // a path was chosen for the document (its send ran, or was settled or awaited)
    bool sin_direccion = false; // the path found no service address: nothing was sent
    QString codigo;
    QString texto;
    // Why a document on an electronic numbering was not sent and what to do, for the caller to
    // show once; empty when it was sent, or when there is nothing to tell (void, no electronic
    // numbering, a hand-off key, a document that is never sent).
    QString motivo;
};

class TEnvioFE
{
public:
    explicit TEnvioFE(const FamiliaFE &familia);
    ~TEnvioFE();

    const FamiliaFE &familia() const { return m_familia; }

    // The path the descriptor's dispatch table chooses for the document; nullopt: none runs.
    static std::optional<QString> camino(const FamiliaFE &familia, const ContextoFE &c);
    // Whether the key names the family's provider library path.
    static bool es_biblioteca(const FamiliaFE &familia, const QString &clave);

    // The whole opening of the document c.id. The closing steps run whatever happens before
    // them, and the sending flag is clear when it returns.
    ResultadoFE abra(ContextoFE &c);

    // True while a path runs.
    bool envio_en_curso() const { return m_enCurso; }
    // The caller's closing steps (extra print options, hand-over fields, e-mail notice).
    std::function<void(ContextoFE &, const ResultadoFE &)> al_cerrar;
    // The visible step of the send: called with its text before the provider is reached (or
    // while another workstation's send is awaited) and with an empty text when it ends.
    std::function<void(const QString &)> paso;

    static QString texto_no_disponible(const QString &clave);
    // A provider's message for the user: a JSON answer becomes the texts of its message members
    // (one a line); any other text is kept.
    static QString texto_legible(const QString &texto);

    // The claim of a document before its send (table ENVIOS_FE), in short committed transactions.
    struct Reclamo
    {
        enum Clase {
            Propio,  // claimed now by this connection: send
            Ajeno,   // held by a live send of another connection: do not send
            Vencido  // left by a send that ended without its outcome: settle it first, then send
        };
        Clase clase = Propio;
        QString proveedor, estacion, identificador;
        QDateTime fecha;
    };
    Reclamo reclame(const QString &id, const QString &proveedor);
    // Whether the document is held by a live send; nullopt: there is no claim and no live send.
    std::optional<bool> reclamo_vivo(const QString &id);
    // The claim ended: removed (outcome known) or left for the next opening to settle (unknown).
    void suelte(const QString &id, bool incierto);
    void anote_identificador(const QString &id, const QString &identificador);
    // Called at each step of a claim's life ("sostenido", "reclamado", "retomado",
    // "identificado", "soltando"), where a test pauses the sender.
    static std::function<void(const char *)> paso_reclamo;
    // This workstation's name in the claims: host and process.
    static QString estacion();
    // How long a live claim of another workstation is awaited for its code, in milliseconds.
    static int espera_ajena_ms();

private:
    void lea_autorizacion(ContextoFE &c);
    // The reason told for a document not sent: `causa` after its name, when a path would run
    // for its numbering; empty otherwise.
    QString motivo(const ContextoFE &c, const QString &causa) const;
    void guarde_representacion(ContextoFE &c);
    ResultadoFE despache(ContextoFE &c);
    // The path's send under this connection's claim.
    ResultadoFE envie(ProveedorFE &p, ContextoFE &c, ResultadoFE r);
    // Waits for another workstation's send of the document: the code stored when the send ended
    // (empty: it ended without one); nullopt when it still runs after the wait.
    std::optional<QString> espere_codigo(ContextoFE &c);
    // This send's hold of the document's claim; null while another live send holds it.
    std::unique_ptr<FbTransaction> sostenga(const QString &id);
    QString codigo_guardado(const QString &id) const;
    void muestre_paso(const QString &texto);

    const FamiliaFE &m_familia;
    bool m_enCurso = false;
    std::unique_ptr<FbTransaction> m_guardia; // this send's hold of its claim while it runs
};
