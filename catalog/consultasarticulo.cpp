/*
 * Supplies the article inquiry windows with lookups, tax figures, date ranges and parsed costs. To
 * open a document, its type is resolved to a window class, the id is left in that type's slot and
 * the caller's function is then run with the class. The tax, price and date functions work on
 * their arguments alone, while the lookups query through fdm.
 */
#include "catalog/consultasarticulo.h"

#include "platform/delimitado.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"

#include <QLocale>
#include <cmath>

namespace ConsultasArticulo {

QString modulo_acceso()
{
    return fdm->modulo == QLatin1String("CARTERA") ? QStringLiteral("INVENTARIO") : fdm->modulo;
}

ImpuestosArticulo impuestos_articulo(const QString &articulo)
{
    const QVariantList a = fdm->Velmora.selectRow(
        QStringLiteral("SELECT A.ARTI_DES, A.ARTI_UNIDAD, COALESCE(T.TAIV_PORC, 0), COALESCE(A.ARTI_CONSUMO, 0) FROM ARTICULO A "
                       "LEFT JOIN TARIFA_IVA T ON T.TAIV_COD = A.TAIV_COD WHERE A.ARTI_COD = ?"),
        {articulo});
    ImpuestosArticulo r;
    r.descripcion = a.value(0).toString();
    r.unidad = a.value(1).toString().trimmed();
    // Columns are read by position. An article without a rate gets 0 from the COALESCE, and an
    // empty result gets the same from value().
    r.iva = a.value(2).toDouble();
    r.consumo = a.value(3).toDouble();
    return r;
}

// The window of a document an article's movements, serials and orders reach, from its kind's
// row; the id goes to the kind's hand-over slot, which the window reads and clears.
QString ventana_documento(int tipo, bool con_importacion)
{
    const TipoDocumento &k = TipoDocumento::de(tipo);
    if (!k.desde_articulo || (tipo == 137 && !con_importacion)) return {};
    return k.ventana_documento();
}

bool abra_documento(int tipo, qint64 id, bool con_importacion, const std::function<void(const QString &)> &abrir)
{
    const QString clase = ventana_documento(tipo, con_importacion);
    if (clase.isEmpty() || id <= 0) return false;
    // The id must be in its slot before `abrir` runs, since the window reads it from there.
    // Without a callback the slot is still filled and the result is true.
    TipoDocumento::de(tipo).entregue(QString::number(id));
    if (abrir) abrir(clase);
    return true;
}

int tipo_de_nombre(const QString &nombre_corto)
{
    if (nombre_corto.trimmed().isEmpty()) return 0;
    // A failed query gives 0, just as an unknown name does.
    return FbConnection::guarded([&] {
        return fdm->Velmora
            .scalar(QStringLiteral("SELECT FIRST 1 TIDO_COD FROM TIPO_DOCUMENTO WHERE TIDO_NOMCORTO = ? ORDER BY TIDO_COD"),
                    {nombre_corto.trimmed()})
            .toInt();
    }).value_or(0);
}

double mas_impuestos(double valor, double iva, double consumo, bool consumo_en_costo)
{
    // With 110, VAT 19 and consumption 10 already in the cost, the base is 100 and the result 119
    // + 10 = 129. With the tax outside the cost it is 130.9 + 10 = 140.9.
    const double base = consumo_en_costo ? valor - consumo : valor;
    return Tfdm::Redondear(-2, base * (1 + iva / 100.0) + consumo);
}

double mas_impuestos_entero(double valor, double iva, double consumo_unidad)
{
    // The consumption tax is added after the rounding and keeps its decimals: 1001 at 19 is
    // 1191.19, rounded to 1191, and 0.5 more gives 1191.5.
    return Tfdm::Redondear(0, valor * (1 + iva / 100.0)) + consumo_unidad;
}

bool lea_precio(const QString &texto, double &valor)
{
    bool ok = false;
    const QString t = texto.trimmed();
    // The workstation's reading comes first, so where "." groups thousands, "1.250" is 1250 and
    // not 1.25. "12.5" is no valid grouping there and falls to the second reading as 12.5.
    valor = QLocale().toDouble(t, &ok);
    if (!ok) valor = t.toDouble(&ok);
    return ok;
}

QPair<QDate, QDate> mes_de(const QDate &fecha)
{
    const QDate ini(fecha.year(), fecha.month(), 1);
    // Going to the next month and back one day handles every month length, leap Februaries
    // included.
    return {ini, ini.addMonths(1).addDays(-1)};
}

QPair<QDate, QDate> rango_ventas_cliente(const QDate &hoy)
{
    // The span is twelve or thirteen months depending on the day. Away from leap years, 31 January
    // starts at 1 February of the year before, but 15 March starts at 1 March.
    return {mes_de(hoy.addDays(-360)).first, mes_de(hoy).second};
}

QList<CostoProveedor> lea_costos(const QByteArray &datos, const std::function<void(qint64)> &progreso)
{
    QList<CostoProveedor> r;
    for (const QStringList &c : Delimitado::lea(datos, ',', 51, 255, progreso)) {
        if (c.value(0).isEmpty() || c.value(1).isEmpty()) continue;
        // Missing trailing fields become empty strings. The cost stays as text so that importe can
        // quote it when it is not a number.
        r.append({c.value(0), c.value(1), c.value(2), c.value(3)});
    }
    return r;
}

} // namespace ConsultasArticulo
