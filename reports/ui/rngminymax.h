#pragma once
// "Rango de grupos" of "Min y Max": the first and last group, "Calcular" previews the shortages
// and surpluses per warehouse as a cross table, "Cancelar" (Esc) closes.

#include <QWidget>

class QComboBox;
class QLabel;

class Tfminymax : public QWidget
{
    Q_OBJECT
public:
    explicit Tfminymax(QWidget *parent = nullptr);
    QComboBox *desde() const { return m_desde; }
    QComboBox *hasta() const { return m_hasta; }
    QLabel *ocupado() const { return m_ocupado; }
    void Calcular();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    QComboBox *m_desde, *m_hasta;
    QLabel *m_ocupado;
};
