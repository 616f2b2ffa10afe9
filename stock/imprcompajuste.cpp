/*
 * Prints the comparison of two count passes as a stock print that has no saved document of its
 * own. The constructor keeps the date, warehouse and zone, which then serve as parameters of the
 * rows query, as header items and as the job title. The run is the base class's: cargue first,
 * then imprima.
 */
#include "stock/imprcompajuste.h"

#include <QLocale>

// The id is 0: the rows are found by the three values, so a new item must not query by m_id.
ImprCompAjuste::ImprCompAjuste(FbConnection &conn, const QDate &fecha, const QString &bodega, const QString &zona)
    : ImpresionInventario(conn, 10, 0), m_fecha(fecha), m_bodega(bodega), m_zona(zona)
{
    m_variante.contabilidad = false;
    m_variante.cuenta_copias = false;
    m_variante.prefijo_base = false;
    // Without branch data m_sucursal stays empty, and encabezado takes the company items from
    // principal.
    m_variante.compania_sucursal = false;
    m_variante.dibujos_solo_encabezado = true;
    m_variante.logo_tamano_propio = true;
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    const struct
    {
        const char *nombre, *columna;
    } textos[] = {{"PREFIJO1", "PREF1"},       {"NUMERO1", "NUM1"},       {"PREFIJO2", "PREF2"},
                  {"NUMERO2", "NUM2"},         {"CONCEPTO1", "CONC1"},    {"CONCEPTO2", "CONC2"},
                  {"OBSERVACIONES1", "OBS1"},  {"OBSERVACIONES2", "OBS2"}, {"BODEGA", "NOMBOD"}};
    for (const auto &x : textos) cabecera(QString::fromLatin1(x.nombre), T, QString::fromLatin1(x.columna));
    // The count's date, warehouse and zone as the search handed them over.
    cabecera(QStringLiteral("FECHA"), [this](const FilaImpresion &) { return Valor::txt(m_fecha.toString(QStringLiteral("yyyy/MM/dd"))); });
    // The shared item of this name reads a FECHA column; this one formats the member, so
    // 2024-03-05 prints as "martes, marzo 5, 2024".
    cabecera(QStringLiteral("FECHA LETRAS"), [this](const FilaImpresion &) {
        return Valor::txt(QLocale(QLocale::Spanish, QLocale::Colombia).toString(m_fecha, QStringLiteral("dddd, MMMM d, yyyy")));
    });
    cabecera(QStringLiteral("CODIGO BODEGA"), [this](const FilaImpresion &) { return Valor::txt(m_bodega); });
    cabecera(QStringLiteral("STAND"), [this](const FilaImpresion &) { return Valor::txt(m_zona); });
    linea(QStringLiteral("ITEM"), T, QStringLiteral("ITEM"));
    linea(QStringLiteral("DESCRIPCION"), T, QStringLiteral("DESCRIP"));
    linea(QStringLiteral("CANT1"), N, QStringLiteral("CANT1"));
    linea(QStringLiteral("CANT2"), N, QStringLiteral("CANT2"));
    linea(QStringLiteral("DIFERENCIA"), N, QStringLiteral("DIF"));
    linea(QStringLiteral("UNIDAD1"), T, QStringLiteral("UNIDAD1"));
    linea(QStringLiteral("UNIDAD2"), T, QStringLiteral("UNIDAD2"));
    linea(QStringLiteral("COSTO"), M, QStringLiteral("COSTO"));
    // The unit comes from UNIDAD1, where the shared item reads UNIDAD. With several active codes,
    // the first in sort order prints.
    linea(QStringLiteral("ARTICULO BARRAS"), [this](const FilaImpresion &f) {
        return busque(QStringLiteral("SELECT FIRST 1 COBA_COD FROM BARRAS_ARTICULO WHERE ARTI_COD = ? AND COBA_UNIDAD = ? "
                                     "AND COBA_ACTIVO = 'S' ORDER BY COBA_COD"),
                      {f.value(QStringLiteral("ARTICULO")), f.value(QStringLiteral("UNIDAD1"))});
    });
}

QString ImprCompAjuste::titulo() const
{
    // Uses no print row, so the title is complete even when the query returns none.
    return QStringLiteral("comparativo Ajustes ") + m_fecha.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" Bodega:") +
           m_bodega + QStringLiteral(" Zona:") + m_zona;
}
