#pragma once
// "Grupos de inventario": groups above, the current group's subgroups below, the price lists of
// a group ("F4: Listas"), the pictures of both, and "Selecciona" for the window that opened it.

#include "parties/ui/catalogos.h"

class DataSetModel;
class DbGrid;
class ModeloGrilla;
class QLabel;
class QSortFilterProxyModel;
class QTableView;
class TGrupinve;

class TFGrupinve : public VentanaCatalogo
{
    Q_OBJECT
public:
    explicit TFGrupinve(QWidget *parent = nullptr);
    TGrupinve &grupinve() { return *m_gi; }
    QTableView *subgrillas() const { return m_sub; }
    void Grabar() override;
    void Selecciona() override;
    void Listas();           // "F4: Listas"
    void GrabarListas();     // "Grabar" of the price-list panel
    // The picker of an account column on a double click; false for any other column.
    bool doble_clic(int fila, int columna);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    TFGrupinve(TGrupinve *gi, QWidget *parent);
    void filtre_subgrupos();
    void muestre_imagen(bool subgrupo);
    void cargue_imagen();

    TGrupinve *m_gi;
    DataSetModel *m_modeloSub, *m_modeloListas = nullptr;
    ModeloGrilla *m_vistaSub;
    QSortFilterProxyModel *m_filtro;
    DbGrid *m_sub, *m_gridListas;
    QWidget *m_panelListas, *m_panelImagen;
    QLabel *m_imagen, *m_tituloImagen;
    bool m_imagenSubgrupo = false;
};
