/*
 * Lets the user type a question and choose whether it goes to the company's data or to the user
 * manual. F2 and the send button both end in Enviar, which checks that the chat is idle, then the
 * access for the chosen scope, then the text, and hands the rest to envie. The history and
 * question boxes come from VentanaChat; the constructor just places them beside the scope buttons.
 */
#include "shell/ui/chatvelmora.h"

#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfchatvelmora);

Tfchatvelmora::Tfchatvelmora(QWidget *parent) : VentanaChat(parent)
{
    setObjectName(QStringLiteral("Tfchatvelmora"));
    auto *historia = new QGroupBox(QStringLiteral("Historial de preguntas"), this);
    auto *lh = new QVBoxLayout(historia);
    lh->addWidget(Historial);

    auto *nuevo = new QGroupBox(QStringLiteral("Nuevo mensaje"), this);
    auto *ln = new QHBoxLayout(nuevo);
    Pregunta->setMaximumHeight(90);
    ln->addWidget(Pregunta, 1);
    auto *tipo = new QGroupBox(QStringLiteral("Tipo pregunta"), nuevo);
    auto *lt = new QVBoxLayout(tipo);
    Datos = new QRadioButton(QStringLiteral("Servidor base de datos "), tipo);
    Datos->setObjectName(QStringLiteral("Datos"));
    Manual = new QRadioButton(QStringLiteral("Manual de usuario"), tipo);
    Manual->setObjectName(QStringLiteral("Manual"));
    // Both radio buttons have the same parent, so checking one clears the other. With one checked
    // from the start, Enviar needs to look at Datos alone.
    Manual->setChecked(true);
    lt->addWidget(Datos);
    lt->addWidget(Manual);
    ln->addWidget(tipo);

    // Read once here: the help text keeps the module the session had when the window was built.
    const QString modulo = chat().sesion().modulo;
    auto *ayuda = new QLabel(QStringLiteral("Puedes hacer preguntas sobre los datos de la empresa, siempre que tengas un acceso "
                                            "a tu base de datos  desde Internet o al manual de usuario del módulo de ") +
                                 modulo + QStringLiteral(" de Velmora"),
                             this);
    ayuda->setWordWrap(true);

    QHBoxLayout *fila = nullptr;
    QFrame *panel = Ventanas::panel_botones(this, &fila);
    connect(Ventanas::boton(fila, QStringLiteral("F2:Enviar"), QStringLiteral("Enviar")), &QPushButton::clicked, this,
            &Tfchatvelmora::Enviar);
    fila->addStretch();
    connect(Ventanas::boton(fila, QStringLiteral("Esc:Cancela"), QStringLiteral("Cancela")), &QPushButton::clicked, this,
            [this] { Ventanas::cierre(this); });

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(historia, 1);
    lay->addWidget(nuevo);
    lay->addWidget(ayuda);
    lay->addWidget(panel);
    setFixedSize(970, 562);
    setProperty("tamano_fijo", true);
}

void Tfchatvelmora::Enviar()
{
    if (ocupado()) return;
    const bool datos = Datos->isChecked();
    // Each scope has its own access number, 144 for the data and 145 for the manual. With no fdm
    // the answer is no access.
    const bool acceso = fdm && fdm->valide_acceso(QStringLiteral("INVENTARIO"), datos ? 144 : 145);
    // A refused access and a blank question end in the same message, and nothing is sent.
    if (!acceso || Pregunta->toPlainText().trimmed().isEmpty()) {
        dialogs().info(QStringLiteral("Debe escribir una pregunta y seleccionar el alcance de la misma relativa a datos de "
                                      "Velmora o relativa a los manuales de usuario y luego si presionar F2 o hacer clic en "
                                      "enviar"));
        return;
    }
    envie(datos ? TChat::Alcance::Datos : TChat::Alcance::Manual, true);
}

void Tfchatvelmora::keyPressEvent(QKeyEvent *e)
{
    // Alt held alone switches both keys off; with Shift or Ctrl they still work, so Shift+F2 sends
    // too.
    if (e->modifiers() != Qt::AltModifier) {
        if (e->key() == Qt::Key_F2) {
            Enviar();
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            Ventanas::cierre(this);
            return;
        }
    }
    QWidget::keyPressEvent(e);
}
