/*
 * Shows an inventory analysis for a date range as a pivot table whose layout comes from a chosen
 * template. Calcula copies the dates into `core`, loads the data, then gives the view the
 * template's layout and redraws it. GrabarPlantilla goes the other way, writing the view's present
 * layout to a file and rereading the template list. The view is built over core.pivote, so the
 * load has to come before the redraw.
 */
#include "stock/ui/analisisinv.h"

#include "platform/campodigitado.h"
#include "platform/dialogservice.h"
#include "platform/vistapivote.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfanalisisinv);

Tfanalisisinv::Tfanalisisinv(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfanalisisinv"));
    setWindowTitle(QStringLiteral("Analisis Inventario"));
    m_desde = new CampoFecha(QStringLiteral("Desde"), this);
    m_desde->setObjectName(QStringLiteral("desde"));
    m_desde->setDate(core.desde);
    m_hasta = new CampoFecha(QStringLiteral("Hasta"), this);
    m_hasta->setObjectName(QStringLiteral("hasta"));
    m_hasta->setDate(core.hasta);
    m_ejemplos = new QComboBox(this);
    m_ejemplos->setObjectName(QStringLiteral("ejemplos"));
    m_ejemplos->setMinimumWidth(180);
    auto *calcula = new QPushButton(QStringLiteral("F2:Calcula"), this);
    calcula->setObjectName(QStringLiteral("Calcula"));
    auto *grabar = new QPushButton(QStringLiteral("Grabar Plantilla"), this);
    grabar->setObjectName(QStringLiteral("GrabarPlantilla"));
    for (QPushButton *b : {calcula, grabar}) b->setAutoDefault(false);
    connect(calcula, &QPushButton::clicked, this, &Tfanalisisinv::Calcula);
    connect(grabar, &QPushButton::clicked, this, &Tfanalisisinv::GrabarPlantilla);
    auto *cab = new QHBoxLayout;
    cab->addWidget(new QLabel(QStringLiteral("Desde:"), this));
    cab->addWidget(m_desde);
    cab->addWidget(new QLabel(QStringLiteral("Hasta:"), this));
    cab->addWidget(m_hasta);
    cab->addWidget(calcula);
    cab->addSpacing(20);
    cab->addWidget(new QLabel(QStringLiteral("Cargar ejemplo:"), this));
    cab->addWidget(m_ejemplos);
    cab->addWidget(grabar);
    cab->addStretch(1);
    m_aviso = new QLabel(QStringLiteral("Actualizando informe. Espere un momento..."), this);
    m_aviso->setObjectName(QStringLiteral("aviso"));
    m_aviso->setStyleSheet(QStringLiteral("QLabel { background: #ffffe0; font-weight: bold; }"));
    m_aviso->hide();
    m_vista = new VistaPivote(core.pivote, this);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(cab);
    lay->addWidget(m_aviso);
    lay->addWidget(m_vista, 1);
    // Fills the combo, so it must come after m_ejemplos is created.
    lea_plantillas();
    resize(1000, 600);
}

void Tfanalisisinv::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // At the top left of the main window's client area, 140 short of its height and width.
    auto *s = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (s && s->mdiArea()) {
        const QSize c = s->mdiArea()->viewport()->size();
        // A 1280x800 area gives 1140x660, while 500x400 stops at the minimum of 400x300. This runs
        // at each show event, so a size set by hand is not kept when the window is shown again.
        // Outside an MDI area the constructor's size stands.
        s->setGeometry(0, 0, std::max(400, c.width() - 140), std::max(300, c.height() - 140));
    }
}

void Tfanalisisinv::lea_plantillas()
{
    // Clearing first keeps a reread from listing templates twice. The selection then returns to
    // the first entry, or to none if the list is empty.
    m_ejemplos->clear();
    m_ejemplos->addItems(core.plantillas());
    if (m_ejemplos->count() > 0) m_ejemplos->setCurrentIndex(0);
}

void Tfanalisisinv::Calcula()
{
    core.desde = m_desde->date();
    core.hasta = m_hasta->date();
    m_aviso->show();
    // repaint() draws the notice at once; a normal update would wait for the event loop, which
    // does not run again until this method has finished and hidden it.
    m_aviso->repaint();
    if (core.cargue()) {
        // The layout is taken again from the selected template at each successful load, replacing
        // any arrangement made in the view. If the load fails, the view keeps its layout and is
        // not redrawn.
        m_vista->diseno = core.diseno(m_ejemplos->currentText());
        m_vista->refresque();
    }
    m_aviso->hide();
}

void Tfanalisisinv::GrabarPlantilla()
{
    const QString nombre = dialogs().saveFileName(QStringLiteral("Guardar Plantilla"),
                                                  QDir(core.carpeta_plantillas()).filePath(QStringLiteral("Plantilla")),
                                                  QStringLiteral("Plantilla Informe(*mds) (*.mds)"));
    if (nombre.isEmpty()) return;
    // An empty result from grabe means the template was not written; the list is then left as it
    // was.
    if (core.grabe(nombre, m_vista->diseno).isEmpty()) {
        dialogs().warning(QStringLiteral("No se pudo grabar la plantilla ") + nombre);
        return;
    }
    lea_plantillas();
}

void Tfanalisisinv::keyPressEvent(QKeyEvent *e)
{
    // F2 and Escape act only without modifiers; other combinations go to the default handling.
    if (!Ventanas::sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    if (e->key() == Qt::Key_F2) return Calcula();
    if (e->key() == Qt::Key_Escape) return Ventanas::cierre(this);
    QWidget::keyPressEvent(e);
}
