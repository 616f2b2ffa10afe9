#pragma once
// The deliveries of a sales document's print (order, remission): its rules, the document part
// taken from the first print row, and the e-mail, notice and gateway sends over its PDF-only
// press.

#include "printing/entregadocumento.h"

#include <QString>

class EntregaVenta
{
public:
    virtual ~EntregaVenta() = default;

    // The deliveries' PDF: one rendering into the file; false when nothing was written.
    virtual bool imprima_pdf(const QString &archivo) = 0;
    virtual ReglasEntrega reglas() const = 0;
    // Said when a delivery finds no PDF to send; empty keeps that silent.
    virtual QString sin_pdf() const { return {}; }

    EntregaDocumento::Resultado correo();
    EntregaDocumento::Resultado aviso();
    EntregaDocumento::Resultado whatsapp();

protected:
    // The rules' document part: number, customer, seller, total and PDF.
    static ReglasEntrega documento(const QString &prefijo, const QString &numero, const QString &nit,
                                   const QString &vendedor, double total, const QString &pdf);

private:
    EntregaDocumento::Prensa prensa();
    EntregaDocumento::Resultado avise(EntregaDocumento::Resultado r) const;
};
