#pragma once
// Banks data module: the hand-over of the bank deposit the deposit print opens, the returned
// cheque and the bank accounts the returned-cheque windows read, the bank accounting interface
// and the posting of a returned cheque. One global instance, fdmbnc.

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

struct ProcedimientoContable;

class Tfdmbnc : public QObject
{
    Q_OBJECT
public:
    Tfdmbnc();
    ~Tfdmbnc() override;

    // The deposit (CONSIGNA.CONS_ID) the deposit print opens: its type's slot, which the print
    // reads and clears.
    static QString &id_consignacion();

    // The returned cheque of that id with its bank account's prefix (empty when none).
    QVariantMap devolucion_cheque(int id);
    // The bank accounts (CUENTAS_BANCO), by code.
    QList<QVariantMap> cuentas_banco();

    // The bank accounting interface (INTERFAZ_BANCOS) of a type, bank account and prefix, or 0.
    // A returned cheque (77) looks at the bank account only when its numbering goes by account
    // ("CONSECUTIVOS POR CUENTA").
    int abre_interfaz(int tipo, int cuenta, const QString &prefijo, bool elegir);

    // The posting of a returned cheque (the posting id, 0: nothing to review).
    int contabilice_devolcheq(int id, int interfaz, const QDate &fecha);
    static const ProcedimientoContable &proc_devolcheq();
};

extern Tfdmbnc *fdmbnc;
