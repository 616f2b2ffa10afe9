#pragma once
// Print of a saved stock exit (type 12): its print rows (IMPR_SALIDA), the exit's items on top of
// those every stock print shares, the layout's printer taken by its own name, the labels PDF of
// the exit's marked articles on every print, and the exit's PDF by e-mail to its third party.

#include "printing/entregadocumento.h"
#include "stock/imprinventario.h"

class ImprSalida : public ImpresionInventario
{
public:
    ImprSalida(FbConnection &conn, qint64 id);

    // "F12:Email": the exit's PDF, its labels PDF and the configured extra file to the exit's
    // third party (found by NIT), from the user's own account.
    EntregaDocumento::Resultado correo();

    // <application folder>\inventario\Sal<prefix><number>.PDF and ...\artsa<prefix><number>.PDF.
    QString archivo_salida() const;
    QString archivo_rotulos() const;

protected:
    QString consulta_filas() const override { return QStringLiteral("SELECT * FROM IMPR_SALIDA(?)"); }
    QString consulta_anulado() const override { return QStringLiteral("SELECT SALI_ANULADO FROM SALIDAS WHERE SALI_ID = ?"); }
    QString titulo() const override;
    // Every run that found its layout (to paper or PDF, also a cancelled one) is followed, when
    // "IMPRIMIR ROTULOS DE ARTICULOS MARCADOS PARA IMPRIMIR AL FACTURAR" is "SI", by the labels
    // PDF of the exit's articles marked for labels, written unattended by the label engine.
    void despues_imprimir(TrabajoImpresion::Resultado r) override;

private:
    QString documento() const; // prefix followed by number
};
