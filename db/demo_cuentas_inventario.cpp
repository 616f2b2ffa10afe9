// The demo's stock accounts, which depend on the generated catalogue: the inventory account
// and the cost account of every group, which the entry posting debits and the exit posting
// credits and debits.

#include "db/schema.h"
#include "platform/fbconnection.h"

namespace {
void cuentas_grupos(FbConnection &conn, const DemoData::Options &)
{
    conn.execute(QStringLiteral("UPDATE GRUPO SET GRUP_CTAINVENT = '143505' WHERE GRUP_CTAINVENT IS NULL"));
    conn.execute(QStringLiteral("UPDATE GRUPO SET GRUP_CTACOSTOS = '613505' WHERE GRUP_CTACOSTOS IS NULL"));
}

static RegistroDemo registro(510, &cuentas_grupos);
} // namespace
