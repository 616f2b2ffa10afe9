#pragma once
// Receivables data module: the lookup of a customer's receivable with its balance and
// withholdings, the balance at a date, the receivables accounting interface, the postings of
// customer notes, applications and deterioration, the copy name of the printed receivables
// documents, and the hand-over fields through which the customer inquiries open the receivables
// viewers. One global instance, fdmcar. Its found-document slots (types 41, 42, 43, 44, 46, 47)
// live in Tfdm's slots.

#include "accounting/contabilizacion.h"
#include "parties/hechoscartera.h"

#include <QDate>
#include <QObject>
#include <QString>

class Tfdmcar : public QObject
{
    Q_OBJECT
public:
    Tfdmcar();
    ~Tfdmcar() override;

    // ---- hand-over fields (the opened viewer reads and clears them) ----
    QString id_nota_debito, id_nota_credito, id_aplicacion, id_anticipo;
    // The returned cheque a viewer opens on (DVCH_ID).
    QString id_devolucion_cheque;
    // The customer statement is opened to pick a document for a customer note.
    bool seleccionar_documento = false;

    // Id of the receivable of that type, prefix and number of the customer; 0 when there is none
    // or it cannot be paid on that date, without a message. The balance and withholdings found
    // stay below (zero when not found).
    int id_doc(int tipo, const QString &prefijo, const QString &numero, const QString &nit, const QDate &fecha);
    double saldo = 0, rtfte = 0, rtiva = 0, rtica = 0, rcree = 0;

    // What valide_doc_cartera writes into the caller's fields; a field it does not write keeps
    // what the caller had in it.
    struct Documento
    {
        int id = 0;
        double rtfte = 0, rtiva = 0, rtica = 0, rcree = 0, dtof = 0, saldo = 0;
        QString sucursal;
    };
    // A document paid on `fecha`: false (with the message of its NERROR) when it cannot be paid.
    // An advance not taken through a cash receipt gives its amounts with the sign turned; one
    // without its advance row gives its id only. The branch comes from the ledger when it has
    // the document.
    bool valide_doc_cartera(const QString &nit, int tipo, const QString &prefijo, const QString &numero,
                            const QDate &fecha, Documento &doc);

    // Open balance of the receivable at the date (0 when none). An advance's balance is given as
    // a positive amount available, unless a cash receipt already took it; 0 without its row.
    double saldo_doc_cartera(int tipo, int id, const QDate &fecha);
    // The same before the customer's withholdings.
    double saldo_doc_cartera_sinr(int tipo, int id, const QDate &fecha);

    // The receivables accounting interface (INTERFAZ_CARTERA) of a type and prefix, or 0.
    int abre_interfaz(int tipo, const QString &prefijo, bool elegir);

    // Postings (the posting id, 0: nothing to review).
    int contabilice_notadb(int id, int interfaz, const QDate &fecha);
    int contabilice_notacr(int id, int interfaz, const QDate &fecha);
    int contabilice_aplica(int id, int interfaz, const QDate &fecha);
    int contabilice_deterioro(int id, int interfaz, const QDate &fecha);
    static const ProcedimientoContable &proc_notadb();
    static const ProcedimientoContable &proc_notacr();
    static const ProcedimientoContable &proc_aplica();
    static const ProcedimientoContable &proc_deterioro();

    // F11 of the receivables viewers: the debit note (41), credit note (42), application (43) or
    // returned cheque (77) opens its voucher, or is posted through its interface and reviewed.
    Tcontabilizacion::Accion contabilidad(int tipo, int id);

    // The copy name printed on notes, applications and advances (empty when none).
    QString nombre_copia(int tipo, qint64 id);

    // The messages of the lookup's NERROR codes (empty: none shown).
    static QString mensaje_error(int nerror);

private:
    HechosCartera::Cartera m_hechos; // what the parties' windows read and hand over
    double saldo_con_anticipo(const QString &procedimiento, int tipo, int id, const QDate &fecha);
    // The cash receipt that took an advance: -1 when the advance does not exist, 0 when none did.
    static int recibo_anticipo(int id);
};

extern Tfdmcar *fdmcar;
