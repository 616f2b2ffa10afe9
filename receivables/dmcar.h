#pragma once
// Receivables data module: the id and open balance of a customer's receivable, and the hand-over
// fields through which the customer inquiries open the receivables viewers. One global instance,
// fdmcar. Its found-document slots (types 41, 42, 43, 44, 46, 47) live in Tfdm's slots.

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

    // Id of the receivable of that type, prefix and number of the customer; 0 when there is none.
    // The balance and withholdings found stay below (zero when not found).
    int id_doc(int tipo, const QString &prefijo, const QString &numero, const QString &nit, const QDate &fecha);
    double saldo = 0, rtfte = 0, rtiva = 0, rtica = 0, rcree = 0;

    // Open balance of the receivable at the date (0 when none). An advance's balance is given as
    // a positive amount available, unless a cash receipt already took it.
    double saldo_doc_cartera(int tipo, int id, const QDate &fecha);
};

extern Tfdmcar *fdmcar;
