#pragma once
// "Búsqueda de plantillas": the voucher templates, searched by type, prefix, concept and
// reference; the chosen one goes back in Tfdmcnt.plantilla_elegida.

#include "accounting/plantillas.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTableView;
class DataSetModel;

class Tfbuscplantilla : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString tipo READ tipo WRITE setTipo)
public:
    explicit Tfbuscplantilla(QWidget *parent = nullptr);
    Tplantillas core;
    QString tipo() const;
    void setTipo(const QString &t);
    QTableView *grilla() const { return m_grid; }

public slots:
    void buscar();
    void seleccionar();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QComboBox *m_tipo;
    QLineEdit *m_prefijo, *m_concepto, *m_referencia;
    QTableView *m_grid;
    DataSetModel *m_model;
};
