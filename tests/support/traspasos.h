/*
 * Turns a field's text name into a pointer to the live QString in one of the global data modules,
 * so that a caller can read or set it in place. Fixed names are looked up in a table, while
 * "slot." names carry a number and go straight to the main module. Modules are touched only during
 * a lookup, and the one named must exist by then.
 */
#pragma once
// The hand-over fields a window's caller sets before opening it (the id of the document a viewer
// shows, the code a consult starts on), by the names the walk driver and the window robot use:
// "fdmcxp.id_notacredito", or "slot.21" for a document kind's slot.

#include "accounting/dmcnt.h"
#include "catalog/dmart.h"
#include "invoicing/dmfact.h"
#include "parties/dmter.h"
#include "payables/dmcja.h"
#include "payables/dmcxp.h"
#include "purchases/dmcmp.h"
#include "receivables/dmbnc.h"
#include "receivables/dmcar.h"
#include "shell/dm.h"

#include <QString>

namespace Traspasos {
struct Campo
{
    const char *nombre;
    // A function and not a stored address, because the table may be initialised before the modules
    // exist. The lambdas capture nothing, which is what lets them convert to this plain pointer.
    QString *(*ref)();
};
// Entries with parentheses call an accessor that returns a reference, the others name a data
// member; both give the address of the field itself, not of a copy. The order is free, but names
// must be unique since the first match wins.
inline const Campo kCampos[] = {
    {"fdmfact.factura_imprimir", [] { return &fdmfact->factura_imprimir; }},
    {"fdmfact.id_factura_compra", [] { return &fdmfact->id_factura_compra(); }},
    {"fdmfact.id_devolucion", [] { return &fdmfact->id_devolucion(); }},
    {"fdmfact.id_devolucion_compra", [] { return &fdmfact->id_devolucion_compra(); }},
    {"fdmcmp.id_orden", [] { return &fdmcmp->id_orden(); }},
    {"fdmcmp.id_remision", [] { return &fdmcmp->id_remision(); }},
    {"fdmcmp.id_factura", [] { return &fdmcmp->id_factura(); }},
    {"fdmcmp.id_devolucion", [] { return &fdmcmp->id_devolucion(); }},
    {"fdmcxp.id_notacredito", [] { return &fdmcxp->id_notacredito(); }},
    {"fdmcxp.id_notadebito", [] { return &fdmcxp->id_notadebito(); }},
    {"fdmcxp.id_anticipo", [] { return &fdmcxp->id_anticipo; }},
    {"fdmcxp.id_aplicacion", [] { return &fdmcxp->id_aplicacion; }},
    {"fdmcja.id_recibo_provisional", [] { return &fdmcja->id_recibo_provisional; }},
    {"fdmcja.id_egreso", [] { return &fdmcja->id_egreso(); }},
    {"fdmcja.id_recibo", [] { return &fdmcja->id_recibo; }},
    {"fdmbnc.id_consignacion", [] { return &fdmbnc->id_consignacion(); }},
    {"fdmcar.id_nota_debito", [] { return &fdmcar->id_nota_debito; }},
    {"fdmcar.id_nota_credito", [] { return &fdmcar->id_nota_credito; }},
    {"fdmcar.id_aplicacion", [] { return &fdmcar->id_aplicacion; }},
    {"fdmcar.id_anticipo", [] { return &fdmcar->id_anticipo; }},
    {"fdmcar.id_devolucion_cheque", [] { return &fdmcar->id_devolucion_cheque; }},
    {"fdmter.nit_consulta", [] { return &fdmter->nit_consulta; }},
    {"fdmter.sucursal_documentos", [] { return &fdmter->sucursal_documentos; }},
    {"fdm.tipo_documento", [] { return &fdm->tipo_documento; }},
    {"fdm.tipo_destino", [] { return &fdm->tipo_destino; }},
    {"fdm.fecha_corte", [] { return &fdm->fecha_corte; }},
    {"fdmter.nota_seleccionada", [] { return &fdmter->nota_seleccionada; }},
    {"fdmter.redencion_seleccionada", [] { return &fdmter->redencion_seleccionada; }},
    {"fdmcnt.comprobante_editar", [] { return &fdmcnt->comprobante_editar; }},
    {"fdmcnt.cuenta_elegida", [] { return &fdmcnt->cuenta_elegida; }},
    {"fdm.articulo_consulta", [] { return &fdm->articulo_consulta; }},
    {"fdmart.bodega_existencia", [] { return &fdmart->bodega_existencia; }},
};

// The field of that name; nullptr when there is none.
inline QString *campo(const QString &nombre)
{
    // "slot.21" loses its five-character prefix and asks for slot 21. Text that is no number
    // converts to 0.
    if (nombre.startsWith(QLatin1String("slot."))) return &fdm->id_documento_slot(nombre.mid(5).toInt());
    for (const Campo &c : kCampos)
        if (nombre == QLatin1String(c.nombre)) return c.ref();
    return nullptr;
}
} // namespace Traspasos
