/*
 * Shows stock totals, weekly sales and two article lists for one date, with the data held by a
 * Tinvhoy. calcule() has it read the figures, refreshes the four grids and lets muestre() rewrite
 * the labels and the chart. It runs at the end of construction, on a timer, and from F2 or the
 * button once the typed date is accepted. A panel index from 0 to 3 links grids, titles, menus and
 * export names, so their order must stay the same everywhere. A double click on a row of the last
 * two grids opens a detail window for that article.
 */
#include "shell/ui/invhoy.h"
#include "platform/grafico.h"
#include "shell/dm.h"
#include "shell/invhoy.h"
#include "shell/ui/principal.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include "platform/campodigitado.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QScrollBar>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfinvhoy);


Tfinvhoy::Tfinvhoy(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("finvhoy"));
    setWindowTitle(QStringLiteral("Inventario Hoy"));
    setFixedSize(1020, 527);
    setFocusPolicy(Qt::StrongFocus);
    // Created before the grids because they bind to its datasets below; as a child it is deleted
    // with the window.
    m_datos = new Tinvhoy(this);

    // The shared typed date: a wrong date is refused with its message, never read as another.
    m_fecha = new CampoFecha(QStringLiteral("Fecha"), this);
    m_fecha->setObjectName(QStringLiteral("fecha"));
    m_fecha->setDate(fdm->hoy());
    m_fecha->setFixedWidth(m_fecha->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00")) + 16);
    auto *calcula = new QPushButton(QStringLiteral("F2:Calcula"), this);
    calcula->setObjectName(QStringLiteral("calcula"));
    // A click leaves the keyboard in the date field, so the typed date may still be pending;
    // calcule_digitada confirms it first.
    calcula->setFocusPolicy(Qt::NoFocus);
    connect(calcula, &QPushButton::clicked, this, &Tfinvhoy::calcule_digitada);
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Fecha:"), this));
    arriba->addWidget(m_fecha);
    arriba->addWidget(calcula);
    arriba->addStretch();

    for (int i = 0; i < 4; ++i) {
        m_grids[i] = new DbGrid(this);
        // A duration of zero or less falls back to 2000.
        m_grids[i]->setTiempoBusqueda(fdm->duracion_busqueda > 0 ? fdm->duracion_busqueda : 2000);
    }
    // The grids are bound to their datasets once, here; calcule() later just refreshes them.
    m_grids[0]->setDataSet(m_datos->resumen(), {"BASE", "IVA", "OTROSI", "VRTOTAL", "ARTACT", "ARTANO", "ARTMES", "ARTHOY"},
                           {"Base", "I.V.A.", "Otros Imp.", "Vr. total", "Totales", "Mov. Año", "Mov Mes", "Mov. día"});
    m_grids[1]->setDataSet(m_datos->semana(), {"FECDIA", "NOMDIA", "VENTAS", "COMPRAS"}, {"Fecha", "Día", "Ventas", "Compras"});
    m_grids[2]->setDataSet(m_datos->agotados(), {"CODIGO", "DESCRIPCION", "CODBOD", "UNIDAD", "FECAGO"},
                           {"Código", "Descripción", "Bodega", "Unidad", "Agotado"});
    m_grids[3]->setDataSet(m_datos->sin_movimiento(), {"CODIGO", "DESCRIPCION", "UNIDAD", "FECMOV", "SALDO"},
                           {"Código", "Descripción", "Unidad", "Últ. mov.", "Saldo"});
    // Both arrays follow the panel index. The titles hold accented letters and so are read as
    // UTF-8, while the object names are plain ASCII.
    const char *nombres[] = {"grid_resumen", "grid_semana", "grid_agotados", "grid_sinmov"};
    const char *titulos[] = {"Resumen inventario", "Ventas semanales", "Artículos agotados esta semana",
                             "Artículos con existencia sin movimiento"};
    for (int i = 0; i < 4; ++i) {
        m_grids[i]->setObjectName(QString::fromLatin1(nombres[i]));
        m_grids[i]->setTituloImpresion(QString::fromUtf8(titulos[i]));
    }
    connect(m_grids[2], &QAbstractItemView::doubleClicked, this, [this] { abra_agotado(m_grids[2]->filaActual()); });
    connect(m_grids[3], &QAbstractItemView::doubleClicked, this, [this] { abra_sin_movimiento(m_grids[3]->filaActual()); });

    // Summary panel.
    auto *resumen = new QGroupBox(QStringLiteral("Resumen inventario"), this);
    auto *gr = new QGridLayout(resumen);
    gr->addWidget(new QLabel(QStringLiteral("<b>Valor a hoy:</b>"), resumen), 0, 0);
    gr->addWidget(new QLabel(QStringLiteral("<b>Articulos:</b>"), resumen), 0, 2);
    const char *valores[][2] = {{"Base", "BASE"}, {"I.V.A.", "IVA"}, {"Otros Imp.", "OTROSI"}, {"Vr. total", "VRTOTAL"}};
    const char *cuentas[][2] = {{"Totales", "ARTACT"}, {"Mov. Año", "ARTANO"}, {"Mov Mes", "ARTMES"}, {"Mov. día", "ARTHOY"}};
    // Each pass fills one row with two caption and value pairs: amounts in columns 0 and 1, counts
    // in columns 2 and 3. For i = 1 and lado = 1, "Mov. Año" goes to row 2, column 2 and its value
    // to column 3. Row 0 holds the headings, hence i + 1. The labels are stored under their
    // dataset field name, which muestre() uses to look up the value.
    for (int i = 0; i < 4; ++i) {
        for (int lado = 0; lado < 2; ++lado) {
            const auto &par = lado == 0 ? valores[i] : cuentas[i];
            auto *l = new QLabel(resumen);
            l->setObjectName(QString::fromLatin1(par[1]));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Wide enough for a value in the billions with its border and padding.
            l->setMinimumWidth(lado == 0 ? l->fontMetrics().horizontalAdvance(QStringLiteral("9,999,999,999.99")) + 14 : 60);
            l->setStyleSheet(QStringLiteral("background: white; border: 1px solid #b0b8c4; padding: 1px 4px;"));
            gr->addWidget(new QLabel(QString::fromUtf8(par[0]), resumen), i + 1, lado * 2);
            gr->addWidget(l, i + 1, lado * 2 + 1);
            m_valores.insert(QString::fromLatin1(par[1]), l);
        }
    }
    gr->addWidget(m_grids[0], 5, 0, 1, 4);
    m_grids[0]->setMaximumHeight(56);

    // Week panel with its chart.
    auto *puntos = new QGroupBox(QStringLiteral("Puntos de venta"), this);
    auto *lp = new QHBoxLayout(puntos);
    m_grafico = new Grafico(puntos);
    m_grafico->setObjectName(QStringLiteral("grafico"));
    m_grafico->setMinimumWidth(220);
    lp->addWidget(m_grafico, 1);
    lp->addWidget(m_grids[1]);

    auto *agot = new QGroupBox(QString::fromUtf8(titulos[2]), this);
    (new QVBoxLayout(agot))->addWidget(m_grids[2]);
    auto *sinm = new QGroupBox(QString::fromUtf8(titulos[3]), this);
    (new QVBoxLayout(sinm))->addWidget(m_grids[3]);

    // Needs the grids in place, since each call also adds entries to the popup of the grid with
    // that index.
    menu_panel(resumen, 0);
    menu_panel(puntos, 1);
    menu_panel(agot, 2);
    menu_panel(sinm, 3);

    auto *cuerpo = new QGridLayout;
    cuerpo->addWidget(resumen, 0, 0);
    cuerpo->addWidget(puntos, 0, 1);
    cuerpo->addWidget(agot, 1, 0);
    cuerpo->addWidget(sinm, 1, 1);
    cuerpo->setColumnStretch(0, 4);
    cuerpo->setColumnStretch(1, 5);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->addLayout(arriba);
    lay->addLayout(cuerpo, 1);

    m_timer = new QTimer(this);
    m_timer->setInterval(60000);
    connect(m_timer, &QTimer::timeout, this, &Tfinvhoy::calcule);
    // The first figures are loaded before the timer starts, so the first tick comes a full
    // interval later.
    calcule();
    m_timer->start();
}

QWidget *Tfinvhoy::menu_panel(QWidget *panel, int indice)
{
    // The panel and its grid offer "Exportar datos" / "Copiar datos" (the grid keeps its own popup
    // under the menu's entries).
    auto *menu = new QMenu(panel);
    menu->addAction(QStringLiteral("Exportar datos"), this, [this, indice] { exporte(indice); });
    menu->addAction(QStringLiteral("Copiar datos"), this, [this, indice] { copie(indice); });
    panel->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(panel, &QWidget::customContextMenuRequested, panel, [menu, panel](const QPoint &p) { menu->popup(panel->mapToGlobal(p)); });
    DbGrid *g = m_grids[indice];
    // Both insertions go to the front. The separator goes in first and becomes action 0, then the
    // menu's actions go before it, giving Exportar, Copiar, separator, and the grid's own entries.
    // The same QAction objects serve both menus.
    g->popup()->insertSeparator(g->popup()->actions().value(0));
    g->popup()->insertActions(g->popup()->actions().value(0), menu->actions());
    return menu;
}

DbGrid *Tfinvhoy::grid(int panel) const
{
    // An index out of range gives null, which copie() and exporte() test for.
    return panel >= 0 && panel < 4 ? m_grids[panel] : nullptr;
}

QString Tfinvhoy::valor(const QString &campo) const
{
    QLabel *l = m_valores.value(campo);
    return l ? l->text() : QString();
}

// A date typed and not yet left counts; a refused one keeps the keyboard in the field.
void Tfinvhoy::calcule_digitada()
{
    // With a refused date nothing is recalculated, and the figures on screen stay as they were.
    if (m_fecha->confirme()) calcule();
}

void Tfinvhoy::calcule()
{
    // The timer comes straight here, so a tick does not confirm a date that is still being typed.
    // The data has to be read before the grids are refreshed, and the columns resized before their
    // widths are added up below.
    m_datos->refresque(m_fecha->date());
    for (DbGrid *g : m_grids) {
        g->refresque();
        g->resizeColumnsToContents();
    }
    // The week's rows are shown whole: their grid takes the width of its columns, the chart
    // the rest of the panel.
    int semana = m_grids[1]->frameWidth() * 2 + m_grids[1]->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < m_grids[1]->model()->columnCount(); ++c) semana += m_grids[1]->columnWidth(c);
    m_grids[1]->setFixedWidth(semana);
    muestre();
}

void Tfinvhoy::muestre()
{
    // A fixed locale keeps the number format independent of the workstation: an amount of
    // 1234567.5 reads 1,234,567.50.
    const QLocale en(QLocale::English);
    ClientDataSet *r = m_datos->resumen();
    for (auto it = m_valores.constBegin(); it != m_valores.constEnd(); ++it) {
        // A closed or empty summary gives an invalid value, which leaves the label blank instead
        // of showing 0.
        const QVariant v = r->active() && !r->isEmpty() ? r->rowValue(0, r->fieldIndex(it.key())) : QVariant();
        // The four amounts get two decimals; the other fields are article counts and are shown as
        // whole numbers.
        const bool monto = it.key() == QLatin1String("BASE") || it.key() == QLatin1String("IVA") ||
                           it.key() == QLatin1String("OTROSI") || it.key() == QLatin1String("VRTOTAL");
        it.value()->setText(!v.isValid() ? QString() : monto ? en.toString(v.toDouble(), 'f', 2) : en.toString(v.toLongLong()));
    }

    BarrasGrafico g;
    g.titulo = QStringLiteral("Ventas semanales");
    // The order matters: the loop below fills series[0] with sales and series[1] with purchases.
    g.series = {{QStringLiteral("Ventas"), QColor(0x2e, 0x7d, 0x32), {}}, {QStringLiteral("Compras"), QColor(0x1f, 0x5f, 0x9e), {}}};
    ClientDataSet *s = m_datos->semana();
    if (s->active()) {
        for (int i = 0; i < s->recordCount(); ++i) {
            // Day names are cut to three letters for the axis, so "Miércoles" becomes "Mié".
            g.categorias << s->rowValue(i, s->fieldIndex(QStringLiteral("NOMDIA"))).toString().left(3);
            g.series[0].valores << s->rowValue(i, s->fieldIndex(QStringLiteral("VENTAS"))).toDouble();
            g.series[1].valores << s->rowValue(i, s->fieldIndex(QStringLiteral("COMPRAS"))).toDouble();
        }
    }
    // Reached with a closed dataset too; the chart then gets its title and series without
    // categories or values.
    m_grafico->dibuje(g);
}

void Tfinvhoy::copie(int panel)
{
    if (DbGrid *g = grid(panel)) {
        // Replaces whatever the user had selected, so the copy covers the whole grid.
        g->seleccionarTodo();
        g->copiar();
    }
}

bool Tfinvhoy::exporte(int panel)
{
    DbGrid *g = grid(panel);
    if (!g) return false;
    g->seleccionarTodo();
    return g->guardarComo(Tinvhoy::nombre_exportacion(panel));
}

void Tfinvhoy::abra_agotado(int fila)
{
    // The row is prepared before the window opens, and a false result opens nothing.
    if (m_datos->prepare_movimiento(fila)) Ventanas::abra(QStringLiteral("Tfmovarti"), this);
}

void Tfinvhoy::abra_sin_movimiento(int fila)
{
    if (m_datos->prepare_existencias(fila)) Ventanas::abra(QStringLiteral("TFExistencias"), this);
}

void Tfinvhoy::keyPressEvent(QKeyEvent *e)
{
    // Tests for no modifiers at all, so Shift+F2 goes on to the base class.
    if (e->key() == Qt::Key_F2 && e->modifiers() == Qt::NoModifier) {
        calcule_digitada();
        return;
    }
    // Esc leaves the dashboard, as it leaves every window.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        Ventanas::cierre(this);
        return;
    }
    QWidget::keyPressEvent(e);
}
