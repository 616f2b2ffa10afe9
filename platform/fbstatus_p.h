#pragma once
// Internal: turning the client library's status vectors into DbError.

#include "platform/dberror.h"
#include <firebird/Interface.h>

using FbThrow = Firebird::ThrowStatusWrapper;

// Builds the driver message for a failed call; keeps the phrases the translator reads.
DbError fbErrorFromStatus(const Firebird::IStatus *status);

// Runs a client call and converts its failure into DbError.
template <typename F>
auto fbCall(F &&f) -> decltype(f(std::declval<FbThrow &>()))
{
    FbThrow status(Firebird::fb_get_master_interface()->getStatus());
    struct Dispose { FbThrow &s; ~Dispose() { s.dispose(); } } dispose{status};
    try {
        return f(status);
    } catch (const Firebird::FbException &e) {
        throw fbErrorFromStatus(e.getStatus());
    }
}
