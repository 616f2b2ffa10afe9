/*
 * Passes each call on to the views module with the widget it made; without the module, opening and
 * readiness give false and closing does nothing.
 */
#include "platform/visorpdf.h"

VisorPdf::VisorPdf(QWidget *parent) : VistaModulo(parent, QStringLiteral("el visor de documentos PDF"), &VistasQt::visor_pdf)
{
    setObjectName(QStringLiteral("visor"));
}

VisorPdf::~VisorPdf()
{
    cierre();
}

bool VisorPdf::cargue(const QString &archivo)
{
    return m_vistas && m_vistas->abra_pdf(m_vista, archivo);
}

void VisorPdf::cierre()
{
    if (m_vistas) m_vistas->cierre_pdf(m_vista);
}

bool VisorPdf::listo() const
{
    return m_vistas && m_vistas->pdf_listo(m_vista);
}
