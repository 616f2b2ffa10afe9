#include "platform/sftp.h"
#include "platform/appsettings.h"
#include "platform/terminacion.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

// File-local pieces, named apart from their unity-batch neighbours'.
namespace subida_sftp {

// The name the server's key is kept under in the upload's own known-hosts file, whatever the
// host and port are.
const QString kAlias = QStringLiteral("velmora-sftp");

// OpenSSH's key type names and what ssh-keyscan and HostKeyAlgorithms call them.
struct TipoLlave
{
    const char *nombre, *escaneo, *algoritmos;
};
const TipoLlave *tipo_llave(const QString &nombre)
{
    static const TipoLlave tipos[] = {
        // SHA-1 signatures last, for servers that offer nothing newer for their RSA key.
        {"ssh-rsa", "rsa", "rsa-sha2-512,rsa-sha2-256,ssh-rsa"},
        {"ssh-ed25519", "ed25519", "ssh-ed25519"},
        {"ecdsa-sha2-nistp256", "ecdsa", "ecdsa-sha2-nistp256"},
        {"ecdsa-sha2-nistp384", "ecdsa", "ecdsa-sha2-nistp384"},
        {"ecdsa-sha2-nistp521", "ecdsa", "ecdsa-sha2-nistp521"},
    };
    for (const TipoLlave &t : tipos)
        if (nombre == QLatin1String(t.nombre)) return &t;
    return nullptr;
}

ResultadoSftp falla(const QString &texto)
{
    return {false, texto};
}

// The last lines of a program's error output, for the message.
QString ultimas_lineas(const QByteArray &salida)
{
    QStringList l = QString::fromLocal8Bit(salida).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &x : l) x = x.trimmed();
    l.removeAll(QString());
    while (l.size() > 3) l.removeFirst();
    return l.join(QLatin1Char(' '));
}

// Runs a program of OpenSSH with its arguments and standard input; false when it could not start
// or did not end in time (it is killed then).
bool ejecute(QProcess &p, const QString &programa, const QStringList &argumentos, const QByteArray &entrada, int segundos,
             QString &error)
{
    p.setChildProcessModifier([] { Terminacion::desbloquee_en_hijo(); });
    p.start(programa, argumentos);
    if (!p.waitForStarted(10000)) {
        error = QStringLiteral("No se pudo ejecutar el programa %1 de OpenSSH: %2").arg(programa, p.errorString());
        return false;
    }
    p.write(entrada);
    p.closeWriteChannel();
    if (!p.waitForFinished(segundos * 1000)) {
        p.kill();
        p.waitForFinished(5000);
        error = QStringLiteral("El servidor SFTP no respondió en %1 segundos.").arg(segundos);
        return false;
    }
    return true;
}

} // namespace subida_sftp

using namespace subida_sftp;

int Sftp::timeoutSeconds()
{
    bool ok = false;
    const int s = AppSettings::value(timeoutKey()).toInt(&ok);
    return ok && s > 0 ? s : 30;
}

Sftp::Huella Sftp::lea_huella(const QString &texto)
{
    Huella h;
    const QStringList partes = texto.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (partes.isEmpty()) return h;
    h.tipo = partes.first();
    QString b64 = partes.last();
    if (partes.size() < 2) return h;
    if (b64.startsWith(QLatin1String("SHA256:"))) b64 = b64.mid(7);
    while (b64.endsWith(QLatin1Char('='))) b64.chop(1);
    static const QRegularExpression forma(QStringLiteral("^[A-Za-z0-9+/]{43}$"));
    if (!forma.match(b64).hasMatch()) return h;
    h.sha256 = QByteArray::fromBase64(b64.toLatin1() + '=');
    if (h.sha256.size() != 32) h.sha256.clear();
    return h;
}

QString Sftp::huella_de(const QByteArray &llave_base64)
{
    const QByteArray d = QCryptographicHash::hash(QByteArray::fromBase64(llave_base64), QCryptographicHash::Sha256);
    return QStringLiteral("SHA256:") + QString::fromLatin1(d.toBase64(QByteArray::OmitTrailingEquals));
}

QString Sftp::argumento(const QString &ruta)
{
    QString a;
    for (const QChar c : ruta) {
        if (c == QLatin1Char('"')) a += QLatin1Char('\\');
        a += c;
    }
    return QLatin1Char('"') + a + QLatin1Char('"');
}

namespace subida_sftp {
// The account checked, the server's key taken by its fingerprint into a known-hosts file in
// `dir`, and the client's arguments of a batch session read from standard input.
ResultadoSftp prepare(const CuentaSftp &c, const QTemporaryDir &dir, QStringList &argumentos)
{
    static const QRegularExpression nombre_valido(QStringLiteral("^[A-Za-z0-9._@-]+$"));
    static const QRegularExpression host_valido(QStringLiteral("^[A-Za-z0-9.:_-]+$"));
    const QString servidor = c.host.trimmed();
    if (servidor.isEmpty() || !host_valido.match(servidor).hasMatch() || servidor.startsWith(QLatin1Char('-')))
        return falla(QStringLiteral("El servidor SFTP no está configurado o su nombre no es válido: \"%1\".").arg(servidor));
    if (c.usuario.isEmpty() || !nombre_valido.match(c.usuario).hasMatch() || c.usuario.startsWith(QLatin1Char('-')))
        return falla(QStringLiteral("El usuario SFTP no está configurado o no es válido: \"%1\".").arg(c.usuario));
    if (c.puerto < 1 || c.puerto > 65535) return falla(QStringLiteral("El puerto SFTP %1 no es válido.").arg(c.puerto));
    if (c.llave.isEmpty() || !QFileInfo(c.llave).isReadable())
        return falla(QStringLiteral("No se encontró la llave privada de la cuenta SFTP: \"%1\".").arg(c.llave));
    const Sftp::Huella h = Sftp::lea_huella(c.huella);
    const TipoLlave *tipo = tipo_llave(h.tipo);
    if (!tipo || h.sha256.isEmpty())
        return falla(QStringLiteral("La huella de la llave del servidor SFTP no es válida: \"%1\". Se espera el tipo de llave, "
                                    "sus bits y la huella SHA-256 en Base64 (\"ssh-rsa 2048 …\").")
                         .arg(c.huella));

    // `dir` (only this user reads it) holds the server's key for this session. Its name has no
    // blanks (the program's name has), and OpenSSH reads a blank in a known-hosts path as a list
    // of files.
    if (!dir.isValid()) return falla(QStringLiteral("No se pudo crear la carpeta temporal de la subida SFTP."));
    const int segundos = qMax(1, c.segundos);
    QString error;

    // The server's key of the configured type, taken only when its fingerprint is the configured one.
    QProcess escaneo;
    if (!ejecute(escaneo, QStringLiteral("ssh-keyscan"),
                 {QStringLiteral("-T"), QString::number(segundos), QStringLiteral("-p"), QString::number(c.puerto),
                  QStringLiteral("-t"), QString::fromLatin1(tipo->escaneo), QStringLiteral("--"), servidor},
                 {}, segundos + 5, error))
        return falla(error);
    QByteArray llave;
    QStringList vistas;
    for (const QByteArray &linea : escaneo.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> p = linea.trimmed().split(' ');
        if (linea.startsWith('#') || p.size() < 3 || p.at(1) != tipo->nombre) continue;
        const QByteArray d = QCryptographicHash::hash(QByteArray::fromBase64(p.at(2)), QCryptographicHash::Sha256);
        if (d == h.sha256) {
            llave = p.at(2);
            break;
        }
        vistas << Sftp::huella_de(p.at(2));
    }
    if (llave.isEmpty()) {
        if (vistas.isEmpty())
            return falla(QStringLiteral("No se pudo leer la llave %1 del servidor SFTP %2:%3. %4")
                             .arg(h.tipo, servidor)
                             .arg(c.puerto)
                             .arg(ultimas_lineas(escaneo.readAllStandardError())));
        return falla(QStringLiteral("La llave del servidor SFTP %1:%2 (%3) no corresponde a la huella configurada; no se "
                                    "subió el archivo.")
                         .arg(servidor)
                         .arg(c.puerto)
                         .arg(vistas.join(QStringLiteral(", "))));
    }
    const QString conocidos = dir.filePath(QStringLiteral("known_hosts"));
    QFile k(conocidos);
    if (!k.open(QIODevice::WriteOnly) || k.write(kAlias.toLatin1() + ' ' + tipo->nombre + ' ' + llave + '\n') < 0 || !k.flush())
        return falla(QStringLiteral("No se pudo escribir la llave del servidor SFTP en %1.").arg(conocidos));
    k.close();

    // The upload: only that key is accepted, only the account's key is offered, nothing is asked.
    argumentos = QStringList{QStringLiteral("-b"), QStringLiteral("-"), QStringLiteral("-F"), QStringLiteral("/dev/null"),
                                 QStringLiteral("-P"), QString::number(c.puerto), QStringLiteral("-i"), c.llave,
                                 QStringLiteral("-o"), QStringLiteral("BatchMode=yes"),
                                 QStringLiteral("-o"), QStringLiteral("IdentitiesOnly=yes"),
                                 QStringLiteral("-o"), QStringLiteral("PasswordAuthentication=no"),
                                 QStringLiteral("-o"), QStringLiteral("KbdInteractiveAuthentication=no"),
                                 QStringLiteral("-o"), QStringLiteral("StrictHostKeyChecking=yes"),
                                 QStringLiteral("-o"), QStringLiteral("UserKnownHostsFile=\"") + conocidos + QLatin1Char('"'),
                                 QStringLiteral("-o"), QStringLiteral("GlobalKnownHostsFile=/dev/null"),
                                 QStringLiteral("-o"), QStringLiteral("HostKeyAlias=") + kAlias,
                                 QStringLiteral("-o"), QStringLiteral("HostKeyAlgorithms=") + QString::fromLatin1(tipo->algoritmos),
                                 QStringLiteral("-o"), QStringLiteral("ConnectTimeout=%1").arg(segundos),
                                 QStringLiteral("-o"), QStringLiteral("ServerAliveInterval=%1").arg(segundos),
                                 QStringLiteral("-o"), QStringLiteral("ServerAliveCountMax=1"),
                                 QStringLiteral("--"), c.usuario + QLatin1Char('@') + servidor};
    return {true, {}};
}

// A batch session of the client with `ordenes`, ended in time; its exit status is the caller's.
ResultadoSftp sesion(const CuentaSftp &c, const QString &ordenes, QProcess &p)
{
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/velmora-sftp-XXXXXX"));
    QStringList argumentos;
    const ResultadoSftp listo = prepare(c, dir, argumentos);
    if (!listo.ok) return listo;
    QString error;
    if (!ejecute(p, QStringLiteral("sftp"), argumentos, ordenes.toUtf8(), qMax(1, c.segundos) * 4, error)) return falla(error);
    return {true, {}};
}

bool termino_bien(const QProcess &p)
{
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A name the client takes as it is: no wildcard it would expand, no quote, no line break.
bool nombre_literal(const QString &nombre)
{
    static const QRegularExpression comodines(QStringLiteral("[*?\\[\\]\\\\\"\\r\\n]"));
    return !nombre.contains(comodines);
}
bool carpeta_valida(const QString &carpeta)
{
    static const QRegularExpression salto(QStringLiteral("[\\r\\n]"));
    return !carpeta.contains(salto) && !carpeta.trimmed().isEmpty();
}
QString con_barra(QString carpeta)
{
    if (!carpeta.endsWith(QLatin1Char('/'))) carpeta += QLatin1Char('/');
    return carpeta;
}
} // namespace subida_sftp

ResultadoSftp Sftp::suba(const CuentaSftp &c, const QString &archivo, const QString &carpeta)
{
    const QFileInfo local(archivo);
    if (!local.isFile()) return falla(QStringLiteral("No se encontró el archivo a subir: %1").arg(archivo));
    // The client expands wildcards in the name it uploads: a name with them is not uploaded.
    if (!nombre_literal(local.fileName()))
        return falla(QStringLiteral("El nombre del archivo %1 no se puede subir por SFTP.").arg(local.fileName()));
    if (!carpeta_valida(archivo) || !carpeta_valida(carpeta))
        return falla(QStringLiteral("La carpeta del servidor SFTP no es válida: \"%1\".").arg(carpeta));
    const QString destino = con_barra(carpeta);
    // From the file's own folder (which the client does not expand), the file by its bare name.
    const QString ordenes = QStringLiteral("lcd ") + argumento(local.absolutePath()) + QStringLiteral("\nput ") +
                            argumento(local.fileName()) + QLatin1Char(' ') + argumento(destino) + QStringLiteral("\nquit\n");
    QProcess subida;
    const ResultadoSftp r = sesion(c, ordenes, subida);
    if (!r.ok) return r;
    if (!termino_bien(subida))
        return falla(QStringLiteral("No se pudo subir el archivo %1 a %2 del servidor SFTP %3: %4")
                         .arg(local.fileName(), destino, c.host.trimmed(), ultimas_lineas(subida.readAllStandardError())));
    return r;
}

std::optional<bool> Sftp::existe(const CuentaSftp &c, const QString &carpeta, const QString &nombre, QString *error)
{
    const auto falle = [error](const QString &t) -> std::optional<bool> {
        if (error) *error = t;
        return std::nullopt;
    };
    if (nombre.isEmpty() || !nombre_literal(nombre) || nombre.contains(QLatin1Char('/')) || !carpeta_valida(carpeta))
        return falle(QStringLiteral("La carpeta o el archivo del servidor SFTP no son válidos: \"%1\".").arg(con_barra(carpeta) + nombre));
    // The listing of the one name; "-" lets the session go on when the name is not there.
    const QString ordenes = QStringLiteral("-ls -1 ") + argumento(con_barra(carpeta) + nombre) + QStringLiteral("\nquit\n");
    QProcess lista;
    const ResultadoSftp r = sesion(c, ordenes, lista);
    if (!r.ok) return falle(r.error);
    if (!termino_bien(lista))
        return falle(QStringLiteral("No se pudo consultar la carpeta %1 del servidor SFTP %2: %3")
                         .arg(con_barra(carpeta), c.host.trimmed(), ultimas_lineas(lista.readAllStandardError())));
    // The client echoes its commands ("sftp> …"); a listed name is a line of its own.
    for (const QByteArray &l : lista.readAllStandardOutput().split('\n')) {
        const QString linea = QString::fromUtf8(l).trimmed();
        if (linea.startsWith(QLatin1String("sftp>"))) continue;
        if (linea == nombre || linea.endsWith(QLatin1Char('/') + nombre)) return true;
    }
    return false;
}
