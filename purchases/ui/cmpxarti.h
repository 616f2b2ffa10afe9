#pragma once
// "Compras por artículo" (Tfcmpxarti): the purchase-invoice and purchase-order lines of one article
// between two dates; F4 or a double click opens the invoice. The rows are read again on every
// activation and date change; order rows are written in red.

#include "purchases/cmpxarti.h"

#include <QWidget>

class DbGrid;
class QCheckBox;
class QDateEdit;
class QLineEdit;

class Tfcmpxarti : public QWidget
{
    Q_OBJECT
public:
    explicit Tfcmpxarti(QWidget *parent = nullptr);
    Tcmpxarti &core() { return m_core; }
    DbGrid *grilla() const { return m_grid; }
    QDateEdit *desde() const { return m_desde; }
    void actualice();
    void consulte();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    Tcmpxarti m_core;
    DbGrid *m_grid;
    QDateEdit *m_desde, *m_hasta;
    bool m_creando = true;
};
