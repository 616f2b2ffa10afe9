#pragma once
// The header panels of the consult windows from a table of fields: each field a caption and a
// read-only box bound to a column of the document's header (or a text of its own), laid on a grid
// pair after pair; a field spans as many grid columns as it asks and a field that is not shown
// keeps its place empty, so the fields after it stay where they are. The boxes are kept by
// caption in the window's CajasLectura. The record forms lay their own editors on the same rows.

#include "shell/ui/ventanas.h"

#include <QList>
#include <qnamespace.h>
#include <QString>
#include <functional>

class ClientDataSet;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QWidget;

class FormaCampos
{
public:
    enum class Formato { Texto, Fecha };
    struct Campo
    {
        QString titulo;
        QString columna;                 // header column (empty: `texto` gives the value)
        int ancho = 1;                   // grid columns the box spans
        Formato formato = Formato::Texto;
        bool visible = true;             // false: its place stays empty
        std::function<QString()> texto = {};
        QWidget *editor = nullptr;       // an editor of its own in place of the box
        // Its grid column (-1: the next place); a field that would land left of the current
        // place starts a new row, so two fields never share a cell.
        int lugar = -1;
    };

    // Fields go on `g` from `fila`, a row holding `columnas` grid columns (a caption and its box
    // take 1 + ancho).
    FormaCampos(QGridLayout *g, const ClientDataSet &ds, Ventanas::CajasLectura &cajas, int columnas, int fila = 0);
    // A form whose fields are editors of its own: no header to read.
    FormaCampos(QGridLayout *g, int columnas, int fila = 0);

    // The field's box (null for a field with an editor of its own or not shown).
    QLineEdit *ponga(const Campo &c);
    void ponga(const QList<Campo> &campos);
    // A field with a text of its own.
    QLineEdit *ponga(const QString &titulo, const QString &texto, int lugar = -1);
    // A caption and an editor (or a row of editors) of the form's own, spanning `ancho` columns
    // (`alto` rows); without a caption the editor takes the place alone. The caption, if any.
    QLabel *ponga(const QString &titulo, QWidget *editor, int ancho = 1, int lugar = -1, Qt::Alignment alineacion = {});
    QLabel *ponga(const QString &titulo, QLayout *editor, int ancho = 1, int lugar = -1, int alto = 1);
    // The next field starts row `fila`.
    void salte(int fila);
    QGridLayout *rejilla() const { return m_g; }
    // The value of a field as its box shows it.
    QString valor(const Campo &c) const;
    // The place of the next field.
    int fila() const { return m_fila; }
    int columna() const { return m_col; }

private:
    // The grid cell (`fila`, the column returned) of a field of `ancho` columns with a caption
    // or not; moves past it.
    int lugar(int lugar, int ancho, bool titulo, int &fila);

    QGridLayout *m_g;
    const ClientDataSet *m_ds = nullptr;
    Ventanas::CajasLectura *m_cajas = nullptr;
    const int m_columnas;
    int m_fila, m_col = 0;
};
