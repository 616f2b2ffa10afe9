#pragma once
// Opens a registered window as its caller does, for the window robot and the opening benchmark:
// a menu or button entry through the main window; a document kind's view, consult or print
// window with the kind's first demo document in its slot; the rest with the hand-over of a short
// table (in the walk driver's vocabulary). A dialog runs modally, as its callers wait for it.

#include "tests/support/traspasos.h"
#include "platform/windowregistry.h"
#include "shell/menus.h"
#include "shell/tipodocumento.h"
#include "shell/ui/principal.h"
#include "shell/ui/ventanas.h"

#include <QDialog>
#include <QMdiArea>
#include <functional>

namespace AbreVentana {

// How a window is opened when no menu entry opens and no document kind describes: the hand-over
// its caller sets first (a field of the walk driver's vocabulary) and the demo document's value.
struct Traspaso
{
    const char *clase;
    const char *campo; // Traspasos::campo name
    const char *valor; // SQL giving the value on the demo company
};
inline const Traspaso kTraspasos[] = {
    {"Tfconsnotadebicar", "fdmcar.id_nota_debito", "SELECT MIN(NDCL_ID) FROM NOTAS_DEBITO_CLIENTES"},
    {"Tfconsnotacredcar", "fdmcar.id_nota_credito", "SELECT MIN(NCCL_ID) FROM NOTAS_CREDITO_CLIENTES"},
    {"TfaplicacionCaR", "fdmcar.id_aplicacion", "SELECT MIN(APCL_ID) FROM APLICACION_CLIENTE"},
    {"Tfconsanticipocar", "fdmcar.id_anticipo", "SELECT MIN(ANCL_ID) FROM ANTICIPOS_CLIENTE"},
    {"Tfconsdevolucioncheque", "fdmcar.id_devolucion_cheque", "SELECT MIN(DVCH_ID) FROM DEVOLUCION_CHEQUES"},
    {"Tfconsaplicacxp", "fdmcxp.id_aplicacion", "SELECT MIN(APPR_ID) FROM APLICACION_PROVEEDOR_DETALLE"},
    {"Tfconsrecicaja", "fdmcja.id_recibo", "SELECT MIN(RECA_ID) FROM RECIBOS_CAJA"},
    {"Tfedtmovimien", "fdmcnt.comprobante_editar", "SELECT MIN(ENCO_CONSEC) FROM COMPROBANTE_ENCABEZADO"},
    {"Tfmodnotacliente", "fdmter.nota_seleccionada", "SELECT MIN(NOCL_ID) FROM NOTAS_CLIENTES"},
    {"Tfmodtercero", "fdmter.nit_consulta", "SELECT MIN(TERC_NIT) FROM TERCEROS"},
    {"Tfmodcliente", "fdmter.nit_consulta", "SELECT MIN(TERC_NIT) FROM CLIENTES"},
    {"Tfmodproveedor", "fdmter.nit_consulta", "SELECT MIN(TERC_NIT) FROM PROVEEDORES"},
    {"Tfmodcuenta", "fdmcnt.cuenta_elegida", "SELECT MIN(CUEN_COD) FROM CUENTAS"},
    {"Tfmodcuentaniif", "fdmcnt.cuenta_elegida", "SELECT MIN(CUEN_COD) FROM CUENTAS_NIIF"},
    {"Tfconsrediptos", "fdmter.redencion_seleccionada", "SELECT MIN(PTRE_ID) FROM PUNTOS_REDENCION WHERE PTRE_ID > 0"},
    {"Tfconsrediptosv", "fdmter.redencion_seleccionada", "SELECT MIN(PTVR_ID) FROM PUNTOS_VEND_REDENCION WHERE PTVR_ID > 0"},
    // The plan capture and the plan search hand the saved plan to its consolidated plan.
    {"Tfplanprcons", "slot.27", "SELECT MIN(PLPR_ID) FROM PLAN_PRODUCCION"},
    // The inventory order capture hands its destination warehouse to the suggested order.
    {"Tfordensugeridainv", "fdmart.bodega_existencia", "SELECT MIN(BODE_COD) FROM BODEGA"},
};

// The menu entry that opens the class, if any.
inline const EntradaMenu *entrada_de(const QString &clase)
{
    for (const auto *l : {&Tmenus::principal(), &Tmenus::superiores(), &Tmenus::izquierdos(), &Tmenus::mantenimiento()})
        for (const EntradaMenu &e : *l)
            if (e.clase == clase && e.accion.isEmpty()) return &e;
    return nullptr;
}

// A document kind's view, consult or print window gets the kind's first demo document in the
// kind's slot, as the kind's search hands it over.
inline bool traspase_por_tipo(const QString &clase)
{
    for (const TipoDocumento *t : TipoDocumento::todos()) {
        const bool vista = clase == t->ventana_vista || clase == t->ventana_consulta, impresion = clase == t->ventana_impresion;
        if ((!vista && !impresion) || t->encabezado.isEmpty() || t->columna_id.isEmpty()) continue;
        QString id;
        try {
            id = fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 %1 FROM %2 ORDER BY 1").arg(t->columna_id, t->encabezado)).toString();
        } catch (const std::exception &) {
            continue;
        }
        if (id.isEmpty()) continue;
        t->id() = id;
        return true;
    }
    return false;
}

// Sets the hand-over the class needs; false when its field is unknown.
inline bool traspase(const QString &clase)
{
    for (const Traspaso &t : kTraspasos) {
        if (clase != QLatin1String(t.clase)) continue;
        QString *c = Traspasos::campo(QLatin1String(t.campo));
        if (!c) return false;
        *c = fdm->Velmora.scalar(QString::fromUtf8(t.valor)).toString();
        return true;
    }
    traspase_por_tipo(clase);
    return true;
}


// Opens the class; `espere` lets posted events run between the steps. False when the class needs
// a hand-over whose field is unknown.
inline bool abra(const QString &clase, Tfprincipal &ventana, const std::function<void()> &espere)
{
    if (const EntradaMenu *e = entrada_de(clase)) {
        ventana.ejecute_entrada(*e);
        return true;
    }
    if (!traspase(clase)) return false;
    // A dialog is waited for by its callers; any other window opens as a child.
    QWidget *creada = WindowRegistry::instance().create(clase, nullptr);
    const bool es_dialogo = qobject_cast<QDialog *>(creada) != nullptr;
    delete creada;
    espere();
    // Creating it may have used the hand-over: it is set again.
    if (!traspase(clase)) return false;
    Ventanas::abra(clase, ventana.area(), es_dialogo ? Ventanas::modal() : Ventanas::Apertura{});
    return true;
}

} // namespace AbreVentana
