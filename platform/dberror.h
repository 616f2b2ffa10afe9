#pragma once
// A database error with the message texts that the error translator recognises.

#include <QString>
#include <QByteArray>
#include <exception>

class DbError : public std::exception
{
public:
    explicit DbError(QString message, long gdsCode = 0);
    const QString &message() const { return m_message; }
    long gdsCode() const { return m_gds; }
    // Another transaction holds or changed the same rows: an update conflict, a deadlock or a
    // lock time-out. The operation may be tried again.
    bool conflicto() const;
    const char *what() const noexcept override { return m_what.constData(); }

    // Prefix of every error that comes from the database driver.
    static QString driverPrefix() { return QStringLiteral("dbExpress Error: "); }
    // Prefix of an error raised while applying a dataset's changes (18 characters, so the
    // server's text starts at character 19).
    static QString applyPrefix() { return QStringLiteral("Error al aplicar: "); }

private:
    QString m_message;
    long m_gds;
    QByteArray m_what;
};

// Conversion and other program errors that are not database errors but reach the translator.
class AppError : public std::exception
{
public:
    explicit AppError(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};
