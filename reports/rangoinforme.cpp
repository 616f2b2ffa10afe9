/*
 * Turns the state of a range dialog's controls into the parts of a report run: ranges, filters,
 * title pieces, order keys and band names. The range helpers settle the two ends first, then the
 * filter helper appends text and bound values to the statement together, so markers and values
 * stay paired by position. The grouping index picks the order keys, while its caption picks the
 * bands and the title piece, so a definition's captions must keep to the same positions.
 */
#include "reports/rangoinforme.h"

QString Sentencia::comoTexto() const
{
    // The result is built apart from sql, so a '?' inside a written value is never taken for
    // another marker.
    QString out;
    int k = 0;
    for (int i = 0; i < sql.size(); ++i) {
        // Markers and values pair by position alone; a marker left without a value stays as '?'.
        if (sql[i] != QLatin1Char('?') || k >= valores.size()) {
            out += sql[i];
            continue;
        }
        // Types other than dates and these numbers are quoted as text with apostrophes doubled, so
        // O'Neil becomes 'O''Neil'.
        const QVariant &v = valores[k++];
        if (v.typeId() == QMetaType::QDate)
            out += QLatin1Char('\'') + TRangoInforme::fechaCorta(v.toDate()) + QLatin1Char('\'');
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double)
            out += v.toString();
        else
            out += QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
    return out;
}

Rango TRangoInforme::articulos(const EstadoRango &e, const QString &vacio)
{
    // With only "from" = A1 the range is A1..A1; with only "to" = B5 it is an empty text..B5,
    // still given, and vacio is not used.
    Rango r{e.desde, e.hasta.isEmpty() ? e.desde : e.hasta, true};
    if (r.desde.isEmpty() && r.hasta.isEmpty()) r = {vacio, QStringLiteral("zz"), false};
    return r;
}

Rango TRangoInforme::lookup(const ValorLookup &ini, const ValorLookup &fin, bool porClave, const QString &desdeDef,
                            const QString &hastaDef)
{
    Rango r{desdeDef, hastaDef, false};
    // The defaults are replaced as a pair, and the shown text decides it even when the keys are
    // what travels.
    if (!ini.vacio() || !fin.vacio()) {
        r.desde = porClave ? ini.clave : ini.texto;
        r.hasta = porClave ? fin.clave : fin.texto;
    }
    // Judged by value: choosing exactly the defaults counts as not given, so filtro keeps the rows
    // with a null column.
    r.dado = r.desde != desdeDef || r.hasta != hastaDef;
    return r;
}

// The column name goes into the text itself, while the ends are bound, "from" before "to" as their
// markers stand. The outer parentheses let callers join filters with "and" without the "or" of the
// tolerant shape leaking out.
void TRangoInforme::filtro(Sentencia &s, const QString &columna, const Rango &r)
{
    if (r.dado) {
        s.agregue(QStringLiteral("(%1 >= ").arg(columna));
        s.valor(r.desde);
        s.agregue(QStringLiteral(" and %1 <= ").arg(columna));
        s.valor(r.hasta);
        s.agregue(QStringLiteral(")"));
    } else {
        s.agregue(QStringLiteral("((%1 is null) or (%1 >= ").arg(columna));
        s.valor(r.desde);
        s.agregue(QStringLiteral(" and %1 <= ").arg(columna));
        s.valor(r.hasta);
        s.agregue(QStringLiteral("))"));
    }
}

QString TRangoInforme::tituloGrupos(const EstadoRango &e) const
{
    // Grouping by Grupo with only the group range A to B shown gives ";Grp:A..B;Agrup:Grupo".
    QString t;
    if (!e.grpIni.vacio() || !e.grpFin.vacio()) t += QStringLiteral(";Grp:") + e.grpIni.texto + QStringLiteral("..") + e.grpFin.texto;
    if (!e.subIni.vacio() || !e.subFin.vacio()) t += QStringLiteral(";Sub:") + e.subIni.texto + QStringLiteral("..") + e.subFin.texto;
    if (!e.marIni.vacio() || !e.marFin.vacio()) t += QStringLiteral(";Mar:") + e.marIni.texto + QStringLiteral("..") + e.marFin.texto;
    return t + QStringLiteral(";Agrup:") + agrupacion(e);
}

QString TRangoInforme::ordenGrupos(const EstadoRango &e)
{
    // Indexed by EstadoRango::agrupa; each entry ends in a comma because another key must follow
    // it. An index outside the list gives an empty text, the same as no grouping.
    static const QStringList grupos = {QString(), QStringLiteral("codgrupo, "), QStringLiteral("codgrupo, codsubg, "),
                                       QStringLiteral("codmarc, "), QStringLiteral("tiva, ")};
    return grupos.value(e.agrupa);
}

QList<QPair<QString, QString>> TRangoInforme::columnasTituladas(const QStringList &campos,
                                                                const QList<QPair<const char *, const char *>> &titulos)
{
    QList<QPair<QString, QString>> c;
    for (const QString &f : campos) {
        QString t = f;
        // The match is case sensitive, and the last one wins if a field is repeated in the table.
        for (const auto &p : titulos)
            if (f == QLatin1String(p.first)) t = QString::fromUtf8(p.second);
        c.append({f, t});
    }
    return c;
}

int TRangoInforme::mascara(const EstadoRango &e) const
{
    int m = 0;
    // Checked kinds of weights 1 and 4 give 5. The loop binds directly to a member of the returned
    // object, which keeps that temporary alive until the loop ends.
    for (const auto &[nombre, caption, peso] : controles().comprobantes)
        if (e.marcado(nombre)) m += peso;
    return m;
}

QStringList TRangoInforme::bandasAgrupacion(const QString &agrupacion)
{
    // Compared with the caption "Subgrupo", whereas the band is spelled "SubGrupo". The grouped
    // level and those above it in Grupo, SubGrupo, Marca keep their keys, except that Marca stands
    // alone; any other caption empties all three.
    if (agrupacion == QLatin1String("Grupo")) return {QStringLiteral("SubGrupo"), QStringLiteral("Marca")};
    if (agrupacion == QLatin1String("Subgrupo")) return {QStringLiteral("Marca")};
    if (agrupacion == QLatin1String("Marca")) return {QStringLiteral("Grupo"), QStringLiteral("SubGrupo")};
    return {QStringLiteral("Grupo"), QStringLiteral("SubGrupo"), QStringLiteral("Marca")};
}

QStringList TRangoInforme::bandasConTotales(const QString &agrupacion)
{
    static const QHash<QString, QString> totales = {{QStringLiteral("Grupo"), QStringLiteral("TotGrupo")},
                                                    {QStringLiteral("SubGrupo"), QStringLiteral("TotSubg")},
                                                    {QStringLiteral("Marca"), QStringLiteral("TotMarca")}};
    QStringList r = bandasAgrupacion(agrupacion);
    // The totals follow after all the level bands: Grupo gives SubGrupo, Marca, TotSubg, TotMarca.
    for (const QString &b : bandasAgrupacion(agrupacion)) r << totales.value(b);
    return r;
}

QString filtroBodegas(int sucursalUsuario, int agencia)
{
    // The chosen branch wins over the user's: user 3 with choice 5 filters on 5, with choice 0 on
    // 3. The condition has no outer parentheses, so joining it with "and" needs them added.
    const int s = agencia != 0 ? agencia : sucursalUsuario;
    return s != 0 ? QStringLiteral("SUCU_ID = %1 OR SUCU_ID = 0").arg(s) : QString();
}

ParesCodigo ListaRango::lea() const
{
    return Listas::lea(sql);
}

ParesCodigo vendedores_rango(int sucursal)
{
    if (sucursal == 0) return Listas::lea(QStringLiteral("SELECT VEND_COD, VEND_NOMBRE FROM VENDEDORES ORDER BY VEND_NOMBRE"));
    return Listas::lea(QStringLiteral("SELECT VEND_COD, VEND_NOMBRE FROM VENDEDORES WHERE SUCU_ID = ? OR SUCU_ID = 0 "
                                      "ORDER BY VEND_NOMBRE"),
                       {sucursal});
}

QString vendedor_bloqueado(const QString &configuracion, const QString &vendedorUsuario)
{
    // The setting is compared without regard to case or outer blanks, and a blank salesperson
    // counts as none, like "0".
    const QString v = vendedorUsuario.trimmed();
    if (configuracion.trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) != 0) return {};
    return v.isEmpty() || v == QLatin1String("0") ? QString() : v;
}
