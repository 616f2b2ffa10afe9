#pragma once
// Print of a provisional receipt (type 65) on its layout: the receipt's header, one item line per
// document paid, then its means of payment in a pass of their own counted from the layout's
// position again, and the closing below them; the branch's name, address and phones for a user
// on a branch; one copy count under "CAJA" per command; "F12:Email" mails the PDF to the third
// party without counting a copy.

#include "printing/entregadocumento.h"
#include "printing/impresioncompras.h"

class ImprReciprov : public ImpresionCompras
{
public:
    // Its means of payment add up to the total received.
    CifrasImpresion cifras() const override
    {
        CifrasImpresion c;
        c.sumas = {{QStringLiteral("PAGO MONTO"), QStringLiteral("TOTAL RECIBIDO")}};
        return c;
    }
    ImprReciprov(FbConnection &conn, qint64 id);

    // The annulled flag, the receipt's rows and its means of payment.
    void cargue();
    // The window waits for further copies: ("CAJA", "DOCUMENTOS", "ESPERAR PARA IMPRIMIR VARIAS
    // COPIAS DEL DOCUMENTO") is "SI".
    static bool esperar();
    // <application folder>\Tesoreria\Recibo provisional<prefix><number>.PDF
    QString archivo_correo() const;
    EntregaDocumento::Resultado correo();

protected:
    QString consulta_anulado() const override;
    QString titulo() const override;
    OpcionesMotor opciones() const override;
    QString modulo_copias() const override { return QStringLiteral("CAJA"); }
};
