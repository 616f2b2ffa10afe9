/*
 * Asks the database for stock per article and warehouse at a cut date and folds the answer into
 * one row per article. TConsultaInventario holds the filters, which must be set before calcule;
 * that method fixes the warehouse columns first, then feeds the procedure's rows one by one to
 * PivoteBodegas. Database errors are not caught here and reach the caller.
 */
#include "stock/consinven.h"

#include "platform/fbconnection.h"
#include "platform/fbquery.h"

PivoteBodegas::PivoteBodegas(QList<BodegaConsulta> bodegas) : m_bodegas(std::move(bodegas))
{
    // A warehouse's position in the list is its column number, so the list must not be reordered
    // after this.
    for (int i = 0; i < m_bodegas.size(); ++i) m_columnas.insert(m_bodegas.at(i).codigo, i);
}

void PivoteBodegas::agregue(const QString &codigo, const QString &nombre, const QString &grupo, const QString &subgrupo,
                            const QString &marca, const QString &fabricante, const QString &unidad, const QString &bodega,
                            double cantidad, double costo, double costo_total)
{
    // A warehouse outside the list gives -1: its quantity is left out, yet its cost still enters
    // the article's total.
    const int col = columna(bodega);
    auto it = m_articulos.constFind(codigo);
    if (it == m_articulos.constEnd()) {
        Fila f;
        f.codigo = codigo;
        f.nombre = nombre;
        f.grupo = grupo;
        f.subgrupo = subgrupo;
        f.marca = marca;
        f.fabricante = fabricante;
        f.unidad = unidad;
        // The new cells are empty optionals, which keeps "no row for this warehouse" apart from a
        // quantity of zero.
        f.cantidades.resize(m_bodegas.size());
        f.costo = costo;
        f.total = costo_total;
        if (col >= 0) f.cantidades[col] = cantidad;
        // The size before the append is the index the new row is about to take; swapping these two
        // lines would shift the index by one.
        m_articulos.insert(codigo, int(m_filas.size()));
        m_filas.append(std::move(f));
        return;
    }
    Fila &f = m_filas[it.value()];
    if (col >= 0) f.cantidades[col] = cantidad;
    // Totals add up while the unit cost stays that of the first row: 50 from warehouse 01 and 30
    // from 02 give 80. A repeated warehouse would replace its quantity but still add its cost.
    f.total += costo_total;
}

TConsultaInventario::TConsultaInventario(FbConnection &conn) : m_conn(conn) {}

QList<BodegaConsulta> TConsultaInventario::bodegas_activas() const
{
    QList<BodegaConsulta> r;
    const QString sql = sucursal != 0 ? QStringLiteral("SELECT BODE_COD, BODE_NOM FROM BODEGA WHERE (BODE_ACTIVA = 'S') AND "
                                                       "(SUCU_ID = ?) ORDER BY BODE_COD")
                                      : QStringLiteral("SELECT BODE_COD, BODE_NOM FROM BODEGA WHERE (BODE_ACTIVA = 'S') "
                                                       "ORDER BY BODE_COD");
    // The value list has to follow the same condition as the statement, which has a parameter mark
    // only when a branch is set.
    for (const QVariantList &f : m_conn.select(sql, sucursal != 0 ? QVariantList{sucursal} : QVariantList{}))
        r.append({f.value(0).toString().trimmed(), f.value(1).toString().trimmed()});
    return r;
}

QList<BodegaConsulta> TConsultaInventario::bodegas_rango() const
{
    QList<BodegaConsulta> r;
    for (const QVariantList &f : m_conn.select(QStringLiteral("select bode_cod, bode_nom from bodega where bode_activa = 'S' "
                                                              "and bode_cod >= ? and bode_cod <= ?"),
                                               {bodega_desde, bodega_hasta}))
        r.append({f.value(0).toString().trimmed(), f.value(1).toString().trimmed()});
    return r;
}

QString TConsultaInventario::sentencia() const
{
    // The column order matters, since calcule reads by position, from 0 for CODIGO to 10 for
    // COSTOTOT. The five marks are filled in order by parametros, so a change here needs the
    // matching change there.
    return QStringLiteral("select CODIGO, NOMBRE, CODGRUPO, CODSUBG, CODMARC, CODFABR, UNIDAD, CODBOD, CANT, COSTO, COSTOTOT "
                          "from existencias_desde_hasta(?, '', 'zz', '', 'zz', ?, ?, 'C', 'G', 'B', 'S', 'N', 'N', 'N', ?, ?, 0)");
}

QVariantList TConsultaInventario::parametros() const
{
    // The procedure counts movements before its date: the day after the cut date includes it.
    return {corte.addDays(1), bodega_desde, bodega_hasta, niif ? QStringLiteral("S") : QStringLiteral("N"), sucursal};
}

PivoteBodegas TConsultaInventario::calcule() const
{
    // The columns must be known before the first row arrives, because agregue sizes each article's
    // quantities from them.
    PivoteBodegas p(bodegas_rango());
    FbTransaction tra(m_conn);
    FbQuery q(m_conn, tra);
    q.prepare(sentencia());
    q.bindAll(parametros());
    q.open();
    const auto texto = [&](int i) { return q.value(i).toString().trimmed(); };
    while (q.next())
        p.agregue(texto(0), texto(1), texto(2), texto(3), texto(4), texto(5), texto(6), texto(7), q.value(8).toDouble(),
                  q.value(9).toDouble(), q.value(10).toDouble());
    // The cursor is closed before the transaction it runs in is committed.
    q.close();
    tra.commit();
    return p;
}
