#pragma once
// "Registro de centros de costo": projects and their cost centres, also the centre picker.

#include "accounting/centros.h"

#include <QDialog>

class QTableView;
class DataSetModel;

class Tfcentros : public QDialog
{
    Q_OBJECT
public:
    explicit Tfcentros(QWidget *parent = nullptr);
    Tcentros core;
    bool seleccion_modal = false;
    QTableView *grilla_centros() const { return m_gridCentros; }

public slots:
    void selecciona();
    void grabar();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    QTableView *m_gridProyectos, *m_gridCentros;
    DataSetModel *m_modProyectos, *m_modCentros;
};
