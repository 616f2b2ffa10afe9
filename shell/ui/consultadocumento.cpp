#include "shell/ui/consultadocumento.h"

#include "shell/tipodocumento.h"
#include "shell/ui/ventanas.h"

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

bool TfconsultaDocumento::imprima(int tipo, qint64 id)
{
    const TipoDocumento &k = TipoDocumento::de(tipo);
    if (id <= 0 || !k.entregue_impresion(id)) return false;
    Ventanas::abra(k.ventana_impresion, this, Ventanas::modal());
    return true;
}

void TfconsultaDocumento::keyPressEvent(QKeyEvent *e)
{
    if (!m_teclas.atienda(e)) QWidget::keyPressEvent(e);
}
