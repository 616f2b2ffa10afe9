/*
 * Sets up the print of a stock entry: the constructor adds the entry's item names to the shared
 * ones, and opciones and titulo give imprima the engine options and the job title.
 */
#include "stock/imprentrada.h"

#include "catalog/dmart.h"
#include "printing/variantesmotor.h"

ImprEntrada::ImprEntrada(FbConnection &conn, qint64 id) : ImpresionInventario(conn, 11, id)
{
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    vocabulario_tercero_bodega();
    cabecera(QStringLiteral("TOTAL COSTO NEGOCIACION"), N, QStringLiteral("TOTALDOCNEG"));
    // "ITEM " with its trailing blank is the entry's line number; "ITEM" alone is not known.
    linea(QStringLiteral("ITEM "), T, QStringLiteral("ITEM"));
    linea(QStringLiteral("COSTO"), M, QStringLiteral("COSTO"));
    linea(QStringLiteral("COSTO NEGOCIACION"), M, QStringLiteral("COSTONEG"));
    linea(QStringLiteral("DESCUENTO PORC"), N, QStringLiteral("DTOPORC"));
    linea(QStringLiteral("DESCUENTO MONTO"), M, QStringLiteral("DTOMONTO"));
    linea(QStringLiteral("CONSUMO"), M, QStringLiteral("CONSUMO"));
    // The line's total with VAT is worked out here, not read: TOTAL 1000 and IVAMONTO 190 make
    // 1190, passed through fijo4.
    linea(QStringLiteral("TOTAL ITEM"), [](const FilaImpresion &f) {
        return Valor::moneda(TfdmArt::fijo4(numero(f, QStringLiteral("TOTAL")) + numero(f, QStringLiteral("IVAMONTO"))));
    });
    linea(QStringLiteral("TOTAL ITEM COSTO NEGOCIACION"), M, QStringLiteral("TOTALNEG"));
    // The remark is queried by entry id and line number, so ITEM in the print rows has to match
    // ENDE_ITEM.
    linea(QStringLiteral("OBS ITEM"), [this](const FilaImpresion &f) {
        return busque(QStringLiteral("SELECT ENDE_OBS FROM ENTRADAS_DETALLE WHERE ENTR_ID = ? AND ENDE_ITEM = ?"),
                      {m_id, f.value(QStringLiteral("ITEM"))});
    });
}

QString ImprEntrada::titulo() const
{
    const FilaImpresion &f = fila_de(m_filas, 0);
    // The accented letter takes more than one byte in UTF-8, so the narrow literal must be decoded
    // as such.
    return QString::fromUtf8("Entrada de mercancía No. ") + f.value(QStringLiteral("PREF")).toString().trimmed() +
           f.value(QStringLiteral("NUMERO")).toString().trimmed();
}

OpcionesMotor ImprEntrada::opciones() const
{
    // Only the starting point: imprima applies m_variante and adds the annulled stamp on top.
    return VariantesMotor::entrada();
}
