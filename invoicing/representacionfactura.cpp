/*
 * Builds a callable that renders a stored invoice to a PDF. On each call it loads the invoice
 * afresh, chooses a layout prefix, checks that FORMATOS holds that layout and prints with it.
 */
#include "invoicing/representacionfactura.h"
#include "invoicing/imprfactura.h"
#include "shell/dm.h"

namespace RepresentacionFactura {

std::function<bool(const QString &pdf)> gancho(qint64 id, bool extranjera)
{
    // The id and currency flag are captured by value, so the callable stays valid after gancho
    // returns.
    return [id, extranjera](const QString &pdf) {
        auto conf = [](const char *p) {
            return fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), QLatin1String(p));
        };
        ImprFactura f(fdm->Velmora, id);
        f.extranjera = extranjera;
        f.descuentos_adicionales = conf("COLUMNAS DE DESCUENTO POR ITEM ADICIONALES") == QLatin1String("SI");
        f.cargue(ImprFactura::clausula_orden(conf("ORDENAR ITEMS POR CODIGO DE ARTICULO")));
        if (!f.existe()) return false;
        QString prefijo =
            f.prefijo_formato(false, conf("SELECCIONAR FORMATO DE IMPRESION SEGUN NUMERO DE ITEMS") == QLatin1String("SI"));
        // The electronic layout replaces only the prefix's own layout; a different choice made by
        // prefijo_formato is kept.
        if (prefijo == f.prefijo()) {
            // The electronic layout of the prefix, when one is marked for it.
            const QString fe = fdm->Velmora
                                   .scalar(QStringLiteral("SELECT FIRST 1 PREF_PRE FROM FORMATOS WHERE TIDO_COD = 31 AND FORM_PREFFE = ?"),
                                           {f.prefijo()})
                                   .toString()
                                   .trimmed();
            if (!fe.isEmpty()) prefijo = fe;
        }
        if (prefijo.isEmpty() ||
            fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM FORMATOS WHERE TIDO_COD = 31 AND PREF_PRE = ?"), {prefijo}).toInt() == 0)
            return false;
        // Any result other than Impreso, such as a cancelled print, is reported as false.
        return f.imprima(prefijo, pdf) == TrabajoImpresion::Impreso;
    };
}

} // namespace RepresentacionFactura
