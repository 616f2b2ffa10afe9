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
    s.valor(hasta);
    s.agregue(QStringLiteral(","));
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
    c.tituloAgrupacion = QStringLiteral("Documento de origen");
    c.agrupaInicial = 1;
    c.ordenamiento = false;
    c.teclaExportar = true;
    c.fechasVacianTitulo = true;
    c.switches = {{QStringLiteral("CkSinFaltante"), QStringLiteral("Incluir doc. sin faltante"), false}};
    return c;
}
