#pragma once
// Item names every document print knows the same way: the company (the user's branch name in
// place of the company's when the user has a branch), the user, the page number and the
// document's registration in the audit trail.

#include "printing/motorimpresion.h"

#include <QDate>
#include <optional>

class FbConnection;

namespace ItemsComunes {
// The value of a shared name for document (tipo, id) on page pagina; nullopt for other names.
std::optional<Valor> valor(const QString &nombre, FbConnection &conn, int tipo, qint64 id, int pagina);
// "NOMBRE COMPANIA", "DIR COMPANIA" and "TELS COMPANIA" of the user's branch when the user has
// one (and it has the value), else of the company; nullopt for other names.
std::optional<Valor> compania_sucursal(const QString &nombre, FbConnection &conn);
// A date in letters, "dddd, mmmm d, yyyy" in Spanish; nothing for an empty date.
Valor fecha_letras(const QDate &fecha);
} // namespace ItemsComunes
