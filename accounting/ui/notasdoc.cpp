/*
 * Two windows over a document's notes: one browses and deletes them, the other takes in a new one.
 * In the list, a row change in the grid leads to muestre_nota, which moves the dataset to that row
 * before reading its text and file, since the core works on the dataset's current record. The
 * refresh button and activada both read the list again through lea(). In the new note, the boxes
 * are copied to the record only in Grabar, while a PDF goes to the core as soon as it is attached.
 */
#include "accounting/ui/notasdoc.h"

#include "accounting/notasdoc.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/navegador.h"
#include "platform/visorpdf.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/documentosadjuntos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfnotasdoc);
VELMORA_REGISTER_WINDOW(Tfnvanotadoc);


Tfnotasdoc::Tfnotasdoc(QWidget *parent) : VentanaConsulta(QStringLiteral("Tfnotasdoc"), QStringLiteral("Notas al documento"), parent)
{
    m_core = new NotasDocumento(this);
    m_grilla = grilla(&m_core->ds(), {"USUARIO", "FECHA", "HORA", "TIPONOTA", "RESUMEN"},
                      {"Usuario", "Fecha", "Hora", "Tipo", "Nota"}, QStringLiteral("NotasDocumento"));
    // The list, its note's text and the navigator on the left, the attached PDF on the right.
    m_cuerpo->removeWidget(m_grilla);
    auto *partes = new QHBoxLayout;
    auto *izquierda = new QVBoxLayout;
    partes->addLayout(izquierda, 2);
    m_cuerpo->addLayout(partes, 1);
    // removeWidget took the grid out of m_cuerpo but left it a child of the window, so it can be
    // laid out again here.
    izquierda->addWidget(m_grilla, 1);
    m_texto = new QPlainTextEdit(this);
    m_texto->setObjectName(QStringLiteral("texto"));
    m_texto->setReadOnly(true);
    m_texto->setMaximumHeight(140);
    izquierda->addWidget(m_texto);
    auto *nav = new QHBoxLayout;
    nav->addWidget(new Navegador(m_grilla, {}, this));
    auto *refrescar = new QToolButton(this);
    refrescar->setObjectName(QStringLiteral("refrescar"));
    refrescar->setText(QString::fromUtf8("\u21BB"));
    refrescar->setToolTip(QStringLiteral("Refrescar"));
    // Without focus of its own, a click on it leaves the keyboard in the grid.
    refrescar->setFocusPolicy(Qt::NoFocus);
    nav->addWidget(refrescar);
    nav->addStretch();
    izquierda->addLayout(nav);
    m_visor = new VisorPdf(this);
    // Stretch 3 against the left side's 2: of a width of 990, about 396 goes to the list and 594
    // to the PDF, margins aside.
    partes->addWidget(m_visor, 3);
    connect(refrescar, &QToolButton::clicked, this, [this] {
        m_core->lea();
        muestre_nota();
    });
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { muestre_nota(); });

    agregue_boton(QStringLiteral("F3:Borrar"), QStringLiteral("Borrar"), [this] {
        const int f = m_grilla->filaActual();
        // borre() takes no row, so the dataset is moved to the grid's row first; otherwise the
        // deletion would fall on whatever record it stood on.
        if (f >= 0) m_core->ds().setRecNo(f);
        if (m_core->borre()) muestre_nota();
    });
    agregue_boton(QStringLiteral("F5:Nueva"), QStringLiteral("Nueva"), [this] { abra_clase(m_core->nueva()); });
    agregue_boton(QStringLiteral("Esc:Cancela"), QStringLiteral("Cancela"), [this] { cierre_ventana(); });
    // F3 is not bound: deleting a note takes the button.
    tecla(Qt::Key_F5, [this] { boton(QStringLiteral("Nueva"))->click(); });
    tecla(Qt::Key_Escape, [this] { cierre_ventana(); });
    tamano(990, 601);
    termine();
    // The connection above reacts only to later row changes, so the starting note is shown by
    // hand.
    muestre_nota();
}

Tfnotasdoc::~Tfnotasdoc()
{
    // The viewer is a child widget, deleted only later by the QWidget destructor, so it is still
    // valid here.
    m_visor->cierre();
}

void Tfnotasdoc::activada()
{
    m_core->lea();
    // Needed after lea(), because a reload that ends on the same row need not signal a row change.
    muestre_nota();
}

void Tfnotasdoc::muestre_nota()
{
    ClientDataSet &ds = m_core->ds();
    const int f = m_grilla->filaActual();
    // Rows count from 0: with 3 notes, rows 0 to 2 move the dataset, while 3, or a negative row,
    // leaves it where it was.
    if (ds.active() && f >= 0 && f < ds.recordCount()) ds.setRecNo(f);
    m_texto->setPlainText(ds.active() && !ds.isEmpty() ? ds.text(QStringLiteral("TEXTO")) : QString());
    // A note without a file leaves the viewer as it was.
    const QString archivo = m_core->archivo_actual();
    if (archivo.isEmpty()) return;
    m_visor->cargue(archivo);
}

Tfnvanotadoc::Tfnvanotadoc(QWidget *parent)
    : VentanaConsulta(QStringLiteral("Tfnvanotadoc"), QStringLiteral("Registrar Nota al documento"), parent)
{
    m_core = new NuevaNotaDocumento(this);
    ClientDataSet &ds = m_core->ds();
    // User and date are read from the new record and only shown; Grabar does not write them back.
    valor(QStringLiteral("Usuario:"), QStringLiteral("usuario"), 0, 0, ds.text(QStringLiteral("NODO_USER")));
    valor(QStringLiteral("Fecha:"), QStringLiteral("fecha"), 0, 2, ds.value(QStringLiteral("NODO_FECHA")).toDate().toString(QStringLiteral("yyyy/MM/dd")));
    m_tipo = new QComboBox(this);
    m_tipo->setObjectName(QStringLiteral("tipo"));
    // The second part of each pair is what the user reads; the first is kept as item data, and
    // Grabar stores it in NODO_TIPO.
    for (const auto &t : m_core->tipos()) m_tipo->addItem(t.second, t.first);
    campo(QStringLiteral("Tipo nota:"), m_tipo, 1, 0);
    m_resumen = new QLineEdit(this);
    m_resumen->setObjectName(QStringLiteral("resumen"));
    // The box stops at 100 characters and cuts a longer paste, so the record gets no more than
    // that from it.
    m_resumen->setMaxLength(100);
    campo(QStringLiteral("Nota:"), m_resumen, 2, 0);
    // The summary spans columns 1 to 3, the width that the next row divides between the reference
    // (1 and 2) and the attach button (3).
    m_cabecera->addWidget(m_resumen, 2, 1, 1, 3);
    m_referencia = new QLineEdit(this);
    m_referencia->setObjectName(QStringLiteral("referencia"));
    m_referencia->setMaxLength(100);
    campo(QStringLiteral("Documento:"), m_referencia, 3, 0);
    m_cabecera->addWidget(m_referencia, 3, 1, 1, 2);
    auto *adjuntar = new QToolButton(this);
    adjuntar->setObjectName(QStringLiteral("adjuntar"));
    adjuntar->setText(QStringLiteral("..."));
    adjuntar->setToolTip(QStringLiteral("Adjuntar archivo PDF"));
    adjuntar->setFocusPolicy(Qt::NoFocus);
    m_cabecera->addWidget(adjuntar, 3, 3);
    connect(adjuntar, &QToolButton::clicked, this, [this] { adjunte(); });
    m_texto = new QPlainTextEdit(this);
    m_texto->setObjectName(QStringLiteral("texto"));
    // Tab moves on to the next control instead of going into the note's text.
    m_texto->setTabChangesFocus(true);
    m_cuerpo->addWidget(m_texto, 1);
    m_visor = new VisorPdf(this);
    m_cuerpo->addWidget(m_visor, 2);
    agregue_boton(QStringLiteral("F2:Grabar"), QStringLiteral("Grabar"), [this] { Grabar(); });
    // The Escape key below repeats these two steps, so a change to one belongs in the other.
    agregue_boton(QStringLiteral("Esc:Cancela"), QStringLiteral("Cancela"), [this] {
        m_core->cancele();
        cierre_ventana();
    });
    tecla(Qt::Key_F2, [this] { Grabar(); });
    tecla(Qt::Key_Escape, [this] {
        m_core->cancele();
        cierre_ventana();
    });
    // The list gets its key presses before the window does, so Enter has to be caught by a filter.
    m_tipo->installEventFilter(this);
    termine();
}

Tfnvanotadoc::~Tfnvanotadoc()
{
    m_visor->cierre();
}

bool Tfnvanotadoc::eventFilter(QObject *o, QEvent *e)
{
    // Enter in the type list moves on to the summary.
    if (o == m_tipo && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            m_resumen->setFocus();
            // Returning true ends the key press here; the list itself does not receive it.
            return true;
        }
    }
    return VentanaConsulta::eventFilter(o, e);
}

void Tfnvanotadoc::adjunte()
{
    const QString ruta = dialogs().openFileName(QStringLiteral("Adjuntar archivo"), QString(),
                                                QStringLiteral("Archivo Adobe PDF (*.pdf)"));
    // A cancelled dialog gives an empty path, and the earlier attachment, if there is one, stays.
    if (!ruta.isEmpty()) adjunte(ruta);
}

void Tfnvanotadoc::adjunte(const QString &ruta)
{
    // The viewer loads only a file the core has accepted; after a refusal it keeps what it was
    // showing.
    if (!m_core->adjunte(ruta)) return;
    m_visor->cargue(ruta);
}

void Tfnvanotadoc::Grabar()
{
    ClientDataSet &ds = m_core->ds();
    // With no types to offer, currentIndex() is -1 and a null value is stored. Otherwise the first
    // type is already selected when the window opens.
    ds.setValue(QStringLiteral("NODO_TIPO"), m_tipo->currentIndex() >= 0 ? m_tipo->currentData() : QVariant());
    ds.setValue(QStringLiteral("NODO_RESUMEN"), m_resumen->text());
    // This is the reference as typed, not the path of the PDF, which the core received in
    // adjunte().
    ds.setValue(QStringLiteral("NODO_IMAGEN"), m_referencia->text());
    ds.setValue(QStringLiteral("NODO_TEXTO"), m_texto->toPlainText());
    if (m_core->grabe()) cierre_ventana();
}
