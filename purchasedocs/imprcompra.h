#pragma once
// The prints of the purchase invoice and the purchase return on their layouts: the header items
// both know, their detail lines, the support document's QR and the computed fields of their rows
// (PrsinIVA, Subtsinimp). A member adds its rows query, its own items and its commands.

#include "printing/impresioncompras.h"

#include <QDate>

class ImprCompra : public ImpresionCompras
{
public:
    // Its figures add up as every sales and purchase print's do, from the subtotal without the
    // consumption taxes ("SUBTOTAL" carries them).
    CifrasImpresion cifras() const override;
    // The "CODIGO QR" item: the QR in the upper part of a 250 x 270 canvas drawn 1.5 inches wide.
    static Valor codigo_qr(const QString &texto);
    // The first eight characters of the time of the latest creation record of document (tipo, id).
    static QString hora_registro(FbConnection &conn, int tipo, qint64 id);
    // The QR text of the loaded document, a support document's (the software PIN is a secret and
    // is never printed).
    QString texto_qr() const;
    // "NUMERO AUTORIZACION": the authorisation of type and prefix whose range holds the number,
    // compared as integers, with its validity in months when configured; empty when none.
    static QString texto_autorizacion(FbConnection &conn, int tipo, const QString &prefijo, const QString &numero);

protected:
    ImprCompra(FbConnection &conn, int tipo, qint64 id);
    // Reads the rows and adds their computed fields.
    void lea_documento(const QString &sql, const QVariantList &parametros);
    // Prices of the rows include their taxes (the invoice's FACO_IMPTOS).
    bool m_impuestos = false;
    OpcionesMotor opciones() const override;

private:
    void vocabulario();
};
