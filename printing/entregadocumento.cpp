/*
 * Delivers a printed document as a PDF by e-mail or by messaging. correo, aviso and mensajeria
 * take the data of one document and a print callback, build a DocumentoEntrega with base and look
 * up the recipient in the database. They then pass it to por_correo or por_mensajeria, which print
 * the file through genere_pdf, send it and return a Resultado. The lookups and settings go through
 * fdm without a test, so it must exist before those three are called.
 */
#include "printing/entregadocumento.h"
#include "parties/mensajeriawa.h"
#include "platform/dialogservice.h"
#include "platform/mailsender.h"
#include "shell/dm.h"
#include "shell/enviocorreo.h"
#include "shell/principal.h"
#include "platform/rounding.h"

#include <QFile>
#include <algorithm>

bool EntregaDocumento::genere_pdf(const DocumentoEntrega &d)
{
    if (d.pdf.isEmpty() || !d.imprima) return false;
    // The old file goes first because the final check only asks whether a file exists. Otherwise a
    // print that wrote nothing would send the PDF of an earlier run.
    QFile::remove(d.pdf);
    d.imprima(d.pdf);
    return QFile::exists(d.pdf);
}

QString EntregaDocumento::con_pie(const QString &texto, int lineas_vacias)
{
    static const QString crlf = QStringLiteral("\r\n");
    const QString web = fdm ? fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                                 QStringLiteral("DIRECCION WEB DEL PRODUCTO"))
                            : QString();
    // One line break ends the text and each further one makes an empty line: lineas_vacias 2 gives
    // three breaks, so two empty lines before the rule. Negative values count as 0.
    return texto + crlf.repeated(1 + std::max(0, lineas_vacias)) + QString(24, QLatin1Char('_')) + crlf +
           QStringLiteral("Mensaje enviado automáticamente por la aplicación administrativa y contable Velmora(R). ") + web;
}

// Account and recipient are checked before printing, so no PDF is made for a message that cannot
// go out. A missing PDF is told only by the result, without a dialog here.
EntregaDocumento::Resultado EntregaDocumento::por_correo(const DocumentoEntrega &d)
{
    const MailAccount cuenta = Tenviocorreo::cuenta_usuario();
    if (!Tenviocorreo::cuenta_valida(cuenta)) {
        dialogs().warning(d.cuenta_detallada ? Tenviocorreo::texto_sin_cuenta() + QStringLiteral(" mail:") + cuenta.from +
                                                   QStringLiteral(" Host:") + cuenta.host + QStringLiteral(" User:") + cuenta.user
                                             : Tenviocorreo::texto_sin_cuenta());
        return Resultado::SinCuenta;
    }
    if (d.para.isEmpty()) {
        dialogs().warning(d.sin_destinatario.isEmpty() ? Tenviocorreo::texto_sin_cuenta() : d.sin_destinatario);
        return Resultado::SinDestinatario;
    }
    if (!genere_pdf(d)) return Resultado::SinPdf;
    MailMessage m;
    m.to = d.para;
    m.cc = d.copias;
    m.subject = d.asunto;
    m.body = d.pie ? con_pie(d.texto, d.lineas_vacias) : d.texto;
    m.date = QDateTime::currentDateTime();
    m.attachments << d.pdf;
    // Called only once the PDF has been made, and its files follow the PDF in the message.
    if (d.adjuntos) m.attachments << d.adjuntos();
    QString error;
    if (!MailSender::send(cuenta, m, {}, &error)) {
        dialogs().error(QStringLiteral("ERROR: ") + error);
        return Resultado::Error;
    }
    dialogs().info(MailSender::sentText(m));
    return Resultado::Enviado;
}

// Here the PDF is printed before the number is checked, so a missing number still leaves a fresh
// file at d.pdf.
EntregaDocumento::Resultado EntregaDocumento::por_mensajeria(const DocumentoEntrega &d)
{
    if (!genere_pdf(d)) return Resultado::SinPdf;
    if (d.telefono.trimmed().isEmpty()) {
        dialogs().warning(QStringLiteral("Debe indicar un número de Whatsapp para el cliente"));
        return Resultado::SinDestinatario;
    }
    const QString telefono = Tmensajeriawa::telefono_con_prefijo(d.telefono);
    // Without a message text the document number and amount are passed on for the sending; with
    // one, that text goes with the file instead. Every result other than Enviado is reported as
    // Error.
    const Tmensajeriawa::Resultado r =
        d.mensaje.isEmpty() ? Tmensajeriawa::enviar_documento(telefono, d.numero, d.monto, d.pdf, d.ruta_mensajeria, d.miembro_numero)
                            : Tmensajeriawa::enviar_archivo(telefono, d.mensaje, d.pdf, d.ruta_mensajeria);
    return r == Tmensajeriawa::Resultado::Enviado ? Resultado::Enviado : Resultado::Error;
}

namespace {
QString facturacion(const char *categoria, const char *propiedad)
{
    // Read when the delivery runs: a setting changed in the configuration counts at the next send.
    return fdm->configuracion_vigente(QStringLiteral("FACTURACION"), QLatin1String(categoria), QLatin1String(propiedad));
}

// Fills what the channels share. Recipients, subject and body are left to the caller, because they
// differ between correo, aviso and mensajeria.
DocumentoEntrega base(const ReglasEntrega &r, const EntregaDocumento::Prensa &imprima)
{
    DocumentoEntrega d;
    d.pdf = r.pdf;
    d.imprima = imprima;
    d.numero = r.prefijo + r.numero;
    d.monto = NumberMask::plain(r.total, 4);
    d.ruta_mensajeria = r.ruta_mensajeria;
    d.miembro_numero = r.miembro_numero;
    d.mensaje = r.mensaje;
    d.cuenta_detallada = r.cuenta_detallada;
    d.lineas_vacias = r.lineas_vacias;
    return d;
}

QString compania()
{
    return principal ? principal->nombre_compania : QString();
}
} // namespace

// A setting without an @ counts as not configured and gives an empty address, which copia_para
// turns into no copy.
QString EntregaDocumento::direccion_copia()
{
    const QString c = facturacion("GENERAL", "DIRECCION DE CORREO ELECTRONICO PARA COPIAS DE ENVIO DE DOCUMENTOS").trimmed();
    return c.contains(QLatin1Char('@')) ? c : QString();
}

QStringList EntregaDocumento::copia_para(const QString &copia, const QStringList &para)
{
    const QString c = copia.trimmed();
    if (!c.contains(QLatin1Char('@'))) return {};
    // Drops the copy only if it equals the whole recipient list in the same order, ignoring case,
    // so nobody gets the same message twice that way. With recipients A and B, a copy to A alone
    // is kept.
    if (para.join(QLatin1Char(',')).compare(MailSender::splitAddresses(c).join(QLatin1Char(',')), Qt::CaseInsensitive) == 0)
        return {};
    return MailSender::splitAddresses(c);
}

// The seller's address when the copy goes to the seller and there is one, else the configured copy.
static QString copia_vendedor(const ReglasEntrega &r)
{
    QString copia;
    if (facturacion("GENERAL", "ENVIAR COPIA DEL DOCUMENTO AL CORREO ELECTRONICO DEL VENDEDOR") == QLatin1String("SI")) {
        bool ok = false;
        // A blank or non-numeric seller code leaves copia empty without a query, and the
        // configured address is used, as it is for a seller without an e-mail.
        const qlonglong vendedor = r.vendedor.trimmed().toLongLong(&ok);
        if (ok)
            copia = fdm->Velmora.scalar(QStringLiteral("SELECT VEND_EMAIL FROM VENDEDORES WHERE VEND_COD = ?"), {vendedor})
                        .toString()
                        .trimmed();
    }
    return copia.isEmpty() ? EntregaDocumento::direccion_copia() : copia;
}

// The e-mail button's recipients: the customer's address, with the seller's or the configured copy.
static void destinatarios_correo(const ReglasEntrega &r, DocumentoEntrega &d)
{
    d.para = MailSender::splitAddresses(
        fdm->Velmora.scalar(QStringLiteral("SELECT TERC_EMAIL FROM TERCEROS WHERE TERC_NIT = ?"), {r.nit}).toString());
    // Needs d.para already filled, since copia_para compares the copy with it.
    d.copias = EntregaDocumento::copia_para(copia_vendedor(r), d.para);
}

EntregaDocumento::Resultado EntregaDocumento::correo(const ReglasEntrega &r, const Prensa &imprima)
{
    DocumentoEntrega d = base(r, imprima);
    destinatarios_correo(r, d);
    // The parts are joined without separators, so r.asunto must bring its own spaces: " Factura "
    // with prefix FV and number 120 ends the subject in "Factura FV120".
    d.asunto = compania() + r.asunto + r.prefijo + r.numero;
    d.texto = r.texto;
    d.sin_destinatario = r.sin_correo;
    return por_correo(d);
}

// Returns NoAplica without any dialog when the setting is not exactly SI or the customer belongs
// to a point of sale. Otherwise it sends like correo, with its own subject, text and recipients.
EntregaDocumento::Resultado EntregaDocumento::aviso(const ReglasEntrega &r, const Prensa &imprima)
{
    if (facturacion("DOCUMENTOS", "NOTIFICAR REGISTRO DE DOCUMENTOS DE VENTA VIA CORREO ELECTRONICO") != QLatin1String("SI"))
        return Resultado::NoAplica;
    // The generic customer of a point of sale gets no notice.
    if (!fdm->Velmora.select(QStringLiteral("SELECT PTVT_ID FROM PUNTO_VENTA WHERE TERC_NIT = ?"), {r.nit}).isEmpty())
        return Resultado::NoAplica;
    DocumentoEntrega d = base(r, imprima);
    // Either the same recipients as correo, or the customer's notification address. In the second
    // case the seller is considered for the copy only if aviso_al_vendedor is set.
    if (r.aviso_al_correo) {
        destinatarios_correo(r, d);
    } else {
        d.para = MailSender::splitAddresses(
            fdm->Velmora.scalar(QStringLiteral("SELECT CLIE_NOTIFICA FROM CLIENTES WHERE TERC_NIT = ?"), {r.nit}).toString());
        d.copias = copia_para(r.aviso_al_vendedor ? copia_vendedor(r) : direccion_copia(), d.para);
    }
    d.asunto = compania() + (r.asunto_aviso.isEmpty() ? r.asunto : r.asunto_aviso) + r.prefijo + r.numero;
    // The total is put straight after the text, so texto_aviso has to end with the words and the
    // space that lead up to the amount.
    d.texto = r.texto_aviso + NumberMask::format(r.total, QStringLiteral("#,##0.0"));
    d.sin_destinatario = r.sin_aviso;
    return por_correo(d);
}

EntregaDocumento::Resultado EntregaDocumento::mensajeria(const ReglasEntrega &r, const Prensa &imprima)
{
    DocumentoEntrega d = base(r, imprima);
    // The messaging number is read from TERC_FAX. If it is empty, por_mensajeria warns and returns
    // SinDestinatario.
    d.telefono = fdm->Velmora.scalar(QStringLiteral("SELECT TERC_FAX FROM TERCEROS WHERE TERC_NIT = ?"), {r.nit}).toString().trimmed();
    return por_mensajeria(d);
}
