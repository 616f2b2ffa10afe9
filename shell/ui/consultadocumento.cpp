#include "shell/ui/consultadocumento.h"

#include "platform/dbgrid.h"
#include "shell/tipodocumento.h"
#include "shell/ui/ventanas.h"

#include <QKeyEvent>
#include <QLabel>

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

QStringList TfconsultaDocumento::grilla_lineas(DbGrid *g, ClientDataSet *ds, const QList<ColumnaLinea> &columnas, const QStringList &sumas)
{
    QStringList campos, titulos;
    QList<int> ocultas;
    for (const ColumnaLinea &c : columnas) {
        if (!c.presente) continue;
        if (!c.visible) ocultas << campos.size();
        campos << c.campo;
        titulos << c.titulo;
    }
    g->setDataSet(ds, campos, titulos);
    Ventanas::estilo_grilla(g);
    if (!sumas.isEmpty()) g->setSumas(sumas);
    for (int i : ocultas) g->setColumnHidden(i, true);
    return campos;
}

QLabel *TfconsultaDocumento::panel_anulado(const QString &texto, bool anulado, const QString &nombre)
{
    auto *l = new QLabel(texto);
    l->setObjectName(nombre);
    l->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // Hidden before it has a parent: a shown label without one would be a window of its own.
    if (!anulado) l->hide();
    return l;
}

void TfconsultaDocumento::keyPressEvent(QKeyEvent *e)
{
    if (!m_teclas.atienda(e)) QWidget::keyPressEvent(e);
}
