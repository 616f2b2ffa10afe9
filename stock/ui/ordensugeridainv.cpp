/*
 * Shows the suggested purchase quantities in an editable grid and hands them to the order capture.
 * The days box drives the grid: lea passes its text to core, which fills the dataset that the grid
 * displays, and this runs once at opening and again on each edit. Copiar ends the visit when core
 * accepts the copy, while the other actions open a window about the current row's article, passing
 * it through fields of the shared fdm. Buttons and function keys lead to the same methods, with an
 * event filter catching the keys before the child widgets use them.
 */
#include "stock/ui/ordensugeridainv.h"
#include "platform/campodigitado.h"

#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"
#include "stock/ui/capturadocumento.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfordensugeridainv);

Tfordensugeridainv::Tfordensugeridainv(QWidget *parent) : QWidget(parent), core(this)
{
    setObjectName(QStringLiteral("Tfordensugeridainv"));
    setWindowTitle(QStringLiteral("Orden de compra sugerida inventario"));
    m_dias = new QLineEdit(this);
    m_dias->setObjectName(QStringLiteral("dias"));
    m_dias->setMaxLength(4);
    m_dias->setMaximumWidth(60);
    auto *arriba = new QHBoxLayout;
    auto *et = new QLabel(QString::fromUtf8("Días disponibilidad:"), this);
    et->setBuddy(m_dias);
    arriba->addWidget(et);
    arriba->addWidget(m_dias);
    arriba->addStretch(1);

    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setTituloImpresion(windowTitle());
    // Typing, a double click or the edit key opens a cell; merely selecting one does not.
    m_grilla->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                              QAbstractItemView::EditKeyPressed);
    estilo_grilla(m_grilla);

    // panel_botones returns the frame and sets f to the layout that receives the buttons, so it
    // must run before the boton calls.
    QHBoxLayout *f = nullptr;
    QFrame *botones = panel_botones(this, &f);
    connect(boton(f, QStringLiteral("F4:Proveedor"), QStringLiteral("Proveedor")), &QPushButton::clicked, this,
            &Tfordensugeridainv::Proveedor);
    connect(boton(f, QStringLiteral("F5:Copiar"), QStringLiteral("Copiar")), &QPushButton::clicked, this,
            &Tfordensugeridainv::Copiar);
    connect(boton(f, QStringLiteral("F8:Reservas"), QStringLiteral("Reservas")), &QPushButton::clicked, this,
            &Tfordensugeridainv::Reservas);
    connect(boton(f, QStringLiteral("F9:Ordenes"), QStringLiteral("Ordenes")), &QPushButton::clicked, this,
            &Tfordensugeridainv::Ordenes);
    connect(boton(f, QStringLiteral("F11:Costos"), QStringLiteral("Costos")), &QPushButton::clicked, this,
            &Tfordensugeridainv::Costos);
    f->addStretch(1);
    connect(boton(f, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            [this] { cierre(this); });

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(arriba);
    lay->addWidget(m_grilla, 1);
    lay->addWidget(botones);

    // The box gets its starting value before lea reads it. setText does not emit textEdited, so
    // the first read has to be called explicitly.
    m_dias->setText(TOrdenSugeridaInv::dias_del_dia());
    lea();
    // Every change of the days reads the proposal again.
    connect(m_dias, &QLineEdit::textEdited, this, &Tfordensugeridainv::lea);
    // This check only reports bad input when the edit ends; lea has already run on each keystroke.
    // An empty box or "12a" gives the message, while " 30 " passes because of the trim.
    connect(m_dias, &QLineEdit::editingFinished, this, [this] {
        bool entero = false;
        m_dias->text().trimmed().toInt(&entero);
        if (!entero)
            acepte_campo({{}, QString::fromUtf8("Días disponibilidad: \"%1\" no es un número entero.").arg(m_dias->text().trimmed())}, m_dias);
    });
    // This has to follow the creation of the widgets above, since findChildren returns only those
    // that exist at this moment.
    for (QWidget *w : findChildren<QWidget *>()) w->installEventFilter(this);
    setFixedSize(880, 352);
    setProperty("tamano_fijo", true);
}

void Tfordensugeridainv::lea()
{
    core.lea(m_dias->text());
    // The two lists run in parallel, 14 field names and 14 titles, so a column must be added or
    // moved in both. For instance, the sixth pair shows RESERVADO under "Reserva".
    m_grilla->setDataSet(&core.propuesta,
                         {QStringLiteral("ARTICULO"), QStringLiteral("DESCRIPCION"), QStringLiteral("UNIDAD"),
                          QStringLiteral("BODEGA"), QStringLiteral("EXISTENCIA"), QStringLiteral("RESERVADO"),
                          QStringLiteral("ORDENADO"), QStringLiteral("PROMEDIO"), QStringLiteral("VENTAMES"),
                          QStringLiteral("FECHACMP"), QStringLiteral("CANTCMP"), QStringLiteral("SUGERIDO"),
                          QStringLiteral("COSTO"), QStringLiteral("DIAS")},
                         {QString::fromUtf8("Artículo"), QString::fromUtf8("Descripción"), QStringLiteral("Unidad"),
                          QStringLiteral("Bod"), QStringLiteral("Existencia"), QStringLiteral("Reserva"),
                          QStringLiteral("Ordenado"), QStringLiteral("Prom salidas"), QStringLiteral("Ventas mes"),
                          QStringLiteral("Ult compra"), QStringLiteral("Cant compra"), QStringLiteral("Sugerido"),
                          QStringLiteral("Costo"), QStringLiteral("Dias")});
    // The model is looked up after setDataSet, and editing and masks are applied again on each
    // read.
    if (DataSetModel *m = m_grilla->dataSetModel()) {
        m->setEditable(true);
        for (const char *c : {"EXISTENCIA", "RESERVADO", "ORDENADO", "PROMEDIO", "VENTAMES", "CANTCMP", "SUGERIDO", "COSTO"})
            m->setMascara(QLatin1String(c), QStringLiteral("#,###.##"));
    }
    m_grilla->refresque();
}

void Tfordensugeridainv::Copiar()
{
    // A quantity being typed is written first.
    CapturaVentana::confirme_editor(m_grilla);
    // core works on the dataset and not on the cell editor, hence the confirmation first. When
    // copie returns false the window stays open.
    if (core.copie()) cierre(this);
}

void Tfordensugeridainv::abra_articulo(const QString &clase, bool con_fecha)
{
    // The article and date go into fdm before the window is created, so they are already there
    // when it is built. With con_fecha false, fecha_corte keeps whatever it held. The date is text
    // with zero padding, so month three is written 03.
    const QString a = core.articulo_actual();
    if (a.isEmpty()) return;
    fdm->articulo_consulta = a;
    if (con_fecha) fdm->fecha_corte = fdm->hoy().toString(QStringLiteral("yyyy/MM/dd"));
    Ventanas::abra(clase, this);
}

void Tfordensugeridainv::Proveedor() { abra_articulo(QStringLiteral("Tfprovxart"), false); }
void Tfordensugeridainv::Reservas() { abra_articulo(QStringLiteral("Tfreservart"), true); }
void Tfordensugeridainv::Ordenes() { abra_articulo(QStringLiteral("Tfordeninvart"), true); }
void Tfordensugeridainv::Costos()
{
    // This sets a second article field besides the articulo_consulta written by abra_articulo;
    // both are filled before the window opens.
    fdm->articulo_precios = core.articulo_actual();
    abra_articulo(QStringLiteral("Tfhistcostos"), false);
}

bool Tfordensugeridainv::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && o != this) {
        auto *k = static_cast<QKeyEvent *>(e);
        const int key = k->key();
        // Returning true stops the key here, so it is not handled again as it passes up through
        // the parents. Esc in a line edit is left out, which lets the edit receive it first.
        if (key == Qt::Key_F4 || key == Qt::Key_F5 || key == Qt::Key_F8 || key == Qt::Key_F9 || key == Qt::Key_F11 ||
            (key == Qt::Key_Escape && !qobject_cast<QLineEdit *>(o))) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void Tfordensugeridainv::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return;
    switch (e->key()) {
    case Qt::Key_F4: Proveedor(); return;
    case Qt::Key_F5: Copiar(); return;
    case Qt::Key_F8: Reservas(); return;
    case Qt::Key_F9: Ordenes(); return;
    case Qt::Key_F11: Costos(); return;
    case Qt::Key_Escape: cierre(this); return;
    default: QWidget::keyPressEvent(e);
    }
}
