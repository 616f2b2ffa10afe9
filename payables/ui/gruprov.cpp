/*
 * Sets up two grid windows on VentanaClasificacion, one for supplier groups and one for banks, by
 * giving the base a catalogue, a window description and matching lists of fields and headings. The
 * groups window adds account handling: a check handed to the catalogue, and a double click that
 * takes row and column to the chart's picker and posts the choice into the dataset behind the
 * grid. The banks window only changes how keys are handled.
 */
#include "payables/ui/gruprov.h"
#include "payables/catalogosacreedores.h"
#include "shell/catalogo.h"
#include "shell/ui/campocuenta.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"

#include <QKeyEvent>

VELMORA_REGISTER_WINDOW(Tfgruprov);
VELMORA_REGISTER_WINDOW(Tfbancos);

// Widths, field names and headings are three lists of twelve entries in the same order, so a
// column added or moved has to change in all three.
Tfgruprov::Tfgruprov(QWidget *parent)
    : VentanaClasificacion(CatalogosAcreedores::grupos(),
                           {"Tfgruprov", "Grupos acreedores", "grupos", {587, 282}, 140, 135, {},
                            {44, 170, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80}},
                           {"GRPR_COD", "GRPR_NOM", "GRPR_CTAPROV", "GRPR_CTARTFTE", "GRPR_CTARTIVA", "GRPR_CTARTICA",
                            "GRPR_CTAANTI", "GRPR_CTAPROVNIIF", "GRPR_CTARFTENIIF", "GRPR_CTARIVANIIF", "GRPR_CTARICANIIF",
                            "GRPR_CTAANTINIIF"},
                           {"Código", "Nombre", "Cta. pagar", "Cta. Retefte", "Cta. ReteIVA", "Cta. Ret. ICA", "Cta.Anticipos",
                            "Cta.pagar Niif", "Cta.Rtfte Niif", "Cta.RtIVA Niif", "Cta.RteICA Niif", "Cta. Anticipo Niif"},
                           parent)
{
    CatalogosAcreedores::revise_cuentas(*m_core, [this](const QString &v) {
        return CampoCuenta::revise(this, v, QString(), false);
    });
    connect(m_grilla, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &i) { elija_cuenta(i.row(), i.column()); });
}

bool Tfgruprov::elija_cuenta(int fila, int columna)
{
    // The grid column is translated to a dataset field first; an invalid index (row or column -1)
    // ends here.
    const int f = m_modelo->fieldOfColumn(columna);
    if (f < 0 || fila < 0) return false;
    ClientDataSet &ds = m_core->ds();
    const QString campo = ds.field(f).name;
    const bool niif = CatalogosAcreedores::cuentas_niif().contains(campo);
    if (!niif && !CatalogosAcreedores::cuentas_locales().contains(campo)) return false;
    // The clicked row must be current before the text is read, or another group's account would be
    // offered and overwritten.
    ds.setRecNo(fila);
    const QString elegida = CampoCuenta::elija(this, niif, ds.text(campo));
    // An empty choice leaves the cell as it was, yet the method still returns true: the result
    // says that the cell is an account, not that it changed.
    if (!elegida.isEmpty() && ds.edit()) {
        ds.setValue(campo, elegida);
        ds.post();
        m_modelo->reset();
    }
    return true;
}

Tfbancos::Tfbancos(QWidget *parent)
    : VentanaClasificacion(CatalogosAcreedores::bancos(), {"Tfbancos", "Bancos", "Bancos", {421, 264}, 120, 120, {}, {60, 220, 110}},
                           {"BANC_COD", "BANC_NOMBRE", "BANC_NIT"}, {"Código", "Nombre", "NIT"}, parent)
{
}

void Tfbancos::keyPressEvent(QKeyEvent *e)
{
    // The mask drops other flags such as the keypad's. Alt+F2 equals Alt alone and is swallowed;
    // Alt+Shift+F2 does not, so it still saves.
    const auto m = e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    if (m == Qt::AltModifier) return;
    switch (e->key()) {
    case Qt::Key_F2: Grabar(); return;
    case Qt::Key_Escape: Salir(); return;
    default: VentanaClasificacion::keyPressEvent(e);
    }
}
