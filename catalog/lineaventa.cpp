/*
 * Applies the pricing rules of a sales line and adds the lines up into a document's totals.
 * ClaveVenta reads the settings, ReglasLineaVenta holds the lines and reacts to a typed article,
 * quantity, price, list or discount, and asks its ServiciosVenta for prices, taxes and limits;
 * ServiciosVentaArt answers those from the database. An edit changes the caller's line, passes the
 * price and discount rules and ends in calcule_item; the line enters the document only through
 * post. Guard flags and a depth counter keep the rules, which call each other, from looping.
 * TotalesVenta works on sums prepared beforehand, with a separate calculation for quotes.
 */
#include "catalog/lineaventa.h"

#include "catalog/dmart.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "shell/dm.h"

#include <cmath>
#include <stdexcept>

namespace {
QString texto_numero(double v)
{
    return NumberMask::plain(v, 4);
}
} // namespace

QString ClaveVenta::texto(const char *modulo, const char *categoria, const char *propiedad)
{
    return fdm->configuracion(QLatin1String(modulo), QLatin1String(categoria), QLatin1String(propiedad)).trimmed();
}

bool ClaveVenta::si(const char *categoria, const char *propiedad)
{
    return texto("FACTURACION", categoria, propiedad) == QLatin1String("SI");
}

// An unset key counts as 0, but a text that is no integer throws, so a mistyped setting stops the
// caller instead of passing for 0.
int ClaveVenta::entero(const char *modulo, const char *categoria, const char *propiedad)
{
    const QString v = texto(modulo, categoria, propiedad);
    if (v.isEmpty()) return 0;
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok) throw std::runtime_error(("'" + v + "' no es un valor entero válido (" + QLatin1String(propiedad) + ")").toStdString());
    return n;
}

// Expects a decimal point whatever the user's locale: "1500.50" is read, "1500,50" throws.
double ClaveVenta::monto(const char *modulo, const char *categoria, const char *propiedad)
{
    const QString v = texto(modulo, categoria, propiedad);
    if (v.isEmpty()) return 0;
    bool ok = false;
    const double n = v.toDouble(&ok);
    if (!ok) throw std::runtime_error(("'" + v + "' no es un valor numérico válido (" + QLatin1String(propiedad) + ")").toStdString());
    return n;
}

// An empty setting gives an invalid date, which callers have to test for. The formats are tried in
// order, so a value is read year first if it fits, and day before month otherwise.
QDate ClaveVenta::fecha(const char *modulo, const char *categoria, const char *propiedad)
{
    const QString v = texto(modulo, categoria, propiedad);
    if (v.isEmpty()) return {};
    for (const char *f : {"yyyy/MM/dd", "yyyy-MM-dd", "dd/MM/yyyy"}) {
        const QDate d = QDate::fromString(v, QLatin1String(f));
        if (d.isValid()) return d;
    }
    throw std::runtime_error(("'" + v + "' no es una fecha válida (" + QLatin1String(propiedad) + ")").toStdString());
}

ReglasLineaVenta::Opciones ReglasLineaVenta::opciones_configuradas()
{
    using namespace ClaveVenta;
    Opciones o;
    o.digito_precio = entero("FACTURACION", "ARTICULOS", "REDONDEO AL MULTIPLO DE DIEZ EN PRECIOS");
    o.digito_totales = entero("FACTURACION", "DOCUMENTOS", "REDONDEO AL MULTIPLO DE DIEZ EN TOTALES");
    // "USUARIO" is settled here, once, into "SI" or "NO" by the access option 25 of the current
    // user; the line rules then only need to compare with "NO". Other values pass unchanged.
    QString politica = texto("FACTURACION", "ARTICULOS", "PERMITIR PRECIOS DE VENTA MENORES QUE EL COSTO");
    if (politica == QLatin1String("USUARIO"))
        politica = fdm->valide_acceso(QStringLiteral("FACTURACION"), 25) ? QStringLiteral("SI") : QStringLiteral("NO");
    o.politica_costo = politica;
    o.precio_menor_lista = texto("FACTURACION", "FACTURAS", "PERMITIR PRECIO MENOR AL PRECIO DE LA LISTA");
    o.ocurrencias = texto("FACTURACION", "DOCUMENTOS", "PERMITIR VARIAS OCURRENCIAS DEL MISMO ARTICULO EN UN DOCUMENTO");
    o.validar_descuento_cliente = texto("FACTURACION", "DOCUMENTOS", "VALIDAR DESCUENTO MAXIMO POR CLIENTE");
    o.sugerir_descuento = texto("FACTURACION", "DOCUMENTOS", "SUGERIR DESCUENTO POR ITEM CON BASE EN GRUPO DE MERCANCIA Y LISTA DE PRECIOS");
    o.descuentos_adicionales = si("FACTURAS", "COLUMNAS DE DESCUENTO POR ITEM ADICIONALES");
    o.impoconsumo_en_base = si("ARTICULOS", "IMPOCONSUMO INCLUIDO EN EL PRECIO BASE DE VENTA ANTES DE IVA");
    o.redondear_item = si("DOCUMENTOS", "REDONDEAR SUBTOTAL E IVA POR ITEM");
    o.negativos = si("DOCUMENTOS", "PERMITIR CANTIDADES NEGATIVAS EN DOCUMENTOS");
    o.precio_cero = si("DOCUMENTOS", "PERMITIR PRECIOS EN CERO");
    o.retenciones_por_articulo = si("DOCUMENTOS", "CALCULAR RETENCIONES POR ARTICULO");
    return o;
}

// The price rounding starts from the general setting and is replaced by the article's own as soon
// as an article, list or quantity is handled. It is read from m_o because the parameter has
// already been moved from.
ReglasLineaVenta::ReglasLineaVenta(ServiciosVenta &servicios, Opciones opciones)
    : m_s(servicios), m_o(std::move(opciones)), m_digitoPrecio(m_o.digito_precio)
{
}

double ReglasLineaVenta::fijo(double x)
{
    return TfdmArt::fijo4(x);
}

double ReglasLineaVenta::redondee_precio(double x, int digito)
{
    return TfdmArt::redondee_precio(fijo(x), digito);
}

// The digit is passed negated, and a half goes to the even neighbour: with digit 0, 12.5 gives 12
// and 13.5 gives 14.
double ReglasLineaVenta::redondee_total(double x, int digito)
{
    return Rounding::round(fijo(x), -digito, Rounding::Half::Even);
}

// Without a handler the text is dropped, but the rule that raised it still corrects or refuses the
// value.
void ReglasLineaVenta::mensaje_(const QString &t) const
{
    if (mensaje) mensaje(t);
}

void ReglasLineaVenta::aviso_(const QString &t) const
{
    if (aviso) aviso(t);
}

// A price with taxes included, for an exempt customer: without its VAT (the consumption tax
// per unit stays).
double ReglasLineaVenta::sin_iva_exento(double precio, double factor, double consumo, double iva) const
{
    // The consumption tax is taken out before dividing and put back after: 1290 with a factor of
    // 1, a tax of 100 and 19 % VAT gives 1190 / 1.19 + 100 = 1100.
    return fijo((precio - factor * consumo) / (1 + iva / 100.0) + factor * consumo);
}

// Annulled lines do not count towards the limit, and a limit of 0 means none. When refused, the
// caller's line is left untouched. Item numbers only go up, so a deleted line's number is not
// given out again and post can tell lines apart by it.
bool ReglasLineaVenta::nueva(LineaVenta &l)
{
    int vivas = 0;
    for (const LineaVenta &x : lineas)
        if (!x.anulada) ++vivas;
    if (m_o.maximo_items > 0 && vivas >= m_o.maximo_items) return false;
    l = LineaVenta();
    l.item = ++ultimo_item;
    l.lista = m_o.lista_cliente;
    l.bodega = m_o.bodega;
    return true;
}

// Loads an article into the line: resolves the code, fetches taxes and rounding, picks a price
// list and checks for repeats before the final calculation. An empty code, or one that starts with
// a question mark, leaves everything but codbar as it was.
ReglasLineaVenta::Resultado ReglasLineaVenta::articulo(LineaVenta &l, const QString &codigo)
{
    l.codbar = codigo;
    if (codigo.isEmpty() || codigo.startsWith(QLatin1Char('?'))) return Resultado::Hecho;
    l.descripcion.clear();
    l.unidad.clear();
    if (m_o.limpie_descuento) l.dtoporc = 0;
    l.dto1 = l.dto2 = l.dto3 = 0;
    // A weight bar code: prefix, article code, separation, five quantity digits and a check digit.
    const int s = m_o.largo_barras, g = m_o.separacion_barras, L = int(codigo.size());
    // A code that exists as an article by itself is never split, even with the right prefix. The
    // length test guarantees that the positions counted back from the end stay inside the text.
    if (s > 0 && !m_o.prefijo_barras.isEmpty() && codigo.startsWith(m_o.prefijo_barras) && L >= s + g + 6 &&
        !m_s.existe(codigo)) {
        // With five article digits and one of separation, 29123450015007 has 14 characters: the
        // article is the five from position 2, 12345, and the quantity the five from position 8,
        // 01500. A factor of 0.001 makes that 1.5.
        const QString articulo_barras = codigo.mid(L - 6 - s - g, s);
        bool ok = false;
        const double q = codigo.mid(L - 6, 5).toDouble(&ok);
        if (ok && m_s.existe(articulo_barras)) l.cantidad = fijo(q * m_o.factor_barras);
        // The extracted code goes through the whole method again as if typed, with the quantity
        // already set, so codbar ends up holding the article code and not the label's text.
        return articulo(l, articulo_barras);
    }
    const ServiciosVenta::Articulo a = m_s.valide(codigo);
    // An empty description is how the service says that the code is unknown. The article is
    // cleared and the call still ends as Hecho, so callers must look at the line; post refuses it
    // without an article.
    if (a.descripcion.isEmpty()) {
        l.codbar.clear();
        l.articulo.clear();
        return Resultado::Hecho;
    }
    l.articulo = a.codigo;
    l.unidad = a.unidad;
    l.descripcion = a.descripcion;
    if (a.estado != QLatin1String("A")) {
        aviso_(QStringLiteral("El artículo ") + codigo + QStringLiteral(" está inactivo."));
        l.codbar.clear();
        l.articulo.clear();
        return Resultado::Hecho;
    }
    l.descripcion_editable = a.descripcion_editable;
    if (m_o.impuesto_nacional) l.inalc = m_s.impuesto_nacional(l.articulo);
    // The taxes must be fetched before a list is chosen, since the price is asked for with the
    // consumption tax as one of its arguments. An exempt customer's rate is zeroed right after.
    m_s.impuestos(l.articulo, l.ivaporc, l.consumo);
    m_digitoPrecio = m_s.redondeo(l.articulo, l.lista);
    if (m_o.exento) l.ivaporc = 0;
    if (l.cantidad != 0) l.consumo = fijo(l.consumo * l.cantidad * l.factor);
    const QList<int> listas = m_s.listas(l.articulo);
    if (!listas.isEmpty()) {
        // The customer's own list wins if it prices this article; otherwise the first one returned
        // is used. An article without any list keeps the line's price.
        const int elegida = listas.contains(m_o.lista_cliente) ? m_o.lista_cliente : listas.first();
        const Resultado r = lista(l, elegida);
        if (r != Resultado::Hecho) return r;
    }
    // Repeated article.
    if (m_o.ocurrencias != QLatin1String("SI")) {
        for (const LineaVenta &x : lineas) {
            if (x.item == l.item || x.anulada || x.articulo != l.articulo) continue;
            if (m_o.ocurrencias == QLatin1String("NO")) {
                mensaje_(QStringLiteral("Articulo previamente facturado."));
                return Resultado::Cancelado;
            }
            if (!(pregunta && pregunta(QStringLiteral("Articulo previamente facturado. Repetir?")))) return Resultado::Cancelado;
            // One yes is enough, however many earlier lines carry the article.
            break;
        }
    }
    return calcule_item(l) ? Resultado::Hecho : Resultado::Abandonado;
}

void ReglasLineaVenta::fije_precio(LineaVenta &l, double p)
{
    l.precio = fijo(p);
    regla_precio(l);
}

// A new quantity fetches the price again, because the price may depend on it. While the guard is
// up, regla_precio leaves out its own recalculation and a nested call only stores the quantity, so
// the line is calculated once, at the end.
ReglasLineaVenta::Resultado ReglasLineaVenta::cantidad(LineaVenta &l, double q)
{
    l.cantidad = q;
    if (m_guardaCantidad) return Resultado::Hecho;
    m_guardaCantidad = true;
    m_abandonado = false;
    if (l.cantidad != 0) {
        // An article without fractions takes whole quantities, a half to the even one.
        if (m_o.enteros_sin_fraccion && l.cantidad != std::floor(l.cantidad) && !m_s.admite_decimales(l.articulo))
            l.cantidad = Rounding::round(l.cantidad, 0, Rounding::Half::Even);
        // A refused negative quantity becomes 0 and the price is not fetched again; the line is
        // still recalculated, with that 0.
        if (l.cantidad < 0 && !m_o.negativos) {
            mensaje_(QStringLiteral("La cantidad no puede ser negativa."));
            l.cantidad = 0;
        } else {
            m_s.impuestos(l.articulo, l.ivaporc, l.consumo);
            m_digitoPrecio = m_s.redondeo(l.articulo, l.lista);
            // List and consumption tax are passed by reference, so the service may change them on
            // the line.
            double p = m_s.precio(l.articulo, l.unidad, l.lista, l.consumo, l.cantidad);
            if (m_o.exento && m_o.iva_incluido) {
                // The taxes are read again as the price call may have altered them. The rate is
                // needed here to take the VAT out, 1190 at 19 % becoming 1000, so it can be zeroed
                // only afterwards.
                m_s.impuestos(l.articulo, l.ivaporc, l.consumo);
                p = m_o.exento_con_consumo ? sin_iva_exento(p, l.factor, l.consumo, l.ivaporc) : fijo(p / (1 + l.ivaporc / 100.0));
            }
            if (m_o.exento) l.ivaporc = 0;
            l.precio = fijo(p);
            // The rule runs on the bare price and once more after the surcharge, so a price raised
            // to its limit first still carries the surcharge on top.
            regla_precio(l);
            l.precio = fijo(l.precio * (1 + m_o.recargo / 100.0));
            regla_precio(l);
            l.precio_lista = l.precio;
            l.consumo = fijo(l.consumo * l.cantidad * l.factor);
            if (existencia) existencia(l);
        }
    }
    m_guardaCantidad = false;
    if (m_abandonado) return Resultado::Abandonado;
    return calcule_item(l) ? Resultado::Hecho : Resultado::Abandonado;
}

// The price rule returns nothing, so a calculation that gave up inside it is reported through
// m_abandonado, which has to be cleared first.
ReglasLineaVenta::Resultado ReglasLineaVenta::precio(LineaVenta &l, double p)
{
    m_abandonado = false;
    fije_precio(l, p);
    return m_abandonado ? Resultado::Abandonado : Resultado::Hecho;
}

// Holds a price between the article's minimum and maximum and not below a reference list,
// correcting it with a message instead of refusing it. A price of 0 is not checked here; post
// decides on it.
void ReglasLineaVenta::regla_precio(LineaVenta &l)
{
    if (l.precio == 0 || m_guardaLimite) return;
    // A limit written back runs the rule once more; no deeper.
    if (m_profundidadPrecio > 1) return;
    ++m_profundidadPrecio;
    const double v = m_s.tarifa_iva(l.articulo);
    if (m_o.politica_costo == QLatin1String("NO")) {
        // The limits are divided by the document's exchange rate before they are compared: a
        // minimum of 40000 at a rate of 4000 becomes 10.
        double m = fijo(m_s.minimo(l.articulo, l.unidad) / trm());
        if (m_o.exento && m_o.iva_incluido) {
            m = m_o.exento_con_consumo ? redondee_precio(sin_iva_exento(m, l.factor, m_s.consumo_articulo(l.articulo), v), m_digitoPrecio)
                                       : fijo(m / (1 + v / 100.0));
        } else if (m_o.exento_con_consumo) {
            m = redondee_precio(m, m_digitoPrecio);
        }
        if (l.precio < m) {
            mensaje_(QStringLiteral("Precio menor que el mínimo."));
            // Runs this rule once more on the corrected price, which now equals the minimum and
            // passes this test, but still has to pass the list check.
            fije_precio(l, m);
        }
        const double maximo = m_s.maximo(l.articulo, l.unidad);
        // A maximum of 0 means that the article has none.
        if (maximo != 0) {
            double M = fijo(maximo / trm());
            if (m_o.exento && m_o.iva_incluido)
                M = m_o.exento_con_consumo ? sin_iva_exento(M, l.factor, m_s.consumo_articulo(l.articulo), v) : fijo(M / (1 + v / 100.0));
            M = redondee_precio(M, m_digitoPrecio);
            if (l.precio > M) {
                mensaje_(QStringLiteral("Precio mayor que el máximo."));
                fije_precio(l, M);
            }
        }
    }
    // "SI" switches the check off, "NO" compares with the line's own list, and any other text is
    // taken as the code of the list to compare with.
    if (m_o.precio_menor_lista != QLatin1String("SI")) {
        int referencia = 0;
        if (m_o.precio_menor_lista == QLatin1String("NO")) {
            referencia = l.lista;
            if (referencia == 0) {
                mensaje_(QStringLiteral("Seleccione una lista de precios para verificar precio."));
                l.precio = 0;
                // This early exit has to lower the depth by hand; left raised, it would in time
                // make the rule return without checking anything.
                --m_profundidadPrecio;
                return;
            }
        } else {
            referencia = m_o.precio_menor_lista.trimmed().toInt();
        }
        // The next calls overwrite the line's consumption tax with freshly fetched values, so it
        // is saved here and put back below when the price passes.
        const double consumo = l.consumo;
        double L = m_s.precio(l.articulo, l.unidad, referencia, l.consumo, l.cantidad);
        if (m_o.impuestos_lista_limites) m_s.impuestos_limites(l.articulo, l.ivaporc, l.consumo);
        else m_s.impuestos(l.articulo, l.ivaporc, l.consumo);
        m_digitoPrecio = m_s.redondeo(l.articulo, l.lista);
        if (m_o.exento && m_o.iva_incluido) {
            L = redondee_precio(sin_iva_exento(L, l.factor, l.consumo, l.ivaporc), m_digitoPrecio);
            l.ivaporc = 0;
        }
        if (m_o.exento) l.ivaporc = 0;
        if (l.precio < L) {
            mensaje_(QStringLiteral("Precio menor al de lista de precios."));
            // The list price is written straight into the field, without fije_precio, so this
            // correction does not start the rule again.
            l.precio = fijo(L);
            if (l.cantidad != 0) l.consumo = fijo(l.consumo * l.cantidad * l.factor);
        } else {
            l.consumo = consumo;
        }
    }
    --m_profundidadPrecio;
    // Only the outermost pass recalculates, and not while a quantity or list change is under way,
    // since those callers do it themselves at the end.
    if (m_profundidadPrecio == 0 && !m_guardaCantidad && !m_sinRecalculo) calcule_item(l);
}

ReglasLineaVenta::Resultado ReglasLineaVenta::descuento(LineaVenta &l, double d)
{
    m_abandonado = false;
    l.dtoporc = d;
    regla_descuento(l);
    // During a fill-down the recalculation is left to the loop in rellene_descuento.
    if (!m_guardaRellenoDto && !calcule_item(l)) return Resultado::Abandonado;
    return m_abandonado ? Resultado::Abandonado : Resultado::Hecho;
}

// The caps of a line discount; a fill-down of the quote's kind keeps the article's cap only.
void ReglasLineaVenta::regla_descuento(LineaVenta &l, bool relleno)
{
    // The lowest cap that applies wins, without a message: 15 with an article cap of 12 and a
    // group cap of 10 ends as 10. The article's cap has no exception for 0, so an article with a
    // maximum of 0 gets no discount.
    const double maximo = m_s.descuento_maximo(l.articulo);
    if (l.dtoporc > maximo) l.dtoporc = maximo;
    if (relleno) return;
    if (m_o.tope_cliente.contains(m_o.validar_descuento_cliente) && l.dtoporc > m_o.descuento_maximo_cliente)
        l.dtoporc = m_o.descuento_maximo_cliente;
    // Here 0 does mean that there is no cap, unlike the article's maximum above.
    double tope = 0;
    if (m_o.tope_descuento == QLatin1String("GRUPO")) tope = m_s.descuento_grupo(l.articulo);
    else if (m_o.tope_descuento == QLatin1String("MARCA")) tope = m_s.descuento_marca(l.articulo);
    else if (m_o.tope_descuento == QLatin1String("LISTA")) tope = m_s.descuento_lista(l.lista);
    if (tope != 0 && l.dtoporc > tope) l.dtoporc = tope;
}

void ReglasLineaVenta::rellene_descuento(double d)
{
    if (m_guardaRellenoDto) return;
    m_guardaRellenoDto = true;
    // Each line is stored back while the list is being walked. That holds only because post finds
    // the line by its item number and overwrites it in place; appending in this loop could
    // invalidate the references.
    for (LineaVenta &x : lineas) {
        x.dtoporc = d;
        regla_descuento(x, m_o.relleno_solo_articulo);
        calcule_item(x);
        post(x);
    }
    m_guardaRellenoDto = false;
}

ReglasLineaVenta::Resultado ReglasLineaVenta::descuentos_adicionales(LineaVenta &l, double d1, double d2, double d3)
{
    // Only the first of the three discounts has a maximum, and a maximum of 0 leaves it unlimited.
    if (m_o.maximo_dto1 != 0 && d1 != 0 && d1 > m_o.maximo_dto1) {
        mensaje_(QStringLiteral("El descuento indicado es mayor al máximo permitido"));
        d1 = m_o.maximo_dto1;
    }
    l.dto1 = d1;
    l.dto2 = d2;
    l.dto3 = d3;
    return calcule_item(l) ? Resultado::Hecho : Resultado::Abandonado;
}

ReglasLineaVenta::Resultado ReglasLineaVenta::lista(LineaVenta &l, int lista)
{
    l.lista = lista;
    if (m_guardaLimite) return Resultado::Hecho;
    m_abandonado = false;
    regla_lista(l);
    if (m_abandonado) return Resultado::Abandonado;
    return calcule_item(l) ? Resultado::Hecho : Resultado::Abandonado;
}

// Prices the line from its list and then sets the suggested discounts. It leaves the final
// calculation to its callers, lista and rellene_lista, and a typed price is replaced.
void ReglasLineaVenta::regla_lista(LineaVenta &l)
{
    if (m_o.lista_lee_impuestos) {
        m_s.impuestos(l.articulo, l.ivaporc, l.consumo);
        m_digitoPrecio = m_s.redondeo(l.articulo, l.lista);
    }
    double p = m_s.precio(l.articulo, l.unidad, l.lista, l.consumo, l.cantidad);
    if (m_o.exento) {
        if (m_o.iva_incluido) {
            m_s.impuestos(l.articulo, l.ivaporc, l.consumo);
            m_digitoPrecio = m_s.redondeo(l.articulo, l.lista);
            p = sin_iva_exento(p, l.factor, l.consumo, l.ivaporc);
        }
        l.ivaporc = 0;
    }
    if (m_o.lista_lee_impuestos && l.cantidad != 0) l.consumo = fijo(l.consumo * l.cantidad * l.factor);
    // The price and the surcharge written run the price rule; the recomputation comes last.
    const bool sin = m_sinRecalculo;
    m_sinRecalculo = true;
    fije_precio(l, p);
    fije_precio(l, l.precio * (1 + m_o.recargo / 100.0));
    m_sinRecalculo = sin;
    l.precio_lista = l.precio;
    // Suggested discount.
    const QString s = m_o.sugerir_descuento;
    // "NINGUNO" keeps the discount the line has. "AMBOS" adds group and list, 5 and 3 giving 8
    // before the caps, and a setting not known here resets the discount to 0.
    if (s != QLatin1String("NINGUNO")) {
        double g = 0, li = 0;
        if (s == QLatin1String("GRUPO") || s == QLatin1String("AMBOS")) g = m_s.descuento_grupo(l.articulo);
        if (s == QLatin1String("MARCA")) g = m_s.descuento_marca(l.articulo);
        if (s == QLatin1String("LISTA") || s == QLatin1String("AMBOS")) li = m_s.descuento_lista(l.lista);
        const bool conocido = s == QLatin1String("GRUPO") || s == QLatin1String("AMBOS") || s == QLatin1String("MARCA") ||
                              s == QLatin1String("LISTA");
        l.dtoporc = conocido ? g + li : 0;
        regla_descuento(l);
    }
    if (m_o.descuentos_adicionales) {
        // A discount missing from the price row leaves the line's own in place; a stored 0
        // overwrites it.
        const auto d = m_s.descuentos_precio(l.articulo, l.lista);
        if (d.first) l.dto1 = *d.first;
        if (d.second) l.dto2 = *d.second;
    }
}

void ReglasLineaVenta::rellene_lista(int lista)
{
    if (m_guardaRellenoLista) return;
    m_guardaRellenoLista = true;
    for (LineaVenta &x : lineas) {
        x.lista = lista;
        regla_lista(x);
        calcule_item(x);
        post(x);
    }
    m_guardaRellenoLista = false;
}

// Derives the amounts of a line from quantity, price, discounts and rates. Two units at 1000 with
// 10 % and a further 5 % give 1800, less 90, so a net unit price of 855 if the rounding leaves it;
// 1710 plus 19 % VAT makes 2034.9 without item rounding. False means that the price fell below its
// minimum and the caller should stop.
bool ReglasLineaVenta::calcule_item(LineaVenta &l)
{
    if (m_guardaLimite) return true;
    const int rt = m_o.digito_totales;
    if (m_o.bodega_fija) l.bodega = m_o.bodega;
    l.dtomonto = fijo(l.precio * l.dtoporc / 100.0);
    const double G = fijo(l.cantidad * l.precio * (1 - l.dtoporc / 100.0));
    // The three further discounts cascade: each is taken from what the ones before it left, so
    // their order matters.
    l.dtom1 = redondee_total(G * l.dto1 / 100.0, rt);
    l.dtom2 = redondee_total((G - l.dtom1) * l.dto2 / 100.0, rt);
    l.dtom3 = redondee_total((G - l.dtom1 - l.dtom2) * l.dto3 / 100.0, rt);
    // A quantity of 0 cannot spread the further discounts over the units, so just the percentage
    // discount counts then.
    if (l.cantidad != 0)
        l.prneto = redondee_precio(l.precio - l.dtomonto - (l.dtom1 + l.dtom2 + l.dtom3) / l.cantidad, m_digitoPrecio);
    else
        l.prneto = fijo(l.precio * (1 - l.dtoporc / 100.0));
    if (m_o.limites_en_calculo && m_o.politica_costo == QLatin1String("NO") && l.prneto != 0) {
        const double v = m_s.tarifa_iva(l.articulo), c = m_s.consumo_articulo(l.articulo);
        double m = fijo(m_s.minimo(l.articulo, l.unidad) / trm());
        if (m_o.exento && m_o.iva_incluido) m = sin_iva_exento(m, l.factor, c, v);
        m = redondee_precio(m, m_digitoPrecio);
        if (l.prneto < m) {
            // All the discounts are removed and the price becomes the minimum itself. The guard
            // blocks the rules in case the message handler writes to the line meanwhile. The call
            // returns before taxes and total, and the callers answer Abandonado.
            m_guardaLimite = true;
            mensaje_(QStringLiteral("Precio menor que el mínimo ") + texto_numero(m));
            l.dtoporc = l.dto1 = l.dto2 = l.dto3 = 0;
            if (l.precio != m) l.precio = m;
            m_guardaLimite = false;
            m_abandonado = true;
            return false;
        }
        const double maximo = m_s.maximo(l.articulo, l.unidad);
        if (maximo != 0) {
            double M = fijo(maximo / trm());
            if (m_o.exento && m_o.iva_incluido) M = sin_iva_exento(M, l.factor, c, v);
            M = redondee_precio(M, m_digitoPrecio);
            if (l.precio > M) {
                mensaje_(QStringLiteral("Precio mayor que el máximo."));
                l.precio = M;
            }
        }
    }
    const double B = fijo(l.prneto * l.cantidad);
    auto Ri = [&](double x) { return m_o.redondear_item ? redondee_total(x, rt) : fijo(x); };
    // The national consumption tax: inside the price with taxes included, on top of it without.
    if (m_o.iva_incluido) {
        l.total = Ri(B);
        // The VAT is taken out of a price that contains it: 1190 at 19 % gives 1190 * 19 / 119 =
        // 190. The consumption tax is not part of that base.
        l.ivamonto = B == 0 ? 0 : Ri((B - l.consumo) * l.ivaporc / (100.0 + l.ivaporc));
        l.inalcm = B == 0 ? 0 : fijo((B - l.consumo - l.impba) * l.inalc / (100.0 + l.ivaporc + l.inalc));
    } else {
        l.inalcm = m_o.impuesto_nacional ? fijo(l.inalc * B / 100.0) : 0;
        // The setting decides whether the net price already holds the consumption tax. If so, 1100
        // with a tax of 100 at 19 % gives 190 of VAT and a total of 1290; if not, 1000 gives the
        // same 190 and the tax of 100 is added, again 1290.
        if (m_o.impoconsumo_en_base) {
            l.ivamonto = B == 0 ? 0 : Ri((B - l.consumo) * l.ivaporc / 100.0);
            l.total = Ri(B + l.ivamonto + l.inalcm);
        } else {
            l.ivamonto = B == 0 ? 0 : Ri(B * l.ivaporc / 100.0);
            l.total = Ri(B + l.ivamonto + l.inalcm + l.consumo);
        }
    }
    return true;
}

// Prices each line by the joint quantity of its group and brand instead of its own: lines of 6 and
// 8 with a factor of 1 are both priced as 14. The sums need a complete first pass before any price
// is asked for.
void ReglasLineaVenta::precios_por_grupo()
{
    QHash<QString, double> sumas;
    auto clave = [this](const LineaVenta &x) {
        const auto gm = m_s.grupo_marca(x.articulo);
        // The control character between both codes keeps pairs such as AB with C and A with BC
        // apart.
        return gm.first + QLatin1Char('\x1f') + gm.second;
    };
    for (const LineaVenta &x : lineas)
        if (!x.articulo.isEmpty() && x.cantidad != 0 && !x.anulada) sumas[clave(x)] += x.cantidad * x.factor;
    // Every line priced at one moment of the document.
    std::optional<TfdmArt::MomentoDocumento> momento;
    // Lives until the method ends and so covers the whole second loop; moved into the loop, it
    // would no longer give the lines one common moment.
    if (fdmart) momento.emplace(*fdmart);
    for (LineaVenta &x : lineas) {
        if (x.articulo.isEmpty() || x.cantidad == 0 || x.anulada) continue;
        // Copies, because the price call takes both by reference and the line's own list and tax
        // must not change here.
        int lista = x.lista;
        double consumo = x.consumo;
        const double p = fijo(m_s.precio(x.articulo, x.unidad, lista, consumo, sumas.value(clave(x))));
        // An unchanged price skips the rules, so their messages do not appear again for it.
        if (p == x.precio) continue;
        m_abandonado = false;
        fije_precio(x, p);
        calcule_item(x);
    }
}

// Checks a line and stores it in the document, replacing the one with the same item number. A
// negative VAT is set to 0 and the line goes on; a missing article, or a quantity or price of 0
// that is not permitted, returns false and leaves the list as it was.
bool ReglasLineaVenta::post(LineaVenta &l)
{
    if (l.articulo.isEmpty()) return false;
    if (l.ivamonto < 0) {
        mensaje_(QStringLiteral("El IVA no puede ser negativo. Revise el precio unitario y el valor del impuetso al consumo "
                                "del producto."));
        l.ivamonto = 0;
    }
    if (l.cantidad == 0 && !m_o.cantidad_cero) {
        mensaje_(QStringLiteral("No puede dejar la cantidad en cero."));
        return false;
    }
    if (l.precio == 0 && !m_o.precio_cero) {
        mensaje_(QStringLiteral("No puede dejar el precio vacio."));
        return false;
    }
    if (!m_o.retenciones_por_articulo) {
        l.rtfte = 0;
    } else {
        // A line stored before has already added its withholding to the running sum, so the old
        // amount comes off first; otherwise each new post would count it again.
        if (l.rtfte) retencion_acumulada -= *l.rtfte;
        const double base = l.total - l.ivamonto - l.consumo;
        const auto r = m_s.retencion(l.articulo);
        // A total of 1290 with 190 of VAT and 100 of consumption tax leaves a base of 1000; at a
        // rate of 2.5 that withholds 25. If the article's minimum base is higher, nothing is
        // withheld.
        if (r.second > base) {
            l.rtfte = 0;
        } else {
            l.rtfte = fijo(base * r.first / 100.0);
            retencion_acumulada += *l.rtfte;
        }
    }
    bool esta = false;
    for (LineaVenta &x : lineas)
        if (x.item == l.item) {
            x = l;
            esta = true;
        }
    if (!esta) lineas << l;
    return true;
}

void ReglasLineaVenta::borre(LineaVenta &l)
{
    if (m_o.retenciones_por_articulo && l.rtfte) retencion_acumulada -= *l.rtfte;
    // With the amount cleared, a second call for the same line object takes nothing more from the
    // sum.
    l.rtfte.reset();
    for (int i = 0; i < lineas.size(); ++i)
        if (lineas[i].item == l.item) {
            lineas.removeAt(i);
            // Leaving at once also matters because the argument may be the removed element itself
            // and must not be read again.
            break;
        }
}

// ---- totals ----------------------------------------------------------------------------------

TotalesVenta TotalesVenta::calcule(const Sumas &s, Encabezado &h, const Claves &k, double &referencia, double *subtotal_visto)
{
    if (k.cotizacion) return cotizacion(s, h, k, referencia, subtotal_visto);
    TotalesVenta r;
    auto R = [&](double x) { return Tfdm::Redondear(k.digito_totales, x); };
    const double T = s.total, V = s.iva, K = s.consumo;
    // A different sum of the lines drops the discount amount, which is then worked out from the
    // percentage again. While the sum stays the same, an amount already in the header is kept.
    if (T != referencia) {
        h.dtomonto = 0;
        referencia = T;
    }
    double S = T - V;
    r.suma_mercancia = R(S);
    if (h.dtomonto == 0) h.dtomonto = R(h.dtopor * (S - K) / 100.0);
    if (k.descuentos_adicionales && !(s.dto1 && *s.dto1 == 0) && !(s.dto2 && *s.dto2 == 0) && !(s.dto3 && *s.dto3 == 0)) {
        if (s.dto1) h.dtoit1 = *s.dto1;
        if (s.dto2) h.dtoit2 = *s.dto2;
        if (s.dto3) h.dtoit3 = *s.dto3;
    }
    if (h.dtomonto > S) {
        r.mensajes << QStringLiteral("Descuento mayor que el total.");
        h.dtomonto = 0;
    }
    if (S == 0) {
        h.ivamonto = 0;
    } else if (!k.descuento_pie_igual_suma) {
        // The VAT shrinks in step with the footer discount: 1000 with 190 of VAT and a discount of
        // 100 leaves 900 * 190 / 1000 = 171.
        h.ivamonto = (S - K) != 0 ? R((h.adicional + S - K - h.dtomonto) * V / (S - K)) : 0;
    } else {
        h.ivamonto = R((h.adicional + S) * V / S);
        if (s.hay_dtos) {
            h.dtomonto = s.dtos;
            r.descuento_solo_lectura = true;
            // Here the footer only shows the discounts of the lines, so their sum is added first
            // and subtracted again below; the total does not change by it.
            S = S + h.dtomonto;
        } else {
            h.dtomonto = 0;
        }
    }
    S = S - h.dtomonto + h.adicional;
    h.total = R(S + h.ivamonto + h.extra);
    const double B = S - K;
    // Without a taxable base no withholding or net amount is worked out.
    if (B == 0) return r;
    if (k.retenciones_por_articulo) {
        h.rtftemonto = R(k.retencion_acumulada);
        // The base must be strictly greater than the customer's minimum; an equal one withholds
        // nothing. The VAT withholding depends on the same test but is a share of the VAT, not of
        // the base.
        h.rtivamonto = R(h.rtivaporc * h.ivamonto / 100.0);
    } else if (k.base_rtfte_cliente < B) {
        h.rtftemonto = R(h.rtfteporc * B / 100.0);
        h.rtivamonto = R(h.rtivaporc * h.ivamonto / 100.0);
    } else {
        h.rtftemonto = 0;
        h.rtivamonto = 0;
    }
    // The ICA base in the document's currency; a rate of 0 counts as none.
    const double baseIca = h.trm != 0 ? k.base_rtica_cliente / h.trm : k.base_rtica_cliente;
    // The ICA rate is per thousand: a base of 500000 at 4 gives 2000.
    if (baseIca < B) h.rticamonto = R(h.rticaporc * B / 1000.0);
    // An amount already present is left alone, so it is worked out just once per header value of
    // 0.
    if ((k.base_rtfte_cliente < B || k.cree_desde_base_rtfte == QLatin1String("NO")) && h.rtcree != 0 && h.rtcreem == 0)
        h.rtcreem = Tfdm::Redondear(0, h.rtcree * B / 100.0);
    double neto = h.total - h.rtftemonto - h.rtivamonto - h.rticamonto;
    // The CREE amount is deducted unless both dates are valid and the document falls on or after
    // the configured one.
    if (!(h.fecha.isValid() && k.fecha_autoretenedor_cree.isValid() && h.fecha >= k.fecha_autoretenedor_cree)) neto -= h.rtcreem;
    r.neto_pagar = neto;
    return r;
}

TotalesVenta TotalesVenta::cotizacion(const Sumas &s, Encabezado &h, const Claves &k, double &referencia, double *subtotal_visto)
{
    TotalesVenta r;
    const int rt = k.digito_totales;
    auto RT = [rt](double x) { return ReglasLineaVenta::redondee_total(x, rt); };
    auto RD = [rt](double x) { return Tfdm::Redondear(rt, x); };
    auto F4 = [](double x) { return ReglasLineaVenta::fijo(x); };
    const double S = s.total;
    if (S != referencia) {
        h.dtomonto = 0;
        referencia = S;
    }
    const double Vt = s.iva;
    double A = S - Vt;
    if (k.impuesto_nacional && s.inalc) {
        r.impuesto_nacional = *s.inalc;
        A -= *s.inalc;
    }
    r.suma_mercancia = RT(A);
    r.razon = A == 0 ? 1.0 : (A - h.dtomonto + h.adicional) / A;
    if (subtotal_visto) {
        // When the subtotal changes, the withholdings go back to 0. The manual mode below fills
        // only amounts that are 0, so without this it would keep figures from the earlier
        // subtotal.
        if (A != *subtotal_visto) h.rtftemonto = h.rtivamonto = h.rticamonto = 0;
        *subtotal_visto = A;
    }
    if (!k.descuento_pie_igual_suma) {
        if (h.dtomonto == 0 || k.descuento_pie_fijo) h.dtomonto = RT(A * h.dtopor / 100.0);
        if (h.dtomonto > A) {
            r.mensajes << QStringLiteral("Descuento mayor que el total.");
            h.dtomonto = 0;
        }
    } else {
        r.descuento_solo_lectura = true;
        if (s.hay_dtos) {
            h.dtomonto = F4(s.dtos);
            // Brings the goods back to their value before discounts, since the discount is
            // subtracted again further down.
            A += h.dtomonto;
        } else {
            h.dtomonto = 0;
        }
    }
    // Each additional-discount total from its own sum.
    if (k.descuentos_adicionales) {
        if (s.dto1) h.dtoit1 = F4(*s.dto1);
        if (s.dto2) h.dtoit2 = F4(*s.dto2);
        if (s.dto3) h.dtoit3 = F4(*s.dto3);
    }
    const double C = A;
    if (C != 0)
        h.ivamonto = RT(Vt * (k.descuento_pie_igual_suma ? C + h.adicional : C - h.dtomonto + h.adicional) / C);
    else
        h.ivamonto = 0;
    const double F = C - h.dtomonto + h.adicional;
    h.total = RT(F + h.ivamonto + h.extra + (k.impuesto_nacional ? r.impuesto_nacional : 0.0));
    if (h.dtofpor != 0) h.dtofmonto = F4((h.total - h.ivamonto) * h.dtofpor / 100.0);
    const double H = F - (k.consumo_en_base_retencion ? 0.0 : s.consumo);
    // An exchange rate of 0 is taken as 1, which also keeps the divisions below defined.
    const double trm = h.trm != 0 ? h.trm : 1.0;
    const double c = r.razon;
    if (H != 0 && !k.retenciones_por_articulo) {
        const double Jf = k.base_rtfte_cliente / trm, Ji = k.base_rtica_cliente / trm;
        if (k.retenciones_manuales) {
            // In manual mode an amount is filled in only while it is 0 and has a rate, so one
            // typed by the user stays.
            if (h.rtfteporc != 0 && h.rtftemonto == 0 && Jf < H) h.rtftemonto = RD(H * h.rtfteporc / 100.0);
            if (h.rtivaporc != 0 && h.rtivamonto == 0 && Jf < H) h.rtivamonto = RD(h.ivamonto * h.rtivaporc / 100.0);
            if (h.rticaporc != 0 && h.rticamonto == 0 && Ji < H) h.rticamonto = RD(H * h.rticaporc / 1000.0);
        } else {
            if (Jf >= H) {
                h.rtftemonto = h.rtivamonto = 0;
            } else {
                h.rtftemonto = RD(H * h.rtfteporc / 100.0);
                h.rtivamonto = RD(h.ivamonto * h.rtivaporc / 100.0);
            }
            h.rticamonto = Ji >= H ? 0.0 : RD(H * h.rticaporc / 1000.0);
        }
    } else if (H != 0) {
        // By article: the lines grouped by their own article's rate, each group against its base.
        const int n = int(s.bases.size());
        r.rtfte_lineas = QList<double>(n, 0.0);
        r.rtica_lineas = QList<double>(n, 0.0);
        bool iva = false;
        QList<double> tasas;
        for (const BaseLinea &b : s.bases)
            if (!tasas.contains(b.rtfte)) tasas << b.rtfte;
        for (double tasa : tasas) {
            double hf = 0, Jf = 0;
            for (const BaseLinea &b : s.bases)
                if (b.rtfte == tasa) {
                    hf += b.base;
                    // The highest minimum base among the lines of a rate governs the whole group.
                    Jf = std::max(Jf, b.rtbase / trm);
                }
            const double Nf = hf * c;
            // The group is measured together: bases of 600 and 500 at 2.5 against a minimum of
            // 1000 reach 1100, so 15 and 12.5 are withheld though neither line gets there alone.
            // Here an equal base is enough, and one group that reaches its minimum also turns on
            // the VAT withholding.
            const bool aplica = !(Jf > Nf);
            if (Nf >= Jf) iva = true;
            for (int i = 0; i < n; ++i)
                if (s.bases[i].rtfte == tasa) r.rtfte_lineas[i] = aplica ? F4(tasa * c * s.bases[i].base / 100.0) : 0.0;
        }
        if (k.rtefte_cliente != 0) {
            double suma = 0;
            for (double v : r.rtfte_lineas) suma += v;
            h.rtftemonto = RD(suma);
        }
        if (iva) h.rtivamonto = RD(h.ivamonto * h.rtivaporc / 100.0);
        tasas.clear();
        for (const BaseLinea &b : s.bases)
            if (!tasas.contains(b.rtica)) tasas << b.rtica;
        for (double tasa : tasas) {
            double hi = 0, Ji = 0;
            for (const BaseLinea &b : s.bases)
                if (b.rtica == tasa) {
                    hi += b.base;
                    Ji = std::max(Ji, b.rticab / trm);
                }
            // ICA is tested twice, against the document's base here and against the group's below.
            // Lines of a skipped rate keep the 0 they were given at the start.
            if (!(Ji < H)) continue;
            const double ai = hi * c;
            for (int i = 0; i < n; ++i)
                if (s.bases[i].rtica == tasa) r.rtica_lineas[i] = Ji > ai ? 0.0 : F4(tasa * c * s.bases[i].base / 1000.0);
        }
        double suma = 0;
        for (double v : r.rtica_lineas) suma += v;
        h.rticamonto = RT(suma);
    }
    r.neto_pagar = h.total - h.rtftemonto - h.rtivamonto - h.rticamonto;
    return r;
}

// ---- the article services of the program -------------------------------------------------------

namespace {
QVariant uno(const QString &sql, const QVariantList &p)
{
    return fdm->Velmora.scalar(sql, p);
}
// NULL, a missing row and a text that is no number all become 0, so callers cannot tell them from
// a stored 0.
double numero(const QVariant &v)
{
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? d : 0.0;
}
} // namespace

ServiciosVenta::Articulo ServiciosVentaArt::valide(const QString &tecleado)
{
    Articulo a;
    fdmart->valide_articulo(tecleado, a.codigo, a.descripcion, a.unidad);
    // For an unknown code the state and the editable flag are not asked for and keep their
    // defaults.
    if (a.descripcion.isEmpty()) return a;
    a.estado = fdmart->estado_articulo(a.codigo);
    a.descripcion_editable = fdmart->descvar_articulo(a.codigo);
    return a;
}

void ServiciosVentaArt::impuestos(const QString &articulo, double &iva, double &consumo)
{
    fdmart->imptos_articulov(articulo, iva, consumo, m_d.tipo_impuestos, m_d.prefijo, m_d.nit, m_d.sucursal_cliente);
}

int ServiciosVentaArt::redondeo(const QString &articulo, int lista)
{
    return fdmart->redondeo_articulo(articulo, lista);
}

double ServiciosVentaArt::precio(const QString &articulo, const QString &unidad, int &lista, double &consumo, double cantidad)
{
    return fdmart->precio_articulo(articulo, unidad, lista, consumo, cantidad, m_d.punto_venta, trm());
}

double ServiciosVentaArt::minimo(const QString &articulo, const QString &unidad)
{
    return fdmart->precio_minimov(articulo, unidad, m_d.iva_incluido ? QStringLiteral("S") : QStringLiteral("N"), trm(),
                                  m_d.tipo_limites, m_d.prefijo, m_d.nit, m_d.sucursal_cliente);
}

double ServiciosVentaArt::maximo(const QString &articulo, const QString &unidad)
{
    return fdmart->precio_maximov(articulo, unidad, m_d.iva_incluido ? QStringLiteral("S") : QStringLiteral("N"), trm(),
                                  m_d.tipo_limites, m_d.prefijo, m_d.nit, m_d.sucursal_cliente);
}

double ServiciosVentaArt::descuento_maximo(const QString &articulo)
{
    return fdmart->descuento_articulo(articulo);
}

double ServiciosVentaArt::tarifa_iva(const QString &articulo)
{
    return numero(uno(QStringLiteral("SELECT T.TAIV_PORC FROM TARIFA_IVA T, ARTICULO A WHERE A.TAIV_COD = T.TAIV_COD AND "
                                     "A.ARTI_COD = ?"),
                      {articulo}));
}

double ServiciosVentaArt::consumo_articulo(const QString &articulo)
{
    return numero(uno(QStringLiteral("SELECT ARTI_CONSUMO FROM ARTICULO WHERE ARTI_COD = ?"), {articulo}));
}

// The ascending order matters: articulo takes the first list when the customer's own is not among
// them, which is then the lowest code. Without a valid document date today's is used, always with
// the current time.
QList<int> ServiciosVentaArt::listas(const QString &articulo)
{
    QList<int> r;
    // One meaning for every caller: 'S' the lists in force now, else every list pricing the article.
    const auto filas = fdm->Velmora.select(QStringLiteral("SELECT CODLISTA FROM LISTAS_ARTICULO(?, ?, 0, ?, ?, ?) ORDER BY CODLISTA"),
                                           {articulo, m_d.fecha.isValid() ? m_d.fecha : QDate::currentDate(),
                                            m_d.solo_vigentes ? QStringLiteral("S") : QStringLiteral("N"),
                                            QTime::currentTime(), fdm->sucursal});
    for (const QVariantList &f : filas) r << f.value(0).toInt();
    return r;
}

double ServiciosVentaArt::descuento_grupo(const QString &articulo)
{
    return numero(uno(QStringLiteral("SELECT G.GRUP_DSCTO FROM GRUPO G, ARTICULO A WHERE A.GRUP_COD = G.GRUP_COD AND A.ARTI_COD = ?"),
                      {articulo}));
}

double ServiciosVentaArt::descuento_marca(const QString &articulo)
{
    return numero(uno(QStringLiteral("SELECT M.MARC_DSCTO FROM MARCAS M, ARTICULO A WHERE A.MARC_COD = M.MARC_COD AND A.ARTI_COD = ?"),
                      {articulo}));
}

double ServiciosVentaArt::descuento_lista(int lista)
{
    return numero(uno(QStringLiteral("SELECT LIPR_DSCTO FROM LISTA_PRECIOS WHERE LIPR_COD = ?"), {lista}));
}

std::pair<std::optional<double>, std::optional<double>> ServiciosVentaArt::descuentos_precio(const QString &articulo, int lista)
{
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT PRAR_DTO1, PRAR_DTO2 FROM PRECIOS_ARTICULO WHERE ARTI_COD = ? AND LIPR_COD = ?"), {articulo, lista});
    // NULL and a missing row stay apart from 0, which lets regla_lista keep the discount already
    // on the line.
    auto v = [&](int i) -> std::optional<double> {
        if (r.isEmpty() || r.value(i).isNull()) return std::nullopt;
        return r.value(i).toDouble();
    };
    return {v(0), v(1)};
}

std::pair<double, double> ServiciosVentaArt::retencion(const QString &articulo)
{
    const QVariantList r = fdm->Velmora.selectRow(
        QStringLiteral("SELECT COAR_RTFTE, COAR_RTBASE FROM CONTABIL_ARTICULO WHERE ARTI_COD = ?"), {articulo});
    // An article without a row gives a rate and a base of 0, so nothing is withheld for it.
    return {numero(r.value(0)), numero(r.value(1))};
}

bool ServiciosVentaArt::existe(const QString &codigo)
{
    return fdmart->existe_articulo(codigo);
}

// Only a stored "N" forbids fractions; NULL or a missing article permits them.
bool ServiciosVentaArt::admite_decimales(const QString &articulo)
{
    return uno(QStringLiteral("SELECT ARTI_DECIMALES FROM ARTICULO WHERE ARTI_COD = ?"), {articulo}).toString().trimmed() !=
           QLatin1String("N");
}

double ServiciosVentaArt::impuesto_nacional(const QString &articulo)
{
    return numero(uno(QStringLiteral("SELECT ARTI_INALC FROM ARTICULO WHERE ARTI_COD = ?"), {articulo}));
}

// An article that is not found gives two empty codes, so such lines share one key in
// precios_por_grupo.
std::pair<QString, QString> ServiciosVentaArt::grupo_marca(const QString &articulo)
{
    const QVariantList r = fdm->Velmora.selectRow(QStringLiteral("SELECT GRUP_COD, MARC_COD FROM ARTICULO WHERE ARTI_COD = ?"), {articulo});
    return {r.value(0).toString().trimmed(), r.value(1).toString().trimmed()};
}

// The same reading as impuestos but with the tax type set for the limits, for documents whose list
// prices are checked under a different tax treatment.
void ServiciosVentaArt::impuestos_limites(const QString &articulo, double &iva, double &consumo)
{
    fdmart->imptos_articulov(articulo, iva, consumo, m_d.tipo_limites, m_d.prefijo, m_d.nit, m_d.sucursal_cliente);
}
