#pragma once
// Rules of the inventory accounting interfaces (INTERFAZ_INVENTARIO with its extra accounts and
// its NIIF row): the list, the delete, the copy to another prefix, and the new and edit forms
// (Tfinterfaces, Tfnvainterfaz, Tfmodinterfaz show them).

#include "platform/clientdataset.h"

#include <QObject>

class Tinterfaces : public QObject
{
    Q_OBJECT
public:
    explicit Tinterfaces(QObject *parent = nullptr);

    ClientDataSet lista;
    void recargue();
    // Asks and deletes the current interface (its lines and NIIF row go with it).
    bool elimine();
    // Prefixes of the current interface's document type, offered by the copy panel.
    QStringList prefijos_copia();
    // Copies interface `origen` to prefix `prefijo` in one transaction; the new id (0 on failure).
    static int copie(int origen, const QString &prefijo);
};

// One interface being created or changed.
class Tinterfaz : public QObject
{
    Q_OBJECT
public:
    explicit Tinterfaz(QObject *parent = nullptr);

    ClientDataSet encabezado; // INTERFAZ_INVENTARIO
    ClientDataSet cuentas;    // INTERFAZ_INVENTARIO_CTAS
    ClientDataSet niif;       // INTERFAZ_INVENTARIO_NIIF (at most one row)
    bool nueva = true;
    int item = 0;

    // Document types offered (TIDO_COD, TIDO_NOMLARGO) and voucher types (TICO_COD, TICO_NOM).
    QList<QPair<int, QString>> documentos;
    QList<QPair<QString, QString>> comprobantes;
    QStringList prefijos(int tipo) const;
    QStringList prefijos_conta(const QString &tico) const;

    void abra_nueva();
    // Opens Tfdm.id_interfaz (and clears it).
    bool abra_existente();
    // Choosing a document or voucher type selects its first prefix; false (with the message)
    // when it has none.
    bool elija_documento(int tipo);
    bool elija_comprobante(const QString &tico);
    // Leaving a mode list: 'K' keeps the account (true: enabled), any other mode empties it.
    static bool modo_cambiado(ClientDataSet &ds, const QString &campoModo, const QString &campoCuenta);
    // The NIIF row comes into being with its four modes 'N' when the NIIF page is first edited.
    void asegure_niif();
    bool nueva_cuenta();
    bool grabe();

private:
    void prepare();
};
