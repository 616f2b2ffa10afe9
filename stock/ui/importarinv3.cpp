/*
 * Shows which file column holds each datum and runs the import, as the last step of the wizard.
 * The constructor loads the mapping for the kind chosen in step 1, mapeo() reads the user's
 * changes back from the grid, and Ejecute passes them to the import core with the file and
 * document from the shared record. The import runs in the interface thread: its progress callback
 * processes events, so the window stays alive and can be cancelled. m_en_curso guards against what
 * those events could start, and SoloVentana keeps input away from other windows.
 */
#include "stock/ui/importarinv3.h"

#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfimportarinv3);

namespace {
// While the import runs only this window (and a box it opens) takes input: every statement of
// the program would join the import's transaction.
class SoloVentana : public QObject
{
public:
    // Installed on the application, the filter sees events before their receivers do. It lasts
    // exactly as long as the object, so the scope of the variable sets the blocked period.
    explicit SoloVentana(QWidget *w) : m_w(w) { qApp->installEventFilter(this); }
    ~SoloVentana() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride: {
            auto *x = qobject_cast<QWidget *>(o);
            // Input first arrives at a QWindow, which is not a widget, and is then delivered to
            // the widget under it; the decision is made at that second delivery.
            if (!x) return false;
            if (x == m_w || m_w->isAncestorOf(x)) return false;
            // isAncestorOf does not look across window borders, so a message box is not covered by
            // the test above even when this window is its parent.
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && (x == modal || modal->isAncestorOf(x))) return false;
            // Returning true swallows the event before the other window sees it.
            return true;
        }
        default: return false;
        }
    }

private:
    QWidget *m_w;
};
} // namespace

Tfimportarinv3::Tfimportarinv3(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfimportarinv3"));
    setWindowTitle(QStringLiteral("Importación de datos inventario 3/3"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *rotulo = new QLabel(QStringLiteral("En frente de cada data indique la columna en que se encuentra:"), this);
    rotulo->setWordWrap(true);
    // If the mapping can't be read, the list stays empty and the grid has no rows.
    FbConnection::guarded([&] { m_mapeo = TImportacionInventario::mapeo(TImportacionInventario::traspaso().tipo); });
    Grilla = new QTableWidget(int(m_mapeo.size()), 4, this);
    Grilla->setObjectName(QStringLiteral("Grilla"));
    Grilla->setHorizontalHeaderLabels({QStringLiteral("Dato"), QStringLiteral("Columna"), QStringLiteral("Ancho"),
                                       QStringLiteral("Importar")});
    Grilla->verticalHeader()->hide();
    Ventanas::estilo_grilla(Grilla);
    // Row i stands for m_mapeo[i], and mapeo() relies on it, so the grid must not be sorted.
    for (int i = 0; i < m_mapeo.size(); ++i) {
        const auto &m = m_mapeo[i];
        auto *dato = new QTableWidgetItem(m.nombre);
        dato->setFlags(dato->flags() & ~Qt::ItemIsEditable);
        dato->setToolTip(m.dato);
        Grilla->setItem(i, 0, dato);
        auto *col = new QSpinBox(Grilla);
        col->setRange(1, 51);
        // The spin box clamps to its range: a stored column 60 would appear as 51, and mapeo()
        // would return 51.
        col->setValue(m.columna);
        col->setFrame(false);
        Grilla->setCellWidget(i, 1, col);
        auto *ancho = new QTableWidgetItem(QString::number(m.ancho));
        ancho->setFlags(ancho->flags() & ~Qt::ItemIsEditable);
        ancho->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Grilla->setItem(i, 2, ancho);
        auto *si = new QTableWidgetItem;
        si->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        si->setCheckState(Qt::Checked);
        Grilla->setItem(i, 3, si);
    }
    Grilla->horizontalHeader()->setStretchLastSection(false);
    Grilla->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Grilla->setColumnWidth(1, 62);
    Grilla->setColumnWidth(2, 50);
    Grilla->setColumnWidth(3, 62);

    Progreso = new QProgressBar(this);
    Progreso->setObjectName(QStringLiteral("Progreso"));
    Progreso->setRange(0, 100);
    Progreso->setValue(0);
    Actual = new QLineEdit(this);
    Actual->setObjectName(QStringLiteral("Actual"));
    Actual->setReadOnly(true);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Progeso:"), Progreso);
    form->addRow(QStringLiteral("Actual:"), Actual);

    QHBoxLayout *fila = nullptr;
    QFrame *panel = Ventanas::panel_botones(this, &fila);
    Importar = Ventanas::boton(fila, QStringLiteral("F2: Importar"), QStringLiteral("Importar"));
    connect(Importar, &QPushButton::clicked, this, &Tfimportarinv3::Ejecute);
    Cancelar = Ventanas::boton(fila, QStringLiteral("Cancelar"), QStringLiteral("Cancelar"));
    Cancelar->setEnabled(false);
    connect(Cancelar, &QPushButton::clicked, this, &Tfimportarinv3::Cancele);
    fila->addStretch();
    Salir = Ventanas::boton(fila, QStringLiteral("Esc:Salir"), QStringLiteral("Salir"));
    connect(Salir, &QPushButton::clicked, this, [this] { Ventanas::cierre(this); });

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(rotulo);
    lay->addWidget(Grilla, 1);
    lay->addLayout(form);
    lay->addWidget(panel);
    setFixedSize(405, 465);
    setProperty("tamano_fijo", true);
}

QList<TImportacionInventario::Mapeo> Tfimportarinv3::mapeo() const
{
    // Starts from the loaded list, so names and widths pass through unchanged and only the column
    // and the tick come from the grid. With 5 in row 2 and its tick removed, r[2] gets columna 5
    // and importar false.
    QList<TImportacionInventario::Mapeo> r = m_mapeo;
    for (int i = 0; i < r.size(); ++i) {
        if (auto *s = qobject_cast<QSpinBox *>(Grilla->cellWidget(i, 1))) r[i].columna = s->value();
        r[i].importar = Grilla->item(i, 3)->checkState() == Qt::Checked;
    }
    return r;
}

TImportacionInventario::Resultado Tfimportarinv3::Ejecute()
{
    // processEvents below can deliver another F2 while the import is on the stack; this stops a
    // second one from starting inside it.
    if (m_en_curso) return {};
    const auto &a = TImportacionInventario::traspaso();
    TImportacionInventario core;
    core.progreso = [this](int porcentaje, const QString &actual) {
        Progreso->setValue(porcentaje);
        Actual->setText(actual);
        // Lets the bar repaint and the Cancel click or Esc arrive; without it neither would be
        // handled until the import ended.
        QApplication::processEvents();
    };
    // Cancelling is a request: the flag takes effect when the core next asks for it.
    core.cancelar = [this] { return m_cancelar; };
    core.estado = [](const QString &t) {
        if (fdm->barra_estado) fdm->barra_estado(t);
    };
    m_en_curso = true;
    // Cleared for each run, or a cancelled attempt would stop the next one too.
    m_cancelar = false;
    Importar->setEnabled(false);
    Salir->setEnabled(false);
    Cancelar->setEnabled(true);
    TImportacionInventario::Resultado r;
    {
        // The inner block removes the filter before the report is displayed, so other windows take
        // input again by then.
        SoloVentana solo(this);
        FbConnection::guarded([&] { r = core.importe(a.tipo, mapeo(), a.archivo, a.documento); });
    }
    // Must be false before the window is closed below, since closeEvent refuses to close while it
    // is set.
    m_en_curso = false;
    Cancelar->setEnabled(false);
    Importar->setEnabled(true);
    Salir->setEnabled(true);
    if (fdm->barra_estado) fdm->barra_estado(QString());
    dialogs().info(TImportacionInventario::informe(r));
    // A file that could not be opened leaves the window open for another try.
    if (r.abierto) Ventanas::cierre(this);
    return r;
}

void Tfimportarinv3::keyPressEvent(QKeyEvent *e)
{
    if (Ventanas::sin_modificadores(e->modifiers())) {
        if (e->key() == Qt::Key_F2) {
            Ejecute();
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            // Esc stops a running import first and only leaves the window when none is running.
            if (m_en_curso) Cancele();
            else Ventanas::cierre(this);
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

void Tfimportarinv3::closeEvent(QCloseEvent *e)
{
    // A running import is stopped first; the window closes when it has rolled back.
    if (m_en_curso) {
        Cancele();
        // Ejecute is still on the stack and its callbacks use this window, so it must not be
        // destroyed yet. Ejecute closes it at the end if the file was opened.
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}
