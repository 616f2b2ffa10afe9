/*
 * Collects an article range, a start date, an article list and a norm, and runs the stock
 * recalculation over them. The constructor fills the controls with defaults, some of them taken
 * from core, and recalcular() copies the controls back into core before it calls core.recalcule().
 * The accessors behind the properties read and write the controls and not core, so values set from
 * outside take effect at the next run. During the run the core.avance callback paints the two
 * labels. A double click on an article box opens the search, and activada() brings the chosen
 * article back through fdm->articulo_seleccionado.
 */
#include "stock/ui/chequeosaldos.h"

#include "platform/campodigitado.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfchequeosaldos);

Tfchequeosaldos::Tfchequeosaldos(QWidget *parent)
    : VentanaConsulta(QStringLiteral("Tfchequeosaldos"), QString::fromUtf8("Recálculo de saldos"), parent)
{
    auto *texto = new QLabel(QString::fromUtf8("Esta opción solámente debe usarse si usted o su asesor han modificado "
                                               "manualmente el contenido de la base de datos. En ningún caso se requiere si "
                                               "usted ha efectuado todas las operaciones directamente por las opciones del "
                                               "programa."),
                             this);
    texto->setWordWrap(true);
    m_cuerpo->addWidget(texto);
    m_inicial = new QLineEdit(this);
    m_inicial->setObjectName(QStringLiteral("inicial"));
    m_final = new QLineEdit(this);
    m_final->setObjectName(QStringLiteral("final"));
    for (QLineEdit *e : {m_inicial, m_final}) {
        e->setMaxLength(20);
        // Without this filter a double click on the box would not reach eventFilter() and no
        // search would open.
        e->installEventFilter(this);
    }
    m_fecha = VentanaConsulta::fecha(core.fecha, QStringLiteral("fecha"), QStringLiteral("Fecha inicial"));
    m_lista = new QComboBox(this);
    m_lista->setObjectName(QStringLiteral("lista"));
    // Being the first item added, this entry is the default. recalcular() reads the data of the
    // entry and not its text, so no list travels to core as 0.
    m_lista->addItem(QStringLiteral("Ninguna"), 0);
    for (const auto &[id, nombre] : core.listas) m_lista->addItem(nombre, id);
    m_norma = new QComboBox(this);
    m_norma->setObjectName(QStringLiteral("norma"));
    // The number stored with each entry is what core.norma receives, and it does not follow the
    // position: the second entry carries 3 and the third 2. Entries may be reordered only if each
    // keeps its number.
    m_norma->addItem(QStringLiteral("Norma local"), 1);
    m_norma->addItem(QStringLiteral("NIIF"), 3);
    m_norma->addItem(QStringLiteral("Ambas"), 2);
    campo(QString::fromUtf8("Artículo Inicial:"), m_inicial, 0, 0);
    campo(QString::fromUtf8("Artículo Final:"), m_final, 1, 0);
    campo(QStringLiteral("Fecha inicial:"), m_fecha, 2, 0);
    campo(QString::fromUtf8("Lista artículos:"), m_lista, 3, 0);
    campo(QStringLiteral("Incluir:"), m_norma, 4, 0);
    m_aviso = new QLabel(this);
    m_aviso->setObjectName(QStringLiteral("aviso"));
    m_aviso->setStyleSheet(QStringLiteral("QLabel { background: #ffffe0; font-weight: bold; }"));
    m_aviso->hide();
    m_progreso = new QLabel(this);
    m_progreso->setObjectName(QStringLiteral("progreso"));
    m_cuerpo->addWidget(m_aviso);
    m_cuerpo->addWidget(m_progreso);
    agregue_boton(QStringLiteral("F5:Recalcular"), QStringLiteral("Recalcular"), [this] { recalcular(); });
    // F5 and Esc act whatever modifier is held.
    for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                    Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier)}) {
        tecla(Qt::Key_F5, [this] { recalcular(); }, m);
        tecla(Qt::Key_Escape, [this] { cierre_ventana(); }, m);
    }
    // The article in progress is painted at most every 40 ms: painting each of thousands of
    // articles a second cost more than recalculating them and shows nothing more.
    core.avance = [this](const QString &codigo, const QString &descripcion) {
        // The timer is invalid until its first start, so the first article is painted at once.
        // With calls at 0, 15, 30 and 45 ms, only those at 0 and 45 paint. A skipped article is
        // not kept for later.
        if (m_pintado.isValid() && m_pintado.elapsed() < 40) return;
        m_pintado.start();
        m_progreso->setText(codigo + QStringLiteral(" : ") + descripcion);
        m_aviso->setText(QString::fromUtf8("Recalculando existencias y costos artículo ") + codigo);
        // setText() only schedules a paint for the event loop, and recalcular() does not return
        // there until core.recalcule() ends. repaint() draws the label immediately.
        m_progreso->repaint();
        m_aviso->repaint();
    };
    tamano(340, 275);
    termine();
}

QString Tfchequeosaldos::articulo_inicial() const { return m_inicial->text(); }
QString Tfchequeosaldos::articulo_final() const { return m_final->text(); }
QDate Tfchequeosaldos::fecha() const { return m_fecha->date(); }
// The 20-character limit of the box also cuts text set from code.
void Tfchequeosaldos::set_articulo_inicial(const QString &a) { m_inicial->setText(a); }
void Tfchequeosaldos::set_articulo_final(const QString &a) { m_final->setText(a); }
void Tfchequeosaldos::set_fecha(const QDate &d) { m_fecha->setDate(d); }

void Tfchequeosaldos::recalcular()
{
    core.articulo_inicial = m_inicial->text();
    core.articulo_final = m_final->text();
    core.fecha = m_fecha->date();
    core.lista = m_lista->currentData().toInt();
    core.norma = m_norma->currentData().toInt();
    m_aviso->setText(QStringLiteral("Recalculando saldos de inventario ..."));
    m_aviso->show();
    m_progreso->show();
    // Runs inside this call, so the values copied above must be complete and the labels already
    // shown before it starts.
    core.recalcule();
    m_aviso->hide();
    cierre_ventana();
}

void Tfchequeosaldos::activada()
{
    // The article chosen in the search fills the box that was double-clicked.
    if (!m_buscando || !fdm || fdm->articulo_seleccionado.isEmpty()) return;
    m_buscando->setText(fdm->articulo_seleccionado);
    // Emptying the shared selection and forgetting the box make the choice count once, so later
    // activations do not overwrite what the user types.
    fdm->articulo_seleccionado.clear();
    m_buscando = nullptr;
}

bool Tfchequeosaldos::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick && (o == m_inicial || o == m_final)) {
        m_buscando = static_cast<QLineEdit *>(o);
        abra_clase(QStringLiteral("TFBuscarti"));
        // Returning true keeps the event from the line edit, which would otherwise select the word
        // under the pointer.
        return true;
    }
    return VentanaConsulta::eventFilter(o, e);
}
