/*
 * Sets up the article list window from one definition and drives two small windows that create or
 * change an article row through a TArticuloSimple core. The list leaves the chosen code in
 * fdm->articulo_lista; the change window reads it while it is being built and then clears it. What
 * is typed stays in the line edits until Grabar copies it to the core's dataset and asks the core
 * to save. A window closes after saving only when grabe() returns true, so a refused save keeps
 * the text on screen.
 */
#include "catalog/ui/articulos.h"

#include "catalog/articulos.h"
#include "shell/ui/navegador.h"
#include "platform/clientdataset.h"
#include "platform/campodigitado.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfarticulos);
VELMORA_REGISTER_WINDOW(Tfnvoarticulo);
VELMORA_REGISTER_WINDOW(Tfedtarticulo);

namespace {
VentanaListaBusqueda::Definicion lista_articulos()
{
    using A = VentanaListaBusqueda::Accion;
    VentanaListaBusqueda::Definicion d;
    d.clase = QStringLiteral("Tfarticulos");
    d.titulo = QStringLiteral("Artículos del inventario");
    d.consulta = QStringLiteral("QArticulos");
    d.archivo = QStringLiteral("Articulos");
    d.tamano = QSize(512, 304);
    d.largo_texto = 100;
    d.sql = &Articulos::sql_lista;
    // The fields and titles pair up by position. The widths cover just the first two columns, 100
    // for the code and 280 for the description; the unit gets none here.
    d.campos = {QStringLiteral("ARTI_COD"), QStringLiteral("ARTI_DES"), QStringLiteral("ARTI_UNIDAD")};
    d.titulos = {QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Unidad")};
    d.anchos = {100, 280};
    d.botones = {{A::Eliminar, QStringLiteral("F3:Eliminar"), QStringLiteral("Eliminar")},
                 {A::Modificar, QStringLiteral("F4:Modificar"), QStringLiteral("Modificar")},
                 {A::Nuevo, QStringLiteral("F5:Nuevo"), QStringLiteral("Nuevo")},
                 {A::Selecciona, QStringLiteral("Selecciona"), QStringLiteral("Selecciona")}};
    d.pregunta_borrar = QStringLiteral("Desea borrar definitivamente el artículo ");
    d.borrar = &Articulos::borre;
    // The two windows are named as text, so renaming either class means changing its name here as
    // well.
    d.ventana_nuevo = QStringLiteral("Tfnvoarticulo");
    d.ventana_modificar = QStringLiteral("Tfedtarticulo");
    // Tfedtarticulo takes its code from this field in its constructor, so the value has to be in
    // place before that window is created.
    d.a_modificar = [](const QString &c) { fdm->articulo_lista = c; };
    d.elegido = [](const QString &c) { fdm->articulo_lista = c; };
    d.elige_vacio = true;
    return d;
}
} // namespace

Tfarticulos::Tfarticulos(QWidget *parent) : VentanaListaBusqueda(lista_articulos(), parent) {}

VentanaArticuloSimple::VentanaArticuloSimple(const QString &codigo, QWidget *parent)
    : QWidget(parent), m_core(new TArticuloSimple(codigo))
{
    // The core is created without a parent; this hands it to the window, and Qt deletes it
    // together with the window.
    m_core->setParent(this);
    setFixedSize(395, 190);
    setProperty("tamano_fijo", true);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto *g = new QGridLayout;
    g->setContentsMargins(12, 12, 12, 12);
    // Builds one labelled row and returns its editor. The same length limits the typing and is
    // passed to vigile_texto, so a changed column size is corrected in one place, the call.
    auto campo = [&](int f, const QString &titulo, const QString &nombre, int largo) {
        g->addWidget(new QLabel(titulo, this), f, 0);
        auto *e = new QLineEdit(this);
        e->setObjectName(nombre);
        e->setMaxLength(largo);
        vigile_texto(e, titulo, largo);
        g->addWidget(e, f, 1);
        // Enter moves to the next field.
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
        return e;
    };
    m_codigo = campo(0, QStringLiteral("Código:"), QStringLiteral("ARTI_COD"), 15);
    m_descripcion = campo(1, QStringLiteral("Descripción:"), QStringLiteral("ARTI_DES"), 100);
    m_unidad = campo(2, QStringLiteral("Unidad:"), QStringLiteral("ARTI_UNIDAD"), 8);
    v->addLayout(g);
    v->addStretch();
    v->addWidget(panel_botones(this, &m_fila));
    // Comes last because it writes into the three editors created above.
    muestre();
}

// Copies the dataset's row to the editors. With an inactive dataset they keep the text they had.
void VentanaArticuloSimple::muestre()
{
    ClientDataSet &d = m_core->ds();
    if (!d.active()) return;
    m_codigo->setText(d.text(QStringLiteral("ARTI_COD")));
    m_descripcion->setText(d.text(QStringLiteral("ARTI_DES")));
    m_unidad->setText(d.text(QStringLiteral("ARTI_UNIDAD")));
}

void VentanaArticuloSimple::lea_campos()
{
    ClientDataSet &d = m_core->ds();
    // Values can be set only while the row is being edited or inserted; in another state the typed
    // text is not copied and the dataset stays as it was.
    if (d.state() != ClientDataSet::Edit && d.state() != ClientDataSet::Insert) return;
    auto ponga = [&](const char *c, QLineEdit *e) {
        const QString t = e->text().trimmed();
        // Blank input is stored as null, not as an empty string: "  " is trimmed to nothing and
        // becomes null, while " A1 " is stored as "A1".
        d.setValue(QString::fromLatin1(c), t.isEmpty() ? QVariant() : QVariant(t));
    };
    ponga("ARTI_COD", m_codigo);
    ponga("ARTI_DES", m_descripcion);
    ponga("ARTI_UNIDAD", m_unidad);
}

void VentanaArticuloSimple::Grabar()
{
    // When copying the fields fails, guarded returns false and the save is not attempted.
    if (!FbConnection::guarded([&] { lea_campos(); })) return;
    if (m_core->grabe()) cierre(this);
}

Tfnvoarticulo::Tfnvoarticulo(QWidget *parent) : VentanaArticuloSimple(QString(), parent)
{
    setObjectName(QStringLiteral("Tfnvoarticulo"));
    setWindowTitle(QStringLiteral("Nuevo artículo"));
    connect(boton(m_fila, QStringLiteral("F2:Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this,
            &VentanaArticuloSimple::Grabar);
    connect(boton(m_fila, QStringLiteral("Esc:Cancelar"), QStringLiteral("Cancelar")), &QPushButton::clicked, this,
            &Tfnvoarticulo::Cancelar);
    m_fila->addStretch();
    connect(boton(m_fila, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this, [this] {
        m_core->cancele();
        cierre(this);
    });
}

// Starts a new row in the core and shows it, which replaces whatever was typed; the cursor goes
// back to the code for the next entry.
void Tfnvoarticulo::Cancelar()
{
    m_core->nuevo();
    muestre();
    m_codigo->setFocus();
}

void Tfnvoarticulo::keyPressEvent(QKeyEvent *e)
{
    // A key with a modifier goes to the base class, so Shift+F2 does not save.
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F2: Grabar(); return;
    case Qt::Key_Escape: Cancelar(); return;
    default: QWidget::keyPressEvent(e);
    }
}

Tfedtarticulo::Tfedtarticulo(QWidget *parent) : VentanaArticuloSimple(fdm->articulo_lista, parent)
{
    // The base constructor has already received the code at this point. Clearing earlier would
    // open the window without its article; not clearing would leave the code behind for a later
    // opening.
    fdm->articulo_lista.clear();
    setObjectName(QStringLiteral("Tfedtarticulo"));
    setWindowTitle(QStringLiteral("Modificar artículo"));
    m_codigo->setReadOnly(!m_core->existe());
    connect(boton(m_fila, QStringLiteral("F2: Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this,
            &VentanaArticuloSimple::Grabar);
    m_fila->addStretch();
    connect(boton(m_fila, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            &Tfedtarticulo::Salir);
}

// Drops the pending edit before closing; both Esc and the Salir button come here.
void Tfedtarticulo::Salir()
{
    m_core->cancele();
    cierre(this);
}

void Tfedtarticulo::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F2: Grabar(); return;
    case Qt::Key_Escape: Salir(); return;
    default: QWidget::keyPressEvent(e);
    }
}
