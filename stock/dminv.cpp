#include "stock/dminv.h"

#include "accounting/contabilizacion.h"
#include "shell/dm.h"
#include "shell/modulos.h"

TfdmInv *fdminv = nullptr;
VELMORA_REGISTER_DATAMODULE(6, TfdmInv, fdminv);

TfdmInv::TfdmInv()
{
    fdminv = this;
}

TfdmInv::~TfdmInv()
{
    if (fdminv == this) fdminv = nullptr;
}

QString &TfdmInv::slot(int tipo)
{
    return fdm->id_documento_slot(tipo);
}

const QList<DocumentoInventario> &TfdmInv::documentos()
{
    static const QList<DocumentoInventario> lista = {
        {11, "ENTRADAS", "ENTRADAS_DETALLE", "ENTR_ID", "ENTR_NUMERO", "CAMBIE_ID_ENTRADA", "CONTABIL_ENTRADA",
         "CONTABIL_ENTRADA_NIIF"},
        {12, "SALIDAS", "SALIDAS_DETALLE", "SALI_ID", "SALI_NUMERO", "CAMBIE_ID_SALIDA", "CONTABIL_SALIDA",
         "CONTABIL_SALIDA_NIIF"},
        {13, "TRASFERENCIAS", "TRASFERENCIAS_DETALLE", "TRAN_ID", "TRAN_NUMERO", "CAMBIE_ID_TRANSFER",
         "CONTABIL_TRASLAMERCANCIA", "CONTABIL_TRASMERC_NIIF"},
        {14, "AJUSTES", "AJUSTES_DETALLE", "AJUS_ID", "AJUS_NUMERO", "CAMBIE_ID_AJUSTEINV", "CONTABIL_AJUSTE",
         "CONTABIL_AJUSTE_NIIF"},
        {15, "ENSAMBLES", "ENSAMBLES_DETALLE", "ENSA_ID", "ENSA_NUMERO", "CAMBIE_ID_ENSAMBLE", "CONTABIL_ENSAMBLE",
         "CONTABIL_ENSAMBLE_NIIF"},
        {16, "DESENSAMBLES", "DESENSAMBLES_DETALLE", "DESE_ID", "DESE_NUMERO", "CAMBIE_ID_DESENSAMBLE",
         "CONTABIL_DESENSAMBLE", "CONTABIL_DESENSAMBLE_NIIF"},
        {17, "RESERVAS", "RESERVAS_DETALLE", "RESE_ID", "RESE_NUMERO", "CAMBIE_ID_RESERVA", {}, {}},
        {18, "ORDENES_INVENTARIO", "ORDENINVENTARIO_DETALLE", "ORIN_ID", "ORIN_NUMERO", "CAMBIE_ID_ORDENMCIA", {}, {}},
        {10, "CAMBIO_COSTO", "CAMBIO_COSTOS_DET", "CACO_ID", "CACO_NUMERO", "CAMBIE_ID_CAMBCOSTO", "CONTABIL_CAMBCOSTO",
         "CONTABIL_CAMBCOSTO_NIIF"},
        {19, "PRODUCCION_ORDEN", "PRODUCCION_ORDEN_DETALLE", "PROR_ID", "PROR_NUMERO", "CAMBIE_ID_ORDENPROD",
         "CONTABIL_PRODUCCION", "CONTABIL_PRODUCCION_NIIF"},
        {20, "PRODUCCION_ENTRADA_ENC", "PRODUCCION_ENTRADA_DET", "PRDE_ID", "PRDE_NUMERO", "CAMBIE_ID_PRODENT",
         "CONTABIL_PRODUCCION_ENT", "CONTABIL_PRODENT_NIIF"},
        {28, "PRODUCCION_SALIDA_ENC", "PRODUCCION_SALIDA_DET", "PRSA_ID", "PRSA_NUMERO", "CAMBIE_ID_PRODSAL",
         "CONTABIL_PRODUCCION_SAL", "CONTABIL_PRODSAL_NIIF"},
        {29, "PRODUCCION_DEVOLUCION", "PRODUCCION_DEVOLUCION_DET", "PRDD_ID", "PRDD_NUMERO", "CAMBIE_ID_PRODDEV",
         "CONTABIL_PRODUCCION_DEV", "CONTABIL_PRODDEV_NIIF"},
        {27, "PLAN_PRODUCCION", "PLAN_PRODUCCION_DET", "PLPR_ID", "PLPR_NUMERO", "CAMBIE_ID_PLANPROD", {}, {}},
    };
    return lista;
}

const DocumentoInventario *TfdmInv::documento(int tipo)
{
    for (const DocumentoInventario &d : documentos())
        if (d.tipo == tipo) return &d;
    return nullptr;
}

int TfdmInv::nuevo_id(int tipo)
{
    const DocumentoInventario *d = documento(tipo);
    if (!d) return 0;
    // The procedure name comes from the fixed table above, never from input.
    return fdm->Velmora.scalar(QStringLiteral("SELECT ID FROM %1").arg(d->procedimiento_id)).toInt();
}

int TfdmInv::abre_interfaz(int tipo, const QString &prefijo, bool elegir)
{
    return Tcontabilizacion::abre_interfaz_inventario(tipo, prefijo, elegir);
}

ProcedimientoContable TfdmInv::procedimiento(int tipo)
{
    ProcedimientoContable p;
    p.tipo = tipo;
    if (const DocumentoInventario *d = documento(tipo)) {
        p.local = d->contabil_local;
        p.niif = d->contabil_niif;
    }
    return p;
}

int TfdmInv::contabilice(int tipo, int id, int interfaz, const QDate &fecha)
{
    const ProcedimientoContable p = procedimiento(tipo);
    if (p.local.isEmpty()) {
        fdm->mostrar_contabilizacion = false;
        return 0;
    }
    return Tcontabilizacion::contabilice(p, id, interfaz, fecha);
}

QString TfdmInv::nombre_copia(int tipo, qint64 id)
{
    try {
        const QVariantList r = fdm->Velmora.selectRow(QStringLiteral("SELECT * FROM NRO_COPIA(?, ?)"), {tipo, id});
        return r.isEmpty() || !r.value(0).isValid() ? QString() : r.value(0).toString();
    } catch (const DbError &e) {
        fdm->ManejarError(e.message());
        return QString();
    }
}
