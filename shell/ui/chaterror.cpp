/*
 * Sends one handed-in question to the chat by itself, in a fixed-size window whose one button is
 * the cancel. agregue_pregunta fills the box and clears m_enviada; FormActivate then sends the
 * text, called both when the window is activated and when the login ends, whichever comes at a
 * moment with the login done and the chat idle. The text has to be in the box by then, or the
 * message about an empty question comes up instead.
 */
#include "shell/ui/chaterror.h"

#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfchaterror);

Tfchaterror::Tfchaterror(QWidget *parent) : VentanaChat(parent)
{
    setObjectName(QStringLiteral("Tfchaterror"));
    auto *historia = new QGroupBox(QStringLiteral("Historial de preguntas"), this);
    auto *lh = new QVBoxLayout(historia);
    lh->addWidget(Historial);
    auto *mensaje = new QGroupBox(QStringLiteral("Mensaje"), this);
    auto *lm = new QVBoxLayout(mensaje);
    Pregunta->setMaximumHeight(90);
    lm->addWidget(Pregunta);

    QHBoxLayout *fila = nullptr;
    QFrame *panel = Ventanas::panel_botones(this, &fila);
    fila->addStretch();
    connect(Ventanas::boton(fila, QStringLiteral("Esc:Cancela"), QStringLiteral("Cancela")), &QPushButton::clicked, this,
            [this] { Ventanas::cierre(this); });

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(historia, 1);
    lay->addWidget(mensaje);
    lay->addWidget(panel);
    setFixedSize(970, 562);
    setProperty("tamano_fijo", true);
}

void Tfchaterror::agregue_pregunta(const QString &pregunta)
{
    Pregunta->setPlainText(pregunta);
    m_enviada = false;
}

void Tfchaterror::FormActivate()
{
    if (m_enviada || ocupado()) return;
    // The question waits for the login that runs when the window opens.
    if (!ingresado()) return;
    if (Pregunta->toPlainText().trimmed().isEmpty()) {
        dialogs().info(QStringLiteral("Debe escribir una pregunta y seleccionar el alcance de la misma relativa a datos de "
                                      "Velmora o relativa a los manuales de usuario y luego si presionar F2 o hacer clic en "
                                      "enviar"));
        // Marked as sent although nothing went out: closing the message box activates this window
        // again, and the same message would come up without end.
        m_enviada = true;
        return;
    }
    // Set before envie, so an activation that arrives while it runs finds the question already
    // taken.
    m_enviada = true;
    envie(TChat::Alcance::Error, false);
}

void Tfchaterror::ingreso_terminado()
{
    FormActivate();
}

bool Tfchaterror::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) FormActivate();
    return VentanaChat::event(e);
}

void Tfchaterror::keyPressEvent(QKeyEvent *e)
{
    if (Ventanas::sin_modificadores(e->modifiers()) && e->key() == Qt::Key_Escape) {
        Ventanas::cierre(this);
        return;
    }
    QWidget::keyPressEvent(e);
}
