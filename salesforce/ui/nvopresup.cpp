/*
 * Builds the window that edits one month's budget per salesperson, and a second grid window with
 * the sales history per branch. A PresupuestoVentas object holds the current period and the rows;
 * the window keeps its month and year boxes in step with it in both directions. The arrows move
 * the object first and copy the result into the boxes, while a change typed in a box is passed to
 * the object by reabra. After either path the grid model is reset so that it shows the object's
 * present rows. The copy panel works on the same object and stays hidden until asked for.
 */
#include "salesforce/ui/nvopresup.h"

#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "salesforce/fuerzaventas.h"
#include "shell/ui/ventanas.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfnvopresup);
VELMORA_REGISTER_WINDOW(Tfhistoventas);

namespace {
// The range is a hard limit: the spin box clamps a value set from code as well, so a budget of
// 1999 would be shown as 2000.
QSpinBox *presup_caja_anio(QWidget *padre, const QString &nombre)
{
    auto *s = new QSpinBox(padre);
    s->setObjectName(nombre);
    s->setRange(2000, 2099);
    return s;
}
// The window converts the index into a month with + 1 and back with - 1, so the list must start
// with January at index 0 and have no blank entry.
QComboBox *presup_caja_mes(QWidget *padre, const QString &nombre)
{
    auto *c = new QComboBox(padre);
    c->setObjectName(nombre);
    c->addItems(Presupuesto::meses());
    return c;
}
// The budget's grid for the catalog window, which takes it over; the budget rides along.
CatalogoGrilla *grilla_presupuesto(PresupuestoVentas *p)
{
    // The budget is created inside the argument list of the base constructor, when no member of
    // the window can be assigned yet. Hanging its pointer on the grid lets the constructor body
    // pick it up again.
    p->grilla().setProperty("presupuesto", QVariant::fromValue(static_cast<QObject *>(p)));
    return &p->grilla();
}
} // namespace

Tfnvopresup::Tfnvopresup(QWidget *parent)
    : VentanaCatalogo(grilla_presupuesto(new PresupuestoVentas),
                      {"VEND_COD", "PRVE_VENTA", "PRVE_RECAUDO", "PRVE_PENDIENTE", "PRVE_PENDRECA"},
                      {"Vendedor", "Meta Ventas", "Meta Recaudo", "Pendiente", "Pend.Recaudo"}, parent)
{
    // Reads back the pointer that grilla_presupuesto stored. The static_cast does no checking; it
    // holds because the core is always made by that function here.
    m_p = static_cast<PresupuestoVentas *>(m_core->property("presupuesto").value<QObject *>());
    // The budget was created without a parent; from here on it is destroyed together with the
    // window.
    m_p->setParent(this);
    setObjectName(QStringLiteral("Tfnvopresup"));
    setWindowTitle(QStringLiteral("Nuevo presupuesto"));
    m_grilla->setProperty("nombre_archivo", QStringLiteral("PresptoVtas"));
    // Relies on the base window having a QVBoxLayout: the period row goes in at its top and the
    // copy panel just before its last item.
    auto *lay = qobject_cast<QVBoxLayout *>(layout());

    auto *cab = new QHBoxLayout;
    cab->setContentsMargins(6, 4, 6, 4);
    cab->addWidget(new QLabel(QStringLiteral("Período :"), this));
    auto *antes = new QPushButton(QStringLiteral("<"), this);
    antes->setObjectName(QStringLiteral("mes_anterior"));
    antes->setFixedWidth(30);
    m_mes = presup_caja_mes(this, QStringLiteral("mes"));
    m_anio = presup_caja_anio(this, QStringLiteral("anio"));
    auto *despues = new QPushButton(QStringLiteral(">"), this);
    despues->setObjectName(QStringLiteral("mes_siguiente"));
    despues->setFixedWidth(30);
    // The casts give the braced list a single element type; with three different widget classes
    // the loop could not deduce one.
    for (QWidget *w : {static_cast<QWidget *>(antes), static_cast<QWidget *>(m_mes), static_cast<QWidget *>(m_anio),
                       static_cast<QWidget *>(despues)})
        cab->addWidget(w);
    cab->addStretch();
    lay->insertLayout(0, cab);

    // The copy panel, shown by F5 over the buttons.
    m_copia = new QFrame(this);
    m_copia->setObjectName(QStringLiteral("panel_copia"));
    m_copia->setFrameShape(QFrame::StyledPanel);
    auto *cp = new QHBoxLayout(m_copia);
    cp->addWidget(new QLabel(QStringLiteral("Copiar de:"), m_copia));
    m_anioCopia = presup_caja_anio(m_copia, QStringLiteral("anio_copia"));
    m_mesCopia = presup_caja_mes(m_copia, QStringLiteral("mes_copia"));
    cp->addWidget(m_anioCopia);
    cp->addWidget(m_mesCopia);
    auto *copiar = new QPushButton(QStringLiteral("F2:Copiar"), m_copia);
    copiar->setObjectName(QStringLiteral("Copiar"));
    auto *salir = new QPushButton(QStringLiteral("Esc:Salir"), m_copia);
    salir->setObjectName(QStringLiteral("SalirCopia"));
    cp->addWidget(copiar);
    cp->addWidget(salir);
    // count() - 1 is the index of the last item at this moment. With three items the panel goes in
    // at index 2 and the item that was there moves to 3.
    lay->insertWidget(lay->count() - 1, m_copia);
    m_copia->hide();
    connect(copiar, &QPushButton::clicked, this, &Tfnvopresup::Copiar);
    connect(salir, &QPushButton::clicked, m_copia, &QWidget::hide);

    connect(Ventanas::boton(fila(), QStringLiteral("F2:Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this,
            &VentanaCatalogo::Grabar);
    connect(Ventanas::boton(fila(), QStringLiteral("F5:Copiar"), QStringLiteral("Copia")), &QPushButton::clicked, this,
            &Tfnvopresup::muestre_copia);
    auto *hist = Ventanas::boton(fila(), QStringLiteral("F8:Historico"), QStringLiteral("Historico"));
    connect(hist, &QPushButton::clicked, this, [this] { Ventanas::abra(QStringLiteral("Tfhistoventas"), this); });
    fila()->addStretch();
    connect(Ventanas::boton(fila(), QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            &VentanaCatalogo::Salir);

    // The salesperson's code, chosen from a list of codes and names.
    DelegadoCodigos::Codigos vendedores;
    // The list is read once and copied into the delegate's lambda, which outlives this
    // constructor. A salesperson added while the window is open does not appear in it.
    for (const ParCodigo &v : Presupuesto::vendedores()) vendedores.append({v.codigo, v.nombre});
    auto *vend = new DelegadoCodigos([vendedores](const QModelIndex &) { return vendedores; }, false, m_grilla);
    vend->lista_con_nombre();
    m_grilla->setItemDelegateForColumn(0, vend);
    for (int i = 0; i < 5; ++i) m_grilla->setColumnWidth(i, i == 0 ? 70 : 90);
    // The boxes are filled before their change signals are connected, so opening the window does
    // not set the period a second time.
    muestre_periodo();
    connect(antes, &QPushButton::clicked, this, &Tfnvopresup::anterior);
    connect(despues, &QPushButton::clicked, this, &Tfnvopresup::siguiente);
    connect(m_mes, qOverload<int>(&QComboBox::currentIndexChanged), this, &Tfnvopresup::reabra);
    connect(m_anio, qOverload<int>(&QSpinBox::valueChanged), this, &Tfnvopresup::reabra);
    setFixedSize(480, 354);
    setProperty("margen_alto", 140);
    setProperty("margen_ancho", 125);
}

// Each box fires its own change signal, and m_moviendo keeps reabra out until both are set.
// Without it, stepping from December 2024 to January 2025 would change the month box first, reabra
// would send January 2024 to the budget, and the year box would then stay at 2024.
void Tfnvopresup::muestre_periodo()
{
    m_moviendo = true;
    m_mes->setCurrentIndex(m_p->mes() - 1);
    m_anio->setValue(m_p->anio());
    m_moviendo = false;
    m_modelo->reset();
}

// Handles changes made by the user in the boxes; index 0 is sent as month 1.
void Tfnvopresup::reabra()
{
    if (m_moviendo) return;
    m_p->periodo(m_anio->value(), m_mes->currentIndex() + 1);
    m_modelo->reset();
}

void Tfnvopresup::anterior()
{
    m_p->anterior();
    muestre_periodo();
}

void Tfnvopresup::siguiente()
{
    m_p->siguiente();
    muestre_periodo();
}

// Proposes the year of the shown budget but January as the month, whichever month is being edited.
void Tfnvopresup::muestre_copia()
{
    m_anioCopia->setValue(m_p->anio());
    m_mesCopia->setCurrentIndex(0);
    m_copia->show();
    m_anioCopia->setFocus();
}

// Answering no leaves both the rows and the panel as they were. The values passed are the source
// period; the target is the month the budget stands on.
void Tfnvopresup::Copiar()
{
    if (m_p->con_filas() &&
        !dialogs().yesNo(QStringLiteral("Se borrará el presupuesto previamente digitado para este mes. Continuar?")))
        return;
    m_p->copie(m_anioCopia->value(), m_mesCopia->currentIndex() + 1);
    m_modelo->reset();
    m_copia->hide();
    m_grilla->setFocus();
}

// The order of the tests matters. While the copy panel is visible it takes F2 and Esc for itself;
// tested later, or not at all, those keys would reach the catalog window behind it.
void Tfnvopresup::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() == Qt::AltModifier && (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right)) {
        e->key() == Qt::Key_Left ? anterior() : siguiente();
        return;
    }
    if (Ventanas::sin_modificadores(e->modifiers()) && m_copia->isVisible()) {
        if (e->key() == Qt::Key_F2) return Copiar();
        if (e->key() == Qt::Key_Escape) return m_copia->hide();
    }
    if (Ventanas::sin_modificadores(e->modifiers())) {
        if (e->key() == Qt::Key_F5) return muestre_copia();
        // The cast drops the result of abra, because a void function cannot return a value.
        if (e->key() == Qt::Key_F8) return (void)Ventanas::abra(QStringLiteral("Tfhistoventas"), this);
    }
    VentanaCatalogo::keyPressEvent(e);
}

Tfhistoventas::Tfhistoventas(QWidget *parent)
    : VentanaClasificacion(historico_ventas(),
                           {"Tfhistoventas", "Histórico de ventas", "Historico ventas", {318, 329}, 140, 125, {}, {50, 40, 60, 110}},
                           {"HIVE_ANO", "HIVE_MES", "SUCU_ID", "HIVE_VENTA"}, {"Año", "Mes", "Agencia", "Venta mes"}, parent)
{
    // The branch is chosen and shown by its name.
    const FuerzaVentas::ListasVendedor l = FuerzaVentas::listas_vendedor(0);
    DelegadoCodigos::Codigos agencias;
    for (const QString &c : l.sucursales) agencias.append({c, l.nombre_sucursal.value(c)});
    // Column 2 is SUCU_ID in the field list given to the base; the index has to change if that
    // list is reordered.
    m_grilla->setItemDelegateForColumn(2, new DelegadoCodigos([agencias](const QModelIndex &) { return agencias; }, true, m_grilla));
    m_modelo->setMascara(QStringLiteral("HIVE_VENTA"), QStringLiteral("#,###.00"));
}
