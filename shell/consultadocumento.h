#pragma once
// What every consult form of a saved document does the same way, whatever the document: the
// user's right to open it, the registration line of the audit trail and the annulment text (the
// id comes from the kind's slot, TipoDocumento::tome_documento). Stock, purchase, payables and
// sales views stand on it and add their own tables and figures.

#include <QString>
#include <QStringList>

namespace ConsultaDocumento {
// The right of module and option; false after the refusal message. Option 0: every user.
bool acceso(const QString &modulo, int opcion);
// The newest registration row of the document among the operations given: date, "-", the
// first 8 characters of the hour, "-", user, and with con_razon "-" and the reason. Empty when
// there is none.
QString registro(int tipo, qint64 id, const QStringList &operaciones = {QStringLiteral("I")}, bool con_razon = false);
// The annulment text of the document (reason, user, date).
QString razon_anulacion(int tipo, qint64 id);
} // namespace ConsultaDocumento
