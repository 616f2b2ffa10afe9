/*
 * Cuts a script into statements in one pass over its characters and gives them, in order, to a
 * connection. The splitter gathers text in a buffer; at each terminator the buffer either becomes
 * a statement or, if it is a SET TERM, changes the terminator for the rest of the script. The file
 * entry point decodes the script as UTF-8 and passes its path along to label errors.
 */
#include "platform/sqlscript.h"
#include "platform/fbconnection.h"

#include <QFile>
#include <QRegularExpression>

QStringList SqlScript::split(const QString &script)
{
    QStringList out;
    QString term = QStringLiteral(";");
    QString cur;
    const int n = script.size();
    int i = 0;
    auto flush = [&]() {
        QString s = cur.trimmed();
        cur.clear();
        if (s.isEmpty()) return;
        static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
        auto m = setTerm.match(s);
        // In "SET TERM ^ ;" the old ";" ends the text, so "SET TERM ^" arrives here and "^"
        // applies from then on; "SET TERM ; ^" switches back.
        if (m.hasMatch()) {
            term = m.captured(1);
            return;
        }
        out.append(s);
    };
    while (i < n) {
        QChar c = script[i];
        if (c == '\'' || c == '"') {
            int j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    // A doubled quote stays inside the literal: 'a'';b' is copied whole and its
                    // semicolon ends nothing.
                    if (j + 1 < n && script[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            cur += script.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (c == '-' && i + 1 < n && script[i + 1] == '-') {
            int j = script.indexOf('\n', i);
            if (j < 0) j = n;
            // The line break itself is left to be copied, so the words before and after the
            // comment stay apart.
            i = j;
            continue;
        }
        if (c == '/' && i + 1 < n && script[i + 1] == '*') {
            int j = script.indexOf(QStringLiteral("*/"), i + 2);
            i = j < 0 ? n : j + 2;
            continue;
        }
        if (script.mid(i, term.size()) == term) {
            // "SET TERM x ;" ends with the old terminator as well: handled by flush.
            flush();
            i += term.size();
            continue;
        }
        cur += c;
        ++i;
    }
    // The last statement may come without a terminator.
    flush();
    return out;
}

void SqlScript::run(FbConnection &conn, const QString &script, const QString &origin)
{
    const QStringList stmts = split(script);
    for (const QString &s : stmts) {
        if (s.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0 ||
            s.compare(QLatin1String("COMMIT WORK"), Qt::CaseInsensitive) == 0)
            continue;
        try {
            conn.executeImmediate(s);
        } catch (const DbError &e) {
            // The first failure ends the script; the engine's code is kept for callers that test
            // it.
            throw DbError(e.message() + QStringLiteral(" [") + origin + QStringLiteral(": ") + s.left(200) +
                              QStringLiteral("]"),
                          e.gdsCode());
        }
    }
}

void SqlScript::runFile(FbConnection &conn, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(DbError::driverPrefix() + QStringLiteral("Cannot read script ") + path);
    run(conn, QString::fromUtf8(f.readAll()), path);
}
