/*
 * Loads, edits and saves the list prices of one article, along with its minimum price, maximum
 * price and maximum discount. The constructor reads the settings, the article's tax amounts and
 * its price rows. After that each field edit passes through campo, which fills in list defaults,
 * suggested prices or percentages; the m_poniendo flag keeps its own writes from starting that
 * again. Saving first tidies the rows, then writes them with the article fields in one
 * transaction, and only then tells the store, the related companies and the mobile application. A
 * second path opens a price revision and writes the accepted prices directly to the database.
 */
#include "catalog/preciosart.h"

#include "catalog/dmart.h"
#include "catalog/replica.h"
#include "catalog/replicacatalogo.h"
#include "catalog/tienda.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/outsideexchange.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"

namespace {
QString conf(const char *m, const char *c, const char *p)
{
    return fdm->configuracion(QString::fromUtf8(m), QString::fromUtf8(c), QString::fromUtf8(p));
}
// Asks for half-to-even rounding, so an exact tie goes to the even digit: 0.125 becomes 0.12, not
// 0.13.
double r2(double v)
{
    return Rounding::round(v, 2, Rounding::Half::Even);
}
double r0(double v)
{
    return Rounding::round(v, 0, Rounding::Half::Even);
}
// A zero divisor gives 0 instead of infinity, which sin_impuestos would otherwise meet with a
// combined rate of -100.
double division(double a, double b)
{
    return b == 0.0 ? 0.0 : a / b;
}
// Columns that receive 0 when they are null before a row is saved. PRAR_FIJO is not among them, so
// a row without a price keeps its null through guarde_fila and prepare_filas.
const char *const kCerosFila[] = {"PRAR_MARGEN", "PRAR_UTIL", "PRAR_CONSUMO", "PRAR_COMI", "PRAR_COMIMONTO",
                                  "PRAR_CANTMIN", "PRAR_DTO1", "PRAR_DTO2", "PRAR_COMIC", "PRAR_REDON"};
} // namespace

// The setting consumo_costo says whether p already contains the consumption amount. If so, it is
// taken out before the percentage and added back untaxed. With p 100, iva 19, consumo 10 and isvta
// off, the result is 90 * 1.19 + 10 = 117.10; with consumo_costo off it is 119 + 10 = 129. With
// isvta on, ultraproc joins iva as a percentage while bebidas is added as a fixed amount.
double MontosArticulo::con_impuestos(double p) const
{
    const double c = consumo;
    if (consumo_costo)
        return isvta ? r2((p - c) * (1 + (ultraproc + iva) / 100) + bebidas + c) : r2((p - c) * (1 + iva / 100) + c);
    return isvta ? r2(p * (1 + (ultraproc + iva) / 100) + c + bebidas) : r2(p * (1 + iva / 100) + c);
}

// The fixed amounts come off before the division by the percentage factor: 129 with consumo 10,
// iva 19 and isvta off gives 119 / 1.19 = 100. The result is not rounded.
double MontosArticulo::sin_impuestos(double x) const
{
    return isvta ? division(x - consumo - bebidas, 1 + (ultraproc + iva) / 100) : division(x - consumo, 1 + iva / 100);
}

// The two modes round differently: to cents when the cost contains the consumption amount, to
// whole units otherwise. A cost of 99.5 with iva 19 and consumo 10 gives 89.5 * 1.19 + 10 =
// 116.505 before rounding to cents in the first mode, and 128.405, so 128, in the second.
double MontosArticulo::costo_con_impuestos(double k) const
{
    return consumo_costo ? r2((k - consumo) * (1 + iva / 100) + consumo) : r0(k * (1 + iva / 100) + consumo);
}

double MontosArticulo::base(double minimo) const
{
    return consumo_costo ? r2(con_impuestos(minimo)) : r2(con_impuestos(minimo) + consumo);
}

// Margin is the gain as a share of the price: base 80 and price 100 give 20. It is negative when
// the price is below the base, and 0 when either amount is 0.
double MontosArticulo::margen(double base, double precio)
{
    if (base == 0.0 || precio == 0.0) return 0;
    return r2((1 - base / precio) * 100);
}

// Utility is the gain as a share of the base: base 80 and price 100 give 25, where margen gives
// 20. A consumo_sumado of 4 raises the price side to 104 and the result to 30.
double MontosArticulo::utilidad(double base, double precio, double consumo_sumado)
{
    if (base == 0.0 || precio == 0.0) return 0;
    return r2(((precio + consumo_sumado) / base - 1) * 100);
}

TPreciosart::TPreciosart(const QString &articulo, QObject *parent)
    : QObject(parent), m_articulo(articulo), m_precios(new ClientDataSet(nullptr, &fdm->Velmora)),
      m_revision(new ClientDataSet(nullptr, &fdm->Velmora))
{
    // Any value other than "UTILIDAD" selects the margin, which decides the column campo fills
    // when a price is typed.
    m_porUtilidad = conf("FACTURACION", "ARTICULOS", "SUGERIR PRECIOS CON PORCENTAJE DE MARGEN O UTILIDAD") == QLatin1String("UTILIDAD");
    m_verCostos = conf("FACTURACION", "ARTICULOS", "VER COSTOS EN CONSULTA DE PRECIOS") == QLatin1String("SI");
    m_sugerirSiempre =
        conf("FACTURACION", "ARTICULOS", "SUGERIR NUEVO PRECIO AL CAMBIAR PORCENTAJE DE UTILIDAD/MARGEN") == QLatin1String("SI");
    m_calcularPorcentaje =
        conf("FACTURACION", "ARTICULOS", "CALCULAR EL PORCENTAJE DE UTILIDAD/MARGEN AL DIGITAR PRECIO FIJO MANUAL") == QLatin1String("SI");
    m_consumoSumado =
        conf("FACTURACION", "ARTICULOS", "IMPOCONSUMO INCLUIDO EN EL PRECIO BASE DE VENTA ANTES DE IVA") == QLatin1String("SI");
    m_montos.consumo_costo = conf("INVENTARIO", "ARTICULOS", "IMPOCONSUMO COMO MAYOR VALOR DEL COSTO") == QLatin1String("SI");
    const QString desde = conf("COMPRAS", "DOCUMENTOS",
                               "FECHA A PARTIR DE LA CUAL CONTROLAR COSTO DE NEGOCIACION INDEPENDIENTE DEL COSTO FACTURADO")
                              .trimmed();
    // The dates are compared as text, which works because yyyy/MM/dd sorts in date order. An empty
    // setting sorts before any date and so turns the negotiated cost on.
    m_negociacion = desde <= fdm->hoy().toString(QStringLiteral("yyyy/MM/dd"));
    m_puedeGrabar = fdm->valide_acceso(QStringLiteral("INVENTARIO"), 3);
    bool ok = false;
    // Text that is not a number gives 0, and 0 stands for no mobile list in the checks below and
    // in grabe.
    m_listaMovil = conf("FACTURACION", "ARTICULOS", "CODIGO LISTA PRECIOS A REPLICAR A APLICACION MOVIL").trimmed().toInt(&ok);
    if (!ok) m_listaMovil = 0;

    FbConnection::guarded([&] {
        // The lists of the user's branch (and those of every branch).
        const QString sucursal = fdm->sucursal > 0 ? QStringLiteral(" WHERE SUCU_ID = ? OR SUCU_ID = 0") : QString();
        // The parameter list follows the optional WHERE: one value with a branch, none without it,
        // so the markers and values keep matching.
        for (const QVariantList &f : fdm->Velmora.select(
                 QStringLiteral("SELECT LIPR_COD, LIPR_NOM FROM LISTA_PRECIOS") + sucursal + QStringLiteral(" ORDER BY LIPR_COD"),
                 fdm->sucursal > 0 ? QVariantList{fdm->sucursal} : QVariantList{}))
            m_listas.append({f.value(0).toInt(), f.value(1).toString().trimmed()});
        // The plain call has to come first: it loads the tax amounts and the stored price limits,
        // which the negotiated call does not read.
        costo_negociacion(false);

        QString sql = QStringLiteral("SELECT * FROM PRECIOS_ARTICULO WHERE ARTI_COD = ?");
        QVariantList params{m_articulo};
        // With a branch set, only rows of the lists loaded above are opened. Two lists give "IN
        // (?, ?)" with the article and both codes as parameters. If the branch has no lists the
        // condition is left out, since an empty IN () is not valid SQL, and the article's rows are
        // opened unfiltered.
        if (fdm->sucursal > 0 && !m_listas.isEmpty()) {
            QStringList marcas;
            for (const auto &l : m_listas) {
                marcas << QStringLiteral("?");
                params << l.first;
            }
            sql += QStringLiteral(" AND LIPR_COD IN (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        m_precios->setCommandText(sql + QStringLiteral(" ORDER BY LIPR_COD"));
        m_precios->setParams(params);
        m_precios->setUpdateTable(QStringLiteral("PRECIOS_ARTICULO"));
        m_precios->setKeyFields({QStringLiteral("LIPR_COD"), QStringLiteral("ARTI_COD")});
        // LISTA holds the list's name for display and is not a column of the table; campo fills it
        // from m_listas whenever LIPR_COD changes.
        m_precios->addCalculatedField(QStringLiteral("LISTA"));
        // LIPR_COD gets no default here, so a new row stays without a list until one is chosen.
        m_precios->onNewRecord = [this](ClientDataSet &d) {
            d.setValue(QStringLiteral("ARTI_COD"), m_articulo);
            d.setValue(QStringLiteral("PRAR_AUTO"), QStringLiteral("N"));
            d.setValue(QStringLiteral("PRAR_ESCALAS"), QStringLiteral("N"));
            for (const char *c : {"PRAR_FIJO", "PRAR_CONSUMO", "PRAR_CANTMIN", "PRAR_DTO1", "PRAR_DTO2", "PRAR_COMIC", "PRAR_REDON"})
                d.setValue(QString::fromLatin1(c), 0);
        };
        m_precios->onFieldChange = [this](ClientDataSet &, const DsField &f) { campo(f.name); };
        m_precios->open();
        // A row gets its list after it is added; a row still without one is dropped at the save.
        m_precios->field(QStringLiteral("LIPR_COD")).required = false;
        m_poniendo = true;
        for (int r = 0; r < m_precios->recordCount(); ++r) {
            const int lista = m_precios->rowValue(r, m_precios->fieldIndex(QStringLiteral("LIPR_COD"))).toInt();
            // Remembers the price the mobile list had on opening, so that grabe can tell whether
            // it changed. The test against 0 matters because a null list code also reads as 0.
            if (lista == m_listaMovil && m_listaMovil != 0) {
                m_movilLeido = true;
                m_precioMovil = m_precios->rowValue(r, m_precios->fieldIndex(QStringLiteral("PRAR_FIJO"))).toDouble();
            }
        }
        m_poniendo = false;
        // An article without prices starts with one blank row to fill in; if it never gets a list,
        // prepare_filas removes it.
        if (m_precios->isEmpty() && m_precios->append()) m_precios->post();
    });
    // Second pass, now that the article fields are loaded: it replaces the costs, and the minimum
    // price, with the negotiated ones when costs may be shown.
    if (m_negociacion) costo_negociacion(true);
}

TPreciosart::~TPreciosart() = default;

// Switches between normal and negotiated costs. The normal way reads the article again, which also
// brings back its stored minimum price; the negotiated way skips that read and changes only the
// costs and the minimum. Where costs are hidden or fdmart is null it stops before any cost is
// asked for.
void TPreciosart::costo_negociacion(bool si)
{
    const QDate hoy = fdm->hoy();
    if (!si || !m_negociacion) {
        const QVariantList a = fdm->Velmora.selectRow(
            QStringLiteral("SELECT A.ARTI_UNIDAD, A.ARTI_DES, T.TAIV_PORC, A.ARTI_PRECIO, A.ARTI_DTOMAX, A.ARTI_CONSUMO, A.ARTI_PRMAX, "
                           "A.ARTI_IMPBA, A.ARTI_IMPUP, A.ARTI_ISVTA FROM ARTICULO A LEFT JOIN TARIFA_IVA T ON T.TAIV_COD = A.TAIV_COD "
                           "WHERE A.ARTI_COD = ?"),
            {m_articulo});
        unidad = a.value(0).toString().trimmed();
        descripcion = a.value(1).toString();
        m_montos.iva = a.value(2).toDouble();
        precio_minimo = a.value(3).toDouble();
        descuento_maximo = a.value(4).toDouble();
        m_montos.consumo = a.value(5).toDouble();
        precio_maximo = a.value(6).toDouble();
        m_montos.bebidas = a.value(7).toDouble();
        m_montos.ultraproc = a.value(8).toDouble();
        m_montos.isvta = a.value(9).toString().trimmed() == QLatin1String("S");
        // The stored limits are remembered while all three are still 0, so a later switch of cost
        // mode does not replace the values grabe compares against.
        if (m_minimoLeido == 0 && m_maximoLeido == 0 && m_descuentoLeido == 0) {
            m_minimoLeido = precio_minimo;
            m_maximoLeido = precio_maximo;
            m_descuentoLeido = descuento_maximo;
        }
    }
    if (!m_verCostos || !fdmart) return;
    if (si && m_negociacion) {
        costo_promedio = fdmart->costo_promedio_neg(m_articulo, unidad, hoy);
        ultimo_costo = fdmart->ultimo_costo_neg(m_articulo, unidad, hoy);
        precio_minimo = costo_promedio;
    } else {
        costo_promedio = fdmart->costo_promedio(m_articulo, unidad, hoy);
        ultimo_costo = fdmart->ultimo_costo(m_articulo, unidad, hoy);
    }
}

void TPreciosart::minimo_con_impuestos(double x)
{
    precio_minimo = m_montos.sin_impuestos(x);
}

// Writes a field without setting off campo's calculations. The earlier flag value is restored,
// rather than false, so a nested call does not end the protection of the outer one.
void TPreciosart::ponga(const QString &c, const QVariant &v)
{
    const bool antes = m_poniendo;
    m_poniendo = true;
    m_precios->setValue(c, v);
    m_poniendo = antes;
}

// The database procedure works out the price; tipo tells it whether porcentaje is a utility ('U')
// or a margin ('M'). A failed query leaves the result at 0.
double TPreciosart::sugiera(int lista, double porcentaje, char tipo) const
{
    double precio = 0;
    FbConnection::guarded([&] {
        precio = fdm->Velmora
                     .scalar(QStringLiteral("SELECT PRECIO FROM SUGIERE_PRECIO(?, ?, ?, ?, ?)"),
                             {m_articulo, lista, fdm->hoy(), porcentaje, QString(QLatin1Char(tipo))})
                     .toDouble();
    });
    return precio;
}

// Reacts to a changed field. A list brings its name and default percentages, a percentage may
// bring a suggested price, and a typed price may bring its percentage. The plain setValue calls
// for the list defaults deliberately come back through here, while ponga is used where the chain
// must stop.
void TPreciosart::campo(const QString &nombre)
{
    ClientDataSet &d = *m_precios;
    const QString auto_ = d.text(QStringLiteral("PRAR_AUTO")).trimmed();
    const int lista = d.value(QStringLiteral("LIPR_COD")).toInt();
    if (nombre == QLatin1String("LIPR_COD")) {
        QString nombreLista;
        for (const auto &l : m_listas)
            if (l.first == lista) nombreLista = l.second;
        ponga(QStringLiteral("LISTA"), nombreLista);
        // The name is set even during a guarded write; only the copy of the list's defaults is
        // held back.
        if (m_poniendo) return;
        const QVariantList l = fdm->Velmora.selectRow(
            QStringLiteral("SELECT LIPR_MARGEN, LIPR_UTIL, LIPR_COMI, LIPR_COMIMONTO, LIPR_AUTO, LIPR_REDON FROM LISTA_PRECIOS "
                           "WHERE LIPR_COD = ?"),
            {lista});
        if (l.isEmpty()) return;
        // The percentages go through the suggestion with the row's "Auto" of this moment.
        d.setValue(QStringLiteral("PRAR_MARGEN"), l.value(0));
        // Set after the margin, so if both percentages produce a suggestion, the price from the
        // utility is the one that remains.
        d.setValue(QStringLiteral("PRAR_UTIL"), l.value(1));
        d.setValue(QStringLiteral("PRAR_COMI"), l.value(2));
        d.setValue(QStringLiteral("PRAR_COMIMONTO"), l.value(3));
        d.setValue(QStringLiteral("PRAR_AUTO"), l.value(4).isNull() ? QVariant(QStringLiteral("N")) : l.value(4));
        d.setValue(QStringLiteral("PRAR_REDON"), l.value(5).isNull() ? QVariant(0) : l.value(5));
        return;
    }
    if (m_poniendo) return;
    if (nombre == QLatin1String("PRAR_UTIL") || nombre == QLatin1String("PRAR_MARGEN")) {
        const QVariant p = d.value(nombre);
        // A suggestion needs a percentage, a chosen list, and either a row marked "Auto" or the
        // setting that suggests for all rows.
        if (p.isNull() || lista < 1 || (auto_ != QLatin1String("S") && !m_sugerirSiempre)) return;
        const double precio = sugiera(lista, p.toDouble(), nombre == QLatin1String("PRAR_UTIL") ? 'U' : 'M');
        // Written with ponga so that the new price does not recalculate the percentage it came
        // from.
        ponga(QStringLiteral("PRAR_FIJO"), TfdmArt::redondee_precio(precio, d.value(QStringLiteral("PRAR_REDON")).toInt()));
        return;
    }
    if (nombre == QLatin1String("PRAR_FIJO")) {
        const double precio = d.value(nombre).toDouble();
        // In an "Auto" row the percentage drives the price, so a typed price does not change it
        // back. A price of 0 also leaves the percentage as it was.
        if (!m_calcularPorcentaje || auto_ == QLatin1String("S") || precio == 0.0) return;
        const double base = m_montos.base(precio_minimo);
        if (base == 0.0) return;
        if (m_porUtilidad)
            ponga(QStringLiteral("PRAR_UTIL"), MontosArticulo::utilidad(base, precio, m_consumoSumado ? m_montos.consumo : 0));
        else
            ponga(QStringLiteral("PRAR_MARGEN"), MontosArticulo::margen(base, precio));
    }
}

// Closes a pending edit before another operation moves through the rows. A row without a list is
// cancelled and still counts as success, so false means that the post itself was refused.
bool TPreciosart::guarde_fila()
{
    ClientDataSet &d = *m_precios;
    if (d.state() == ClientDataSet::Edit || d.state() == ClientDataSet::Insert) {
        if (d.value(QStringLiteral("LIPR_COD")).isNull() || d.value(QStringLiteral("LIPR_COD")).toInt() < 1) {
            d.cancel();
            return true;
        }
        for (const char *c : kCerosFila)
            if (d.value(QString::fromLatin1(c)).isNull()) ponga(QString::fromLatin1(c), 0);
        return d.post();
    }
    return true;
}

void TPreciosart::nueva_fila()
{
    if (!guarde_fila()) return;
    // Posted at once, still without a list, so the blank row stays in the set while the user moves
    // around.
    if (m_precios->append()) m_precios->post();
}

// Goes from the last row to the first because a removal shifts the rows after it: removing row 1
// of three turns row 2 into row 1, and that one has already been checked.
bool TPreciosart::prepare_filas()
{
    ClientDataSet &d = *m_precios;
    if (!guarde_fila()) return false;
    // Rows without a list never reach the database; the empty numbers of the others are 0.
    for (int r = d.recordCount() - 1; r >= 0; --r) {
        const QVariant l = d.rowValue(r, d.fieldIndex(QStringLiteral("LIPR_COD")));
        if (l.isNull() || l.toInt() < 1) {
            d.setRecNo(r);
            d.remove();
            continue;
        }
        bool vacios = false;
        for (const char *c : kCerosFila) vacios = vacios || d.rowValue(r, d.fieldIndex(QString::fromLatin1(c))).isNull();
        // Complete rows are not put into edit, so rows the user did not touch are not changed by
        // the save.
        if (!vacios) continue;
        d.setRecNo(r);
        if (!d.edit()) return false;
        for (const char *c : kCerosFila)
            if (d.value(QString::fromLatin1(c)).isNull()) ponga(QString::fromLatin1(c), 0);
        if (!d.post()) return false;
    }
    return true;
}

void TPreciosart::copie_todas()
{
    ClientDataSet &d = *m_precios;
    if (!guarde_fila() || d.isEmpty()) return;
    const int predeterminada =
        fdm->Velmora.scalar(QStringLiteral("SELECT FIRST 1 LIPR_COD FROM LISTA_PRECIOS WHERE LIPR_PREDET = 'S' ORDER BY LIPR_COD")).toInt();
    // The current row is the source unless a row carries the code of the default list.
    int origen = d.recNo();
    for (int r = 0; r < d.recordCount(); ++r)
        if (d.rowValue(r, d.fieldIndex(QStringLiteral("LIPR_COD"))).toInt() == predeterminada) origen = r;
    const QVariant redondeo = d.rowValue(origen, d.fieldIndex(QStringLiteral("PRAR_REDON")));
    const QVariant precio = d.rowValue(origen, d.fieldIndex(QStringLiteral("PRAR_FIJO")));
    for (int r = 0; r < d.recordCount(); ++r) {
        if (r == origen) continue;
        d.setRecNo(r);
        if (!d.edit()) continue;
        // The rounding goes in before the price. Both use setValue, so campo can recalculate the
        // percentage of each target row that is not "Auto".
        d.setValue(QStringLiteral("PRAR_REDON"), redondeo);
        d.setValue(QStringLiteral("PRAR_FIJO"), precio);
        // A refused post stops the copy; rows already done keep the new price, and the cursor
        // stays on the refused row.
        if (!d.post()) return;
    }
    d.setRecNo(origen);
}

// Any earlier revision is closed first so the procedure runs again with the article and today's
// date. False means the query failed.
bool TPreciosart::revise()
{
    return FbConnection::guarded([&] {
        if (m_revision->active()) m_revision->close();
        m_revision->setCommandText(QStringLiteral("SELECT * FROM REVISA_PRECIOS_ARTICULO(?, ?)"));
        m_revision->setParams({m_articulo, fdm->hoy()});
        m_revision->open();
    });
}

bool TPreciosart::acepte_revision()
{
    if (!m_puedeGrabar || !m_revision->active()) return false;
    ClientDataSet &r = *m_revision;
    // Posts the pending edit first, so a row marked just before accepting is counted.
    if (r.state() != ClientDataSet::Browse && !r.post()) return false;
    QList<QPair<int, double>> aceptadas;
    for (int i = 0; i < r.recordCount(); ++i)
        if (r.rowValue(i, r.fieldIndex(QStringLiteral("OK"))).toString().trimmed() == QLatin1String("S"))
            aceptadas.append({r.rowValue(i, r.fieldIndex(QStringLiteral("LISTA"))).toInt(),
                              r.rowValue(i, r.fieldIndex(QStringLiteral("NUEVO"))).toDouble()});
    const QString sql = QStringLiteral("UPDATE PRECIOS_ARTICULO SET PRAR_FIJO = ? WHERE ARTI_COD = ? AND LIPR_COD = ?");
    // The accepted prices share one transaction, committed after the last update. Copies to
    // related companies begin only once this has succeeded.
    const bool hecho = FbConnection::guarded([&] {
        FbTransaction t(fdm->Velmora);
        for (const auto &a : aceptadas) fdm->Velmora.execute(sql, {a.second, m_articulo, a.first});
        t.commit();
    });
    if (!hecho) return false;
    QList<PrecioAceptado> precios;
    for (const auto &a : aceptadas) precios.append({m_articulo, a.first, a.second});
    replique_precios(precios);
    r.close();
    // The updates went straight to the database, so the open rows must be read again to show them.
    FbConnection::guarded([&] { m_precios->refresh(); });
    return true;
}

void TPreciosart::replique_precios(const QList<PrecioAceptado> &precios)
{
    if (precios.isEmpty() || !TReplica::replicar_articulos(true)) return;
    QStringList articulos;
    // Each article is listed once, even when several of its lists changed price.
    for (const PrecioAceptado &p : precios)
        if (!articulos.contains(p.articulo)) articulos << p.articulo;
    const QString sql = QStringLiteral("UPDATE PRECIOS_ARTICULO SET PRAR_FIJO = ? WHERE ARTI_COD = ? AND LIPR_COD = ?");
    TReplica::replique(
        QStringLiteral("P"), articulos,
        [&](FbConnection &destino, const TReplica::Compania &) {
            // An UPDATE only touches existing rows, so a company without this article in that list
            // gets no new row.
            for (const PrecioAceptado &p : precios) destino.execute(sql, {p.precio, p.articulo, p.lista});
        },
        [](const QString &t) {
            if (fdm->barra_estado) fdm->barra_estado(t);
        });
    fdm->ConReplica.disconnect();
}

// The highest AUDI_ID is taken as the latest change of this article and list; with no audit row
// the text is empty.
QString TPreciosart::modificado(int lista) const
{
    const QVariantList a = fdm->Velmora.selectRow(
        QStringLiteral("SELECT FIRST 1 AUDI_FECHA, AUDI_HORA, AUDI_USUARIO FROM AUDITORIA WHERE TIDO_COD = 126 AND AUDI_COD = ? "
                       "AND AUDI_IDDOC = ? ORDER BY AUDI_ID DESC"),
        {m_articulo, lista});
    if (a.isEmpty()) return {};
    return QStringLiteral("Modificado por ") + a.value(2).toString().trimmed() + QStringLiteral(" en ") +
           a.value(0).toDate().toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char('-') +
           a.value(1).toTime().toString(QStringLiteral("HH:mm:ss"));
}

// Returns true once the local transaction is committed. The store, related companies and mobile
// application are informed afterwards, and their outcome does not alter the result.
bool TPreciosart::grabe()
{
    if (!m_puedeGrabar) return false;
    ClientDataSet &d = *m_precios;
    if (!prepare_filas()) return false;
    // The rows and the article's price fields are written together.
    const bool escrito = FbConnection::guarded([&] {
        FbTransaction t(fdm->Velmora);
        d.writeUpdates();
        // Writes a limit only when it differs from the value first read, so an unchanged column is
        // left alone. The column name is put into the SQL text because a parameter cannot stand
        // for one; it comes from the fixed names below.
        auto cambie = [&](const char *col, double valor, double leido) {
            if (valor == leido) return;
            fdm->Velmora.execute(QStringLiteral("UPDATE ARTICULO SET %1 = ? WHERE ARTI_COD = ?").arg(QLatin1String(col)),
                                 {valor, m_articulo});
        };
        cambie("ARTI_PRECIO", precio_minimo, m_minimoLeido);
        cambie("ARTI_PRMAX", precio_maximo, m_maximoLeido);
        cambie("ARTI_DTOMAX", descuento_maximo, m_descuentoLeido);
        t.commit();
    });
    if (!escrito) return false;
    // The pending changes are merged only after the commit, so a failed save keeps them for
    // another attempt.
    d.mergeChangeLog();

    // A snapshot of the saved rows, shared by the store update and the mobile check; a null price
    // counts as 0.
    QMap<int, double> porLista;
    for (int r = 0; r < d.recordCount(); ++r)
        porLista.insert(d.rowValue(r, d.fieldIndex(QStringLiteral("LIPR_COD"))).toInt(),
                        d.rowValue(r, d.fieldIndex(QStringLiteral("PRAR_FIJO"))).toDouble());
    TTienda::actualice_precio(m_articulo, porLista);
    TReplicaCatalogo::replique(QStringLiteral("P"), m_articulo, m_articulo);

    // The mobile application gets the presentations when the price of its list changed.
    const QString url = conf("FACTURACION", "ARTICULOS", "URL PRECIO ALTERNO APLICACION MOVIL").trimmed();
    // A list that had no row on opening is compared with 0: a new row at 1500 is sent, a new row
    // at 0 is not.
    if (m_listaMovil != 0 && !url.isEmpty() && porLista.contains(m_listaMovil) &&
        porLista.value(m_listaMovil) != (m_movilLeido ? m_precioMovil : 0.0)) {
        QList<QVariantList> presentaciones;
        FbConnection::guarded([&] {
            presentaciones = fdm->Velmora.select(QStringLiteral("SELECT * FROM PRESENTACIONES_ARTICULO(?)"), {m_articulo});
        });
        // One request goes out for each presentation. The first result column serves as both id
        // and sku, the second as the price, written as text with two decimals. If the query
        // failed, the list is empty and nothing is sent.
        for (const QVariantList &p : presentaciones) {
            JsonWriter j;
            j.beginObject();
            j.value(QStringLiteral("id"), p.value(0).toString().trimmed());
            j.value(QStringLiteral("sku"), p.value(0).toString().trimmed());
            j.value(QStringLiteral("price"), NumberMask::plain(p.value(1).toDouble(), 2));
            j.endObject();
            ExchangeCall c;
            c.log = QStringLiteral("\\LOGREST.TXT");
            c.title = QStringLiteral("Precio ") + p.value(0).toString().trimmed();
            c.request.method = "POST";
            c.request.url = url;
            c.request.accept = "*.*";
            c.request.contentType = "application/json";
            c.request.body = j.text().toUtf8();
            const ExchangeResult r = OutsideExchange::send(c);
            const QString texto = r.answer();
            // Success is judged by the wording of the answer. Anything else is shown to the user,
            // with the call's report in place of an empty answer, and the loop goes on to the next
            // presentation.
            if (!texto.contains(QLatin1String("Actualizado correctamente")))
                dialogs().info(texto.isEmpty() ? r.report() : texto);
        }
    }
    return true;
}
