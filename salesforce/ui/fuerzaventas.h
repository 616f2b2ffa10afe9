#pragma once
// The sales force's master windows on the catalog grid: "Vendedores" (the hub of a
// salesperson's commissions, budget, targets, points, groups, documents and lists),
// "Comisiones ventas", "Cobradores", "Comisiones cobros", "Grupos vendedores" and
// "Listas vendedores". F2 saves (and closes once everything was written), Esc discards.

#include "parties/ui/catalogos.h"
#include "salesforce/fuerzaventas.h"

class QSortFilterProxyModel;

class Tfvendedores : public VentanaClasificacion
{
    Q_OBJECT
public:
    explicit Tfvendedores(QWidget *parent = nullptr);
    // A button's window for the current salesperson: the pending changes stored first when
    // `grabar`; nothing opens when that store failed or the window is not installed.
    void abra(const QString &clase, bool grabar, bool con_codigo);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    QString m_centro; // the centre whose sub-centres the sub-centre column offers
};

class Tfcomiventa : public VentanaClasificacion
{
    Q_OBJECT
public:
    explicit Tfcomiventa(QWidget *parent = nullptr);
};

class Tfcobrador : public VentanaClasificacion
{
    Q_OBJECT
public:
    explicit Tfcobrador(QWidget *parent = nullptr);
    void Grabar() override;
    // "F8:Comisión": the pending changes stored (even with the save off), then the collector's ranges.
    void Comision();

protected:
    void keyPressEvent(QKeyEvent *e) override;
};

class Tfcomicobro : public VentanaClasificacion
{
    Q_OBJECT
public:
    explicit Tfcomicobro(QWidget *parent = nullptr);
};

class Tfgrupvend : public VentanaClasificacion
{
    Q_OBJECT
public:
    explicit Tfgrupvend(QWidget *parent = nullptr);
};

class Tflistvend : public VentanaClasificacion
{
    Q_OBJECT
public:
    explicit Tflistvend(QWidget *parent = nullptr);
};

// "Zonas": the zones grid, the current zone's "Subzonas" and the current sub-zone's "Sectores";
// F2 saves the three levels together (or none), Esc discards them.
class Tfzonas : public VentanaCatalogo
{
    Q_OBJECT
public:
    explicit Tfzonas(QWidget *parent = nullptr);
    DbGrid *grilla_subzonas() const { return m_subzonas; }
    DbGrid *grilla_sectores() const { return m_sectores; }
    FuerzaVentas::Zonas &zonas() { return m_z; }
    void Grabar() override;
    void nueva_subzona();
    void nuevo_sector();
    // A double click on an account column: the chart's picker (local or NIIF) on its value.
    bool cuenta(int fila, int columna);

private:
    void filtre();
    DbGrid *detalle(CatalogoGrilla *g, const QStringList &campos, const QStringList &titulos, const QString &nombre,
                    QSortFilterProxyModel **filtro, DataSetModel **modelo);
    FuerzaVentas::Zonas m_z;
    DbGrid *m_subzonas = nullptr, *m_sectores = nullptr;
    DataSetModel *m_modeloSub = nullptr, *m_modeloSect = nullptr;
    QSortFilterProxyModel *m_filtroSub = nullptr, *m_filtroSect = nullptr;
};
