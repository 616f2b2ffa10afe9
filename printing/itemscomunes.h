#pragma once
// Item names every document print knows the same way: the company (the user's branch name in
// place of the company's when the user has a branch), the user, the page number and the
// document's registration in the audit trail.

#include "printing/motorimpresion.h"

#include <optional>

class FbConnection;

namespace ItemsComunes {
// The value of a shared name for document (tipo, id) on page pagina; nullopt for other names.
std::optional<Valor> valor(const QString &nombre, FbConnection &conn, int tipo, qint64 id, int pagina);
} // namespace ItemsComunes
