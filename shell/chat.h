#pragma once
// The chat assistant: the login that gives the bearer token, one question per request (about
// the company's data, the user manual or an error message), the answer's text parts and the
// history's markup. Bodies are composed with the JSON writer's escaping; answers are parsed as
// JSON. Every exchange is logged in "\LOGRESTCH.TXT" with the password, the token and the
// Authorization value masked. Base address, installation identifier and time-out are
// installation settings. The exchange itself touches no database, so a window may run it off
// its user-interface thread.

#include <QString>
#include <QStringList>

class TChat
{
public:
    enum class Alcance { Datos, Manual, Error };

    static QString archivo_log() { return QStringLiteral("\\LOGRESTCH.TXT"); }
    // Installation settings: the service's base address ("https://host/base/"), the 14-character
    // installation identifier and the seconds a request may take (default 60, never under 46).
    static QString clave_url() { return QStringLiteral("ChatUrl"); }
    static QString clave_instalacion() { return QStringLiteral("ChatInstalacion"); }
    static QString clave_espera() { return QStringLiteral("ChatTiempoEspera"); }
    static QString url_base();
    static QString instalacion();
    static int espera();

    // The bodies as sent.
    static QByteArray cuerpo_login(const QString &ruta, const QString &usuario, const QString &clave);
    static QByteArray cuerpo_pregunta(Alcance a, const QString &remitente, const QString &modulo,
                                      const QStringList &lineas, const QString &ruta);
    static QString ruta_operacion(Alcance a);

    // Every string member "text" of the answer in document order; false when it is not JSON.
    static bool partes(const QByteArray &respuesta, QStringList &partes);
    // The string value of the first member "token"; empty when there is none.
    static QString token(const QByteArray &respuesta);
    // An answer part as history markup: escaped, line breaks kept, text between pairs of "**" bold.
    static QString marcado(const QString &parte);
    // An answer whose parts hold no text, and what the history says for it.
    static bool sin_texto(const QStringList &partes);
    static QString texto_sin_respuesta() { return QStringLiteral("El asistente no envió texto en su respuesta."); }

    // The values of the running program the requests carry (read on the user-interface thread).
    struct Sesion
    {
        QString base, instalacion, modulo, usuario, clave, ruta;
        int espera = 60;
        static Sesion actual();
    };

    struct Resultado
    {
        bool ok = false;
        QStringList partes;
        QString error; // what the user is shown when !ok
    };

    explicit TChat(Sesion s) : m_s(std::move(s)) {}
    // Login; on success the token is kept (it may be empty when the answer brings none).
    Resultado ingrese();
    const QString &token_sesion() const { return m_token; }
    // Why questions are not sent: empty while a token is held.
    QString sin_sesion() const;
    // One question; its lines are encoded before they are joined.
    Resultado pregunte(Alcance a, const QStringList &lineas);
    const Sesion &sesion() const { return m_s; }

private:
    Resultado envie(const QString &titulo, const QString &ruta, const QByteArray &cuerpo, bool login);
    Sesion m_s;
    QString m_token;
    QString m_motivo; // of a login without token
};
