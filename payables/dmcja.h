#pragma once
// Cash data module: the hand-over fields through which other windows open the treasury viewers
// (their prints take the id from the kinds' slots), the postings of the cash documents on the
// one posting flow, the cash accounting interface, the copy name, and the checks the cash windows
// ask of it (cash balance of a box, cheques and vouchers held in a box, gift vouchers, the box's
// lock date). One global instance,
// fdmcja. Its found-document slots (types 45, 54/62, 55, 61, 63 to 68) live in Tfdm's slots.

#include "parties/hechoscartera.h"

#include <QDate>
#include <QObject>
#include <QString>

struct ProcedimientoContable;

class Tfdmcja : public QObject
{
    Q_OBJECT
public:
    Tfdmcja();
    ~Tfdmcja() override;

    // The opened viewer reads and clears them.
    QString id_recibo, id_recibo_provisional;
    // The disbursement hands over in its type's slot (62), where the number check leaves it.
    QString &id_egreso();
    // What the cash-receipt print adds to the received total; 0 at start-up.
    double valor_adicional_recibo = 0;

    // Postings: the posting id, 0 when nothing was posted (errors are listed; NIIF errors under
    // the document's own type; Tfdm.mostrar_contabilizacion is set).
    int contabilice_recibo(int id, int interfaz, const QDate &fecha);
    int contabilice_reciprov(int id, int interfaz, const QDate &fecha);
    int contabilice_egreso(int id, int interfaz, const QDate &fecha);
    int contabilice_trascaja(int id, int interfaz, const QDate &fecha);
    int contabilice_consignatj(int id, int interfaz, const QDate &fecha);
    // A cash receipt whose interface may be unknown (0: the lowest of type 61 and its prefix).
    int contabilice_recicaja(int id, const QString &prefijo, const QDate &fecha, int interfaz);
    static const ProcedimientoContable &proc_recibo();
    static const ProcedimientoContable &proc_reciprov();
    static const ProcedimientoContable &proc_egreso();
    static const ProcedimientoContable &proc_trascaja();
    static const ProcedimientoContable &proc_consignatj();

    // The cash accounting interface (INTERFAZ_CAJA) of a type and prefix, or 0.
    int abre_interfaz(int tipo, const QString &prefijo, bool elegir);
    // The copy name printed on a cash document; empty when none.
    QString nombre_copia(int tipo, qint64 id);

    // The cash of a box at the end of `fecha` (monto itself without a balance row); warns when
    // "VALIDAR EFECTIVO EN CAJA" is "SI" and monto is above it.
    double efectivo_caja(int caja, double monto, const QDate &fecha);
    // A cheque or voucher held in the box (never cash, never without bank, account and number).
    bool valide_doc_en_caja(int caja, int fopa, const QString &banco, const QString &cuenta, const QString &numero);
    // The held document's amount (0: none); its date into *fecha when one was found.
    double monto_doc_en_caja(int caja, int fopa, const QString &banco, const QString &cuenta, const QString &numero,
                             QDate *fecha = nullptr);
    // The VAT of the receipt payment that brought the held document in (0 otherwise).
    double iva_doc_en_caja(int caja, int fopa, const QString &banco, const QString &cuenta, const QString &numero);
    // The gift voucher of that amount on that date: bank, account, number and its date.
    bool valide_bono(QString &banco, QString &cuenta, const QDate &fecha, double monto, QString &numero, QDate &fechabono);
    // The program's lock dates, then the box's: a date before the box's lock date becomes it.
    void valide_fecha_caja(int caja, QDate &fecha);
    // The names of a cash box and of a disbursement class (trimmed; empty when there is none).
    static QString nombre_caja(const QVariant &caja);
    static QString nombre_clase_egreso(const QVariant &clase);

private:
    HechosCartera::Caja m_hechos{&id_recibo, &id_recibo_provisional}; // the parties' viewers' hand-over
    QVariantList documento_en_caja(int caja, int fopa, const QString &banco, const QString &cuenta, const QString &numero);
};

extern Tfdmcja *fdmcja;
