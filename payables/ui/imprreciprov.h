#pragma once
// "Imprimir recibo provisional": the small modal print dialog of a provisional receipt, opened
// with its id in its kind's slot (65). F2 or Enter prints, "F12:Email" mails the PDF, Esc
// closes; it stays open for further copies when the cash module's waiting key says so.

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class ImprReciprov;

class Tfimprreciprov : public QDialog
{
    Q_OBJECT
public:
    explicit Tfimprreciprov(QWidget *parent = nullptr);
    ~Tfimprreciprov() override;

    QLabel *lTexto = nullptr;
    QPushButton *bImprimir = nullptr, *bEmail = nullptr, *bSalir = nullptr;

    ImprReciprov *impresion() const { return m_impresion.get(); }
    void imprimir();
    void email();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::unique_ptr<ImprReciprov> m_impresion;
};
