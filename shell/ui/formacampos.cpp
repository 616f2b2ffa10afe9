#include "shell/ui/formacampos.h"

#include "platform/clientdataset.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

FormaCampos::FormaCampos(QGridLayout *g, const ClientDataSet &ds, Ventanas::CajasLectura &cajas, int columnas, int fila)
    : m_g(g), m_ds(ds), m_cajas(cajas), m_columnas(columnas), m_fila(fila)
{
}

QString FormaCampos::valor(const Campo &c) const
{
    if (c.texto) return c.texto();
    if (c.columna.isEmpty() || !m_ds.active() || m_ds.fieldIndex(c.columna) < 0) return {};
    if (c.formato == Formato::Fecha) {
        const QDate d = m_ds.value(c.columna).toDate();
        return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
    }
    return m_ds.text(c.columna).trimmed();
}

QLineEdit *FormaCampos::ponga(const Campo &c)
{
    QLineEdit *e = nullptr;
    if (c.lugar >= 0) {
        if (c.lugar < m_col) {
            m_col = 0;
            ++m_fila;
        }
        m_col = c.lugar;
    }
    if (c.visible) {
        m_g->addWidget(new QLabel(c.titulo), m_fila, m_col);
        QWidget *w = c.editor;
        if (!w) w = e = m_cajas.nueva(c.titulo, valor(c));
        m_g->addWidget(w, m_fila, m_col + 1, 1, c.ancho);
    }
    m_col += 1 + c.ancho;
    if (m_col >= m_columnas) {
        // The row is full: the next field starts the next one.
        m_col = 0;
        ++m_fila;
    }
    return e;
}

QLineEdit *FormaCampos::ponga(const QString &titulo, const QString &texto, int lugar)
{
    Campo c{titulo};
    c.texto = [&texto] { return texto; };
    c.lugar = lugar;
    return ponga(c);
}

void FormaCampos::ponga(const QList<Campo> &campos)
{
    for (const Campo &c : campos) ponga(c);
}
