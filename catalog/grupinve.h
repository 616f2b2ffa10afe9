#pragma once
// "Grupos de inventario": the groups with their subgroups (one apply writes both), the default
// accounts of a new group, the price lists of a group, and the copy of every group and subgroup
// to the related companies after a save (kind "G").

#include <QObject>
#include <QStringList>
#include <functional>

class CatalogoGrilla;
class CatalogoMaestroDetalle;
class ClientDataSet;

class TGrupinve : public QObject
{
    Q_OBJECT
public:
    explicit TGrupinve(QObject *parent = nullptr);
    CatalogoGrilla &grupos() { return *m_grupos; }
    CatalogoGrilla &subgrupos() { return *m_subgrupos; }
    ClientDataSet &listas() { return *m_listas; }

    void lea();
    // The group under the cursor; a new subgroup takes it.
    QString grupo_actual() const;
    void nuevo_subgrupo();

    // F2: both grids in one apply (every refusal shown); true when every change was written, the
    // groups read again and copied.
    bool grabe();
    void cancele();

    // "F4: Listas": false with the message when the current group has no code.
    bool abra_listas();
    // "Grabar" of the price-list panel: nothing when the list is empty; true when written.
    bool grabe_listas();

    // A typed account: the window's account field ("?" opens the picker; otherwise the chart's
    // check). What it returns replaces the typed value.
    std::function<QString(const QString &valor)> revise_cuenta;
    // The name of an existing, active account of the local chart (empty otherwise, said why):
    // a new group takes a default account only when it has one.
    std::function<QString(const QString &cuenta)> nombre_cuenta;

    // Account columns of the groups grid, local chart and NIIF chart, as the grid shows them.
    static const QStringList &cuentas_locales();
    static const QStringList &cuentas_niif();
    // Typed accounts that are checked against the local chart.
    static const QStringList &cuentas_validadas();

private:
    CatalogoGrilla *m_grupos, *m_subgrupos;
    CatalogoMaestroDetalle *m_md;
    ClientDataSet *m_listas;
    QString m_grupoListas;
};
