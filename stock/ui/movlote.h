#pragma once
// "Movimiento por lote": the documents that moved one batch of an article in a warehouse over a
// period (this month at first), as entries and exits with footer sums; F4 or a double-click
// opens the document in its consult window, F5 reads again.

#include "catalog/ui/ventanaconsulta.h"

#include <memory>

class ClientDataSet;
class DbGrid;
class QCheckBox;
class QDateEdit;

class Tfmovlote : public TfConsultaArticulo
{
    Q_OBJECT
public:
    explicit Tfmovlote(QWidget *parent = nullptr);
    ~Tfmovlote() override;

    DbGrid *grilla() const { return m_grilla; }
    QDateEdit *desde() const { return m_desde; }
    QDateEdit *hasta() const { return m_hasta; }
    void Actualizar();
    void Consultar();
    // The consult window a document type opens from a batch's movement; empty for the others.
    static QString ventana(int tipo);

protected:
    void activada() override { Actualizar(); }

private:
    QString m_articulo, m_bodega, m_lote;
    std::unique_ptr<ClientDataSet> m_ds;
    DbGrid *m_grilla;
    QDateEdit *m_desde, *m_hasta;
    QCheckBox *m_filtros;
};
