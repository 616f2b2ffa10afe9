#pragma once
// The retry of the copies queued in REPLICA_ARTICULO_ESTADO, by the kind the writer left: the
// article kinds send the whole article, groups, brands and manufacturers their writer's
// statements, and any other kind goes through the retry its area registered with the
// replication service. A row is marked done only when its copy went through.

#include "catalog/replica.h"

#include <QList>

class ClientDataSet;

class TErrreplica
{
public:
    enum class Resultado {
        Copiado,      // copied; the row is marked done
        Apagado,      // a catalog kind with "REPLICAR CAMBIOS EN ARTICULOS" off: nothing done, nothing said
        SinManejador, // a kind nobody knows how to send again: stays pending
        SinConexion,  // the database could not be opened: stays pending
        SinRegistro,  // the record is gone here: stays pending
        Rechazado,    // refused there (rolled back): stays pending
    };

    // The pending rows (RPAE_OK 'N'), oldest first.
    static QList<TReplica::FilaCola> pendientes();
    // The same rows as the window's data set reads them (its statement, set).
    static void prepare_pendientes(ClientDataSet &ds);
    // Retries one row; every outcome but Copiado and Apagado is said through the dialog service,
    // and `estado` shows the progress text while the copy runs.
    static Resultado reintente(const TReplica::FilaCola &fila, const std::function<void(const QString &)> &estado = {});
    // Kinds whose code is an article ("A", "U", "C", "P", "R"), or a bar code of one ("B").
    static bool de_articulo(const QString &tipo);
};
