/*
 * Sets up the catalog window of import expense types and adds two things to it: handing a chosen
 * code back, and picking accounts from the chart. The base class receives the catalog, its fields
 * and titles; the constructor then adds account checks and code lists to single columns. When the
 * window serves as a picker, the result travels through fdmimport, the same object that carried
 * the request. A double click is resolved from shown column to field name, and the field's place
 * in kCamposTipos decides between picking the row and opening the chart.
 */
#include "purchases/ui/tipogtos.h"

#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/windowregistry.h"
#include "purchases/dmimport.h"
#include "purchases/tipogtos.h"
#include "shell/catalogo.h"
#include "shell/ui/campocuenta.h"
#include "shell/ui/comunes.h"
#include "shell/ui/ventanas.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>

VELMORA_REGISTER_WINDOW(TFtipogtos);

using namespace Ventanas;

namespace {
// This list and the titles below run in parallel, ten entries each. The order also matters to
// doble_clic(), which treats the first six fields as the ones that pick a row.
const QStringList kCamposTipos{"TIGI_COD",  "TIGI_NOMBRE", "TIGI_TIPO",     "TIGI_LIQUIDACION", "TIGI_TIPODOC",
                          "TIGI_APLICAIMPTOS", "TIGI_PREF", "TIGI_CTACONTA", "TIGI_CTAGASTO", "TIGI_INTERFAZ"};
const QStringList kTitulosTipos{"Código", "Nombre", "Clasificación", "Liquidación", "Tipo documento.",
                           "Imptos", "Pref,",  "Cuenta pagar",  "Cuenta gasto", "Interfaz"};
} // namespace

TFtipogtos::TFtipogtos(QWidget *parent) : VentanaCatalogo(TiposGasto::catalogo(), kCamposTipos, kTitulosTipos, parent)
{
    setObjectName(QStringLiteral("TFtipogtos"));
    setWindowTitle(QStringLiteral("Clasificación de gastos"));
    if (fdmimport) {
        // The request is good for one window: it is copied and cleared at once, so the next
        // opening from a menu does not behave as a picker.
        m_selector = fdmimport->elegir_tipo_gasto;
        fdmimport->elegir_tipo_gasto = false;
    }
    m_grilla->setProperty("nombre_archivo", QStringLiteral("Tiposgasto"));
    m_vista->columnas_casilla({QStringLiteral("TIGI_APLICAIMPTOS")}, true);
    habilite_pegar();
    // Typed accounts: "?..." opens the chart's picker, an account the chart refuses is cleared.
    m_core->revise_columnas({QStringLiteral("TIGI_CTACONTA"), QStringLiteral("TIGI_CTAGASTO")},
                            [this](const QString &v) { return CampoCuenta::revise(this, v, QString(), false); });
    // The delegate asks for its options cell by cell; this wraps a fixed list in a function that
    // ignores the cell.
    const auto fijos = [](TiposGasto::Opciones o) { return [o](const QModelIndex &) { return o; }; };
    const auto columna = [&](const QString &campo, DelegadoCodigos::Lista l) {
        // The column is found by its dataset field and not by a fixed position, so it holds if the
        // shown columns are arranged differently. The grid is the delegate's parent because
        // setItemDelegateForColumn() does not take ownership.
        const int f = m_core->ds().fieldIndex(campo);
        for (int c = 0; c < m_modelo->columnCount(); ++c)
            if (m_modelo->fieldOfColumn(c) == f) m_grilla->setItemDelegateForColumn(c, new DelegadoCodigos(l, true, m_grilla));
    };
    columna(QStringLiteral("TIGI_TIPO"), fijos(TiposGasto::clasificaciones()));
    columna(QStringLiteral("TIGI_LIQUIDACION"), fijos(TiposGasto::liquidaciones()));
    columna(QStringLiteral("TIGI_TIPODOC"), fijos(TiposGasto::tipos_documento()));
    columna(QStringLiteral("TIGI_INTERFAZ"), fijos(TiposGasto::interfaces()));
    // The double click picks or opens the chart; it does not open the cell's editor.
    m_grilla->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    connect(m_grilla, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { doble_clic(i.column()); });

    connect(boton(fila(), QStringLiteral("F2: Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this, &VentanaCatalogo::Grabar);
    connect(boton(fila(), QStringLiteral("Esc:Cancelar"), QStringLiteral("Salir")), &QPushButton::clicked, this, &VentanaCatalogo::Salir);
    QPushButton *sel = boton(fila(), QStringLiteral("Enter:Seleccionar"), QStringLiteral("Seleccionar"));
    connect(sel, &QPushButton::clicked, this, &TFtipogtos::Selecciona);
    fila()->addStretch();
    dimensione_hija(this, 320, 500);
    m_grilla->setColumnWidth(1, 200);
}

void TFtipogtos::Selecciona()
{
    const int f = m_grilla->filaActual();
    // Without a current row, or with one past the last record, nothing is picked and the window
    // stays open. The same happens below for a row whose code is still blank.
    if (f < 0 || f >= m_core->ds().recordCount()) return;
    m_core->ds().setRecNo(f);
    const QString codigo = m_core->ds().text(QStringLiteral("TIGI_COD")).trimmed();
    if (codigo.isEmpty()) return;
    // The code is handed over before cancele() and cierre() end the work on the dataset and the
    // window.
    if (fdmimport) fdmimport->tipo_gasto_elegido = codigo;
    m_core->cancele();
    cierre(this);
}

void TFtipogtos::doble_clic(int columna)
{
    if (columna < 0 || columna >= m_modelo->columnCount()) return;
    const QString campo = m_core->ds().field(m_modelo->fieldOfColumn(columna)).name;
    const int pos = kCamposTipos.indexOf(campo);
    // Positions 0 to 5 run from TIGI_COD to TIGI_APLICAIMPTOS; TIGI_PREF is 6 and goes on to the
    // chart.
    if (pos >= 0 && pos < 6) {
        // Only a picker hands the code back; opened from a menu the double click does nothing.
        if (m_selector) Selecciona();
        return;
    }
    // From "Pref," on, the row goes into edit and the chart opens; only the two account columns
    // start it at their account and take the one chosen.
    const bool cuenta = campo == QLatin1String("TIGI_CTACONTA") || campo == QLatin1String("TIGI_CTAGASTO");
    const int f = m_grilla->filaActual();
    if (f < 0 || f >= m_core->ds().recordCount()) return;
    m_core->ds().setRecNo(f);
    // Only a row at rest is put into edit; one already being edited or inserted carries on with
    // its pending values.
    if (m_core->ds().state() == ClientDataSet::Browse) m_core->ds().edit();
    const QString elegida = CampoCuenta::elija(this, false, cuenta ? m_core->ds().text(campo).trimmed() : QString());
    // For the other columns the chart is only consulted. An empty answer, as when nothing is
    // chosen, also ends here, before any value is written or posted.
    if (!cuenta || elegida.isEmpty()) return;
    // The state is tested again after the picker, because setValue() needs the row in edit.
    if (m_core->ds().state() == ClientDataSet::Browse) m_core->ds().edit();
    m_core->ds().setValue(campo, elegida);
    m_core->ds().post();
    m_grilla->refresque();
}
