/*
 * Ties each field name a dismantling layout may use to a value of the print rows, either a column
 * read with a given type or a lambda that works on the row it is handed. The constructor does the
 * registering. The header totals go through suma, which adds a column over the lines, and the
 * title is put together from the first row.
 */
#include "production/imprdesensamble.h"

#include "catalog/dmart.h"

ImprDesensamble::ImprDesensamble(FbConnection &conn, qint64 id) : ImpresionInventario(conn, 16, id)
{
    // Only the dismantling's own prefix prints it: no F10.
    m_variante.prefijo_base = false;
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
    c("TOTAL", M, "TOTENSAMBLE");
    // IVA TOTAL and CONSUMO TOTAL have no header column of their own: suma adds the line column
    // each time the field is evaluated.
    cabecera(QStringLiteral("IVA TOTAL"), [this](const FilaImpresion &) { return Valor::moneda(suma(QStringLiteral("IVAMONTO"))); });
    cabecera(QStringLiteral("CONSUMO TOTAL"), [this](const FilaImpresion &) { return Valor::moneda(suma(QStringLiteral("CONSUMO"))); });

    const auto l = [this](const char *nombre, Valor::Tipo tipo, const char *columna) {
        linea(QString::fromUtf8(nombre), tipo, QString::fromUtf8(columna));
    };
    l("CODIGO COMP", T, "CODBAR");
    l("CANTIDAD COMP", N, "CANT");
    l("UNIDAD COMP", T, "UNIDAD");
    l("COSTO COMP", M, "COSTO");
    l("TOTAL ITEM", M, "TOTAL");
    l("ITEM", T, "ITEM");
    l("CONSUMO", M, "CONSUMO");
    // Added first and passed through fijo4 once: TOTAL 100, IVAMONTO 19 and CONSUMO 8 give 127.
    linea(QStringLiteral("TOTAL ITEM CON IMPTOS"), [](const FilaImpresion &f) {
        return Valor::moneda(TfdmArt::fijo4(numero(f, QStringLiteral("TOTAL")) + numero(f, QStringLiteral("IVAMONTO")) +
                                            numero(f, QStringLiteral("CONSUMO"))));
    });
}

double ImprDesensamble::suma(const QString &columna) const
{
    return TfdmArt::fijo4(suma_lineas(columna));
}

QString ImprDesensamble::titulo() const
{
    // Every row repeats the prefix and number, so the first one serves; trimming both closes the
    // gap that padding would leave, so "AB " and "12" give AB12.
    const FilaImpresion &f = fila_de(m_filas, 0);
    // As the layouts and the print queue have always named it.
    return QStringLiteral("Desemsamble  No. ") + f.value(QStringLiteral("PREF")).toString().trimmed() +
           f.value(QStringLiteral("NUMERO")).toString().trimmed();
}
