/*
 * A window for sending a message beside two grids, the history and the users. The current user row
 * is both the addressee and the filter of the history: moving to another user stores the name in
 * m_filtro and loads the history again, and enviar takes the same row through destino_actual.
 * Reads and sends run inside FbConnection::guarded, and a timer reads the users again every 15
 * seconds. An answer arrives through fdm's respuesta_autor and respuesta_id, which must be set
 * before the window is constructed. A send that succeeds closes the window.
 */
#include "shell/ui/mensaje.h"
#include "shell/dm.h"
#include "shell/mensajeria.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfmensaje);

Tfmensaje::Tfmensaje(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfmensaje"));
    setWindowTitle(QStringLiteral("Mensaje instantáneo"));
    setFixedSize(795, 357);
    setFocusPolicy(Qt::StrongFocus);

    m_cHistoria = new ClientDataSet(this, &fdm->Velmora);
    m_cHistoria->setObjectName(QStringLiteral("CHistoria"));
    m_cUsuarios = new ClientDataSet(this, &fdm->ConGeneral);
    m_cUsuarios->setObjectName(QStringLiteral("CUsuarios"));
    // ConfigurarProviders is handed only the window, so both datasets are created and named before
    // the call.
    fdm->ConfigurarProviders(this);

    m_historia = new DbGrid(this);
    m_historia->setObjectName(QStringLiteral("historia"));
    // Without a positive configured duration the search time is 2000, and the users grid copies
    // whatever value results here.
    m_historia->setTiempoBusqueda(fdm->duracion_busqueda > 0 ? fdm->duracion_busqueda : 2000);
    m_usuarios = new DbGrid(this);
    m_usuarios->setObjectName(QStringLiteral("usuarios"));
    m_usuarios->setTiempoBusqueda(m_historia->tiempoBusqueda());
    m_usuarios->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *grupoUsuarios = new QGroupBox(QStringLiteral("Usuarios"), this);
    auto *lu = new QVBoxLayout(grupoUsuarios);
    lu->setContentsMargins(4, 4, 4, 4);
    lu->addWidget(m_usuarios);

    auto *nuevo = new QGroupBox(QStringLiteral("Nuevo mensaje"), this);
    auto *form = new QFormLayout;
    m_texto = new QLineEdit(nuevo);
    m_texto->setObjectName(QStringLiteral("texto"));
    m_texto->setMaxLength(255);
    m_fecha = new QDateEdit(fdm->hoy(), nuevo);
    m_fecha->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    m_fecha->setCalendarPopup(true);
    m_hora = new QTimeEdit(fdm->ahora().time(), nuevo);
    m_hora->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_prioridad = new QComboBox(nuevo);
    m_prioridad->setObjectName(QStringLiteral("prioridad"));
    // envie sends the item's data, not its position or caption: Normal is 3, Media 2 and Alta 1,
    // so a lower number is a higher priority.
    m_prioridad->addItem(QStringLiteral("Normal"), 3);
    m_prioridad->addItem(QStringLiteral("Media"), 2);
    m_prioridad->addItem(QStringLiteral("Alta"), 1);
    form->addRow(QStringLiteral("Mensaje:"), m_texto);
    auto *fh = new QHBoxLayout;
    fh->addWidget(m_fecha);
    fh->addWidget(new QLabel(QStringLiteral("Hora:"), nuevo));
    fh->addWidget(m_hora);
    fh->addWidget(new QLabel(QStringLiteral("Prioridad:"), nuevo));
    fh->addWidget(m_prioridad);
    fh->addStretch();
    form->addRow(QStringLiteral("Fecha:"), fh);
    auto *botones = new QHBoxLayout;
    auto *b2 = new QPushButton(QStringLiteral("F2:Enviar"), nuevo);
    auto *b5 = new QPushButton(QStringLiteral("F5:Enviar a todos"), nuevo);
    auto *be = new QPushButton(QStringLiteral("Esc:Cancela"), nuevo);
    b2->setObjectName(QStringLiteral("enviar"));
    b5->setObjectName(QStringLiteral("enviar_todos"));
    be->setObjectName(QStringLiteral("cancela"));
    // Buttons that take no focus leave the keyboard in the field being filled when they are
    // clicked.
    for (auto *b : {b2, b5, be}) b->setFocusPolicy(Qt::NoFocus);
    connect(b2, &QPushButton::clicked, this, &Tfmensaje::enviar);
    connect(b5, &QPushButton::clicked, this, &Tfmensaje::enviar_todos);
    connect(be, &QPushButton::clicked, this, &Tfmensaje::cierre);
    botones->addStretch();
    botones->addWidget(b2);
    botones->addWidget(b5);
    botones->addWidget(be);
    auto *ln = new QVBoxLayout(nuevo);
    ln->addLayout(form);
    ln->addLayout(botones);

    auto *derecha = new QVBoxLayout;
    derecha->addWidget(grupoUsuarios, 1);
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(m_historia, 3);
    arriba->addLayout(derecha, 2);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->addLayout(arriba, 1);
    lay->addWidget(nuevo);

    // The "Mensaje" box shows a whole message of the history.
    m_caja = new QFrame(this);
    m_caja->setObjectName(QStringLiteral("caja_mensaje"));
    m_caja->setFrameShape(QFrame::Box);
    m_caja->setAutoFillBackground(true);
    m_caja->setStyleSheet(QStringLiteral("QFrame#caja_mensaje { background: #fffbe6; border: 1px solid #8a8a8a; }"));
    auto *lc = new QVBoxLayout(m_caja);
    auto *tc = new QLabel(QStringLiteral("<b>Mensaje</b>"), m_caja);
    m_cajaTexto = new QLabel(m_caja);
    m_cajaTexto->setWordWrap(true);
    auto *cerrar = new QPushButton(QStringLiteral("cerrar"), m_caja);
    connect(cerrar, &QPushButton::clicked, m_caja, &QWidget::hide);
    lc->addWidget(tc);
    lc->addWidget(m_cajaTexto, 1);
    lc->addWidget(cerrar, 0, Qt::AlignRight);
    // The box belongs to no layout: it is placed by hand over the grids and stays hidden until a
    // double click raises it.
    m_caja->setGeometry(150, 60, 420, 180);
    m_caja->hide();
    connect(m_historia, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) {
        if (m_cHistoria->isEmpty()) return;
        // The text is read from the dataset's current record, not from the index clicked, so it
        // depends on the grid keeping both on the same row.
        m_cajaTexto->setText(m_cHistoria->text(QStringLiteral("MENSAJE")));
        m_caja->show();
        m_caja->raise();
    });

    m_historia->setDataSet(m_cHistoria);
    m_usuarios->setDataSet(m_cUsuarios);
    cargue_historia();
    cargue_usuarios();
    // A Qt view gets a new selection model whenever its model is set, so this connection has to
    // come after setDataSet. Comparing with m_filtro saves a query when the move ends on the same
    // user.
    connect(m_usuarios->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &) {
        const QString u = destino_actual();
        if (u != m_filtro) {
            m_filtro = u;
            cargue_historia();
        }
    });

    // The answer goes to the author of the message being answered.
    if (!fdm->respuesta_autor.isEmpty() && m_cUsuarios->locate(QStringLiteral("USUARIO"), fdm->respuesta_autor))
        m_usuarios->setCurrentIndex(m_usuarios->model()->index(m_cUsuarios->recNo(), 0));
    // m_respuesta stays 0 when nothing is being answered; toLongLong also gives 0 for a text that
    // is not a number.
    if (!fdm->respuesta_id.isEmpty()) m_respuesta = fdm->respuesta_id.toLongLong();

    m_timerUsuarios = new QTimer(this);
    m_timerUsuarios->setInterval(15000);
    connect(m_timerUsuarios, &QTimer::timeout, this, &Tfmensaje::cargue_usuarios);
    m_timerUsuarios->start();
}

// The refresh and the column widths sit in the same guard as the read, so a read that throws skips
// both.
void Tfmensaje::cargue_historia()
{
    FbConnection::guarded([&] {
        Tmensajeria::abra_historia(*m_cHistoria, fdm->usuario, m_filtro);
        m_historia->refresque();
        m_historia->resizeColumnsToContents();
    });
}

// The selected user is remembered by name because a new read can move it: a user on row 4 may come
// back on row 6, and recNo, used directly as the model row, then selects row 6. A user who is no
// longer in the list is not selected again.
void Tfmensaje::cargue_usuarios()
{
    const QString actual = destino_actual();
    FbConnection::guarded([&] {
        Tmensajeria::abra_usuarios(*m_cUsuarios, fdm->hoy());
        m_usuarios->refresque();
        m_usuarios->resizeColumnsToContents();
        // Columns count from 0, so the third one is hidden, again after each refresh.
        m_usuarios->setColumnHidden(2, true);
        if (!actual.isEmpty() && m_cUsuarios->locate(QStringLiteral("USUARIO"), actual))
            m_usuarios->setCurrentIndex(m_usuarios->model()->index(m_cUsuarios->recNo(), 0));
    });
}

// Takes the value from the grid's row without moving the dataset's record. The result is empty
// when no row is current or the dataset is closed, and an empty name is also the filter the
// history starts with.
QString Tfmensaje::destino_actual() const
{
    const int r = m_usuarios->filaActual();
    if (r < 0 || !m_cUsuarios->active()) return QString();
    return m_cUsuarios->rowValue(r, m_cUsuarios->fieldIndex(QStringLiteral("USUARIO"))).toString();
}

bool Tfmensaje::caja_visible() const
{
    return m_caja->isVisible();
}

void Tfmensaje::envie(const QString &destino)
{
    Tmensajeria::Nuevo n;
    n.destino = destino;
    n.mensaje = m_texto->text();
    n.fecha = m_fecha->date();
    n.hora = m_hora->time();
    n.nivel = m_prioridad->currentData().toInt();
    n.respuesta = m_respuesta;
    if (!FbConnection::guarded([&] {
        Tmensajeria::envie(n);
    }))
        return; // the window keeps the message
    cierre();
}

void Tfmensaje::enviar()
{
    envie(destino_actual());
}

void Tfmensaje::enviar_todos()
{
    envie(Tmensajeria::todos());
}

// Inside the MDI area the frame is the QMdiSubWindow, so that is what must close; otherwise the
// window closes itself.
void Tfmensaje::cierre()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void Tfmensaje::keyPressEvent(QKeyEvent *e)
{
    // Only bare keys count, so Shift+F2 or Ctrl+F5 goes on to the base class. Esc works in two
    // steps: it first hides the open message box, and the next press closes the window.
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
        switch (e->key()) {
        case Qt::Key_F2: enviar(); return;
        case Qt::Key_F5: enviar_todos(); return;
        case Qt::Key_Escape:
            if (m_caja->isVisible())
                m_caja->hide();
            else
                cierre();
            return;
        default: break;
        }
    }
    QWidget::keyPressEvent(e);
}
