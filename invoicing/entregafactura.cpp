/*
 * Sends a sales invoice by mail, as a notice or by messaging. Each route reads the invoice by its
 * id, turns it into delivery rules and hands these to EntregaDocumento with the function that
 * prints the PDF. Nothing is kept between calls, so each send uses the invoice as stored at that
 * moment.
 */
#include "invoicing/entregafactura.h"
#include "platform/apppath.h"
#include "platform/mailsender.h"
#include "platform/rounding.h"
#include "shell/dm.h"
#include "shell/principal.h"

namespace {

struct Factura
{
    QString prefijo, numero, nit, vendedor;
    double total = 0;
    QString total_texto;
};

Factura lea(const QString &id)
{
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT PREF_PRE, FACT_NUMERO, TERC_NIT, VEND_COD, FACT_TOTAL FROM FACTURAS WHERE FACT_ID = ?"),
        {id.toLongLong()});
    Factura f;
    // value() past the end of the list gives an empty variant, so an id without a row leaves empty
    // texts and a total of 0 instead of failing here.
    f.prefijo = r.value(0).toString();
    f.numero = r.value(1).toString();
    f.nit = r.value(2).toString();
    f.vendedor = r.value(3).toString();
    f.total = r.value(4).toDouble();
    f.total_texto = NumberMask::plain(f.total, 4);
    return f;
}

ReglasEntrega reglas(const Factura &f)
{
    ReglasEntrega r;
    r.prefijo = f.prefijo;
    r.numero = f.numero;
    r.nit = f.nit;
    r.vendedor = f.vendedor;
    r.total = f.total;
    // Without a main window the folder is empty, and the path is built from the file name alone.
    const QString carpeta = principal ? principal->Diraplicacion_silenciosa() : QString();
    r.pdf = AppPath::join(carpeta, QStringLiteral("\\") + EntregaFactura::nombre_documento(f.prefijo, f.numero) +
                                       QStringLiteral(".PDF"));
    r.asunto = QStringLiteral("-FACTURA DE VENTA No ");
    r.texto = QStringLiteral("Adjunto factura de venta expedida a su nombre.");
    r.texto_aviso = QStringLiteral("Adjunto factura de venta expedida a su nombre por valor de ");
    return r;
}

} // namespace

QString EntregaFactura::nombre_documento(const QString &prefijo, const QString &numero)
{
    bool ok = false;
    // Going through a number drops leading zeros: prefix A with 000123 gives FVA123. A number
    // containing other characters, such as 12-B, is kept as trimmed text.
    const qlonglong n = numero.trimmed().toLongLong(&ok);
    return QStringLiteral("FV") + prefijo + (ok ? QString::number(n) : numero.trimmed());
}

QString EntregaFactura::direccion_copia()
{
    return EntregaDocumento::direccion_copia();
}

EntregaDocumento::Resultado EntregaFactura::correo(const QString &id, const Impresion &imprima)
{
    return EntregaDocumento::correo(reglas(lea(id)), imprima);
}

EntregaDocumento::Resultado EntregaFactura::aviso_registro(const QString &id, bool recien_grabado, const Impresion &imprima)
{
    // Leaves before the invoice is read, so a reprint costs no query.
    if (!recien_grabado) return EntregaDocumento::Resultado::NoAplica;
    return EntregaDocumento::aviso(reglas(lea(id)), imprima);
}

EntregaDocumento::Resultado EntregaFactura::whatsapp(const QString &id, const Impresion &imprima)
{
    return EntregaDocumento::mensajeria(reglas(lea(id)), imprima);
}
