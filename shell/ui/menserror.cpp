/*
 * A modal dialog that shows one text and works with another: the label holds the translated
 * message, while the copy and chat buttons use m_original. ponga_mensaje sets both and must be
 * called before the dialog is run. Copying leaves the dialog open; asking the chat closes it.
 */
#include "shell/ui/menserror.h"
#include "shell/dm.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

Tfmenserror::Tfmenserror(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfmenserror"));
    setWindowTitle(QStringLiteral("Mensaje de error o advertencia"));
    setModal(true);
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    m_label->setMinimumWidth(380);
    // A label's text cannot be selected by default; this lets the user mark part of the message.
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    aceptar->setDefault(true);
    auto *copiar = new QPushButton(this);
    copiar->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    copiar->setToolTip(QStringLiteral("Copiar el mensaje"));
    copiar->setObjectName(QStringLiteral("copiar"));
    auto *chat = new QPushButton(this);
    chat->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    chat->setToolTip(QStringLiteral("Preguntar al asistente"));
    chat->setObjectName(QStringLiteral("chat"));
    // The registry is asked once, at construction, so the button keeps this state for the life of
    // the dialog.
    chat->setEnabled(WindowRegistry::instance().contains(QStringLiteral("Tfchaterror")));

    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(m_label, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(copiar);
    buttons->addWidget(chat);
    buttons->addStretch();
    buttons->addWidget(aceptar);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(buttons);

    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(copiar, &QPushButton::clicked, this, &Tfmenserror::copie);
    connect(chat, &QPushButton::clicked, this, &Tfmenserror::pregunte_chat);
}

void Tfmenserror::ponga_mensaje(const QString &traducido, const QString &original)
{
    m_label->setText(traducido);
    m_original = original;
}

QString Tfmenserror::texto() const
{
    return m_label->text();
}

// The clipboard receives the raw message passed through Htmlencode, not the text on the screen.
void Tfmenserror::copie()
{
    QApplication::clipboard()->setText(Tfdm::Htmlencode(m_original));
}

void Tfmenserror::pregunte_chat()
{
    // The chat encodes the question once when it composes the request.
    const QString pregunta = QStringLiteral("Que significa el mensaje ") + m_original;
    Ventanas::Apertura a;
    // The lambda keeps its own copy of the question and calls agregue_pregunta by name, so this
    // code does not depend on the chat's class; the method must be invokable with a QString.
    a.prepare = [pregunta](QWidget *w) { QMetaObject::invokeMethod(w, "agregue_pregunta", Q_ARG(QString, pregunta)); };
    // The chat is opened from the dialog's parent, since the dialog itself closes on the next
    // line.
    Ventanas::abra(QStringLiteral("Tfchaterror"), parentWidget(), a);
    accept();
}
