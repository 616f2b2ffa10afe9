/*
 * Edits the prefixes and current numbers of the inventory document types, showing one type at a
 * time. The rows pass from m_vista through the proxy m_filtro to the grid, and elija() sets the
 * proxy to the type chosen in the combo. Before switching, elija() posts the row in progress, so
 * edits made under one type stay in the dataset while another is shown. Delegates, widths and the
 * filter refer to columns by position, so they depend on the order of the field list given to the
 * base class.
 */
#include "stock/ui/consecut.h"

#include "shell/catalogo.h"
#include "shell/ui/comunes.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"
#include "stock/consecut.h"
#include "stock/ui/bodegas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(TFConsecut);

namespace {
// The current number: up to eight digits, nothing else can be typed.
class DelegadoConsecutivo : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *e = new QLineEdit(parent);
        e->setFrame(false);
        e->setMaxLength(8);
        // The pattern also accepts an empty text, so the number can be cleared. The validator is a
        // child of the editor and is deleted with it.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), e));
        return e;
    }
};
} // namespace

// The base class is built before m_tipo receives its 0, so during that construction only the
// address of m_tipo may be used, not its value.
TFConsecut::TFConsecut(QWidget *parent)
    : VentanaCatalogo(TConsecut::prefijos(&m_tipo),
                      {"TIDO_COD", "PREF_PRE", "PREF_ACTUAL", "PREF_AUTO", "PREF_IVAINC", "PREF_PROY", "PREF_CENTRO", "TICO_COD",
                       "SUCU_ID", "PREF_ACTIVO"},
                      {"Tipo", "Prefijo", "Num. Actual", "Autom.", "Imp.incl.", "Centro", "Subc", "Tipocom", "Agencia", "Act."},
                      parent)
{
    setObjectName(QStringLiteral("TFConsecut"));
    setWindowTitle(QStringLiteral("Registro de consecutivos"));
    m_grilla->setProperty("nombre_archivo", QStringLiteral("Consecut"));
    m_vista->columnas_casilla({"PREF_AUTO", "PREF_IVAINC", "PREF_ACTIVO"}, true);

    auto *cab = new QWidget(this);
    auto *h = new QHBoxLayout(cab);
    h->setContentsMargins(6, 4, 6, 4);
    h->addWidget(new QLabel(QStringLiteral("Documento:"), cab));
    m_documento = new QComboBox(cab);
    m_documento->setObjectName(QStringLiteral("documento"));
    for (const auto &[codigo, nombre] : TConsecut::tipos()) m_documento->addItem(nombre, codigo);
    h->addWidget(m_documento, 1);
    auto *filtros = new QCheckBox(QStringLiteral("Habilitar filtros"), cab);
    filtros->setObjectName(QStringLiteral("filtros"));
    h->addWidget(filtros);
    connect(filtros, &QCheckBox::toggled, m_grilla, &DbGrid::setFiltrosVisibles);
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, cab);

    // The grid shows the chosen type's rows only; the model keeps them all.
    m_filtro = new QSortFilterProxyModel(this);
    m_filtro->setSourceModel(m_vista);
    // Column 0 is TIDO_COD. It is hidden in the grid but has to stay in the model, because the
    // proxy compares it with the chosen type.
    m_filtro->setFilterKeyColumn(0);
    m_grilla->setVista(m_filtro);
    m_grilla->setColumnHidden(0, true);

    m_grilla->setItemDelegateForColumn(2, new DelegadoConsecutivo(m_grilla));
    ClientDataSet &ds = m_core->ds();
    // Wraps a list of codes read once, here, and kept by value: columns 5, 7 and 8 offer the same
    // codes on each row for as long as the window lives.
    const auto fijos = [](TConsecut::Codigos c) { return [c](const QModelIndex &) { return c; }; };
    m_grilla->setItemDelegateForColumn(5, new DelegadoCodigos(fijos(TConsecut::proyectos()), false, m_grilla));
    // The cost centres of the row's own project.
    m_grilla->setItemDelegateForColumn(6, new DelegadoCodigos(
                                              [this, &ds](const QModelIndex &i) {
                                                  // The grid index is translated to a dataset row
                                                  // first, because filtering makes the two differ. An
                                                  // index without a row gets an empty list. The
                                                  // project is looked up on each call, so each row
                                                  // gets the centres of its own project.
                                                  const int d = m_grilla->filaDatos(i);
                                                  if (d < 0) return TConsecut::Codigos();
                                                  return TConsecut::centros(
                                                      ds.rowValue(d, ds.fieldIndex(QStringLiteral("PREF_PROY"))).toString().trimmed());
                                              },
                                              false, m_grilla));
    m_grilla->setItemDelegateForColumn(7, new DelegadoCodigos(fijos(TConsecut::comprobantes()), true, m_grilla));
    m_grilla->setItemDelegateForColumn(8, new DelegadoCodigos(fijos(TConsecut::sucursales()), true, m_grilla));

    connect(boton(fila(), QStringLiteral("F2: Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this,
            &VentanaCatalogo::Grabar);
    fila()->addStretch();
    connect(boton(fila(), QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            &VentanaCatalogo::Salir);
    const int anchos[] = {0, 50, 76, 46, 56, 50, 44, 90, 90, 34};
    // The 0 in anchos only holds the place of the hidden column, so index and column agree:
    // anchos[2], 76, is the width of PREF_ACTUAL.
    for (int i = 1; i < 10; ++i) m_grilla->setColumnWidth(i, anchos[i]);
    connect(m_documento, &QComboBox::currentIndexChanged, this, &TFConsecut::elija);
    elija(m_documento->currentIndex());
    setFixedSize(640, 345);
    setProperty("tamano_fijo", true);
    setProperty("margen_alto", 140);
    setProperty("margen_ancho", 135);
}

void TFConsecut::elija(int indice)
{
    if (indice < 0) return;
    ClientDataSet &ds = m_core->ds();
    if (ds.state() == ClientDataSet::Edit || ds.state() == ClientDataSet::Insert) ds.post();
    m_core->descarte_sin_clave();
    m_modelo->reset();
    // Changed only after the post, the discard and the reset, because the catalog was given the
    // address of m_tipo and would see the new type at once.
    m_tipo = m_documento->itemData(indice).toInt();
    // The anchors demand the whole value: type 1 gives ^1$, which does not let 11 or 21 through.
    m_filtro->setFilterRegularExpression(
        QRegularExpression(QStringLiteral("^%1$").arg(QRegularExpression::escape(QString::number(m_tipo)))));
    // The cursor goes to column 1 because column 0 is hidden.
    if (m_grilla->model()->rowCount() > 0) m_grilla->setCurrentIndex(m_grilla->model()->index(0, 1));
}

void TFConsecut::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() == Qt::ShiftModifier && e->key() == Qt::Key_F12) {
        m_documento->setFocus();
        return;
    }
    VentanaCatalogo::keyPressEvent(e);
}
