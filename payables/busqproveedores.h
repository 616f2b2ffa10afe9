#pragma once
// The rules of the creditor search (Tfbuscprove) on the customer search's core: the suppliers'
// query (by NIT, name, code or contact, inactive ones on request), the hub's actions with their
// rights and hand-over fields, and the deletion of the supplier role.

#include "parties/busqclientes.h"

class BusquedaProveedores : public BusquedaClientes
{
    Q_OBJECT
public:
    explicit BusquedaProveedores(QObject *parent = nullptr);

    // The statement for a text in a column (every typed value bound).
    static Consulta componga_proveedores(Columna columna, const QString &texto, bool cualquier_posicion, bool inactivos);
    Consulta consulta_de(const QString &texto) const override;
    // The hub needs no right to be shown again; activation only refreshes it.
    bool puede_activar() override { return true; }
    Resultado accion(Accion a) override;

    // F3 on a NIT, after its confirmation: drops the supplier role (its PROVEEDORES row and the
    // supplier flag) in one transaction, and the third party too when it has no other role. A
    // creditor with documents is refused with its message. True when something was deleted.
    bool elimine_proveedor(const QString &nit);
    static QString texto_con_documentos(const QString &nit)
    {
        return QStringLiteral("El acreedor con NIT ") + nit +
               QStringLiteral(" tiene documentos registrados; no se puede borrar.");
    }

private:
    bool acceso(int opcion);
};
