/*
 * Fills the vocabulary with which a transfer's layout is printed: the constructor ties its names
 * either to a column of the print rows or to a small function that works the value out of a row.
 * The brand lookups and the VAT total capture this object and use it when they are called, so it
 * has to be alive for as long as they can run. The title is built from the prefix and number of
 * the first row.
 */
#include "stock/imprtraslado.h"

#include "catalog/dmart.h"
#include "printing/variantesmotor.h"

ImprTraslado::ImprTraslado(FbConnection &conn, qint64 id) : ImpresionInventario(conn, 13, id)
{
    // Header, lines and the closing pass; a transfer has no accounting section.
    m_variante.contabilidad = false;
    m_variante.impresora_por_nombre = true;
    const auto T = Valor::Texto, M = Valor::Moneda;
    cabecera(QStringLiteral("TERCERO NIT"), T, QStringLiteral("NIT"));
    cabecera(QStringLiteral("TERCERO NOMBRE"), T, QStringLiteral("NOMTERC"));
    cabecera(QStringLiteral("BOD ORIGEN"), T, QStringLiteral("NOMBODORI"));
    cabecera(QStringLiteral("BOD DESTINO"), T, QStringLiteral("NOMBODDES"));
    cabecera(QStringLiteral("COD BODEGA ORIGEN"), T, QStringLiteral("CODBODORI"));
    cabecera(QStringLiteral("COD BODEGA DESTINO"), T, QStringLiteral("CODBODDES"));
    // Reads m_sumIva when the name is resolved, not while it is registered here, so it prints the
    // sum as it stands at that moment.
    cabecera(QStringLiteral("TOTAL IVA"), [this](const FilaImpresion &) { return Valor::numero(m_sumIva); });
    vocabulario_ultimo_costo();
    linea(QStringLiteral("COSTO"), M, QStringLiteral("COSTO"));
    linea(QStringLiteral("CONSUMO"), M, QStringLiteral("CONSUMO"));
    linea(QStringLiteral("LOTE DESTINO"), T, QStringLiteral("LOTEDES"));
    linea(QStringLiteral("LOTE DESTINO VENCE"), T, QStringLiteral("LOTEVENCEDES"));
    linea(QStringLiteral("STAND DESTINO"), T, QStringLiteral("STANDDES"));
    linea(QStringLiteral("OBSERVACIONES ITEMS"), T, QStringLiteral("OBSITEM"));
    linea(QStringLiteral("OBS ITEM"), T, QStringLiteral("OBSITEM"));
    linea(QStringLiteral("CODBODORI"), T, QStringLiteral("CODBODORI"));
    linea(QStringLiteral("CODBODDES"), T, QStringLiteral("CODBODDES"));
    linea(QStringLiteral("ARTICULO MARCA"), [this](const FilaImpresion &f) {
        return busque(QStringLiteral("SELECT MARC_COD FROM ARTICULO WHERE ARTI_COD = ?"), {f.value(QStringLiteral("ARTICULO"))});
    });
    // The inner join needs a brand: an article without MARC_COD, or with one that MARCAS lacks,
    // gives no row here, while ARTICULO MARCA still reads the article's own column.
    linea(QStringLiteral("MARCA NOMBRE"), [this](const FilaImpresion &f) {
        return busque(QStringLiteral("SELECT M.MARC_NOM FROM ARTICULO A JOIN MARCAS M ON M.MARC_COD = A.MARC_COD WHERE A.ARTI_COD = ?"),
                      {f.value(QStringLiteral("ARTICULO"))});
    });
    // TOTAL comes without the VAT: 1000 with an IVAMONTO of 190 prints 1190.
    linea(QStringLiteral("TOTAL ITEM"), [](const FilaImpresion &f) {
        return Valor::moneda(TfdmArt::fijo4(numero(f, QStringLiteral("TOTAL")) + numero(f, QStringLiteral("IVAMONTO"))));
    });
    linea(QStringLiteral("CONSUMO ITEM"), [](const FilaImpresion &f) {
        return Valor::moneda(TfdmArt::fijo4(numero(f, QStringLiteral("CONSUMO")) * numero(f, QStringLiteral("CANT"))));
    });
    // The unit cost with its taxes: nothing on a line without quantity.
    linea(QStringLiteral("COSTO CON IMPUESTOS"), [](const FilaImpresion &f) {
        const double cant = numero(f, QStringLiteral("CANT"));
        if (cant == 0) return Valor::nada();
        // Cost and consumption tax are per unit but IVAMONTO is for the whole line, so only it is
        // divided: 1000 + 50 + 570 / 3 = 1240.
        return Valor::moneda(TfdmArt::fijo4(numero(f, QStringLiteral("COSTO")) + numero(f, QStringLiteral("CONSUMO")) +
                                            numero(f, QStringLiteral("IVAMONTO")) / cant));
    });
}

QString ImprTraslado::titulo() const
{
    const FilaImpresion &f = fila_de(m_filas, 0);
    return QStringLiteral("Trasferencia mercancía No. ") + f.value(QStringLiteral("PREF")).toString().trimmed() +
           f.value(QStringLiteral("NUMERO")).toString().trimmed();
}

