/*
 * Shows a saved inventory order on the shared document view and adds sending it to the WMS
 * service. The base constructor builds the window from definicion_vista_orden() and
 * textos_orden(). This class then hides the buttons an order does not use, adds its own button and
 * hides the amounts where the right is lacking. Those steps rely on object names and column
 * positions set up by the base, so they must run after it.
 */
#include "stock/ui/edtordenmcia.h"

#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "stock/ordenmcia.h"
#include "stock/ui/capturadocumento.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

VELMORA_REGISTER_WINDOW(Tfedtordenmcia);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfedtDocumento::Textos textos_orden()
{
    using C = TfedtDocumento::Campo;
    TfedtDocumento::Textos x;
    x.clase = t("Tfedtordenmcia");
    x.archivo = t("OrdenMerc");
    x.continua_obs = t("F5:Continuar");
    x.titulo = t("Consulta de ordenes de mercancía");
    x.campos = {{t("prefijo"), t("Prefijo: "), t("PREF_PRE"), C::Texto, 0, 1, 1, 80},
                {t("numero"), t("Número: "), t("ORIN_NUMERO"), C::Texto, 0, 3, 1, 110},
                {t("fecha"), t("Fecha:"), t("ORIN_FECHA"), C::Fecha, 0, 5, 1, 100},
                {t("imptos"), t("Imptos incluídos"), t("ORIN_IMPTOS"), C::Casilla, 0, 6, 1, 0},
                {t("concepto"), t("Concepto:"), t("ORIN_CONC"), C::Texto, 1, 1, 5, 0},
                {t("llegada"), t("Llega:"), t("ORIN_FECLLEGA"), C::Fecha, 1, 7, 1, 100},
                {t("referencia"), t("Referencia:"), t("ORIN_REFER"), C::Texto, 2, 1, 3, 0},
                {t("bodega"), t("Bodega origen:"), t("BODE_COD"), C::Bodega, 3, 1, 3, 0},
                {t("destino"), t("Bodega destino:"), t("ORIN_BODDES"), C::Bodega, 3, 5, 3, 0},
                {t("tercero"), t("Tercero:"), t("ORIN_NOMTERC"), C::Texto, 4, 1, 3, 0},
                {t("nit"), t("NIT:"), t("TERC_NIT"), C::Texto, 4, 5, 1, 0}};
    // Positions count from 0 here: the constructor hides columns 4 to 7 by number, from ORIN_COSTO
    // to ORID_TOTAL. Reordering this list means changing those numbers too, or amounts would show
    // to users without the right.
    x.columnas = {t("ORID_CODBAR"), t("ORID_DESC"), t("ORID_CANT"), t("ORID_UNIDAD"), t("ORIN_COSTO"),
                  t("ORID_DTOPORC"), t("ORID_IVAMONTO"), t("ORID_TOTAL")};
    x.titulos = {t("Artículo"), t("Descripción"), t("Cantidad"), t("Unidad"), t("Costo Unit."),
                 t("% Dto."),   t("IVA"),         t("Total")};
    x.anchos = {110, 260, 75, 55, 95, 60, 80, 100};
    x.sumas = {t("ORID_CANT"), t("ORID_IVAMONTO"), t("ORID_TOTAL")};
    x.columna_obs = t("ORIN_OBS");
    x.columna_elastica = 5;
    return x;
}
} // namespace

Tfedtordenmcia::Tfedtordenmcia(QWidget *parent) : TfedtDocumento(definicion_vista_orden(), textos_orden(), parent)
{
    // A window that refused to open is already closing itself, so nothing is looked up or added.
    if (cerrada()) return;
    // The order is never posted, labelled or copied: those buttons are not its own.
    for (const char *n : {"Contabilidad", "Rotulos", "ReplicaInv"})
        if (auto *b = findChild<QPushButton *>(QLatin1String(n))) b->hide();
    auto *salir = findChild<QPushButton *>(QStringLiteral("Salir"));
    auto *wms = new QPushButton(QStringLiteral("F11:WMS"), this);
    wms->setObjectName(QStringLiteral("Wms"));
    wms->setFocusPolicy(Qt::NoFocus);
    wms->setAutoDefault(false);
    // The button goes one place ahead of the item before Salir: with Salir at index 5 it is
    // inserted at 4, and the old item 4 and Salir each move right. The layout also takes over the
    // parent, from this window to the bar.
    if (salir && salir->parentWidget())
        if (auto *l = qobject_cast<QBoxLayout *>(salir->parentWidget()->layout())) l->insertWidget(l->indexOf(salir) - 1, wms);
    connect(wms, &QPushButton::clicked, this, &Tfedtordenmcia::Wms);
    if (!fdm->valide_acceso(QStringLiteral("INVENTARIO"), 83))
        for (int c : {4, 5, 6, 7}) grilla()->setColumnHidden(c, true);
    // An order with no audit text still shows the bare caption instead of an empty line.
    if (auto *a = findChild<QLabel *>(QStringLiteral("auditoria")))
        if (core.auditoria().isEmpty()) a->setText(QStringLiteral("Registro: "));
}

void Tfedtordenmcia::Wms()
{
    // Works on the order already loaded in core, so nothing is read back from the boxes on screen.
    FbConnection::guarded([this] { VistaOrden::envie(core); });
}

// Hiding the buttons stops only the clicks; without this filter the base would still act on the
// keys. Returning without ignore() leaves the event accepted, so it does not travel on to the
// parent widget, and modifiers are not looked at, so Shift+F9 stops here too.
void Tfedtordenmcia::keyPressEvent(QKeyEvent *e)
{
    // F11 is a button here, and the order has no labels.
    if (e->key() == Qt::Key_F11 || e->key() == Qt::Key_F9) return;
    TfedtDocumento::keyPressEvent(e);
}
