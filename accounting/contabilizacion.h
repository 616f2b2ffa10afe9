#pragma once
// The one road by which a document reaches accounting: the choice of its accounting interface,
// its posting procedure on the local book and, from the NIIF opening year, its NIIF twin, the
// errors they recorded, the posting review and CONTABILIZA_PENDIENTE. Each area's
// contabilice_<document> only names its procedures here.

#include "shell/contabilidaddocumento.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

struct ProcedimientoContable
{
    int tipo = 0;      // document type: ERRORES rows are read under it
    QString local;     // CONTABIL_<document>(id, interface)
    QString niif;      // its NIIF twin (id, interface, posting id); empty when it has none
    int tipo_errores_niif = 0;                 // ERRORES type of the NIIF step (0: the same)
    QString encabezado_errores_niif = {};      // opening words of the NIIF error list (empty: the same)
    QString encabezado_errores = {};           // opening words of the local error list (empty: the usual)
    bool confirmar_siempre = false;            // CONTABILIZA_PENDIENTE also when the review ends without OK
};

class Tcontabilizacion
{
public:
    using Opciones = QList<QPair<int, QString>>; // ID, NOMBRE

    // Interface choice: the interfaces of `tabla` (id and name columns) for the type and prefix.
    // None: the message, 0. `elegir` false: 0. One: its id. Several: the chooser's choice.
    static int abre_interfaz(const QString &tabla, const QString &columnaId, const QString &columnaNombre, int tipo,
                             const QString &prefijo, bool elegir);
    static int abre_interfaz_inventario(int tipo, const QString &prefijo, bool elegir)
    {
        return abre_interfaz(QStringLiteral("INTERFAZ_INVENTARIO"), QStringLiteral("ININ_ID"),
                             QStringLiteral("ININ_NOMBRE"), tipo, prefijo, elegir);
    }
    // The payables interface (supplier notes, disbursements and the other payables documents).
    static int abre_interfaz_cxpagar(int tipo, const QString &prefijo, bool elegir)
    {
        return abre_interfaz(QStringLiteral("INTERFAZ_CXPAGAR"), QStringLiteral("INCP_ID"),
                             QStringLiteral("INCP_NOMBRE"), tipo, prefijo, elegir);
    }
    // The choice over a list already read: none, the message `sin_interfaz` and 0; `elegir`
    // false: 0; one: its id; several: the chooser's choice (cancelled: 0 without a message).
    static int elija_interfaz(const Opciones &opciones, bool elegir, const QString &sin_interfaz);
    // The chooser Tfpreginterfaz, installed by the accounting windows: the id of the chosen
    // option, -1 when cancelled.
    static inline std::function<int(const Opciones &)> preguntar_interfaz;

    // The posting procedures of a document type, from its row of the kind table (no local
    // procedure: the type is not posted).
    static ProcedimientoContable procedimiento(int tipo);

    // Runs the posting procedures and lists their errors; sets Tfdm.mostrar_contabilizacion and
    // returns the posting id (0: nothing to review).
    static int contabilice(const ProcedimientoContable &proc, int documento, int interfaz, const QDate &fecha);

    // What the posting procedures left: the pending posting, its error counts and whether it
    // asks for the review.
    struct Pendiente
    {
        ProcedimientoContable proc;
        int documento = 0;
        int idcnt = 0;
        int errores_local = 0, errores_niif = 0;
        bool revisar = false;
    };
    // The posting procedures in the caller's transaction, so a document and its pending posting
    // are written together. Database and conversion errors are thrown to the caller.
    static Pendiente escriba_pendiente(const ProcedimientoContable &proc, int documento, int interfaz,
                                       const QDate &fecha);
    // After the commit: lists the recorded errors, sets Tfdm.mostrar_contabilizacion and returns
    // the posting id.
    static int informe(const Pendiente &pendiente);
    // The pending posting a document still has (0: none), e.g. after a crash or an Esc in the
    // review; it is opened in the review as it was left.
    static int pendiente_de(int tipo, int documento);
    // Annulment or deletion of a document reaches its voucher, in the caller's transaction: the
    // voucher of an annulled document keeps its number with no lines in either book and is marked
    // annulled; a deleted document's voucher is removed. Its pending posting goes in both cases.
    static void anule_comprobante(int tipo, int documento, bool eliminar);

    // The caller's protocol after a posting: the review (a window when one is installed, the
    // unattended confirmation otherwise) and CONTABILIZA_PENDIENTE. Returns the voucher's
    // ENCO_CONSEC, 0 when no voucher was made; the user is then told the document stays pending.
    // `confirmar_siempre`: the voucher is written however the review ended.
    static int revise(int tipo, int documento, int idcnt, bool confirmar_siempre = false);

    // Both steps: the whole road of one document.
    static int contabilice_documento(const ProcedimientoContable &proc, int documento, int interfaz,
                                     const QDate &fecha);

    // Turns the pending posting into its voucher in one transaction; the voucher's ENCO_CONSEC.
    static int contabiliza_pendiente(int idcnt);

    // The review window Tfcontabiliza, installed by the accounting windows: opens it for the
    // document (type, id); returns -1 when it released itself (nothing to show), 1 when it
    // ended with OK, 0 otherwise.
    static inline std::function<int(int tipo, int documento)> revisar;
    // The review without a window: released, confirmed by itself, or left pending (0).
    static int revise_sin_ventana(int tipo, int documento);

    // F11 of a document's consult: a document that has its voucher opens it in the voucher
    // editor (with "CONTABILIDAD" option 31, else the refusal), one left pending is reviewed as
    // it was left, any other is posted through its interface and reviewed.
    // `comprobante` receives the voucher's ENCO_CONSEC: the one found, or the one the posting
    // made (0 when none). `confirmar_siempre` is the posting's own option (see revise).
    using Accion = ContabilidadDocumento::Accion;
    static Accion contabilice_o_abra(int tipo, int documento, const std::function<int()> &interfaz,
                                     const std::function<int(int interfaz)> &contabilice, int *comprobante = nullptr,
                                     bool confirmar_siempre = false);

    // The list shown after a posting with errors.
    static QString texto_errores(int tipo, int documento, const QString &encabezado);
};
