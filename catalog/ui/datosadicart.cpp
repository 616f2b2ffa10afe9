/*
 * Two windows: one edits an article's measures, options and notes and browses its pictures, the
 * other adds a picture. Both take the article code from fdm->articulo_precios while being
 * constructed, so Nuevo puts it there just before opening the second window. In the first, typed
 * values stay in the widgets until Grabar has lea_campos copy them into the core's dataset. The
 * pictures live in a separate dataset that is reread on request, after an addition and on
 * activation, each time followed by a refresh of the grid and of the preview.
 */
#include "catalog/ui/datosadicart.h"

#include "catalog/datosadicart.h"
#include "shell/ui/navegador.h"
#include "platform/campodigitado.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/digitado.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfdatosadicart);
VELMORA_REGISTER_WINDOW(Tfnvaimgarti);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }
const char kFiltro[] = "Archivos de mapas de bits (*.bmp);;Archivos JPEG (*.jpg);;Archivos WMF (*.wmf)";

// Runs in the constructors' initializer lists, because the core needs the code at creation.
// Emptying the shared field keeps the next window from inheriting it.
QString tome_articulo()
{
    const QString a = fdm->articulo_precios;
    fdm->articulo_precios.clear();
    return a;
}

// Gives a null pixmap for empty or undecodable bytes, which leaves the label blank. The
// proportions are kept: a picture of 800 x 400 in a label of 380 x 260 becomes 380 x 190, as the
// width is the tighter limit.
QPixmap imagen(const QVariant &v, const QSize &tam)
{
    QPixmap p;
    p.loadFromData(v.toByteArray());
    return p.isNull() ? p : p.scaled(tam, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
} // namespace

Tfdatosadicart::Tfdatosadicart(QWidget *parent) : QWidget(parent), m_core(new TDatosadicart(tome_articulo(), this))
{
    setObjectName(QStringLiteral("Tfdatosadicart"));
    setWindowTitle(t("Datos adicionales artículo"));
    setFixedSize(820, 550);
    setProperty("tamano_fijo", true);
    ClientDataSet &a = m_core->articulo();
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 0);
    auto *titulo = new QLabel(m_core->codigo() + QStringLiteral("  ") + (a.active() ? a.text(t("ARTI_DES")) : QString()), this);
    titulo->setObjectName(QStringLiteral("descripcion"));
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    v->addWidget(titulo);

    auto *arriba = new QHBoxLayout;
    auto *fisicas = new QGroupBox(t("Características físicas:"), this);
    auto *g = new QGridLayout(fisicas);
    // Builds one line of label, editor and unit, and returns the editor so that lea_campos can
    // read it later. A null measure, or a dataset that is not open, shows as empty text and not as
    // 0.
    auto numero = [&](int fila, const char *etiqueta, const char *unidad, const char *columna) {
        g->addWidget(new QLabel(t(etiqueta), fisicas), fila, 0);
        auto *e = new QLineEdit(fisicas);
        e->setObjectName(QString::fromLatin1(columna));
        const QVariant x = a.active() ? a.value(QString::fromLatin1(columna)) : QVariant();
        e->setText(x.isNull() ? QString() : Digitado::texto_numero(x.toDouble()));
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
        g->addWidget(e, fila, 1);
        g->addWidget(new QLabel(t(unidad), fisicas), fila, 2);
        return e;
    };
    m_peso = numero(0, "Peso:", "gr.", "ARTI_PESO");
    m_largo = numero(1, "Largo:", "cm.", "ARTI_LARGO");
    m_ancho = numero(2, "Ancho:", "cm.", "ARTI_ANCHO");
    m_alto = numero(3, "Alto:", "cm.", "ARTI_ALTO");
    m_pesoAuto = new QCheckBox(t("Lee peso automáticamente"), fisicas);
    m_pesoAuto->setObjectName(QStringLiteral("ARTI_PESOAUTO"));
    m_decimales = new QCheckBox(t("Permitir decimales"), fisicas);
    m_decimales->setObjectName(QStringLiteral("ARTI_DECIMALES"));
    // Only "S" ticks a box; null or any other value leaves it clear, and saving then writes "N".
    if (a.active()) {
        m_pesoAuto->setChecked(a.text(t("ARTI_PESOAUTO")) == QLatin1String("S"));
        m_decimales->setChecked(a.text(t("ARTI_DECIMALES")) == QLatin1String("S"));
    }
    g->addWidget(m_pesoAuto, 4, 0, 1, 3);
    g->addWidget(m_decimales, 5, 0, 1, 3);
    arriba->addWidget(fisicas);
    auto *obs = new QVBoxLayout;
    obs->addWidget(new QLabel(t("Descripción adicional del artículo:"), this));
    m_obs = new QPlainTextEdit(this);
    m_obs->setObjectName(QStringLiteral("ARTI_OBS"));
    if (a.active()) m_obs->setPlainText(a.text(t("ARTI_OBS")));
    obs->addWidget(m_obs);
    arriba->addLayout(obs, 1);
    v->addLayout(arriba);

    auto *abajo = new QHBoxLayout;
    auto *izq = new QVBoxLayout;
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("fotos"));
    m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grilla->setTituloImpresion(windowTitle());
    estilo_grilla(m_grilla);
    m_grilla->setDataSet(&m_core->fotos(), {t("FTAR_ITEM"), t("FTAR_NOMBRE")}, {t("Item"), t("Nombre")});
    izq->addWidget(m_grilla, 1);
    // The order matters: reread the rows, let the grid take them over, and then show the picture
    // of whatever row is current.
    izq->addLayout(navegador(this, m_grilla, {{"\u21bb", "refrescar", [this] {
                                                     m_core->lea_fotos();
                                                     m_grilla->refresque();
                                                     muestre_foto();
                                                 }}}));
    abajo->addLayout(izq, 1);
    m_foto = new QLabel(this);
    m_foto->setObjectName(QStringLiteral("foto"));
    m_foto->setFixedSize(380, 260);
    m_foto->setAlignment(Qt::AlignCenter);
    m_foto->setFrameShape(QFrame::StyledPanel);
    abajo->addWidget(m_foto);
    v->addLayout(abajo, 1);
    // Connected after setDataSet, because a Qt view gets a new selection model when its model is
    // set, and a connection to the old one would no longer fire.
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { muestre_foto(); });

    QHBoxLayout *fila = nullptr;
    v->addWidget(panel_botones(this, &fila));
    connect(boton(fila, t("F2: Grabar"), t("Grabar")), &QPushButton::clicked, this, &Tfdatosadicart::Grabar);
    connect(boton(fila, t("F5:Nuevo"), t("Nuevo")), &QPushButton::clicked, this, &Tfdatosadicart::Nuevo);
    connect(boton(fila, t("F3:Borrar"), t("Borrar")), &QPushButton::clicked, this, &Tfdatosadicart::Borrar);
    fila->addStretch();
    connect(boton(fila, t("Esc:Salir"), t("Salir")), &QPushButton::clicked, this, &Tfdatosadicart::Salir);
    if (m_core->fotos().recordCount() > 0) m_grilla->selectRow(0);
    // Called explicitly because with no pictures no row is selected and no signal arrives.
    muestre_foto();
}

// Shows the picture of the grid's current row, reading it by row number so the dataset's cursor
// stays put.
void Tfdatosadicart::muestre_foto()
{
    ClientDataSet &f = m_core->fotos();
    const int r = m_grilla->filaActual();
    // The row can be -1 with no selection, or lie past the end after a reread has shortened the
    // list; both cases blank the label.
    if (!f.active() || r < 0 || r >= f.recordCount()) {
        m_foto->clear();
        return;
    }
    m_foto->setPixmap(imagen(f.rowValue(r, f.fieldIndex(t("FTAR_IMAGEN"))), m_foto->size()));
}

// Copies the widgets into the article record and returns false at the first value refused. The
// values before it are then already in the record: if Ancho fails, Peso and Largo are set. Nothing
// is saved, since Grabar stops there, and the next attempt writes them all again.
bool Tfdatosadicart::lea_campos()
{
    ClientDataSet &a = m_core->articulo();
    if (!a.active() || a.isEmpty()) return false;
    // After a refused attempt the record is still in edit state, so edit is called only when
    // needed.
    if (a.state() != ClientDataSet::Edit && !a.edit()) return false;
    struct
    {
        QLineEdit *e;
        const char *col, *nombre;
    } numeros[] = {{m_peso, "ARTI_PESO", "Peso"}, {m_largo, "ARTI_LARGO", "Largo"}, {m_ancho, "ARTI_ANCHO", "Ancho"},
                   {m_alto, "ARTI_ALTO", "Alto"}};
    for (const auto &n : numeros) {
        const QString texto = n.e->text().trimmed();
        const ValorDigitado vd = Digitado::numero(t(n.nombre), texto);
        if (!Digitado::acepte(vd)) {
            n.e->setFocus();
            return false;
        }
        // An emptied measure is stored as null, which the form shows as blank again, rather than
        // as 0.
        a.setValue(QString::fromLatin1(n.col), texto.isEmpty() ? QVariant() : vd.valor);
    }
    // The length is checked against the size of the dataset field before the text is assigned.
    const ValorDigitado obs = Digitado::texto(t("Descripción adicional del artículo"), m_obs->toPlainText(),
                                              a.field(t("ARTI_OBS")).size);
    if (!Digitado::acepte(obs)) return false;
    a.setValue(t("ARTI_OBS"), m_obs->toPlainText().isEmpty() ? QVariant() : QVariant(m_obs->toPlainText()));
    a.setValue(t("ARTI_PESOAUTO"), m_pesoAuto->isChecked() ? t("S") : t("N"));
    a.setValue(t("ARTI_DECIMALES"), m_decimales->isChecked() ? t("S") : t("N"));
    return true;
}

void Tfdatosadicart::Grabar()
{
    bool leido = false;
    // Two results count here: guarded reports whether the block ran through, and leido carries out
    // the answer of lea_campos. Saving needs both to be true.
    if (!FbConnection::guarded([&] { leido = lea_campos(); }) || !leido) return;
    if (m_core->grabe()) cierre(this);
}

void Tfdatosadicart::Nuevo()
{
    // The child window reads the code in its constructor and clears it, so it has to be set anew
    // for every opening.
    fdm->articulo_precios = m_core->codigo();
    // The callback handed to hija rereads the pictures, so that one added in the child appears in
    // the list.
    abra(QStringLiteral("Tfnvaimgarti"), this, hija([this] {
             m_core->lea_fotos();
             m_grilla->refresque();
             muestre_foto();
         }));
}

void Tfdatosadicart::Borrar()
{
    const int r = m_grilla->filaActual();
    if (r < 0) return;
    // borre_foto takes no row, so the dataset's cursor must first be placed on the record selected
    // in the grid.
    m_core->fotos().setRecNo(r);
    // If nothing was deleted, the grid and the preview stay as they are.
    if (m_core->borre_foto()) {
        m_grilla->refresque();
        muestre_foto();
    }
}

void Tfdatosadicart::Salir()
{
    m_core->cancele();
    cierre(this);
}

// Only the pictures are reread on activation. Measures and notes typed but not yet saved are kept,
// because they live in the widgets until Grabar.
bool Tfdatosadicart::event(QEvent *e)
{
    // A picture stored meanwhile shows up when the window is active again.
    if (e->type() == QEvent::WindowActivate && m_core) {
        m_core->lea_fotos();
        m_grilla->refresque();
        muestre_foto();
    }
    return QWidget::event(e);
}

// Plain keys only; a combination with a modifier goes on to QWidget.
void Tfdatosadicart::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F2: Grabar(); return;
    case Qt::Key_F5: Nuevo(); return;
    case Qt::Key_F3: Borrar(); return;
    case Qt::Key_Escape: Salir(); return;
    default: QWidget::keyPressEvent(e);
    }
}

// The name and the picture go straight into the core's foto record as they are entered, so Grabar
// has nothing to collect from the widgets.
Tfnvaimgarti::Tfnvaimgarti(QWidget *parent) : QWidget(parent), m_core(new TNvaimgarti(tome_articulo(), this))
{
    setObjectName(QStringLiteral("Tfnvaimgarti"));
    setWindowTitle(t("Nueva imagen al articulo"));
    setProperty("margen_alto", 140);
    setProperty("margen_ancho", 150);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 0);
    auto *g = new QGridLayout;
    auto *codigo = new QLineEdit(m_core->codigo(), this);
    codigo->setObjectName(QStringLiteral("codigo"));
    codigo->setReadOnly(true);
    m_descripcion = new QLineEdit(m_core->descripcion(), this);
    m_descripcion->setObjectName(QStringLiteral("descripcion"));
    m_descripcion->setReadOnly(true);
    codigo->setMaximumWidth(140);
    g->addWidget(codigo, 0, 0);
    g->addWidget(m_descripcion, 0, 1, 1, 2);
    g->setColumnStretch(1, 1);
    g->addWidget(new QLabel(t("Nombre imagen:"), this), 1, 0);
    m_nombre = new QLineEdit(this);
    m_nombre->setObjectName(QStringLiteral("FTAR_NOMBRE"));
    m_nombre->setMaxLength(60);
    vigile_texto(m_nombre, t("Nombre imagen"), 60);
    g->addWidget(m_nombre, 1, 1);
    auto *cargar = new QPushButton(t("..."), this);
    cargar->setObjectName(QStringLiteral("Cargar"));
    connect(cargar, &QPushButton::clicked, this, &Tfnvaimgarti::Cargar);
    g->addWidget(cargar, 1, 2);
    v->addLayout(g);
    // Each change of the text updates the record, so it already holds the current name when F2 is
    // pressed with the focus still in the editor. The name is trimmed, and one made only of blanks
    // is stored as null.
    connect(m_nombre, &QLineEdit::textChanged, this, [this](const QString &s) {
        m_core->foto().setValue(t("FTAR_NOMBRE"), s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()));
    });
    connect(m_nombre, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    m_foto = new QLabel(this);
    m_foto->setObjectName(QStringLiteral("foto"));
    m_foto->setAlignment(Qt::AlignCenter);
    m_foto->setMinimumSize(300, 200);
    m_foto->setFrameShape(QFrame::StyledPanel);
    v->addWidget(m_foto, 1);
    QHBoxLayout *fila = nullptr;
    v->addWidget(panel_botones(this, &fila));
    connect(boton(fila, t("F2:Grabar"), t("Grabar")), &QPushButton::clicked, this, &Tfnvaimgarti::Grabar);
    fila->addStretch();
    connect(boton(fila, t("Esc:Cancela"), t("Cancela")), &QPushButton::clicked, this, &Tfnvaimgarti::Cancela);
}

// Asks for the name before the file: without one the user gets a message and the focus returns to
// the name editor, and no file dialog opens.
void Tfnvaimgarti::Cargar()
{
    m_descripcion->setFocus();
    if (m_core->falta_nombre()) {
        dialogs().info(t("Falta indicar el nombre de la imagen"));
        m_nombre->setFocus();
        return;
    }
    const QString archivo = dialogs().openFileName(t("Abrir"), QString(), t(kFiltro));
    // The preview is drawn from the bytes now in the record, not from the file, so it shows what
    // would be stored. If cargue returns false, the earlier preview remains.
    if (m_core->cargue(archivo))
        m_foto->setPixmap(imagen(m_core->foto().value(t("FTAR_IMAGEN")), m_foto->size()));
}

void Tfnvaimgarti::Grabar()
{
    // A save that the core reports as failed leaves the window open with the name and the picture
    // in place.
    if (m_core->grabe()) cierre(this);
}

// Closes without calling the core, so the name and picture entered are never passed to grabe.
void Tfnvaimgarti::Cancela()
{
    cierre(this);
}

void Tfnvaimgarti::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F2: Grabar(); return;
    case Qt::Key_Escape: Cancela(); return;
    default: QWidget::keyPressEvent(e);
    }
}
