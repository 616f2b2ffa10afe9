#pragma once
// The messaging gateway: a text to a mobile phone. The token of the day lives in AUDITORIA
// (type 500: registration row AUDI_IDDOC 1, token rows AUDI_IDDOC 2); a missing token logs in
// with the registration body, a refused one is renewed once. Both calls go to "LOGRESTWA.TXT".

#include <QString>
#include <functional>

class Tmensajeriawa
{
public:
    // Installation setting: the gateway's base address (scheme and host).
    static QString urlKey() { return QStringLiteral("MensajeriaUrl"); }
    static QString archivo_log() { return QStringLiteral("\\LOGRESTWA.TXT"); }

    enum class Resultado { Enviado, SinRegistro, SinDireccion, ErrorLogin, ErrorEnvio, ErrorBaseDatos };

    // Sends the text and shows the outcome in a message box.
    static Resultado enviar_mensaje(const QString &telefono, const QString &texto);
    // Sends a document's PDF (number, amount and file) to the phone at the document's path
    // ("/send-message/invoice-notification", "/send-message/order-notification").
    static Resultado enviar_documento(const QString &telefono, const QString &numero, const QString &monto,
                                      const QString &archivo,
                                      const QString &ruta = QStringLiteral("/send-message/invoice-notification"),
                                      const QString &miembro_numero = QStringLiteral("invoiceNumber"));
    // A message with a PDF (the file's name and its bytes) to the phone at `ruta`.
    static Resultado enviar_archivo(const QString &telefono, const QString &texto, const QString &archivo,
                                    const QString &ruta = QStringLiteral("/send-message"));
    // Its body, one line: clientId, phone, message, fileName and pdfBase64, all JSON strings.
    static QString cuerpo_archivo(const QString &nit, const QString &telefono, const QString &texto, const QString &nombre,
                                  const QByteArray &pdf);
    // The document body, one line: clientId, phone, the number's member (invoiceNumber,
    // orderNumber), amount (a number, unquoted), fileName and pdfBase64.
    static QString cuerpo_documento(const QString &nit, const QString &telefono, const QString &numero,
                                    const QString &monto, const QString &nombre, const QByteArray &pdf,
                                    const QString &miembro_numero = QStringLiteral("invoiceNumber"));
    // The phone with the configured country prefix in front unless it begins with "+".
    static QString telefono_con_prefijo(const QString &telefono);

    // The send body: clientId, phone and message, in this order, as JSON strings.
    static QString cuerpo_mensaje(const QString &nit, const QString &telefono, const QString &texto);
    // Empty when a send's 200/201 answer confirms it; else why not, naming what came back.
    static QString rechazo_de_respuesta(const QString &respuesta);
    // The token of a login answer: status "SUCCESS" and a token, else empty.
    static QString token_de_respuesta(const QString &respuesta);

private:
    // The login of the day (or a new one) and the send to `ruta` of the body made for the
    // company's tax id; the outcome shown.
    static Resultado envie(const QString &ruta, const QString &telefono,
                           const std::function<QByteArray(const QString &nit)> &cuerpo);
};
