/*
 * Dialog that composes and sends one mail. The core supplies the proposed recipients, subject,
 * first attachment and body, which the constructor copies into the fields once; from then on the
 * fields hold what will be sent. Sending passes their present contents to the core, whose status
 * lines come back through a callback. The dialog is accepted only when the core reports success.
 */
#include "shell/ui/enviocorreo.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfenviocorreo);

Tfenviocorreo::Tfenviocorreo(QWidget *parent) : QDialog(parent), m_core(std::make_unique<Tenviocorreo>())
{
    setObjectName(QStringLiteral("Tfenviocorreo"));
    setWindowTitle(QStringLiteral("Envio de correo"));
    setModal(true);

    Para = new QComboBox(this);
    Para->setEditable(true);
    Para->setObjectName(QStringLiteral("Para"));
    CC = new QComboBox(this);
    CC->setEditable(true);
    CC->setObjectName(QStringLiteral("CC"));
    Asunto = new QLineEdit(this);
    Asunto->setObjectName(QStringLiteral("Asunto"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Para:"), Para);
    form->addRow(QStringLiteral("CC:"), CC);
    form->addRow(QStringLiteral("Asunto:"), Asunto);
    auto *adjuntos = new QVBoxLayout;
    // Holds the addresses of the three member pointers, so the loop can create each box and assign
    // it: i = 0 fills Adjunto1 and names it "Adjunto1".
    QLineEdit **campos[] = {&Adjunto1, &Adjunto2, &Adjunto3};
    for (int i = 0; i < 3; ++i) {
        auto *fila = new QHBoxLayout;
        *campos[i] = new QLineEdit(this);
        (*campos[i])->setObjectName(QStringLiteral("Adjunto%1").arg(i + 1));
        auto *boton = new QToolButton(this);
        boton->setText(QStringLiteral("..."));
        // The click handler needs its own copy of the pointer, since the array and the counter are
        // gone once the constructor ends.
        QLineEdit *campo = *campos[i];
        connect(boton, &QToolButton::clicked, this, [this, campo] { elija_archivo(campo); });
        fila->addWidget(campo);
        fila->addWidget(boton);
        adjuntos->addLayout(fila);
    }
    form->addRow(QStringLiteral("Archivo adjunto:"), adjuntos);

    Cuerpo = new QPlainTextEdit(this);
    Cuerpo->setObjectName(QStringLiteral("Cuerpo"));
    Enviar = new QPushButton(QStringLiteral("F2:Enviar"), this);
    // Push buttons in a QDialog are auto-default, so Enter in a one-line field could otherwise
    // click this one and send the mail.
    Enviar->setAutoDefault(false);
    connect(Enviar, &QPushButton::clicked, this, &Tfenviocorreo::EnviarClick);
    Status = new QPlainTextEdit(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setReadOnly(true);
    Status->setMaximumHeight(110);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(Cuerpo, 1);
    auto *barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(Enviar);
    lay->addLayout(barra);
    lay->addWidget(new QLabel(QStringLiteral("Status"), this));
    lay->addWidget(Status);
    resize(640, 560);

    // What the rules read at creation.
    const Tenviocorreo &c = *m_core;
    Para->addItems(c.para);
    Para->setCurrentIndex(c.para.isEmpty() ? -1 : 0);
    CC->addItems(c.copias);
    // Adding items to an empty combo box selects the first, so the selection is cleared: copies
    // are offered but none is proposed.
    CC->setCurrentIndex(-1);
    CC->setEditText(QString());
    Asunto->setText(c.asunto);
    Adjunto1->setText(c.adjunto);
    Cuerpo->setPlainText(c.cuerpo);
    // Each change rewrites the whole box from the core's full list of lines.
    m_core->status_cambiado = [this] { Status->setPlainText(m_core->status.join(QLatin1Char('\n'))); };
}

Tfenviocorreo::~Tfenviocorreo() = default;

int Tfenviocorreo::exec()
{
    // Without a valid account the form is not shown, and the caller gets the same result as for a
    // cancelled dialog.
    if (!m_core->cuenta_valida()) {
        dialogs().warning(Tenviocorreo::texto_sin_cuenta());
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void Tfenviocorreo::elija_archivo(QLineEdit *campo)
{
    const QString f = dialogs().openFileName(QStringLiteral("Archivo adjunto"), campo->text(), QStringLiteral("*.*"));
    if (!f.isEmpty()) campo->setText(f);
}

void Tfenviocorreo::EnviarClick()
{
    Enviar->setEnabled(false);
    // All three attachment fields are passed, the blank ones as empty strings. After a failure the
    // dialog stays open with its contents, ready for another try.
    const bool ok = m_core->enviar(Para->currentText(), CC->currentText(), Asunto->text(), Cuerpo->toPlainText(),
                                   {Adjunto1->text(), Adjunto2->text(), Adjunto3->text()});
    Enviar->setEnabled(true);
    if (ok) accept();
}

void Tfenviocorreo::keyPressEvent(QKeyEvent *e)
{
    // Only Shift, Control and Alt block the shortcut; other combinations and keys, such as Escape,
    // go on to QDialog.
    if (e->key() == Qt::Key_F2 && (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
        EnviarClick();
        return;
    }
    QDialog::keyPressEvent(e);
}
