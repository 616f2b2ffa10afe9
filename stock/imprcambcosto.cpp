/*
 * Sets up the print of a cost change on top of the shared stock print: the constructor picks its
 * variant and item names, and titulo builds the job title from the rows that cargue must have
 * loaded.
 */
#include "stock/imprcambcosto.h"

#include "printing/variantesmotor.h"

ImprCambCosto::ImprCambCosto(FbConnection &conn, qint64 id) : ImpresionInventario(conn, 10, id)
{
    // Replaces the whole variant, so a flag changed for this kind alone has to be set after this
    // line.
    m_variante = VariantesMotor::cambio_costo();
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    // The shared vocabulary registers this name as a number; here it is money.
    cabecera(QStringLiteral("TOTAL DOCUMENTO"), M, QStringLiteral("TOTALDOC"));
    // "ITEM " with its trailing blank is the line number.
    linea(QStringLiteral("ITEM "), T, QStringLiteral("ITEM"));
    linea(QStringLiteral("ARTICULO DESCRIPCION"), T, QStringLiteral("ARTIDES"));
    linea(QStringLiteral("ARTICULO UNIDAD"), T, QStringLiteral("UNIDAD"));
    linea(QStringLiteral("CANTIDAD"), N, QStringLiteral("CANT"));
    linea(QStringLiteral("CANTIDAD TOTAL"), M, QStringLiteral("CANT"));
    linea(QStringLiteral("COSTO ANTERIOR"), M, QStringLiteral("COSANT"));
    linea(QStringLiteral("NUEVO COSTO"), M, QStringLiteral("COSNUE"));
    linea(QStringLiteral("COSTO ANTERIOR NIIF"), M, QStringLiteral("COSANTN"));
    linea(QStringLiteral("NUEVO COSTO NIIF"), M, QStringLiteral("COSNUEN"));
    linea(QStringLiteral("COSTO ANTERIOR NEG"), M, QStringLiteral("COSTONEGA"));
    linea(QStringLiteral("NUEVO COSTO NEG"), M, QStringLiteral("COSTONEGN"));
    linea(QStringLiteral("TOTAL ITEM"), M, QStringLiteral("TOTAL"));
}

QString ImprCambCosto::titulo() const
{
    // PREF "CC " and NUMERO 15 give "Cambio de costo No. CC15": both are trimmed and joined
    // without a blank.
    const FilaImpresion &f = fila_de(m_filas, 0);
    return QStringLiteral("Cambio de costo No. ") + f.value(QStringLiteral("PREF")).toString().trimmed() +
           f.value(QStringLiteral("NUMERO")).toString().trimmed();
}
