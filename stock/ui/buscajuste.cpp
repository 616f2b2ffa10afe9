/*
 * Sets up the shared document search for stock adjustments: its fields, titles, search options and
 * two extra buttons come from textos_ajuste, and the base class does the searching. The extra
 * buttons compare counts through the core and open the consolidation window.
 */
#include "stock/ui/buscajuste.h"

#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"
#include "stock/ajuste.h"

#include <QFrame>
#include <QRadioButton>

VELMORA_REGISTER_WINDOW(Tfbuscajuste);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfbuscDocumento::Textos textos_ajuste()
{
    TfbuscDocumento::Textos x;
    x.clase = t("Tfbuscajuste");
    x.titulo = t("Búsqueda de ajustes al inventario");
    x.campos = {t("PREF_PRE"),   t("AJUS_NUMERO"), t("AJUS_FECHA"), t("AJUS_CONC"),   t("BODE_COD"),
                t("AJUS_STAND"), t("AJUS_PASADA"), t("AJUSTADO"),   t("AJUS_ANULADO")};
    x.titulos = {t("Prefijo"), t("Número"), t("Fecha"),   t("Concepto"), t("Bodega"),
                 t("Stand"),   t("Pasada"), t("Ajustado"), t("Anulado")};
    // The position of an option is the buscar_por value of the core: 0 number, 1 date, 2 concept,
    // 3 stand.
    x.buscar_por = {t("&Número"), t("&Fecha"), t("Conce&pto"), t("&Stand")};
    x.archivo = t("BuscAjustInv");
    x.casillas = {t("AJUSTADO"), t("AJUS_ANULADO")};
    x.cruces = false;
    x.selecciona = false;
    // The base tries these keys before its own F5, so this action has to continue the annulment
    // itself. The casts hold because only Tfbuscajuste uses these texts.
    x.botones = {{t("F5:Comparar"), t("bComparar"), Qt::Key_F5,
                  [](TfbuscDocumento &w) {
                      // With the reason panel shown, F5 goes on with the annulment.
                      if (w.panel_razon()->isVisible()) w.Continua();
                      else static_cast<Tfbuscajuste &>(w).Comparar();
                  }},
                 {t("F6:Consolidar"), t("bConsolidar"), Qt::Key_F6,
                  [](TfbuscDocumento &w) { static_cast<Tfbuscajuste &>(w).Consolidar(); }}};
    return x;
}
} // namespace

Tfbuscajuste::Tfbuscajuste(QWidget *parent) : TfbuscDocumento(std::make_unique<TBusquedaAjuste>(), textos_ajuste(), parent)
{
    // No "Buscar por " item is chosen at opening (a text then searches the number).
    for (int i = 0; QRadioButton *r = opcion_buscar(i); ++i) {
        // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted
        // for the moment of the change.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
}

void Tfbuscajuste::Comparar()
{
    // The core decides: results other than Imprimir open no window here.
    if (static_cast<TBusquedaAjuste &>(core()).compare() == TBusquedaAjuste::Comparacion::Imprimir)
        Ventanas::abra(t("Tfimprcompajuste"), this, Ventanas::modal());
}

void Tfbuscajuste::Consolidar()
{
    Ventanas::abra(t("Tfconsolajuste"), this);
}
