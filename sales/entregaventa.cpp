/*
 * Sends a sales document's print by e-mail, notice or messaging gateway, pairing the subclass's
 * rules with a press that calls its imprima_pdf.
 */
#include "sales/entregaventa.h"

#include "platform/dialogservice.h"

ReglasEntrega EntregaVenta::documento(const QString &prefijo, const QString &numero, const QString &nit,
                                      const QString &vendedor, double total, const QString &pdf)
{
    ReglasEntrega r;
    r.prefijo = prefijo;
    r.numero = numero;
    r.nit = nit;
    r.vendedor = vendedor;
    r.total = total;
    r.pdf = pdf;
    return r;
}

EntregaDocumento::Prensa EntregaVenta::prensa()
{
    // The press holds this object's pointer, so it must not outlive it; nothing is rendered until
    // a delivery calls it.
    return [this](const QString &pdf) { imprima_pdf(pdf); };
}

EntregaDocumento::Resultado EntregaVenta::avise(EntregaDocumento::Resultado r) const
{
    if (r == EntregaDocumento::Resultado::SinPdf && !sin_pdf().isEmpty()) dialogs().warning(sin_pdf());
    return r;
}

EntregaDocumento::Resultado EntregaVenta::correo()
{
    return avise(EntregaDocumento::correo(reglas(), prensa()));
}

EntregaDocumento::Resultado EntregaVenta::aviso()
{
    // Returned without avise: a missing PDF brings no sin_pdf message here.
    return EntregaDocumento::aviso(reglas(), prensa());
}

EntregaDocumento::Resultado EntregaVenta::whatsapp()
{
    return avise(EntregaDocumento::mensajeria(reglas(), prensa()));
}
