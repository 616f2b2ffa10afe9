/*
 * Lays captioned fields on a QGridLayout from left to right, using a cursor made of m_fila and
 * m_col. The single-field ponga overloads ask lugar() for a cell, which also moves the cursor, so
 * call order decides the layout. Read-only boxes get their text from valor() once, when they are
 * placed.
 */
#include "shell/ui/formacampos.h"

#include "platform/clientdataset.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

// Only the addresses of `ds` and `cajas` are kept, so both must outlive this object.
FormaCampos::FormaCampos(QGridLayout *g, const ClientDataSet &ds, Ventanas::CajasLectura &cajas, int columnas, int fila)
    : m_g(g), m_ds(&ds), m_cajas(&cajas), m_columnas(columnas), m_fila(fila)
{
}

FormaCampos::FormaCampos(QGridLayout *g, int columnas, int fila) : m_g(g), m_columnas(columnas), m_fila(fila)
{
}

// With 4 columns and fields of width 1, the first gets column 0 and leaves m_col at 2. The second
// gets column 2, reaches 4 and wraps to the next row. `fila` is taken before that wrap, so it
// still names the field's own row.
int FormaCampos::lugar(int lugar, int ancho, bool titulo, int &fila)
{
    if (lugar >= 0) {
        if (lugar < m_col) {
            m_col = 0;
            ++m_fila;
        }
        m_col = lugar;
    }
    const int col = m_col;
    fila = m_fila;
    m_col += (titulo ? 1 : 0) + ancho;
    if (m_col >= m_columnas) {
        // The row is full: the next field starts the next one.
        m_col = 0;
        ++m_fila;
    }
    return col;
}

void FormaCampos::salte(int fila)
{
    m_fila = fila;
    m_col = 0;
}

QString FormaCampos::valor(const Campo &c) const
{
    if (c.texto) return c.texto();
    // A missing or closed dataset and an unknown column give empty text, not an error.
    if (!m_ds || c.columna.isEmpty() || !m_ds->active() || m_ds->fieldIndex(c.columna) < 0) return {};
    if (c.formato == Formato::Fecha) {
        const QDate d = m_ds->value(c.columna).toDate();
        return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
    }
    return m_ds->text(c.columna).trimmed();
}

QLineEdit *FormaCampos::ponga(const Campo &c)
{
    QLineEdit *e = nullptr;
    int fila = 0;
    // The place is taken before `visible` is tested, which is what keeps a hidden field's cells
    // empty.
    const int col = lugar(c.lugar, c.ancho, true, fila);
    if (c.visible) {
        m_g->addWidget(new QLabel(c.titulo), fila, col);
        QWidget *w = c.editor;
        if (!w && m_cajas) w = e = m_cajas->nueva(c.titulo, valor(c));
        if (w) m_g->addWidget(w, fila, col + 1, 1, c.ancho);
    }
    return e;
}

QLabel *FormaCampos::ponga(const QString &titulo, QWidget *editor, int ancho, int lugar_, Qt::Alignment alineacion)
{
    const bool conTitulo = !titulo.isEmpty();
    int fila = 0;
    const int col = lugar(lugar_, ancho, conTitulo, fila);
    QLabel *l = conTitulo ? new QLabel(titulo) : nullptr;
    if (l) m_g->addWidget(l, fila, col);
    m_g->addWidget(editor, fila, col + (conTitulo ? 1 : 0), 1, ancho, alineacion);
    return l;
}

QLabel *FormaCampos::ponga(const QString &titulo, QLayout *editor, int ancho, int lugar_, int alto)
{
    const bool conTitulo = !titulo.isEmpty();
    int fila = 0;
    const int col = lugar(lugar_, ancho, conTitulo, fila);
    QLabel *l = conTitulo ? new QLabel(titulo) : nullptr;
    if (l) m_g->addWidget(l, fila, col);
    m_g->addLayout(editor, fila, col + (conTitulo ? 1 : 0), alto, ancho);
    return l;
}

QLineEdit *FormaCampos::ponga(const QString &titulo, const QString &texto, int lugar)
{
    Campo c{titulo};
    // Capturing by reference holds because ponga(c) reads the text before this call returns.
    c.texto = [&texto] { return texto; };
    c.lugar = lugar;
    return ponga(c);
}

void FormaCampos::ponga(const QList<Campo> &campos)
{
    for (const Campo &c : campos) ponga(c);
}
