#pragma once
// The sales prints' test bench: renderings caught as recorded pages, and the outside services of
// their deliveries started on 127.0.0.1 (an SMTP server with the user's own account pointing at
// it, the messaging gateway behind a CA made for the run).

#include "tests/support/testenv.h"
#include "tests/support/testservers.h"
#include "parties/mensajeriawa.h"
#include "platform/canvas.h"
#include "platform/httpclient.h"
#include "printing/sistemareporte.h"

#include <QStringList>
#include <memory>

struct BancoEntrega
{
    static constexpr double kEx = 0.0057; // 8.5 in / 1500, four decimals
    static constexpr double kEy = 0.0055; // 11 in / 2000

    std::unique_ptr<testservers::TestCa> ca;
    std::unique_ptr<testservers::TestHttpsServer> server;
    std::unique_ptr<testservers::TestSmtpServer> smtp;
    QList<RecordingCanvas> vistas;

    // The servers, the settings that reach them and the user's mail account (user "vendedor").
    void arranque_servidores(TestEnv &env, const QString &clave_correo)
    {
        SistemaReporte::vista_previa = [this](SistemaReporte &, RecordingCanvas &r) { vistas << r; };
        ca = std::make_unique<testservers::TestCa>();
        server = std::make_unique<testservers::TestHttpsServer>(*ca);
        smtp = std::make_unique<testservers::TestSmtpServer>(*ca, QStringLiteral("vendedor"), clave_correo);
        env.setSetting(HttpClient::caBundleKey(), ca->caFile());
        env.setSetting(HttpClient::timeoutKey(), QStringLiteral("3"));
        env.setSetting(Tmensajeriawa::urlKey(), server->url(QString()));
        env.companySql("UPDATE USUARIO SET USER_EMAIL = 'ventas@velmora-demo.example', USER_MAILSERVER = '127.0.0.1', "
                       "USER_MAILUSER = 'vendedor', USER_MAILPASS = ? WHERE USER_COD = 'ADMIN'",
                       {clave_correo});
    }
    static void pare_servidores()
    {
        SistemaReporte::vista_previa = nullptr;
        SistemaReporte::dialogo_configuracion = nullptr;
    }

    // Every rendering goes to the recorded preview.
    static void a_vista(SistemaReporte &s)
    {
        s.destino_predeterminado = SistemaReporte::Vista;
        s.mostrar_configuracion = false;
    }
    static QStringList textos(const RecordingCanvas &c, int pagina)
    {
        QStringList l;
        for (const auto &t : c.textsOnPage(pagina)) l << t.text;
        return l;
    }
};
