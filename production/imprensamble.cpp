/*
 * Maps the rows of a saved assembly to the names its layouts print: product, shift, operator,
 * machine and remnant on the header, components on the lines. Plain columns are registered with a
 * value type, while the tax totals and the line total with taxes are computed by lambdas when a
 * field is evaluated. Two titles are built from the first row, one for the pages and one for the
 * print job.
 */
#include "production/imprensamble.h"

#include "catalog/dmart.h"

ImprEnsamble::ImprEnsamble(FbConnection &conn, qint64 id) : ImpresionInventario(conn, 15, id)
{
    // Only the assembly's own prefix prints it (no F10), in the program's preview titled with the report.
    m_variante.prefijo_base = false;
    m_variante.vista_propia = true;
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    const auto c = [this](const char *nombre, Valor::Tipo tipo, const char *columna) {
        cabecera(QString::fromUtf8(nombre), tipo, QString::fromUtf8(columna));
    };
    c("COD PRODUCTO", T, "PRODCODBAR");
    c("DESC PRODUCTO", T, "PRODDES");
    c("CANTIDAD PRODUCTO", T, "PRODCANT");
    c("UNIDAD PRODUCTO", T, "PRODUNIDAD");
    c("LOTE PRODUCTO", T, "PRODLOTE");
    c("BODEGA", T, "NOMBODEGA");
    c("COD BODEGA", T, "CODBODEGA");
    c("TOTAL ENSAMBLE", M, "TOTENSAMBLE");
    c("TURNO", T, "TURNO");
    c("OPERARIO", T, "OPERARIO");
    c("MAQUINA", T, "MAQUINA");
    c("ARTICULO RETAL", T, "CODRETAL");
    c("DESCRIPCION RETAL", T, "DESCRETAL");
    c("CANTIDAD RETAL", M, "CANTRETAL");
    c("PESO TOTAL", N, "PESOTOTAL"); // weights print without the money sign
    // Computed from the lines instead of read from a header column, so these totals follow the
    // rows that m_filas holds when the field is evaluated.
    cabecera(QStringLiteral("IVA TOTAL"), [this](const FilaImpresion &) { return Valor::moneda(suma(QStringLiteral("IVAMONTO"))); });
    cabecera(QStringLiteral("CONSUMO TOTAL"), [this](const FilaImpresion &) { return Valor::moneda(suma(QStringLiteral("CONSUMO"))); });

    const auto l = [this](const char *nombre, Valor::Tipo tipo, const char *columna) {
        linea(QString::fromUtf8(nombre), tipo, QString::fromUtf8(columna));
    };
    // The type given here decides how a column prints: quantity and weight as plain numbers, cost
    // and totals as money.
    l("CODIGO COMP", T, "CODBAR");
    l("CANTIDAD COMP", N, "CANT");
    l("UNIDAD COMP", T, "UNIDAD");
    l("COSTO COMP", M, "COSTO");
    l("PESO ITEM", N, "PESO");
    l("TOTAL ITEM", M, "TOTAL");
    l("ITEM", T, "ITEM");
    l("CONSUMO", M, "CONSUMO");
    // Tax and consumption are added to the line total before fijo4 is applied, so the rounding
    // happens once: 50 + 9.5 + 4 gives 63.5.
    linea(QStringLiteral("TOTAL ITEM CON IMPTOS"), [](const FilaImpresion &f) {
        return Valor::moneda(TfdmArt::fijo4(numero(f, QStringLiteral("TOTAL")) + numero(f, QStringLiteral("IVAMONTO")) +
                                            numero(f, QStringLiteral("CONSUMO"))));
    });
}

double ImprEnsamble::suma(const QString &columna) const
{
    // Goes through the same fijo4 as the line totals with taxes, applied to the finished sum.
    return TfdmArt::fijo4(suma_lineas(columna));
}

QString ImprEnsamble::titulo_paginas() const
{
    // The pages are titled with two blanks before "No.", the print job with one.
    const FilaImpresion &f = fila_de(m_filas, 0);
    return QStringLiteral("Ensamble  No. ") + f.value(QStringLiteral("PREF")).toString().trimmed() +
           f.value(QStringLiteral("NUMERO")).toString().trimmed();
}

QString ImprEnsamble::titulo() const
{
    const FilaImpresion &f = fila_de(m_filas, 0);
    // Differs from titulo_paginas by a single blank; a change to the numbering has to be made in
    // both.
    return QStringLiteral("Ensamble No. ") + f.value(QStringLiteral("PREF")).toString().trimmed() +
           f.value(QStringLiteral("NUMERO")).toString().trimmed();
}
