#pragma once
// Print of a supplier debit note (type 51, "cargo en cuenta"): its row (IMPR_NOTADBPR), its
// numbering authorisation, its PDF "\Cxpagar\Cargo<prefix><number>.PDF" and e-mail.

#include "purchasedocs/imprnotaprov.h"

class ImprNotadbp : public ImprNotaProv
{
public:
    ImprNotadbp(FbConnection &conn, qint64 id);

protected:
    QString consulta_anulado() const override;
    QString titulo() const override;
    QString procedimiento() const override { return QStringLiteral("IMPR_NOTADBPR"); }
    QString nombre_archivo() const override { return QStringLiteral("\\Cxpagar\\Cargo"); }
    QString asunto() const override { return QStringLiteral(" - CARGO POR PAGAR"); }
    QString texto_correo() const override { return QStringLiteral("Adjunto Nota expedida a su nombre."); }
    double subtotal(const FilaImpresion &f) const override;

private:
    Valor autorizacion(const FilaImpresion &f);
};
