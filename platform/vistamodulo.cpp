/*
 * Lays out, edge to edge, either the widget the module's maker builds or a wrapped label with the
 * load error; in the second case m_vistas and m_vista are null.
 */
#include "platform/vistamodulo.h"

#include <QLabel>
#include <QVBoxLayout>

VistaModulo::VistaModulo(QWidget *parent, const QString &que, QWidget *(VistasQt::*crea)(QWidget *)) : QWidget(parent)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    QString error;
    m_vistas = vistas_qt(&error);
    if (m_vistas) {
        m_vista = (m_vistas->*crea)(this);
        l->addWidget(m_vista);
    } else {
        auto *sin = new QLabel(QStringLiteral("No se pudo cargar ") + que + QStringLiteral(": ") + error, this);
        sin->setWordWrap(true);
        l->addWidget(sin);
    }
}
