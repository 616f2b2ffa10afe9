#pragma once
// The prints of the supplier notes (credit note 52, debit note 51) on their layouts: logo, header
// and the posting lines of both books; the preview and copy keys under "CXPAGAR"; PDF mode into
// "\Cxpagar\" and the e-mail of that PDF to the supplier. A member adds its rows query, file and
// subject names and its own items.

#include "printing/entregadocumento.h"
#include "printing/impresioncompras.h"

class ImprNotaProv : public ImpresionCompras
{
public:
    // Reads the annulled flag and the note's row.
    void cargue();

    QString nit() const;
    QString codigo() const;
    // <application folder>\Cxpagar\<Descuento|Cargo><prefix><number>.PDF
    QString archivo_nota() const;

    // "F12:Email": the note's PDF to the supplier's addresses from the user's own account.
    EntregaDocumento::Resultado correo();
    // The message of the e-mail (recipients, copy, subject, text); the press is set by correo().
    DocumentoEntrega mensaje();

    Valor encabezado(const QString &nombre, const ContextoImpresion &c) override;
    Valor contable(const QString &nombre, const ContextoImpresion &c) override;

protected:
    ImprNotaProv(FbConnection &conn, int tipo, qint64 id);
    virtual QString procedimiento() const = 0;     // "IMPR_NOTACRPR" ...
    virtual QString nombre_archivo() const = 0;    // "\Cxpagar\Descuento" ...
    virtual QString asunto() const = 0;            // " - DESCUENTO CUENTAS POR PAGAR" ...
    virtual QString texto_correo() const = 0;      // the body's first line
    virtual double subtotal(const FilaImpresion &f) const = 0;

    QString modulo_copias() const override { return QStringLiteral("CXPAGAR"); }
    OpcionesMotor opciones() const override;
    void ajuste(TrabajoImpresion &t) const override;

private:
    void vocabulario();
    QString texto_qr() const;
};
