/*
 * Carries a chat conversation through login, question, wait and answer, and writes it into the
 * history pane. The login is queued by the constructor and later questions go through envie; both
 * pass their request to espere, which runs it on a worker thread while a nested event loop keeps
 * the interface alive. m_ocupado is the shared guard: espere holds it during the request, and
 * meanwhile ingrese does not start and closeEvent refuses to close. The history is written from
 * the user-interface thread, before or after the wait.
 */
#include "shell/ui/ventanachat.h"

#include "platform/dialogservice.h"
#include "shell/ui/ventanas.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

VentanaChat::VentanaChat(QWidget *parent) : QWidget(parent), m_chat(TChat::Sesion::actual())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Chat Velmora"));
    Historial = new QTextEdit(this);
    Historial->setObjectName(QStringLiteral("Historial"));
    Historial->setReadOnly(true);
    Pregunta = new QPlainTextEdit(this);
    Pregunta->setObjectName(QStringLiteral("Pregunta"));
    Espera = new QLabel(this);
    Espera->setObjectName(QStringLiteral("Espera"));
    Espera->setFrameShape(QFrame::Panel);
    Espera->setFrameShadow(QFrame::Raised);
    Espera->setAlignment(Qt::AlignCenter);
    Espera->setStyleSheet(QStringLiteral("background: #ffffe1; padding: 12px;"));
    Espera->hide();
    // The login once the window is shown, so the window appears before the service answers.
    QTimer::singleShot(0, this, &VentanaChat::ingrese);
}

// The login counts as done even when it failed, so a second call does nothing. ingreso_terminado()
// runs in both cases; envie checks the session again before it sends.
void VentanaChat::ingrese()
{
    if (m_ingresado || m_ocupado) return;
    const TChat::Resultado r = espere([this] { return m_chat.ingrese(); },
                                      QStringLiteral("Espera unos momentos, estamos ingresando al asistente..."));
    m_ingresado = true;
    if (!r.ok) dialogs().info(r.error);
    ingreso_terminado();
}

// Drops blank lines from the end only: "a", "", "b", " " gives "a", "", "b". A box with nothing
// but blanks gives an empty list.
QStringList VentanaChat::lineas() const
{
    QStringList l = Pregunta->toPlainText().split(QLatin1Char('\n'));
    while (!l.isEmpty() && l.last().trimmed().isEmpty()) l.removeLast();
    return l;
}

void VentanaChat::agregue_pregunta(const QStringList &lineas)
{
    QString h = QStringLiteral("<p style=\"color:#c00000\"><br><b>") + m_chat.sesion().usuario.toHtmlEscaped() +
                QStringLiteral("</b>");
    for (const QString &l : lineas) h += QStringLiteral("<br>") + l.toHtmlEscaped();
    h += QStringLiteral("</p>");
    Historial->append(h);
}

void VentanaChat::agregue_nota(const QString &texto)
{
    Historial->append(QStringLiteral("<p style=\"color:#606060\"><i>") + texto.toHtmlEscaped() + QStringLiteral("</i></p>"));
}

void VentanaChat::agregue_respuesta(const QStringList &partes)
{
    Historial->append(QStringLiteral("<p style=\"color:#c00000\"><b>Velmora:</b></p>"));
    for (const QString &p : partes)
        Historial->append(QStringLiteral("<p style=\"color:#000000\">") + TChat::marcado(p) + QStringLiteral("</p>"));
    // An answer without text is said, not shown as an empty reply.
    if (TChat::sin_texto(partes)) agregue_nota(TChat::texto_sin_respuesta());
    Historial->verticalScrollBar()->setValue(Historial->verticalScrollBar()->maximum());
}

TChat::Resultado VentanaChat::espere(const std::function<TChat::Resultado()> &trabajo, const QString &texto)
{
    m_ocupado = true;
    Espera->setText(texto);
    // Leaves 20 pixels at each side, up to 560 wide: a window 500 wide gets a panel of 460, one
    // 800 wide gets 560 placed at x = 120.
    Espera->resize(std::min(width() - 40, 560), 70);
    Espera->move((width() - Espera->width()) / 2, (height() - Espera->height()) / 2);
    Espera->raise();
    Espera->show();
    TChat::Resultado r;
    QEventLoop espera;
    QThread *hilo = QThread::create([&] { r = trabajo(); });
    // The loop belongs to this thread and finished() is emitted by the worker, so quit() is
    // queued: a request that ends before exec() still ends the loop once it starts.
    connect(hilo, &QThread::finished, &espera, &QEventLoop::quit);
    QTimer t20, t45;
    t20.setSingleShot(true);
    t45.setSingleShot(true);
    connect(&t20, &QTimer::timeout, this,
            [this] { Espera->setText(QStringLiteral("Esto esta tomando más tiempo del esperado, espera un poco ...")); });
    connect(&t45, &QTimer::timeout, this,
            [this] { Espera->setText(QStringLiteral("La información a consultar es muy gande, espera un poco más ...")); });
    t20.start(20000);
    t45.start(45000);
    hilo->start();
    // Input to this window waits while the request runs; the rest of the program stays usable.
    setEnabled(false);
    espera.exec();
    // The worker writes r through a reference; waiting for it makes sure r is complete before it
    // is returned and that the thread object can be deleted.
    hilo->wait();
    delete hilo;
    setEnabled(true);
    Espera->hide();
    m_ocupado = false;
    return r;
}

// The question enters the history before the checks, so one that is not sent is still seen there
// with its reason. In that case the box keeps its text; with limpiar it is cleared once the
// request has returned. The lines are read once, and the lambda holds its own copy for the worker.
void VentanaChat::envie(TChat::Alcance alcance, bool limpiar)
{
    const QStringList l = lineas();
    agregue_pregunta(l);
    const QString motivo = m_chat.sin_sesion();
    if (!motivo.isEmpty()) {
        agregue_nota(QStringLiteral("No se envió la pregunta: ") + motivo + QLatin1Char('.'));
        return;
    }
    if (alcance == TChat::Alcance::Datos && m_chat.sesion().ruta.trimmed().isEmpty()) {
        const QString t = QStringLiteral("Para poder hacer preguntas a la base de datos debe configurar la RUTA PARA ACCEDER "
                                         "AL SERVIDOR DE BASE DE DATOS");
        agregue_nota(QStringLiteral("No se envió la pregunta: falta la ruta de la base de datos."));
        dialogs().info(t);
        return;
    }
    const QString texto = alcance == TChat::Alcance::Datos
                              ? QStringLiteral("Espera unos momentos, estamos consultando tu información...")
                              : QStringLiteral("Espera unos momentos, estamos consultando el manual...");
    const TChat::Resultado r = espere([this, alcance, l] { return m_chat.pregunte(alcance, l); }, texto);
    if (limpiar) Pregunta->clear();
    if (!r.ok) {
        agregue_nota(QStringLiteral("La pregunta no tuvo respuesta; puede enviarla de nuevo."));
        dialogs().info(r.error);
        return;
    }
    agregue_respuesta(r.partes);
}

void VentanaChat::closeEvent(QCloseEvent *e)
{
    // The request's thread uses this window's session: the window waits for it.
    if (m_ocupado) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}
