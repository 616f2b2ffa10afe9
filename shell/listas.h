#pragma once
// The pick lists the windows show, as code and name pairs read by the cores (the windows hold no
// SQL), and the opening of an inquiry's data set on the company connection.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

class ClientDataSet;
class FbConnection;

struct ParCodigo
{
    QVariant codigo;
    QString nombre; // trimmed; empty for a NULL name
};
using ParesCodigo = QList<ParCodigo>;

namespace Listas {
enum class Orden { Codigo, Nombre };

// The pairs of a two-column statement (code, name), read by a core; the names trimmed.
ParesCodigo lea(FbConnection &conn, const QString &sql, const QVariantList &params = {});
ParesCodigo lea(const QString &sql, const QVariantList &params = {});
// "code<separador>name", as the lists of codes show them.
QString rotulo(const ParCodigo &par, const QString &separador);

// Branches (SUCURSALES): every one, or without the head office (id 0).
ParesCodigo sucursales(Orden orden = Orden::Codigo, bool sin_principal = false);
// The users of the company (COMPANIA_USUARIO, on the general connection), empty when that
// connection is not open.
ParesCodigo usuarios_compania(const QString &compania);

// The inventory document types (TIPO_DOCUMENTO of the inventory module that move stock), by name.
ParesCodigo tipos_documento_inventario();

// A data set with no rows of its own, for fields the window adds and fills.
void prepare_en_memoria(ClientDataSet &ds);
// A data set's statement and parameters, set for the window to open it when it chooses.
void prepare(ClientDataSet &ds, const QString &sql, const QVariantList &params = {});
// An inquiry's data set on the company connection, read whole: false when the engine refused it
// (the message shown).
bool abra(ClientDataSet &ds, const QString &sql, const QVariantList &params = {});
} // namespace Listas
