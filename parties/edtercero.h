#pragma once
// The rules of the windows that create (Tfnvotercero) and change (Tfmodtercero) a third party:
// one TERCEROS row in a buffered dataset, its field reactions (identification type, NIT, city),
// the checks of the save and the customer and supplier rows that the save adds.

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include "parties/consultaadquiriente.h"

class ClientDataSet;

class EdicionTercero : public QObject
{
    Q_OBJECT
public:
    enum Modo { Nuevo, Cambio };
    explicit EdicionTercero(Modo modo, QObject *parent = nullptr);
    ~EdicionTercero() override;

    Modo modo() const { return m_modo; }
    ClientDataSet &ds() { return *m_ds; }

    // Settings read on creation.
    bool dv_solo_lectura = false;      // the check digit cannot be typed
    bool direccion_obligatoria = false; // address, telephone, e-mail, city and country required
    bool solo_digitos = true;          // the NIT takes only digits (up to 20)
    bool mostrar_origen = false;       // the "Col"/"Ext" selector
    QString etiqueta_fax;

    using Lista = QList<QPair<QString, QString>>; // code, name
    Lista ciudades();   // active, by name
    Lista paises();     // by name
    Lista tipos_id();   // active, by name

    // New: starts an empty row (the NIT that a caller preset puts the window in return mode).
    void inicie();
    bool modo_retorno() const { return m_retorno; }
    // Change: opens the row of nit_consulta; false with the message when it does not exist.
    bool abra();
    bool puede_grabar() const { return m_puedeGrabar; }
    QString linea_modificado() const { return m_modificado; }

    // Sets a field of the row as the window's editors do (the reactions run).
    void ponga(const QString &campo, const QVariant &valor);
    QString texto(const QString &campo) const;
    // Natural person by its identification type (TIID_NATUR other than "J").
    bool natural() const;

    // F2. True when saved; false keeps the row and the window as they were.
    virtual bool grabe();
    // The NIT just saved in return mode (already left in nit_seleccionado).
    bool cerrar_tras_grabar() const { return m_cerrar; }
    virtual void cancele();

    // "DIAN": the registered name and e-mail of the typed NIT from the electronic-invoicing
    // provider, through the caller's address setting and log (type 31 into the company name, any
    // other type split into the four name parts).
    void consulte_dian(const Tconsultaadquiriente::Origen &origen);

    // The tax responsibilities of the registry ("code:name") and the chosen ones, kept in
    // TERC_RESPRUT as their codes joined with "," in the list's order.
    static QStringList responsabilidades();
    void elija_responsabilidades(const QStringList &entradas);
    QStringList responsabilidades_elegidas() const;

signals:
    void foco(const QString &campo);
    void nombres_habilitados(bool on);
    void cambiado(); // reload the editors

protected:
    // The reaction to a changed field of the row (the customer record adds its own).
    virtual void reaccione(const QString &campo);
    virtual void nit_cambiado();
    void tipo_cambiado();
    // The chosen type takes the name whole, without name parts: here the type "J".
    virtual bool nombre_entero() const;
    void componga_nombre();
    // A new natural person needs its first surname and first name: false (said, the field
    // focused) when one is missing.
    bool nombres_completos();
    virtual bool verifique();
    void agregue_roles(bool soloSiFalta);
    virtual void nueva_fila();
    // The saved NIT into every row of the nested datasets (a row that cannot be posted throws).
    void ponga_nit_detalles(const QList<ClientDataSet *> &detalles);

    Modo m_modo;
    ClientDataSet *m_ds;
    bool m_guardando = false;
    bool m_cargando = false;
    bool m_retorno = false;
    bool m_cerrar = false;
    bool m_puedeGrabar = true;
    QString m_modificado;
};
