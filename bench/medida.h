#pragma once
// What every benchmark line ends with: the process's peak memory so far, and the ratio of a
// path to its baseline measured in the same run.

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <sys/resource.h>

// Peak resident memory of this process, in MB.
inline double pico_memoria_mb()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

// The middle of the figures of several rounds.
inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

inline double razon(double ms, double base_ms)
{
    return base_ms > 0 ? ms / base_ms : 0;
}

// Milliseconds a program takes from its start to its exit (its output discarded); a failed run
// is told on standard error.
inline double tiempo_proceso(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.setStandardOutputFile(QStringLiteral("/dev/null"));
    p.setStandardErrorFile(QStringLiteral("/dev/null"));
    QElapsedTimer t;
    t.start();
    p.start(programa, args);
    p.waitForFinished(-1);
    const double ms = t.nsecsElapsed() / 1e6;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        std::fprintf(stderr, "%s ended with status %d\n", qPrintable(programa), p.exitCode());
    return ms;
}
