/*
 * Shows a record's attached PDFs as a grid over a viewer, and registers new ones in a second
 * window. The windows hold no data rules: each owns a core object built from the same definition,
 * and the grid reads the core's dataset directly. A change of grid row moves the dataset to that
 * row, asks the core for a file path and loads it in the viewer. The list closes its viewer before
 * the core reads again, deletes or cleans up.
 */
#include "shell/ui/documentosadjuntos.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dialogservice.h"
#include "platform/visorpdf.h"
#include "platform/windowregistry.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

using namespace Ventanas;

namespace {
// Both windows build their header here. The stretch of 1 goes to the name, so it takes the width
// left beside the fixed key box.
QWidget *cabecera_adjuntos(QWidget *padre, const QString &rotulo, const QString &clave, const QString &nombre)
{
    auto *w = new QWidget(padre);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(6, 4, 6, 4);
    h->addWidget(new QLabel(rotulo, w));
    auto *cod = new QLineEdit(clave, w);
    cod->setObjectName(QStringLiteral("clave"));
    cod->setReadOnly(true);
    cod->setFixedWidth(120);
    h->addWidget(cod);
    auto *nom = new QLabel(nombre, w);
    nom->setObjectName(QStringLiteral("nombre"));
    h->addWidget(nom, 1);
    return w;
}

} // namespace

VentanaDocumentos::VentanaDocumentos(const DefinicionAdjuntos &d, QWidget *parent) : QWidget(parent)
{
    setObjectName(d.clase_lista);
    setWindowTitle(d.caption_lista);
    m_core = new DocumentosAdjuntos(d, this);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(cabecera_adjuntos(this, d.rotulo, m_core->clave(), m_core->nombre()));
    auto *div = new QSplitter(Qt::Vertical, this);
    // The model is given the core's own dataset, not a copy, so grid rows and record numbers are
    // the same numbers, both from 0.
    m_modelo = new DataSetModel(&m_core->ds(), this);
    m_grilla = new QTableView(div);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setModel(m_modelo);
    m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    estilo_grilla(m_grilla);
    m_visor = new VisorPdf(div);
    div->addWidget(m_grilla);
    div->addWidget(m_visor);
    div->setSizes({150, 500});
    lay->addWidget(div, 1);
    QHBoxLayout *f = nullptr;
    lay->addWidget(panel_botones(this, &f));
    connect(boton(f, QStringLiteral("F5:Nuevo"), QStringLiteral("Nuevo")), &QPushButton::clicked, this, &VentanaDocumentos::Nuevo);
    connect(boton(f, QStringLiteral("F3:Borrar"), QStringLiteral("Borrar")), &QPushButton::clicked, this, &VentanaDocumentos::Borrar);
    f->addStretch();
    connect(boton(f, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this, [this] { cierre(this); });
    // Runs only once the core, model, grid and viewer exist, since it uses all four.
    Releer();
    resize(760, 620);
    dimensione_hija(this, 140, d.margen_lista);
}

VentanaDocumentos::~VentanaDocumentos()
{
    // Runs while the viewer still exists: Qt deletes the child widgets after this body. It also
    // covers a window destroyed without a close event.
    m_visor->cierre();
}

void VentanaDocumentos::Releer()
{
    m_visor->cierre();
    const DefinicionAdjuntos &d = m_core->definicion();
    // Coming back to the window keeps the document that was current.
    const QModelIndex antes = m_grilla->currentIndex();
    // The item's value is kept instead of its row, because rows can shift in the new reading: if
    // item 7 was on row 2 and an earlier one is gone, it is found again on row 1. The count check
    // skips a grid row the dataset does not have.
    const QVariant item = antes.isValid() && m_core->ds().recordCount() > antes.row()
                              ? m_core->ds().rowValue(antes.row(), m_core->ds().fieldIndex(d.item))
                              : QVariant();
    m_core->lea();
    m_modelo->setColumns({d.item, d.titulo}, {d.columna_item, d.columna_titulo});
    m_grilla->setColumnWidth(0, 40);
    // This method runs many times on the same grid; without the unique connection each run would
    // add another, and one row change would load the document several times.
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &VentanaDocumentos::muestre_actual,
            Qt::UniqueConnection);
    // Row 0 is the fallback when nothing was current or the item is no longer found.
    int fila = 0;
    if (item.isValid() && m_core->ds().locate(d.item, item)) fila = m_core->ds().recNo();
    if (m_modelo->rowCount() > 0) m_grilla->setCurrentIndex(m_modelo->index(fila, 1));
    // Called directly because the signal stays silent when the row number does not change or the
    // list is empty.
    muestre_actual();
}

void VentanaDocumentos::muestre_actual()
{
    m_visor->cierre();
    const QModelIndex i = m_grilla->currentIndex();
    // The core's muestre takes no row, so the dataset must be on the grid's row first.
    if (i.isValid()) m_core->ds().setRecNo(i.row());
    m_mostrado = m_core->muestre();
    if (!m_mostrado.isEmpty()) m_visor->cargue(m_mostrado);
    // An empty path means there is nothing to show, and the viewer is hidden instead of left
    // blank.
    m_visor->setVisible(!m_mostrado.isEmpty());
}

void VentanaDocumentos::Nuevo()
{
    // The core prepares before the registering window is created, as that window's constructor
    // already reads its key and name.
    m_core->prepare_nuevo();
    QWidget *w = WindowRegistry::instance().create(m_core->definicion().clase_nuevo, this);
    if (!w) return;
    // The list is read again when the child is destroyed, whether it stored a document or was
    // cancelled.
    connect(w, &QObject::destroyed, this, [this] { Releer(); });
    muestre_hija(this, w);
}

void VentanaDocumentos::Borrar()
{
    const QModelIndex i = m_grilla->currentIndex();
    if (i.isValid()) m_core->ds().setRecNo(i.row());
    m_visor->cierre();
    // When the core reports false the whole list window closes; otherwise the list is read again.
    if (!m_core->borre()) {
        cierre(this);
        return;
    }
    Releer();
}

bool VentanaDocumentos::event(QEvent *e)
{
    // Each activation reads the list again, so a return from another window shows its present
    // state.
    if (e->type() == QEvent::WindowActivate && m_core) Releer();
    return QWidget::event(e);
}

void VentanaDocumentos::closeEvent(QCloseEvent *e)
{
    m_visor->cierre();
    m_core->limpie();
    QWidget::closeEvent(e);
}

void VentanaDocumentos::keyPressEvent(QKeyEvent *e)
{
    // The event stays accepted on this return, so Qt does not offer the key to the parent window.
    if (!sin_modificadores(e->modifiers())) return;
    switch (e->key()) {
    case Qt::Key_F5: Nuevo(); return;
    case Qt::Key_F3: Borrar(); return;
    case Qt::Key_Escape: cierre(this); return;
    default: QWidget::keyPressEvent(e);
    }
}

// ---- registering ----------------------------------------------------------------------------------

VentanaNuevoDocumento::VentanaNuevoDocumento(const DefinicionAdjuntos &d, QWidget *parent) : QWidget(parent)
{
    setObjectName(d.clase_nuevo);
    setWindowTitle(d.caption_nuevo);
    m_core = new NuevoDocumentoAdjunto(d, this);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(cabecera_adjuntos(this, d.rotulo, m_core->clave(), m_core->nombre()));
    auto *h = new QHBoxLayout;
    h->setContentsMargins(6, 0, 6, 4);
    h->addWidget(new QLabel(QStringLiteral("Título doc.:"), this));
    m_titulo = new QLineEdit(this);
    m_titulo->setObjectName(QStringLiteral("titulo"));
    m_titulo->setMaxLength(255);
    h->addWidget(m_titulo, 1);
    auto *archivo = new QPushButton(QStringLiteral("Archivo..."), this);
    archivo->setObjectName(QStringLiteral("Archivo"));
    h->addWidget(archivo);
    lay->addLayout(h);
    m_visor = new VisorPdf(this);
    lay->addWidget(m_visor, 1);
    QHBoxLayout *f = nullptr;
    lay->addWidget(panel_botones(this, &f));
    connect(archivo, &QPushButton::clicked, this, &VentanaNuevoDocumento::Archivo);
    connect(boton(f, QStringLiteral("F2:Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this, &VentanaNuevoDocumento::Grabar);
    f->addStretch();
    connect(boton(f, QStringLiteral("Esc:Cancela"), QStringLiteral("Cancela")), &QPushButton::clicked, this, &VentanaNuevoDocumento::Cancela);
    resize(700, 600);
    dimensione_hija(this, 140, d.margen_nuevo);
}

void VentanaNuevoDocumento::Archivo()
{
    const QString ruta =
        dialogs().openFileName(QStringLiteral("Documento"), QString(), QStringLiteral("Archivo Adobe PDF (*.pdf)"));
    if (ruta.isEmpty()) return;
    // The preview changes only after the core has taken the file; a refused one leaves the earlier
    // preview in place.
    if (m_core->cargue(ruta)) {
        m_visor->cargue(ruta);
    }
}

void VentanaNuevoDocumento::Grabar()
{
    // The title is read from its box only now, and the viewer stays open until the core has stored
    // the document.
    if (!m_core->grabe(m_titulo->text())) return;
    m_visor->cierre();
    cierre(this);
}

void VentanaNuevoDocumento::Cancela()
{
    m_core->cancele();
    m_visor->cierre();
    cierre(this);
}

void VentanaNuevoDocumento::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return;
    if (e->key() == Qt::Key_F2) return Grabar();
    if (e->key() == Qt::Key_Escape) return Cancela();
    // Enter moves on to the next field.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // The return after this keeps Enter from reaching the base class as well.
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}
