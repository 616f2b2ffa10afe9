/*
 * Runs an article export to the WMS from a small window, for a code range, an article list or
 * both. F5 or the button enters ExportarClick, which reads the inputs, passes them to
 * Texportawms::exporte, paints the progress it reports and then closes the window. A double click
 * on either code field opens the article search. The answer comes back through
 * fdm->articulo_seleccionado, which the next window activation moves into the field remembered in
 * m_pidio.
 */
#include "shell/ui/exportawms.h"
#include "shell/dm.h"
#include "shell/exportawms.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfexportawms);

Tfexportawms::Tfexportawms(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfexportawms"));
    setWindowTitle(QStringLiteral("Exportar articulos"));
    // Closing also deletes the widget, so cierre() has to be the last step of whatever calls it.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *titulo = new QLabel(QStringLiteral("Esta opción exporta el catalogo de artículos al WMS"), this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    Inicial = new QLineEdit(this);
    Inicial->setObjectName(QStringLiteral("Inicial"));
    Final = new QLineEdit(this);
    Final->setObjectName(QStringLiteral("Final"));
    Inicial->installEventFilter(this);
    Final->installEventFilter(this);
    Lista = new QComboBox(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->addItem(QStringLiteral("Ninguna"));
    // m_listas runs parallel to the combo, so both are filled in step. With lists 3 and 7 it holds
    // 0, 3, 7, and picking combo row 2 exports list 7.
    m_listas << 0;
    FbConnection::guarded([&] {
        for (const auto &l : Texportawms::listas()) {
            Lista->addItem(l.second);
            m_listas << l.first;
        }
    });
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Artículo Inicial:"), Inicial);
    form->addRow(QStringLiteral("Artículo Final:"), Final);
    form->addRow(QStringLiteral("Lista artículos:"), Lista);

    Exportar = new QPushButton(QStringLiteral("F5:exportar"), this);
    Salir = new QPushButton(QStringLiteral("Esc:Salir"), this);
    connect(Exportar, &QPushButton::clicked, this, &Tfexportawms::ExportarClick);
    connect(Salir, &QPushButton::clicked, this, &Tfexportawms::cierre);
    Estado = new QLabel(this);
    Estado->setObjectName(QStringLiteral("Estado"));
    Estado->setFrameShape(QFrame::Panel);
    Estado->setFrameShadow(QFrame::Sunken);
    Estado->hide();
    Progreso = new QLabel(this);
    Progreso->setObjectName(QStringLiteral("Progreso"));
    Progreso->hide();

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Exportar);
    botones->addWidget(Salir);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(titulo);
    lay->addLayout(form);
    lay->addWidget(Progreso);
    lay->addWidget(Estado);
    lay->addStretch();
    lay->addLayout(botones);
    resize(470, 230);
}

void Tfexportawms::ExportarClick()
{
    Estado->setText(QStringLiteral("Exportando artículos al WMS ..."));
    Estado->show();
    Progreso->show();
    // The export runs inside this call and holds up the event loop, so the labels just shown are
    // painted now.
    QApplication::processEvents();
    // No current row (index -1) gives 0, the same as "Ninguna".
    const int lista = m_listas.value(Lista->currentIndex(), 0);
    Texportawms::exporte(Inicial->text(), Final->text(), lista, [this](const QString &progreso, const QString &estado) {
        Progreso->setText(progreso);
        Estado->setText(estado);
        QApplication::processEvents();
    });
    Estado->hide();
    cierre();
}

void Tfexportawms::cierre()
{
    // Inside an MDI area the frame is closed, and it closes this widget in turn.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void Tfexportawms::FormActivate()
{
    // An activation with no request pending, or with nothing chosen, leaves the fields as they
    // were.
    if (m_pidio && !fdm->articulo_seleccionado.isEmpty()) {
        m_pidio->setText(fdm->articulo_seleccionado);
        fdm->articulo_seleccionado.clear();
    }
    // Dropped even when nothing was chosen, so a later activation cannot write a selection meant
    // for another window.
    m_pidio = nullptr;
}

bool Tfexportawms::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) FormActivate();
    return QWidget::event(e);
}

bool Tfexportawms::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick && (o == Inicial || o == Final)) {
        m_pidio = static_cast<QLineEdit *>(o);
        fdm->modo_busqueda_articulos = false;
        // Clears a code left from an earlier search, which would otherwise land in the field if
        // this search is abandoned.
        fdm->articulo_seleccionado.clear();
        Ventanas::abra(QStringLiteral("TFBuscarti"), this);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void Tfexportawms::keyPressEvent(QKeyEvent *e)
{
    // Only Shift, Ctrl and Alt count as modifiers here; the keypad flag does not block the keys.
    const bool sin = (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (sin && e->key() == Qt::Key_F5) {
        ExportarClick();
        return;
    }
    if (sin && e->key() == Qt::Key_Escape) {
        cierre();
        return;
    }
    QWidget::keyPressEvent(e);
}
