/*
 * Prints a production plan, either with its formula components or as a delivery format. The flags
 * entrega and previos are not read by the constructor but by prefijo, consulta_filas and
 * parametros_filas, so the caller sets them after building the object and before the rows are
 * queried. Line fields are lambdas that choose bold, underline or a blank per row, and two of them
 * query the database through m_conn for each row that has an article.
 */
#include "production/imprplanproduccion.h"

#include "platform/fbconnection.h"
#include "shell/dm.h"

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

// A number of the row, blank when zero.
Valor cifra(const FilaImpresion &f, const char *columna)
{
    // A missing column or a text that is not a number also converts to 0 and so prints blank,
    // while 2.5 prints as a number.
    const double v = f.value(QLatin1String(columna)).toDouble();
    return v == 0 ? Valor::nada() : Valor::numero(v);
}
} // namespace

ImprPlanProduccion::ImprPlanProduccion(FbConnection &conn, qint64 id) : ImpresionInventario(conn, 27, id)
{
    // The program's preview, titled with the report.
    m_variante.vista_propia = true;
    // Without fdm the title stays empty, and then no row is bold.
    if (fdm)
        titulo_ensambles = fdm->configuracion(t("INVENTARIO"), t("ENSAMBLES"),
                                              t("NOMBRE A IMPRIMIR COMO TITULO EN PLAN PARA ENSAMBLES QUE NO SON BASE"));
    const auto T = Valor::Texto;
    cabecera(t("FECHA FINAL"), T, t("FECFIN"));
    cabecera(t("RESPONSABLE"), T, t("RESPONSABLE"));
    const auto l = [this](const char *nombre, const char *columna) { linea(t(nombre), Valor::Texto, t(columna)); };
    l("PRODUCTO BARRAS", "CODBAR");
    l("PRODUCTO UNIDAD", "UNIDAD");
    l("PRODUCTO ITEM", "ITEM");
    l("PRODUCTO OBSERVACION", "OBSITEM");
    l("FORMULA CODIGO", "CODCOMP");
    l("FORMULA UNIDAD", "UNICOMP");
    // The test for an empty title is needed because a row with a blank description would otherwise
    // equal it and print in bold. Both sides are trimmed before they are compared.
    const auto titulo = [this](const FilaImpresion &f) {
        return !titulo_ensambles.isEmpty() && f.value(t("ARTIDES")).toString().trimmed() == titulo_ensambles.trimmed();
    };
    // The helper titulo is captured by copy because it is a local of the constructor, while this
    // lambda is called later; the copy reads titulo_ensambles through this, so a title changed
    // after construction counts.
    linea(t("PRODUCTO ARTICULO"), [titulo](const FilaImpresion &f) {
        Valor v = Valor::txt(f.value(t("ARTICULO")).toString());
        v.negrita = titulo(f);
        return v;
    });
    linea(t("PRODUCTO DESCRIPCION"), [titulo](const FilaImpresion &f) {
        Valor v = Valor::txt(f.value(t("ARTIDES")).toString());
        v.negrita = titulo(f);
        v.subrayado = f.value(t("ESBASE")).toString() == QLatin1String("S");
        return v;
    });
    linea(t("FORMULA DESCRIPCION"), [](const FilaImpresion &f) {
        Valor v = Valor::txt(f.value(t("DESCOMP")).toString());
        v.subrayado = f.value(t("ESENSAMBLE")).toString() == QLatin1String("S");
        return v;
    });
    // The first pair names its type, from which the types of the other entries in the list are
    // deduced.
    for (const auto &[nombre, columna] : {std::pair{"PRODUCTO CANTIDAD", "CANT"}, {"PRODUCTO MERMA", "MERMA"},
                                          {"PRODUCTO PESO", "PESO"}, {"FORMULA CANTIDAD", "CANTCOMP"},
                                          {"FORMULA EXISTENCIA", "EXISTE"}, {"FORMULA FALTANTE", "FALTANTE"}}) {
        // The lambda outlives the loop, so it keeps a plain pointer to the literal, which lasts
        // for the whole run; a structured binding cannot be captured directly before C++20.
        const char *c = columna;
        linea(t(nombre), [c](const FilaImpresion &f) { return cifra(f, c); });
    }
    // The barcode depends on article and unit together, so the same article in two units can print
    // two codes. Rows without an article skip the query.
    linea(t("PRODUCTO ARTICULO BARRAS"), [this](const FilaImpresion &f) {
        if (f.value(t("ARTICULO")).toString().isEmpty()) return Valor::nada();
        return Valor::txt(m_conn.scalar(t("select first 1 coba_cod from barras_articulo where coba_activo = 'S' and "
                                          "arti_cod = ? and coba_unidad = ?"),
                                        {f.value(t("ARTICULO")), f.value(t("UNIDAD"))})
                              .toString());
    });
    linea(t("PRODUCTO DESC. ADICIONAL"), [this](const FilaImpresion &f) {
        if (f.value(t("ARTICULO")).toString().isEmpty()) return Valor::nada();
        return Valor::txt(
            m_conn.scalar(t("select arti_obs from articulo where arti_cod = ?"), {f.value(t("ARTICULO"))}).toString());
    });
}

QString ImprPlanProduccion::prefijo() const
{
    // The delivery format has its own layout, whatever the plan's prefix.
    return entrega ? t("ENTR") : ImpresionInventario::prefijo();
}

QString ImprPlanProduccion::consulta_filas() const
{
    // Both procedures take the same two parameters, so parametros_filas serves either one; a
    // change to one signature has to keep them matched.
    return entrega ? t("SELECT * FROM IMPR_PLANPROD_ENT(?, ?)") : t("SELECT * FROM IMPR_PLANPROD(?, ?)");
}

QVariantList ImprPlanProduccion::parametros_filas() const
{
    // The order follows the question marks of consulta_filas: the plan's id, then "S" or "N" for
    // the previous assemblies.
    return {m_id, previos ? t("S") : t("N")};
}

QString ImprPlanProduccion::titulo() const
{
    const FilaImpresion &f = fila_de(m_filas, 0);
    return t("Orden Inventario  No. ") + f.value(t("PREF")).toString().trimmed() + f.value(t("NUMERO")).toString().trimmed();
}
