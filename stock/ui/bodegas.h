#pragma once
// "Bodegas": the warehouses on the catalog grid, with the panel "Grupos validos" of the groups
// and subgroups each warehouse may hold. F2 writes warehouses and groups at once and closes;
// Esc leaves without writing.

#include "parties/ui/catalogos.h"

#include <QHash>
#include <QPair>
#include <QStyledItemDelegate>
#include <functional>

class CatalogoBodegas;

class DataSetModel;
class QGroupBox;

class TFBodega : public VentanaCatalogo
{
    Q_OBJECT
public:
    explicit TFBodega(QWidget *parent = nullptr);
    CatalogoBodegas &bodegas() { return *m_bodegas; }
    QTableView *grilla_grupos() const { return m_tabla_grupos; }
    QGroupBox *panel_grupos() const { return m_panel; }

    // The choices of a picked column: code and name.
    using Codigos = DelegadoCodigos::Codigos;

    void Grabar() override;
    // "F5:Grupos": the groups of the selected warehouse (one with a code).
    void Grupos();
    void nuevo_grupo();
    // A title click: the list read again in that column's order (this window's only).
    void ordene(int columna);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void filtre_grupos();

    CatalogoBodegas *m_bodegas;
    DataSetModel *m_modelo_grupos;
    QTableView *m_tabla_grupos;
    QGroupBox *m_panel;
    QString m_bodega;
    Codigos m_proyectos, m_sucursales, m_usuarios, m_grupos;
    QHash<QString, Codigos> m_centros, m_subgrupos;
    QString m_orden;
    bool m_descendente = false;
};
