/*
 * Shows asset groups over the subgroups of the current one and lets the user edit them or pick a
 * subgroup. The base window runs both grids on the core of a TGruposActivos; this class adds the
 * columns, the buttons and a delegate that shows the depreciation method by name. A pick goes
 * through fdmcnt, whose chosen group and subgroup are emptied whenever the window becomes active.
 */
#include "accounting/ui/gruposact.h"

#include "accounting/activos.h"
#include "accounting/dmcnt.h"
#include "platform/datasetmodel.h"
#include "platform/windowregistry.h"
#include "shell/catalogo.h"
#include "shell/dm.h"
#include "shell/ui/comunes.h"
#include "shell/ui/ventanas.h"

#include <QComboBox>
#include <QEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfgruposact);

namespace {
// "Tipo Dep.": the method's name shown and chosen for the number 1..5 stored.
class DelegadoMetodo : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Stored numbers start at 1 and the list at 0, so 1 shows the first name. A null or 0 gives
    // index -1, for which value() returns an empty string and the cell stays blank.
    QString displayText(const QVariant &v, const QLocale &) const override
    {
        return TGruposActivos::metodos().value(v.toInt() - 1);
    }
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override
    {
        // A name, not a number: aligned as text.
        QStyledItemDelegate::initStyleOption(o, i);
        o->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
    // The order of the names defines the number saved, so reordering metodos() would change the
    // meaning of stored rows.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *c = new QComboBox(parent);
        c->addItems(TGruposActivos::metodos());
        return c;
    }
    void setEditorData(QWidget *editor, const QModelIndex &i) const override
    {
        // Stored 3 selects index 2, and setModelData turns it back into 3. A null or 0 opens on
        // the first method.
        static_cast<QComboBox *>(editor)->setCurrentIndex(std::max(0, i.data(Qt::EditRole).toInt() - 1));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *m, const QModelIndex &i) const override
    {
        m->setData(i, static_cast<QComboBox *>(editor)->currentIndex() + 1, Qt::EditRole);
    }
};
} // namespace

// The rules object is created here because the base class needs its core before any member of this
// class exists.
Tfgruposact::Tfgruposact(QWidget *parent) : Tfgruposact(new TGruposActivos, parent) {}

Tfgruposact::Tfgruposact(TGruposActivos *gr, QWidget *parent)
    : VentanaMaestroDetalle(&gr->nucleo(),
                            {QStringLiteral("ACGR_ID"), QStringLiteral("ACGR_NOM"), QStringLiteral("ACGR_MESDEP"),
                             QStringLiteral("ACGR_DEP"), QStringLiteral("ACGR_MESDEPN"), QStringLiteral("ACGR_TIPODEP")},
                            {QStringLiteral("Cód."), QStringLiteral("Nombre"), QStringLiteral("Vida"), QStringLiteral("Dep."),
                             QStringLiteral("Vida NIIF"), QStringLiteral("Tipo Dep.")},
                            {QStringLiteral("ACSG_ID"), QStringLiteral("ACSG_NOMBRE")},
                            {QStringLiteral("Cód."), QStringLiteral("Nombre")}, parent),
      m_gr(gr)
{
    // Ownership passes to the window, which deletes the object with its other children.
    m_gr->setParent(this);
    setObjectName(QStringLiteral("Tfgruposact"));
    setWindowTitle(QStringLiteral("Grupos de activos"));
    // A pick by the asset form always closes this window; the flag is taken so no later
    // window sees it.
    fdm->seleccion_modal = false;
    m_vista->columnas_casilla({QStringLiteral("ACGR_DEP")}, true);
    // Column 5 is ACGR_TIPODEP in the field list above; moving that field means moving this index.
    m_grilla->setItemDelegateForColumn(5, new DelegadoMetodo(this));
    m_grilla->setProperty("nombre_archivo", QStringLiteral("GruposActivos"));
    grilla_detalle()->setProperty("nombre_archivo", QStringLiteral("SubgruposActivos"));
    const int anchos[] = {40, 150, 44, 36, 60, 150};
    for (int i = 0; i < 6; ++i) m_grilla->setColumnWidth(i, anchos[i]);
    grilla_detalle()->setColumnWidth(0, 40);
    grilla_detalle()->setColumnWidth(1, 250);
    connect(boton(fila(), QStringLiteral("F2:Modificar"), QStringLiteral("Grabar")), &QPushButton::clicked, this,
            &Tfgruposact::Grabar);
    connect(boton(fila(), QStringLiteral("Selecciona"), QStringLiteral("Selecciona")), &QPushButton::clicked, this,
            &Tfgruposact::Selecciona);
    fila()->addStretch();
    connect(boton(fila(), QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            &Tfgruposact::Salir);
    setFixedSize(540, 415);
    setProperty("tamano_fijo", true);
    setProperty("margen_ancho", 135);
}

// The pick is taken from the detail row first, before cancele touches the data and the window
// closes.
void Tfgruposact::Selecciona()
{
    // A group without subgroups hands back nothing.
    m_gr->elija(fila_detalle());
    m_gr->cancele();
    cierre(this);
}

// Emptying the choice on activation means that leaving without a pick does not hand over an
// earlier one.
bool Tfgruposact::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) {
        fdmcnt->grupo_elegido.clear();
        fdmcnt->subgrupo_elegido.clear();
    }
    return VentanaMaestroDetalle::event(e);
}
