/*
 * Builds the stock report and the inventory cost report on one procedure, existencias_desde_hasta.
 * In both classes sentencia first lets argumentosComunes write the call up to an open "where ",
 * then adds filters and a sort order that has to suit the layout picked by informe. While the
 * dialog is open, al_marcar keeps the switches consistent, and the query code relies on that
 * state. Cost rows take one more step: calcule_fila loads a FilaCosto, calcule works on it and the
 * results go back into the row. Switches are matched by name, and the spelling can differ between
 * the dialogs, as in ckInactivos and CkInactivos.
 */
#include "reports/rngexistencias.h"

#include "platform/rounding.h"

#include <QHash>

namespace {
// calcule feeds rounded amounts into its later steps, so a change of digits or of the tie rule
// here moves the figures that follow as well as the one being rounded.
double r4(double v) { return Rounding::round(v, 4, Rounding::Half::Even); }
const QString kZZZ = QStringLiteral("zzz");
} // namespace

// Lot detail outranks warehouse detail: with both switches checked the letter is "L", with the
// warehouse alone "B", with neither "N".
QString RangoExistencias::detalle(const EstadoRango &e)
{
    if (e.marcado(QStringLiteral("Ckdetallel"))) return QStringLiteral("L");
    return e.marcado(QStringLiteral("Ckdetalle")) ? QStringLiteral("B") : QStringLiteral("N");
}

// Writes a purely positional call, so opciones must hold its letters in the procedure's order;
// both callers pass five. The text ends in an open "where ", which means the caller has to append
// a condition at once or the statement is incomplete. articuloVacio differs by caller: "0" for
// stock, a null string for costs.
void RangoExistencias::argumentosComunes(Sentencia &s, const EstadoRango &e, const QString &articuloVacio,
                                         const QStringList &opciones) const
{
    const Rango art = articulos(e, articuloVacio);
    const Rango grp = lookup(e.grpIni, e.grpFin, false, QString(), QStringLiteral("zz"));
    const Rango mar = lookup(e.marIni, e.marFin, true, QString(), kZZZ);
    const Rango bod = bodegas(e);
    // Groups and brands share one pair of arguments. The letter "M" or "G" sent further on tells
    // the procedure which of the two the pair holds, so both choices must hang on the same
    // agrupaMarca test.
    const Rango &g = agrupaMarca(e) ? mar : grp;
    s.agregue(QStringLiteral("select * from existencias_desde_hasta("));
    // A cut-off of 31 January is sent as 1 February, while titulo prints the day as chosen.
    s.valor(e.fecha.addDays(1));
    // Nine texts follow the date, each with its comma in front, which is why the date has to be
    // written before the loop. With five options, the branch and the list the call has 17
    // arguments.
    for (const QString &v : {art.desde, art.hasta, g.desde, g.hasta, bod.desde, bod.hasta, ordenLetra(e),
                             agrupaMarca(e) ? QStringLiteral("M") : QStringLiteral("G"), detalle(e)}) {
        s.agregue(QStringLiteral(", "));
        s.valor(v);
    }
    for (const QString &v : opciones) {
        s.agregue(QStringLiteral(", "));
        s.valor(v);
    }
    s.agregue(QStringLiteral(", "));
    s.valor(e.agencia);
    s.agregue(QStringLiteral(", "));
    s.valor(e.lista);
    s.agregue(QStringLiteral(") where "));
}

// Each piece written here starts with " and ", so at least one condition must already stand after
// the "where ". The result lets the caller choose a sort order by stand without reading the switch
// again.
bool RangoExistencias::filtrosStandLote(Sentencia &s, const EstadoRango &e)
{
    const bool stand = e.marcado(QStringLiteral("ckStand"));
    if (stand) {
        // The "zz" top is used only when both ends are empty; otherwise the upper end goes out as
        // typed.
        const bool vacios = e.standIni.isEmpty() && e.standFin.isEmpty();
        s.agregue(QStringLiteral(" and stand >= "));
        s.valor(e.standIni);
        s.agregue(QStringLiteral(" and stand <= "));
        s.valor(vacios ? QStringLiteral("zz") : e.standFin);
    }
    // Both switches are tested because detalleLote hides ckVence without unchecking it. Its mark
    // can outlive the lot detail, and a range the user no longer sees would otherwise still filter
    // the rows.
    if (e.marcado(QStringLiteral("Ckdetallel")) && e.marcado(QStringLiteral("ckVence"))) {
        s.agregue(QStringLiteral(" and lotev >= "));
        s.valor(e.venIni);
        s.agregue(QStringLiteral(" and lotev <= "));
        s.valor(e.venFin);
    }
    return stand;
}

Sentencia RangoExistencias::sentencia(const EstadoRango &e) const
{
    Sentencia s;
    // Read against the cost report, the five letters are reserves, weight, taxes, inactive
    // articles and cost base. This dialog has no switch for the third and the fifth, so they are a
    // constant "N". Reserves come from the configuration, not from a switch.
    argumentosComunes(s, e, QStringLiteral("0"),
                      {sn(cfg.reservasYOrdenes), sn(e.marcado(QStringLiteral("ckpeso"))), QStringLiteral("N"),
                       sn(e.marcado(QStringLiteral("ckInactivos"))), QStringLiteral("N")});
    // This condition completes the open "where ", so it has no "and" before it; the ones after it
    // are joined explicitly.
    filtro(s, QStringLiteral("codmarc"), lookup(e.marIni, e.marFin, true, QString(), kZZZ));
    s.agregue(QStringLiteral(" and "));
    filtro(s, QStringLiteral("codsubg"), lookup(e.subIni, e.subFin, false, QString(), kZZZ));
    s.agregue(QStringLiteral(" and "));
    filtro(s, QStringLiteral("codfabr"), lookup(e.fabIni, e.fabFin, true, QString(), kZZZ));
    if (!e.marcado(QStringLiteral("ckcero"))) s.agregue(QStringLiteral(" and cant <> 0"));
    // With ckcero off and CkNeg on, both quantity conditions are written and this stricter one
    // decides.
    if (e.marcado(QStringLiteral("CkNeg"))) s.agregue(QStringLiteral(" and cant < 0"));
    const bool stand = filtrosStandLote(s, e);
    const bool lote = e.marcado(QStringLiteral("Ckdetallel"));
    const bool vence = lote && e.marcado(QStringLiteral("ckVence"));
    const QString ord = ordenPalabra(e);
    const QString g = ordenGrupos(e);
    // The first match wins. An expiry filter sorts by date within the warehouse and drops the
    // group keys; weight is tested before stand, the same precedence informe uses, so rows and
    // layout agree when both are checked. In the last case the warehouse comes after the article,
    // which keeps the warehouses of one article together. Nothing is put between g and ord, so
    // ordenGrupos must bring its own trailing comma or be empty.
    if (vence)
        s.agregue(QStringLiteral(" order by CODBOD, lotev,") + ord);
    else if (lote)
        s.agregue(QStringLiteral(" order by CODBOD, ") + g + ord + QStringLiteral(", LOTE"));
    else if (e.marcado(QStringLiteral("ckpeso")))
        s.agregue(QStringLiteral(" order by CODBOD, ") + g + ord);
    else if (stand)
        s.agregue(QStringLiteral(" order by CODBOD, STAND, ") + g + ord);
    else
        s.agregue(QStringLiteral(" order by ") + g + ord + QStringLiteral(", CODBOD"));
    return s;
}

QString RangoExistencias::titulo(const EstadoRango &e) const
{
    // The same "0" as in sentencia, so the heading shows the article limits the query really used.
    // The warehouses are printed from their texts instead, and an open range reads "Bod:...".
    const Rango art = articulos(e, QStringLiteral("0"));
    return QStringLiteral("Agencia:") + e.agenciaTexto + QStringLiteral(" Bod:") + e.bodIni.texto + QStringLiteral("...") +
           e.bodFin.texto + QLatin1Char(';') + ordenCaption(e) + QLatin1Char(':') + art.desde + QStringLiteral("...") + art.hasta +
           QStringLiteral(" Corte:") + fechaCorta(e.fecha) + tituloGrupos(e);
}

// Picks one layout by precedence: count sheet, weight, stand, then the general one. A switch
// further down the chain has no say in the layout once an earlier one is checked.
EleccionInforme RangoExistencias::informe(const EstadoRango &e) const
{
    EleccionInforme r;
    const bool detalleBodega = e.marcado(QStringLiteral("Ckdetalle")), detalleLote = e.marcado(QStringLiteral("Ckdetallel"));
    if (e.marcado(QStringLiteral("CkPlanilla")))
        r.informe = cfg.planillaCantidad ? QStringLiteral("Planillac") : QStringLiteral("Planilla");
    else if (e.marcado(QStringLiteral("ckpeso")))
        r.informe = cfg.pesoConCosto ? QStringLiteral("ExistePesoc") : QStringLiteral("ExistePeso");
    else if (e.marcado(QStringLiteral("ckStand")))
        r.informe = QStringLiteral("Existenciastand");
    else {
        const bool det = detalleBodega || detalleLote;
        // The name is put together from two choices. With invima it is "Existenciasin" in detail
        // and "Existenciascin" without; otherwise "Existencias" in detail and "Existenciasc"
        // without. A renamed layout has to keep to these endings.
        r.informe = QStringLiteral("Existencias") + (cfg.invima ? (det ? QStringLiteral("in") : QStringLiteral("cin"))
                                                                : (det ? QString() : QStringLiteral("c")));
        const Rango bod = bodegas(e);
        // The article band is emptied only for warehouse detail over a single code, such as "01"
        // to "01". A wider range or lot detail alone keeps it.
        if (det && detalleBodega && bod.desde == bod.hasta) r.bandasVacias << QStringLiteral("Articulo");
    }
    // Outside the chain on purpose of scope: the grouping bands are settled for whichever layout
    // was picked above.
    r.bandasVacias << bandasAgrupacion(agrupacion(e));
    return r;
}

namespace {
// The heading a person reads for the stock columns the report's own captions leave unnamed.
QString encabezado_existencias(const char *campo)
{
    // Built once, on the first call. The lookup is case-sensitive, so a key must be spelled as in
    // the column tables, "CostoFis" included; a field that is missing here is shown under its own
    // name.
    static const QHash<QString, QString> t = {
        {QStringLiteral("CODFABR"), QStringLiteral("Cód. Fabricante")}, {QStringLiteral("NOMFABR"), QStringLiteral("Fabricante")},
        {QStringLiteral("TIVA"), QStringLiteral("Tarifa IVA")}, {QStringLiteral("EXISCJ"), QStringLiteral("Existencia cajas")},
        {QStringLiteral("EXISUN"), QStringLiteral("Existencia unidades")}, {QStringLiteral("STAND"), QStringLiteral("Stand")},
        {QStringLiteral("TRANSITO"), QStringLiteral("Tránsito")}, {QStringLiteral("RESERVADO"), QStringLiteral("Reservado")},
        {QStringLiteral("ORDENADO"), QStringLiteral("Ordenado")}, {QStringLiteral("CONSUMO"), QStringLiteral("Impoconsumo")},
        {QStringLiteral("IVA"), QStringLiteral("% IVA")}, {QStringLiteral("LOTE"), QStringLiteral("Lote")},
        {QStringLiteral("COSTO_LOTE"), QStringLiteral("Costo lote")}, {QStringLiteral("CODBAR"), QStringLiteral("Código de barras")},
        {QStringLiteral("PESOUNIT"), QStringLiteral("Peso unitario")}, {QStringLiteral("PESOTOTAL"), QStringLiteral("Peso total")},
        {QStringLiteral("COSTOIVA"), QStringLiteral("Costo con IVA")}, {QStringLiteral("IVAMONTO"), QStringLiteral("Valor IVA")},
        {QStringLiteral("DESCORTA"), QStringLiteral("Descripción corta")}, {QStringLiteral("PRECIO"), QStringLiteral("Precio")},
        {QStringLiteral("LOTEID"), QStringLiteral("Id lote")}, {QStringLiteral("LOTEV"), QStringLiteral("Vence lote")},
        {QStringLiteral("INVIMA"), QStringLiteral("Registro Invima")}, {QStringLiteral("ESTADO"), QStringLiteral("Estado")},
        {QStringLiteral("MAXIMO"), QStringLiteral("Máximo")}, {QStringLiteral("MINIMO"), QStringLiteral("Mínimo")},
        {QStringLiteral("FECHAVTA"), QStringLiteral("Última venta")}, {QStringLiteral("SERIALES"), QStringLiteral("Seriales")},
        {QStringLiteral("ARTI_PESO"), QStringLiteral("Peso")}, {QStringLiteral("ARTI_ALTO"), QStringLiteral("Alto")},
        {QStringLiteral("ARTI_ANCHO"), QStringLiteral("Ancho")}, {QStringLiteral("ARTI_LARGO"), QStringLiteral("Largo")},
        {QStringLiteral("CTAINVEN"), QStringLiteral("Cuenta inventario")}, {QStringLiteral("CTACOSTO"), QStringLiteral("Cuenta costo")},
        {QStringLiteral("ARTI_OBS"), QStringLiteral("Observaciones")}, {QStringLiteral("Exist"), QStringLiteral("Existencia")},
        {QStringLiteral("CostoFis"), QStringLiteral("Costo físico")}, {QStringLiteral("Costosin"), QStringLiteral("Costo sin impuestos")}};
    return t.value(QLatin1String(campo), QLatin1String(campo));
}
} // namespace

QList<QPair<QString, QString>> RangoExistencias::columnas() const
{
    QList<QPair<QString, QString>> c;
    // An empty caption means that the heading comes from encabezado_existencias. The order of the
    // pairs is the order of the returned columns.
    const QList<QPair<const char *, const char *>> t = {
        {"CODIGO", "Código"}, {"NOMBRE", "Nombre"}, {"CODGRUPO", "Cód. Grupo"}, {"NOMGRUPO", "Grupo"},
        {"CODSUBG", "Cód.Subgrupo"}, {"NOMSUBG", "Subgrupo"}, {"CODMARC", "Cód. Marca"}, {"NOMMARC", "Marca"},
        {"CODFABR", ""}, {"NOMFABR", ""}, {"TIVA", ""}, {"CODBOD", "Cód.Bodega"}, {"NOMBOD", "Bodega"}, {"CANT", "Cantidad"},
        {"UNIDAD", "Unidad"}, {"EXISCJ", ""}, {"EXISUN", ""}, {"STAND", ""}, {"TRANSITO", ""}, {"RESERVADO", ""},
        {"ORDENADO", ""}, {"CONSUMO", ""}, {"IVA", ""}, {"LOTE", ""}, {"CODBAR", ""}, {"PESOUNIT", ""}, {"PESOTOTAL", ""},
        {"DESCORTA", ""}, {"PRECIO", ""}, {"LOTEID", ""}, {"LOTEV", ""}, {"INVIMA", ""}, {"ESTADO", ""}, {"MAXIMO", ""},
        {"MINIMO", ""}, {"FECHAVTA", ""}, {"SERIALES", ""}, {"ARTI_PESO", ""}, {"ARTI_ALTO", ""}, {"ARTI_ANCHO", ""},
        {"ARTI_LARGO", ""}, {"CTAINVEN", ""}, {"CTACOSTO", ""}, {"ARTI_OBS", ""}};
    // The test looks at the first character of the caption, which is the terminating zero when it
    // is empty. CODIGO therefore keeps "Código", while CODFABR gets "Cód. Fabricante" from the
    // table. Captions need the UTF-8 conversion for their accents; field names are plain ASCII.
    for (const auto &p : t)
        c.append({QLatin1String(p.first), *p.second ? QString::fromUtf8(p.second) : encabezado_existencias(p.first)});
    return c;
}

Sentencia RangoCostos::sentencia(const EstadoRango &e) const
{
    Sentencia s;
    // Here the third letter follows the tax switch and the fifth the cost base, so tipoCosto has
    // to be set before the statement is built. Left at 0 it gives "N", the same letter the stock
    // report sends.
    argumentosComunes(s, e, QString(),
                      {sn(e.marcado(QStringLiteral("CkReserva"))), QStringLiteral("N"), sn(e.marcado(QStringLiteral("CkMasiva"))),
                       sn(e.marcado(QStringLiteral("CkInactivos"))), baseCosto(tipoCosto)});
    filtro(s, QStringLiteral("codmarc"), lookup(e.marIni, e.marFin, true, QString(), kZZZ));
    s.agregue(QStringLiteral(" and "));
    // When grouping by brand, argumentosComunes sends the brand range in place of the group range,
    // and this condition is then what applies the group limits.
    filtro(s, QStringLiteral("codGRUPO"), lookup(e.grpIni, e.grpFin, false, QString(), QStringLiteral("zz")));
    s.agregue(QStringLiteral(" and "));
    filtro(s, QStringLiteral("codsubg"), lookup(e.subIni, e.subFin, false, QString(), kZZZ));
    s.agregue(QStringLiteral(" and "));
    filtro(s, QStringLiteral("codfabr"), lookup(e.fabIni, e.fabFin, true, QString(), kZZZ));
    if (!e.marcado(QStringLiteral("ckcero"))) s.agregue(QStringLiteral(" and cant <> 0"));
    const bool stand = filtrosStandLote(s, e);
    const bool lote = e.marcado(QStringLiteral("Ckdetallel"));
    const QString g = ordenGrupos(e), ord = ordenPalabra(e);
    // Lot detail leaves the warehouse out of the sort, because sorting by CODBOD first would
    // scatter the rows of one article. It goes with informe, which empties the warehouse bands of
    // the "Costos" layout in that case.
    if (lote)
        s.agregue(QStringLiteral(" order by ") + g + ord);
    else if (stand)
        s.agregue(QStringLiteral(" order by CODBOD, STAND, ") + g + ord);
    else
        s.agregue(QStringLiteral(" order by CODBOD, ") + g + ord);
    return s;
}

QString RangoCostos::titulo(const EstadoRango &e) const
{
    // A null string, as in this class's sentencia and unlike the stock report's "0"; heading and
    // query must use the same one.
    const Rango art = articulos(e, QString());
    return QStringLiteral("Agencia:") + e.agenciaTexto + QStringLiteral(" Bod:") + e.bodIni.texto + QStringLiteral("...") +
           e.bodFin.texto + ordenCaption(e) + QLatin1Char(':') + art.desde + QStringLiteral("...") + art.hasta +
           QStringLiteral(" Corte:") + fechaCorta(e.fecha) + tituloGrupos(e);
}

EleccionInforme RangoCostos::informe(const EstadoRango &e) const
{
    EleccionInforme r;
    // Ckconsumo is tested first, although al_marcar already keeps it and CkMasiva from being
    // checked together.
    r.informe = e.marcado(QStringLiteral("Ckconsumo")) ? QStringLiteral("Costoscons")
                : e.marcado(QStringLiteral("CkMasiva")) ? QStringLiteral("Costosimp")
                                                         : QStringLiteral("Costos");
    r.bandasVacias << QStringLiteral("Articulo");
    // Applies to the plain "Costos" layout alone. The warehouse bands are emptied, the article
    // band is keyed on CODIGO, and the texts are pointed at other fields, so the warehouse name
    // and the lot cost appear there.
    if (r.informe == QLatin1String("Costos") && e.marcado(QStringLiteral("Ckdetallel"))) {
        r.bandasVacias << QStringLiteral("TotBodega") << QStringLiteral("Bodega");
        r.bandasClave.append({QStringLiteral("Articulo"), QStringLiteral("CODIGO")});
        r.textos = {{QStringLiteral("DataText3"), QStringLiteral("NOMBOD")},
                    {QStringLiteral("DataText6"), QStringLiteral("CANT")},
                    {QStringLiteral("DataText7"), QStringLiteral("COSTO_LOTE")},
                    {QStringLiteral("DataText4"), QString()}};
    }
    if (!e.marcado(QStringLiteral("ckStand"))) r.bandasVacias << QStringLiteral("Stand");
    const QString a = agrupacion(e);
    const QStringList iva = {QStringLiteral("Iva"), QStringLiteral("TotIva")},
                      marca = {QStringLiteral("Marca"), QStringLiteral("TotMarca")},
                      grupo = {QStringLiteral("Grupo"), QStringLiteral("TotGrupo")},
                      sub = {QStringLiteral("SubGrupo"), QStringLiteral("TotSubg")};
    // Each branch empties the bands of the groupings not in use. Subgrupo spares the group bands
    // too, so subgroups print inside their group, and an unmatched name empties all four pairs.
    // The names are compared as text: "Tarifa IVA" must stay equal to the entry that agrupaciones
    // adds.
    if (a == QLatin1String("Grupo")) r.bandasVacias << marca << sub << iva;
    else if (a == QLatin1String("Subgrupo")) r.bandasVacias << marca << iva;
    else if (a == QLatin1String("Marca")) r.bandasVacias << grupo << sub << iva;
    else if (a == QLatin1String("Tarifa IVA")) r.bandasVacias << grupo << sub << marca;
    else r.bandasVacias << iva << marca << grupo << sub;
    return r;
}

QList<QPair<QString, QString>> RangoCostos::columnas() const
{
    QList<QPair<QString, QString>> c;
    // CONSUMO has a caption of its own here, "Consumo", where the stock report takes "Impoconsumo"
    // from the shared table. Exist and CostoFis must keep the spelling calcule_fila uses when it
    // sets them.
    const QList<QPair<const char *, const char *>> t = {
        {"CODIGO", "Código"}, {"NOMBRE", "Nombre"}, {"CODGRUPO", "Cód Grupo"}, {"NOMGRUPO", "Grupo"},
        {"CODSUBG", "Cód Subgrupo"}, {"NOMSUBG", "Subgrupo"}, {"CODMARC", "Cód Marca"}, {"NOMMARC", "Marca"},
        {"CODFABR", ""}, {"NOMFABR", ""}, {"TIVA", ""}, {"CODBOD", "Cód.Bodega"}, {"NOMBOD", "Bodega"}, {"CANT", "Cantidad"},
        {"UNIDAD", "Unidad"}, {"EXISCJ", ""}, {"EXISUN", ""}, {"COSTO", "Costo"}, {"COSTOTOT", "Costo Total"},
        {"ULTCOSTO", "Ultimo Costo"}, {"FECHACOSTO", "Fecha Costo"}, {"PRECIO", ""}, {"Exist", ""}, {"CostoFis", ""},
        {"Costosin", ""}, {"CONSUMO", "Consumo"}, {"STAND", ""}, {"TRANSITO", ""}, {"RESERVADO", ""}, {"ORDENADO", ""},
        {"IVA", ""}, {"LOTE", ""}, {"COSTO_LOTE", ""}, {"CODBAR", ""}, {"PESOUNIT", ""}, {"PESOTOTAL", ""}, {"COSTOIVA", ""},
        {"IVAMONTO", ""}, {"DESCORTA", ""}, {"INVIMA", ""}, {"LOTEID", ""}, {"LOTEV", ""}, {"ESTADO", ""}, {"MAXIMO", ""},
        {"MINIMO", ""}, {"FECHAVTA", ""}, {"SERIALES", ""}, {"ARTI_PESO", ""}, {"ARTI_ALTO", ""}, {"ARTI_ANCHO", ""},
        {"ARTI_LARGO", ""}, {"CTAINVEN", ""}, {"CTACOSTO", ""}, {"ARTI_OBS", ""}};
    for (const auto &p : t)
        c.append({QLatin1String(p.first), *p.second ? QString::fromUtf8(p.second) : encabezado_existencias(p.first)});
    return c;
}

// Works in place and in two stages whose order matters: the last-cost stage may replace costo and
// costotot, and the stage for the physical stock then reads them. Without ckultimo the costs stay
// as the query returned them.
void RangoCostos::calcule(FilaCosto &f, const EstadoRango &e) const
{
    // For 10 units at a last cost of 100 and IVA 19, costotot is 1000, ivamonto 190 and costoiva
    // 1190.
    if (e.marcado(QStringLiteral("ckultimo"))) {
        f.costo = f.ultcosto;
        f.costotot = r4(f.cant * f.ultcosto);
        f.ivamonto = r4(f.costotot / 100 * f.iva);
        f.costoiva = r4(f.costotot + f.ivamonto);
        if (e.marcado(QStringLiteral("CkMasiva"))) {
            // The consumption tax is spread per unit; a row without quantity has nothing to spread.
            const double consumoUnidad = f.cant != 0 ? f.consumo / f.cant : 0;
            // When the consumption tax counts as part of the cost, it is taken out before IVA is
            // applied and added back afterwards, so IVA is not charged on it. With cost 100, IVA
            // 19 and a tax of 50 over 10 units, the unit share is 5: 95 becomes 113.05 and ends at
            // 118.05. Without the setting, 100 becomes 119 and ends at 124.
            if (cfg.consumoMayorCosto) f.costo = r4(f.costo - consumoUnidad);
            f.costo = r4((f.iva + 100) * f.costo / 100);
            f.costo = r4(consumoUnidad + f.costo);
        }
    }
    const bool consumo = e.marcado(QStringLiteral("Ckconsumo"));
    // Reserved goods lower the quantity, so without Ckconsumo the value is worked out again from
    // the unit cost: 10 units less 4 reserved at 100 give 6 and 600. With the switch off, the
    // existing total is reused.
    if (e.marcado(QStringLiteral("CkReserva"))) {
        f.exist = r4(f.cant - f.reservado);
        f.costoFis = consumo ? r4(f.consumo + f.costotot) : r4(f.costo * f.exist);
    } else {
        f.exist = f.cant;
        f.costoFis = consumo ? r4(f.consumo + f.costotot) : f.costotot;
    }
}

namespace {
// The lot-detail switch shows the expiry range and takes the stand order away.
void detalleLote(EstadoSwitches &s)
{
    const bool lote = s.marcados.contains(QStringLiteral("Ckdetallel"));
    for (const char *c : {"VenIni", "VenFin", "ckVence", "lblVence"}) {
        if (lote) s.ocultos.remove(QLatin1String(c));
        else s.ocultos.insert(QLatin1String(c));
    }
    // Nothing here enables ckStand again when the lot detail goes off; the callers do that from
    // Ckdetalle. They must therefore call this after their own handling, or they would undo the
    // lock.
    if (lote) {
        s.marcados.remove(QStringLiteral("ckStand"));
        s.deshabilitados.insert(QStringLiteral("ckStand"));
    }
}
// The control just clicked wins: checking a clears b and checking b clears a. Unchecking either
// leaves the other alone, and a click on a third control changes nothing.
void excluye(EstadoSwitches &s, const QString &control, const QString &a, const QString &b)
{
    if (control == a && s.marcados.contains(a)) s.marcados.remove(b);
    if (control == b && s.marcados.contains(b)) s.marcados.remove(a);
}
} // namespace

ControlesRango RangoExistencias::controles() const
{
    ControlesRango c;
    c.stands = c.vencimiento = c.lista = true;
    // sentencia, informe, detalle and al_marcar look these names up as literals, so a rename has
    // to be made there too.
    c.switches = {{QStringLiteral("Ckdetalle"), QStringLiteral("Incluir detalle por bodega"), true},
                  {QStringLiteral("Ckdetallel"), QStringLiteral("Incluir detalle por lote"), false},
                  {QStringLiteral("ckStand"), QStringLiteral("Ordenar por Stand"), false},
                  {QStringLiteral("CkNeg"), QStringLiteral("Sólo artículos en negativo"), false},
                  {QStringLiteral("ckpeso"), QStringLiteral("Incluir peso de los artículos"), false},
                  {QStringLiteral("CkPlanilla"), QStringLiteral("Incluir casillas para conteo"), false},
                  {QStringLiteral("ckcero"), QStringLiteral("Incluir artículos sin existencia"), false},
                  {QStringLiteral("ckInactivos"), QStringLiteral("Incluir artículos inactivos"), false}};
    return c;
}

// Apart from the final exclusion, the result depends on the current marks and not on the control
// clicked, so repeating a call gives the same state.
void RangoExistencias::al_marcar(const QString &control, EstadoSwitches &s) const
{
    const bool bodega = s.marcados.contains(QStringLiteral("Ckdetalle"));
    for (const char *c : {"bodini", "Bodfin", "ckStand"}) {
        if (bodega) s.deshabilitados.remove(QLatin1String(c));
        else s.deshabilitados.insert(QLatin1String(c));
    }
    // Disabling is not enough: the query and the layout choice read the marks, so a disabled but
    // checked ckStand would still take effect.
    if (!bodega) s.marcados.remove(QStringLiteral("ckStand"));
    detalleLote(s);
    // A click on ckInactivos is treated as one on ckcero. If ckcero is checked at that moment,
    // CkNeg is cleared; if not, nothing happens.
    excluye(s, control == QLatin1String("ckInactivos") ? QStringLiteral("ckcero") : control, QStringLiteral("ckcero"),
            QStringLiteral("CkNeg"));
}

ControlesRango RangoCostos::controles() const
{
    ControlesRango c;
    c.stands = c.vencimiento = c.lista = c.costo = true;
    c.nombreXls = QStringLiteral("Libro de Microsoft Excel 97-2003 (*.xls)");
    c.hojaXlsx = QStringLiteral("Costos");
    c.switches = {{QStringLiteral("Ckdetalle"), QStringLiteral("Incluir detalle por bodega"), false},
                  {QStringLiteral("Ckdetallel"), QStringLiteral("Incluir detalle por lote"), false},
                  {QStringLiteral("ckStand"), QStringLiteral("Ordenar por Stand"), false},
                  {QStringLiteral("Ckconsumo"), QStringLiteral("Discriminar impoconsumo"), false},
                  {QStringLiteral("ckultimo"), QStringLiteral("Artículos a último costo"), false},
                  {QStringLiteral("CkMasiva"), QStringLiteral("Sumar impuestos"), false},
                  {QStringLiteral("CkReserva"), QStringLiteral("Descontar mcia reservada"), false},
                  {QStringLiteral("ckcero"), QStringLiteral("Incluir artículos sin existencia"), false},
                  {QStringLiteral("CkInactivos"), QStringLiteral("Incluir artículos inactivos"), false}};
    return c;
}

// Unlike in the stock dialog, the warehouse limits stay enabled without warehouse detail; only
// ckStand depends on it. The order is the same: ckStand is settled first, then the lot detail may
// lock it again.
void RangoCostos::al_marcar(const QString &control, EstadoSwitches &s) const
{
    if (s.marcados.contains(QStringLiteral("Ckdetalle"))) s.deshabilitados.remove(QStringLiteral("ckStand"));
    else {
        s.deshabilitados.insert(QStringLiteral("ckStand"));
        s.marcados.remove(QStringLiteral("ckStand"));
    }
    detalleLote(s);
    excluye(s, control, QStringLiteral("CkMasiva"), QStringLiteral("Ckconsumo"));
}

// Copies the row into a FilaCosto, so that calcule can work on plain numbers without knowing the
// row type. The connection is not used.
void RangoCostos::calcule_fila(FilaInforme &f, const EstadoRango &e, FbConnection &) const
{
    FilaCosto c;
    c.cant = f.numero(QStringLiteral("CANT"));
    c.costo = f.numero(QStringLiteral("COSTO"));
    c.costotot = f.numero(QStringLiteral("COSTOTOT"));
    c.ultcosto = f.numero(QStringLiteral("ULTCOSTO"));
    c.iva = f.numero(QStringLiteral("IVA"));
    c.consumo = f.numero(QStringLiteral("CONSUMO"));
    c.reservado = f.numero(QStringLiteral("RESERVADO"));
    // ivamonto and costoiva are loaded although calcule only assigns them under ckultimo. They are
    // written back in either case, and without this load they would be overwritten with 0.
    c.ivamonto = f.numero(QStringLiteral("IVAMONTO"));
    c.costoiva = f.numero(QStringLiteral("COSTOIVA"));
    calcule(c, e);
    // Only the fields calcule can change go back; quantity, rates and reserves are input and stay
    // as read.
    f.fije(QStringLiteral("COSTO"), c.costo);
    f.fije(QStringLiteral("COSTOTOT"), c.costotot);
    f.fije(QStringLiteral("IVAMONTO"), c.ivamonto);
    f.fije(QStringLiteral("COSTOIVA"), c.costoiva);
    f.fije(QStringLiteral("Exist"), c.exist);
    f.fije(QStringLiteral("CostoFis"), c.costoFis);
}
