/*
 * Turns a Firebird status into a DbError carrying a readable text and the main error code.
 * fbErrorFromStatus formats the status, takes its first code and rewords the login and I/O cases;
 * conflicto later classifies that stored code.
 */
#include "platform/dberror.h"
#include "platform/fbstatus_p.h"

#include <ibase.h>
#include <QRegularExpression>

// The UTF-8 copy is built from m_message because the parameter has already been moved from, so
// m_message must stay declared before m_what.
DbError::DbError(QString message, long gdsCode)
    : m_message(std::move(message)), m_gds(gdsCode), m_what(m_message.toUtf8())
{
}

bool DbError::conflicto() const
{
    switch (m_gds) {
    case isc_deadlock:
    case isc_update_conflict:
    case isc_lock_conflict:
    case isc_lock_timeout:
        return true;
    default:
        return false;
    }
}

DbError fbErrorFromStatus(const Firebird::IStatus *status)
{
    char buf[2048];
    Firebird::fb_get_master_interface()->getUtilInterface()->formatStatus(buf, sizeof buf,
                                                                        const_cast<Firebird::IStatus *>(status));
    QString text = QString::fromLatin1(buf).trimmed();
    const intptr_t *v = status->getErrors();
    // The code sits in the element after isc_arg_gds; any other start gives 0, which keeps the
    // formatted text.
    long gds = (v && v[0] == isc_arg_gds) ? long(v[1]) : 0;

    QString msg;
    switch (gds) {
    case isc_login:
        msg = QStringLiteral("Your user name and password are not defined. Ask your database administrator to set up a Firebird login.");
        break;
    case isc_io_error: {
        // Firebird 3 says 'I/O error during "open" operation for file "x"': keep the file phrase.
        static const QRegularExpression re(QStringLiteral("for file \"([^\"]*)\""));
        auto m = re.match(text);
        QString file = m.hasMatch() ? m.captured(1) : QString();
        msg = QStringLiteral("I/O error for file \"%1\" %2").arg(file, text.section('\n', 1).replace('\n', ' '));
        break;
    }
    default:
        msg = text;
    }
    msg.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return DbError(DbError::driverPrefix() + msg.trimmed(), gds);
}
