#pragma once
// Copies to related companies over the shared replication connection Tfdm.ConReplica: the
// active companies, the connection with the replication user and password, the queue row of a
// copy that could not be made, and the stock company that receives the stock documents.

#include <QList>
#include <QString>

class TReplica
{
public:
    struct Compania
    {
        QString codigo, nombre, servidor;
    };
    // Active rows of REPLICA_COMPANIA, in the table's order.
    static QList<Compania> companias_activas();
    // "<server>/datos/<code>/velmora.fdb" of a related company.
    static QString base_compania(const Compania &c);
    // Connects Tfdm.ConReplica to a database text with the replication user and password.
    static bool conecte(const QString &base);
    // Stock documents are copied into the stock company (the two settings and a company code).
    static bool replicar_movimientos();
    // The stock company's database text: the code itself when it holds ':', otherwise
    // <location>/datos/<code>/velmora.fdb; empty when no stock company is set.
    static QString base_existencias();
    // One row of REPLICA_ARTICULO_ESTADO, written at once.
    static void encole(qint64 id, const QString &codigo, const QString &cia, const QString &tipo, const QString &servidor);
};
