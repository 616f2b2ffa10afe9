#include "catalog/lineaventa.h"

#include "catalog/dmart.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "shell/dm.h"

#include <cmath>

namespace {
QString texto_numero(double v)
{
    return NumberMask::plain(v, 4);
}
} // namespace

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

double ReglasLineaVenta::redondee_total(double x, int digito)
{
    return Rounding::round(fijo(x), -digito, Rounding::Half::Even);
}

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
    return fijo((precio - factor * consumo) / (1 + iva / 100.0) + factor * consumo);
}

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

ReglasLineaVenta::Resultado ReglasLineaVenta::articulo(LineaVenta &l, const QString &codigo)
{
    l.codbar = codigo;
    if (codigo.isEmpty() || codigo.startsWith(QLatin1Char('?'))) return Resultado::Hecho;
    l.descripcion.clear();
    l.unidad.clear();
    l.dto1 = l.dto2 = l.dto3 = 0;
    const ServiciosVenta::Articulo a = m_s.valide(codigo);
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
    m_s.impuestos(l.articulo, l.ivaporc, l.consumo);
    m_digitoPrecio = m_s.redondeo(l.articulo, l.lista);
    if (m_o.exento) l.ivaporc = 0;
    if (l.cantidad != 0) l.consumo = fijo(l.consumo * l.cantidad * l.factor);
    const QList<int> listas = m_s.listas(l.articulo);
    if (!listas.isEmpty()) {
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

ReglasLineaVenta::Resultado ReglasLineaVenta::cantidad(LineaVenta &l, double q)
{
    l.cantidad = q;
    if (m_guardaCantidad) return Resultado::Hecho;
    m_guardaCantidad = true;
    m_abandonado = false;
    if (l.cantidad != 0) {
        if (l.cantidad < 0 && !m_o.negativos) {
            mensaje_(QStringLiteral("La cantidad no puede ser negativa."));
            l.cantidad = 0;
        } else {
            m_s.impuestos(l.articulo, l.ivaporc, l.consumo);
            m_digitoPrecio = m_s.redondeo(l.articulo, l.lista);
            double p = m_s.precio(l.articulo, l.unidad, l.lista, l.consumo, l.cantidad);
            if (m_o.exento && m_o.iva_incluido) {
                m_s.impuestos(l.articulo, l.ivaporc, l.consumo);
                p = fijo(p / (1 + l.ivaporc / 100.0));
            }
            if (m_o.exento) l.ivaporc = 0;
            l.precio = fijo(p);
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

ReglasLineaVenta::Resultado ReglasLineaVenta::precio(LineaVenta &l, double p)
{
    m_abandonado = false;
    fije_precio(l, p);
    return m_abandonado ? Resultado::Abandonado : Resultado::Hecho;
}

void ReglasLineaVenta::regla_precio(LineaVenta &l)
{
    if (l.precio == 0 || m_guardaLimite) return;
    // A limit written back runs the rule once more; no deeper.
    if (m_profundidadPrecio > 1) return;
    ++m_profundidadPrecio;
    const double v = m_s.tarifa_iva(l.articulo);
    if (m_o.politica_costo == QLatin1String("NO")) {
        double m = fijo(m_s.minimo(l.articulo, l.unidad) / trm());
        if (m_o.exento && m_o.iva_incluido) m = fijo(m / (1 + v / 100.0));
        if (l.precio < m) {
            mensaje_(QStringLiteral("Precio menor que el mínimo."));
            fije_precio(l, m);
        }
        const double maximo = m_s.maximo(l.articulo, l.unidad);
        if (maximo != 0) {
            double M = fijo(maximo / trm());
            if (m_o.exento && m_o.iva_incluido) M = fijo(M / (1 + v / 100.0));
            M = redondee_precio(M, m_digitoPrecio);
            if (l.precio > M) {
                mensaje_(QStringLiteral("Precio mayor que el máximo."));
                fije_precio(l, M);
            }
        }
    }
    if (m_o.precio_menor_lista != QLatin1String("SI")) {
        int referencia = 0;
        if (m_o.precio_menor_lista == QLatin1String("NO")) {
            referencia = l.lista;
            if (referencia == 0) {
                mensaje_(QStringLiteral("Seleccione una lista de precios para verificar precio."));
                l.precio = 0;
                --m_profundidadPrecio;
                return;
            }
        } else {
            referencia = m_o.precio_menor_lista.trimmed().toInt();
        }
        const double consumo = l.consumo;
        double L = m_s.precio(l.articulo, l.unidad, referencia, l.consumo, l.cantidad);
        m_s.impuestos(l.articulo, l.ivaporc, l.consumo);
        m_digitoPrecio = m_s.redondeo(l.articulo, l.lista);
        if (m_o.exento && m_o.iva_incluido) {
            L = redondee_precio(sin_iva_exento(L, l.factor, l.consumo, l.ivaporc), m_digitoPrecio);
            l.ivaporc = 0;
        }
        if (m_o.exento) l.ivaporc = 0;
        if (l.precio < L) {
            mensaje_(QStringLiteral("Precio menor al de lista de precios."));
            l.precio = fijo(L);
            if (l.cantidad != 0) l.consumo = fijo(l.consumo * l.cantidad * l.factor);
        } else {
            l.consumo = consumo;
        }
    }
    --m_profundidadPrecio;
    if (m_profundidadPrecio == 0 && !m_guardaCantidad && !m_sinRecalculo) calcule_item(l);
}

ReglasLineaVenta::Resultado ReglasLineaVenta::descuento(LineaVenta &l, double d)
{
    m_abandonado = false;
    l.dtoporc = d;
    regla_descuento(l);
    if (!m_guardaRellenoDto && !calcule_item(l)) return Resultado::Abandonado;
    return m_abandonado ? Resultado::Abandonado : Resultado::Hecho;
}

void ReglasLineaVenta::regla_descuento(LineaVenta &l)
{
    const double maximo = m_s.descuento_maximo(l.articulo);
    if (l.dtoporc > maximo) l.dtoporc = maximo;
    if (m_o.validar_descuento_cliente == QLatin1String("ITEM") && l.dtoporc > m_o.descuento_maximo_cliente)
        l.dtoporc = m_o.descuento_maximo_cliente;
}

void ReglasLineaVenta::rellene_descuento(double d)
{
    if (m_guardaRellenoDto) return;
    m_guardaRellenoDto = true;
    for (LineaVenta &x : lineas) {
        x.dtoporc = d;
        regla_descuento(x);
        calcule_item(x);
        post(x);
    }
    m_guardaRellenoDto = false;
}

ReglasLineaVenta::Resultado ReglasLineaVenta::descuentos_adicionales(LineaVenta &l, double d1, double d2, double d3)
{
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

void ReglasLineaVenta::regla_lista(LineaVenta &l)
{
    double p = m_s.precio(l.articulo, l.unidad, l.lista, l.consumo, l.cantidad);
    if (m_o.exento) {
        if (m_o.iva_incluido) {
            m_s.impuestos(l.articulo, l.ivaporc, l.consumo);
            m_digitoPrecio = m_s.redondeo(l.articulo, l.lista);
            p = sin_iva_exento(p, l.factor, l.consumo, l.ivaporc);
        }
        l.ivaporc = 0;
    }
    // The price and the surcharge written run the price rule; the recomputation comes last.
    const bool sin = m_sinRecalculo;
    m_sinRecalculo = true;
    fije_precio(l, p);
    fije_precio(l, l.precio * (1 + m_o.recargo / 100.0));
    m_sinRecalculo = sin;
    l.precio_lista = l.precio;
    // Suggested discount.
    const QString s = m_o.sugerir_descuento;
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

bool ReglasLineaVenta::calcule_item(LineaVenta &l)
{
    if (m_guardaLimite) return true;
    const int rt = m_o.digito_totales;
    l.dtomonto = fijo(l.precio * l.dtoporc / 100.0);
    const double G = fijo(l.cantidad * l.precio * (1 - l.dtoporc / 100.0));
    l.dtom1 = redondee_total(G * l.dto1 / 100.0, rt);
    l.dtom2 = redondee_total((G - l.dtom1) * l.dto2 / 100.0, rt);
    l.dtom3 = redondee_total((G - l.dtom1 - l.dtom2) * l.dto3 / 100.0, rt);
    if (l.cantidad != 0)
        l.prneto = redondee_precio(l.precio - l.dtomonto - (l.dtom1 + l.dtom2 + l.dtom3) / l.cantidad, m_digitoPrecio);
    else
        l.prneto = fijo(l.precio * (1 - l.dtoporc / 100.0));
    if (m_o.politica_costo == QLatin1String("NO") && l.prneto != 0) {
        const double v = m_s.tarifa_iva(l.articulo), c = m_s.consumo_articulo(l.articulo);
        double m = fijo(m_s.minimo(l.articulo, l.unidad) / trm());
        if (m_o.exento && m_o.iva_incluido) m = sin_iva_exento(m, l.factor, c, v);
        m = redondee_precio(m, m_digitoPrecio);
        if (l.prneto < m) {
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
    if (m_o.iva_incluido) {
        l.total = Ri(B);
        l.ivamonto = B == 0 ? 0 : Ri((B - l.consumo) * l.ivaporc / (100.0 + l.ivaporc));
    } else if (m_o.impoconsumo_en_base) {
        l.ivamonto = B == 0 ? 0 : Ri((B - l.consumo) * l.ivaporc / 100.0);
        l.total = Ri(B + l.ivamonto);
    } else {
        l.ivamonto = B == 0 ? 0 : Ri(B * l.ivaporc / 100.0);
        l.total = Ri(B + l.ivamonto + l.consumo);
    }
    return true;
}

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
        if (l.rtfte) retencion_acumulada -= *l.rtfte;
        const double base = l.total - l.ivamonto - l.consumo;
        const auto r = m_s.retencion(l.articulo);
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
    l.rtfte.reset();
    for (int i = 0; i < lineas.size(); ++i)
        if (lineas[i].item == l.item) {
            lineas.removeAt(i);
            break;
        }
}

// ---- totals ----------------------------------------------------------------------------------

TotalesVenta TotalesVenta::calcule(const Sumas &s, Encabezado &h, const Claves &k, double &referencia)
{
    TotalesVenta r;
    auto R = [&](double x) { return Tfdm::Redondear(k.digito_totales, x); };
    const double T = s.total, V = s.iva, K = s.consumo;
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
        h.ivamonto = (S - K) != 0 ? R((h.adicional + S - K - h.dtomonto) * V / (S - K)) : 0;
    } else {
        h.ivamonto = R((h.adicional + S) * V / S);
        if (s.hay_dtos) {
            h.dtomonto = s.dtos;
            r.descuento_solo_lectura = true;
            S = S + h.dtomonto;
        } else {
            h.dtomonto = 0;
        }
    }
    S = S - h.dtomonto + h.adicional;
    h.total = R(S + h.ivamonto + h.extra);
    const double B = S - K;
    if (B == 0) return r;
    if (k.retenciones_por_articulo) {
        h.rtftemonto = R(k.retencion_acumulada);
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
    if (baseIca < B) h.rticamonto = R(h.rticaporc * B / 1000.0);
    if ((k.base_rtfte_cliente < B || k.cree_desde_base_rtfte == QLatin1String("NO")) && h.rtcree != 0 && h.rtcreem == 0)
        h.rtcreem = Tfdm::Redondear(0, h.rtcree * B / 100.0);
    double neto = h.total - h.rtftemonto - h.rtivamonto - h.rticamonto;
    if (!(h.fecha.isValid() && k.fecha_autoretenedor_cree.isValid() && h.fecha >= k.fecha_autoretenedor_cree)) neto -= h.rtcreem;
    r.neto_pagar = neto;
    return r;
}

// ---- the article services of the program -------------------------------------------------------

namespace {
QVariant uno(const QString &sql, const QVariantList &p)
{
    return fdm->Velmora.scalar(sql, p);
}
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
    return {numero(r.value(0)), numero(r.value(1))};
}
