#include "platform/focodevuelto.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

FocoDevuelto::FocoDevuelto(Celda celda)
    : m_ventana(QApplication::activeWindow()), m_campo(QApplication::focusWidget()), m_celda(celda)
{
    for (QWidget *p = m_campo ? m_campo->parentWidget() : nullptr; p && !m_vista; p = p->parentWidget())
        m_vista = qobject_cast<QAbstractItemView *>(p);
}

FocoDevuelto::~FocoDevuelto()
{
    if (m_celda == Celda::Grilla) {
        // Only a cell editor's grid: any other field keeps what the closing window left.
        if (!m_vista || !m_vista->isVisible()) return;
        // Another modal window still up keeps the keyboard.
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != m_vista->window()) return;
        m_vista->window()->activateWindow();
        m_vista->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!m_ventana || !m_ventana->isVisible()) return;
    m_ventana->activateWindow();
    if (m_campo && m_campo->isVisible() && m_campo->window() == m_ventana) m_campo->setFocus(Qt::OtherFocusReason);
    if (!m_vista) return;
    // A cell's editor: the commit that showed the box closes it afterwards, and Qt would hand the
    // keyboard to the window's next field. Once the commit is done, the grid takes it back.
    QTimer::singleShot(0, m_vista, [vista = m_vista, editor = m_campo] {
        if (!vista || !vista->isVisible() || (editor && editor->isVisible())) return;
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != vista->window()) return;
        if (QWidget *f = QApplication::focusWidget(); f && (f == vista || vista->isAncestorOf(f))) return;
        // A window the commit opened over the grid's own (a new third party, a chart) keeps it.
        for (QWidget *p = vista->parentWidget(); p; p = p->parentWidget())
            if (auto *sub = qobject_cast<QMdiSubWindow *>(p)) {
                if (sub->mdiArea() && sub->mdiArea()->currentSubWindow() != sub) return;
                break;
            }
        vista->window()->activateWindow();
        vista->setFocus(Qt::OtherFocusReason);
    });
}
