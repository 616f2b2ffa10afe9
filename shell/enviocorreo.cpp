/*
 * Prepares an e-mail to a third party and sends it from the current user's account. The
 * constructor collects the account, the proposed texts and the addresses from the hand-over fields
 * of fdm, which callers must fill beforehand. enviar then works with what the user typed, reports
 * progress through status and records a CRM event for the third party read at construction. The
 * salesperson in fdm is read only at that last step, so it must stay in place until the form is
 * destroyed.
 */
#include "shell/enviocorreo.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "platform/dialogservice.h"
#include "platform/exchangelog.h"

#include <QFileInfo>

MailAccount Tenviocorreo::cuenta_usuario(bool *usar_ssl)
{
    MailAccount cuenta;
    bool ok = false;
    cuenta.port = fdm->configuracion_vigente(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                             QStringLiteral("PUERTO TCP PARA ENVIO DE CORREO ELECTRONICO"))
                      .trimmed()
                      .toInt(&ok);
    // An empty, non-numeric or non-positive setting falls back to 587; "465" is kept as it is.
    if (!ok || cuenta.port <= 0) cuenta.port = 587;
    if (usar_ssl)
        *usar_ssl = fdm->configuracion_vigente(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                       QStringLiteral("USAR SSL PARA ENVIO DE CORREO ELECTRONICO")) == QLatin1String("SI");
    const QVariantList u = fdm->Velmora.selectRow(
        QStringLiteral("SELECT USER_EMAIL, USER_MAILSERVER, USER_MAILUSER, USER_MAILPASS FROM USUARIO WHERE USER_COD = ?"),
        {fdm->usuario});
    // Without a sender the other fields stay empty, which makes cuenta_valida refuse the account
    // even though the port is set.
    if (!u.isEmpty() && !u[0].toString().trimmed().isEmpty()) {
        cuenta.from = u[0].toString().trimmed();
        cuenta.host = u[1].toString().trimmed();
        cuenta.user = u[2].toString().trimmed();
        // Not trimmed like the other fields, since spaces may belong to the password.
        cuenta.password = u[3].toString();
        ExchangeLog::registerSecret(cuenta.password);
    }
    return cuenta;
}

Tenviocorreo::Tenviocorreo()
{
    m_web = fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                               QStringLiteral("DIRECCION WEB DEL PRODUCTO"));

    FbConnection::guarded([&] {
        cuenta = cuenta_usuario(&usar_ssl);

        nit = fdm->nit_correo;
        asunto = fdm->asunto_correo;
        adjunto = fdm->adjunto_correo;
        bool id = false;
        // The hand-over carries the number of a stored message, not its text. When it is not a
        // number the body stays empty.
        const int repm = fdm->mensaje_correo.trimmed().toInt(&id);
        if (id)
            cuerpo = fdm->Velmora
                         .scalar(QStringLiteral("SELECT REPM_MENSAJE FROM REPORTES_MENSAJE WHERE REPM_ID = ?"), {repm})
                         .toString();
        const bool cartera = fdm->correo_cartera == QLatin1String("S");
        const auto filas = fdm->Velmora.select(QStringLiteral("SELECT * FROM CORREOS_TERCERO(?, ?)"),
                                               {nit, cartera ? QStringLiteral("S") : QStringLiteral("N")});
        for (const QVariantList &f : filas) {
            const QString c = f.value(0).toString().trimmed();
            if (c.isEmpty()) continue;
            // The test comes before the append, so the first address goes to para alone and later
            // ones to both lists: with three addresses, para holds three and copias the last two.
            if (!para.isEmpty()) copias << c;
            para << c;
        }
    });
}

Tenviocorreo::~Tenviocorreo()
{
    // The form may outlive fdm when the application closes. The subject, message number and
    // attachment are left as they are.
    if (fdm) {
        // The hand-over ends with the form: the next caller starts from the ordinary addresses.
        fdm->nit_correo.clear();
        fdm->vendedor_correo.clear();
        fdm->correo_cartera.clear();
    }
}

bool Tenviocorreo::cuenta_valida() const
{
    return cuenta_valida(cuenta);
}

bool Tenviocorreo::cuenta_valida(const MailAccount &cuenta)
{
    return !cuenta.host.isEmpty() && !cuenta.user.isEmpty() && !cuenta.password.isEmpty() && !cuenta.from.isEmpty();
}

QString Tenviocorreo::cuerpo_con_pie(const QString &texto) const
{
    static const QString crlf = QStringLiteral("\r\n");
    // The first line break ends the text's last line; the next two make the empty lines above the
    // rule.
    return texto + crlf + crlf + crlf + QString(24, QLatin1Char('_')) + crlf +
           QStringLiteral("Mensaje enviado automaticamente por la aplicacion administrativa y contable Velmora(R). ") +
           m_web + QStringLiteral(", intencionalmente sin acentos");
}

void Tenviocorreo::agregue_status(const QString &linea)
{
    // The list changes before the callback runs, so the window reads it with the new line already
    // on top.
    status.prepend(linea);
    if (status_cambiado) status_cambiado();
}

bool Tenviocorreo::enviar(const QString &paraTexto, const QString &ccTexto, const QString &asuntoTexto,
                          const QString &cuerpoTexto, const QStringList &adjuntos)
{
    // Clears the reports of an earlier attempt and tells the window before anything else can fail.
    status.clear();
    if (status_cambiado) status_cambiado();
    MailMessage m;
    m.to = MailSender::splitAddresses(paraTexto);
    m.cc = MailSender::splitAddresses(ccTexto);
    // A copy address alone is enough; the send is refused only when both fields give none.
    if (m.to.isEmpty() && m.cc.isEmpty()) {
        dialogs().warning(texto_sin_destinatario());
        return false;
    }
    m.subject = asuntoTexto;
    m.body = cuerpo_con_pie(cuerpoTexto);
    m.date = QDateTime::currentDateTime();
    // isFile also drops folders. A skipped path gives no notice.
    for (const QString &a : adjuntos)
        if (!a.trimmed().isEmpty() && QFileInfo(a.trimmed()).isFile()) m.attachments << a.trimmed();

    QString error;
    const bool ok = MailSender::send(cuenta, m, [this](const QString &s) { agregue_status(QStringLiteral("Status: ") + s); },
                                     &error);
    if (!ok) {
        agregue_status(QStringLiteral("ERROR: ") + error);
        dialogs().error(texto_fallo());
        return false;
    }
    agregue_status(MailSender::sentText(m));
    // The mail has already gone, so a failed insert does not change the result; returning false
    // would invite a second send.
    FbConnection::guarded([&] {
        // The adviser is the salesperson handed over, else the main window's, else empty. The
        // subject is cut to 250 characters, and the body is stored without the footer.
        fdm->Velmora.execute(
            QStringLiteral("INSERT INTO CRM_EVENTOS (CREV_TIPO, CREV_ORIGEN, CREV_FECHA, CREV_HORA, CREV_MOTIVO, "
                           "CREV_ASESOR, CREV_VALOR, CREV_EXPLICA, CREV_OBS, CREV_ACTIVIDAD, CRCL_NIT, CREV_ANULADO) "
                           "VALUES (906, 0, CURRENT_DATE, CAST(CURRENT_TIME AS TIME), 6, ?, 0, ?, ?, 0, ?, 'N')"),
            {!fdm->vendedor_correo.isEmpty() ? fdm->vendedor_correo
                                             : (principal ? principal->codigo_vendedor : QString()),
             asuntoTexto.left(250), cuerpoTexto, nit});
    });
    return true;
}
