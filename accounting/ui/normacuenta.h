#pragma once
// "Normatividad asociada a la cuenta": the NIIF standards' items linked to one NIIF account,
// with the text of the current one; "F5: Nuevo" picks an item in "Normas NIIF" and links it
// once, "F3:Eliminar" removes a link.

#include <QWidget>

class ClientDataSet;
class DbGrid;
class QPlainTextEdit;

class Tfnormacuenta : public QWidget
{
    Q_OBJECT
public:
    explicit Tfnormacuenta(QWidget *parent = nullptr);
    QString cuenta() const { return m_cuenta; }
    DbGrid *grilla() const { return m_grilla; }
    QPlainTextEdit *texto() const { return m_texto; }
    void Lea();
    void Nuevo();    // F5
    void Eliminar(); // F3

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool event(QEvent *e) override;

private:
    void muestre_texto();
    QString m_cuenta;
    ClientDataSet *m_ds;
    DbGrid *m_grilla;
    QPlainTextEdit *m_texto;
};
