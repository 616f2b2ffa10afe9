/*
 * Prepares the report of vouchers per article, where the kind chosen in the dialog decides between
 * two stored procedures. The choice is an index into clases, tipo converts it to the number the
 * procedure expects, and a result of 0 diverts the query, layout and columns to the stock
 * adjustments. The two branches share most arguments and filters but differ in sorting, in the
 * manufacturer filter and in the fields returned. The class keeps no state, so everything is
 * worked out from the EstadoRango passed in.
 */
#include "reports/rngcomproxart.h"

namespace {
const QString kCxaCero = QStringLiteral("0"), kCxaZZ = QStringLiteral("zz"), kCxaZZZ = QStringLiteral("zzz");
// sentencia, informe and controles share this name, so the switch that is offered is the one that
// is read.
const QString kCxaDetalle = QStringLiteral("CkDetalle");
} // namespace

// The position in this list is the value of e.eleccion, and both tipo and titulo depend on it.
// Inserting or reordering an entry without changing tipo would query a different kind from the one
// displayed.
QStringList RangoCompArti::clases()
{
    return {QStringLiteral("Entradas"),       QStringLiteral("Salidas"),    QStringLiteral("Transferencias"),
            QStringLiteral("Ajustes saldos"), QStringLiteral("Ensambles"),  QStringLiteral("Desensambles"),
            QStringLiteral("Reservas"),       QStringLiteral("Ordenes"),    QString::fromUtf8("Plan producción")};
}

// Maps the position to the voucher number. Positions 0 to 2 give 11 to 13, position 3 gives 0 for
// the adjustments, positions 4 to 7 give 15 to 18, and position 8 gives 27 instead of the 19 the
// sum would yield.
int RangoCompArti::tipo(int eleccion)
{
    if (eleccion == 3) return 0;
    return eleccion == 8 ? 27 : 11 + eleccion;
}

Sentencia RangoCompArti::sentencia(const EstadoRango &e) const
{
    const Rango art = articulos(e, kCxaCero);
    const Rango grp = lookup(e.grpIni, e.grpFin, false, kCxaCero, kCxaZZ);
    const bool aj = ajustes(e);
    Sentencia s;
    // The adjustments procedure takes no voucher type. After that first argument both take the
    // same list in the same order, so the code below is shared.
    if (aj) {
        s.agregue(QStringLiteral("select * from rep_ajustes_articulo("));
    } else {
        s.agregue(QStringLiteral("select * from rep_comprobantes_articulo("));
        s.valor(tipo(e.eleccion));
        s.agregue(QStringLiteral(","));
    }
    s.valor(sn(e.marcado(kCxaDetalle)));
    s.agregue(QStringLiteral(","));
    s.valor(e.fechaIni);
    s.agregue(QStringLiteral(","));
    s.valor(e.fechaFin);
    s.agregue(QStringLiteral(","));
    s.valor(art.desde);
    s.agregue(QStringLiteral(", "));
    s.valor(art.hasta);
    s.agregue(QStringLiteral(","));
    s.valor(grp.desde);
    s.agregue(QStringLiteral(", "));
    s.valor(grp.hasta);
    s.agregue(QStringLiteral(", "));
    s.valor(ordenLetra(e));
    s.agregue(QStringLiteral(","));
    s.valor(e.agencia);
    s.agregue(QStringLiteral(") where "));
    // A single prefix is compared for equality, and an empty one adds no condition. The condition
    // carries its own trailing " and ", because the sub-group filter that follows is always
    // written.
    if (!e.prefIni.isEmpty()) {
        s.agregue(QStringLiteral(" PREFIJO = "));
        s.valor(e.prefIni);
        s.agregue(QStringLiteral(" and "));
    }
    const Rango sub = lookup(e.subIni, e.subFin, false, kCxaCero, kCxaZZ);
    // The bounds are copied with the third field forced to false, so articles without a sub-group
    // stay in the list even when a range was given. The brands below are treated the same way.
    filtro(s, QStringLiteral("codsubg"), {sub.desde, sub.hasta, false});
    s.agregue(QStringLiteral(" and "));
    // The brands' default bound is upper case here.
    const Rango mar = lookup(e.marIni, e.marFin, true, kCxaCero, QStringLiteral("ZZZ"));
    filtro(s, QStringLiteral("codmarc"), {mar.desde, mar.hasta, false});
    // Adjustments finish here, before the manufacturer filter, and sort by warehouse ahead of the
    // grouping.
    if (aj) {
        static const QStringList grupos = {QStringLiteral("codbod, "), QStringLiteral("codbod, codgrupo, "),
                                           QStringLiteral("codbod, codgrupo, codsubg, "), QStringLiteral("codbod, codmarc, ")};
        // The index e.agrupa selects the sort prefix, and value() returns an empty string for an
        // index outside the list, which leaves just the article order. Each prefix ends in a comma
        // because the article order follows directly.
        s.agregue(QStringLiteral(" order by ") + grupos.value(e.agrupa) + ordenPalabra(e));
        if (e.marcado(kCxaDetalle)) s.agregue(QStringLiteral(", FECHA"));
        return s;
    }
    s.agregue(QStringLiteral(" and "));
    // Unlike the two filters above, this one passes the range as lookup returns it, including its
    // third field.
    filtro(s, QStringLiteral("codfabr"), lookup(e.fabIni, e.fabFin, true, kCxaCero, kCxaZZZ));
    static const QStringList grupos = {QString(), QStringLiteral("codgrupo, "), QStringLiteral("codgrupo, codsubg, "),
                                       QStringLiteral("codmarc, ")};
    s.agregue(QStringLiteral(" order by ") + grupos.value(e.agrupa) + ordenPalabra(e));
    // Detail rows are sorted within an article by date and then by CONS. The adjustments sort by
    // date only, and their column list has no CONS.
    if (e.marcado(kCxaDetalle)) s.agregue(QStringLiteral(", FECHA, CONS"));
    return s;
}

QString RangoCompArti::titulo(const EstadoRango &e) const
{
    const Rango art = articulos(e, kCxaCero);
    QString t = clases().value(e.eleccion);
    // Groups, sub-groups and brands are mentioned only when at least one end is filled, and with
    // the text of the controls, not the defaults used in the query. The article range below does
    // show its defaults.
    if (!e.grpIni.vacio() || !e.grpFin.vacio()) t += QStringLiteral(";Grp:") + e.grpIni.texto + QStringLiteral("..") + e.grpFin.texto;
    if (!e.subIni.vacio() || !e.subFin.vacio()) t += QStringLiteral(";Sub:") + e.subIni.texto + QStringLiteral("..") + e.subFin.texto;
    if (!e.marIni.vacio() || !e.marFin.vacio()) t += QStringLiteral(";Mar:") + e.marIni.texto + QStringLiteral("..") + e.marFin.texto;
    return t + QStringLiteral(";") + ordenCaption(e) + QStringLiteral(":") + art.desde + QStringLiteral("...") + art.hasta +
           QStringLiteral(" Fechas:") + fechaCorta(e.fechaIni) + QStringLiteral("...") + fechaCorta(e.fechaFin);
}

// Kind and detail switch together pick one of four layouts, and the grouping then decides which
// bands are emptied.
EleccionInforme RangoCompArti::informe(const EstadoRango &e) const
{
    EleccionInforme r;
    const bool det = e.marcado(kCxaDetalle);
    r.informe = ajustes(e) ? (det ? QStringLiteral("Ajusartidet") : QStringLiteral("Ajusarticons"))
                           : (det ? QStringLiteral("Comprartidet") : QStringLiteral("Comprarticons"));
    r.bandasVacias = bandasConTotales(agrupacion(e));
    return r;
}

// The field list is taken from the captions themselves, so adding a pair to titulos adds a column
// at that position. Without a state to look at, this method describes the voucher kinds only.
QList<QPair<QString, QString>> RangoCompArti::columnas() const
{
    static const QList<QPair<const char *, const char *>> titulos = {
        {"CODIGO", "Código"},       {"NOMBRE", "Nombre"},          {"UNIDAD", "Unidad"},     {"CODGRUPO", "Grupo"},
        {"NOMGRUPO", "Nombre grupo"}, {"CODSUBG", "Subgrupo"},     {"NOMSUBG", "Nombre subgrupo"}, {"CODMARC", "Marca"},
        {"NOMMARC", "Nombre marca"}, {"CODFABR", "Fabricante"},    {"NOMFABR", "Nombre fabricante"}, {"CODBOD", "Bodega"},
        {"NOMTIPO", "Tipo"},         {"PREFIJO", "Prefijo"},       {"NUMERO", "Número"},     {"FECHA", "Fecha"},
        {"CONCEPTO", "Concepto"},    {"NIT", "Nit"},               {"NOMTERC", "Tercero"},   {"CONS", "Consecutivo"},
        {"CANT", "Cantidad"},        {"COSTO", "Costo"},           {"COSTOTOT", "Costo total"}};
    QStringList campos;
    for (const auto &t : titulos) campos << QLatin1String(t.first);
    return columnasTituladas(campos, titulos);
}

// This version knows the chosen kind. The adjustments get their own fields, such as the quantities
// before and after, and the other kinds fall back to columnas().
QList<QPair<QString, QString>> RangoCompArti::columnasDe(const EstadoRango &e) const
{
    if (!ajustes(e)) return columnas();
    static const QList<QPair<const char *, const char *>> titulos = {
        {"CODIGO", "Código"},       {"NOMBRE", "Nombre"},          {"UNIDAD", "Unidad"},      {"CODGRUPO", "Grupo"},
        {"NOMGRUPO", "Nombre grupo"}, {"CODSUBG", "Subgrupo"},     {"NOMSUBG", "Nombre subgrupo"}, {"CODMARC", "Marca"},
        {"NOMMARC", "Nombre marca"}, {"CODBOD", "Bodega"},         {"STAND", "Stand"},        {"PREFIJO", "Prefijo"},
        {"NUMERO", "Número"},        {"FECHA", "Fecha"},           {"CANTANT", "Cantidad anterior"}, {"CANTNUE", "Cantidad nueva"},
        {"AJUSCANT", "Ajuste"},      {"COSTO", "Costo"},           {"AJUSTOT", "Valor ajuste"}, {"PORCENTA", "Porcentaje"},
        {"CODFABR", "Fabricante"},   {"NOMFABR", "Nombre fabricante"}};
    QStringList campos;
    for (const auto &t : titulos) campos << QLatin1String(t.first);
    return columnasTituladas(campos, titulos);
}

// Two dates replace the cut-off date, and a single prefix is asked for, matching the equality test
// in sentencia. Warehouses are hidden because no warehouse bound is sent.
ControlesRango RangoCompArti::controles() const
{
    ControlesRango c;
    c.bodegas = c.corte = false;
    c.fechas = c.prefijos = c.prefijoUnico = true;
    c.alto = 540;
    c.ancho = 383;
    c.margenAlto = 140;
    c.margenAncho = 135;
    c.opcionExportar = 126;
    c.proyecto = QStringLiteral("movimiento.rav");
    c.xlsx = false;
    c.tituloEleccion = QStringLiteral(" Comprobantes ");
    c.elecciones = clases();
    c.switches = {{kCxaDetalle, QStringLiteral("Detalle de comprobantes"), false}};
    return c;
}
