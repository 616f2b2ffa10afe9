#pragma once
// Rules of the posting review: the pending posting of one document (header and the lines of
// both books), its line numbering, the field rules and line checks, the balancing proposal, the
// templates and the save. The window Tfcontabiliza shows it; the posting flow uses it directly
// for the unattended confirmation.

#include "accounting/lineascomprobante.h"
#include "platform/clientdataset.h"

#include <QObject>
#include <QString>
#include <functional>

class Tcontabiliza : public QObject
{
    Q_OBJECT
public:
    explicit Tcontabiliza(QObject *parent = nullptr);

    // Opens the pending posting of the document (type, id). False when there is nothing to
    // review: no local line and no review asked.
    bool abra(int tipo_documento, int id_documento);
    bool abierta = false;

    int tipo = 0;
    int id = 0;
    int idcnt = 0;
    int contador_local = 1;
    int contador_niif = 100001;
    bool cerrar_sin_grabar = false;
    bool niif_habilitado = false;
    bool filtrar_centros = false;
    bool descuadre_permitido = false;
    // The unattended confirmation goes on while true; every failed check clears it.
    bool confirmacion_automatica = false;

    ClientDataSet encabezado;
    ClientDataSet local;
    ClientDataSet niif;

    bool pagina_niif = false;
    void muestre_pagina(bool niif);
    ClientDataSet &lineas() { return pagina_niif ? niif : local; }
    static bool es_niif(const ClientDataSet &ds, int fila = -1);

    // Inserts a line on the page shown with the page's next item.
    bool nueva_linea();
    // Stores the line being edited on the page shown: a line without account and amounts is
    // dropped; false when a check refused it (the line stays in edit).
    bool poste_linea();
    // Rules run when the cursor leaves a column of the line being edited.
    void salga_columna(const QString &campo);
    // F5: the amount that balances the page, on the current line when it has none.
    void sugiera_db_cr();
    void sumas(bool niif, double &debitos, double &creditos) const;
    // F2: checks both books and stores header and lines in one transaction.
    bool grabar();
    // Loads a template's lines onto the page shown; the lines already there go first when
    // `reemplazar`.
    bool cargue_plantilla(const QString &planId);
    // Drops the changes not saved.
    void descarte();
    bool hay_cambios() const;

    // Names shown under the grid for the current line.
    QString nombre_cuenta;
    QString nombre_tercero;
    QString nombre_mandante;
    // The "Activo" box: shown for asset accounts.
    bool activo_visible = false;

    // Pickers, installed by the window: the account (empty = cancelled), the third party, the
    // centre (false = cancelled).
    std::function<QString(bool niif, const QString &buscar)> elegir_cuenta;
    std::function<QString()> elegir_tercero;
    std::function<bool(QString &proyecto, QString &centro)> elegir_centro;

    static QString nombre_tercero_de(const QString &nit);

private:
    void prepare(ClientDataSet &ds, bool niif);
    void campo_cambiado(ClientDataSet &ds, const DsField &f);
    bool valide_linea(ClientDataSet &ds);
    void detenga(const QString &mensaje);
    void calcule_retencion(ClientDataSet &ds);
    QString config(const QString &cat, const QString &prop);

    // The line rules shared with the voucher forms, with the review's policy.
    Tlineascomprobante &reglas(const ClientDataSet &ds) { return &ds == &niif ? m_reglasNiif : m_reglasLocal; }
    const Tlineascomprobante &reglas(const ClientDataSet &ds) const { return &ds == &niif ? m_reglasNiif : m_reglasLocal; }
    Tlineascomprobante m_reglasLocal, m_reglasNiif;
    bool m_enCambio = false;
};
