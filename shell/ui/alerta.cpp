/*
 * Keeps a queue of messages as two parallel lists, texts and colours, and shows the one at
 * m_actual in a small tool window. agregue only stores; muestre picks the message, paints it and
 * opens the window if it is hidden. The buttons and a click on the text report to the owner
 * through the al_ callbacks, each tested when it is used, so they can be set after construction.
 * The window steps aside while a modal one blocks it and comes back afterwards.
 */
#include "shell/ui/alerta.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

// A tool window of the main window: above it, but never above a box the program is asking with
// (a modal window hides it until it closes: it could take no click there).
Tfalerta::Tfalerta(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Tfalerta"));
    setWindowTitle(QStringLiteral("Mensaje instantáneo"));
    // The alert is read and clicked; it never takes the keyboard from the window being typed in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setStyleSheet(QStringLiteral("Tfalerta { background: white; } QPushButton { background: #e8e8e8; "
                                 "border: 1px solid #a0a0a0; padding: 3px 8px; }"));
    setAutoFillBackground(true);
    m_mensaje = new QLabel(this);
    m_mensaje->setObjectName(QStringLiteral("mensaje"));
    m_mensaje->setWordWrap(true);
    m_mensaje->setMinimumSize(320, 90);
    m_mensaje->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_mensaje->setCursor(Qt::PointingHandCursor);
    m_mensaje->setToolTip(QStringLiteral("Leído"));
    // The label has no click signal of its own, so eventFilter watches its mouse events.
    m_mensaje->installEventFilter(this);
    m_posicion = new QLabel(this);
    auto boton = [this](const QString &t, const char *nombre) {
        auto *b = new QPushButton(t, this);
        b->setObjectName(QString::fromLatin1(nombre));
        return b;
    };
    auto *ant = boton(QStringLiteral("Anterior"), "anterior");
    auto *sig = boton(QStringLiteral("Siguiente"), "siguiente");
    auto *con = boton(QStringLiteral("Contestar al autor"), "contestar");
    auto *cer = boton(QStringLiteral("Cerrar"), "cerrar");
    connect(ant, &QPushButton::clicked, this, &Tfalerta::anterior);
    connect(sig, &QPushButton::clicked, this, &Tfalerta::siguiente);
    connect(con, &QPushButton::clicked, this, [this] {
        if (al_contestar) al_contestar(m_actual);
    });
    connect(cer, &QPushButton::clicked, this, &QWidget::close);
    auto *botones = new QHBoxLayout;
    botones->addWidget(m_posicion);
    botones->addStretch();
    botones->addWidget(ant);
    botones->addWidget(sig);
    botones->addWidget(con);
    botones->addWidget(cer);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_mensaje, 1);
    lay->addLayout(botones);
    resize(460, 170);
}

void Tfalerta::agregue(const QString &html, unsigned color)
{
    // Both lists grow together, since muestre reads text and colour with the same index.
    m_textos << html;
    m_colores << color;
}

void Tfalerta::vacie()
{
    m_textos.clear();
    m_colores.clear();
    m_actual = 0;
}

QString Tfalerta::posicion() const
{
    // m_actual counts from zero: index 0 of three texts reads "1 de 3".
    return QStringLiteral("%1 de %2").arg(m_actual + 1).arg(m_textos.size());
}

void Tfalerta::muestre(int i)
{
    if (m_textos.isEmpty()) return;
    // An index out of range goes to the nearest end: with three messages, 7 shows index 2 and -1
    // shows index 0.
    m_actual = std::clamp(i, 0, int(m_textos.size()) - 1);
    // Written below as six hexadecimal digits: 0xffcc becomes #00ffcc, while unpadded it would be
    // read as a four-digit colour.
    const unsigned c = m_colores.value(m_actual);
    m_mensaje->setText(m_textos.value(m_actual));
    m_mensaje->setStyleSheet(QStringLiteral("background: #%1; padding: 6px; border: 1px solid #c0c0c0;")
                                 .arg(c, 6, 16, QLatin1Char('0')));
    m_posicion->setText(posicion());
    // Centred only on opening, so an alert the user has dragged stays put while messages are
    // browsed.
    if (!isVisible()) {
        if (QScreen *s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
        show();
    }
}

void Tfalerta::siguiente()
{
    if (m_actual + 1 < m_textos.size()) muestre(m_actual + 1);
    // Called even at the last message, when the index has not changed; anterior does the same at
    // the first.
    if (al_mover) al_mover(m_actual);
}

void Tfalerta::anterior()
{
    if (m_actual > 0) muestre(m_actual - 1);
    if (al_mover) al_mover(m_actual);
}

bool Tfalerta::event(QEvent *e)
{
    // Where the window system activates it anyway, the window that had the keyboard gets it back.
    if (e->type() == QEvent::WindowActivate && parentWidget()) {
        // Deferred until the activation has finished, then checked again, because another window
        // or a modal one may have become active meanwhile.
        QTimer::singleShot(0, this, [this] {
            if (isActiveWindow() && parentWidget() && !QApplication::activeModalWidget()) parentWidget()->window()->activateWindow();
        });
    } else if (e->type() == QEvent::WindowBlocked && isVisible()) {
        // Set only for a visible alert, so one that was already hidden does not appear when the
        // modal window closes. hide() sends no close event, so al_cerrar is not called here.
        m_apartada = true;
        hide();
    } else if (e->type() == QEvent::WindowUnblocked && m_apartada) {
        m_apartada = false;
        if (!m_textos.isEmpty()) show();
    }
    return QWidget::event(e);
}

bool Tfalerta::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_mensaje && e->type() == QEvent::MouseButtonRelease) {
        if (al_clic) al_clic(m_actual);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void Tfalerta::closeEvent(QCloseEvent *e)
{
    // An alert closed by request must not return at the next unblocking.
    m_apartada = false;
    QWidget::closeEvent(e);
    if (al_cerrar) al_cerrar();
}
