/*
 * Prints the part of a sales invoice that one warehouse delivers, by narrowing what the invoice
 * print already does. The warehouse code given at construction limits the rows and also picks the
 * layout of type 331. While the job runs, encabezado and detalle turn away names outside the
 * order's two lists, let ImprFactura work out the rest and then adjust only the type of the value.
 * The header reads its values from the loaded rows, so cargue has to run before imprima_orden.
 */
#include "invoicing/ordenentrega.h"

#include "platform/fbconnection.h"
#include "printing/variantesmotor.h"

OrdenEntrega::OrdenEntrega(FbConnection &conn, qint64 id, const QString &bodega_orden) : ImprFactura(conn, id)
{
    // Set before cargue runs, because the rows are limited by it; opciones and imprima_orden later
    // pass the same code as layout prefix, so it must be written exactly as the layout has it.
    bodega = bodega_orden;
    // The additional description and the serials print as one text on an order.
    descripcion_memo = false;
}

const QStringList &OrdenEntrega::items_encabezado_orden()
{
    // The lambda runs once, on the first call, and every later call returns a reference to the
    // same list, so callers must not expect it to change during a run.
    static const QStringList l = [] {
        QStringList n{
            "PREFIJO", "NUMERO", "NUMERO BARRAS", "NUMERO COMPLETO BARRAS", "FECHA", "VENCE", "DIAS VENCE",
            "CONTADO CREDITO", "FECHA ENTREGA", "FECHA LETRAS", "VENCE LETRAS", "ENTREGA LETRAS", "COTIZACION", "PEDIDO",
            "REMISION", "VALE", "FACTURAS MARCA", "HORA REGISTRO", "PAGINAS TOTALES", "NUMERO PAGINA", "NOMBRE COPIA",
            "FECHA INICIAL", "FECHA FINAL", "COMISION_PORCENTAJE", "COMISION_MONTO", "NIT", "NIT BARRAS", "DV",
            "TERCERO NOMBRE", "CLIENTE NOMBRE", "CLIENTE SUCURSAL", "CLIENTE CODIGO", "TERCERO DIRECCION",
            "TERCERO CIUDAD", "TERCERO TELEFONO", "TERCERO CONTACTO", "TERCERO FAX", "TERCERO CELULAR", "ZONA CODIGO",
            "ZONA NOMBRE", "REFERENCIA CLIENTE", "REFERENCIA NOMBRE", "REFERENCIA DIRECCION", "REFERENCIA CIUDAD",
            "REFERENCIA TELEFONO", "REFERENCIA TRANSACCION", "DESPACHAR A", "TRANSPORTADOR", "VENDEDOR",
            "NOMBRE VENDEDOR", "PUNTO DE VENTA", "NOMBRE PUNTO VENTA", "BODEGA", "NOMBRE BODEGA", "OBSERVACIONES",
            "TOTAL FACTURA LETRAS", "TOTAL A PAGAR LETRAS", "TOTAL NETO LETRAS", "NOMBRE USUARIO", "CODIGO USUARIO",
            "NOMBRE COMPANIA", "DIR COMPANIA", "TELS COMPANIA", "NIT COMPANIA", "ENCABEZA COMPANIA", "SUBTOTAL",
            "INGRESOS DE TERCEROS", "INGRESOS PROPIOS", "SUBTOTAL SIN IMPTOS", "SUBTOTAL NETO",
            "SUBTOTAL MAS DESCUENTO ITEM", "DESCUENTO PIE MONTO", "VALOR ADICIONAL", "IVA TOTAL", "SALDO FACTURA",
            "DECRETO 2799", "RETEFUENTE MONTO", "RETENCION IVA MONTO", "RETENCION ICA MONTO", "RETENCION CREE MONTO",
            "VALOR EXTRA", "TOTAL SIN EXTRA", "ANTICIPO", "RETEGARANTIA", "TOTAL FACTURA", "TOTAL A PAGAR", "TOTAL NETO",
            "TOTAL CONSUMO", "BASE INALC", "TOTAL INALC", "TOTAL AHORRO", "TOTAL BASE", "SUMA DESCUENTOS ITEM",
            "DESCUENTO 1 ITEM", "DESCUENTO 2 ITEM", "DESCUENTO 3 ITEM", "TOTAL DESCUENTOS ITEM", "SUMA EXENTOS",
            "SUMA GRAVADOS", "SUMA DESCUENTO 1", "SUMA DESCUENTO 2", "SUMA DESCUENTO 3", "SUMA DESCUENTOS 123",
            "RECIBIDO", "CAMBIO", "DESCUENTO PIE PORCENTAJE", "RETEFUENTE PORCENTAJE", "RETENCION IVA PORCENTAJE",
            "RETENCION ICA PORCENTAJE", "RETENCION CREE PORCENTAJE", "PESO FACTURA", "SUMA CANTIDADES", "SUMA CAJAS",
            "SUMA PRINCIPALES", "SUMA ALTERNATIVAS", "NUMERO DE ITEMS", "CARTERA INICIAL", "CARTERA FINAL",
            "ABONOS PERIODO", "CARGOS PERIODO", "PUNTOS CLIENTE", "PUNTOS ACUMULADOS", "PUNTOS POR VENCER",
            "TERCERO DIRECCION PRINCIPAL", "TERCERO CIUDAD PRINCIPAL", "TERCERO TELEFONO PRINCIPAL",
            "TERCERO CONDICIONES", "CLIENTE OBSERVACIONES", "CLIENTE GRUPO", "CLIENTE LISTA", "ORDEN CLIENTE",
            "NUMERO ORIGINAL PEDIDO", "ORDEN DEL CLIENTE", "FECHA REGISTRO", "USUARIO REGISTRO", "LOGO COMPANIA"};
        // The numbered names follow a pattern: i = 1 adds "SUMA TARIFA 1" and "IVA TARIFA 1". The
        // two loops add 10 and 12 names; a higher rate or payment number is not in the list and
        // prints nothing on an order.
        for (int i = 1; i <= 5; ++i) n << QStringLiteral("SUMA TARIFA %1").arg(i) << QStringLiteral("IVA TARIFA %1").arg(i);
        for (int i = 1; i <= 6; ++i) n << QStringLiteral("FORMA PAGO %1").arg(i) << QStringLiteral("MONTO PAGO %1").arg(i);
        return n;
    }();
    return l;
}

const QStringList &OrdenEntrega::items_detalle_orden()
{
    // Adding a name here only lets it through: its value still comes from ImprFactura::detalle,
    // which must know the same spelling.
    static const QStringList l{
        "ARTICULO CODIGO", "ARTICULO DESCRIPCION", "ARTICULO DESCRIPCION CORTA", "UNIDAD ALTERNATIVA", "NUMERO ITEM",
        "ARTICULO LLEVAR", "ARTICULO CODIGO BARRAS", "LOTE", "SERIALES", "LOTE VENCE", "UNIDAD", "FACTOR CANTIDAD",
        "LISTA PRECIOS", "REFERENCIA ITEM", "BODEGA ITEM", "STAND ITEM", "ARTICULO GRUPO", "ARTICULO SUBGRUPO",
        "ARTICULO MARCA", "GRUPO NOMBRE", "SUBGRUPO NOMBRE", "MARCA NOMBRE", "ARTICULO PESO", "ARTICULO ANCHO",
        "ARTICULO ALTO", "ARTICULO LARGO", "OBSERVACIONES ITEM", "PRECIO UNITARIO", "SUBTOTAL ITEM", "CANTIDAD",
        "CANTIDAD CAJAS", "CANTIDAD UNIDADES", "CAJAS", "DESCUENTO ITEM PORCENTAJE", "DESCUENTO ITEM MONTO",
        "DESCUENTO ITEM TOTAL", "DESCUENTO 1 PORCENTAJE", "DESCUENTO 2 PORCENTAJE", "DESCUENTO 3 PORCENTAJE",
        "DESCUENTO 1 MONTO", "DESCUENTO 2 MONTO", "DESCUENTO 3 MONTO", "PRECIO NETO", "PRECIO NETO SIN IVA",
        "PRECIO NETO MAS IVA", "PRECIO NETO MAS IMPTOS", "BASE ITEM", "PORCENTAJE ITEM", "IVA ITEM PORCENTAJE",
        "IVA ITEM MONTO", "IMPOCONSUMO UNITARIO", "IMPOCONSUMO ITEM", "INALC ITEM", "SUBTOTAL ITEM SIN DESCUENTO",
        "TOTAL ITEM", "ARTICULO INVIMA", "ARTICULO CUM", "ARTICULO BARRAS", "NOMBRE BODEGA ITEM",
        "ARTICULO DESC. ADICIONAL", "ARTICULO FOTO"};
    return l;
}

Valor OrdenEntrega::encabezado(const QString &nombre, const ContextoImpresion &c)
{
    // The match is exact, capitals and blanks included. A name the invoice can print but the list
    // lacks is answered with nothing here and never reaches ImprFactura.
    if (!items_encabezado_orden().contains(nombre)) return Valor::nada();
    // The closing section reads the last row and the other sections the first: with three rows,
    // index 2 against index 0. QList::value returns an empty row for an index out of range, so an
    // order without rows does not fail here, even with index -1.
    const FilaImpresion f = c.seccion == Seccion::Cierre ? m_filas.value(m_filas.size() - 1) : m_filas.value(0);
    // The order reads these from its rows, where the invoice composes or looks them up.
    if (nombre == QLatin1String("NUMERO COMPLETO BARRAS"))
        return Valor::txt(QLatin1Char('*') + texto(f.value(QStringLiteral("PREF"))) + texto(f.value(QStringLiteral("NUMERO"))) +
                          QLatin1Char('*'));
    if (nombre == QLatin1String("COTIZACION") || nombre == QLatin1String("PEDIDO") || nombre == QLatin1String("REMISION") ||
        nombre == QLatin1String("PAGINAS TOTALES") || nombre == QLatin1String("COMISION_PORCENTAJE") ||
        nombre == QLatin1String("COMISION_MONTO")) {
        // Three of the names differ from their column, as "PAGINAS TOTALES" from PAGTOTAL; the
        // other three are column names themselves, so "PEDIDO" reads PEDIDO.
        const QString columna = nombre == QLatin1String("PAGINAS TOTALES")       ? QStringLiteral("PAGTOTAL")
                                : nombre == QLatin1String("COMISION_PORCENTAJE") ? QStringLiteral("COMIPORC")
                                : nombre == QLatin1String("COMISION_MONTO")      ? QStringLiteral("COMIMONTO")
                                                                                 : nombre;
        const QString t = texto(f.value(columna));
        // An empty column answers nothing instead of an empty text.
        return t.isEmpty() ? Valor::nada() : Valor::txt(t);
    }
    // Taken from the row's own count column, not from the number of rows loaded.
    if (nombre == QLatin1String("NUMERO DE ITEMS")) return valor(Valor::Numero, f.value(QStringLiteral("NUMITEMS")));
    Valor v = ImprFactura::encabezado(nombre, c);
    // Only the type changes, so the figure stays the same and just loses its percentage format.
    if (v.tipo == Valor::Porcentaje) v.tipo = Valor::Numero;
    return v;
}

Valor OrdenEntrega::detalle(const QString &nombre, const ContextoImpresion &c)
{
    // Checked before the invoice is asked, so a name that is not on an order costs no lookup.
    if (!items_detalle_orden().contains(nombre)) return Valor::nada();
    Valor v = ImprFactura::detalle(nombre, c);
    // Only the unit price and the line subtotal are currency on an order; rates print without "%".
    if (v.tipo == Valor::Porcentaje ||
        (v.tipo == Valor::Moneda && nombre != QLatin1String("PRECIO UNITARIO") && nombre != QLatin1String("SUBTOTAL ITEM")))
        v.tipo = Valor::Numero;
    // The amount itself is untouched: a "PRECIO NETO" that arrives as Moneda leaves as Numero,
    // while a "PRECIO UNITARIO" that arrives as Moneda keeps that type.
    return v;
}

OpcionesMotor OrdenEntrega::opciones() const
{
    OpcionesMotor o = VariantesMotor::orden_entrega(imprimir_ceros);
    o.memo_reserva = 1;
    // Given type 331 and the warehouse, so that the stamp is measured on the order's layout and
    // not on the invoice's. It works on the options already filled, so it comes after them.
    marca_anulada(o, 331, bodega);
    return o;
}

TrabajoImpresion::Resultado OrdenEntrega::imprima_orden(bool previsualizar, const QString &titulo_factura,
                                                        const std::function<void(SistemaReporte &)> &preparar)
{
    // Tested before anything else, so a warehouse without a layout creates no job; the caller
    // decides whether to tell the user.
    if (!Formato::existe(m_conn, 331, bodega)) return TrabajoImpresion::SinFormato;
    // Asked with type 31 and the invoice's id, so the order carries the copy name of its invoice.
    // It has to be in place before the job starts, because the header item is answered during the
    // printing.
    m_copia = TrabajoImpresion::nombre_copia(m_conn, 31, m_id);
    // The job receives this object as its vocabulary and calls back into encabezado and detalle
    // while it prints.
    TrabajoImpresion t(m_conn, 331, bodega, *this);
    t.opciones = opciones();
    t.previsualizar = previsualizar;
    t.titulo = QStringLiteral("Oerden entrega Bodega ") + bodega + QStringLiteral(" factura ") + titulo_factura;
    t.preparar = preparar;
    return t.imprima();
}
