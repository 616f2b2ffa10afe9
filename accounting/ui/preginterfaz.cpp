/*
 * Lists the options given to asigne in a one-column grid and lets the person accept or reject the
 * current one. Row r of the model is entry r of m_opciones, so elegido finds the ID from the row
 * number alone. The grid has the focus, so its event filter passes the deciding keys to
 * keyPressEvent, which ends the dialog. Callers fill it with asigne first and read elegido after
 * acceptance.
 */
#include "accounting/ui/preginterfaz.h"

#include "platform/colorconfigurado.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfpreginterfaz);

Tfpreginterfaz::Tfpreginterfaz(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfpreginterfaz"));
    setWindowTitle(QStringLiteral("Interfaz contable"));
    resize(271, 172);
    m_model = new QStandardItemModel(0, 1, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Interfaz a aplicar")});
    m_grid = new QTableView;
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: silver; } "
                                         "QTableView::item:selected { background: grey; color: white; } "
                                         "QTableView:focus::item:selected { background: blue; color: yellow; }"));
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableView::doubleClicked, this, &QDialog::accept);
    auto *ok = new QPushButton(QStringLiteral("F2:Grabar"));
    auto *cancel = new QPushButton(QStringLiteral("Esc:Cancelar"));
    for (QPushButton *b : {ok, cancel}) {
        // A button that is neither auto-default nor focusable can't take Enter or the focus from
        // the grid.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("panel"));
    auto *pl = new QHBoxLayout(panel);
    pl->addWidget(ok);
    pl->addWidget(cancel);
    // The configured colour, as the main window's.
    const QColor fin = ColorConfigurado::lea(fdm ? fdm->color_principal : QString());
    if (fin.isValid()) {
        // The #panel selector limits the gradient to the strip; a bare background rule would also
        // reach the buttons inside it.
        panel->setStyleSheet(QStringLiteral("#panel { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 white, "
                                            "stop:1 %1); }")
                                 .arg(fin.name()));
    }
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(m_grid, 1);
    lay->addWidget(panel);
    // Centred on the caller's window: at 271 by 172 the corner goes 135 left of its centre and 86
    // above it.
    if (parent && parent->window()) {
        const QRect r = parent->window()->geometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

void Tfpreginterfaz::asigne(const Tcontabilizacion::Opciones &opciones)
{
    m_opciones = opciones;
    // Removing the rows keeps the header label, which clear() would drop.
    m_model->setRowCount(0);
    for (const auto &o : opciones) m_model->appendRow(new QStandardItem(o.second));
    // With the first row current, Enter at once picks it; an empty list leaves no current row and
    // elegido returns 0.
    if (!opciones.isEmpty()) m_grid->setCurrentIndex(m_model->index(0, 0));
    m_grid->setFocus();
}

int Tfpreginterfaz::elegido() const
{
    // An invalid index has row -1, which the range test turns into 0.
    const int r = m_grid->currentIndex().row();
    return r >= 0 && r < m_opciones.size() ? m_opciones.at(r).first : 0;
}

bool Tfpreginterfaz::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_grid && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const int key = k->key();
        // The keypad modifier isn't in the mask, so the keypad's Enter counts as a plain key.
        if (!(k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier)) &&
            (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
            keyPressEvent(k);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Tfpreginterfaz::keyPressEvent(QKeyEvent *e)
{
    // Modified keys stop here, before QDialog's own handling of Enter and Esc.
    if (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier)) return;
    switch (e->key()) {
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter: accept(); return;
    case Qt::Key_Escape: reject(); return;
    default: QDialog::keyPressEvent(e);
    }
}
