#pragma once
// Internal: turning the client library's status vectors into DbError.

#include "platform/dberror.h"
#include <firebird/Interface.h>

using FbThrow = Firebird::ThrowStatusWrapper;

// Builds the driver message for a failed call; keeps the phrases the translator reads.
DbError fbErrorFromStatus(const Firebird::IStatus *status);

// Clears the upper halves of the vector registers before a call into the database engine. Qt's
// string hashing leaves them in use (every QHash of text does), and while they are the engine's
// SSE code pays a state-transition penalty on each instruction: about 15 % of a row fetch. A no-op
// on processors without AVX.
inline void fbCleanVectorState()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
    if (avx) asm volatile("vzeroupper");
#endif
}

// Runs a client call and converts its failure into DbError.
template <typename F>
auto fbCall(F &&f) -> decltype(f(std::declval<FbThrow &>()))
{
    fbCleanVectorState();
    FbThrow status(Firebird::fb_get_master_interface()->getStatus());
    struct Dispose { FbThrow &s; ~Dispose() { s.dispose(); } } dispose{status};
    try {
        return f(status);
    } catch (const Firebird::FbException &e) {
        throw fbErrorFromStatus(e.getStatus());
    }
}
