/*
 * Checks what is typed in text, number and date fields and tells refusals in a message box. Text
 * is checked on each edit by ValidadorTexto, number boxes when they lose the focus, and CampoFecha
 * when its editing finishes. VigiaDigitado applies the first two to fields that were not set up by
 * hand. Messages raised inside an edit or a focus change are queued with a zero timer, and
 * devuelva_teclado queues the return of the focus in the same way.
 */
#include "platform/campodigitado.h"

#include "platform/dialogservice.h"
#include "platform/digitado.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSpinBox>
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
    // 32767 is QLineEdit's own default, so it counts as no limit; a field limited to 20 passes 20
    // on to the validator.
    if (largo < 0) largo = e->maxLength() == 32767 ? 0 : e->maxLength();
    // The field's own limit must go, or QLineEdit would cut a long paste before the validator
    // could see its full length.
    e->setMaxLength(32767);
    e->setValidator(new ValidadorTexto(campo, largo, e));
}

void devuelva_teclado(QWidget *campo)
{
    QPointer<QWidget> c(campo);
    QTimer::singleShot(0, campo, [c] {
        if (!c) return;
        c->setFocus(Qt::OtherFocusReason);
        if (auto *l = qobject_cast<QLineEdit *>(c.data())) l->selectAll();
        else if (auto *s = qobject_cast<QAbstractSpinBox *>(c.data())) s->selectAll();
    });
}

bool acepte_campo(const ValorDigitado &v, QWidget *campo)
{
    if (Digitado::acepte(v)) return true;
    devuelva_teclado(campo);
    return false;
}

// Compares positions in window coordinates. A buddy label wins at once; otherwise the nearest
// visible plain label under 400 is taken. Labels above start at 200, so one 150 pixels to the left
// beats one 5 pixels above, which scores 205.
QString rotulo_de(QWidget *e)
{
    QWidget *ventana = e->window();
    const auto limpio = [](QString t) {
        // Drops only an ampersand followed by a character: "&Nombre:" becomes "Nombre", while "A &
        // B" keeps its own.
        t.remove(QRegularExpression(QStringLiteral("&(?=\\S)")));
        return t.remove(QLatin1Char(':')).trimmed();
    };
    const QPoint centro = e->mapTo(ventana, QPoint(0, e->height() / 2));
    QLabel *mejor = nullptr;
    int distancia = 400;
    for (QLabel *l : ventana->findChildren<QLabel *>()) {
        if (l->text().isEmpty() || l->textFormat() == Qt::RichText || !l->isVisibleTo(ventana)) continue;
        if (l->buddy() == e) return limpio(l->text());
        const QRect r(l->mapTo(ventana, QPoint(0, 0)), l->size());
        int d = -1;
        if (r.right() <= centro.x() + 4 && std::abs(r.center().y() - centro.y()) < std::max(10, e->height() / 2))
            d = centro.x() - r.right();
        else if (r.bottom() <= centro.y() && std::abs(r.left() - centro.x()) < 24)
            d = 200 + centro.y() - r.bottom();
        if (d >= 0 && d < distancia) {
            distancia = d;
            mejor = l;
        }
    }
    return mejor ? limpio(mejor->text()) : QString();
}

namespace {
// The number box's refusal: its caption, the text and the values it takes.
QString mensaje_caja(QAbstractSpinBox *s)
{
    QString campo = rotulo_de(s);
    if (campo.isEmpty()) campo = s->accessibleName();
    QString rango;
    if (auto *i = qobject_cast<QSpinBox *>(s)) rango = QStringLiteral(" (de %1 a %2)").arg(i->minimum()).arg(i->maximum());
    else if (auto *d = qobject_cast<QDoubleSpinBox *>(s))
        rango = QStringLiteral(" (de %1 a %2)").arg(Digitado::texto_numero(d->minimum()), Digitado::texto_numero(d->maximum()));
    const QString t = s->text().trimmed();
    const QString m = QStringLiteral("\"%1\" no es un valor permitido%2.").arg(t, rango);
    return campo.isEmpty() ? m : campo + QStringLiteral(": ") + m;
}
} // namespace

bool VigiaDigitado::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::Show) {
        // A date box left in the locale's short form shows the program's date form, as the
        // typed date fields and the grids do.
        auto *d = qobject_cast<QDateEdit *>(o);
        if (d && d->displayFormat() == QLocale().dateFormat(QLocale::ShortFormat)) d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    } else if (e->type() == QEvent::FocusIn) {
        auto *l = qobject_cast<QLineEdit *>(o);
        // Skips fields with their own validator or mask, and the inner editors of spin and combo
        // boxes. Once guarded, a field has a validator and is passed over on later focuses.
        if (l && !l->validator() && l->maxLength() < 32767 && l->inputMask().isEmpty() && !l->isReadOnly() &&
            !qobject_cast<QAbstractSpinBox *>(l->parentWidget()) && !qobject_cast<QComboBox *>(l->parentWidget()))
            vigile_texto(l, rotulo_de(l));
    } else if (e->type() == QEvent::FocusOut) {
        auto *s = qobject_cast<QAbstractSpinBox *>(o);
        const auto razon = static_cast<QFocusEvent *>(e)->reason();
        // A popup or a change of active window takes the focus only for a while, so the unfinished
        // text is not judged then.
        if (s && !s->isReadOnly() && !s->hasAcceptableInput() && (qobject_cast<QSpinBox *>(s) || qobject_cast<QDoubleSpinBox *>(s)) &&
            razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason && s->isVisible()) {
            // The box comes once the focus has moved; then the keyboard goes back to the field,
            // which still shows what was typed.
            const QString m = mensaje_caja(s);
            QTimer::singleShot(0, s, [s, m] {
                dialogs().message(DialogService::Warning, m);
                devuelva_teclado(s);
            });
            // Stops the box from handling the loss of focus, which would replace the typed text
            // with a valid value.
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}

CampoFecha::CampoFecha(const QString &campo, QWidget *parent, const QString &formato)
    : QLineEdit(parent), m_campo(campo), m_formato(formato)
{
    // The default format yyyy/MM/dd gives the hint aaaa/mm/dd.
    setPlaceholderText(QString(formato).replace(QLatin1Char('y'), QLatin1Char('a')).replace(QLatin1Char('M'), QLatin1Char('m')).toLower());
    connect(this, &QLineEdit::editingFinished, this, &CampoFecha::lea);
}

// Sets the date from code without emitting fechaDigitada; an invalid date empties the field.
void CampoFecha::setDate(const QDate &d)
{
    m_fecha = d;
    setText(d.isValid() ? d.toString(m_formato) : QString());
}

bool CampoFecha::lea()
{
    if (isReadOnly()) return true;
    ValorDigitado v = Digitado::fecha(m_campo, text(), m_formato);
    // A text read without error but giving no date is refused only if the field already had one; a
    // field that never had a date may stay empty.
    if (v.ok() && !v.valor.isValid() && m_fecha.isValid())
        v.mensaje = QStringLiteral("%1: debe indicar una fecha.").arg(m_campo);
    if (!v.ok()) {
        // The field shows its date again before the box takes the focus, then gets it back.
        setDate(m_fecha);
        acepte_campo(v, this);
        return false;
    }
    const QDate d = v.valor.toDate();
    // The same date typed another way is only rewritten in the field's format, with no signal.
    if (d == m_fecha) {
        setDate(m_fecha);
        return true;
    }
    // Stored before the signal, so a receiver that calls date() gets the new value.
    m_fecha = d;
    setText(d.toString(m_formato));
    emit fechaDigitada(d);
    return true;
}
