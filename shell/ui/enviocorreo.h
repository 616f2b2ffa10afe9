#pragma once
// "Envio de correo": the modal e-mail form over Tenviocorreo. The caller sets the hand-over
// fields of Tfdm, creates the form, may change its subject and calls exec().

#include "shell/enviocorreo.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Tfenviocorreo : public QDialog
{
    Q_OBJECT
public:
    explicit Tfenviocorreo(QWidget *parent = nullptr);
    ~Tfenviocorreo() override;

    // Without a mail account: the message and Rejected, without showing the form.
    int exec() override;

    Tenviocorreo &core() { return *m_core; }
    QComboBox *Para;
    QComboBox *CC;
    QLineEdit *Asunto;
    QLineEdit *Adjunto1;
    QLineEdit *Adjunto2;
    QLineEdit *Adjunto3;
    QPlainTextEdit *Cuerpo;
    QPlainTextEdit *Status;
    QPushButton *Enviar;

    // F2 and the button.
    void EnviarClick();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void elija_archivo(QLineEdit *campo);
    std::unique_ptr<Tenviocorreo> m_core;
};
