#pragma once
// Sees every cursor the data-access layer opens: the statement's text as sent to the engine, its
// input message and that message's layout. Benchmarks use it to replay the very statements of a
// path through the bare client, tests to count the statements a path runs.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <mutex>
#include <vector>

namespace Firebird {
class IMessageMetadata;
}

using FbObservadorCursor =
    std::function<void(const QByteArray &sql, Firebird::IMessageMetadata *entrada, const std::vector<unsigned char> &mensaje)>;

// Installs (or, with an empty function, removes) the one observer of the process.
void fbObserveCursores(FbObservadorCursor observador);

// Counts, while it lives, every statement the data-access layer sends to the engine (cursors
// opened, statements executed, texts executed at once), by its text as the caller wrote it, and
// the transactions it starts (a statement outside any scope starts one of its own).
// Counters nest: each one living counts. With none living the layer pays one pointer test a
// statement.
class FbConteoSentencias
{
public:
    FbConteoSentencias();
    ~FbConteoSentencias();
    FbConteoSentencias(const FbConteoSentencias &) = delete;
    FbConteoSentencias &operator=(const FbConteoSentencias &) = delete;

    int total() const;
    int transacciones() const;
    // The statements whose text contains `fragmento` (compared without case).
    int veces(const QString &fragmento) const;
    QHash<QString, int> por_texto() const;
    void reinicie();

    // The layer's side: one statement sent.
    static void cuente(const QString &sql);
    static void cuente_transaccion();

private:
    mutable std::mutex m_mutex;
    QHash<QString, int> m_textos;
    int m_total = 0;
    int m_transacciones = 0;
    FbConteoSentencias *m_anterior = nullptr;
};
