#pragma once
// Catalog grids held in memory until saved (cities, countries, groups, brands ...): new
// rows with their defaults, a row left without its key dropped, F2 writes every change in one
// apply (or each row on its own, keeping the refused ones), Esc discards.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class ClientDataSet;

class CatalogoGrilla : public QObject
{
    Q_OBJECT
public:
    CatalogoGrilla(const QString &nombre, const QString &sql, const QString &tabla, const QString &clave,
                   QVariantMap defectos = {}, QObject *parent = nullptr);

    ClientDataSet &ds() { return *m_ds; }
    QString clave() const { return m_clave; }
    void lea();
    // Navigator insert: a new row (posted at once so the grid edits it) with the defaults.
    void nuevo();
    void borre();
    // Drops the new rows still without a key (the person moved off them).
    void descarte_sin_clave(int filaActual = -1);
    // F2: true when every change was written; false keeps the changes (the error was shown).
    bool grabe();
    void cancele();
    bool pendiente() const;

    // F2 writes every row it can and leaves the refused ones pending (each one reported).
    bool intente_todas = false;
    // Columns the database requires that a row may lack until F2 (its refusal then says so).
    void libres(const QStringList &campos) { m_libres = campos; }
    // Columns a written row must hold (checked by F2; a new row is posted before it is typed).
    void requeridos(const QStringList &campos) { m_requeridos = campos; }
    // The catalog's own message for a row lacking a required column (empty: the field's name).
    QString mensaje_requeridos;
    // Columns that identify a row in memory when the key alone does not (a subgroup's group).
    void indice(const QStringList &campos);
    // Further columns without which a new row is dropped like one without its key.
    void descarte_sin(const QStringList &campos) { m_descarte = campos; }
    // F2's checks without the write: the row in edit posted, keyless new rows dropped, the
    // required columns; false (said) keeps the changes.
    bool revise();
    // Columns whose typed value goes through `revise` (an account field: "?..." opens the
    // chart's picker, a refused account comes back empty); its answer replaces the value.
    void revise_columnas(const QStringList &campos, std::function<QString(const QString &)> revise);
    // Runs on a new row after the defaults (a running number ...).
    std::function<void(ClientDataSet &)> al_nuevo;
    // After a save that wrote every change, with the key of the row under the cursor (the list
    // is read again first): the copy to related companies.
    std::function<void(const QString &actual)> despues_grabar;

private:
    ClientDataSet *m_ds;
    QString m_clave;
    QVariantMap m_defectos;
    QStringList m_requeridos;
    QStringList m_libres;
    QStringList m_indice;
    QStringList m_descarte;
};

// Two catalog grids as master and detail (groups and their subgroups, lists and their
// articles): a new detail row takes the master row's link columns, and one apply writes both,
// the detail's own checks first.
class CatalogoMaestroDetalle : public QObject
{
    Q_OBJECT
public:
    // `enlace` names the columns the detail shares with its master.
    CatalogoMaestroDetalle(CatalogoGrilla *maestro, CatalogoGrilla *detalle, const QStringList &enlace,
                           QObject *parent = nullptr);
    CatalogoGrilla &maestro() { return *m_maestro; }
    CatalogoGrilla &detalle() { return *m_detalle; }
    void lea();
    // The master row's value of the first link column (empty without a current row).
    QString actual() const;
    void nuevo_detalle();
    // F2: true when every change of both was written.
    bool grabe();
    void cancele();

private:
    CatalogoGrilla *m_maestro, *m_detalle;
    QStringList m_enlace;
};

