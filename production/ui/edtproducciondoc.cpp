/*
 * Shows a saved production receipt, issue or return, chosen by the type number given to the
 * constructor. That number selects both the data definition and the layout before the base is
 * built, and later the grid columns to adjust. The constructor then finds the production order,
 * from the hand-over slot or from the document itself, and places its panel above the document.
 * Keys for functions this view lacks are swallowed before they reach the base.
 */
#include "production/ui/edtproducciondoc.h"

#include "platform/dbgrid.h"
#include "platform/fbconnection.h"
#include "production/ordendocumento.h"
#include "production/produccionent.h"
#include "production/produccionmaterial.h"
#include "production/ui/produccionent.h"
#include "production/ui/produccionsal.h"
#include "shell/dm.h"
#include "stock/dminv.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TVistaDocumento::Definicion definicion(int tipo)
{
    // 20 is the receipt and 28 the issue; any other number is treated as a return, here and in
    // textos().
    return tipo == 20 ? definicion_vista_prodentrada() : tipo == 28 ? definicion_vista_prodsalida() : definicion_vista_proddevolucion();
}

TfedtDocumento::Textos textos(int tipo)
{
    using C = TfedtDocumento::Campo;
    TfedtDocumento::Textos x;
    if (tipo == 20) {
        x.clase = t("Tfproduccionent");
        x.titulo = t("Entradas productos por Ordenes ");
        x.campos = {{t("prefijo"), t("Prefijo: "), t("PRDE_PREF"), C::Texto, 0, 1, 1, 80},
                    {t("numero"), t("Número: "), t("PRDE_NUMERO"), C::Texto, 0, 3, 1, 110},
                    {t("fecha"), t("Fecha:"), t("PRDE_FECHA"), C::Fecha, 0, 5, 1, 100},
                    {t("bodega"), t("Bodega:"), t("PRDE_BODPROD"), C::Bodega, 1, 1, 1, 0},
                    {t("rechazado"), t("Artículo Rechazados:"), t("PRDE_RECHAZADO"), C::Texto, 1, 3, 1, 0},
                    {t("bodrech"), t("Bodega rechazados:"), t("PRDE_BODRECH"), C::Bodega, 1, 5, 1, 0}};
        // The constructor relies on these positions: 0 is the shift, 4 the operator and 5 the
        // warehouse. Moving a column means changing those indexes.
        x.columnas = {t("PREN_TURNO"), t("PREN_CANTOK"), t("PREN_CANTMAL"), t("PREN_UNIDAD"), t("PREN_OPERARIO"),
                      t("BODE_COD"), t("PREN_PESO")};
        x.titulos = {t("Turno"), t("Cant.OK"), t("Cant.Rechz."), t("Unidad"), t("Operario"), t("Bod."), t("Peso")};
        x.anchos = {50, 85, 85, 60, 160, 50, 80};
        x.sumas = {t("PREN_CANTOK"), t("PREN_CANTMAL"), t("PREN_PESO")};
        x.columna_obs = t("PRDE_OBS");
        return x;
    }
    // Issues and returns share one layout and differ in the column prefix: r + "_CANT" gives
    // PRSA_CANT for type 28 and PRDD_CANT for a return.
    const QString r = tipo == 28 ? t("PRSA") : t("PRDD");
    x.clase = tipo == 28 ? t("Tfproduccionsal") : t("Tfproducciondev");
    x.titulo = tipo == 28 ? t("Salidas de materia prima adicionales") : t("Devolución materiales de producción");
    x.campos = {{t("prefijo"), t("Prefijo: "), r + t("_PREF"), C::Texto, 0, 1, 1, 80},
                {t("numero"), t("Número: "), r + t("_NUMERO"), C::Texto, 0, 3, 1, 110},
                {t("fecha"), t("Fecha:"), r + t("_FECHA"), C::Fecha, 0, 5, 1, 100},
                {t("bodega"), t("Bodega:"), r + t("_BODEGA"), C::Bodega, 1, 1, 3, 0}};
    x.columnas = {r + t("_CODBAR"), t("BODE_COD"),    r + t("_CANT"),  r + t("_UNIDAD"),
                  r + t("_LOTE"),   r + t("_COSTO"), r + t("_TOTAL"), r + t("_PESO")};
    x.titulos = {t("Artículo"), t("Bod."), t("Cantidad"), t("Unidad"), t("Lote"), t("Costo"), t("Total"), t("Peso")};
    x.anchos = {120, 50, 85, 60, 100, 95, 105, 80};
    // Returns are left without summed columns.
    if (tipo == 28) x.sumas = {r + t("_TOTAL"), r + t("_PESO")};
    x.columna_obs = r + t("_OBS");
    x.columna_elastica = 3;
    return x;
}
} // namespace

TfedtProduccionDoc::TfedtProduccionDoc(int tipo, QWidget *parent)
    : TfedtDocumento(definicion(tipo), textos(tipo), parent), m_tipo(tipo)
{
    setProperty("margen_alto", 150);
    setProperty("margen_ancho", 140);
    // Posting (or the voucher) is all a saved production document offers besides closing.
    for (const char *b : {"Imprimir", "Rotulos", "ReplicaInv"})
        if (auto *w = findChild<QPushButton *>(t(b))) w->hide();
    // The order's panel, for the order handed over or else the document's own.
    int orden = fdminv ? fdminv->id_produccion().toInt() : 0;
    // The slot is emptied once its value is copied, and before the closed check, so a view that
    // stops early does not leave this order for the next window.
    if (fdminv) fdminv->id_produccion().clear();
    if (cerrada()) return;
    // Zero covers an empty slot, a text that is not a number and a null fdminv; in those cases the
    // document's own PROR_ID decides.
    if (orden == 0) orden = core.encabezado.value(t("PROR_ID")).toInt();
    OrdenDocumento o;
    FbConnection::guarded([&] { o.lea(orden); });
    m_panel = new PanelOrden(this);
    m_panel->muestre(o);
    // Index 1 puts the panel right after the first item of the window's layout.
    if (auto *v = qobject_cast<QVBoxLayout *>(layout())) v->insertWidget(1, m_panel);
    // The warehouse is column 5 in the receipt's list and column 1 in the list shared by issues
    // and returns.
    if (grilla()->model()) grilla()->setColumnHidden(tipo == 20 ? 5 : 1, false);
    if (tipo == 20) {
        // Shifts and operators by their names.
        grilla()->setItemDelegateForColumn(0, new DelegadoNombres(TProduccionEntrada::lea_turnos(), grilla()));
        // The view does not take ownership of a delegate set for a column, so the delegate's
        // lifetime has to be provided for where it is created.
        grilla()->setItemDelegateForColumn(4, new DelegadoNombres(TProduccionEntrada::lea_operarios(), grilla()));
    }
}

void TfedtProduccionDoc::keyPressEvent(QKeyEvent *e)
{
    // No print, labels nor observations box here.
    if (e->modifiers() == Qt::NoModifier && (e->key() == Qt::Key_F2 || e->key() == Qt::Key_F9)) return;
    TfedtDocumento::keyPressEvent(e);
}
