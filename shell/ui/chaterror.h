#pragma once
// "Chat Velmora" from the error-message box: asks the assistant once what the handed-in error
// means and shows the answer.

#include "shell/ui/ventanachat.h"

class Tfchaterror : public VentanaChat
{
    Q_OBJECT
public:
    explicit Tfchaterror(QWidget *parent = nullptr);

    // The caller's question about the error.
    Q_INVOKABLE void agregue_pregunta(const QString &pregunta);
    // Sends the question when the box holds text and it was not sent yet.
    void FormActivate();
    bool enviada() const { return m_enviada; }

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void ingreso_terminado() override;

private:
    bool m_enviada = false;
};
