/*
 * Shows one saved assembly on the shared document view, with its layout supplied by
 * textos_ensamble(). The constructor reroutes printing through an option check, adds the WMS
 * button, and then, for a view that is not closed, prepares the grid and replaces the stored codes
 * of operator, machine, shift and remnant with names. Those steps work on the document that the
 * base holds in core, which is also what Wms() sends.
 */
#include "production/ui/edtensambles.h"
#include "production/lecturasproduccion.h"

#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "production/ensamble.h"
#include "shell/dm.h"
#include "shell/menus.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

VELMORA_REGISTER_WINDOW(Tfedtensambles);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfedtDocumento::Textos textos_ensamble()
{
    using C = TfedtDocumento::Campo;
    TfedtDocumento::Textos x;
    x.clase = t("Tfedtensambles");
    x.titulo = t("Ensamble de productos");
    // The first text of an entry is the name by which the constructor later finds the box, so
    // renaming "operario", "maquina", "turno" or "desc_sobrante" here means renaming it there.
    // "desc_sobrante" is bound to the same code column as "sobrante" until its text is replaced by
    // the name.
    x.campos = {{t("prefijo"), t("Prefijo: "), t("PREF_PRE"), C::Texto, 0, 1, 1, 80},
                {t("numero"), t("Número: "), t("ENSA_NUMERO"), C::Texto, 0, 3, 1, 110},
                {t("fecha"), t("Fecha:"), t("ENSA_FECHA"), C::Fecha, 0, 5, 1, 100},
                {t("concepto"), t("Concepto:"), t("ENSA_CONC"), C::Texto, 1, 1, 5, 0},
                {t("producto"), t("Producto:"), t("ENSA_CODBAR"), C::Texto, 2, 1, 1, 0},
                {t("descripcion"), t("Descripción:"), t("ENSA_DESC"), C::Texto, 2, 3, 3, 0},
                {t("unidad"), t("Unidad:"), t("ENSA_UNIDAD"), C::Texto, 3, 1, 1, 0},
                {t("cantidad"), t("Cantidad:"), t("ENSA_CANT"), C::Texto, 3, 3, 1, 0},
                {t("bodega"), t("Bodega:"), t("BODE_COD"), C::Bodega, 3, 5, 1, 0},
                {t("lote"), t("Lote:"), t("ENSA_LOTE"), C::Texto, 4, 1, 1, 0},
                {t("peso"), t("Peso:"), t("ENSA_PESO"), C::Texto, 4, 3, 1, 0},
                {t("operario"), t("Operario:"), t("ENSA_OPER"), C::Texto, 5, 1, 1, 0},
                {t("maquina"), t("Máquina:"), t("ENSA_MAQUINA"), C::Texto, 5, 3, 1, 0},
                {t("turno"), t("Turno:"), t("ENSA_TURNO"), C::Texto, 5, 5, 1, 0},
                {t("sobrante"), t("Material sobrante:"), t("ENSA_CODRETAL"), C::Texto, 6, 1, 1, 0},
                {t("desc_sobrante"), t("Descripción:"), t("ENSA_CODRETAL"), C::Texto, 6, 3, 1, 0},
                {t("cant_sobrante"), t("Cantidad:"), t("ENSA_CANTRETAL"), C::Texto, 6, 5, 1, 0}};
    x.columnas = {t("ESDE_ITEM"), t("ESDE_CODBAR"), t("BODE_COD"), t("ESDE_CANT"), t("ESDE_UNIDAD"),
                  t("ESDE_LOTE"), t("ESDE_COSTO"),  t("ESDE_TOTAL"), t("ESDE_PESO")};
    x.titulos = {t("#"), t("Componentes"), t("Bodega"), t("Cantidad"), t("Unidad"), t("Lote"), t("Costo"), t("Total"), t("Peso")};
    x.anchos = {35, 120, 55, 85, 60, 100, 95, 105, 85};
    x.sumas = {t("ESDE_CANT"), t("ESDE_TOTAL"), t("ESDE_PESO")};
    x.columna_obs = t("ENSA_OBS");
    x.columna_elastica = 3;
    return x;
}
} // namespace

Tfedtensambles::Tfedtensambles(QWidget *parent) : TfedtDocumento(definicion_vista_ensamble(), textos_ensamble(), parent)
{
    setProperty("margen_alto", 150);
    setProperty("margen_ancho", 150);
    if (auto *b = findChild<QPushButton *>(t("Imprimir"))) {
        // Removes the earlier connections to this window, so that a click prints through
        // ImprimirEnsamble() alone and cannot get round option 54.
        b->disconnect(this);
        connect(b, &QPushButton::clicked, this, &Tfedtensambles::ImprimirEnsamble);
    }
    if (auto *r = findChild<QPushButton *>(t("Rotulos"))) r->hide();
    if (auto *c = findChild<QPushButton *>(t("Contabilidad")))
        if (auto *lay = qobject_cast<QBoxLayout *>(c->parentWidget()->layout())) {
            // The button goes directly after "Contabilidad": with that one at index 4, it is
            // inserted at 5. It takes no focus, so a click leaves the cursor where it was, and
            // with autoDefault off Enter does not trigger it.
            auto *w = new QPushButton(t("F11:WMS"), c->parentWidget());
            w->setObjectName(t("Wms"));
            w->setFocusPolicy(Qt::NoFocus);
            w->setAutoDefault(false);
            lay->insertWidget(lay->indexOf(c) + 1, w);
            connect(w, &QPushButton::clicked, this, &Tfedtensambles::Wms);
        }
    // The button set-up above applies to a closed view as well; the steps below need the grid and
    // the loaded header.
    if (cerrada()) return;
    // Each component leaves its own warehouse; the lines are seen only with option 53.
    if (grilla()->model()) grilla()->setColumnHidden(2, false);
    if (!fdm->valide_acceso(t("INVENTARIO"), 53)) grilla()->hide();
    // Operator, machine, shift and remnant by their names.
    const ClientDataSet &e = core.encabezado;
    // The order must match the list returned by nombres_ensamble(), because the two are paired by
    // index. If the list is shorter, value(i) yields an empty text and the box is cleared.
    const char *campos[] = {"operario", "maquina", "turno", "desc_sobrante"};
    FbConnection::guarded([&] {
        const QStringList n = LecturasProduccion::nombres_ensamble(e.value(t("ENSA_OPER")), e.value(t("ENSA_MAQUINA")),
                                                                   e.value(t("ENSA_TURNO")), e.value(t("ENSA_CODRETAL")));
        for (int i = 0; i < 4; ++i)
            if (auto *w = findChild<QLineEdit *>(t(campos[i]))) {
                w->setText(n.value(i));
                w->setCursorPosition(0); // a name longer than its box shows its beginning
            }
    });
}

void Tfedtensambles::ImprimirEnsamble()
{
    if (cerrada()) return;
    // A closed view has already returned, so the refusal message appears just for a missing option
    // 54.
    if (!fdm->valide_acceso(t("INVENTARIO"), 54)) {
        dialogs().info(Tmenus::rechazo());
        return;
    }
    Imprimir();
}

void Tfedtensambles::Wms()
{
    if (cerrada()) return;
    FbConnection::guarded([this] { VistaEnsamble::envie(core); });
}

void Tfedtensambles::keyPressEvent(QKeyEvent *e)
{
    // Plain F2 shares the button's path and therefore its option check; other keys, and F2 with a
    // modifier, go on to the base.
    if (e->key() == Qt::Key_F2 && e->modifiers() == Qt::NoModifier) {
        ImprimirEnsamble();
        return;
    }
    TfedtDocumento::keyPressEvent(e);
}
