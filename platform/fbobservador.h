#pragma once
// Sees every cursor the data-access layer opens: the statement's text as sent to the engine, its
// input message and that message's layout. Benchmarks use it to replay the very statements of a
// path through the bare client, tests to count the statements a path runs.

#include <QByteArray>
#include <functional>
#include <vector>

namespace Firebird {
class IMessageMetadata;
}

using FbObservadorCursor =
    std::function<void(const QByteArray &sql, Firebird::IMessageMetadata *entrada, const std::vector<unsigned char> &mensaje)>;

// Installs (or, with an empty function, removes) the one observer of the process.
void fbObserveCursores(FbObservadorCursor observador);
