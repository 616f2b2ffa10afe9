#pragma once
// The messaging gateway: a text to a mobile phone. The token of the day lives in AUDITORIA
// (type 500: registration row AUDI_IDDOC 1, token rows AUDI_IDDOC 2); a missing token logs in
// with the registration body, a refused one is renewed once. Both calls go to "LOGRESTWA.TXT".

#include <QString>

class Tmensajeriawa
{
public:
    // Installation setting: the gateway's base address (scheme and host).
    static QString urlKey() { return QStringLiteral("MensajeriaUrl"); }
    static QString archivo_log() { return QStringLiteral("\\LOGRESTWA.TXT"); }

    enum class Resultado { Enviado, SinRegistro, SinDireccion, ErrorLogin, ErrorEnvio, ErrorBaseDatos };

    // Sends the text and shows the outcome in a message box.
    static Resultado enviar_mensaje(const QString &telefono, const QString &texto);

    // The send body: clientId, phone and message, in this order, as JSON strings.
    static QString cuerpo_mensaje(const QString &nit, const QString &telefono, const QString &texto);
    // The token of a login answer: status "SUCCESS" and a token, else empty.
    static QString token_de_respuesta(const QString &respuesta);
};
