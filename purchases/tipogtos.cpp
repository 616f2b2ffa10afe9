/*
 * Supplies the expense-type grid with its table access and its pick lists. Two lists of letter
 * codes are built in memory on first use and then kept; the other two are read from the database
 * on each call, through one helper that turns rows into pairs.
 */
#include "purchases/tipogtos.h"

#include "platform/fbconnection.h"
#include "shell/catalogo.h"
#include "shell/dm.h"

namespace {
QString texto_tg(const char *s) { return QString::fromUtf8(s); }

TiposGasto::Opciones lea_opciones_tg(const QString &sql)
{
    TiposGasto::Opciones r;
    FbConnection::guarded([&] {
        // Column 0 becomes the key and column 1 the trimmed name, so a query passed in must select
        // the code first.
        for (const QVariantList &f : fdm->Velmora.select(sql)) r.append({f.value(0), f.value(1).toString().trimmed()});
    });
    return r;
}
} // namespace

CatalogoGrilla *TiposGasto::catalogo(QObject *parent)
{
    auto *c = new CatalogoGrilla(texto_tg("TTipoGastos"), texto_tg("SELECT * FROM TIPO_GASTOS_IMPORTACION ORDER BY TIGI_COD"),
                                 texto_tg("TIPO_GASTOS_IMPORTACION"), texto_tg("TIGI_COD"), {{texto_tg("TIGI_APLICAIMPTOS"), texto_tg("N")}}, parent);
    return c;
}

const TiposGasto::Opciones &TiposGasto::clasificaciones()
{
    // Static, so the returned reference stays valid between calls.
    static const Opciones o{{texto_tg("F"), texto_tg("Fletes")}, {texto_tg("S"), texto_tg("Seguros")}, {texto_tg("I"), texto_tg("Impuestos")}, {texto_tg("O"), texto_tg("Otros")}};
    return o;
}

const TiposGasto::Opciones &TiposGasto::liquidaciones()
{
    static const Opciones o{{texto_tg("C"), texto_tg("Cubicaje")}, {texto_tg("P"), texto_tg("Peso")}, {texto_tg("T"), texto_tg("Cantidad")}, {texto_tg("V"), texto_tg("Valor unit.")}};
    return o;
}

TiposGasto::Opciones TiposGasto::tipos_documento()
{
    // Sorted by the long name while the short one is listed.
    return lea_opciones_tg(texto_tg("SELECT TIDO_COD, TIDO_NOMCORTO FROM TIPO_DOCUMENTO WHERE TIDO_COD = 51 OR TIDO_COD = 52 ORDER BY TIDO_NOMLARGO"));
}

TiposGasto::Opciones TiposGasto::interfaces()
{
    return lea_opciones_tg(texto_tg("SELECT INCP_ID, INCP_NOMBRE FROM INTERFAZ_CXPAGAR WHERE (TIDO_COD = 51) OR (TIDO_COD = 52) ORDER BY INCP_ID"));
}
