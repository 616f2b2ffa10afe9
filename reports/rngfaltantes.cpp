/*
 * Builds two shortage reports, one on rep_faltantes_ordenes and one on rep_faltantes_prod. Each
 * class turns the dialog state into a statement and a heading, while its layout is fixed whatever
 * the state. They differ in how prefixes limit the rows: the first passes them as procedure
 * arguments, the second adds a where clause after the call. The second dialog also starts from the
 * first one's setup, so a change there reaches both.
 */
#include "reports/rngfaltantes.h"

Sentencia RangoFaltantes::sentencia(const EstadoRango &e) const
{
    // An empty "to" prefix takes the "from", or "zz" when both are empty.
    const QString hasta = !e.prefFin.isEmpty() ? e.prefFin : !e.prefIni.isEmpty() ? e.prefIni : QStringLiteral("zz");
    Sentencia s;
    s.agregue(QStringLiteral("select * from rep_faltantes_ordenes("));
    s.valor(e.fechaIni);
    s.agregue(QStringLiteral(","));
    s.valor(e.fechaFin);
    s.agregue(QStringLiteral(","));
    s.valor(e.prefIni);
    s.agregue(QStringLiteral(","));
    // With "A" as the only prefix, both limits are "A" and the range covers that prefix alone. If
    // just the upper one is filled, the lower goes out empty.
    s.valor(hasta);
    s.agregue(QStringLiteral(","));
    // The grouping choice is not a sort order here: it selects the document of origin, and the
    // procedure receives it as a number. Entry 0 gives 11 and any other entry gives 13, so adding
    // a third entry to the list needs a new case.
    s.valor(e.agrupa == 0 ? 11 : 13);
    s.agregue(QStringLiteral(","));
    s.valor(sn(e.marcado(QStringLiteral("CkSinFaltante"))));
    s.agregue(QStringLiteral(","));
    s.valor(e.agencia);
    s.agregue(QStringLiteral(")"));
    return s;
}

QString RangoFaltantes::titulo(const EstadoRango &e) const
{
    // The heading opens with the chosen entry of the grouping list, which tells the two kinds of
    // origin apart on paper.
    return agrupacion(e) + QStringLiteral(" Fechas:") + fechaCorta(e.fechaIni) + QStringLiteral("...") + fechaCorta(e.fechaFin);
}

EleccionInforme RangoFaltantes::informe(const EstadoRango &) const
{
    EleccionInforme r;
    r.informe = QStringLiteral("faltantes");
    return r;
}

QList<QPair<QString, QString>> RangoFaltantes::columnas() const
{
    static const QList<QPair<const char *, const char *>> titulos = {
        {"PREFIJO", "Prefijo"},       {"NUMERO", "Número"},          {"FECHA", "Fecha"},           {"NIT", "Nit"},
        {"CONCEPTO", "Concepto"},     {"NOMCLIENTE", "Nombre"},      {"VENCE", "Llegada"},         {"CODBODORI", "Bodega origen"},
        {"NOMBODORI", "Nombre bodega origen"}, {"CODBODDES", "Bodega destino"}, {"NOMBODDES", "Nombre bodega destino"},
        {"ARTICULO", "Artículo"},     {"DESCRIPCION", "Descripción"}, {"CODGRUP", "Grupo"},        {"NOMGRUP", "Nombre grupo"},
        {"CODSUBG", "Subgrupo"},      {"NOMSUBG", "Nombre subgrupo"}, {"CODMARC", "Marca"},        {"NOMMARC", "Nombre marca"},
        {"CODFABR", "Fabricante"},    {"NOMFABR", "Nombre fabricante"}, {"CANTIDAD", "Cantidad"},  {"UNIDAD", "Unidad"},
        {"PRECIO", "Precio"},         {"FALTANTE", "Faltante"},      {"CRUCES", "Cruces"},         {"OBS", "Observaciones"}};
    // The field list is taken from the caption table, so the order of the pairs sets the order of
    // the columns and a new column is added in one place.
    QStringList campos;
    for (const auto &t : titulos) campos << QLatin1String(t.first);
    return columnasTituladas(campos, titulos);
}

ControlesRango RangoFaltantes::controles() const
{
    ControlesRango c;
    c.articulos = c.grupos = c.subgrupos = c.marcas = c.fabricantes = c.bodegas = c.corte = false;
    c.fechas = c.prefijos = true;
    c.alto = 244;
    c.ancho = 379;
    c.margenAlto = 120;
    c.margenAncho = 125;
    c.opcionExportar = 116;
    c.moduloExportar = QStringLiteral("FACTURACION");
    c.proyecto = QStringLiteral("comprobantes.rav");
    c.xlsx = false;
    // Gives the grouping list the caption that fits its use in sentencia, where the entry decides
    // the document number sent.
    c.tituloAgrupacion = QStringLiteral("Documento de origen");
    c.agrupaInicial = 1;
    c.ordenamiento = false;
    c.teclaExportar = true;
    c.fechasVacianTitulo = true;
    c.agenciaOculta = true;
    c.enterSiguiente = false;
    c.switches = {{QStringLiteral("CkSinFaltante"), QStringLiteral("Incluir doc. sin faltante"), false}};
    return c;
}

Sentencia RangoFaltaPed::sentencia(const EstadoRango &e) const
{
    Sentencia s;
    s.agregue(QStringLiteral("select * from rep_faltantes_prod("));
    s.valor(e.fechaIni);
    s.agregue(QStringLiteral(","));
    s.valor(e.fechaFin);
    s.agregue(QStringLiteral(","));
    // A third date, separate from the period; it needs the cut-off control that controles turns
    // on. It goes out as chosen, without the extra day the stock reports add.
    s.valor(e.fecha);
    s.agregue(QStringLiteral(","));
    s.valor(sn(e.marcado(QStringLiteral("CkSoloFaltante"))));
    s.agregue(QStringLiteral(","));
    s.valor(e.agencia);
    s.agregue(QStringLiteral(")"));
    // A "to" prefix without a "from" one is ignored; a "from" alone gives only that prefix.
    if (!e.prefIni.isEmpty()) {
        // The call is already closed at this point, so the prefixes filter the rows the procedure
        // returns. "A" alone gives an equality, "A" with "C" a range that includes both ends, and
        // no lower prefix means no where clause.
        if (e.prefFin.isEmpty()) {
            s.agregue(QStringLiteral(" where prefijo = "));
            s.valor(e.prefIni);
        } else {
            s.agregue(QStringLiteral(" where prefijo >= "));
            s.valor(e.prefIni);
            s.agregue(QStringLiteral(" and prefijo <= "));
            s.valor(e.prefFin);
        }
    }
    return s;
}

QString RangoFaltaPed::titulo(const EstadoRango &e) const
{
    return QStringLiteral("Fechas:") + fechaCorta(e.fechaIni) + QStringLiteral("...") + fechaCorta(e.fechaFin);
}

EleccionInforme RangoFaltaPed::informe(const EstadoRango &) const
{
    EleccionInforme r;
    r.informe = QStringLiteral("FaltantesProd");
    return r;
}

QList<QPair<QString, QString>> RangoFaltaPed::columnas() const
{
    static const QList<QPair<const char *, const char *>> titulos = {
        {"PREFIJO", "Prefijo"},     {"NUMERO", "Número"},        {"FECHA", "Fecha"},          {"PTVTA", "Punto de venta"},
        {"EVENTO", "Evento"},       {"NOMEVENTO", "Nombre evento"}, {"NIT", "Nit"},           {"NOMCLIENTE", "Cliente"},
        {"VEND", "Vendedor"},       {"NOMVEND", "Nombre vendedor"}, {"VENCE", "Vence"},       {"ENTREGA", "Entrega"},
        {"ARTICULO", "Artículo"},   {"DESCRIPCION", "Descripción"}, {"CODGRUPO", "Grupo"},    {"NOMGRUPO", "Nombre grupo"},
        {"CODSUBG", "Subgrupo"},    {"NOMSUBG", "Nombre subgrupo"}, {"CODMARC", "Marca"},     {"NOMMARC", "Nombre marca"},
        {"CODFABR", "Fabricante"},  {"NOMFABR", "Nombre fabricante"}, {"CANTIDAD", "Cantidad"}, {"CRUCE", "Cruce"},
        {"UNIDAD", "Unidad"},       {"PRECIO", "Precio"},         {"COSTO", "Costo"},          {"TOTPRE", "Total precio"},
        {"TOTCOS", "Total costo"},  {"DESCUENTO", "Descuento"},   {"FALTANTE", "Faltante"},    {"ORDENC", "Orden de compra"},
        {"REFITEM", "Referencia"},  {"OBS", "Observaciones"},     {"NUMCRUCE", "Cruces"}};
    // As in RangoFaltantes, the captions drive the field list, so the two cannot get out of step.
    QStringList campos;
    for (const auto &t : titulos) campos << QLatin1String(t.first);
    return columnasTituladas(campos, titulos);
}

ControlesRango RangoFaltaPed::controles() const
{
    // Takes a copy of the other dialog's setup from a temporary object and overrides only what
    // differs. Settings not named below, such as the width, the margins and the hidden branch,
    // follow any change made there.
    ControlesRango c = RangoFaltantes().controles();
    c.corte = true;
    c.alto = 290;
    c.moduloExportar = QStringLiteral("INVENTARIO");
    // The assignment replaces the whole list, so CkSinFaltante does not carry over. The new switch
    // has the opposite sense, and sentencia of this class reads it by this name.
    c.switches = {{QStringLiteral("CkSoloFaltante"), QStringLiteral("Solo doc. con faltante"), true}};
    return c;
}
