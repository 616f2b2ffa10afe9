/*
 * Lists the standards' items linked to one account, shows the current row's text under the grid,
 * and adds or removes links. The account is read once, on construction, from
 * fdmcnt->cuenta_consulta, so that must be set before the window is created. Nuevo does not link
 * anything itself: it opens the picking window, and TnormasNiif::tome_eleccion makes the link
 * later, called from that window's closing callback or from this window's activation. Every change
 * to the links ends in Lea, which runs the query again and refreshes the text.
 */
#include "accounting/ui/normacuenta.h"

#include "accounting/dmcnt.h"
#include "accounting/puc.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/listas.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfnormacuenta);

Tfnormacuenta::Tfnormacuenta(QWidget *parent) : QWidget(parent), m_ds(new ClientDataSet(this, &fdm->Velmora))
{
    setObjectName(QStringLiteral("Tfnormacuenta"));
    setWindowTitle(QStringLiteral("Normatividad asociada a la cuenta"));
    setFixedSize(780, 425);
    setProperty("tamano_fijo", true);
    setProperty("margen_ancho", 135);
    // A private copy: if cuenta_consulta changes later, this window keeps reading, linking and
    // unlinking for the account it was opened with.
    m_cuenta = fdmcnt->cuenta_consulta;
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 0);
    auto *cab = new QHBoxLayout;
    cab->addWidget(new QLabel(QStringLiteral("Cuenta:"), this));
    auto *cod = new QLabel(m_cuenta, this);
    cod->setObjectName(QStringLiteral("CUEN_COD"));
    cab->addWidget(cod);
    auto *nom = new QLabel(m_cuenta.isEmpty() ? QString() : fdmcnt->nom_cuenta_niif(m_cuenta), this);
    nom->setObjectName(QStringLiteral("CUEN_NOM"));
    cab->addWidget(nom, 1);
    auto *filtros = new QCheckBox(QStringLiteral("Habilitar filtros"), this);
    filtros->setObjectName(QStringLiteral("filtros"));
    cab->addWidget(filtros);
    v->addLayout(cab);
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setTituloImpresion(windowTitle());
    m_grilla->setProperty("nombre_archivo", QStringLiteral("NormasNIIF"));
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Links change only through Nuevo and Eliminar, so the cells take no typing.
    m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    estilo_grilla(m_grilla);
    connect(filtros, &QCheckBox::toggled, this, [this](bool si) { m_grilla->setFiltrosVisibles(si); });
    v->addWidget(m_grilla, 1);
    m_texto = new QPlainTextEdit(this);
    m_texto->setObjectName(QStringLiteral("NNID_TEXTO"));
    m_texto->setReadOnly(true);
    v->addWidget(m_texto, 1);
    QHBoxLayout *fila = nullptr;
    v->addWidget(panel_botones(this, &fila));
    connect(boton(fila, QStringLiteral("F5: Nuevo"), QStringLiteral("Nuevo")), &QPushButton::clicked, this, &Tfnormacuenta::Nuevo);
    connect(boton(fila, QStringLiteral("F3:Eliminar"), QStringLiteral("Eliminar")), &QPushButton::clicked, this,
            &Tfnormacuenta::Eliminar);
    fila->addStretch();
    connect(boton(fila, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this, [this] { cierre(this); });
    // Has to come last: it fills m_grilla and m_texto, which must exist by then.
    Lea();
}

void Tfnormacuenta::Lea()
{
    QVariantList params;
    Listas::prepare(*m_ds, TnormasNiif::sql_de_cuenta(m_cuenta, params), params);
    FbConnection::guarded([&] {
        // An open dataset is closed first so that open() fetches the rows again and shows a link
        // just added or removed.
        if (m_ds->active()) m_ds->close();
        m_ds->open();
    });
    m_grilla->setDataSet(m_ds, {QStringLiteral("NNIF_NOMBRE")}, {QStringLiteral("Normatividad")});
    m_grilla->setColumnWidth(0, 740);
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { muestre_texto(); },
            Qt::UniqueConnection);
    if (m_ds->active() && !m_ds->isEmpty()) m_grilla->selectRow(0);
    // Called directly as well, because an empty list selects no row and the text of a link just
    // removed must still be cleared.
    muestre_texto();
}

void Tfnormacuenta::muestre_texto()
{
    const int f = m_grilla->filaActual();
    // With no current row f is negative, so the box is emptied before rowValue could be asked for
    // a row that does not exist.
    if (!m_ds->active() || m_ds->isEmpty() || f < 0) {
        m_texto->clear();
        return;
    }
    m_texto->setPlainText(m_ds->rowValue(f, m_ds->fieldIndex(QStringLiteral("NNID_TEXTO"))).toString());
}

void Tfnormacuenta::Nuevo()
{
    // The item picked is linked when "Normas NIIF" closes.
    abra(QStringLiteral("Tfnormas"), this, hija([self = QPointer<Tfnormacuenta>(this)] {
             // The QPointer turns null if this window is destroyed while the picker is open. The
             // test then stops before m_cuenta or Lea is touched.
             if (self && TnormasNiif::tome_eleccion(self->m_cuenta)) self->Lea();
         }));
}

void Tfnormacuenta::Eliminar()
{
    const int f = m_grilla->filaActual();
    if (!m_ds->active() || m_ds->isEmpty() || f < 0) return;
    const QString nombre = m_ds->rowValue(f, m_ds->fieldIndex(QStringLiteral("NNIF_NOMBRE"))).toString();
    if (!dialogs().yesNo(QStringLiteral("Desea borrar definitivamente la norma ") + nombre + QStringLiteral(" para la cuenta ") +
                         m_cuenta))
        return;
    // The account, the standard's id and the item number together name the link to remove. The
    // question above shows only the standard's name and the account, not the item.
    TnormasNiif::desvincule(m_cuenta, m_ds->rowValue(f, m_ds->fieldIndex(QStringLiteral("NNIF_ID"))).toInt(),
                            m_ds->rowValue(f, m_ds->fieldIndex(QStringLiteral("NNID_ITEM"))).toInt());
    Lea();
}

void Tfnormacuenta::keyPressEvent(QKeyEvent *e)
{
    if (sin_modificadores(e->modifiers()) && e->key() == Qt::Key_Escape) {
        cierre(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

// The event type is tested first, so tome_eleccion runs on activation and not on every event. The
// event is only observed: it goes on to QWidget whether or not the list was reloaded.
bool Tfnormacuenta::event(QEvent *e)
{
    // A pick of "Normas NIIF" not yet taken is linked on the next activation.
    if (e->type() == QEvent::WindowActivate && TnormasNiif::tome_eleccion(m_cuenta)) Lea();
    return QWidget::event(e);
}
