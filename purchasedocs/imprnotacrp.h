#pragma once
// Print of a supplier credit note (type 52, "descuento en cuenta"): its row (IMPR_NOTACRPR), the
// support document it adjusts, its PDF "\Cxpagar\Descuento<prefix><number>.PDF" and e-mail.

#include "purchasedocs/imprnotaprov.h"

class ImprNotacrp : public ImprNotaProv
{
public:
    ImprNotacrp(FbConnection &conn, qint64 id);
    QString documento_soporte() const;

protected:
    QString consulta_anulado() const override;
    QString titulo() const override;
    QString procedimiento() const override { return QStringLiteral("IMPR_NOTACRPR"); }
    QString nombre_archivo() const override { return QStringLiteral("\\Cxpagar\\Descuento"); }
    QString asunto() const override { return QStringLiteral(" - DESCUENTO CUENTAS POR PAGAR"); }
    QString texto_correo() const override { return QStringLiteral("Adjunto Nota de descuento expedido a su nombre."); }
    double subtotal(const FilaImpresion &f) const override;
};
