#include "stock/imprordeninv.h"

#include "printing/variantesmotor.h"

ImprOrdenInv::ImprOrdenInv(FbConnection &conn, qint64 id) : ImpresionInventario(conn, 18, id)
{
    // Only the order's own prefix prints it (no F10), in the program's preview titled with the report.
    m_variante.prefijo_base = false;
    m_variante.vista_propia = true;
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    vocabulario_tercero_bodega();
    cabecera(QStringLiteral("IVA TOTAL"), N, QStringLiteral("IVADOC"));
    cabecera(QStringLiteral("SUBTOTAL DOCUMENTO"), N, QStringLiteral("SUBTOTALDOC"));
    cabecera(QStringLiteral("FECHA LLEGADA"), T, QStringLiteral("FECLLEGA"));
    cabecera(QStringLiteral("PESO TOTAL"), N, QStringLiteral("PESOTOT")); // a weight: no money sign
    cabecera(QStringLiteral("VOLUMEN TOTAL"), M, QStringLiteral("VOLUMTOT"));
    cabecera(QStringLiteral("COD BODEGA DESTINO"), [this](const FilaImpresion &) {
        return busque(QStringLiteral("SELECT ORIN_BODDES FROM ORDENES_INVENTARIO WHERE ORIN_ID = ?"), {m_id});
    });
    cabecera(QStringLiteral("BODEGA DESTINO"), [this](const FilaImpresion &) {
        return busque(QStringLiteral("SELECT BODE_NOM FROM ORDENES_INVENTARIO O, BODEGA B WHERE ORIN_ID = ? AND "
                                     "ORIN_BODDES = B.BODE_COD"),
                      {m_id});
    });
    // "ITEM " with its trailing blank is the order's line number; "ITEM" alone is not known.
    linea(QStringLiteral("ITEM "), T, QStringLiteral("ITEM"));
    linea(QStringLiteral("COSTO"), M, QStringLiteral("COSTO"));
    linea(QStringLiteral("DESCUENTO PORC"), N, QStringLiteral("DTOPORC"));
    linea(QStringLiteral("DESCUENTO MONTO"), M, QStringLiteral("DTOMONTO"));
    linea(QStringLiteral("CONSUMO"), M, QStringLiteral("CONSUMO"));
    linea(QStringLiteral("OBS ITEM"), T, QStringLiteral("OBSITEM"));
    linea(QStringLiteral("ARTICULO PESO"), T, QStringLiteral("PESOUNIT"));
    linea(QStringLiteral("ARTICULO VOLUMEN"), T, QStringLiteral("VOLUMUNIT"));
}

QString ImprOrdenInv::titulo() const
{
    const FilaImpresion &f = fila_de(m_filas, 0);
    return QStringLiteral("Orden Inventario  No. ") + f.value(QStringLiteral("PREF")).toString().trimmed() +
           f.value(QStringLiteral("NUMERO")).toString().trimmed();
}

OpcionesMotor ImprOrdenInv::opciones() const
{
    // Header, lines and the closing pass; an order has no accounting section.
    OpcionesMotor o = VariantesMotor::inventario();
    o.secciones = {Seccion::Encabezado, Seccion::Detalle, Seccion::Cierre};
    return o;
}
