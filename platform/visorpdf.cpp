#include "platform/visorpdf.h"
#include "platform/vistasqt.h"

#include <QLabel>
#include <QVBoxLayout>

VisorPdf::VisorPdf(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("visor"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    QString error;
    m_vistas = vistas_qt(&error);
    if (m_vistas) {
        m_visor = m_vistas->visor_pdf(this);
        l->addWidget(m_visor);
    } else {
        auto *sin = new QLabel(QStringLiteral("No se pudo cargar el visor de documentos PDF: ") + error, this);
        sin->setWordWrap(true);
        l->addWidget(sin);
    }
}

VisorPdf::~VisorPdf()
{
    cierre();
}

bool VisorPdf::cargue(const QString &archivo)
{
    return m_vistas && m_vistas->abra_pdf(m_visor, archivo);
}

void VisorPdf::cierre()
{
    if (m_vistas) m_vistas->cierre_pdf(m_visor);
}

bool VisorPdf::listo() const
{
    return m_vistas && m_vistas->pdf_listo(m_visor);
}
