#pragma once
// "Chat Velmora" from "Pregúntale a Velmora": questions about the company's data or the user
// manual to the chat assistant, with the history of the session.

#include "shell/ui/ventanachat.h"

class QRadioButton;

class Tfchatvelmora : public VentanaChat
{
    Q_OBJECT
public:
    explicit Tfchatvelmora(QWidget *parent = nullptr);

    QRadioButton *Datos, *Manual;
    // F2.
    void Enviar();

protected:
    void keyPressEvent(QKeyEvent *e) override;
};
