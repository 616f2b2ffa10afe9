/*
 * Walks a relative path one part at a time, taking each part's spelling from the folder listing
 * when an entry matches without regard to case. join and joinCreating share this walk and differ
 * only in making missing parents.
 */
#include "platform/apppath.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString resolve(const QString &base, const QString &relative, bool create)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString cur = base.isEmpty() ? QString() : QDir::cleanPath(base);
    for (int i = 0; i < parts.size(); ++i) {
        const QString &p = parts[i];
        QString next;
        QDir dir(cur.isEmpty() ? QStringLiteral(".") : cur);
        if (dir.exists()) {
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            for (const QString &e : entries) {
                // An exact match ends the search; without one, the last entry that differs only in
                // case is kept.
                if (e.compare(p, Qt::CaseInsensitive) == 0) {
                    next = e;
                    if (e == p) break;
                }
            }
        }
        if (next.isEmpty()) next = p;
        cur = cur.isEmpty() ? next : (cur == QLatin1String("/") ? cur + next : cur + QLatin1Char('/') + next);
        // The last part is left out: for a/b/c.txt only a and a/b are made.
        if (create && i + 1 < parts.size() && !QFileInfo::exists(cur)) QDir().mkpath(cur);
    }
    return cur;
}
} // namespace

QString AppPath::join(const QString &base, const QString &relative)
{
    return resolve(base, relative, false);
}

QString AppPath::joinCreating(const QString &base, const QString &relative)
{
    return resolve(base, relative, true);
}
