/*
 * Supplies the common frame of the inquiry windows: a header grid, a body that takes the spare
 * height, a row of buttons and a table of key actions. A derived constructor fills these in and
 * calls termine() last, so that keys pressed in the child widgets also reach the table. Such a key
 * goes from eventFilter to keyPressEvent, which runs the stored action or closes the window on
 * Escape. m_cerrando is raised before closing and keeps the delayed focus and activation callbacks
 * from acting on a window that is going away.
 */
#include "catalog/ui/ventanaconsulta.h"

#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "shell/dm.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QApplication>
#include <QTimer>

TfConsultaArticulo::TfConsultaArticulo(const QString &clase, const QString &titulo, QWidget *parent) : QWidget(parent)
{
    setObjectName(clase);
    setWindowTitle(titulo);
    if (fdm) fdm->ConfigurarProviders(this);
    // Windows with nothing to type in still take their keys.
    setFocusPolicy(Qt::StrongFocus);
    auto *lay = new QVBoxLayout(this);
    m_cabecera = new QGridLayout;
    lay->addLayout(m_cabecera);
    m_cuerpo = new QVBoxLayout;
    lay->addLayout(m_cuerpo, 1);
    QFrame *panel = Ventanas::panel_botones(this, &m_botones);
    // This stretch must remain the last item of the row, since agregue_boton inserts in front of
    // it.
    m_botones->addStretch(1);
    lay->addWidget(panel);
}

QPushButton *TfConsultaArticulo::boton(const QString &nombre) const
{
    return findChild<QPushButton *>(nombre);
}

void TfConsultaArticulo::tamano(int ancho, int alto)
{
    resize(ancho, alto);
    setProperty("tamano_fijo", true);
}

// A pair takes two columns, the title in columna and the value in columna + 1, so the next pair on
// the row starts at columna + 2. An empty title leaves its column unused but does not shift the
// value.
QLabel *TfConsultaArticulo::valor(const QString &titulo, const QString &nombre, int fila, int columna)
{
    if (!titulo.isEmpty()) m_cabecera->addWidget(new QLabel(titulo, this), fila, columna);
    auto *v = new QLabel(this);
    v->setObjectName(nombre);
    v->setFrameShape(QFrame::StyledPanel);
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_cabecera->addWidget(v, fila, columna + 1);
    return v;
}

void TfConsultaArticulo::tecla(int key, std::function<void()> accion, Qt::KeyboardModifiers m)
{
    // Qt keeps key codes and modifiers in separate bits, so one integer holds both: F2
    // (0x01000031) with Ctrl (0x04000000) gives 0x05000031. Registering the same combination again
    // replaces the earlier action.
    m_teclas.insert(key | int(m), std::move(accion));
}

QPushButton *TfConsultaArticulo::agregue_boton(const QString &texto, const QString &nombre, std::function<void()> accion)
{
    auto *b = new QPushButton(texto, this);
    b->setObjectName(nombre);
    // Without focus of its own, a clicked button leaves the focus in the field or grid being used.
    b->setFocusPolicy(Qt::NoFocus);
    // With only the stretch present count() is 1 and the button goes to index 0; the next goes to
    // index 1, so buttons appear in the order they were added.
    m_botones->insertWidget(m_botones->count() - 1, b);
    connect(b, &QPushButton::clicked, this, std::move(accion));
    return b;
}

void TfConsultaArticulo::cierre_ventana()
{
    m_cerrando = true;
    Ventanas::cierre(this);
}

void TfConsultaArticulo::archivo_exportacion(DbGrid *grilla, const QString &nombre)
{
    if (QAction *g = grilla->popup()->findChild<QAction *>(QStringLiteral("guardar"))) {
        // Drops the grid's own handler, otherwise the action would save twice. The new handler
        // also has the grid as its receiver, so a second call replaces the first name.
        QObject::disconnect(g, &QAction::triggered, grilla, nullptr);
        QObject::connect(g, &QAction::triggered, grilla, [grilla, nombre] { grilla->guardarComo(nombre); });
    }
}

bool TfConsultaArticulo::abra(ClientDataSet &ds, const QString &sql, const QVariantList &params)
{
    // Closing first lets the same data set be used again with another query. A DbError is shown to
    // the user and comes back as false; other exceptions pass through.
    ds.close();
    ds.setConnection(&fdm->Velmora);
    ds.setCommandText(sql);
    ds.setParams(params);
    ds.setPacketRecords(-1);
    try {
        ds.open();
        return true;
    } catch (const DbError &e) {
        fdm->ManejarError(e.message());
        return false;
    }
}

void TfConsultaArticulo::termine()
{
    // Reaches only the widgets that exist now, so a child created after this call keeps its keys
    // to itself.
    for (QWidget *w : findChildren<QWidget *>()) w->installEventFilter(this);
}

void TfConsultaArticulo::keyPressEvent(QKeyEvent *e)
{
    // Keys of the numeric pad carry KeypadModifier; removing it lets them match actions stored
    // without it.
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    auto it = m_teclas.constFind(e->key() | int(m));
    // Stored actions are tried first, so a window that registers Escape replaces the default
    // closing.
    if (it != m_teclas.constEnd()) {
        it.value()();
        return;
    }
    if (e->key() == Qt::Key_Escape && m == Qt::NoModifier) {
        cierre_ventana();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TfConsultaArticulo::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && o != this) {
        auto *k = static_cast<QKeyEvent *>(e);
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        // This must accept the same keys that keyPressEvent handles: the event is reported as
        // consumed, so a key matched here but not there would be lost to the child.
        if (m_teclas.contains(k->key() | int(m)) || (k->key() == Qt::Key_Escape && m == Qt::NoModifier)) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TfConsultaArticulo::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Waits for the event loop, so focus set while the window is being shown is respected. Using
    // this as context cancels the call if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (!m_cerrando && !isAncestorOf(QApplication::focusWidget())) {
            QWidget *primero = nextInFocusChain();
            // Only the first widget in the focus chain is considered. If it takes no focus, as
            // with a header label, the window takes it so that its keys work.
            if (primero && isAncestorOf(primero) && primero->focusPolicy() != Qt::NoFocus) primero->setFocus();
            else setFocus();
        }
    });
    auto *marco = qobject_cast<QMdiSubWindow *>(parentWidget());
    // showEvent runs again on each later show; the flag keeps a single connection, so activada()
    // runs once per activation.
    if (marco && !m_enMarco) {
        m_enMarco = true;
        connect(marco, &QMdiSubWindow::aboutToActivate, this, [this] {
            if (!m_cerrando) activada();
        });
    }
}
