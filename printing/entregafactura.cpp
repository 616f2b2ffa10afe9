/*
 * Sends an invoice by e-mail or through the messaging gateway, given its id and a function that
 * prints it. Each delivery reads the invoice row afresh, fills a DocumentoEntrega with the shared
 * file, subject and amount, adds its own recipient and text, and hands it to EntregaDocumento. The
 * print function is only stored here, so an invoice that does not qualify for the notice returns
 * NoAplica before anything is printed.
 */
#include "printing/entregafactura.h"
#include "platform/apppath.h"
#include "platform/mailsender.h"
#include "platform/rounding.h"
#include "shell/dm.h"
#include "shell/principal.h"

namespace {

// The total is kept twice: as a number for the notice's mask and as plain text for the gateway's
// amount.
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
    // QVariantList::value gives an invalid QVariant past the end, so an id without a row yields
    // empty texts and a zero total instead of an index error.
    Factura f;
    f.prefijo = r.value(0).toString();
    f.numero = r.value(1).toString();
    f.nit = r.value(2).toString();
    f.vendedor = r.value(3).toString();
    f.total = r.value(4).toDouble();
    f.total_texto = NumberMask::plain(f.total, 4);
    return f;
}

QString conf(const char *categoria, const char *propiedad)
{
    return fdm->configuracion(QStringLiteral("FACTURACION"), QLatin1String(categoria), QLatin1String(propiedad));
}

DocumentoEntrega base(const Factura &f, const EntregaFactura::Impresion &imprima)
{
    DocumentoEntrega d;
    // Without a main window the folder and the company's name are empty, and the delivery is still
    // built.
    const QString carpeta = principal ? principal->Diraplicacion_silenciosa() : QString();
    d.pdf = AppPath::join(carpeta, QStringLiteral("\\") + EntregaFactura::nombre_documento(f.prefijo, f.numero) +
                                       QStringLiteral(".PDF"));
    d.imprima = imprima;
    d.asunto = (principal ? principal->nombre_compania : QString()) + QStringLiteral("-FACTURA DE VENTA No ") + f.prefijo + f.numero;
    d.numero = f.prefijo + f.numero;
    d.monto = f.total_texto;
    return d;
}

} // namespace

// Leading zeros and outer spaces are dropped from a numeric number: prefix "A" with "000123" gives
// "FVA123". One that does not parse, such as "12-B", is kept trimmed. The subject uses the number
// as stored, so the two can differ.
QString EntregaFactura::nombre_documento(const QString &prefijo, const QString &numero)
{
    bool ok = false;
    const qlonglong n = numero.trimmed().toLongLong(&ok);
    return QStringLiteral("FV") + prefijo + (ok ? QString::number(n) : numero.trimmed());
}

QString EntregaFactura::direccion_copia()
{
    const QString c = conf("GENERAL", "DIRECCION DE CORREO ELECTRONICO PARA COPIAS DE ENVIO DE DOCUMENTOS").trimmed();
    return c.contains(QLatin1Char('@')) ? c : QString();
}

EntregaDocumento::Resultado EntregaFactura::correo(const QString &id, const Impresion &imprima)
{
    const Factura f = lea(id);
    DocumentoEntrega d = base(f, imprima);
    d.para = MailSender::splitAddresses(
        fdm->Velmora.scalar(QStringLiteral("SELECT TERC_EMAIL FROM TERCEROS WHERE TERC_NIT = ?"), {f.nit}).toString());
    QString copia;
    if (conf("GENERAL", "ENVIAR COPIA DEL DOCUMENTO AL CORREO ELECTRONICO DEL VENDEDOR") == QLatin1String("SI"))
        copia = fdm->Velmora.scalar(QStringLiteral("SELECT VEND_EMAIL FROM VENDEDORES WHERE VEND_COD = ?"), {f.vendedor.toLongLong()})
                    .toString()
                    .trimmed();
    // The general copy address replaces the seller's only when that one is blank or the setting is
    // not exactly "SI". A seller's address that has text but no "@" gives no copy.
    if (copia.isEmpty()) copia = direccion_copia();
    if (copia.contains(QLatin1Char('@'))) d.copias = MailSender::splitAddresses(copia);
    d.texto = QStringLiteral("Adjunto factura de venta expedida a su nombre.");
    return EntregaDocumento::por_correo(d);
}

EntregaDocumento::Resultado EntregaFactura::aviso_registro(const QString &id, bool recien_grabado, const Impresion &imprima)
{
    // The checks that need no invoice come first, so a document saved earlier or a disabled
    // setting costs no read of FACTURAS.
    if (!recien_grabado) return EntregaDocumento::Resultado::NoAplica;
    if (fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
                           QStringLiteral("NOTIFICAR REGISTRO DE DOCUMENTOS DE VENTA VIA CORREO ELECTRONICO")) != QLatin1String("SI"))
        return EntregaDocumento::Resultado::NoAplica;
    const Factura f = lea(id);
    // The generic customer of a point of sale gets no notice.
    if (!fdm->Velmora.select(QStringLiteral("SELECT PTVT_ID FROM PUNTO_VENTA WHERE TERC_NIT = ?"), {f.nit}).isEmpty())
        return EntregaDocumento::Resultado::NoAplica;
    DocumentoEntrega d = base(f, imprima);
    d.para = MailSender::splitAddresses(
        fdm->Velmora.scalar(QStringLiteral("SELECT CLIE_NOTIFICA FROM CLIENTES WHERE TERC_NIT = ?"), {f.nit}).toString());
    const QString copia = direccion_copia();
    if (!copia.isEmpty()) d.copias = MailSender::splitAddresses(copia);
    d.texto = QStringLiteral("Adjunto factura de venta expedida a su nombre por valor de ") +
              NumberMask::format(f.total, QStringLiteral("#,##0.0"));
    return EntregaDocumento::por_correo(d);
}

EntregaDocumento::Resultado EntregaFactura::whatsapp(const QString &id, const Impresion &imprima)
{
    const Factura f = lea(id);
    DocumentoEntrega d = base(f, imprima);
    // The phone is taken from TERC_FAX, reached through the invoice's id; a missing row or a null
    // leaves it empty.
    d.telefono = fdm->Velmora
                     .scalar(QStringLiteral("SELECT TERC_FAX FROM TERCEROS T, FACTURAS F WHERE FACT_ID = ? AND T.TERC_NIT = F.TERC_NIT"),
                             {id.toLongLong()})
                     .toString()
                     .trimmed();
    return EntregaDocumento::por_mensajeria(d);
}
