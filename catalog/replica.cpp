#include "catalog/replica.h"

QList<TReplica::Compania> TReplica::companias_activas() { return {}; }
QString TReplica::base_compania(const Compania &c) { return c.servidor + QStringLiteral("/datos/") + c.codigo + QStringLiteral("/velmora.fdb"); }
bool TReplica::conecte(const QString &) { return false; }
bool TReplica::replicar_movimientos() { return false; }
QString TReplica::base_existencias() { return {}; }
void TReplica::encole(qint64, const QString &, const QString &, const QString &, const QString &) {}
