#pragma once
// The withholding certificates of a sales invoice: source withholding (type 82), ReteICA (282)
// and ReteIVA (283), one family on the row of impr_certrete. They differ in their base, rate and
// amount items, the amount "TOTAL LETRAS" puts in words, the job title and the PDF name.

#include "invoicing/anexofactura.h"

class CertificadoRetencion : public AnexoFactura
{
public:
    enum Clase { Fuente, Ica, Iva };
    CertificadoRetencion(ImprFactura &factura, Clase clase, FilaImpresion fila);

    static int tipo(Clase c);
    // "\Cert", "\CertICA", "\CertIVA": the PDF name's start in the application folder.
    static QString archivo(Clase c);
    static QString sin_formato(Clase c);
    // Job title: the ReteIVA certificate keeps the engine's default.
    static QString titulo(Clase c, const QString &pref_numero);

protected:
    std::optional<Valor> propio(const QString &nombre) override;

private:
    Clase m_clase;
};
