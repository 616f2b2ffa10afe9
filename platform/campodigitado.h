#pragma once
// Fields whose typed text goes through the input layer (platform/digitado.h): a date field in
// the format it shows, and a guard for text fields that refuses characters the database cannot
// hold and texts longer than the column, with a message, instead of storing them altered.

#include "platform/digitado.h"

#include <QDate>
#include <QLineEdit>
#include <QValidator>

// Refuses an edit that leaves characters the database cannot hold or more than `largo`
// characters (0: no limit); the refusal is told once the edit is over.
class ValidadorTexto : public QValidator
{
public:
    ValidadorTexto(const QString &campo, int largo, QObject *parent);
    State validate(QString &texto, int &pos) const override;

private:
    QString m_campo;
    int m_largo;
};

// Guards a line edit: its maximum length (when set) becomes the column's length, told with a
// message instead of cutting a pasted text silently.
void vigile_texto(QLineEdit *e, const QString &campo, int largo = -1);

// Gives the keyboard back to a field once the box that refused its text has closed.
void devuelva_teclado(QWidget *campo);
// Shows the refusal of a typed value (as Digitado::acepte) and gives the keyboard back to its
// field; true when the value was read.
bool acepte_campo(const ValorDigitado &v, QWidget *campo);

// The caption a person reads for a field: its label (the buddy, else the label just left of it or
// above it); empty when none is near.
QString rotulo_de(QWidget *campo);

// Watches the fields of every window (installed on the application): a line edit limited to its
// column's length takes the text guard above on its first focus, so a longer paste is refused with
// a message instead of being cut; a number box left with a text that is not one of its values
// says so and keeps the keyboard, instead of going back to its old value without a word; a date
// box in the locale's short form shows the program's form (yyyy/MM/dd).
class VigiaDigitado : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override;
};

// A date typed in the format the field shows. A text that is not a calendar date is refused with
// a message and the field shows its date again; `fechaDigitada` tells a new date.
class CampoFecha : public QLineEdit
{
    Q_OBJECT
public:
    explicit CampoFecha(const QString &campo, QWidget *parent = nullptr,
                        const QString &formato = QStringLiteral("yyyy/MM/dd"));
    QDate date() const { return m_fecha; }
    void setDate(const QDate &d);
    QString formato() const { return m_formato; }
    // Reads the typed text now (a key acting on the window before the field was left); false
    // when it was refused with its message.
    bool confirme() { return lea(); }

signals:
    void fechaDigitada(const QDate &d);

private:
    bool lea();
    QString m_campo;
    QString m_formato;
    QDate m_fecha;
};
