/*
 * Defines the fixed assets catalogue for the report runner: which query to send, which layout to
 * print, which columns to export and which options the range window offers. The runner asks
 * invalido first and builds the query only when it returns an empty text. The switches declared in
 * controles are read back by name in sentencia and informe, so the names must agree in all three.
 */
#include "reports/cataactivos.h"

Sentencia RangoActivos::sentencia(const EstadoRango &e) const
{
    // The "Solo activos" mark is passed inverted: ticked sends sn(false), unticked sn(true). Order
    // 1 sorts by description, and any other value by code.
    Sentencia s;
    s.agregue(QStringLiteral("select * from rep_activos("));
    s.valor(e.fecha.toString(QStringLiteral("yyyyMMdd")));
    s.agregue(QStringLiteral(", "));
    // "Solo activos" leaves the inactive assets out.
    s.valor(sn(!e.marcado(QStringLiteral("CkActivos"))));
    s.agregue(e.orden == 1 ? QStringLiteral(") order by acfj_desc") : QStringLiteral(") order by acfj_cod"));
    return s;
}

QString RangoActivos::titulo(const EstadoRango &e) const
{
    return QStringLiteral("Orden:") + ordenCaption(e) + QStringLiteral(":") + e.fecha.toString(QStringLiteral("yyyyMMdd"));
}

EleccionInforme RangoActivos::informe(const EstadoRango &e) const
{
    EleccionInforme r;
    // The NIIF mark changes only the layout; the query is the same for both.
    r.informe = e.marcado(QStringLiteral("CkNiif")) ? QStringLiteral("RActivosniif") : QStringLiteral("RActivos");
    return r;
}

QList<QPair<QString, QString>> RangoActivos::columnas() const
{
    static const QList<QPair<const char *, const char *>> titulos = {
        {"ACFJ_COD", "Código"},          {"ACFJ_DESC", "Descripción"},     {"ACFJ_FECING", "Ingreso"},
        {"ACFJ_FECGAR", "Garantía"},     {"ACFJ_MODELO", "Modelo"},        {"ACFJ_MARCA", "Marca"},
        {"ACFJ_ACTIVO", "Activo"},       {"ACGR_ID", "Grupo"},             {"ACSG_ID", "Subgrupo"},
        {"ACGR_NOM", "Nombre grupo"},    {"ACSG_NOMBRE", "Nombre subgrupo"}, {"ACFJ_DEP", "Depreciar"},
        {"ACFJ_MESDEP", "Vida"},         {"ACFJ_MESDEPN", "Vida NIIF"},    {"VALOR", "Valor"},
        {"DEPREACUM", "Dep. acumulada"}, {"VALORNETO", "Valor neto"},      {"VALORN", "Valor NIIF"},
        {"RESCATE", "Rescate"},          {"DEPREACUMN", "Dep. acumulada NIIF"}, {"VALORNETON", "Valor neto NIIF"},
        {"PROYECTO", "Proyecto"},        {"CENTRO", "Centro"},             {"PORCENTAJE", "Porcentaje"}};
    // The fields are listed in the table's order, so a new column needs just its entry there.
    QStringList campos;
    for (const auto &t : titulos) campos << QLatin1String(t.first);
    return columnasTituladas(campos, titulos);
}

ControlesRango RangoActivos::controles() const
{
    ControlesRango c;
    c.articulos = c.grupos = c.subgrupos = c.marcas = c.bodegas = c.fabricantes = c.agencia = false;
    c.alto = 247;
    c.ancho = 346;
    c.margenAlto = 140;
    c.margenAncho = 135;
    c.opcionExportar = 0;
    c.xlsx = false;
    // The folder brings its own separators because the runner puts it directly before the project
    // name: "\contabilidad\Reportes\catalogos.rav".
    c.proyecto = QStringLiteral("catalogos.rav");
    c.carpetaProyecto = QStringLiteral("\\contabilidad\\Reportes\\");
    c.rotuloCorte = QStringLiteral("Fecha:");
    c.formatoCorte = QStringLiteral("yyyyMMdd");
    c.ordenSinAgrupacion = true;
    c.tituloAlEntrar = true;
    c.switches = {{QStringLiteral("CkActivos"), QStringLiteral("Solo activos"), false},
                  {QStringLiteral("CkNiif"), QStringLiteral("NIIF"), false}};
    return c;
}

QString RangoActivos::invalido(const EstadoRango &e) const
{
    // An invalid date would turn into an empty text in the query, so it is stopped here.
    return e.fecha.isValid() ? QString() : QStringLiteral("Debe indicar la fecha");
}
