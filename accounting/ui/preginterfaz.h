#pragma once
// "Interfaz contable": the shared modal chooser of an accounting interface when several apply
// to a document's type and prefix.

#include "accounting/contabilizacion.h"

#include <QDialog>

class QTableView;
class QStandardItemModel;

class Tfpreginterfaz : public QDialog
{
    Q_OBJECT
public:
    explicit Tfpreginterfaz(QWidget *parent = nullptr);
    void asigne(const Tcontabilizacion::Opciones &opciones);
    // The ID of the row under the cursor (0 when there is none).
    int elegido() const;
    QTableView *grilla() const { return m_grid; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QTableView *m_grid;
    QStandardItemModel *m_model;
    Tcontabilizacion::Opciones m_opciones;
};
