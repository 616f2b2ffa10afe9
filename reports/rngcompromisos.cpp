/*
 * Builds the query, heading, layout choice, column titles and dialog controls for three stock
 * reports that share one class, with m_clase selecting the variant in nearly every method. The
 * dialog's state arrives as an EstadoRango. sentencia turns it into a select on a stored
 * procedure, and titulo and informe read the same state, so bounds and defaults have to agree
 * between them. The object holds nothing but m_clase, so the methods can be called in any order. A
 * new variant needs a branch in each conditional, because the last arm of most of them silently
 * means Ordenes.
 */
#include "reports/rngcompromisos.h"

namespace {
const QString kZZZ = QStringLiteral("zzz"), kCero = QStringLiteral("0");
} // namespace

QString RangoCompromisos::clase() const
{
    return m_clase == Reservas ? QStringLiteral("Tfrngreservas") : m_clase == Transito ? QStringLiteral("Tfrngtransito")
                                                                                       : QStringLiteral("Tfrngordenes");
}

QString RangoCompromisos::caption() const
{
    return m_clase == Reservas   ? QStringLiteral("Reservas por artículo")
           : m_clase == Transito ? QStringLiteral("Mercancía en tránsito")
                                 : QStringLiteral("Ordenes por artículo");
}

QString RangoCompromisos::nombreArchivo() const
{
    return m_clase == Reservas ? QStringLiteral("Reser.Arti") : m_clase == Transito ? QStringLiteral("Merc.Trans")
                                                                                    : QStringLiteral("Ordenes.Arti");
}

// Text and values are appended alternately, so each valor call must stay right after the fragment
// that ends where its value belongs. The procedure receives just the date and the detail switch,
// and the ranges become conditions on the rows it returns.
Sentencia RangoCompromisos::sentencia(const EstadoRango &e) const
{
    Sentencia s;
    const QString ord = ordenPalabra(e);
    const Rango art = articulos(e, kCero);
    // The last two arguments are the bounds that stand in for an empty range. Groups and
    // warehouses end at "zz", while sub-groups, brands and manufacturers end at "zzz".
    const Rango grp = lookup(e.grpIni, e.grpFin, false, kCero, QStringLiteral("zz"));
    Rango sub = lookup(e.subIni, e.subFin, false, kCero, kZZZ), mar = lookup(e.marIni, e.marFin, true, kCero, kZZZ),
          fab = lookup(e.fabIni, e.fabFin, true, kCero, kZZZ);
    // The orders keep the articles without subgroup, brand or manufacturer even in a given range.
    if (m_clase == Ordenes) sub.dado = mar.dado = fab.dado = false;
    s.agregue(m_clase == Reservas   ? QStringLiteral("select * from reservas_articulo(")
              : m_clase == Transito ? QStringLiteral("select * from mercancia_en_transito(")
                                    : QStringLiteral("select * from ordenes_articulo("));
    s.valor(e.fecha);
    s.agregue(QStringLiteral(", "));
    s.valor(sn(e.marcado(QStringLiteral("CkDetalle"))));
    // The article range comes first and is unconditional, so the where clause is never empty and
    // each later condition can begin with " and ".
    s.agregue(QStringLiteral(") where ") + ord + QStringLiteral(" >= "));
    s.valor(art.desde);
    s.agregue(QStringLiteral(" and ") + ord + QStringLiteral(" <= "));
    s.valor(art.hasta);
    // Warehouses are limited only for goods in transit, the one variant whose dialog shows them.
    if (m_clase == Transito) {
        const Rango bod = lookup(e.bodIni, e.bodFin, false, kCero, QStringLiteral("zz"));
        s.agregue(QStringLiteral(" and codbod >= "));
        s.valor(bod.desde);
        s.agregue(QStringLiteral(" and codbod <= "));
        s.valor(bod.hasta);
    }
    s.agregue(QStringLiteral(" and codgrupo >= "));
    s.valor(grp.desde);
    s.agregue(QStringLiteral(" and codgrupo <= "));
    s.valor(grp.hasta);
    s.agregue(QStringLiteral(" and "));
    // Transit filters brand and sub-group and leaves fab unused, in step with controles, which
    // hides the manufacturer range for it. The other two variants also filter codfabr.
    if (m_clase == Transito) {
        filtro(s, QStringLiteral("codmarc"), mar);
        s.agregue(QStringLiteral(" and "));
        filtro(s, QStringLiteral("codsubg"), sub);
    } else {
        filtro(s, QStringLiteral("codsubg"), sub);
        s.agregue(QStringLiteral(" and "));
        filtro(s, QStringLiteral("codmarc"), mar);
        s.agregue(QStringLiteral(" and "));
        filtro(s, QStringLiteral("codfabr"), fab);
    }
    // The switch is offered only for Reservas, and the class test keeps the condition on faltante
    // away from the other two procedures.
    if (m_clase == Reservas && e.marcado(QStringLiteral("ckFalt"))) s.agregue(QStringLiteral(" and faltante <> 0"));
    // The pieces are joined without separators, so the text from ordenGrupos has to bring its own
    // trailing comma when it is not empty. Transit sorts by warehouse before anything else, and
    // the article order comes last in all three.
    s.agregue(QStringLiteral(" order by ") + (m_clase == Transito ? QStringLiteral("CODBOD, ") : QString()) +
              ordenGrupos(e) + ord);
    return s;
}

// Articles and warehouses are resolved with the same defaults as in sentencia, so the heading
// shows the bounds really queried, even where the user left them empty.
QString RangoCompromisos::titulo(const EstadoRango &e) const
{
    const Rango art = articulos(e, kCero);
    QString t;
    if (m_clase == Transito) {
        const Rango bod = lookup(e.bodIni, e.bodFin, false, kCero, QStringLiteral("zz"));
        t = QStringLiteral("Bodegas:") + bod.desde + QStringLiteral("...") + bod.hasta + QLatin1Char(';');
    } else {
        t = QStringLiteral("Articulos, ");
    }
    return t + ordenCaption(e) + QLatin1Char(':') + art.desde + QStringLiteral("...") + art.hasta + QStringLiteral(" Corte:") +
           fechaCorta(e.fecha) + tituloGrupos(e);
}

EleccionInforme RangoCompromisos::informe(const EstadoRango &e) const
{
    EleccionInforme r;
    // The detail switch changes the layout only for Reservas. For the other two it reaches the
    // procedure but the layout name stays the same.
    if (m_clase == Reservas)
        r.informe = e.marcado(QStringLiteral("CkDetalle")) ? QStringLiteral("Reservasdet") : QStringLiteral("Reservas");
    else
        r.informe = m_clase == Transito ? QStringLiteral("Transito") : QStringLiteral("Ordenes");
    r.bandasVacias = bandasAgrupacion(agrupacion(e));
    return r;
}

// The field list of the variant fixes which columns appear and in what order, while titulos only
// supplies captions. Some Reservas fields, such as CODFABR, NIT and REFITEM, have no entry in
// titulos.
QList<QPair<QString, QString>> RangoCompromisos::columnas() const
{
    static const QList<QPair<const char *, const char *>> titulos = {
        {"CODIGO", "Código"}, {"NOMBRE", "Nombre"}, {"RESERVA", "Reserva"}, {"EXIST", "Existencia"},
        {"FALTANTE", "Faltante"}, {"COSTO", "Costo"}, {"UNIDAD", "Unidad"}, {"CODGRUPO", "Cód. Grupo"},
        {"NOMGRUPO", "Grupo"}, {"CODSUBG", "Cód.Subgrupo"}, {"NOMSUBG", "Subgrupo"}, {"CODMARC", "Cód Marca"},
        {"NOMMARC", "Marca"}, {"COSTOTOT", "Costo Total"}, {"CLIENTE", "Cliente"}, {"PREFIJO", "Prefijo"},
        {"NUMERO", "Número"}, {"FECHADOC", "Fecha Doc."}, {"CANT", "Cantidad"}, {"CODBOD", "Cód. Bodega"},
        {"NOMBOD", "Bodega"}, {"ORDEN", "Orden"}, {"SUMA", "Suma"}};
    static const QStringList reservas = {"CODIGO", "NOMBRE", "RESERVA", "EXIST", "FALTANTE", "COSTO", "UNIDAD", "CODGRUPO",
                                         "NOMGRUPO", "CODSUBG", "NOMSUBG", "CODMARC", "NOMMARC", "COSTOTOT", "CLIENTE",
                                         "PREFIJO", "NUMERO", "FECHADOC", "CODFABR", "NOMFABR", "NIT", "VEND", "ZONA", "OBSIT",
                                         "REFITEM"};
    static const QStringList transito = {"CODIGO", "NOMBRE", "CODBOD", "NOMBOD", "CODGRUPO", "NOMGRUPO", "CODSUBG", "NOMSUBG",
                                         "CODMARC", "NOMMARC", "CANT", "COSTO", "UNIDAD", "COSTOTOT", "PREFIJO", "NUMERO",
                                         "FECHADOC"};
    static const QStringList ordenes = {"CODIGO", "NOMBRE", "CODGRUPO", "NOMGRUPO", "CODSUBG", "NOMSUBG", "CODMARC", "NOMMARC",
                                        "ORDEN", "EXIST", "COSTO", "UNIDAD", "COSTOTOT", "SUMA", "CLIENTE", "PREFIJO", "NUMERO",
                                        "FECHADOC"};
    return columnasTituladas(m_clase == Reservas ? reservas : m_clase == Transito ? transito : ordenes, titulos);
}

// The controls shown must match what sentencia reads: warehouses only for transit, manufacturers
// for the other two, and no branch, since no branch is sent. The switch names are the exact
// strings that marcado looks up.
ControlesRango RangoCompromisos::controles() const
{
    ControlesRango c;
    c.agencia = false;
    c.bodegas = m_clase == Transito;
    c.fabricantes = m_clase != Transito;
    c.alto = m_clase == Reservas ? 384 : m_clase == Transito ? 399 : 379;
    c.xlsx = false;
    c.switches = {{QStringLiteral("CkDetalle"), QStringLiteral("Incluir detalle"), false}};
    if (m_clase == Reservas) c.switches.append({QStringLiteral("ckFalt"), QStringLiteral("Sólo faltantes"), false});
    return c;
}
