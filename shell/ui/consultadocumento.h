#pragma once
// The base of the document consult windows: their keys as a table (key and modifiers → action,
// with an optional condition), as the print dialogs do, in place of a hand-written key handler
// per window. A key without an entry, or whose condition does not hold, goes on to Qt.

#include <QList>
#include <QWidget>
#include <functional>

class QKeyEvent;

class TeclasConsulta
{
public:
    struct Tecla
    {
        int tecla = 0; // 0: any key with these modifiers
        std::function<void()> accion;
        // Only Shift, Control and Alt count; the keypad and Meta are ignored.
        Qt::KeyboardModifiers modificadores = Qt::NoModifier;
        std::function<bool()> cuando = {}; // empty: always
    };

    TeclasConsulta() = default;
    TeclasConsulta(std::initializer_list<Tecla> teclas) : m_teclas(teclas) {}
    void agregue(const Tecla &t) { m_teclas << t; }
    // True when the key had an entry whose condition held, and its action ran.
    bool atienda(QKeyEvent *e) const;

private:
    QList<Tecla> m_teclas;
};

class TfconsultaDocumento : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    const TeclasConsulta &teclas() const { return m_teclas; }

    // F2/F12: the document into its kind's print window, handed over once, modal; false when
    // the kind has no print window.
    bool imprima(int tipo, qint64 id);

protected:
    // Filled by the member's constructor.
    TeclasConsulta m_teclas;
    void keyPressEvent(QKeyEvent *e) override;
};
