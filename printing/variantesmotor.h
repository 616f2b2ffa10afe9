#pragma once
// The engine as each family of print forms runs it: only options differ, the engine is one.
// A form takes its family's options and adds its own (stamps, zero setting, memo setting).

#include "printing/motorimpresion.h"

namespace VariantesMotor {

// Stock, inventory and production documents: header, detail, accounting block of the local
// and of the NIIF chart, closing; an item without length prints nothing; exact cuts.
inline OpcionesMotor inventario()
{
    OpcionesMotor o;
    o.secciones = {Seccion::Encabezado, Seccion::Detalle, Seccion::ContableC, Seccion::ContableN, Seccion::Cierre};
    o.cortar_y_justificar = false;
    return o;
}

// What the stock, inventory and production prints differ by besides their rows and item names.
struct VarianteInventario
{
    bool contabilidad = true;            // the voucher's lines of both books are printed
    bool cuenta_copias = true;           // a completed print counts a copy (INCREMENTE_NROCOPIA)
    bool prefijo_base = true;            // F10 prints with the layout of prefix "0000"
    bool compania_sucursal = true;       // company name, address and phones of the user's branch
    bool dibujos_solo_encabezado = false; // drawings in the header passes only, never per line
    bool logo_tamano_propio = false;     // the logo at its own size, not in a DAFO_LONG square
    bool vista_propia = false;           // the program's preview titled with the report, else the engine's
    bool impresora_por_nombre = false;   // the layout's printer is the printer's own name, also with previews
};

// Cost change: both books' posting, no copy count, the company's own data, F10 with "0000".
inline VarianteInventario cambio_costo()
{
    VarianteInventario v;
    v.cuenta_copias = false;
    v.compania_sucursal = false;
    return v;
}

// Reservation: no posting, F10 not offered, the copy counted, the branch's data, the program's
// preview titled with the report.
inline VarianteInventario reserva()
{
    VarianteInventario v;
    v.contabilidad = false;
    v.prefijo_base = false;
    v.vista_propia = true;
    return v;
}

// The engine's part of a stock print's variant: sections and per-line drawings.
inline void aplique(OpcionesMotor &o, const VarianteInventario &v)
{
    if (!v.contabilidad) {
        o.secciones.removeAll(Seccion::ContableC);
        o.secciones.removeAll(Seccion::ContableN);
    }
    if (v.dibujos_solo_encabezado) o.repetir_elementos = false;
}

inline OpcionesMotor inventario(const VarianteInventario &v)
{
    OpcionesMotor o = inventario();
    aplique(o, v);
    return o;
}

// What the receivables prints differ by besides their rows and item names: the module of their
// copy-count and waiting keys ("CAJA" for receipts and returned cheques, "CARTERA" for notes,
// applications and advances) and whether the form waits for further copies.
struct VarianteDocumento
{
    QString modulo = QStringLiteral("CAJA");
    bool cuenta_copias = true;
    // The form stays open after a print when (modulo, "DOCUMENTOS", this key) is "SI"; empty:
    // it always closes.
    QString clave_espera = QStringLiteral("ESPERAR PARA IMPRIMIR VARIAS COPIAS DEL DOCUMENTO");
};

// The stock entry draws its lines black, one pixel wide.
inline OpcionesMotor entrada()
{
    OpcionesMotor o = inventario();
    o.pluma_lineas = 1;
    return o;
}

// Sales invoice: items by DAFO_POSY, "PASAN" at "TOTAL FACTURA" (else "TOTAL A PAGAR") moved
// with the anchor's line shift, the accounting block "A", word cut and justification, an item
// without length prints its whole text, zeros only by setting.
inline OpcionesMotor factura(bool imprimir_ceros)
{
    OpcionesMotor o;
    o.secciones = {Seccion::Encabezado, Seccion::Detalle, Seccion::ContableA, Seccion::Cierre};
    o.datos_por_posy = true;
    o.anclas_pasan = {QStringLiteral("TOTAL FACTURA"), QStringLiteral("TOTAL A PAGAR")};
    o.pasan_con_posyvar = true;
    o.sin_longitud_nada = false;
    o.imprimir_ceros = imprimir_ceros;
    o.memo_siempre_pagina = true;
    return o;
}

// Delivery order by warehouse: the invoice's rules without its accounting block; the items in
// the layout's order.
inline OpcionesMotor orden_entrega(bool imprimir_ceros)
{
    OpcionesMotor o = factura(imprimir_ceros);
    o.secciones = {Seccion::Encabezado, Seccion::Detalle, Seccion::Cierre};
    o.datos_por_posy = false;
    return o;
}

// The one-page documents printed with an invoice (withholding certificates, raffle tickets,
// delivery voucher): one header pass, items cut and justified, an item without length prints
// its whole text, zeros only by setting.
inline OpcionesMotor anexo_factura(bool imprimir_ceros)
{
    OpcionesMotor o;
    o.secciones = {Seccion::Encabezado};
    o.sin_longitud_nada = false;
    o.imprimir_ceros = imprimir_ceros;
    o.memo = false;
    return o;
}

// Sales orders, quotes, remissions, pending deliveries, returns: "PASAN" at "TOTAL FACTURA" without
// shift, detail items whatever their DAFO_LIQUIDA, zeros only by setting.
inline OpcionesMotor ventas(bool imprimir_ceros)
{
    OpcionesMotor o;
    o.anclas_pasan = {QStringLiteral("TOTAL FACTURA")};
    o.detalle_ignora_liquida = true;
    o.imprimir_ceros = imprimir_ceros;
    o.cortar_y_justificar = false;
    return o;
}

// Receivables, purchase orders, supplier remissions and payables documents: header,
// detail with the per-line drawings and DAFO_LIQUIDA honoured (the vocabulary may give several
// row sources walked in step), closing; exact cuts.
inline OpcionesMotor documentos()
{
    OpcionesMotor o;
    o.cortar_y_justificar = false;
    return o;
}

// Bank deposit, a member of the purchases and payables prints: its items counted from 1 with no
// repeated drawings and whatever their DAFO_LIQUIDA, the deposit's voucher in both books with its
// own count, closing drawings whose extent grows with the line offset, "TOTAL" moved with it.
inline OpcionesMotor consignacion()
{
    OpcionesMotor o = documentos();
    o.secciones = {Seccion::Encabezado, Seccion::Detalle, Seccion::ContableC, Seccion::ContableN, Seccion::Cierre};
    o.detalle_desde = 1;
    o.repetir_elementos = false;
    o.detalle_ignora_liquida = true;
    o.extension_con_desplazamiento = true;
    o.siguen_lineas = {QStringLiteral("TOTAL")};
    return o;
}

// Customer application: header, the applied documents, their crossed documents in a pass of their
// own (the detail source `cruces`), closing.
inline OpcionesMotor aplicacion_cliente(int cruces)
{
    OpcionesMotor o = documentos();
    o.secciones = {Seccion::Encabezado, Seccion::Detalle, Seccion::Cruces, Seccion::Cierre};
    o.fuente_aparte = cruces;
    return o;
}

// Returned cheque: logo pass, one header pass over every row, then both accounting blocks.
inline OpcionesMotor cheque_devuelto()
{
    OpcionesMotor o = documentos();
    o.secciones = {Seccion::Logo, Seccion::Encabezado, Seccion::ContableC, Seccion::ContableN};
    o.por_liquidacion = false;
    return o;
}

// Purchase invoice and return: header, detail, both accounting blocks, closing.
inline OpcionesMotor compras()
{
    return inventario();
}

// Supplier notes: logo pass, header, both accounting blocks.
inline OpcionesMotor notas_proveedor()
{
    OpcionesMotor o = documentos();
    o.secciones = {Seccion::Logo, Seccion::Encabezado, Seccion::ContableC, Seccion::ContableN};
    return o;
}

// Customer debit and credit notes: one header pass over every element and item, then both
// accounting blocks; the annulled stamp ends at 1400 units across.
inline OpcionesMotor notas_cliente()
{
    OpcionesMotor o = documentos();
    o.secciones = {Seccion::Encabezado, Seccion::ContableC, Seccion::ContableN};
    o.por_liquidacion = false;
    o.ancho_marcas = 1400;
    return o;
}

// Accounting voucher: header, lines, closing; lines and boxes keep the pass pen; per-line drawing
// elements are not repeated; "PASAN" left of both "TOTAL DEBITOS" and "TOTAL CREDITOS".
inline OpcionesMotor comprobante()
{
    OpcionesMotor o = documentos();
    o.anclas_pasan = {QStringLiteral("TOTAL DEBITOS"), QStringLiteral("TOTAL CREDITOS")};
    o.pasan_en_todas = true;
    o.repetir_elementos = false;
    o.memo = false;
    return o;
}

// Label sheets: the company logo once, then one label per detail row from the start row and
// column; an item without length prints nothing; exact cuts.
inline OpcionesMotor rotulos(int fila_inicio, int col_inicio)
{
    OpcionesMotor o;
    o.secciones = {Seccion::Logo, Seccion::Rotulos};
    o.cortar_y_justificar = false;
    o.fila_inicio = fila_inicio;
    o.col_inicio = col_inicio;
    return o;
}

} // namespace VariantesMotor
