/*
 * Shows the pending rows of the replication error queue in a grid and sends chosen ones again
 * through TErrreplica. Actualizar reloads the dataset, binds it to the grid and ends in filtre,
 * which hides rows without touching the data. Both transmit commands go through transmita, which
 * copies one dataset row into a FilaCola and retries it, and then reload the list. Row numbers are
 * therefore good only until the next Actualizar, so a batch must be collected and sent before
 * reloading.
 */
#include "catalog/ui/errreplica.h"

#include "catalog/errreplica.h"
#include "shell/ui/navegador.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tferrreplica);

namespace {
// Position matters here: entry i is grid column i, the filter box m_filtro[i] and title i in
// Actualizar. A new field needs its title at the same place, and the fixed width given to section
// 2 follows RPAE_SERVIDOR.
const QStringList kCampos{QStringLiteral("RPAE_FECHA"), QStringLiteral("RPAE_HORA"), QStringLiteral("RPAE_SERVIDOR"),
                          QStringLiteral("RPAE_CIA"), QStringLiteral("RPAE_TIPO"), QStringLiteral("ARTI_COD")};
}

Tferrreplica::Tferrreplica(QWidget *parent) : QWidget(parent), m_ds(std::make_unique<ClientDataSet>(this, &fdm->Velmora))
{
    setObjectName(QStringLiteral("ferrreplica"));
    setWindowTitle(QStringLiteral("Errores de replicación"));
    setFixedSize(481, 454);
    setProperty("tamano_fijo", true);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 0);
    m_filtros = new QCheckBox(QStringLiteral("Habilitar filtros"), this);
    m_filtros->setObjectName(QStringLiteral("filtros"));
    // Without focus of its own, the box can be clicked while the keyboard stays where it was.
    m_filtros->setFocusPolicy(Qt::NoFocus);
    v->addWidget(m_filtros);

    // The filter row: one text per column; a row shows when each column holds its text.
    m_filaFiltros = new QWidget(this);
    auto *hf = new QHBoxLayout(m_filaFiltros);
    hf->setContentsMargins(0, 0, 0, 0);
    hf->setSpacing(1);
    for (int i = 0; i < kCampos.size(); ++i) {
        auto *e = new QLineEdit(m_filaFiltros);
        e->setObjectName(QStringLiteral("filtro_") + kCampos[i]);
        e->setPlaceholderText(QStringLiteral("Filtro"));
        // Filtering runs on each change of text, with no button to apply it.
        connect(e, &QLineEdit::textChanged, this, &Tferrreplica::filtre);
        hf->addWidget(e);
        m_filtro << e;
    }
    m_filaFiltros->setVisible(false);
    v->addWidget(m_filaFiltros);
    // Switching the filters off also empties the boxes; otherwise hidden text would go on hiding
    // rows. The closing filtre covers the case where the boxes were already empty and clear() sent
    // no signal.
    connect(m_filtros, &QCheckBox::toggled, this, [this](bool si) {
        m_filaFiltros->setVisible(si);
        if (!si)
            for (QLineEdit *e : m_filtro) e->clear();
        filtre();
    });

    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Takes the title from the window, so setWindowTitle has to come before it.
    m_grilla->setTituloImpresion(windowTitle());
    Ventanas::estilo_grilla(m_grilla);
    v->addWidget(m_grilla, 1);

    v->addLayout(navegador(this, m_grilla, {{"\u21bb", "refrescar", [this] { Actualizar(); }}}));

    m_panel = new QLabel(this);
    m_panel->setObjectName(QStringLiteral("panel"));
    m_panel->setAlignment(Qt::AlignCenter);
    m_panel->setStyleSheet(QStringLiteral("background: #fff8c0; border: 1px solid #a0a0a0; padding: 6px;"));
    m_panel->setVisible(false);
    v->addWidget(m_panel);

    QHBoxLayout *fila = nullptr;
    v->addWidget(Ventanas::panel_botones(this, &fila));
    connect(Ventanas::boton(fila, QStringLiteral("F2:Transmitir"), QStringLiteral("Transmitir")), &QPushButton::clicked, this,
            &Tferrreplica::Transmitir);
    connect(Ventanas::boton(fila, QStringLiteral("Tr.Marcados"), QStringLiteral("Marcados")), &QPushButton::clicked, this,
            &Tferrreplica::TransmitirMarcados);
    connect(Ventanas::boton(fila, QStringLiteral("F5:Actualizar"), QStringLiteral("Actualizar")), &QPushButton::clicked, this,
            &Tferrreplica::Actualizar);
    connect(Ventanas::boton(fila, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            [this] { Ventanas::cierre(this); });

    // The dataset must be prepared before Actualizar opens it at the end of the constructor.
    TErrreplica::prepare_pendientes(*m_ds);
    // The queue's reads show the fetch notice and their errors go to the translator.
    fdm->ConfigurarProviders(this);
    Actualizar();
}

// Defined here because the header only forward-declares ClientDataSet, and unique_ptr needs the
// complete type to delete it.
Tferrreplica::~Tferrreplica() = default;

void Tferrreplica::Actualizar()
{
    FbConnection::guarded([&] {
        // An open dataset is closed first so that open() reads the queue again. fetchAll then
        // brings in the remaining rows, since filtre and transmita work by recordCount.
        if (m_ds->active()) m_ds->close();
        m_ds->open();
        m_ds->fetchAll();
    });
    m_grilla->setDataSet(m_ds.get(), kCampos,
                         {QStringLiteral("Fecha"), QStringLiteral("Hora"), QStringLiteral("Servidor"), QStringLiteral("Cia"),
                          QStringLiteral("Tipo"), QStringLiteral("Artículo")});
    m_grilla->horizontalHeader()->resizeSection(2, 150);
    // Gives F2 a row to act on straight after loading; an empty queue is left with no selection.
    if (m_ds->recordCount() > 0) m_grilla->selectRow(0);
    // Hidden rows are a state of the view, so the filter texts are applied again to the rows just
    // loaded.
    filtre();
}

void Tferrreplica::filtre()
{
    for (int f = 0; f < m_ds->recordCount(); ++f) {
        bool ve = true;
        // The boxes combine with AND, and the loop stops at the first mismatch. With "01" under
        // Cia and "art" under Tipo, a row of company 01 and type "ARTI" stays, while one of
        // company 02 is hidden. Blank boxes are skipped.
        for (int c = 0; c < kCampos.size() && ve; ++c) {
            const QString t = m_filtro[c]->text().trimmed();
            if (t.isEmpty()) continue;
            const QString valor = m_grilla->model()->index(f, c).data().toString();
            ve = valor.contains(t, Qt::CaseInsensitive);
        }
        m_grilla->setRowHidden(f, !ve);
    }
}

void Tferrreplica::transmita(int fila)
{
    // Also covers a negative row number, so a call without a current row sends nothing.
    if (fila < 0 || fila >= m_ds->recordCount()) return;
    auto valor = [&](const char *campo) { return m_ds->rowValue(fila, m_ds->fieldIndex(QString::fromLatin1(campo))); };
    TReplica::FilaCola f;
    f.cons = valor("RPAE_CONS").toLongLong();
    f.id = valor("RPAE_ID").toLongLong();
    f.codigo = valor("ARTI_COD").toString().trimmed();
    f.cia = valor("RPAE_CIA").toString().trimmed();
    f.tipo = valor("RPAE_TIPO").toString().trimmed();
    f.servidor = valor("RPAE_SERVIDOR").toString();
    f.tipodoc = valor("RPAE_TIPODOC").toInt();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The callback shows progress while reintente is still running. The event loop does not turn
    // during that call, so repaint() draws the label at once where update() would wait until the
    // end.
    TErrreplica::reintente(f, [this](const QString &t) {
        m_panel->setText(t);
        m_panel->setVisible(!t.isEmpty());
        m_panel->repaint();
    });
    QApplication::restoreOverrideCursor();
    m_panel->setVisible(false);
}

void Tferrreplica::Transmitir()
{
    transmita(m_grilla->filaActual());
    Actualizar();
}

void Tferrreplica::TransmitirMarcados()
{
    QList<int> filas;
    // Hiding a row does not deselect it, so rows selected before the filter was narrowed are left
    // out here. The visible ones are turned into dataset row numbers, which is what transmita
    // expects.
    for (const QModelIndex &i : m_grilla->selectionModel()->selectedRows())
        if (!m_grilla->isRowHidden(i.row())) filas << m_grilla->filaDatos(i);
    if (filas.isEmpty()) return;
    // The selection model promises no order; sorting sends rows 5, 2, 3 as 2, 3, 5, the order of
    // the list.
    std::sort(filas.begin(), filas.end());
    // No reload between sends: it would renumber the rows still waiting in filas.
    for (int f : filas) transmita(f);
    Actualizar();
}

// Centred on the main window when it opens on its own.
void Tferrreplica::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!isWindow()) return;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *m = qobject_cast<QMainWindow *>(w); m && m->isVisible()) {
            // Subtracting the window's own centre gives its top left corner. With the main window
            // centred at (960, 540) and this one at 481 x 454, whose centre is (240, 226), it
            // moves to (720, 314).
            move(m->geometry().center() - rect().center());
            break;
        }
    }
}

void Tferrreplica::keyPressEvent(QKeyEvent *e)
{
    // Keys pressed with Alt alone go to the base class, so Alt+F2 does not transmit.
    if (e->modifiers() == Qt::AltModifier) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F2: Transmitir(); return;
    case Qt::Key_F5: Actualizar(); return;
    case Qt::Key_Escape: Ventanas::cierre(this); return;
    default: QWidget::keyPressEvent(e);
    }
}
