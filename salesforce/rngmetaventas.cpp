/*
 * Turns the choices made in a report range window into a query, a title, a report name, export
 * columns and a description of the window's controls. The query and the title both take their
 * salesperson range from vendedores(), so the heading names the same range that was asked of the
 * database. No state is kept here: the methods work from the EstadoRango they receive or return
 * fixed values.
 */
#include "salesforce/rngmetaventas.h"

Rango RangoMetasVentas::vendedores(const EstadoRango &e)
{
    // With only "from" = 12 the range is 12 .. 12. With only "to" = 30 the start stays empty, and
    // sentencia() turns it into 0.
    Rango r{e.vendIni.clave, e.vendFin.clave.isEmpty() ? e.vendIni.clave : e.vendFin.clave, true};
    if (r.desde.isEmpty() && r.hasta.isEmpty()) r = {QStringLiteral("0"), QStringLiteral("999999"), false};
    return r;
}

Sentencia RangoMetasVentas::sentencia(const EstadoRango &e) const
{
    const Rango v = vendedores(e);
    Sentencia s;
    s.agregue(QStringLiteral("select * from rep_metas_ventas("));
    // The values are added in the order of the procedure's parameters. Codes travel as integers,
    // so a text that is no number is sent as 0.
    s.valor(v.desde.toInt());
    s.agregue(QStringLiteral(","));
    s.valor(v.hasta.toInt());
    s.agregue(QStringLiteral(","));
    s.valor(e.fechaIni);
    s.agregue(QStringLiteral(","));
    s.valor(e.fechaFin);
    s.agregue(QStringLiteral(","));
    s.valor(e.agencia);
    s.agregue(QStringLiteral(")"));
    return s;
}

QString RangoMetasVentas::titulo(const EstadoRango &e) const
{
    const Rango v = vendedores(e);
    return QStringLiteral(" Vendedores:") + v.desde + QStringLiteral("...") + v.hasta + QStringLiteral(" Fechas:") +
           fechaCorta(e.fechaIni) + QStringLiteral("...") + fechaCorta(e.fechaFin);
}

EleccionInforme RangoMetasVentas::informe(const EstadoRango &) const
{
    EleccionInforme r;
    r.informe = QStringLiteral("Metaventas");
    return r;
}

QList<QPair<QString, QString>> RangoMetasVentas::columnas() const
{
    return {{QStringLiteral("CODVEND"), QStringLiteral("Vendedor")}, {QStringLiteral("NOMVEND"), QStringLiteral("Nombre")},
            {QStringLiteral("FECHA"), QStringLiteral("Fecha")},      {QStringLiteral("META"), QStringLiteral("Meta")},
            {QStringLiteral("VENTAS"), QStringLiteral("Ventas")},    {QStringLiteral("COMIPORC"), QStringLiteral("Porc.")},
            {QStringLiteral("COMIMONTO"), QStringLiteral("Comisión")}};
}

ControlesRango RangoMetasVentas::controles() const
{
    ControlesRango c;
    c.articulos = c.grupos = c.subgrupos = c.marcas = c.bodegas = c.fabricantes = c.corte = false;
    c.vendedores = c.fechas = true;
    // The branch box is for a user free to choose the branch; a user with one reports on it.
    c.agenciaOculta = true;
    c.ancho = 396;
    c.alto = 258;
    c.margenAlto = 140;
    c.margenAncho = 125;
    // The names and folder below are fixed texts; none depends on the chosen range.
    c.proyecto = QStringLiteral("vendedores.rav");
    c.carpetaProyecto = QStringLiteral("\\facturacion\\Reportes\\");
    c.proyectoIncluido = QStringLiteral("metas.rav");
    c.tituloTrabajo = QStringLiteral("Metas de ventas");
    c.nombreXls = QStringLiteral("Libro de Microsoft Excel 97-2003 (*.xls)");
    c.hojaXlsx = QStringLiteral("Sheet1");
    c.opcionExportar = 0;
    c.teclaExportar = true;
    return c;
}
