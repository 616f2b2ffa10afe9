#include "platform/campodigitado.h"

#include "platform/dialogservice.h"
#include "platform/digitado.h"

#include <QPointer>
#include <QTimer>

ValidadorTexto::ValidadorTexto(const QString &campo, int largo, QObject *parent)
    : QValidator(parent), m_campo(campo), m_largo(largo)
{
}

QValidator::State ValidadorTexto::validate(QString &texto, int &) const
{
    const ValorDigitado v = Digitado::texto(m_campo, texto, m_largo);
    if (v.ok()) return Acceptable;
    // The line edit undoes the edit; the box waits until it has done so.
    const QString m = v.mensaje;
    QTimer::singleShot(0, [m] { dialogs().message(DialogService::Warning, m); });
    return Invalid;
}

void vigile_texto(QLineEdit *e, const QString &campo, int largo)
{
    if (largo < 0) largo = e->maxLength() == 32767 ? 0 : e->maxLength();
    e->setMaxLength(32767);
    e->setValidator(new ValidadorTexto(campo, largo, e));
}

CampoFecha::CampoFecha(const QString &campo, QWidget *parent, const QString &formato)
    : QLineEdit(parent), m_campo(campo), m_formato(formato)
{
    setPlaceholderText(QString(formato).replace(QLatin1Char('y'), QLatin1Char('a')).replace(QLatin1Char('M'), QLatin1Char('m')).toLower());
    connect(this, &QLineEdit::editingFinished, this, &CampoFecha::lea);
}

void CampoFecha::setDate(const QDate &d)
{
    m_fecha = d;
    setText(d.isValid() ? d.toString(m_formato) : QString());
}

bool CampoFecha::lea()
{
    if (isReadOnly()) return true;
    ValorDigitado v = Digitado::fecha(m_campo, text(), m_formato);
    if (v.ok() && !v.valor.isValid() && m_fecha.isValid())
        v.mensaje = QStringLiteral("%1: debe indicar una fecha.").arg(m_campo);
    if (!v.ok()) {
        // The field shows its date again before the box takes the focus, then gets it back.
        setDate(m_fecha);
        dialogs().message(DialogService::Warning, v.mensaje);
        QPointer<CampoFecha> yo(this);
        QTimer::singleShot(0, this, [yo] {
            if (!yo) return;
            yo->setFocus();
            yo->selectAll();
        });
        return false;
    }
    const QDate d = v.valor.toDate();
    if (d == m_fecha) {
        setDate(m_fecha);
        return true;
    }
    m_fecha = d;
    setText(d.toString(m_formato));
    emit fechaDigitada(d);
    return true;
}
