// The demo's stock accounts, which depend on the generated catalogue: the inventory account
// of every group, which the entry posting debits.

#include "db/schema.h"
#include "platform/fbconnection.h"

namespace {
void cuentas_grupos(FbConnection &conn, const DemoData::Options &)
{
    conn.execute(QStringLiteral("UPDATE GRUPO SET GRUP_CTAINVENT = '143505' WHERE GRUP_CTAINVENT IS NULL"));
}

static RegistroDemo registro(510, &cuentas_grupos);
} // namespace
