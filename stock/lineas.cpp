/*
 * Works out the lines of a stock document while they are typed or loaded. A value enters through
 * TEdicionLineas::asigne, which puts it in the open line, runs the matching step of
 * TLineasDocumento, recalculates the amounts through ImportesLinea::calcule and copies the line to
 * the lines dataset; poste then checks the line and posts it. The serial rows live in the
 * document, beside the lines, and are tied to them by item number. A copy of them is taken when a
 * line opens, so that cancelling can put them back. The steps also read and write shared state in
 * fdm and fdmart, such as the flag for decimal quantities, which has to match the open line's
 * article.
 */
#include "stock/lineas.h"

#include "catalog/dmart.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "shell/dm.h"
#include "stock/captura.h"
#include "stock/dminv.h"

#include <QHash>
#include <QLocale>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

namespace {
double f4(double v) { return TfdmArt::fijo4(v); }
double num(const QVariantMap &m, const QString &c) { return m.value(c).toDouble(); }
QString txt(const QVariantMap &m, const QString &c) { return m.value(c).toString(); }
} // namespace

// Pure arithmetic: nothing is read or written outside the arguments. The variants round at
// different points, so their results may still have more than two decimals, and recalcule brings
// them to cents before they are stored. The percentages come as whole figures, 19 for 19 %.
// CambioCosto and Costo give only totals and do not set r.iva.
ImportesLinea ImportesLinea::calcule(VarianteImportes variante, const Datos &d)
{
    ImportesLinea r;
    switch (variante) {
    case VarianteImportes::Entrada: {
        // Quantity times the unit cost as it is stored (cents), less the discount, rounded once
        // (recalcule rounds to cents): the stored total is the stored cost times the quantity.
        const double neto = d.cantidad * (1 - d.descuento / 100);
        const double base = Tfdm::Redondear(-2, d.costo) * neto;
        const double base_niif = Tfdm::Redondear(-2, d.costo_niif) * neto;
        if (d.impuestos_incluidos) {
            const double gravable = d.consumo_en_costo ? base : base - d.cantidad * d.consumo;
            // The VAT is already inside the amount, so it is taken out by dividing by 100 plus the
            // rate: 119 at 19 % holds 119 × 19 / 119 = 19.
            r.iva = gravable * d.iva / (100 + d.iva);
            r.total = base;
            r.total_niif = base_niif;
        } else {
            // The total is the sum of its stored parts.
            const double cents = Tfdm::Redondear(-2, base), cents_niif = Tfdm::Redondear(-2, base_niif);
            // The VAT is computed on the rounded base. With 3 units at 33.333, no discount and no
            // consumption tax, the cost becomes 33.33, the base 99.99, the VAT 18.9981 goes to
            // 19.00 and the total is 118.99, exactly the sum of what is stored.
            r.iva = Tfdm::Redondear(-2, cents * d.iva / 100);
            const double consumo = Tfdm::Redondear(-2, d.cantidad * d.consumo * d.factor);
            r.total = cents + r.iva + consumo;
            r.total_niif = cents_niif + r.iva + consumo;
        }
        break;
    }
    case VarianteImportes::Salida: {
        // Every product rounded to four decimals as it is stored; the consumption tax counts
        // quantity × tax × factor in every case.
        const double base = f4(d.costo * d.cantidad);
        const double consumo = f4(d.cantidad * d.consumo * d.factor);
        const double gravable = d.consumo_en_costo ? base - consumo : base;
        if (d.impuestos_incluidos) {
            r.iva = f4(gravable * d.iva / (100 + d.iva));
            r.total = d.consumo_en_costo ? base : f4(base + consumo);
        } else {
            r.iva = f4(gravable * d.iva / 100);
            // When the cost carries the consumption tax, the base already holds it and only the
            // VAT is added. A base of 2100 with 100 of consumption tax is taxed on 2000, giving
            // 380 of VAT and a total of 2480. A base of 2000 without it gives the same 380 and
            // reaches 2480 by adding the 100 here.
            r.total = d.consumo_en_costo ? f4(base + r.iva) : f4(base + r.iva + consumo);
        }
        r.total_niif = r.total;
        break;
    }
    case VarianteImportes::Traslado: {
        // Informative amounts at the unit cost: the consumption tax of the base units is taken
        // out of the taxable value when the cost includes the taxes or carries the tax.
        const double subtotal = Tfdm::Redondear(-2, d.costo) * d.cantidad;
        const double consumo = d.consumo * d.cantidad * d.factor;
        if (d.impuestos_incluidos) {
            r.total = subtotal;
            // One unit at 1240 with all taxes inside, 50 of them consumption tax, has (1240 - 50)
            // × 19 / 119 = 190 of VAT, and the total stays at 1240. Only the unit cost is rounded
            // in this variant; the rest waits for recalcule.
            r.iva = (subtotal - consumo) * d.iva / (100 + d.iva);
        } else {
            r.iva = (d.consumo_en_costo ? subtotal - consumo : subtotal) * d.iva / 100;
            r.total = subtotal + r.iva;
        }
        r.total_niif = r.total;
        break;
    }
    case VarianteImportes::Orden: {
        // The gross amount after the discount and every result at four decimals; the consumption
        // tax (per base unit) leaves the taxable value when the cost includes it.
        const double g = f4(d.costo * d.cantidad * (1 - d.descuento / 100));
        const double consumo = f4(d.cantidad * d.factor * d.consumo);
        if (!d.impuestos_incluidos) {
            r.iva = f4((g - consumo) * d.iva / 100);
            r.total = f4(g + r.iva + consumo);
        } else if (d.consumo_en_costo) {
            // The two branches with taxes included reach the same figures from different costs. A
            // gross of 1240 carrying 50 of consumption tax has 190 of VAT and is itself the total;
            // a gross of 1190 without it has 190 of VAT too, and the 50 is added to reach 1240.
            r.total = g;
            r.iva = f4((g - consumo) * d.iva / (100 + d.iva));
        } else {
            r.iva = f4(g * d.iva / (100 + d.iva));
            r.total = f4(g + consumo);
        }
        r.total_niif = r.total;
        break;
    }
    case VarianteImportes::CambioCosto: {
        // With taxes included: the consumption tax leaves the cost when the cost carries it, the
        // VAT is added and the consumption tax again.
        double c = d.costo;
        if (d.impuestos_incluidos) {
            // The consumption tax must leave before the VAT is applied, or it would be taxed as
            // well: 1050 carrying 50 becomes 1000 × 1.19 + 50 = 1240. Without taxes included the
            // cost comes back as it was, rounded to four decimals.
            if (d.consumo_en_costo) c -= d.consumo;
            c = c * (1 + d.iva / 100) + d.consumo;
        }
        r.total = r.total_niif = f4(c);
        break;
    }
    case VarianteImportes::Costo:
        r.total = r.total_niif = f4(d.costo * d.cantidad);
        break;
    }
    return r;
}

TLineasDocumento::TLineasDocumento(ColumnasLinea columnas, Opciones opciones)
    : col(std::move(columnas)), opc(std::move(opciones))
{
    // A value the kind's lines do not store still needs a name of its own while the line is
    // worked out; the save writes only the table's real columns.
    QString ColumnasLinea::*const campos[] = {
        &ColumnasLinea::item,      &ColumnasLinea::codbar,    &ColumnasLinea::articulo,  &ColumnasLinea::descripcion,
        &ColumnasLinea::bodega,    &ColumnasLinea::cantidad,  &ColumnasLinea::unidad,    &ColumnasLinea::factor,
        &ColumnasLinea::lote,      &ColumnasLinea::vence,     &ColumnasLinea::stand,     &ColumnasLinea::costo,
        &ColumnasLinea::costo_niif, &ColumnasLinea::costo_neg, &ColumnasLinea::descuento, &ColumnasLinea::iva_porc,
        &ColumnasLinea::iva_monto, &ColumnasLinea::consumo,   &ColumnasLinea::total,     &ColumnasLinea::total_niif,
        &ColumnasLinea::obs,       &ColumnasLinea::anulado,   &ColumnasLinea::transmit};
    int n = 0;
    // The number is the field's position in the list, so two unset names never coincide: a kind
    // without a lot column gets ~9 for it. Sharing one name would make two values overwrite each
    // other in the line's map. A new column of ColumnasLinea has to be added to this list to get
    // the same protection.
    for (QString ColumnasLinea::*c : campos) {
        ++n;
        if ((col.*c).isEmpty()) col.*c = QStringLiteral("~%1").arg(n); // see guardada()
    }
}

// Whole quantities, and any quantity of an article that admits decimals, pass unchanged. The
// others go to the nearest whole number with halves to the even one: 2.5 gives 2 and 3.5 gives 4.
double TLineasDocumento::redondee_cantidad(double cantidad, bool admite_decimales)
{
    if (admite_decimales || cantidad == std::floor(cantidad)) return cantidad;
    return Rounding::round(cantidad, 0, Rounding::Half::Even);
}

// The length alone tells a lot from an ordinary code: 15 characters give no lot, while 16 make the
// whole typed text the lot number. The article must be handled by lots and the option must be on.
QString TLineasDocumento::lote_de_codigo(const QString &codigo, bool articulo_lote, bool switch_activo)
{
    return articulo_lote && switch_activo && codigo.size() > 15 ? codigo : QString();
}

// Article and unit are taken from the line, so both must be in it before the call; paso_articulo
// inserts them well ahead for this reason.
double TLineasDocumento::costo_sugerido(const QVariantMap &l, const QDate &fecha) const
{
    const QString a = txt(l, col.articulo), u = txt(l, col.unidad);
    return opc.sugerir_promedio ? fdmart->costo_promedio(a, u, fecha) : fdmart->ultimo_costo(a, u, fecha);
}

// Turns the typed text into an article and fills in what depends on it: description, unit, taxes,
// factor, lot and suggested cost. Each refusal returns its own Paso and leaves the line
// differently: an unknown code clears only the typed text, an inactive article clears the text and
// the article, and an automatic assembly also clears the description and the unit. The caller's
// es_lote is overwritten in every case, and it can still be true after an inactive article or an
// assembly.
TLineasDocumento::Paso TLineasDocumento::paso_articulo(QVariantMap &l, const QDate &fecha, bool imptos, bool &es_lote)
{
    LecturaLinea lectura; // the article's checks read in the connection's kept read transaction
    const QString texto = txt(l, col.codbar);
    es_lote = false;
    // A leading question mark asks for a search. The rest of the text and the line's present
    // article are left in the shared fields for the search, and the line itself is not touched.
    if (texto.startsWith(QLatin1Char('?'))) {
        fdmart->texto_busqueda = texto.mid(1);
        fdm->articulo_seleccionado = txt(l, col.articulo);
        return Paso::Busqueda;
    }
    QString codigo = txt(l, col.articulo), desc, unidad;
    es_lote = fdmart->valide_articulo(texto, codigo, desc, unidad);
    // An empty description is the sign that the code was not found; the text is cleared but the
    // article column is not, so a caller must remove an earlier article beforehand.
    if (desc.isEmpty()) {
        l.insert(col.codbar, QString());
        es_lote = false;
        return Paso::Desconocido;
    }
    l.insert(col.articulo, codigo);
    l.insert(col.descripcion, desc);
    l.insert(col.unidad, unidad);
    if (!opc.admite_inactivos && fdmart->estado_articulo(codigo) == QLatin1String("I")) {
        fdm->mostrar_advertencia(QStringLiteral("El artículo ") + codigo + QStringLiteral(" está inactivo."));
        l.insert(col.codbar, QString());
        l.insert(col.articulo, QString());
        return Paso::Inactivo;
    }
    if (opc.ensamble_automatico && fdmart->entrada_ensamble_automatico(codigo)) {
        for (const QString &c : {col.codbar, col.articulo, col.descripcion, col.unidad}) l.insert(c, QString());
        return Paso::EnsambleAutomatico;
    }
    double iva = 0, consumo = 0;
    fdmart->imptos_articulo(codigo, iva, consumo);
    l.insert(col.iva_porc, iva);
    l.insert(col.consumo, consumo);
    l.insert(col.factor, fdmart->factor_unidad(codigo, unidad));
    const QString lote = lote_de_codigo(texto, es_lote, opc.lote_desde_codigo);
    if (!lote.isEmpty()) l.insert(col.lote, lote);
    double costo = costo_sugerido(l, fecha);
    const double factor = num(l, col.factor);
    // The consumption tax is per base unit, so it is multiplied by the factor. A box of 12 at
    // 12000 with 19 % VAT and 50 of consumption tax per unit is suggested at 12000 × 1.19 + 12 ×
    // 50 = 14880 when taxes are included and the cost does not carry that tax. Without taxes
    // included, the tax is taken out only if the cost carries it and the kind wants it outside.
    if (imptos) {
        costo = costo * (1 + iva / 100);
        if (!opc.consumo_en_costo) costo += factor * consumo;
    } else if (opc.consumo_en_costo && opc.consumo_fuera_del_costo) {
        costo -= factor * consumo;
    }
    // The three cost columns start equal; asigne keeps them together when a cost is typed.
    l.insert(col.costo, f4(costo));
    l.insert(col.costo_niif, f4(costo));
    l.insert(col.costo_neg, f4(costo));
    const QString bodega = txt(l, col.bodega);
    // A lot article in a warehouse that does not work by lots gets the fixed lot "1". This comes
    // after the lot taken from the code and replaces it on purpose of the same rule that
    // paso_bodega applies.
    if (!bodega.isEmpty() && es_lote && !fdmart->bodega_lote(bodega)) l.insert(col.lote, QStringLiteral("1"));
    return Paso::Aceptado;
}

// Refreshes what depends on the unit. The suggested cost must be worked out with the consumption
// tax per base unit, because sugiera_costo multiplies it by the factor; only afterwards is the tax
// stored, scaled when the kind keeps it per line unit. With 50 per unit and a box of 12,
// sugiera_costo receives 50 and the line stores 600. Passing the stored 600 instead would count
// the factor twice.
void TLineasDocumento::paso_unidad(QVariantMap &l, const QDate &fecha, bool imptos, bool sugerir_costo)
{
    LecturaLinea lectura;
    const QString codigo = txt(l, col.articulo);
    QString unidad = txt(l, col.unidad);
    fdmart->valide_unidad(codigo, unidad);
    l.insert(col.unidad, unidad);
    double iva = 0, consumo = 0;
    fdmart->imptos_articulo(codigo, iva, consumo);
    const double factor = fdmart->factor_unidad(codigo, unidad);
    l.insert(col.iva_porc, iva);
    l.insert(col.factor, factor);
    if (sugerir_costo) sugiera_costo(l, fecha, imptos, iva, consumo, factor);
    l.insert(col.consumo, f4(opc.consumo_en_unidad ? consumo * factor : consumo));
}

// Overwrites the three cost columns, so a cost typed by hand is lost; paso_unidad asks for it only
// when told to. The consumption tax must arrive per base unit, and the line's article and unit
// must already be set.
void TLineasDocumento::sugiera_costo(QVariantMap &l, const QDate &fecha, bool imptos, double iva, double consumo,
                                     double factor) const
{
    double costo = costo_sugerido(l, fecha);
    if (imptos) {
        costo = costo * (1 + iva / 100);
        if (!opc.consumo_en_costo) costo += factor * consumo;
    }
    l.insert(col.costo, f4(costo));
    l.insert(col.costo_niif, f4(costo));
    l.insert(col.costo_neg, f4(costo));
}

// Translates the line's columns into the figures of the calculation and stores VAT and totals in
// cents. It changes only those three columns, so calling it again with the same inputs gives the
// same amounts. It has to run after any change of quantity, cost, tax or factor, as asigne and
// poste do.
void TLineasDocumento::recalcule(QVariantMap &l, VarianteImportes variante, bool imptos) const
{
    ImportesLinea::Datos d;
    d.cantidad = num(l, col.cantidad);
    d.costo = num(l, col.costo);
    d.costo_niif = num(l, col.costo_niif);
    d.descuento = num(l, col.descuento);
    d.iva = num(l, col.iva_porc);
    d.consumo = num(l, col.consumo);
    // Only a missing factor counts as 1; a factor stored as 0 stays 0 and cancels the consumption
    // tax in the variants that multiply by it.
    d.factor = l.contains(col.factor) ? num(l, col.factor) : 1.0;
    d.impuestos_incluidos = imptos;
    d.consumo_en_costo = opc.consumo_en_costo;
    const ImportesLinea r = ImportesLinea::calcule(variante, d);
    l.insert(col.iva_monto, Tfdm::Redondear(-2, r.iva));
    l.insert(col.total, Tfdm::Redondear(-2, r.total));
    l.insert(col.total_niif, Tfdm::Redondear(-2, r.total_niif));
}

// Makes the item's serial rows match its quantity in base units. Rows from 1 to n that already
// exist keep their serial and only take the new warehouse, missing ones are added with their own
// position as a provisional serial, and those numbered above n are removed. Going from 2 boxes of
// 12 to 1 keeps rows 1 to 12 and drops 13 to 24. Rows of other items are not touched.
void TLineasDocumento::ajuste_seriales(QList<QVariantMap> &seriales, int tipo, int iddoc, int item,
                                       const QString &articulo, const QString &bodega, double cantidad, double factor,
                                       bool entrada)
{
    // A fraction still needs a serial of its own, so 2.5 gives 3. The small amount taken off keeps
    // a binary residue on a whole number from adding one more row.
    const int n = int(std::ceil(f4(cantidad * factor) - 1e-9));
    const QString sItem = QStringLiteral("SEDO_ITEM"), sCons = QStringLiteral("SEDO_CONS");
    for (int k = 1; k <= n; ++k) {
        bool hay = false;
        for (QVariantMap &s : seriales)
            if (s.value(sItem).toInt() == item && s.value(sCons).toInt() == k) {
                s.insert(QStringLiteral("SEDO_BOD"), bodega);
                hay = true;
            }
        if (!hay)
            seriales << QVariantMap{{QStringLiteral("TIDO_COD"), tipo},
                                    {QStringLiteral("SEDO_IDDOC"), iddoc},
                                    {sItem, item},
                                    {QStringLiteral("SEDO_ARTICULO"), articulo},
                                    {QStringLiteral("SEDO_BOD"), bodega},
                                    {sCons, k},
                                    {QStringLiteral("SEDO_SERIAL"), QString::number(k)},
                                    {QStringLiteral("SEDO_ENTRADA"), entrada ? QStringLiteral("S") : QStringLiteral("N")}};
    }
    seriales.erase(std::remove_if(seriales.begin(), seriales.end(),
                                  [&](const QVariantMap &s) {
                                      return s.value(sItem).toInt() == item && s.value(sCons).toInt() > n;
                                  }),
                   seriales.end());
}

// Picks the serials of an exit from those present in the warehouse, in the order of their codes.
// The item's earlier rows are dropped first, so a serial chosen by hand is replaced at each call.
// If 3 are needed and 2 are there, the result is false and the item is left with no serial rows at
// all, not with its old ones; the caller must then deal with the quantity.
bool TLineasDocumento::seriales_salida(QList<QVariantMap> &seriales, int tipo, int iddoc, int item,
                                       const QString &articulo, const QString &bodega, double cantidad, double factor)
{
    const QString sItem = QStringLiteral("SEDO_ITEM");
    seriales.erase(std::remove_if(seriales.begin(), seriales.end(),
                                  [&](const QVariantMap &s) { return s.value(sItem).toInt() == item; }),
                   seriales.end());
    const int n = int(std::ceil(f4(cantidad * factor) - 1e-9));
    const QList<QVariantList> disponibles = fdm->Velmora.select(
        QStringLiteral("SELECT SEAR_COD FROM SERIALES_ARTICULO WHERE ARTI_COD = ? AND BODE_COD = ? AND SEAR_EXISTE = 'S' "
                       "ORDER BY SEAR_COD"),
        {articulo, bodega});
    if (disponibles.size() < n) return false;
    for (int k = 1; k <= n; ++k)
        seriales << QVariantMap{{QStringLiteral("TIDO_COD"), tipo},
                                {QStringLiteral("SEDO_IDDOC"), iddoc},
                                {sItem, item},
                                {QStringLiteral("SEDO_ARTICULO"), articulo},
                                {QStringLiteral("SEDO_BOD"), bodega},
                                {QStringLiteral("SEDO_CONS"), k},
                                {QStringLiteral("SEDO_SERIAL"), disponibles.at(k - 1).value(0).toString().trimmed()},
                                {QStringLiteral("SEDO_ENTRADA"), QStringLiteral("N")}};
    return true;
}

// Checks a line before it is posted and stops at the first failure. A refusal without text means
// the line has no article and is to be dropped quietly; a refusal with text is meant to be shown.
// An empty existe_bodega skips the check that the warehouse exists.
TLineasDocumento::Revision TLineasDocumento::valide_linea(const QVariantMap &l, bool es_lote, bool cargando,
                                                          const std::function<bool(const QString &)> &existe_bodega) const
{
    if (opc.revision_minima) {
        // Article and warehouse only: the document's save checks quantities and lots.
        const QString b = txt(l, col.bodega);
        if (txt(l, col.articulo).isEmpty()) return Revision{false, {}};
        if (b.isEmpty()) return Revision{false, QStringLiteral("Debe indicar una bodega para el movimiento.")};
        if (existe_bodega && !existe_bodega(b)) return Revision{false, QStringLiteral("La bodega indicada no existe.")};
        return Revision{};
    }

    const auto falla = [](const char *m) { return Revision{false, QString::fromUtf8(m)}; };
    if (txt(l, col.articulo).isEmpty()) return Revision{false, {}}; // cancelled silently
    if (num(l, col.cantidad) == 0 && !opc.admite_cero) {
        Revision r = falla("No puede dejar la cantidad en cero.");
        // While a document is being loaded, a zero quantity is accepted but keeps its text, which
        // poste then shows as information. Returning here also means that such a line skips the
        // lot and warehouse checks below.
        r.aceptada = cargando;
        return r;
    }
    if (es_lote && txt(l, col.lote).isEmpty()) return falla("Debe indicar un número de lote para el artículo.");
    if (es_lote && opc.vence_obligatorio && !l.value(col.vence).toDate().isValid()) return falla("Debe indicar la fecha de vencimiento del lote.");
    const QString b = txt(l, col.bodega);
    if (b.isEmpty()) return falla("Debe indicar una bodega para el movimiento.");
    if (existe_bodega && !existe_bodega(b)) return falla("La bodega indicada no existe.");
    return Revision{};
}

// Fills in the expiry of a typed lot. The date is looked up by article and lot in whichever
// warehouse has them. If there is none, a warehouse that does not work by lots gets the last day
// of the year 9999, which passes the check for a mandatory expiry; in a warehouse with lots the
// date stays as it was, for the user to type.
void TLineasDocumento::paso_lote(QVariantMap &l, bool es_lote)
{
    const QString lote = txt(l, col.lote);
    if (!es_lote || lote.isEmpty()) return;
    const QVariant vence = fdm->Velmora.scalar(
        QStringLiteral("SELECT FIRST 1 LOTE_VENCE FROM LOTES WHERE ARTI_COD = ? AND LOTE_NRO = ?"),
        {txt(l, col.articulo), lote});
    if (vence.isValid() && vence.toDate().isValid())
        l.insert(col.vence, vence.toDate());
    else if (!fdmart->bodega_lote(txt(l, col.bodega)))
        l.insert(col.vence, QDate(9999, 12, 31));
}

// Lets fdmart choose the lot for the line. The quantity is written back even when no lot results,
// in which case the lot and expiry columns stay as they were. The expiry is then read for this
// warehouse in particular, unlike in paso_lote.
void TLineasDocumento::proponga_lote(QVariantMap &l, const QString &bodega) const
{
    const QString articulo = txt(l, col.articulo);
    double q = num(l, col.cantidad);
    QString lote = txt(l, col.lote);
    fdmart->seleccione_lote(articulo, bodega, q, txt(l, col.unidad), lote);
    l.insert(col.cantidad, q);
    if (lote.isEmpty()) return;
    l.insert(col.lote, lote);
    l.insert(col.vence, vence_lote(articulo, bodega, lote));
}

// Compares the line with the lot's balance on a date, both in base units. Two boxes of 12 need 24;
// with a balance of 18 the line either goes down to 18 / 12 = 1.5 boxes or loses its lot and
// expiry and the result is false. A negative balance leaves a quantity of zero. A line without
// article, lot or positive quantity passes unchecked, and a zero factor counts as 1 so that the
// division is possible.
bool TLineasDocumento::revise_saldo_lote(QVariantMap &l, const QString &bodega, const QDate &fecha, bool tomar_saldo) const
{
    const QString articulo = txt(l, col.articulo), lote = txt(l, col.lote).trimmed();
    const double f = num(l, col.factor) == 0 ? 1.0 : num(l, col.factor);
    const double base = TfdmArt::fijo4(num(l, col.cantidad) * f);
    if (articulo.isEmpty() || lote.isEmpty() || base <= 0) return true;
    const double saldo =
        fdm->Velmora.scalar(QStringLiteral("SELECT SALDO FROM SALDO_LOTE_FECHA(?, ?, ?, ?)"), {articulo, bodega, lote, fecha})
            .toDouble();
    if (saldo >= base) return true;
    dialogs().info(QStringLiteral("El saldo del lote es insuficiente. Disponible:") + NumberMask::format(saldo, QStringLiteral("#,##0.00")));
    if (tomar_saldo) {
        // The balance is in base units; the line keeps its unit.
        l.insert(col.cantidad, TfdmArt::fijo4(std::max(saldo, 0.0) / f));
        return true;
    }
    l.insert(col.lote, QString());
    l.insert(col.vence, QVariant());
    return false;
}

QVariant TLineasDocumento::vence_lote(const QString &articulo, const QString &bodega, const QString &lote)
{
    return fdm->Velmora.scalar(QStringLiteral("SELECT LOTE_VENCE FROM LOTES WHERE ARTI_COD = ? AND BODE_COD = ? AND LOTE_NRO = ?"),
                               {articulo, bodega, lote});
}

// Returns the reason for refusing a serial, or an empty text when it can be used; a blank serial
// passes. An entry needs a serial that is not yet present in the warehouse and an exit needs one
// that is. The second check looks for the same article and serial in the document's other rows,
// whatever their warehouse, and skips row fila so that a serial does not clash with itself.
QString TLineasDocumento::valide_serial(const QList<QVariantMap> &seriales, int fila, const QString &articulo,
                                        const QString &bodega, const QString &serial, bool entrada)
{
    if (serial.isEmpty()) return QString();
    const QVariant existe = fdm->Velmora.scalar(
        QStringLiteral("SELECT FIRST 1 1 FROM SERIALES_ARTICULO WHERE ARTI_COD = ? AND BODE_COD = ? AND "
                       "SEAR_EXISTE = 'S' AND SEAR_COD = ?"),
        {articulo, bodega, serial});
    if (entrada && existe.isValid())
        return QStringLiteral("Serial previamente registrado para el artículo ") + articulo +
               QStringLiteral(" en la bodega ") + bodega;
    if (!entrada && !existe.isValid())
        return QStringLiteral("Serial no encontrado para el artículo ") + articulo + QStringLiteral(" en la bodega ") + bodega;
    for (int i = 0; i < seriales.size(); ++i)
        if (i != fila && seriales[i].value(QStringLiteral("SEDO_ARTICULO")).toString() == articulo &&
            seriales[i].value(QStringLiteral("SEDO_SERIAL")).toString() == serial)
            return QStringLiteral("Ya se usó el serial ") + serial + QStringLiteral(" para el artículo ") + articulo +
                   QStringLiteral(" en este documento.");
    return QString();
}

// Rounds the quantity first, so that the maximum is checked with what will be stored, converted to
// base units. Except with IGNORAR, maximo_articulo is called for any quantity other than zero, but
// only PROHIBIR acts on its result here: an excess of 5 sets the quantity to zero and returns
// false, while -5 passes.
bool TLineasDocumento::paso_cantidad(QVariantMap &l, const QDate &fecha, bool admite_decimales)
{
    const double q = redondee_cantidad(num(l, col.cantidad), admite_decimales);
    l.insert(col.cantidad, q);
    if (q == 0 || opc.accion_maximo == QLatin1String("IGNORAR")) return true;
    const double factor = l.contains(col.factor) ? num(l, col.factor) : 1.0;
    const double exceso = fdmart->maximo_articulo(txt(l, col.articulo), txt(l, col.bodega), fecha, q * factor);
    // Only a quantity above the maximum is refused; a negative excess is room left.
    if (opc.accion_maximo == QLatin1String("PROHIBIR") && exceso > 0) {
        l.insert(col.cantidad, 0.0);
        return false;
    }
    return true;
}

// Runs once the article is known, after paso_articulo. Without a bodega_grupo function the line's
// own warehouse is what the article's group is checked against. A refusal clears the typed text
// and the article but leaves the description and unit. The stand is proposed only where there is
// none, so a typed one is kept.
bool TLineasDocumento::paso_codigo(QVariantMap &l, const QDate &fecha)
{
    const QString codigo = txt(l, col.articulo);
    if (codigo.isEmpty()) return true;
    const QString bodega = txt(l, col.bodega);
    const QString grupos = opc.bodega_grupo ? opc.bodega_grupo() : bodega;
    if (opc.filtrar_bodega_grupo && !fdmart->grupo_bodega(codigo, grupos)) {
        dialogs().message(DialogService::Information, QStringLiteral("Artículo no válido en la bodega ") + grupos);
        l.insert(col.codbar, QString());
        l.insert(col.articulo, QString());
        return false;
    }
    fdmart->mostrar_alerta_articulo(codigo, fecha);
    if (!bodega.isEmpty() && txt(l, col.stand).isEmpty()) l.insert(col.stand, fdmart->stand_articulo(codigo, bodega));
    return true;
}

void TLineasDocumento::textos_pie(const QVariantMap &l, QString &referencia, QString &ultima) const
{
    const QString codigo = txt(l, col.articulo);
    referencia.clear();
    ultima.clear();
    if (codigo.isEmpty()) return;
    const QString tecleado = txt(l, col.codbar);
    // Shows the identification the user did not type: the article code when the line was entered
    // by another text, such as a bar code, otherwise what barras_articulo gives for the article.
    referencia = !tecleado.isEmpty() && tecleado != codigo ? codigo : fdmart->barras_articulo(codigo);
    ultima = ultima_compra(codigo);
}

// Applies what depends on the warehouse: the fixed lot "1" for a lot article where lots are not
// kept, and a stand if the line has none. A stand already in the line is not replaced.
void TLineasDocumento::paso_bodega(QVariantMap &l, bool es_lote)
{
    const QString codigo = txt(l, col.articulo), bodega = txt(l, col.bodega);
    if (codigo.isEmpty() || bodega.isEmpty()) return;
    if (es_lote && !fdmart->bodega_lote(bodega)) l.insert(col.lote, QStringLiteral("1"));
    if (txt(l, col.stand).isEmpty()) l.insert(col.stand, fdmart->stand_articulo(codigo, bodega));
}

QString TLineasDocumento::ultima_compra(const QString &articulo)
{
    // Purchase invoices belong to the purchasing area; without its tables there is nothing to show.
    static const QString sql = QStringLiteral(
        "select first 1 cast(fd.fcde_prunit / fd.fcde_factor as numeric(18, 2)), f.faco_fecha, t.terc_nom "
        "from facturas_compras_detalle fd, facturas_compra f, terceros t where f.faco_id = fd.faco_id and "
        "f.terc_nit = t.terc_nit and fd.arti_cod = ? and fd.fcde_anulado = 'N' order by faco_fecha desc, f.faco_id desc");
    // Whether a database has them is asked once per database in a run of the program.
    static QHash<QString, bool> con_compras;
    if (articulo.isEmpty()) return QString();
    auto hay = con_compras.constFind(fdm->Velmora.database());
    // The answer is kept for the life of the process, including a negative one, so purchase tables
    // created while the program runs are noticed only after a restart.
    if (hay == con_compras.constEnd())
        hay = con_compras.insert(
            fdm->Velmora.database(),
            fdm->Velmora.scalar(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'FACTURAS_COMPRAS_DETALLE'"))
                .isValid());
    if (!*hay) return QString();
    const QVariantList r = fdm->Velmora.selectRow(sql, {articulo});
    if (r.isEmpty()) return QString();
    // The price was divided by the purchase factor in the query, so it is per base unit: a box of
    // 12 bought at 12000 shows 1,000.00. The English locale fixes the separators whatever the
    // system's settings are.
    return r.value(1).toDate().toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char(' ') +
           QLocale(QLocale::English).toString(r.value(0).toDouble(), 'f', 2) + QLatin1Char(' ') + r.value(2).toString();
}

// ---- the open line ------------------------------------------------------------------------------

TEdicionLineas::TEdicionLineas(TCapturaDocumento &documento, TLineasDocumento &reglas)
    : m_doc(documento), m_reglas(reglas), m_variante(documento.documento().importes)
{
}

// A document without a taxes column never includes them, and any value other than "S" counts as
// not included.
bool TEdicionLineas::impuestos_incluidos() const
{
    const QString c = m_doc.documento().columna_imptos;
    return !c.isEmpty() && m_doc.valor(c).toString() == QLatin1String("S");
}

QDate TEdicionLineas::fecha() const
{
    return m_doc.valor(m_doc.documento().columna_fecha).toDate();
}

void TEdicionLineas::refuse(const QString &texto)
{
    mensaje = texto;
    if (!texto.isEmpty()) dialogs().message(DialogService::Warning, texto);
}

// The row is brought up to date before the callback runs, so a listener that reads the dataset
// sees the latest values. Nothing is copied while the dataset is browsing, since no row is then
// open to receive them.
void TEdicionLineas::avise()
{
    // The open line is the row the lines dataset inserts or edits, so the grid shows it as typed.
    if (abierta() && m_doc.detalle.state() != ClientDataSet::Browse) TCapturaDocumento::copie(m_doc.detalle, linea);
    if (cambio) cambio();
}

// Frees the lines dataset so that other rows can be written, while the open line stays in memory
// with its state and row. It must be paired with reanude, which opens the row again and copies the
// line back. Between the two no row may be added or removed before the open one, because reanude
// finds it by its index.
void TEdicionLineas::suspenda()
{
    if (abierta()) m_doc.detalle.cancel();
}

void TEdicionLineas::reanude()
{
    if (m_estado == Estado::Insercion) m_doc.detalle.append();
    else if (m_estado == Estado::Edicion) {
        m_doc.detalle.setRecNo(m_fila);
        m_doc.detalle.edit();
    }
    avise();
}

// Starts a new line at the end with its default values. A line still open is cancelled and what
// was typed in it is lost, so a caller that wants to keep it must call cierre first. The header is
// checked only before the first line of the document. The valores_linea function runs after the
// defaults and can replace them, while despues_insertar runs once the row is open.
bool TEdicionLineas::inserte(bool arriba)
{
    if (abierta()) cancele();
    if (m_doc.num_lineas() == 0 && !m_doc.valide_encabezado()) return false;
    const ColumnasLinea &c = m_reglas.col;
    linea.clear();
    linea.insert(c.item, m_doc.siguiente_item());
    linea.insert(m_doc.documento().columna_id, 0);
    if (!c.anulado.isEmpty()) linea.insert(c.anulado, QStringLiteral("N"));
    if (!c.transmit.isEmpty()) linea.insert(c.transmit, QStringLiteral("N"));
    linea.insert(c.bodega, m_doc.valor(m_doc.documento().columna_bodega).toString());
    for (const QString &n : {c.cantidad, c.costo, c.iva_porc, c.consumo}) linea.insert(n, 0.0);
    linea.insert(c.factor, 1.0);
    if (valores_linea) valores_linea(linea);
    referencia.clear();
    ultima_compra.clear();
    unidades.clear();
    es_lote = false;
    // This flag is shared and still belongs to the last article looked at; without the reset, the
    // quantity of a line that has no article yet could be rounded by another article's rule.
    fdmart->admite_decimales = true;
    // Copied before any step can change the serial rows, since cancele puts back exactly this
    // list.
    m_seriales = m_doc.seriales;
    m_estado = Estado::Insercion;
    m_fila = m_doc.num_lineas();
    m_arriba = arriba;
    m_doc.detalle.append();
    avise();
    if (despues_insertar) despues_insertar(*this);
    return true;
}

// Opens a stored line. Asking for the row that is already open changes nothing, so typed values
// survive; any other open line is cancelled. The return value is false only for a row outside the
// document.
bool TEdicionLineas::edite(int fila)
{
    if (fila < 0 || fila >= m_doc.num_lineas()) return false;
    if (abierta() && m_fila == fila) return true;
    if (abierta()) cancele();
    linea = m_doc.linea(fila);
    m_seriales = m_doc.seriales;
    m_estado = Estado::Edicion;
    m_fila = fila;
    m_doc.detalle.setRecNo(fila);
    m_doc.detalle.edit();
    const QString codigo = linea.value(m_reglas.col.articulo).toString();
    if (!codigo.isEmpty()) {
        // The line's article data again, without its alerts: lot flag, units, decimals.
        es_lote = fdmart->control_existe_articulo(codigo) == QLatin1String("L");
        // Only "N" forbids decimals; an empty or missing value allows them.
        fdmart->admite_decimales =
            fdm->Velmora.scalar(QStringLiteral("SELECT ARTI_DECIMALES FROM ARTICULO WHERE ARTI_COD = ?"), {codigo})
                .toString() != QLatin1String("N");
        fdmart->lista_unidades(codigo, unidades);
    }
    avise();
    return true;
}

// Drops what was typed and also undoes the serial rows that were added, removed or picked since
// the line opened. The state is reset before avise so that the emptied line is not taken for an
// open one and copied to the dataset.
void TEdicionLineas::cancele()
{
    if (!abierta()) return;
    m_doc.seriales = m_seriales;
    m_doc.detalle.cancel();
    m_estado = Estado::Consulta;
    linea.clear();
    m_fila = -1;
    avise();
}

// Leaves the line before moving elsewhere. One without an article is dropped and counts as closed;
// any other has to pass poste, and a false result tells the caller not to go on.
bool TEdicionLineas::cierre()
{
    if (!abierta()) return true;
    if (linea.value(m_reglas.col.articulo).toString().isEmpty()) {
        cancele();
        return true;
    }
    return poste();
}

// Checks, recalculates and writes the open line. With nothing open it returns true. After a false
// result the line may be gone or still open: it is cancelled when it has no article or when it
// lacks a lot and quitar_sin_lote is set, and stays open for correction when a message was shown.
// Callers must look at abierta() to tell them apart.
bool TEdicionLineas::poste()
{
    if (!abierta()) return true;
    mensaje.clear();
    const QString articulo = linea.value(m_reglas.col.articulo).toString();
    // A loaded line kept with a zero quantity stays as it is, lot or not.
    const bool cero_aceptado = cargando && linea.value(m_reglas.col.cantidad).toDouble() == 0;
    if (quitar_sin_lote && !cero_aceptado && es_lote && !articulo.isEmpty() &&
        linea.value(m_reglas.col.lote).toString().trimmed().isEmpty()) {
        // The article is noted in quitadas so that the caller can tell which lines were left out.
        quitadas << articulo;
        cancele();
        return false;
    }
    const TLineasDocumento::Revision r =
        m_reglas.valide_linea(linea, es_lote, cargando, [this](const QString &b) { return m_doc.existe_bodega(b); });
    if (!r.aceptada) {
        if (r.mensaje.isEmpty() && !r.abierta) cancele();
        else refuse(r.mensaje);
        return false;
    }
    if (!r.mensaje.isEmpty()) dialogs().message(DialogService::Information, r.mensaje);
    m_reglas.recalcule(linea, m_variante, impuestos_incluidos());
    // The lines dataset may have left its insert or edit meanwhile (a cancel of its own, a
    // refresh): the open line takes its row again before it is written.
    if (m_doc.detalle.state() == ClientDataSet::Browse) reanude();
    TCapturaDocumento::copie(m_doc.detalle, linea);
    m_doc.detalle.post();
    m_estado = Estado::Consulta;
    m_fila = -1;
    linea.clear();
    avise();
    return true;
}

// Removes a line together with its serial rows. A line being inserted has no stored row yet, so
// cancelling it is enough; one being edited is cancelled first and its stored row is deleted
// afterwards. Any other open line is cancelled too, losing what was typed.
void TEdicionLineas::elimine(int fila)
{
    if (abierta() && m_fila == fila) {
        const bool nueva = m_estado == Estado::Insercion;
        cancele();
        if (nueva) return;
    } else if (abierta()) {
        cancele();
    }
    if (fila < 0 || fila >= m_doc.num_lineas()) return;
    // The item number must be read before the row goes, because it is the only link to the serial
    // rows erased below.
    const int item = m_doc.linea(fila).value(m_reglas.col.item).toInt();
    m_doc.elimine_linea(fila);
    m_doc.seriales.erase(std::remove_if(m_doc.seriales.begin(), m_doc.seriales.end(),
                                        [item](const QVariantMap &s) { return s.value(QStringLiteral("SEDO_ITEM")).toInt() == item; }),
                         m_doc.seriales.end());
    avise();
}

void TEdicionLineas::elimine_todas()
{
    if (abierta()) cancele();
    m_doc.elimine_lineas();
    m_doc.seriales.clear();
    avise();
}

// Brings the serial rows in line with the open line, for articles controlled by serials in
// documents that handle them. Entries resize the list and keep typed serials, while exits pick
// again from the warehouse. False covers both a refusal and having nothing to do, as with a zero
// quantity, so asigne does not treat it as an error. A zero factor counts as 1.
bool TEdicionLineas::ajuste_seriales()
{
    const ColumnasLinea &c = m_reglas.col;
    const QString a = txt(linea, c.articulo), b = txt(linea, c.bodega), u = txt(linea, c.unidad);
    const double q = num(linea, c.cantidad);
    if (!m_doc.documento().lotes_seriales) return false;
    if (a.isEmpty() || b.isEmpty() || u.isEmpty() || q == 0 || fdmart->control_existe_articulo(a) != QLatin1String("S"))
        return false;
    const double f = linea.contains(c.factor) ? num(linea, c.factor) : 1.0;
    const int item = linea.value(c.item).toInt();
    const int tipo = m_doc.definicion().tipo, iddoc = m_doc.valor(m_doc.documento().columna_id).toInt();
    if (m_doc.documento().seriales_entran) {
        TLineasDocumento::ajuste_seriales(m_doc.seriales, tipo, iddoc, item, a, b, q, f == 0 ? 1.0 : f, true);
    } else if (!TLineasDocumento::seriales_salida(m_doc.seriales, tipo, iddoc, item, a, b, q, f == 0 ? 1.0 : f)) {
        // Serials leave from the warehouse's stock: too few there leaves the line without quantity.
        linea.insert(c.cantidad, 0.0);
        refuse(QStringLiteral("No hay seriales suficientes para la cantidad."));
        return false;
    }
    if (mostrar_seriales) mostrar_seriales(item);
    return true;
}

// The single way in for a typed or loaded value; it opens a new line if there is none. The value
// goes into the line first and the step for its column may then correct it, clear it or refuse it.
// Even after most refusals the amounts are recalculated and the grid is notified, since the step
// may already have changed other columns. A false result means that the value was not accepted as
// given, and columna_cursor, if set, names the column to return to.
bool TEdicionLineas::asigne(const QString &campo, const QVariant &valor)
{
    if (!abierta() && !inserte()) return false;
    const ColumnasLinea &c = m_reglas.col;
    const QVariantMap previa = linea;
    const QVariant anterior = linea.value(campo);
    linea.insert(campo, valor);
    mensaje.clear();
    columna_cursor.clear();
    bool ok = true;
    const QDate f = fecha();
    const bool imptos = impuestos_incluidos();
    if (campo == c.codbar) {
        const QString texto = valor.toString();
        if (!texto.isEmpty()) {
            if (texto.startsWith(QLatin1Char('?'))) {
                // A local flag is passed because paso_articulo resets it for a search, and the
                // open line's own lot flag must survive.
                bool lote = false;
                m_reglas.paso_articulo(linea, f, imptos, lote);
                linea = previa; // a search request leaves the line as it was
                if (busqueda_articulo) busqueda_articulo(texto.mid(1));
                avise();
                return false;
            }
            // The old article goes first, since paso_articulo starts from the line's code;
            // otherwise an unknown text would leave the previous article in place. Without one,
            // cierre drops the line.
            linea.remove(c.articulo);
            const TLineasDocumento::Paso p = m_reglas.paso_articulo(linea, f, imptos, es_lote);
            // In documents without lots or serials the article's lot control does not count, so
            // poste will not ask for a lot.
            if (!m_doc.documento().lotes_seriales) es_lote = false;
            if (p == TLineasDocumento::Paso::EnsambleAutomatico) refuse(mensaje_ensamble);
            ok = p == TLineasDocumento::Paso::Aceptado;
            if (ok) ok = m_reglas.paso_codigo(linea, f);
            if (ok && !m_cargando) m_reglas.textos_pie(linea, referencia, ultima_compra);
            if (ok) {
                fdmart->lista_unidades(txt(linea, c.articulo), unidades);
                if (despues_articulo) ok = despues_articulo(*this);
            }
            if (!abierta()) return ok; // the kind's step posted the line (scanning)
        }
    } else if (campo == c.articulo) {
        if (!valor.toString().isEmpty()) ok = m_reglas.paso_codigo(linea, f);
        if (ok && !valor.toString().isEmpty() && !m_cargando) m_reglas.textos_pie(linea, referencia, ultima_compra);
    } else if (campo == c.unidad) {
        if (!txt(linea, c.articulo).isEmpty()) {
            m_reglas.paso_unidad(linea, f, imptos, sugerir_costo);
            const double q = num(linea, c.cantidad);
            // A new unit changes the quantity in base units, so the maximum is checked again: 2
            // single units may fit where 2 boxes of 12, which are 24, do not. When that is
            // forbidden the whole line goes back to how it was, with its former unit, and only the
            // quantity is set to zero.
            if (q != 0 && m_reglas.opc.accion_maximo != QLatin1String("IGNORAR")) {
                const double exceso = fdmart->maximo_articulo(txt(linea, c.articulo), txt(linea, c.bodega), f,
                                                              q * num(linea, c.factor));
                if (m_reglas.opc.accion_maximo == QLatin1String("PROHIBIR") && exceso > 0) {
                    linea = previa;
                    linea.insert(c.cantidad, 0.0);
                    columna_cursor = c.cantidad;
                    ok = false;
                }
            }
            ajuste_seriales();
        }
    } else if (campo == c.cantidad) {
        ok = m_reglas.paso_cantidad(linea, f, fdmart->admite_decimales);
        if (!ok) columna_cursor = c.cantidad;
        ajuste_seriales();
    } else if (campo == c.costo) {
        linea.insert(c.costo_neg, valor);
        linea.insert(c.costo_niif, valor);
    } else if (campo == c.bodega) {
        const QString b = valor.toString();
        if (b.isEmpty() || !m_doc.existe_bodega(b)) {
            const bool ajena = !b.isEmpty() && m_reglas.opc.bodega_ajena_al_usuario;
            // A warehouse that cannot be used is replaced at once, so the line never keeps it: by
            // the header's warehouse when the kind limits users to their own, otherwise by the
            // previous one. A blank always brings back the previous one.
            linea.insert(campo, ajena ? m_doc.valor(m_doc.documento().columna_bodega) : anterior);
            refuse(b.isEmpty() ? QStringLiteral("Debe indicar una bodega para el movimiento.")
                   : ajena     ? QStringLiteral("La bodega indicada no existe o no esta disponible para el usuario.")
                               : QStringLiteral("La bodega indicada no existe."));
            avise();
            return false;
        }
        // Entering the same warehouse again does nothing, which keeps the picked serials and the
        // lot as they are.
        if (b != anterior.toString()) {
            m_reglas.paso_bodega(linea, es_lote);
            ajuste_seriales();
        }
    } else if (campo == c.lote) {
        m_reglas.paso_lote(linea, es_lote);
    }
    // The kind's own step runs last, on a line the common rules have accepted, and it can still
    // refuse the value. The amounts are worked out after it, so they include whatever it changes.
    if (ok && despues_campo && (campo == c.cantidad || campo == c.unidad || campo == c.bodega || campo == c.lote))
        ok = despues_campo(*this, campo);
    m_reglas.recalcule(linea, m_variante, imptos);
    avise();
    return ok;
}

// Rereads taxes, factor and unit list for a stored row and writes back its amounts, keeping its
// cost, quantity and article. The lot flag, units and footer texts of this object are left
// describing this row. An open line is set aside while the row is written and is taken up again
// afterwards.
void TEdicionLineas::revalide(int fila)
{
    if (fila < 0 || fila >= m_doc.num_lineas()) return;
    QVariantMap l = m_doc.linea(fila);
    const ColumnasLinea &c = m_reglas.col;
    const QString codigo = txt(l, c.articulo);
    if (codigo.isEmpty()) return;
    // The stored line is known whole: its code's and unit's figures in one call.
    RevisionLinea r;
    r.tecleado = txt(l, c.codbar).isEmpty() ? codigo : txt(l, c.codbar);
    r.unidad = txt(l, c.unidad);
    r.bodega = txt(l, c.bodega);
    r.fecha = fecha();
    r.cantidad = num(l, c.cantidad);
    LecturaLinea lectura;
    LineaLeida leida(r);
    const bool avisos = fdm->consulta_silenciosa;
    // Silences the notices of these reads. The previous value is put back by hand further down, so
    // a return added in between would leave the whole program silent.
    fdm->consulta_silenciosa = true;
    QString cod = codigo, desc, und;
    es_lote = fdmart->valide_articulo(txt(l, c.codbar).isEmpty() ? codigo : txt(l, c.codbar), cod, desc, und);
    if (!m_doc.documento().lotes_seriales) es_lote = false;
    double iva = 0, consumo = 0;
    fdmart->imptos_articulo(codigo, iva, consumo);
    const double factor = fdmart->factor_unidad(codigo, txt(l, c.unidad));
    l.insert(c.iva_porc, iva);
    l.insert(c.factor, factor);
    l.insert(c.consumo, f4(m_reglas.opc.consumo_en_unidad ? consumo * factor : consumo));
    fdmart->lista_unidades(codigo, unidades);
    m_reglas.textos_pie(l, referencia, ultima_compra);
    fdm->consulta_silenciosa = avisos;
    m_reglas.recalcule(l, m_variante, impuestos_incluidos());
    suspenda();
    m_doc.escriba_linea(fila, l);
    reanude();
}

// Takes the article left in the shared field by a search. It is cleared before use so that it is
// not applied twice. With no line open, a row that already has an article is edited and its
// article replaced, while an empty or nonexistent row leads to a new line. True means that a
// choice was taken, even if asigne then refused it.
bool TEdicionLineas::tome_articulo_elegido(int fila)
{
    if (fdm->articulo_seleccionado.isEmpty()) return false;
    const QString codigo = fdm->articulo_seleccionado;
    fdm->articulo_seleccionado.clear();
    if (!abierta()) {
        const int i = fila;
        const bool vacia = i < 0 || i >= m_doc.num_lineas() || txt(m_doc.linea(i), m_reglas.col.articulo).isEmpty();
        if (vacia || !edite(i)) inserte();
    }
    asigne(m_reglas.col.codbar, codigo);
    return true;
}

// Applies a change that affects all the lines, such as the taxes flag of the header. Stored rows
// are rewritten one by one with the dataset free, and costs that come from the article are
// suggested again, which replaces typed ones.
void TEdicionLineas::recalcule_todas()
{
    const bool imptos = impuestos_incluidos();
    const ColumnasLinea &c = m_reglas.col;
    const auto calcule = [&](QVariantMap &l) {
        // A cost of the article's own follows the taxes flag: it carries the taxes or not.
        if (m_reglas.opc.costo_del_articulo && !txt(l, c.articulo).isEmpty()) {
            const double f = num(l, c.factor) == 0 ? 1.0 : num(l, c.factor);
            // Undoes the scaling done by paso_unidad, since sugiera_costo expects the tax per base
            // unit: 600 stored for a box of 12 goes back to 50.
            const double consumo = m_reglas.opc.consumo_en_unidad ? num(l, c.consumo) / f : num(l, c.consumo);
            m_reglas.sugiera_costo(l, fecha(), imptos, num(l, c.iva_porc), consumo, f);
        }
        m_reglas.recalcule(l, m_variante, imptos);
    };
    suspenda();
    for (int i = 0; i < m_doc.num_lineas(); ++i) {
        QVariantMap l = m_doc.linea(i);
        calcule(l);
        m_doc.escriba_linea(i, l);
    }
    // The open line lives apart from the rows and needs its own calculation; otherwise reanude
    // would copy its old amounts over the row.
    if (abierta()) calcule(linea);
    reanude();
}

// Gathers what is known of a line about to be loaded, so that its figures can be read ahead. The
// warehouse starts from the open line, so inserte must come first, and a value in campos replaces
// it. Other columns, such as the lot, are ignored. The caller has to keep the returned object
// while the steps run.
std::unique_ptr<LineaLeida> TEdicionLineas::lectura_cargada(const Campos &campos) const
{
    const ColumnasLinea &c = m_reglas.col;
    RevisionLinea r;
    r.bodega = txt(linea, c.bodega);
    r.fecha = fecha();
    r.reservas = fdmart->validar_reservas;
    for (const auto &[campo, valor] : campos) {
        if (campo == c.codbar) r.tecleado = valor.toString();
        else if (campo == c.cantidad) r.cantidad = valor.toDouble();
        else if (campo == c.unidad) r.unidad = valor.toString();
        else if (campo == c.bodega) r.bodega = valor.toString();
    }
    // A search ("?") or a line without code has nothing to read ahead.
    if (r.tecleado.isEmpty() || r.tecleado.startsWith(QLatin1Char('?'))) return nullptr;
    return std::make_unique<LineaLeida>(r);
}

// Loads one line by passing its values through the same steps as typing. The order of campos is
// the order of the steps, so the code goes first. The first refusal stops the rest and the line is
// not posted; it may stay open for the user to correct.
bool TEdicionLineas::cargue_linea(const Campos &campos)
{
    if (!inserte()) return false;
    const auto lectura = lectura_cargada(campos);
    // The footer's "Ref:" and "Ult.Compra:" are shown only for an open line: read them only for
    // a loaded line that stays open (refused).
    bool cargada = false;
    {
        // This local only guards m_cargando, which holds back the footer reads. The member that is
        // also called cargando, which lets poste accept zero quantities, is not changed here.
        QScopedValueRollback<bool> cargando(m_cargando, true);
        cargada = std::all_of(campos.cbegin(), campos.cend(), [this](const auto &cv) { return asigne(cv.first, cv.second); }) &&
                  poste();
    }
    if (!cargada && abierta()) m_reglas.textos_pie(linea, referencia, ultima_compra);
    return cargada;
}

// Each row holds code, quantity, unit and lot, the same order that existencias_rango returns. The
// values are passed on in another order: code, lot if any, quantity and unit if any. Loading stops
// at the first refused row, and the lines posted before it remain in the document.
bool TEdicionLineas::cargue_filas(const QList<QVariantList> &filas)
{
    const ColumnasLinea &c = m_reglas.col;
    for (const QVariantList &f : filas) {
        Campos campos{{c.codbar, f.value(0).toString().trimmed()}};
        if (!f.value(3).toString().trimmed().isEmpty()) campos.append({c.lote, f.value(3).toString().trimmed()});
        campos.append({c.cantidad, f.value(1).toDouble()});
        // A row without unit keeps the article's (its step would check the stock once more).
        if (!f.value(2).toString().trimmed().isEmpty()) campos.append({c.unidad, f.value(2).toString().trimmed()});
        if (!cargue_linea(campos)) return false;
    }
    return true;
}

// Loads the articles of a saved selection with a quantity of 1 each. The shared id is cleared
// before anything can fail, so a selection is tried only once, even if the open line then refuses
// to close. That line is closed first because inserte would cancel it. An empty selection returns
// false.
bool TEdicionLineas::cargue_seleccion()
{
    QString &id = fdmart->id_seleccion;
    if (id.isEmpty()) return false;
    const int cona = id.toInt();
    id.clear();
    if (abierta() && !cierre()) return false;
    const QList<QVariantList> filas = fdm->Velmora.select(
        QStringLiteral("SELECT ARTI_COD FROM CONSOLIDE_ARTICULOS WHERE CONA_ID = ? ORDER BY CONA_ITEM"), {cona});
    for (const QVariantList &f : filas)
        if (!cargue_linea({{m_reglas.col.codbar, f.value(0).toString().trimmed()}, {m_reglas.col.cantidad, 1.0}})) return false;
    return !filas.isEmpty();
}

// Reads the positive stock of one warehouse within ranges of group, subgroup and brand. The
// parameters are bound by position, so each value added to the list must follow the order of the
// question marks in the text.
QList<QVariantList> TEdicionLineas::existencias_rango(const QDate &fecha, const QString &bodega, const QString &grupo_desde,
                                                      const QString &grupo_hasta, const QString &subgrupo_desde,
                                                      const QString &subgrupo_hasta, const QString &marca_desde,
                                                      const QString &marca_hasta)
{
    // Both texts of a pair as typed when either has one, else the whole range.
    const auto rango = [](const QString &a, const QString &b, const char *alto) {
        return a.isEmpty() && b.isEmpty() ? std::pair{QStringLiteral("0"), QString::fromLatin1(alto)} : std::pair{a, b};
    };
    const auto [gd, gh] = rango(grupo_desde, grupo_hasta, "zz");
    const auto [sd, sh] = rango(subgrupo_desde, subgrupo_hasta, "zzz");
    const auto [md, mh] = rango(marca_desde, marca_hasta, "zzz");
    QString sql = QStringLiteral("select CODIGO, CANT, UNIDAD, LOTE from existencias_desde_hasta(?, '', 'zz', ?, ?, ?, ?, "
                                 "'C','G','L','N','N','N','N','N',0,0) where cant > 0");
    QVariantList p{fecha.addDays(1), gd, gh, bodega, bodega};
    // The condition is added only when the range was narrowed. With the whole range it is left
    // out, so that articles with a null subgroup still come, as a comparison with null would drop
    // them; the brand below works the same way.
    if (sd != QLatin1String("0") || sh != QLatin1String("zzz")) {
        sql += QStringLiteral(" and CODSUBG >= ? and CODSUBG <= ?");
        p << sd << sh;
    }
    if (md != QLatin1String("0") || mh != QLatin1String("zzz")) {
        sql += QStringLiteral(" and CODMARC >= ? and CODMARC <= ?");
        p << md << mh;
    }
    return fdm->Velmora.select(sql, p);
}
