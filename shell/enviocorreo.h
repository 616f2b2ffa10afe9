#pragma once
// Rules of the e-mail form: the user's own mail account, the addresses of the third party, the
// proposed subject, body and attachment, the send with its status reports and the CRM event of
// each mail sent. The window Tfenviocorreo shows them.

#include "platform/mailsender.h"

#include <QString>
#include <QStringList>
#include <functional>

class Tenviocorreo
{
public:
    // Reads the hand-over fields of Tfdm, the account, the configuration and the addresses.
    Tenviocorreo();
    // Clears Tfdm::nit_correo (the form consumed it).
    ~Tenviocorreo();

    static QString texto_sin_cuenta() { return QStringLiteral("Debe configurar una cuenta de correo para el usuario."); }
    static QString texto_sin_destinatario() { return QStringLiteral("Debe indicar al menos un destinatario del correo."); }
    static QString texto_fallo()
    {
        return QStringLiteral("No se pudo enviar el correo, verifique el status para identificar el problema.");
    }

    // False: no host, log-in name, password or sender; the form shows texto_sin_cuenta and closes.
    bool cuenta_valida() const;
    static bool cuenta_valida(const MailAccount &cuenta);

    // The current user's own mail account (USUARIO) and port; its password is a log secret.
    // Nothing of the account is loaded when the user has no sender address.
    static MailAccount cuenta_usuario(bool *usar_ssl = nullptr);

    QStringList para;       // addresses offered in "Para:" (the first is proposed)
    QStringList copias;     // addresses offered in "CC:"
    QString asunto;
    QString cuerpo;
    QString adjunto;        // first attachment proposed
    QString nit;
    MailAccount cuenta;
    bool usar_ssl = false;  // "USAR SSL ..." = "SI"

    // The body as sent: the text, two empty lines, the rule and the footer.
    QString cuerpo_con_pie(const QString &texto) const;

    // Sends to the addresses typed in "Para:" and "CC:" (split on "," and ";"); attachments that
    // do not exist are skipped. Each status report is inserted at the top of `status`. On success
    // the CRM event is recorded and true returned; on failure the message is shown.
    bool enviar(const QString &paraTexto, const QString &ccTexto, const QString &asuntoTexto,
                const QString &cuerpoTexto, const QStringList &adjuntos);

    QStringList status; // top first
    std::function<void()> status_cambiado;

private:
    void agregue_status(const QString &linea);
    QString m_web;
};
