#pragma once
// Runs SQL scripts in isql's dialect: statements end with the current terminator, which
// SET TERM changes (for procedures and triggers); comments are skipped; COMMIT is honoured.

#include <QString>
#include <QStringList>

class FbConnection;

class SqlScript
{
public:
    // Splits a script into statements (without terminators, SET TERM removed).
    static QStringList split(const QString &script);
    // Runs each statement in its own transaction; throws DbError naming the file and statement.
    static void run(FbConnection &conn, const QString &script, const QString &origin = {});
    static void runFile(FbConnection &conn, const QString &path);
};
