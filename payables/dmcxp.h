#pragma once
// Payables data module: the lookup of a payables document with its balance and withholdings,
// the postings of supplier notes and applications, the payables accounting interface, the copy
// name and the hand-over fields of the payables consult and print forms. One global instance,
// fdmcxp, created at start-up.

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>

struct ProcedimientoContable;

class Tfdmcxp : public QObject
{
    Q_OBJECT
public:
    Tfdmcxp();
    ~Tfdmcxp() override;

    // Balance and withholdings of the document last found by id_doc / id_doc_p (0: none found).
    double saldo_doc = 0, rtfte_doc = 0, rtiva_doc = 0, rtica_doc = 0, rcree_doc = 0;

    // ---- hand-over fields (ids as text; the opened form reads and clears them) ----
    QString id_aplicacion, id_anticipo, id_ordenserv, id_credito, id_cuota;
    // The consolidation set of payables documents picked for a disbursement (destination 62).
    QString id_consolidacion;
    // The supplier notes hand over in their types' slots (52, 51), where the number check leaves
    // the note it found.
    QString &id_notacredito();
    QString &id_notadebito();

    // The document's id by type, prefix, number and supplier at a date (0: none or not payable),
    // filling the five fields above; no message.
    int id_doc(int tipo, const QString &prefijo, const QString &numero, const QString &nit, const QDate &fecha);
    int id_doc_p(int tipo, const QString &prefijo, const QString &numero, const QString &nit, const QDate &fecha);

    // What valide_doc_cxpagar hands back into the caller's fields.
    struct Documento
    {
        int id = 0;
        double rtfte = 0, rtiva = 0, rtica = 0, rcree = 0, dtof = 0, saldo = 0;
        QString numprov;
    };
    // A document paid on `fecha`: false (with the message of its NERROR) when it cannot be paid.
    // An advance not paid through a disbursement gives its amounts with the sign turned.
    bool valide_doc_cxpagar(const QString &nit, int tipo, const QString &prefijo, const QString &numero,
                            const QDate &fecha, Documento &doc);
    double saldo_doc_cxpagar(int tipo, int id, const QDate &fecha);

    // The payables accounting interface (INTERFAZ_CXPAGAR) of a type and prefix, or 0.
    int abre_interfaz(int tipo, const QString &prefijo, bool elegir);
    int contabilice_notadb(int id, int interfaz, const QDate &fecha);
    int contabilice_notacr(int id, int interfaz, const QDate &fecha);
    int contabilice_aplicapr(int id, int interfaz, const QDate &fecha);
    static const ProcedimientoContable &proc_notadb();
    static const ProcedimientoContable &proc_notacr();
    static const ProcedimientoContable &proc_aplicapr();
    QString nombre_copia(int tipo, qint64 id);

    // The messages of the lookup's NERROR codes (empty: none shown).
    static QString mensaje_error(int nerror);

private:
    int busque(const QString &procedimiento, int tipo, const QString &prefijo, const QString &numero, const QString &nit,
               const QDate &fecha);
    // The advance's disbursement: -1 when the advance does not exist, 0 when none paid it.
    static int egreso_anticipo(int id);
};

extern Tfdmcxp *fdmcxp;
