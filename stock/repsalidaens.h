#pragma once
// "Repartir salida en ensambles": a saved exit spread over the assemblies of a prefix and a date
// range by the database's REPARTE_SALIDA, which then annuls the exit. The procedure refuses an
// unknown or annulled exit, or a range without assemblies, with its message.

#include <QDate>
#include <QStringList>
#include <functional>

class TRepSalidaEns
{
public:
    TRepSalidaEns();

    // Active prefixes of exits (12) and assemblies (15), of the user's branch and branch 0.
    QStringList prefijos_salida, prefijos_ensamble;
    // The current month.
    QDate desde, hasta;

    static QStringList prefijos(int tipo);
    // "F5:Recalcular": the procedure, with the notice shown while it runs; true when the exit was
    // spread (the window then closes, without a message).
    bool reparta(const QString &prefijo_salida, const QString &numero, const QString &prefijo_ensambles, const QDate &inicial,
                 const QDate &final_);
    int ensambles() const { return m_ensambles; }
    // Shown (true) while the procedure runs, hidden (false) after.
    std::function<void(bool)> aviso;

private:
    int m_ensambles = 0;
};
