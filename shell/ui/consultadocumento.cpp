#include "shell/ui/consultadocumento.h"

#include <QKeyEvent>

bool TeclasConsulta::atienda(QKeyEvent *e) const
{
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    for (const Tecla &t : m_teclas)
        if ((t.tecla == 0 || t.tecla == e->key()) && t.modificadores == m && (!t.cuando || t.cuando())) {
            if (t.accion) t.accion();
            return true;
        }
    return false;
}

void TfconsultaDocumento::keyPressEvent(QKeyEvent *e)
{
    if (!m_teclas.atienda(e)) QWidget::keyPressEvent(e);
}
