/*
 * Builds the query, title, report layout, columns and switches of two movement reports, the one
 * per article and the kardex, told apart by a flag set at construction. The switches tie the
 * methods together: controles offers them, al_marcar keeps their combinations consistent, and the
 * query and the layout read them back from the state by the same names. The kardex works on one
 * warehouse and shows costs; the other report takes a warehouse range and an agency. Once a kardex
 * row has its cost fields, calcule_fila fills in the difference column.
 */
#include "reports/rngmovimiento.h"

#include "platform/rounding.h"

namespace {
const QString kZZZ = QStringLiteral("zzz"), kCero = QStringLiteral("0"), kZZ = QStringLiteral("zz");
const QString kDetalle = QStringLiteral("Ckdetalle"), kLote = QStringLiteral("Ckdetallel"), kAgotados = QStringLiteral("CkAgotados"),
              kSinMov = QStringLiteral("Ckceros");
} // namespace

// The order of the tests decides when several switches are ticked: movement detail wins over lots,
// and lots over sold out. With Ckdetallel and CkAgotados both ticked the result is "L".
QString RangoMovimiento::modo(const EstadoRango &e)
{
    if (e.marcado(kDetalle)) return QStringLiteral("B");
    if (e.marcado(kLote)) return QStringLiteral("L");
    return e.marcado(kAgotados) ? QStringLiteral("A") : QStringLiteral("N");
}

// Text and values are added strictly in the order they appear in the SQL. The two procedures share
// the dates, the article and group ranges and the order letter; the first argument and those after
// the order letter differ.
Sentencia RangoMovimiento::sentencia(const EstadoRango &e) const
{
    Sentencia s;
    const Rango art = articulos(e, kCero);
    const Rango grp = lookup(e.grpIni, e.grpFin, false, kCero, kZZ);
    // These two are not const because their dado flag is cleared below, which has to happen before
    // filtro receives them. The maker range keeps its flag.
    Rango sub = lookup(e.subIni, e.subFin, false, kCero, kZZ), mar = lookup(e.marIni, e.marFin, true, kCero, m_kardex ? kZZ : kZZZ);
    const Rango fab = lookup(e.fabIni, e.fabFin, true, kCero, kZZZ);
    sub.dado = mar.dado = false; // articles without subgroup or brand always stay in
    const bool detalle = e.marcado(kDetalle);
    s.agregue(m_kardex ? QStringLiteral("select * from rep_kardex_articulo(") : QStringLiteral("select * from rep_movimiento_x_articulo("));
    // The kardex takes only a yes or no for the detail here, while the movement report takes the
    // mode letter, which also covers lots and sold-out articles.
    if (m_kardex) s.valor(sn(detalle));
    else s.valor(modo(e));
    s.agregue(QStringLiteral(", "));
    s.valor(e.fechaIni);
    s.agregue(QStringLiteral(", "));
    s.valor(e.fechaFin);
    for (const QString &v : {art.desde, art.hasta, grp.desde, grp.hasta, ordenLetra(e)}) {
        s.agregue(QStringLiteral(", "));
        s.valor(v);
    }
    s.agregue(QStringLiteral(", "));
    // The kardex passes its single warehouse, the NIIF flag and the inactive flag as arguments;
    // the movement report passes the agency and filters the warehouse range outside the procedure.
    // Both branches end where a condition must follow, after "where" or after "and", so the shared
    // filters below fit either one.
    if (m_kardex) {
        // The key goes in as chosen, with no default range as in the other branch, so the dialog
        // has to supply one warehouse.
        s.valor(e.bodIni.clave);
        s.agregue(QStringLiteral(", "));
        s.valor(sn(e.marcado(QStringLiteral("CkNiif"))));
        s.agregue(QStringLiteral(", "));
        s.valor(sn(e.marcado(QStringLiteral("ckInactivos"))));
        s.agregue(QStringLiteral(") where "));
    } else {
        const Rango bod = lookup(e.bodIni, e.bodFin, false, kCero, kZZ);
        s.valor(e.agencia);
        s.agregue(QStringLiteral(") where codbod >= "));
        s.valor(bod.desde);
        s.agregue(QStringLiteral(" and codbod <= "));
        s.valor(bod.hasta);
        s.agregue(QStringLiteral(" and "));
    }
    filtro(s, QStringLiteral("codsubg"), sub);
    s.agregue(QStringLiteral(" and "));
    filtro(s, QStringLiteral("codmarc"), mar);
    s.agregue(QStringLiteral(" and "));
    filtro(s, QStringLiteral("codfabr"), fab);
    const QString g = ordenGrupos(e), ord = ordenPalabra(e);
    // Without detail and without Ckceros, the kardex drops articles whose four quantities are all
    // zero. An article with an opening balance of 5 and no movement stays, because its opening
    // balance is not zero.
    if (m_kardex) {
        // With movement detail every article stays, whatever "sin movimiento" says.
        if (!detalle && !e.marcado(kSinMov))
            s.agregue(QStringLiteral(" and (saldoini <> 0 or saldofin <> 0 or entradas <> 0 or salidas <> 0)"));
        s.agregue(QStringLiteral(" order by ") + g + ord + QStringLiteral(", fecha, cons"));
        if (detalle) s.agregue(QStringLiteral(", FECHA, CONS"));
    } else {
        // Unlike the kardex, this condition doesn't depend on the movement detail. The closing
        // balance is not tested: an article that opens with 5 and has 5 in exits stays through
        // either of those fields.
        if (!e.marcado(kSinMov)) s.agregue(QStringLiteral(" and (SALDOINI <> 0 OR ENTRADAS <> 0 OR SALIDAS <> 0)"));
        // The lot listing gets no order clause, so its rows keep the order in which the procedure
        // returns them. That order matters to the report, whose bands are keyed on article and lot
        // in informe.
        if (!e.marcado(kLote)) s.agregue(QStringLiteral(" order by CODBOD, ") + g + ord + QStringLiteral(", fecha, cons"));
    }
    return s;
}

// The movement report repeats the lookup of sentencia with the same bounds, so that heading and
// rows agree; change both together. The kardex shows the text of its one warehouse instead.
QString RangoMovimiento::titulo(const EstadoRango &e) const
{
    const Rango art = articulos(e, kCero);
    const QString fechas = QStringLiteral(" Fechas:") + fechaCorta(e.fechaIni) + QStringLiteral("...") + fechaCorta(e.fechaFin);
    const QString arts = ordenCaption(e) + QLatin1Char(':') + art.desde + QStringLiteral("...") + art.hasta;
    if (m_kardex) return QStringLiteral("Bodega:") + e.bodIni.texto + QStringLiteral(", ") + arts + fechas + tituloGrupos(e);
    const Rango bod = lookup(e.bodIni, e.bodFin, false, kCero, kZZ);
    return QStringLiteral("Bod:") + bod.desde + QStringLiteral("...") + bod.hasta + arts + fechas + tituloGrupos(e);
}

// Chooses the report first and then the bands to leave empty for the grouping. Each level has a
// header band and a total band, and the two reports name the totals differently, such as "TGrup"
// and "TotGrupo"; the three lists hide that difference from the shared choice at the end.
EleccionInforme RangoMovimiento::informe(const EstadoRango &e) const
{
    EleccionInforme r;
    const QString a = agrupacion(e);
    const bool detalle = e.marcado(kDetalle);
    QStringList grupo, sub, marca;
    if (m_kardex) {
        r.informe = detalle ? QStringLiteral("Kardexdet") : QStringLiteral("Kardexcons");
        if (e.marcado(QStringLiteral("CkNiif")))
            r.rotulos.append({QStringLiteral("TitleText"), detalle ? QStringLiteral("Kardex detallado NIIF") : QStringLiteral("Kardex consolidado NIIF")});
        grupo = {QStringLiteral("Grupo"), QStringLiteral("TGrup")};
        sub = {QStringLiteral("SubGrupo"), QStringLiteral("TSubg")};
        marca = {QStringLiteral("Marca"), QStringLiteral("TMarc")};
    } else {
        const bool lote = e.marcado(kLote);
        // Movement detail and lot detail share one report. The settings that follow are those of
        // the movement detail, with the lot texts and labels blanked.
        if (detalle || lote) {
            r.informe = QStringLiteral("Articulodet");
            r.bandasVacias << QStringLiteral("lotes");
            r.textos = {{QStringLiteral("DataText22"), QString()}, {QStringLiteral("DataText24"), QString()}};
            r.rotulos = {{QStringLiteral("Text22"), QString()}, {QStringLiteral("Text23"), QString()}};
            // For lots, the blank texts and labels are replaced by the lot and its expiry date,
            // while the warehouse bands are added to the emptied ones, where "lotes" remains.
            if (lote) {
                r.bandasVacias << QStringLiteral("TotBodega") << QStringLiteral("Bodega");
                // The lot band is keyed on article plus lot, the article bands on the article
                // alone. An article A with lots 1 and 2 therefore has two lot keys but a single
                // article key.
                r.bandasClave = {{QStringLiteral("lotes"), QStringLiteral("CODIGO+LOTE")},
                                 {QStringLiteral("Articulo"), QStringLiteral("CODIGO")},
                                 {QStringLiteral("TotArti"), QStringLiteral("CODIGO")}};
                r.textos = {{QStringLiteral("DataText22"), QStringLiteral("LOTE")}, {QStringLiteral("DataText24"), QStringLiteral("LO_VENCE")}};
                r.rotulos = {{QStringLiteral("Text22"), QStringLiteral("Lote")}, {QStringLiteral("Text23"), QStringLiteral("Fecha vence")}};
            }
        } else {
            r.informe = QStringLiteral("Articulocons");
            if (e.marcado(kAgotados)) r.rotulos.append({QStringLiteral("TitleText"), QStringLiteral("Articulos agotados")});
        }
        grupo = {QStringLiteral("Grupo"), QStringLiteral("TotGrupo")};
        sub = {QStringLiteral("SubGrupo"), QStringLiteral("TotSubg")};
        marca = {QStringLiteral("Marca"), QStringLiteral("TotMarca")};
    }
    // Subgroup grouping keeps the group bands too, since only the brand is emptied. In the kardex
    // that adds just "Marca" and "TMarc"; with no grouping, all six bands are emptied.
    if (a == QLatin1String("Grupo")) r.bandasVacias << marca << sub;
    else if (a == QLatin1String("Subgrupo")) r.bandasVacias << marca;
    else if (a == QLatin1String("Marca")) r.bandasVacias << grupo << sub;
    else r.bandasVacias << grupo << sub << marca;
    return r;
}

QList<QPair<QString, QString>> RangoMovimiento::columnas() const
{
    // An empty title in these tables means that the column goes by its field name; the loop at the
    // end makes that substitution.
    static const QList<QPair<const char *, const char *>> mov = {
        {"CODIGO", "Código"}, {"NOMBRE", "Nombre"}, {"UNIDAD", "Unidad"}, {"CODGRUPO", "Código Grupo"}, {"NOMGRUPO", "Grupo"},
        {"CODSUBG", "Cód Subgrupo"}, {"NOMSUBG", "Subgrupo"}, {"CODMARC", "Cód. Marca"}, {"NOMMARC", "Marca"},
        {"CODFABR", ""}, {"NOMFABR", ""}, {"CODBOD", "Cód Bodega"}, {"NOMBOD", "Bodega"}, {"SALDOINI", "Saldo Ini"},
        {"ENTRADAS", "Entradas"}, {"SALIDAS", "Salidas"}, {"SALDOFIN", "Saldo Final"}, {"TIPODOC", "Tipo Doc."},
        {"PREFIJO", "Prefijo"}, {"NUMERO", "Número"}, {"FECHA", "Fecha"}, {"CONCEPTO", "Concepto"}, {"NIT", "Nit"},
        {"NOMTERC", "Tercero"}, {"CODVEN", ""}, {"NOMVEND", ""}, {"COSTO", ""}, {"CONS", "C"}, {"LOTE", ""},
        {"LO_VENCE", ""}, {"RESERVADO", ""}, {"TIPOREF", ""}, {"NUMREF", ""}};
    static const QList<QPair<const char *, const char *>> kar = {
        {"CODIGO", "Código"}, {"NOMBRE", "Nombre"}, {"UNIDAD", "Unidad"}, {"CODGRUPO", "Cód. Grupo"}, {"NOMGRUPO", "Grupo"},
        {"CODSUBG", "Cód Subgrupo"}, {"NOMSUBG", "Subgrupo"}, {"CODMARC", "Cód Marca"}, {"NOMMARC", "Marca"},
        {"CODFABR", ""}, {"NOMFABR", ""}, {"CODBOD", "Cód Bodega"}, {"SALDOINI", "Saldo Inicial"},
        {"COSTOINI", "Costo Inicial"}, {"ENTRADAS", "Entradas"}, {"COSTOENT", "Costo Unitario"}, {"SALIDAS", "Salidas"},
        {"COSTOSAL", "Costo Promedio"}, {"SALDOFIN", "Saldo Final"}, {"COSTOFIN", "Costo Final"}, {"TIPODOC", "Tipo Doc"},
        {"PREFIJO", "Prefijo"}, {"NUMERO", "Número"}, {"FECHA", "Fecha"}, {"CONCEPTO", "Concepto"}, {"NIT", "Nit"},
        {"NOMTERC", ""}, {"CANFINAL", ""}, {"COSFINAL", ""}, {"Dif", ""}, {"IVAPORC", ""}, {"DESCORTA", ""},
        {"RESERVADO", ""}, {"TIPOREF", ""}, {"NUMREF", ""}};
    QList<QPair<QString, QString>> c;
    // Looks at the first character of the title: CODIGO becomes "Código", whereas CODFABR, with an
    // empty title, stays CODFABR.
    for (const auto &p : m_kardex ? kar : mov)
        c.append({QLatin1String(p.first), *p.second ? QString::fromUtf8(p.second) : QLatin1String(p.first)});
    return c;
}

ControlesRango RangoMovimiento::controles() const
{
    ControlesRango c;
    // The agency and the warehouse boxes follow the query: only the movement report passes an
    // agency, and only the kardex reads a single warehouse.
    c.agencia = !m_kardex;
    c.bodegaUnica = m_kardex;
    c.corte = false;
    c.fechas = true;
    c.alto = m_kardex ? 450 : 478;
    c.opcionExportar = m_kardex ? 126 : 124;
    c.proyecto = QStringLiteral("movimiento.rav");
    // The two sets differ because each query reads its own switches. Lots and sold out exist only
    // for the movement report, NIIF costs and inactive articles only for the kardex.
    if (m_kardex)
        c.switches = {{kDetalle, QStringLiteral("Incluir detalle del movimiento"), false},
                      {kSinMov, QStringLiteral("Incluir artículos sin movimiento"), false},
                      {QStringLiteral("ckInactivos"), QStringLiteral("Incluir artículos inactivos"), false},
                      {QStringLiteral("CkNiif"), QStringLiteral("Costos NIIF"), false}};
    else
        c.switches = {{kDetalle, QStringLiteral("Incluir detalle del movimiento"), false},
                      {kSinMov, QStringLiteral("Incluir artículos sin movimiento"), false},
                      {kLote, QStringLiteral("Incluir detalle por lote"), false},
                      {kAgotados, QStringLiteral("Solo agotados en el rango"), false}};
    return c;
}

// Expects s.marcados to hold the state after the click on control. It changes only the sets in s,
// which the caller then has to show in the dialog.
void RangoMovimiento::al_marcar(const QString &control, EstadoSwitches &s) const
{
    // The set lists the disabled switches, so enabling one means taking it out.
    auto habilite = [&](const QString &n, bool si) {
        if (si) s.deshabilitados.remove(n);
        else s.deshabilitados.insert(n);
    };
    if (m_kardex) {
        // With detail ticked, sentencia ignores Ckceros, so the switch is disabled to show that it
        // has no effect.
        habilite(kSinMov, !s.marcados.contains(kDetalle));
        return;
    }
    // Movement detail and lot detail take turns: ticking or clearing the movement detail sets the
    // lot detail the other way; ticking or clearing the lot detail clears the movement detail.
    if (control == kDetalle) {
        if (s.marcados.contains(kDetalle)) s.marcados.remove(kLote);
        else s.marcados.insert(kLote);
    } else if (control == kLote) {
        s.marcados.remove(kDetalle);
    }
    // Runs after the exclusion above, on the settled marks. Clearing Ckdetalle, for example, ticks
    // Ckdetallel, and that in turn disables Ckdetalle until the lot detail is cleared.
    habilite(kAgotados, !s.marcados.contains(kDetalle));
    habilite(kDetalle, !s.marcados.contains(kLote));
}

// Only the kardex declares a calculated column in calculadas, so rows of the movement report are
// left untouched.
void RangoMovimiento::calcule_fila(FilaInforme &f, const EstadoRango &, FbConnection &) const
{
    if (!m_kardex) return;
    // The difference is rounded to four decimals, with ties going to the even digit. A COSTOFIN of
    // 10.03125 against a COSFINAL of 10 gives 0.03125, which is stored as 0.0312 and not 0.0313.
    const double dif = f.numero(QStringLiteral("COSTOFIN")) - f.numero(QStringLiteral("COSFINAL"));
    f.fije(QStringLiteral("Dif"), Rounding::round(dif, 4, Rounding::Half::Even));
}
