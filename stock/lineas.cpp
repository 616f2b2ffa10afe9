#include "stock/lineas.h"

#include "catalog/dmart.h"
#include "shell/dm.h"
#include "platform/fbconnection.h"

#include <algorithm>
#include <cmath>

namespace {
double f4(double v) { return TfdmArt::fijo4(v); }
double num(const QVariantMap &m, const QString &c) { return m.value(c).toDouble(); }
QString txt(const QVariantMap &m, const QString &c) { return m.value(c).toString(); }
} // namespace

ImportesLinea ImportesLinea::calcule(VarianteImportes variante, const Datos &d)
{
    ImportesLinea r;
    switch (variante) {
    case VarianteImportes::Entrada: {
        const double base = f4(f4(d.costo * d.cantidad) * f4(1 - d.descuento / 100));
        const double base_niif = f4(f4(d.costo_niif * d.cantidad) * f4(1 - d.descuento / 100));
        if (d.impuestos_incluidos) {
            const double gravable = d.consumo_en_costo ? base : f4(base - f4(d.cantidad * d.consumo));
            r.iva = f4(gravable * d.iva / (100 + d.iva));
            r.total = base;
            r.total_niif = base_niif;
        } else {
            r.iva = f4(base * d.iva / 100);
            const double consumo = f4(d.cantidad * d.consumo * d.factor);
            r.total = f4(base + r.iva + consumo);
            r.total_niif = f4(base_niif + r.iva + consumo);
        }
        break;
    }
    }
    return r;
}

ColumnasLinea ColumnasLinea::entrada()
{
    ColumnasLinea c;
    c.item = QStringLiteral("ENDE_ITEM");
    c.codbar = QStringLiteral("ENDE_CODBAR");
    c.articulo = QStringLiteral("ARTI_COD");
    c.descripcion = QStringLiteral("ENDE_DESC");
    c.bodega = QStringLiteral("BODE_COD");
    c.cantidad = QStringLiteral("ENDE_CANT");
    c.unidad = QStringLiteral("ENDE_UNIDAD");
    c.factor = QStringLiteral("ENDE_FACTOR");
    c.lote = QStringLiteral("ENDE_LOTE");
    c.vence = QStringLiteral("LOTE_VENCE");
    c.stand = QStringLiteral("ENDE_STAND");
    c.costo = QStringLiteral("ENDE_COSTO");
    c.costo_niif = QStringLiteral("ENDE_COSTON");
    c.costo_neg = QStringLiteral("ENDE_COSTONEG");
    c.descuento = QStringLiteral("ENDE_DTOPORC");
    c.iva_porc = QStringLiteral("ENDE_IVAPORC");
    c.iva_monto = QStringLiteral("ENDE_IVAMONTO");
    c.consumo = QStringLiteral("ENDE_CONSUMO");
    c.total = QStringLiteral("ENDE_TOTAL");
    c.total_niif = QStringLiteral("ENDE_TOTALN");
    return c;
}

TLineasDocumento::TLineasDocumento(ColumnasLinea columnas, Opciones opciones)
    : col(std::move(columnas)), opc(std::move(opciones))
{
}

double TLineasDocumento::redondee_cantidad(double cantidad, bool admite_decimales)
{
    if (admite_decimales || cantidad == std::floor(cantidad)) return cantidad;
    return std::nearbyint(cantidad); // the default rounding mode sends a half to the even number
}

QString TLineasDocumento::lote_de_codigo(const QString &codigo, bool articulo_lote, bool switch_activo)
{
    return articulo_lote && switch_activo && codigo.size() > 15 ? codigo : QString();
}

double TLineasDocumento::costo_sugerido(const QVariantMap &l, const QDate &fecha) const
{
    const QString a = txt(l, col.articulo), u = txt(l, col.unidad);
    return opc.sugerir_promedio ? fdmart->costo_promedio(a, u, fecha) : fdmart->ultimo_costo(a, u, fecha);
}

TLineasDocumento::Paso TLineasDocumento::paso_articulo(QVariantMap &l, const QDate &fecha, bool imptos, bool &es_lote)
{
    const QString texto = txt(l, col.codbar);
    es_lote = false;
    if (texto.startsWith(QLatin1Char('?'))) {
        fdmart->texto_busqueda = texto.mid(1);
        fdm->articulo_seleccionado = txt(l, col.articulo);
        return Paso::Busqueda;
    }
    QString codigo = txt(l, col.articulo), desc, unidad;
    es_lote = fdmart->valide_articulo(texto, codigo, desc, unidad);
    if (desc.isEmpty()) {
        l.insert(col.codbar, QString());
        es_lote = false;
        return Paso::Desconocido;
    }
    l.insert(col.articulo, codigo);
    l.insert(col.descripcion, desc);
    l.insert(col.unidad, unidad);
    if (fdmart->estado_articulo(codigo) == QLatin1String("I")) {
        fdm->mostrar_advertencia(QStringLiteral("El artículo ") + codigo + QStringLiteral(" está inactivo."));
        l.insert(col.codbar, QString());
        l.insert(col.articulo, QString());
        return Paso::Inactivo;
    }
    if (fdmart->entrada_ensamble_automatico(codigo)) {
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
    if (imptos) {
        costo = costo * (1 + iva / 100);
        if (!opc.consumo_en_costo) costo += factor * consumo;
    } else if (opc.consumo_en_costo) {
        costo -= factor * consumo;
    }
    l.insert(col.costo, f4(costo));
    l.insert(col.costo_niif, f4(costo));
    l.insert(col.costo_neg, f4(costo));
    const QString bodega = txt(l, col.bodega);
    if (!bodega.isEmpty() && es_lote && !fdmart->bodega_lote(bodega)) l.insert(col.lote, QStringLiteral("1"));
    return Paso::Aceptado;
}

void TLineasDocumento::paso_unidad(QVariantMap &l, const QDate &fecha, bool imptos, bool sugerir_costo)
{
    const QString codigo = txt(l, col.articulo);
    QString unidad = txt(l, col.unidad);
    fdmart->valide_unidad(codigo, unidad);
    l.insert(col.unidad, unidad);
    double iva = 0, consumo = 0;
    fdmart->imptos_articulo(codigo, iva, consumo);
    const double factor = fdmart->factor_unidad(codigo, unidad);
    l.insert(col.iva_porc, iva);
    l.insert(col.factor, factor);
    if (sugerir_costo) {
        double costo = costo_sugerido(l, fecha);
        if (imptos) {
            costo = costo * (1 + iva / 100);
            if (!opc.consumo_en_costo) costo += factor * consumo;
        }
        l.insert(col.costo, f4(costo));
        l.insert(col.costo_niif, f4(costo));
        l.insert(col.costo_neg, f4(costo));
    }
    l.insert(col.consumo, f4(consumo * factor));
}

void TLineasDocumento::recalcule(QVariantMap &l, VarianteImportes variante, bool imptos) const
{
    ImportesLinea::Datos d;
    d.cantidad = num(l, col.cantidad);
    d.costo = num(l, col.costo);
    d.costo_niif = num(l, col.costo_niif);
    d.descuento = num(l, col.descuento);
    d.iva = num(l, col.iva_porc);
    d.consumo = num(l, col.consumo);
    d.factor = l.contains(col.factor) ? num(l, col.factor) : 1.0;
    d.impuestos_incluidos = imptos;
    d.consumo_en_costo = opc.consumo_en_costo;
    const ImportesLinea r = ImportesLinea::calcule(variante, d);
    l.insert(col.iva_monto, Tfdm::Redondear(-2, r.iva));
    l.insert(col.total, Tfdm::Redondear(-2, r.total));
    l.insert(col.total_niif, Tfdm::Redondear(-2, r.total_niif));
}

void TLineasDocumento::ajuste_seriales(QList<QVariantMap> &seriales, int tipo, int iddoc, int item,
                                       const QString &articulo, const QString &bodega, double cantidad, double factor,
                                       bool entrada)
{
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

TLineasDocumento::Revision TLineasDocumento::valide_linea(const QVariantMap &l, bool es_lote, bool cargando,
                                                          const std::function<bool(const QString &)> &existe_bodega) const
{
    const auto falla = [](const char *m) { return Revision{false, QString::fromUtf8(m)}; };
    if (txt(l, col.articulo).isEmpty()) return Revision{false, {}}; // cancelled silently
    if (num(l, col.cantidad) == 0) {
        Revision r = falla("No puede dejar la cantidad en cero.");
        r.aceptada = cargando;
        return r;
    }
    if (es_lote && txt(l, col.lote).isEmpty()) return falla("Debe indicar un número de lote para el artículo.");
    if (es_lote && !l.value(col.vence).toDate().isValid()) return falla("Debe indicar la fecha de vencimiento del lote.");
    const QString b = txt(l, col.bodega);
    if (b.isEmpty()) return falla("Debe indicar una bodega para el movimiento.");
    if (existe_bodega && !existe_bodega(b)) return falla("La bodega indicada no existe.");
    return Revision{};
}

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

QString TLineasDocumento::valide_serial(const QList<QVariantMap> &seriales, int fila, const QString &articulo,
                                        const QString &bodega, const QString &serial)
{
    if (serial.isEmpty()) return QString();
    const QVariant existe = fdm->Velmora.scalar(
        QStringLiteral("SELECT FIRST 1 1 FROM SERIALES_ARTICULO WHERE ARTI_COD = ? AND BODE_COD = ? AND "
                       "SEAR_EXISTE = 'S' AND SEAR_COD = ?"),
        {articulo, bodega, serial});
    if (existe.isValid())
        return QStringLiteral("Serial previamente registrado para el artículo ") + articulo +
               QStringLiteral(" en la bodega ") + bodega;
    for (int i = 0; i < seriales.size(); ++i)
        if (i != fila && seriales[i].value(QStringLiteral("SEDO_ARTICULO")).toString() == articulo &&
            seriales[i].value(QStringLiteral("SEDO_SERIAL")).toString() == serial)
            return QStringLiteral("Ya se usó el serial ") + serial + QStringLiteral(" para el artículo ") + articulo +
                   QStringLiteral(" en este documento.");
    return QString();
}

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
