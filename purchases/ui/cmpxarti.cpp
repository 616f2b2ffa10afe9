/*
 * Shows the purchase lines of one article in a sortable grid and opens the document behind a row.
 * The constructor opens the core, builds the boxes from its article and dates, and then makes the
 * first read through actualice(). A date change is written back to the core before the rows are
 * read again, so the core holds the range in force. consulte() leaves the row's id in the shared
 * fdmfact and then opens the window that suits the row's type.
 */
#include "purchases/ui/cmpxarti.h"

#include "invoicing/dmfact.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QColor>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfcmpxarti);

using namespace Ventanas;

Tfcmpxarti::Tfcmpxarti(QWidget *parent) : QWidget(parent), m_core(this)
{
    setObjectName(QStringLiteral("Tfcmpxarti"));
    setWindowTitle(QStringLiteral("Compras por artículo"));
    dimensione_hija(this, 140, 130);
    // The article text, the dates and the print title below are taken from the core, so it has to
    // be opened first.
    m_core.abra();
    auto *articulo = new QLineEdit(m_core.articulo + QStringLiteral(" - ") + m_core.descripcion);
    articulo->setReadOnly(true);
    m_desde = new QDateEdit(m_core.desde);
    m_hasta = new QDateEdit(m_core.hasta);
    for (QDateEdit *d : {m_desde, m_hasta}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    }
    m_desde->setObjectName(QStringLiteral("desde"));
    m_hasta->setObjectName(QStringLiteral("hasta"));
    auto *filtros = new QCheckBox(QStringLiteral("Habilitar filtros"));
    // Keeps the check box out of the focus chain that Tab and Enter walk through.
    filtros->setFocusPolicy(Qt::NoFocus);
    auto *cab = new QGridLayout;
    cab->addWidget(new QLabel(QStringLiteral("Artículo:")), 0, 0);
    cab->addWidget(articulo, 0, 1, 1, 3);
    cab->addWidget(new QLabel(QStringLiteral("Fecha desde:")), 1, 0);
    cab->addWidget(m_desde, 1, 1);
    cab->addWidget(new QLabel(QStringLiteral("Fecha hasta:")), 1, 2);
    cab->addWidget(m_hasta, 1, 3);
    cab->addWidget(filtros, 1, 4);
    cab->setColumnStretch(5, 1);

    m_grid = new DbGrid;
    m_grid->setObjectName(QStringLiteral("grilla"));
    m_grid->setDataSet(&m_core.filas,
                       {QStringLiteral("TIPODOC"), QStringLiteral("FECHA"), QStringLiteral("PREFIJO"), QStringLiteral("NUMERO"),
                        QStringLiteral("NUMPROV"), QStringLiteral("PROVEEDOR"), QStringLiteral("CANT"), QStringLiteral("UNIDAD"),
                        QStringLiteral("COSTO"), QStringLiteral("DESCTO"), QStringLiteral("NETO"), QStringLiteral("TOTAL")},
                       {QStringLiteral("Tipo Doc."), QStringLiteral("Fecha"), QStringLiteral("Pref."), QStringLiteral("Número"),
                        QStringLiteral("Nro.Prov."), QStringLiteral("Proveedor"), QStringLiteral("Cant."), QStringLiteral("Unidad"),
                        QStringLiteral("Costo"), QStringLiteral("Dto%"), QStringLiteral("Neto"), QStringLiteral("Total")});
    estilo_grilla(m_grid);
    m_grid->setSortingEnabled(true);
    m_grid->setProperty("nombre_archivo", QStringLiteral("ConsMovArti"));
    m_grid->setTituloImpresion(QStringLiteral("Compras por artículo ") + m_core.articulo);
    // Purchase-order rows in red.
    m_grid->dataSetModel()->estiloFila = [this](int fila, int role) -> QVariant {
        // Only the text colour is answered here; another role, or a row whose type is not 23, gets
        // an empty QVariant.
        if (role == Qt::ForegroundRole && m_core.tipo(fila) == 23) return QColor(Qt::red);
        return {};
    };
    connect(filtros, &QCheckBox::toggled, m_grid, &DbGrid::setFiltrosVisibles);
    connect(m_grid, &QTableView::doubleClicked, this, &Tfcmpxarti::consulte);
    for (QDateEdit *d : {m_desde, m_hasta})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            if (m_creando) return;
            // Both dates are copied whichever box changed, so the core's range matches what is on
            // screen.
            m_core.desde = m_desde->date();
            m_core.hasta = m_hasta->date();
            actualice();
        });

    QHBoxLayout *fb = nullptr;
    QFrame *botones = panel_botones(this, &fb);
    connect(boton(fb, QStringLiteral("F5:Actualizar"), QStringLiteral("actualizar")), &QPushButton::clicked, this, &Tfcmpxarti::actualice);
    connect(boton(fb, QStringLiteral("F4:Consultar"), QStringLiteral("consultar")), &QPushButton::clicked, this, &Tfcmpxarti::consulte);
    fb->addStretch();
    connect(boton(fb, QStringLiteral("Esc:Salir"), QStringLiteral("salir")), &QPushButton::clicked, this, [this] { cierre(this); });

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(cab);
    lay->addWidget(m_grid, 1);
    lay->addWidget(botones);
    // Cleared only once the widgets exist; until then date and activation changes read nothing.
    m_creando = false;
    actualice();
}

void Tfcmpxarti::actualice()
{
    m_core.lea();
    m_grid->refresque();
}

void Tfcmpxarti::consulte()
{
    const int fila = m_grid->filaActual();
    const int id = m_core.id(fila);
    // Id 0 ends the call before a shared id is overwritten or a window opened.
    if (id == 0) return;
    // An order row opens the purchase-order consult; an invoice row the invoice consult.
    if (m_core.tipo(fila) == 23) {
        // Set before abra(), so the id is already in place when the window opens.
        fdmfact->id_pedido() = QString::number(id);
        abra(QStringLiteral("Tfconsordencomp"), this);
        return;
    }
    fdmfact->id_factura_compra() = QString::number(id);
    abra(QStringLiteral("Tfconsfactcomp"), this);
}

void Tfcmpxarti::keyPressEvent(QKeyEvent *e)
{
    // A key refused here is not passed on to QWidget either.
    if (!sin_modificadores(e->modifiers())) return;
    switch (e->key()) {
    case Qt::Key_F5: actualice(); return;
    case Qt::Key_F4: consulte(); return;
    case Qt::Key_Escape: cierre(this); return;
    case Qt::Key_Return:
    // Enter moves to the next box, as Tab does.
    case Qt::Key_Enter: focusNextChild(); return;
    default: QWidget::keyPressEvent(e);
    }
}

void Tfcmpxarti::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Returning from another window reads the rows again.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !m_creando) actualice();
}
