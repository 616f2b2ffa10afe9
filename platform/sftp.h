#pragma once
// One file uploaded to an SFTP server by OpenSSH's own client: `sftp -b -` started with an
// argument list (no shell), its commands written to its standard input, the account's private key
// (no password is written anywhere), the server's host key taken only when its SHA-256
// fingerprint equals the configured one and kept for the upload in a known-hosts file of its own,
// and the client's exit status read. Every failure comes back in the system's words.

#include <QByteArray>
#include <QString>
#include <optional>

struct CuentaSftp
{
    QString host;    // name or address
    int puerto = 22;
    QString usuario;
    QString llave;   // the private key file of the account
    // The server's host key as the provider gives it: "ssh-rsa 2048 " followed by the Base64
    // SHA-256 fingerprint ("SHA256:" before it and the Base64 padding are allowed).
    QString huella;
    int segundos = 30; // time-out of the key scan and the connection; the upload may take four times it
};

struct ResultadoSftp
{
    bool ok = false;
    QString error; // empty when ok
};

class Sftp
{
public:
    // Uploads `archivo` into the folder `carpeta` of the server (the file keeps its name).
    static ResultadoSftp suba(const CuentaSftp &cuenta, const QString &archivo, const QString &carpeta);
    // Whether the file `nombre` lies in the folder `carpeta` of the server; nullopt (with the
    // reason in `error`) when the server could not be asked.
    static std::optional<bool> existe(const CuentaSftp &cuenta, const QString &carpeta, const QString &nombre,
                                      QString *error = nullptr);
    // Installation setting of the time-out in seconds (default 30).
    static QString timeoutKey() { return QStringLiteral("SftpTimeout"); }
    static int timeoutSeconds();

    // The parts of a fingerprint setting: the key type ("ssh-rsa") and the SHA-256 digest;
    // an empty digest when the text is not a SHA-256 fingerprint.
    struct Huella
    {
        QString tipo;
        QByteArray sha256;
    };
    static Huella lea_huella(const QString &texto);
    // The SHA-256 fingerprint of a public key (its Base64 blob) as OpenSSH prints it:
    // "SHA256:" + Base64 without padding.
    static QString huella_de(const QByteArray &llave_base64);
    // A path as one argument of an sftp command: between double quotes, its quotes escaped.
    static QString argumento(const QString &ruta);
};
