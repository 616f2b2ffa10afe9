#pragma once
// The base of the document consult windows: their keys as a table (key and modifiers → action,
// with an optional condition), as the print dialogs do, in place of a hand-written key handler
// per window (a key without an entry, or whose condition does not hold, goes on to Qt); the
// header boxes by caption (built with FormaCampos), the lines grid by column names with its
// footer sums, the annulled panel and the print through the kind's print window.

#include "shell/ui/formacampos.h"
#include "shell/ui/ventanas.h"

#include <QList>
#include <QWidget>
#include <functional>

class ClientDataSet;
class DbGrid;
class QGroupBox;
class QKeyEvent;
class QLabel;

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

    // A column of the lines grid: left out when not present (a setting), hidden when not visible.
    struct ColumnaLinea
    {
        QString campo, titulo;
        bool presente = true;
        bool visible = true;
    };
    // The lines grid over `ds` by column names, with the footer sums of `sumas` and the
    // program's grid style; the fields in the grid's order.
    static QStringList grilla_lineas(DbGrid *g, ClientDataSet *ds, const QList<ColumnaLinea> &columnas, const QStringList &sumas = {});
    // A read-only lines grid named `nombre` over `ds` (as grilla_lineas), whose save-selection
    // entry proposes `archivo`; its name columns (`enteras`) as wide as their texts.
    static DbGrid *grilla_lectura(ClientDataSet *ds, const QList<ColumnaLinea> &columnas, const QStringList &sumas,
                                  const QString &nombre, const QString &archivo, const QStringList &enteras = {});
    // A detail panel named `nombre` over `contenido`, hidden, with its closing button (caption
    // `boton`, taking no focus) at the bottom right: the button hides it, then runs `al_cerrar`.
    static QGroupBox *panel_detalle(const QString &titulo, QWidget *contenido, const QString &nombre, const QString &boton,
                                    std::function<void()> al_cerrar = {});
    // The annulled panel: `texto` in red, shown only for an annulled document.
    static QLabel *panel_anulado(const QString &texto, bool anulado, const QString &nombre = QStringLiteral("anulado"));

protected:
    // Filled by the member's constructor.
    TeclasConsulta m_teclas;
    // The read-only boxes by caption.
    Ventanas::CajasLectura m_cajas;
    void keyPressEvent(QKeyEvent *e) override;
};
