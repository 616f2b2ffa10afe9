#pragma once
// The base of the document consult windows: their keys as a table (key and modifiers → action,
// with an optional condition), as the print dialogs do, in place of a hand-written key handler
// per window (a key without an entry, or whose condition does not hold, goes on to Qt); the
// button row from the same table, the opening of the document, the header boxes by caption
// (built with FormaCampos), the lines grid by column names with its footer sums, the totals row,
// the annulled panel and the print through the kind's print window. A member declares these
// and keeps only what is its own.

#include "shell/contabilidaddocumento.h"
#include "shell/ui/formacampos.h"
#include "shell/ui/ventanas.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QWidget>
#include <functional>

class ClientDataSet;
class DbGrid;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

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
        QString boton = {};  // the caption of its button in the button row (empty: a key only)
        QString nombre = {}; // the button's object name
    };
    static constexpr int kSinTecla = -1; // an entry that is a button only

    // A button of the row, with a key or none (kSinTecla).
    static Tecla boton(const QString &titulo, const QString &nombre, std::function<void()> accion, int tecla = kSinTecla,
                       std::function<bool()> cuando = {})
    {
        return {tecla, std::move(accion), Qt::NoModifier, std::move(cuando), titulo, nombre};
    }

    TeclasConsulta() = default;
    TeclasConsulta(std::initializer_list<Tecla> teclas) : m_teclas(teclas) {}
    void agregue(const Tecla &t) { m_teclas << t; }
    void agregue_todas(const QList<Tecla> &t) { m_teclas << t; }
    // True when the key had an entry whose condition held, and its action ran.
    bool atienda(QKeyEvent *e) const;
    const QList<Tecla> &entradas() const { return m_teclas; }
    // The entries of these buttons (by caption) take no key any more, nor does the function key
    // a caption names ("F11" of "F11:Contabilidad") without modifiers.
    void oculte(const QStringList &botones);

private:
    QList<Tecla> m_teclas;
    QSet<QString> m_ocultos;
    QSet<int> m_teclasOcultas;
};

class TfconsultaDocumento : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    const TeclasConsulta &teclas() const { return m_teclas; }
    // The row's buttons of these captions hidden and their keys dead: a viewer opened from a
    // list that does not offer them there.
    void oculte_botones(const QStringList &titulos);
    // The shown text of a header or totals box by its caption ("Suma Mercancía:" ...).
    QString valor(const QString &rotulo) const { return m_cajas.valor(rotulo); }

    // F2/F12: the document into its kind's print window, handed over once, modal; false when
    // the kind has no print window.
    bool imprima(int tipo, qint64 id);
    // F11: the document posted by `contabilice` (database failures to the error handler) when
    // `boton` is there and enabled; the voucher the posting hands over opens in its editor.
    void contabilice(const std::function<ContabilidadDocumento::Accion()> &contabilice, const QPushButton *boton);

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

    // A figure of a line the window computes (a subtotal), added to the lines as a column.
    struct Calculada
    {
        QString campo;
        std::function<QVariant(int fila)> valor;
        QMetaType::Type tipo = QMetaType::Double;
    };
    // The lines read again with the computed columns filled; the first line current.
    static void calcule(ClientDataSet &ds, const QList<Calculada> &columnas);
    // A read-only check box of the header's yes/no columns.
    struct Marca
    {
        QString titulo;
        bool marcada = false;
        bool habilitada = true;
    };
    // The check boxes side by side, then a stretch.
    static QHBoxLayout *marcas(const QList<Marca> &marcas);

    // The line panel (F5): a hidden box named "panelLinea" with captioned boxes of the current
    // line's columns, `por_fila` to a row (a date as yyyy/MM/dd).
    struct PanelLinea
    {
        QGroupBox *caja = nullptr;
        QGridLayout *rejilla = nullptr;
        QList<QPair<QString, QLineEdit *>> cajas; // column, its box
        // The boxes from the current record of `ds`.
        void muestre(const ClientDataSet &ds) const;
        QLineEdit *caja_de(const QString &columna) const;
    };
    static PanelLinea panel_linea(const QList<QPair<QString, QString>> &campos, int por_fila, bool solo_lectura = true);

    // A figure of the totals row: its caption and value side by side in one label.
    struct Total
    {
        QString titulo, valor;
        bool visible = true;
        bool negrilla = false;
    };

protected:
    // The caption and name, the document opened by `abra` (database failures to the error
    // handler) and the child's size; false, and the window closes itself at once, when it did
    // not open.
    bool abra_documento(const QString &titulo, const QString &nombre, int ancho, int alto, const std::function<bool()> &abra);
    // The window's column: the header grid, then the lines grid taking the height.
    QVBoxLayout *cuerpo(QGridLayout *&encabezado, DbGrid *&grilla);
    // The button row: one button per entry of the key table with a caption, in the table's
    // order; a click runs the entry's action when its condition holds, as its key does. `fila`:
    // the row's layout, for what a member adds to it.
    QFrame *fila_botones(QHBoxLayout **fila = nullptr);
    // The same row with its last button (the exit) apart at the right.
    QFrame *fila_botones_salida(QHBoxLayout **fila = nullptr);
    // The same buttons added to a row the member lays out itself.
    void botones_en(QHBoxLayout *fila);
    // A button of the row by its object name (null before fila_botones or for an unknown name).
    QPushButton *boton_de(const QString &nombre) const;
    // The totals row on a grid row: one label per figure, "caption value"; the labels in order.
    QList<QLabel *> fila_totales(QGridLayout *g, const QList<Total> &totales, int fila = 0);
    // The totals as captioned read-only boxes aligned right (kept by caption), `filas` down,
    // then the next pair of columns; the hidden ones after the shown, so they leave no gaps.
    QGridLayout *cajas_totales(const QList<Total> &totales, int filas);
    // The lines' navigator under `grilla`: with `solo_mover` it only moves through the lines;
    // otherwise it also inserts, deletes, posts and cancels them in memory (the window never
    // saves). An inserted line is a blank one at the end, tied to the document by `columna_id`
    // and numbered after the highest `columna_item`; cancelling while on it takes it out again.
    QWidget *navegador_lineas(DbGrid *grilla, ClientDataSet *lineas, bool solo_mover, const QString &columna_id,
                              const QString &columna_item, qint64 id);
    // The current line followed: each move of `grilla` puts `lineas` on that line, then runs
    // `al_mover`; the first line is the current one from the start.
    void siga_linea(DbGrid *grilla, ClientDataSet &lineas, std::function<void()> al_mover);
    // Return and Enter move to the next box, as everywhere in the program.
    QList<TeclasConsulta::Tecla> siguiente_caja();
    // Keys typed in `w` (a grid or box that would take them first) go to the table first.
    void reciba_teclas(QWidget *w);
    bool eventFilter(QObject *o, QEvent *e) override;

    // Filled by the member's constructor.
    TeclasConsulta m_teclas;
    // The read-only boxes by caption.
    Ventanas::CajasLectura m_cajas;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QHash<QString, QPushButton *> m_botones;
    QSet<QObject *> m_reciben;
};
