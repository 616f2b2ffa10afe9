/*
 * Builds the window that captures changes of article cost by fitting the general document form to
 * this document. The constructor supplies the save step and the columns, lets the base build the
 * form, then hides what a cost change has no use for. The form and the save step share one object,
 * cambio. Later, the configuration decides whether the negotiation costs show, and a double-click
 * on the grid opens a window chosen by column.
 */
#include "stock/ui/cambcosto.h"

#include "catalog/dmart.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

VELMORA_REGISTER_WINDOW(Tfcambcosto);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfcapturaDocumento::Textos textos_cambcosto()
{
    using C = ColumnaCaptura;
    TfcapturaDocumento::Textos x;
    x.clase = t("Tfcambcosto");
    x.titulo = t("Cambio de costo (Valor Neto Realizable)");
    x.grilla = t("GridCambio");
    x.archivo = t("CambioCostos");
    x.busqueda = t("Búsqueda de cambios de costo");
    x.columnas = {{t("CACD_CODIGO"), t("Artículo"), C::Texto, false},
                  {t("CACD_DESC"), t("Descripción"), C::Texto, true},
                  {t("CACD_UNIDAD"), t("Unidad"), C::Texto, true},
                  {t("CACD_COSTOANT"), t("Costo Anterior"), C::Numero, true},
                  {t("CACD_COSTONVO"), t("Nuevo costo"), C::Numero, false},
                  {t("CACD_COSTONANT"), t("Costo NIIF Ant."), C::Numero, true},
                  {t("CACD_COSTONNVO"), t("Costo NIIF Nvo."), C::Numero, false},
                  {t("CACD_COSTONEGA"), t("Costo Neg. Ant."), C::Numero, true},
                  {t("CACD_COSTONEGN"), t("Costo Neg. Nvo."), C::Numero, false}};
    // Nine widths for the nine columns above, matched by position.
    x.anchos = {110, 260, 55, 112, 112, 112, 112, 112, 112};
    return x;
}
} // namespace

Tfcambcosto::Tfcambcosto(QWidget *parent) : TfcapturaDocumento(parent)
{
    // The lambda ignores its arguments and saves cambio itself. Capturing this means estado is
    // read at the moment of saving, not at construction.
    grabe = [this](TCapturaDocumento &, TLineasDocumento &) {
        TGrabacionCambioCosto g(cambio);
        g.estado = estado;
        return g.grabe();
    };
    // Addresses are passed, not copies, so what the form edits is what TGrabacionCambioCosto later
    // saves.
    construya({&cambio.doc, &cambio.reglas, &cambio.lineas, &cambio.config}, textos_cambcosto());
    setProperty("margen_ancho", 140);
    // When building has left the window closing, the adjustments below are skipped.
    if (cerrando()) return;
    // The document has no warehouse, third party nor reference: their rows of the header and the
    // line's warehouse and last purchase go.
    for (QWidget *w : {static_cast<QWidget *>(m_bodega), static_cast<QWidget *>(m_nomTercero), static_cast<QWidget *>(m_nit),
                       static_cast<QWidget *>(m_referencia), static_cast<QWidget *>(m_nomBodega),
                       static_cast<QWidget *>(m_ultCompra)})
        w->hide();
    // Labels are found by their exact displayed text, so a caption changed in the base form must
    // be changed here too or its label stays visible.
    const QStringList rotulos{t("Bodega:"), t("Tercero:"), t("NIT:"), t("Referencia:"), t("Ult.Compra:")};
    for (QLabel *l : findChildren<QLabel *>())
        if (rotulos.contains(l->text())) l->hide();
        else if (l->text() == QLatin1String("Obs:")) l->setText(t("Observacion:"));
    for (QToolButton *b : findChildren<QToolButton *>())
        if (b->toolTip() == QLatin1String("Bodegas") || b->toolTip() == QLatin1String("Terceros")) b->hide();
}

void Tfcambcosto::aplique_configuracion()
{
    TfcapturaDocumento::aplique_configuracion();
    // The negotiation costs only from the configured date.
    for (const char *c : {"CACD_COSTONEGA", "CACD_COSTONEGN"}) {
        // A negative index means the model lacks the column, so there is nothing to hide.
        const int i = m_modelo->columna(QString::fromLatin1(c));
        if (i >= 0) m_grid->setColumnHidden(i, !cambio.config.negociacion);
    }
}

bool Tfcambcosto::doble_clic(QWidget *w)
{
    // An item view receives its mouse events through the viewport, not through the grid widget
    // itself.
    if (w != m_grid->viewport()) return false;
    const QModelIndex i = m_grid->currentIndex();
    const QString campo = i.isValid() ? m_modelo->campo(i.column()) : QString();
    // With no valid cell, the field name and the code stay empty.
    const std::optional<QVariantMap> l = i.isValid() ? linea_en(i.row()) : std::nullopt;
    const QString codigo = l ? l->value(m_reglas->col.articulo).toString() : QString();
    // The description and unit search the article like its code; the local and NIIF costs show
    // the article's stock; the negotiation costs do nothing.
    if (campo == m_reglas->col.descripcion || campo == m_reglas->col.unidad) {
        // A line without a code still opens the search, leaving the earlier selected article
        // untouched.
        if (!codigo.isEmpty()) fdm->articulo_seleccionado = codigo;
        m_grillaEnfocada = true;
        abra(QStringLiteral("TFBuscarti"));
        return true;
    }
    // This test must precede the next one: CACD_COSTONEGA also starts with CACD_COSTO and would
    // open the stock window. CACD_COSTONANT fails here and passes there.
    if (campo.startsWith(QLatin1String("CACD_COSTONEG"))) return true;
    if (campo.startsWith(QLatin1String("CACD_COSTO"))) {
        if (!codigo.isEmpty()) {
            fdm->articulo_consulta = codigo;
            // Clears a warehouse left from an earlier query before the stock window opens.
            fdmart->bodega_existencia.clear();
            abra(QStringLiteral("TFExistencias"));
        }
        return true;
    }
    return false;
}
