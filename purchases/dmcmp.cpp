/*
 * Holds what the purchase windows share: the current document ids, the table and key names of each
 * document, and the way to post them. A consult first obtains an interface through abre_interfaz
 * and then calls the posting method of its kind, which hands a procedure description, prepared
 * once, to Tcontabilizacion. The ids live in slots of fdm, so that module must exist before they
 * are used. The constructor publishes the instance and installs its suggestions target, and the
 * destructor undoes both.
 */
#include "purchases/dmcmp.h"

#include "accounting/contabilizacion.h"
#include "platform/fbconnection.h"
#include "printing/trabajoimpresion.h"
#include "shell/dm.h"
#include "shell/modulos.h"

Tfdmcmp *fdmcmp = nullptr;
VELMORA_REGISTER_DATAMODULE(13, Tfdmcmp, fdmcmp);

// These return references into fdm's slots, picked by document type, so an assignment through them
// changes the shared id.
QString &Tfdmcmp::id_factura() { return fdm->id_documento_slot(21); }
QString &Tfdmcmp::id_remision() { return fdm->id_documento_slot(22); }
QString &Tfdmcmp::id_devolucion() { return fdm->id_documento_slot(24); }
QString &Tfdmcmp::id_orden() { return fdm->id_documento_slot(23); }

Tfdmcmp::Tfdmcmp()
{
    fdmcmp = this;
    // The address of a member is handed over, so it must be withdrawn before this object goes
    // away.
    SugeridosCompra::instale(&destino_sugeridos);
}

Tfdmcmp::~Tfdmcmp()
{
    // Cleared only if it still points here, so destroying an older instance doesn't wipe out a
    // newer one.
    if (fdmcmp == this) fdmcmp = nullptr;
    // The destructor body runs before the members are destroyed, so the target is still alive
    // while it is being withdrawn.
    SugeridosCompra::retire(&destino_sugeridos);
}

const Tfdmcmp::Conjunto &Tfdmcmp::factura()
{
    // The values are positional: header table, detail table, document key and line-number column.
    // The other three sets follow the same order.
    static const Conjunto c{QStringLiteral("FACTURAS_COMPRA"), QStringLiteral("FACTURAS_COMPRAS_DETALLE"), QStringLiteral("FACO_ID"),
                            QStringLiteral("FCDE_ITEM")};
    return c;
}

const Tfdmcmp::Conjunto &Tfdmcmp::devolucion()
{
    static const Conjunto c{QStringLiteral("DEVOLUCIONES_COMPRAS"), QStringLiteral("DEVOLUCIONES_COMPRAS_DET"),
                            QStringLiteral("DVCO_ID"), QStringLiteral("DVCD_ITEM")};
    return c;
}

const Tfdmcmp::Conjunto &Tfdmcmp::remision()
{
    static const Conjunto c{QStringLiteral("REMISION_PROVEEDOR"), QStringLiteral("REMISION_PROVEEDOR_DET"), QStringLiteral("REPR_ID"),
                            QStringLiteral("RPVD_ITEM")};
    return c;
}

const Tfdmcmp::Conjunto &Tfdmcmp::orden()
{
    static const Conjunto c{QStringLiteral("ORDENES_COMPRA"), QStringLiteral("ORDENES_COMPRA_DETALLE"), QStringLiteral("ORDC_ID"),
                            QStringLiteral("OCDE_ITEM")};
    return c;
}

int Tfdmcmp::abre_interfaz(int tipo, const QString &prefijo, bool elegir)
{
    return Tcontabilizacion::abre_interfaz(QStringLiteral("INTERFAZ_COMPRAS"), QStringLiteral("INCO_ID"),
                                           QStringLiteral("INCO_NOMBRE"), tipo, prefijo, elegir);
}

// NIIF errors are read under the document's own type, like the local ones.
const ProcedimientoContable &Tfdmcmp::proc_facturac()
{
    static const ProcedimientoContable p = [] {
        // Starts from the general description of type 21 and replaces only the two error headings;
        // the static keeps the result for later postings.
        ProcedimientoContable r = Tcontabilizacion::procedimiento(21);
        r.encabezado_errores_niif = QStringLiteral("Se presentaron los siguientes errores en la contabilización NIIF: ");
        r.encabezado_errores = QStringLiteral("Se presentaron los siguientes errores en la contabilización 2649: ");
        return r;
    }();
    return p;
}

const ProcedimientoContable &Tfdmcmp::proc_devolucionc()
{
    static const ProcedimientoContable p = Tcontabilizacion::procedimiento(24);
    return p;
}

// The remission's errors are recorded under 24, the purchase return's type.
const ProcedimientoContable &Tfdmcmp::proc_remiprov()
{
    static const ProcedimientoContable p = [] {
        ProcedimientoContable r = Tcontabilizacion::procedimiento(22);
        // Changed after the description of 22 is fetched, so its other fields stay the
        // remission's; asking for 24 from the start would bring the return's instead.
        r.tipo = 24;
        return r;
    }();
    return p;
}

int Tfdmcmp::contabilice_facturac(int id, int interfaz, const QDate &fecha)
{
    return Tcontabilizacion::contabilice(proc_facturac(), id, interfaz, fecha);
}

int Tfdmcmp::contabilice_devolucionc(int id, int interfaz, const QDate &fecha)
{
    return Tcontabilizacion::contabilice(proc_devolucionc(), id, interfaz, fecha);
}

int Tfdmcmp::contabilice_remiprov(int id, int interfaz, const QDate &fecha)
{
    return Tcontabilizacion::contabilice(proc_remiprov(), id, interfaz, fecha);
}

QString Tfdmcmp::nombre_copia(int tipo, qint64 id)
{
    QString nombre;
    // The name is declared outside the guarded block, so it stays empty if the lookup assigns
    // nothing.
    FbConnection::guarded([&] { nombre = TrabajoImpresion::nombre_copia(fdm->Velmora, tipo, id); });
    return nombre;
}
