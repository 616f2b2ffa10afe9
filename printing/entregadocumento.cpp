#include "printing/entregadocumento.h"
#include "parties/mensajeriawa.h"
#include "platform/dialogservice.h"
#include "platform/mailsender.h"
#include "shell/dm.h"
#include "shell/enviocorreo.h"

#include <QFile>

bool EntregaDocumento::genere_pdf(const DocumentoEntrega &d)
{
    if (d.pdf.isEmpty() || !d.imprima) return false;
    QFile::remove(d.pdf);
    d.imprima(d.pdf);
    return QFile::exists(d.pdf);
}

QString EntregaDocumento::con_pie(const QString &texto)
{
    static const QString crlf = QStringLiteral("\r\n");
    const QString web = fdm ? fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                                 QStringLiteral("DIRECCION WEB DEL PRODUCTO"))
                            : QString();
    return texto + crlf + crlf + crlf + QString(24, QLatin1Char('_')) + crlf +
           QStringLiteral("Mensaje enviado automáticamente por la aplicación administrativa y contable Velmora(R). ") + web;
}

EntregaDocumento::Resultado EntregaDocumento::por_correo(const DocumentoEntrega &d)
{
    const MailAccount cuenta = Tenviocorreo::cuenta_usuario();
    if (!Tenviocorreo::cuenta_valida(cuenta)) {
        dialogs().warning(Tenviocorreo::texto_sin_cuenta());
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
    m.body = con_pie(d.texto);
    m.date = QDateTime::currentDateTime();
    m.attachments << d.pdf;
    if (d.adjuntos) m.attachments << d.adjuntos();
    QString error;
    if (!MailSender::send(cuenta, m, {}, &error)) {
        dialogs().error(QStringLiteral("ERROR: ") + error);
        return Resultado::Error;
    }
    return Resultado::Enviado;
}

EntregaDocumento::Resultado EntregaDocumento::por_mensajeria(const DocumentoEntrega &d)
{
    if (!genere_pdf(d)) return Resultado::SinPdf;
    if (d.telefono.trimmed().isEmpty()) {
        dialogs().warning(QStringLiteral("Debe indicar un número de Whatsapp para el cliente"));
        return Resultado::SinDestinatario;
    }
    const Tmensajeriawa::Resultado r =
        Tmensajeriawa::enviar_documento(Tmensajeriawa::telefono_con_prefijo(d.telefono), d.numero, d.monto, d.pdf);
    return r == Tmensajeriawa::Resultado::Enviado ? Resultado::Enviado : Resultado::Error;
}
