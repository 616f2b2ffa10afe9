/*
 * Turns one EstadoRango into everything the assemblies report needs: the call to rep_ensambles,
 * the heading, the layout name, the column captions and the dialog's setup. The procedure takes
 * its arguments by position, so the order of the calls in sentencia is fixed by it. The dialog
 * side and the query side meet through the three control names below: controles declares the
 * controls under them and the other methods read their state by the same names. The methods keep
 * nothing between calls.
 */
#include "reports/rngensambles.h"

namespace {
const QString kDetalle = QStringLiteral("CkDetalle");
const QString kOperario = QStringLiteral("CboOperario");
const QString kMaquina = QStringLiteral("CboMaquina");

QString texto_lista(const EstadoRango &e, const QString &control, const QString &primero)
{
    const ValorLookup v = e.listas.value(control);
    return v.texto.isEmpty() ? primero : v.texto;
}
} // namespace

QPair<QString, QString> RangoEnsambles::bodegas(const EstadoRango &e)
{
    if (e.bodIni.vacio() && e.bodFin.vacio()) return {QStringLiteral("0"), QStringLiteral("zz")};
    return {e.bodIni.clave, e.bodFin.clave};
}

Sentencia RangoEnsambles::sentencia(const EstadoRango &e) const
{
    Sentencia s;
    const auto bod = bodegas(e);
    s.agregue(QStringLiteral("select * from rep_ensambles("));
    s.valor(e.fechaIni);
    s.agregue(QStringLiteral(","));
    s.valor(e.fechaFin);
    s.agregue(QStringLiteral(","));
    s.valor(e.prefIni);
    s.agregue(QStringLiteral(","));
    // Only the upper prefix has a default: "A" with an empty end goes out as "A" and "zz", so the
    // range stays open at the top. An empty lower prefix is sent as it is.
    s.valor(e.prefFin.isEmpty() ? QStringLiteral("zz") : e.prefFin);
    s.agregue(QStringLiteral(","));
    // toInt gives 0 for a key that is empty or not a number, so a list without a chosen key
    // reaches the procedure as 0 and not as an error.
    s.valor(e.listas.value(kOperario).clave.toInt());
    s.agregue(QStringLiteral(","));
    s.valor(e.listas.value(kMaquina).clave.toInt());
    s.agregue(QStringLiteral(","));
    s.valor(bod.first);
    s.agregue(QStringLiteral(","));
    s.valor(bod.second);
    s.agregue(QStringLiteral(","));
    s.valor(sn(e.marcado(kDetalle)));
    s.agregue(QStringLiteral(","));
    s.valor(e.agencia);
    s.agregue(QStringLiteral(")"));
    return s;
}

QString RangoEnsambles::titulo(const EstadoRango &e) const
{
    return QStringLiteral("Ensambles:") + QStringLiteral(" Fechas:") + fechaCorta(e.fechaIni) + QStringLiteral("...") +
           fechaCorta(e.fechaFin) + QStringLiteral(" Oper:") + texto_lista(e, kOperario, QStringLiteral("Todos")) +
           QString::fromUtf8(" Máq:") + texto_lista(e, kMaquina, QStringLiteral("Todas"));
}

EleccionInforme RangoEnsambles::informe(const EstadoRango &e) const
{
    EleccionInforme r;
    r.informe = e.marcado(kDetalle) ? QStringLiteral("EnsamblesDet") : QStringLiteral("EnsamblesTot");
    return r;
}

QList<QPair<QString, QString>> RangoEnsambles::columnas() const
{
    static const QList<QPair<const char *, const char *>> titulos = {
        {"FECHA", "Fecha"}, {"PREF", "Prefijo"}, {"NUMERO", "Número"}, {"OPERARIO", "Operario"}, {"MAQUINA", "Máquina"},
        {"TURNO", "Turno"}, {"BODEGA", "Bodega"}, {"NOMBODEGA", "Nombre Bodega"}, {"PRODUCTO", "Producto"},
        {"DESPROD", "Descripción"}, {"CANT", "Cantidad"}, {"COSTO", "Costo"}, {"PESO", "Peso"}, {"RETAL", "Retal"},
        {"PESORETAL", "Peso Retal"}, {"CONC", "Concepto"}, {"OBS", "Observaciones"}, {"CODCOMP", "Componente"},
        {"DESCOMP", "Descripción Componente"}, {"CANTCOMP", "Cantidad Componente"}, {"BODCOMP", "Bodega Componente"},
        {"COSTOCOMP", "Costo Componente"}};
    // The fields are named twice, here and in titulos, and the two lists hold the same names. Add
    // or rename a column in both.
    static const QStringList campos = {"FECHA",   "PREF",  "NUMERO",    "OPERARIO", "MAQUINA", "TURNO",    "BODEGA",  "NOMBODEGA",
                                       "PRODUCTO", "DESPROD", "CANT",   "COSTO",    "PESO",    "RETAL",    "PESORETAL", "CONC",
                                       "OBS",     "CODCOMP", "DESCOMP", "CANTCOMP", "BODCOMP", "COSTOCOMP"};
    return columnasTituladas(campos, titulos);
}

ControlesRango RangoEnsambles::controles() const
{
    ControlesRango c;
    c.articulos = c.grupos = c.subgrupos = c.marcas = c.fabricantes = c.corte = false;
    c.fechas = c.prefijos = true;
    c.bodegas = true;
    c.ancho = 382;
    c.alto = 340;
    c.margenAlto = 140;
    c.margenAncho = 125;
    c.opcionExportar = 126;
    c.proyecto = QStringLiteral("ensambles.rav");
    c.sinDatos = QStringLiteral("No hay datos para el reporte.");
    c.switches = {{kDetalle, QStringLiteral("Detalle de comprobantes"), false}};
    c.listas = {{kOperario, QStringLiteral("Operario:"), QStringLiteral("Todos"),
                 QStringLiteral("SELECT ENOP_ID, ENOP_NOMBRE FROM ENSAMBLE_OPERARIO ORDER BY ENOP_NOMBRE")},
                {kMaquina, QString::fromUtf8("Máquina:"), QStringLiteral("Todas"),
                 QStringLiteral("SELECT ENMA_ID, ENMA_NOMBRE FROM ENSAMBLE_MAQUINA ORDER BY ENMA_NOMBRE")}};
    c.tituloAlEntrar = true;
    c.agenciaOculta = true;
    return c;
}
