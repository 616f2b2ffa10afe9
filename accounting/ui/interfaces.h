#pragma once
// "Interfaces inventario": the inventory accounting interfaces, with delete, copy to another
// prefix and the new and edit forms.

#include "accounting/interfaces.h"

#include <QWidget>

class QComboBox;
class QFrame;
class DbGrid;

class Tfinterfaces : public QWidget
{
    Q_OBJECT
public:
    explicit Tfinterfaces(QWidget *parent = nullptr);
    Tinterfaces core;
    DbGrid *grilla() const { return m_grid; }
    QFrame *panel_copia() const { return m_copia; }
    QComboBox *prefijo_copia() const { return m_prefijo; }

public slots:
    void eliminar();
    void modificar();
    void nuevo();
    void copiar();
    void copie();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void sincronice();
    DbGrid *m_grid;
    QFrame *m_copia;
    QComboBox *m_prefijo;
};
