/*
 * Builds the editable grids behind an article's side windows and reads and writes its three
 * kitchen values. Each grid function creates a CatalogoGrilla from a statement, a table, a key
 * field and the values a new row starts with, then adds its index, parameters and rules before
 * returning it. Where lines are numbered, numere hooks into the grid's new-row event. The kitchen
 * values travel as text: lea_tiempos fills the edit boxes and grabe_tiempos checks all three
 * before it writes one UPDATE.
 */
#include "catalog/lineasarticulo.h"

#include "shell/catalogo.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/digitado.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

#include <QTimer>
#include <cmath>

namespace {
QString tla(const char *s) { return QString::fromUtf8(s); }
} // namespace

// Chains onto the new-row handler the grid already has: that one runs first, then the number is
// set. Replacing it outright would lose whatever it does for a new row.
void LineasArticulo::numere(CatalogoGrilla *grilla, const QString &campo, const QString &sql_mayor, const QVariantList &valores)
{
    auto anterior = grilla->al_nuevo;
    grilla->al_nuevo = [anterior, campo, sql_mayor, valores](ClientDataSet &ds) {
        if (anterior) anterior(ds);
        // An empty table gives NULL, which reads as 0, so the first line becomes 1.
        qlonglong mayor = 0;
        FbConnection::guarded([&] { mayor = fdm->Velmora.scalar(sql_mayor, valores).toLongLong(); });
        const int col = ds.fieldIndex(campo);
        // Rows still unsaved are unknown to the MAX query, so the grid is scanned too. With 4
        // stored and 5 and 6 typed, the next number is 7; without this loop it would be 5 again.
        for (int r = 0; r < ds.recordCount(); ++r) mayor = std::max(mayor, ds.rowValue(r, col).toLongLong());
        ds.setValue(campo, mayor + 1);
    };
}

// The article is supplied twice: as the parameter that selects the existing lines and as the
// starting ARTI_COD of new ones. Without a session object the user is left empty.
CatalogoGrilla *LineasArticulo::alertas(const QString &articulo, QObject *parent)
{
    auto *c = new CatalogoGrilla(tla("TArtiAlerta"), tla("SELECT * FROM ARTICULO_ALERTAS WHERE ARTI_COD = ? ORDER BY ARTI_ITEM"),
                                 tla("ARTICULO_ALERTAS"), tla("ARTI_ITEM"),
                                 {{tla("ARTI_COD"), articulo}, {tla("ARAL_USUARIO"), fdm ? fdm->usuario : QString()}}, parent);
    c->ds().setParams({articulo});
    numere(c, tla("ARTI_ITEM"), tla("SELECT MAX(ARTI_ITEM) FROM ARTICULO_ALERTAS WHERE ARTI_COD = ?"), {articulo});
    return c;
}

// Asks for access option 0 of the module that is running, except that CARTERA is checked against
// INVENTARIO. Call it before saving, since it only answers and stores nothing.
bool LineasArticulo::puede_grabar_alertas()
{
    const QString modulo = fdm->modulo == QLatin1String("CARTERA") ? tla("INVENTARIO") : fdm->modulo;
    if (fdm->valide_acceso(modulo, 0)) return true;
    dialogs().message(DialogService::Information, tla("Acceso no permitido. NO se grabarán los cambios."));
    return false;
}

CatalogoGrilla *LineasArticulo::equivalencias(const QString &articulo, QObject *parent)
{
    auto *c = new CatalogoGrilla(tla("TArtiequiv"), tla("SELECT * FROM ARTICULO_EQUIVALENCIA WHERE ARTI_COD = ? ORDER BY AREQ_ITEM"),
                                 tla("ARTICULO_EQUIVALENCIA"), tla("AREQ_EQUIVALE"), {{tla("ARTI_COD"), articulo}}, parent);
    c->ds().setParams({articulo});
    c->indice({tla("AREQ_ITEM")});
    numere(c, tla("AREQ_ITEM"), tla("SELECT MAX(AREQ_ITEM) FROM ARTICULO_EQUIVALENCIA WHERE ARTI_COD = ?"), {articulo});
    // Both codes are compared trimmed and without regard to case, so " ab1 " counts as the article
    // AB1. Clearing the field changes it again; if that runs this handler once more, the empty
    // text ends it at once.
    c->ds().onFieldChange = [articulo](ClientDataSet &ds, const DsField &f) {
        if (f.name != QLatin1String("AREQ_EQUIVALE")) return;
        const QString v = ds.text(f.name).trimmed();
        if (v.isEmpty() || v.compare(articulo.trimmed(), Qt::CaseInsensitive) != 0) return;
        ds.setValue(f.name, QVariant());
        // Said once the grid's editor has closed (a box inside its commit would close it twice).
        QTimer::singleShot(0, [] {
            dialogs().message(DialogService::Information, tla("El código equivalente no puede ser igual al artículo."));
        });
    };
    return c;
}

// The statement has no article filter, so rows of other articles are shown and can be edited here.
// Lines are not numbered: article, warehouse and day order them.
CatalogoGrilla *LineasArticulo::minimos(const QString &articulo, QObject *parent)
{
    auto *c = new CatalogoGrilla(tla("TArtiCoci"), tla("SELECT * FROM ARTICULO_MINIMOS ORDER BY ARMN_ARTICULO, ARMN_BODEGA, ARMN_DIA"),
                                 tla("ARTICULO_MINIMOS"), tla("ARMN_ARTICULO"), {{tla("ARMN_ARTICULO"), articulo}}, parent);
    c->indice({tla("ARMN_ARTICULO"), tla("ARMN_BODEGA"), tla("ARMN_DIA")});
    c->libres({tla("ARMN_BODEGA"), tla("ARMN_DIA")});
    c->requeridos({tla("ARMN_BODEGA"), tla("ARMN_DIA")});
    return c;
}

CatalogoGrilla *LineasArticulo::operarios(QObject *parent)
{
    auto *c = new CatalogoGrilla(tla("TCocineros"), tla("SELECT * FROM COCINA_OPERARIOS ORDER BY COOP_ID"), tla("COCINA_OPERARIOS"),
                                 tla("COOP_NOMBRE"), {{tla("COOP_ACTIVO"), tla("S")}}, parent);
    c->indice({tla("COOP_ID")});
    numere(c, tla("COOP_ID"), tla("SELECT MAX(COOP_ID) FROM COCINA_OPERARIOS"));
    return c;
}

CatalogoGrilla *LineasArticulo::funciones(QObject *parent)
{
    auto *c = new CatalogoGrilla(tla("TCocinaFunc"), tla("SELECT * FROM COCINA_FUNCIONES ORDER BY COFU_ID"), tla("COCINA_FUNCIONES"),
                                 tla("COFU_NOMBRE"), {{tla("COFU_ACTIVA"), tla("S")}}, parent);
    c->indice({tla("COFU_ID")});
    numere(c, tla("COFU_ID"), tla("SELECT MAX(COFU_ID) FROM COCINA_FUNCIONES"));
    return c;
}

namespace {
QString numero_texto(const QVariant &v)
{
    return v.isNull() ? QString() : Digitado::texto_numero(v.toDouble());
}
} // namespace

// The result starts with "0" for both times and an empty queue, and a value replaces its default
// only when it was read, so a NULL time stays "0" while a NULL queue stays empty.
LineasArticulo::TiemposCocina LineasArticulo::lea_tiempos(const QString &articulo)
{
    TiemposCocina r{tla("0"), tla("0"), QString()};
    FbConnection::guarded([&] {
        const QList<QVariantList> f =
            fdm->Velmora.select(tla("SELECT ARTI_TIEMPOF, ARTI_TIEMPOO, ARTI_COLAC FROM ARTICULO WHERE ARTI_COD = ?"), {articulo});
        if (f.isEmpty()) return;
        if (!f[0].value(0).isNull()) r.fijo = numero_texto(f[0].value(0));
        if (!f[0].value(1).isNull()) r.operario = numero_texto(f[0].value(1));
        r.cola = f[0].value(2).isNull() ? QString() : QString::number(f[0].value(2).toLongLong());
    });
    return r;
}

// With all three texts empty nothing is written and the call still counts as a success, so a
// stored queue stays as it was.
bool LineasArticulo::grabe_tiempos(const QString &articulo, const TiemposCocina &tc)
{
    const QString fijo = tc.fijo.trimmed(), oper = tc.operario.trimmed(), cola = tc.cola.trimmed();
    if (fijo.isEmpty() && oper.isEmpty() && cola.isEmpty()) return true;
    const ValorDigitado vf = Digitado::numero(tla("Tiempo Fijo"), fijo);
    const ValorDigitado vo = Digitado::numero(tla("Tiempo Operario"), oper);
    ValorDigitado vc = Digitado::numero(tla("Cola"), cola);
    if (vc.ok() && !cola.isEmpty()) {
        const double d = vc.valor.toDouble();
        // The queue must be whole and fit a 32-bit integer: 3.5 and 3000000000 are both turned
        // into an error message here. A good value is converted, so it is bound as an integer.
        if (d != std::floor(d) || std::fabs(d) > 2147483647.0)
            vc.mensaje = tla("Cola: \"%1\" no es un número entero.").arg(cola);
        else vc.valor = qlonglong(d);
    }
    // Every text is checked before the statement is built, and the first one refused ends the
    // call, so one bad value cannot leave the others half written.
    for (const ValorDigitado *v : std::initializer_list<const ValorDigitado *>{&vf, &vo, &vc})
        if (!Digitado::acepte(*v)) return false;
    QString sql = tla("UPDATE ARTICULO SET ");
    QVariantList valores;
    if (!fijo.isEmpty()) {
        sql += tla("ARTI_TIEMPOF = ?, ");
        valores << vf.valor;
    }
    if (!oper.isEmpty()) {
        sql += tla("ARTI_TIEMPOO = ?, ");
        valores << vo.valor;
    }
    // The queue is written whenever this point is reached. With a fixed time of 5 and the rest
    // empty the values are 5, NULL and the article, which also clears the stored queue. The values
    // must be appended in the order of the question marks.
    sql += tla("ARTI_COLAC = ? WHERE ARTI_COD = ?");
    valores << (cola.isEmpty() ? QVariant() : vc.valor) << articulo;
    return FbConnection::guarded([&] { fdm->Velmora.execute(sql, valores); });
}
