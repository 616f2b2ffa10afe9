#pragma once
// "Consolidar ajustes": a warehouse, a date and a prefix whose adjustments the database gathers
// into one; "F2: Consolidar" runs it and offers to consult the result, "Esc:Salir" closes.

#include <QWidget>

class CampoFecha;
class QCheckBox;
class QComboBox;
class QLineEdit;

class Tfconsolajuste : public QWidget
{
    Q_OBJECT
public:
    explicit Tfconsolajuste(QWidget *parent = nullptr);
    QComboBox *bodega() const { return m_bodega; }
    CampoFecha *fecha() const { return m_fecha; }
    QLineEdit *prefijo() const { return m_prefijo; }
    QCheckBox *ceros() const { return m_ceros; }
    void Consolidar();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    QComboBox *m_bodega;
    CampoFecha *m_fecha;
    QLineEdit *m_prefijo;
    QCheckBox *m_ceros;
};
