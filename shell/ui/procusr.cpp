/*
 * Window that lets the user pick a stored procedure, fill in its date range and parameters, run it
 * and save the result. The widgets here only collect input and show output; the TProcusr core
 * holds the procedure list, runs the choice and writes the file. The combo index is the shared
 * key: it selects the entry in the core's list, drives which inputs elija shows and is what
 * generar hands to the core. Grabar has nothing to save until the core holds a result, so generar
 * has to succeed first.
 */
#include "shell/ui/procusr.h"

#include "platform/campodigitado.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/procusr.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfprocusr);

// Builds the whole form in code. The core must read its procedures before the combo is filled, and
// every input widget must exist before elija runs at the end, because elija shows, hides and
// relabels them.
Tfprocusr::Tfprocusr(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfprocusr"));
    setWindowTitle(QStringLiteral("Procedimientos de usuario"));
    m_core = new TProcusr(this);
    // The list depends on the active module; without a data module the form falls back to
    // INVENTARIO.
    m_core->lea(fdm ? fdm->modulo : QStringLiteral("INVENTARIO"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *arriba = new QWidget(this);
    auto *g = new QGridLayout(arriba);
    g->setContentsMargins(6, 6, 6, 2);
    g->addWidget(new QLabel(QStringLiteral("Nombre del procedimiento:"), arriba), 0, 0);
    m_nombre = new QComboBox(arriba);
    m_nombre->setObjectName(QStringLiteral("nombre"));
    // Items go in with the same order as the core's list, so a combo index is also an index into
    // procedimientos(). Sorting or filtering the combo would break elija, generar and
    // set_procedimiento. The sp travels as item data and is what procedimiento() returns.
    for (const auto &p : m_core->procedimientos()) m_nombre->addItem(p.nombre, p.sp);
    g->addWidget(m_nombre, 0, 1, 1, 3);
    const QDate hoy = QDate::currentDate();
    m_rotDesde = new QLabel(QStringLiteral("Desde:"), arriba);
    m_desde = new CampoFecha(QStringLiteral("Desde"), arriba);
    m_desde->setObjectName(QStringLiteral("desde"));
    m_desde->setDate(QDate(hoy.year(), hoy.month(), 1));
    m_rotHasta = new QLabel(QStringLiteral("Hasta:"), arriba);
    m_hasta = new CampoFecha(QStringLiteral("Hasta"), arriba);
    m_hasta->setObjectName(QStringLiteral("hasta"));
    // Last day of the current month, whatever its length: in February 2024, 1 February plus one
    // month is 1 March, and one day less gives 29 February.
    m_hasta->setDate(QDate(hoy.year(), hoy.month(), 1).addMonths(1).addDays(-1));
    g->addWidget(m_rotDesde, 1, 0);
    g->addWidget(m_desde, 1, 1);
    g->addWidget(m_rotHasta, 1, 2);
    g->addWidget(m_hasta, 1, 3);
    m_aviso = new QLabel(QStringLiteral("Este procedimiento no requiere indicar ningun rango. Presione el boton F5:Generar."), arriba);
    m_aviso->setObjectName(QStringLiteral("aviso"));
    m_aviso->setWordWrap(true);
    g->addWidget(m_aviso, 2, 0, 1, 4);
    for (int i = 0; i < 5; ++i) {
        m_etiquetas[i] = new QLabel(arriba);
        m_etiquetas[i]->setObjectName(QStringLiteral("etiqueta%1").arg(i + 1));
        m_cajas[i] = new QLineEdit(arriba);
        m_cajas[i]->setObjectName(QStringLiteral("parametro%1").arg(i + 1));
        vigile_texto(m_cajas[i], QStringLiteral("Parámetro %1").arg(i + 1), 60);
        g->addWidget(m_etiquetas[i], 3 + i, 0);
        g->addWidget(m_cajas[i], 3 + i, 1, 1, 3);
    }
    g->addWidget(new QLabel(QStringLiteral("explicación:"), arriba), 0, 4);
    m_explica = new QPlainTextEdit(arriba);
    m_explica->setObjectName(QStringLiteral("explicacion"));
    m_explica->setReadOnly(true);
    // Spans rows 1 to 7, beside the dates (row 1), the notice (row 2) and the five parameter boxes
    // (rows 3 to 7).
    g->addWidget(m_explica, 1, 4, 7, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(4, 2);
    lay->addWidget(arriba);

    auto *fila = new QHBoxLayout;
    fila->setContentsMargins(6, 0, 6, 0);
    auto *bGenerar = new QPushButton(QStringLiteral("F5:Generar"), this);
    bGenerar->setObjectName(QStringLiteral("Generar"));
    fila->addWidget(bGenerar);
    auto *filtros = new QCheckBox(QStringLiteral("Habilitar filtros"), this);
    filtros->setObjectName(QStringLiteral("filtros"));
    fila->addWidget(filtros);
    m_ocupado = new QLabel(QStringLiteral("Ejecutando procedimiento. espere un momento ..."), this);
    m_ocupado->setObjectName(QStringLiteral("ocupado"));
    m_ocupado->hide();
    fila->addWidget(m_ocupado);
    fila->addStretch();
    lay->addLayout(fila);

    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    estilo_grilla(m_grilla);
    lay->addWidget(m_grilla, 1);
    connect(filtros, &QCheckBox::toggled, m_grilla, &DbGrid::setFiltrosVisibles);

    QHBoxLayout *f = nullptr;
    // panel_botones hands its layout back through f, which is null before this call, so the
    // buttons can only be added after it.
    lay->addWidget(panel_botones(this, &f));
    connect(boton(f, QStringLiteral("F2:Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this, [this] { Grabar(); });
    f->addStretch();
    connect(boton(f, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this, [this] { cierre(this); });
    connect(bGenerar, &QPushButton::clicked, this, [this] { generar(); });
    connect(m_nombre, &QComboBox::currentIndexChanged, this, &Tfprocusr::elija);
    // The combo was filled before the signal was connected, so the initial selection has to be
    // applied by hand.
    elija(m_nombre->currentIndex());
    resize(820, 560);
}

// Adapts the inputs to the chosen procedure. It changes only labels, visibility and the
// explanation: dates and typed texts survive a change of procedure. With no valid index, such as
// -1, it hides the notice and leaves the rest as it was.
void Tfprocusr::elija(int indice)
{
    const auto &ps = m_core->procedimientos();
    if (indice < 0 || indice >= ps.size()) {
        m_aviso->hide();
        return;
    }
    const TProcusr::Procedimiento &p = ps[indice];
    const bool sin = p.sin_rango();
    for (QWidget *w : std::initializer_list<QWidget *>{m_rotDesde, m_desde, m_rotHasta, m_hasta}) w->setVisible(!sin);
    m_aviso->setVisible(sin);
    for (int i = 0; i < 5; ++i) {
        m_etiquetas[i]->setText(p.etiquetas.value(i));
        // The first box shows for any procedure that takes a range, even with an empty label; the
        // other four need a label. With labels "Bodega" and "Grupo", boxes 1 and 2 show and 3 to 5
        // stay hidden.
        const bool usa = !sin && (i == 0 || !p.etiquetas.value(i).isEmpty());
        m_etiquetas[i]->setVisible(usa);
        m_cajas[i]->setVisible(usa);
    }
    m_explica->setPlainText(p.explica);
}

// Runs the selected procedure and loads the grid. Returns false, leaving the grid untouched, when
// a date is not confirmed or the core reports failure.
bool Tfprocusr::generar()
{
    if (!m_desde->confirme() || !m_hasta->confirme()) return false;
    QStringList cajas;
    // All five texts are passed, hidden boxes included, so each parameter keeps its position.
    for (QLineEdit *c : m_cajas) cajas << c->text();
    m_ocupado->show();
    // Paints the label at once; a normal update would wait for the event loop, which does not run
    // again until this method gives up control.
    m_ocupado->repaint();
    const bool ok = m_core->ejecute(m_nombre->currentIndex(), m_desde->date(), m_hasta->date(), cajas);
    m_ocupado->hide();
    if (!ok) return false;
    m_grilla->setDataSet(m_core->resultado());
    const QStringList numeros = m_core->numericas();
    for (const QString &c : numeros) m_grilla->dataSetModel()->setMascara(c, m_core->mascara());
    // Procedures without a range get no totals: an empty list is passed instead of the numeric
    // columns.
    const bool sumas = !m_core->procedimientos().value(m_nombre->currentIndex()).sin_rango();
    m_grilla->setSumas(sumas ? numeros : QStringList());
    m_grilla->setProperty("nombre_archivo", m_core->procedimientos().value(m_nombre->currentIndex()).sp);
    // Each column as wide as what it shows (a long text column stops at a third of the grid);
    // refreshing then widens a summed column to its whole sum.
    m_grilla->resizeColumnsToContents();
    // A 900 pixel viewport caps columns at 300; a 300 pixel one would give 100, so the floor of
    // 120 applies.
    const int tope = qMax(120, m_grilla->viewport()->width() / 3);
    for (int c = 0; c < m_grilla->model()->columnCount(); ++c)
        if (m_grilla->columnWidth(c) > tope) m_grilla->setColumnWidth(c, tope);
    m_grilla->refresque();
    return true;
}

// Returns an empty string when there is no result or the dialog is cancelled, otherwise whatever
// guarde returns. The suggested name comes from the core's ejecutado(), not from the combo, which
// may have moved on since the run.
QString Tfprocusr::Grabar()
{
    if (!m_core->resultado()) return {};
    m_grilla->selectAll();
    QString elegido;
    const QString archivo = dialogs().saveFileName(QStringLiteral("Guardar como"),
                                                   m_core->procedimientos().value(m_core->ejecutado()).sp,
                                                   TProcusr::filtro(), &elegido);
    if (archivo.isEmpty()) return {};
    return m_core->guarde(archivo, elegido);
}

QString Tfprocusr::procedimiento() const
{
    return m_nombre->currentData().toString();
}

// Selects by sp. An unknown one shows an error and clears the selection, after which
// procedimiento() returns an empty string.
void Tfprocusr::set_procedimiento(const QString &sp)
{
    const int i = m_core->busque(sp);
    if (i < 0) {
        dialogs().message(DialogService::Error,
                          QStringLiteral("El procedimiento %1 no está registrado en los procedimientos de usuario.").arg(sp));
        m_nombre->setCurrentIndex(-1);
        return;
    }
    m_nombre->setCurrentIndex(i);
}

// These accessors let other code prefill the form. The setters run nothing, so generar must
// follow; parametro1 to parametro4 map to boxes 0 to 3.
QDate Tfprocusr::fecha_inicial() const { return m_desde->date(); }
void Tfprocusr::set_fecha_inicial(const QDate &d) { m_desde->setDate(d); }
QDate Tfprocusr::fecha_final() const { return m_hasta->date(); }
void Tfprocusr::set_fecha_final(const QDate &d) { m_hasta->setDate(d); }
QString Tfprocusr::parametro1() const { return m_cajas[0]->text(); }
void Tfprocusr::set_parametro1(const QString &v) { m_cajas[0]->setText(v); }
QString Tfprocusr::parametro2() const { return m_cajas[1]->text(); }
void Tfprocusr::set_parametro2(const QString &v) { m_cajas[1]->setText(v); }
QString Tfprocusr::parametro3() const { return m_cajas[2]->text(); }
void Tfprocusr::set_parametro3(const QString &v) { m_cajas[2]->setText(v); }
QString Tfprocusr::parametro4() const { return m_cajas[3]->text(); }
void Tfprocusr::set_parametro4(const QString &v) { m_cajas[3]->setText(v); }

void Tfprocusr::keyPressEvent(QKeyEvent *e)
{
    // Keys pressed with modifiers go to the base class, so a combination does not trigger the
    // plain F2, F5 or Esc action.
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F5: generar(); return;
    case Qt::Key_F2: Grabar(); return;
    case Qt::Key_Escape: cierre(this); return;
    default: QWidget::keyPressEvent(e);
    }
}
