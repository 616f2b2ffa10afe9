/*
 * Turns one EstadoRango into everything the production-order report needs: the call to
 * rep_produccion, the title line, the layout choice and the column captions. The dialog that
 * collects that state is described here too, so the control names declared in controles must be
 * the ones the other methods look up; the two constants below keep the machine list and the
 * grouping switch in step. Grouping by customer takes effect in two places that belong together,
 * the sort order in sentencia and the band left alone in informe.
 */
#include "reports/rngproduccion.h"

namespace {
const QString kProdMaquina = QStringLiteral("CboMaquina");
const QString kProdAgrupa = QStringLiteral("CkAgrupa");
} // namespace

Sentencia RangoProduccion::sentencia(const EstadoRango &e) const
{
    // An empty last customer takes the first; both empty run from '' to "zz".
    const QString cliFin = !e.tercFin.isEmpty() ? e.tercFin : !e.tercIni.isEmpty() ? e.tercIni : QStringLiteral("zz");
    Sentencia s;
    s.agregue(QStringLiteral("select * from rep_produccion("));
    // Values go to the procedure by position, so this order is the parameter order. An empty final
    // prefix becomes "zz" and does not copy the first one, unlike the customer: "A" with an empty
    // end runs from "A" to "zz". A machine key that is not a number is sent as 0.
    const QVariantList valores = {e.fechaIni,
                                  e.fechaFin,
                                  e.prefIni,
                                  e.prefFin.isEmpty() ? QStringLiteral("zz") : e.prefFin,
                                  e.tercIni,
                                  cliFin,
                                  e.listas.value(kProdMaquina).clave.toInt(),
                                  sn(e.marcado(QStringLiteral("CkDetalle"))),
                                  e.agencia};
    for (int i = 0; i < valores.size(); ++i) {
        if (i) s.agregue(QStringLiteral(","));
        s.valor(valores[i]);
    }
    s.agregue(QStringLiteral(")"));
    // Sorting by NIT first keeps the orders of one customer together, which the grouped layout
    // relies on.
    if (e.marcado(kProdAgrupa)) s.agregue(QStringLiteral(" order by NIT, FECHA, NUMERO"));
    return s;
}

QString RangoProduccion::titulo(const EstadoRango &e) const
{
    const ValorLookup m = e.listas.value(kProdMaquina);
    return QStringLiteral("Ensambles:") + QStringLiteral(" Fechas:") + fechaCorta(e.fechaIni) + QStringLiteral("...") +
           fechaCorta(e.fechaFin) + QString::fromUtf8(" Máq:") + (m.texto.isEmpty() ? QStringLiteral("Todas") : m.texto);
}

EleccionInforme RangoProduccion::informe(const EstadoRango &e) const
{
    EleccionInforme r;
    r.informe = QStringLiteral("Produccion");
    // Band1 is listed as empty for the plain report; with grouping ticked the list stays empty and
    // the band prints.
    if (!e.marcado(kProdAgrupa)) r.bandasVacias = {QStringLiteral("Band1")};
    return r;
}

QList<QPair<QString, QString>> RangoProduccion::columnas() const
{
    static const QList<QPair<const char *, const char *>> titulos = {
        {"FECHA", "Fecha"},         {"PREF", "Prefijo"},     {"NUMERO", "Número"},      {"NIT", "Nit"},
        {"NOMCLI", "Cliente"},      {"MAQUINA", "Máquina"},  {"PRODUCTO", "Producto"},  {"DESPROD", "Descripción"},
        {"CANT", "Cantidad"},       {"PESO", "Peso"},        {"FECHAMON", "Montaje"},   {"OK", "Buenas"},
        {"MAL", "Malas"},           {"FALTAN", "Faltan"},    {"FECHAFIN", "Terminación"}, {"OBS", "Observaciones"},
        {"ESTADO", "Estado"},       {"COSTO", "Costo"},      {"PEDIDO", "Pedido"},      {"FECPEDIDO", "Fecha pedido"}};
    QStringList campos;
    for (const auto &t : titulos) campos << QLatin1String(t.first);
    return columnasTituladas(campos, titulos);
}

ControlesRango RangoProduccion::controles() const
{
    ControlesRango c;
    // The article filters and the cut-off date are switched off; the next line turns on the date
    // range, prefixes and customers that sentencia reads instead.
    c.articulos = c.grupos = c.subgrupos = c.marcas = c.fabricantes = c.bodegas = c.corte = false;
    c.fechas = c.prefijos = c.terceros = true;
    c.rotuloTerceros = QStringLiteral("Clientes:");
    c.agenciaOculta = true;
    c.alto = 292;
    c.ancho = 382;
    c.margenAlto = 120;
    c.margenAncho = 125;
    c.opcionExportar = 126;
    c.proyecto = QStringLiteral("ensambles.rav");
    c.sinDatos = QStringLiteral("No hay datos para el reporte.");
    c.xlsx = false;
    c.tituloAlEntrar = true;
    // "CkDetalle" is spelled out both here and in sentencia, so renaming it means changing both.
    c.switches = {{QStringLiteral("CkDetalle"), QStringLiteral("Detalle de comprobantes"), false},
                  {kProdAgrupa, QStringLiteral("Agrupar por cliente"), false}};
    // The query returns the id and then the name; sentencia sends the chosen entry's clave as a
    // number, and titulo prints its texto or "Todas".
    c.listas = {{kProdMaquina, QString::fromUtf8("Máquina:"), QStringLiteral("Todas"),
                 QStringLiteral("SELECT ENMA_ID, ENMA_NOMBRE FROM ENSAMBLE_MAQUINA ORDER BY ENMA_NOMBRE")}};
    return c;
}
