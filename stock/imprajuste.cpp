/*
 * Declares the fields an adjustment printout can show: header fields and line fields are each
 * bound by caption to a column of the document's rows, while the three totals are computed from
 * those rows when asked for.
 */
#include "stock/imprajuste.h"

#include "catalog/dmart.h"

ImprAjuste::ImprAjuste(FbConnection &conn, qint64 id) : ImpresionInventario(conn, 14, id)
{
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    cabecera(QStringLiteral("CODIGO BODEGA"), T, QStringLiteral("CODBODEGA"));
    cabecera(QStringLiteral("BODEGA"), T, QStringLiteral("NOMBODEGA"));
    cabecera(QStringLiteral("AJUSTAR"), T, QStringLiteral("AJUSTAR"));
    cabecera(QStringLiteral("STAND"), T, QStringLiteral("STAND"));
    // Document totals: the adjustment, the previous stock and the count at their cost.
    const struct
    {
        const char *nombre, *columna;
    } totales[] = {{"TOTAL DOCUMENTO", "TOTAL"}, {"TOTAL ANTERIOR", "COSTOANT"}, {"TOTAL NUEVO", "COSTONUE"}};
    for (const auto &s : totales) {
        const QString c = QString::fromLatin1(s.columna);
        // The row argument is ignored because a total spans the document. The column name is
        // captured by value, since `c` ends with its loop pass; `this` is captured too, so the
        // callback must not outlive the object.
        cabecera(QString::fromLatin1(s.nombre), [this, c](const FilaImpresion &) {
            double v = 0;
            // Bounded by m_lineas, so m_filas must hold at least that many rows; with no lines the
            // total is 0.
            for (int i = 0; i < m_lineas; ++i) v += numero(m_filas.at(i), c);
            // fijo4 is applied once, to the finished sum, not to each row.
            return Valor::moneda(TfdmArt::fijo4(v));
        });
    }
    linea(QStringLiteral("ITEM"), T, QStringLiteral("ITEM"));
    linea(QStringLiteral("CODIGO ARTICULO"), T, QStringLiteral("CODBAR"));
    linea(QStringLiteral("DESCRIPCION"), T, QStringLiteral("ARTIDES"));
    linea(QStringLiteral("EXANT"), N, QStringLiteral("EXANT"));
    linea(QStringLiteral("EXNUE"), N, QStringLiteral("EXNUE"));
    linea(QStringLiteral("ITEM BODEGA"), T, QStringLiteral("BODITEM"));
    linea(QStringLiteral("COSTO"), M, QStringLiteral("COSTO"));
    // TOTAL DOCUMENTO adds up this same column; COSTOANT and COSTONUE reach the printout only as
    // totals.
    linea(QStringLiteral("TOTAL"), M, QStringLiteral("TOTAL"));
}

// Prefix and number come from the first row, trimmed and joined without a separator: "AB " and "
// 12" end the title in "AB12".
QString ImprAjuste::titulo() const
{
    const FilaImpresion &f = fila_de(m_filas, 0);
    // The print queue's name of an adjustment (two blanks before "No.").
    return QStringLiteral("Ajuste de Saldo  No. ") + f.value(QStringLiteral("PREF")).toString().trimmed() +
           f.value(QStringLiteral("NUMERO")).toString().trimmed();
}
