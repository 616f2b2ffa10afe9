/*
 * Shows one salesperson's targets for a month, with arrows to change the period and a panel that
 * suggests targets from an earlier one. MetasVentas holds the rows and the period, while the
 * window holds only the widgets. Each action first passes the widgets' values to MetasVentas, then
 * resets the grid's model so that the view reads the new rows. Saving and leaving go through the
 * VentanaCatalogo base.
 */
#include "salesforce/ui/metasventas.h"

#include "parties/dmter.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dialogservice.h"
#include "platform/digitado.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfmetasventas);

namespace {
// The targets' grid for the catalog window, which takes it over; the targets ride along.
CatalogoGrilla *grilla_metas(MetasVentas *m)
{
    // The base constructor needs the grid before this window has members to store the MetasVentas
    // in, so the grid carries the pointer as a property. It is stored as a QObject pointer because
    // the constructor reads it back as that same type.
    m->grilla().setProperty("metas", QVariant::fromValue(static_cast<QObject *>(m)));
    return &m->grilla();
}
// Turns the code left in fdmter into a number: " 12 " gives 12, while an empty text, "A7" or a
// missing fdmter leaves ok false and gives -1.
int vendedor_entregado()
{
    bool ok = false;
    const int c = fdmter ? fdmter->codigo_vendedor.trimmed().toInt(&ok) : 0;
    return ok ? c : -1;
}
} // namespace

Tfmetasventas::Tfmetasventas(QWidget *parent)
    : VentanaCatalogo(grilla_metas(new MetasVentas(vendedor_entregado())), {"VEME_FECHA", "VEME_META", "VEME_COMIPOR", "VEME_COMIMONTO", "VEME_COMIBASE"},
                      {"Fecha", "Meta", "Porc.", "Monto", "Base"}, parent)
{
    // The downcast holds because grilla_metas puts a MetasVentas, and nothing else, in this
    // property. The next line makes the window its owner, so it is deleted with the window.
    m_m = static_cast<MetasVentas *>(m_core->property("metas").value<QObject *>());
    m_m->setParent(this);
    setObjectName(QStringLiteral("Tfmetasventas"));
    setWindowTitle(QStringLiteral("Metas Vendedores"));
    // The base must have installed a QVBoxLayout by now: the period header goes in at its top and
    // the calculation panel just before its last item.
    auto *lay = qobject_cast<QVBoxLayout *>(layout());

    auto *cab = new QHBoxLayout;
    cab->setContentsMargins(6, 4, 6, 4);
    cab->addWidget(new QLabel(QStringLiteral("Mes:"), this));
    auto *antes = new QPushButton(QStringLiteral("<"), this);
    antes->setObjectName(QStringLiteral("mes_anterior"));
    antes->setFixedWidth(30);
    m_mes = new QComboBox(this);
    m_mes->setObjectName(QStringLiteral("mes"));
    m_mes->addItems(Presupuesto::meses());
    m_anio = new QSpinBox(this);
    m_anio->setObjectName(QStringLiteral("anio"));
    m_anio->setRange(2000, 2099);
    auto *despues = new QPushButton(QStringLiteral(">"), this);
    despues->setObjectName(QStringLiteral("mes_siguiente"));
    despues->setFixedWidth(30);
    cab->addWidget(antes);
    cab->addWidget(m_mes);
    cab->addWidget(m_anio);
    cab->addWidget(despues);
    cab->addSpacing(12);
    cab->addWidget(new QLabel(QStringLiteral("Vendedor:"), this));
    auto *nombre = new QLabel(m_m->nombre(), this);
    nombre->setObjectName(QStringLiteral("vendedor"));
    nombre->setFrameShape(QFrame::StyledPanel);
    cab->addWidget(nombre, 1);
    lay->insertLayout(0, cab);

    m_calculo = new QFrame(this);
    m_calculo->setObjectName(QStringLiteral("panel_calculo"));
    m_calculo->setFrameShape(QFrame::StyledPanel);
    auto *cv = new QVBoxLayout(m_calculo);
    cv->setContentsMargins(6, 4, 6, 4);
    cv->addWidget(new QLabel(QStringLiteral("Cálculo de meta por vendedor"), m_calculo));
    auto *cl = new QHBoxLayout;
    cv->addLayout(cl);
    cl->addWidget(new QLabel(QStringLiteral("Base:"), m_calculo));
    m_base = new QComboBox(m_calculo);
    m_base->setObjectName(QStringLiteral("base"));
    // The letter stored with each item is what Sugerir passes on, so a caption can change without
    // touching the calculation.
    m_base->addItem(QStringLiteral("Mes anterior"), QStringLiteral("M"));
    m_base->addItem(QStringLiteral("Promedio trimestre anterior"), QStringLiteral("T"));
    m_base->addItem(QStringLiteral("Año anterior"), QStringLiteral("A"));
    m_base->setMinimumWidth(160);
    cl->addWidget(m_base, 1);
    cl = new QHBoxLayout;
    cv->addLayout(cl);
    cl->addWidget(new QLabel(QStringLiteral("Crecimiento:"), m_calculo));
    m_crecimiento = new QLineEdit(m_calculo);
    m_crecimiento->setObjectName(QStringLiteral("crecimiento"));
    m_crecimiento->setMaximumWidth(60);
    cl->addWidget(m_crecimiento);
    cl->addStretch();
    auto *calcule = new QPushButton(QStringLiteral("F2:Grabar"), m_calculo);
    calcule->setObjectName(QStringLiteral("GrabarCalculo"));
    auto *cierre = new QPushButton(QStringLiteral("Esc:Salir"), m_calculo);
    cierre->setObjectName(QStringLiteral("SalirCalculo"));
    cl->addWidget(calcule);
    cl->addWidget(cierre);
    // The count is taken after the header went in. With three items in the layout the panel gets
    // index 2, which puts it above the third.
    lay->insertWidget(lay->count() - 1, m_calculo);
    m_calculo->hide();
    // This button shares its caption with the one in the window's row, but it runs the suggestion,
    // while the other one calls Grabar.
    connect(calcule, &QPushButton::clicked, this, &Tfmetasventas::Sugerir);
    connect(cierre, &QPushButton::clicked, m_calculo, &QWidget::hide);

    connect(Ventanas::boton(fila(), QStringLiteral("F2:Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this,
            &VentanaCatalogo::Grabar);
    connect(Ventanas::boton(fila(), QStringLiteral("F6:Asig.Meta"), QStringLiteral("AsigMeta")), &QPushButton::clicked, this,
            &Tfmetasventas::muestre_calculo);
    auto *reporte = Ventanas::boton(fila(), QStringLiteral("F12:Reporte"), QStringLiteral("Reporte"));
    // The button is disabled when the report window is not available; the F12 key makes the same
    // test before opening it.
    reporte->setEnabled(Ventanas::disponible(QStringLiteral("Tfrngmetaventas")));
    connect(reporte, &QPushButton::clicked, this, [this] { Ventanas::abra(QStringLiteral("Tfrngmetaventas"), this); });
    fila()->addStretch();
    connect(Ventanas::boton(fila(), QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            &VentanaCatalogo::Salir);
    // The percentage column is left out of the totals, since adding percentages gives no useful
    // figure.
    m_grilla->setSumas({QStringLiteral("VEME_META"), QStringLiteral("VEME_COMIMONTO"), QStringLiteral("VEME_COMIBASE")});
    // The widths add up to 90 + 4 × 80 = 410, which fits the fixed window width of 442.
    for (int i = 0; i < 5; ++i) m_grilla->setColumnWidth(i, i == 0 ? 90 : 80);
    muestre_periodo();
    // The month and year boxes choose the period the arrows reopen; the arrows step and reopen.
    connect(antes, &QPushButton::clicked, this, &Tfmetasventas::anterior);
    connect(despues, &QPushButton::clicked, this, &Tfmetasventas::siguiente);
    setFixedSize(442, 394);
    setProperty("margen_alto", 140);
    setProperty("margen_ancho", 125);

    if (fdm && !fdm->valide_acceso(QStringLiteral("FACTURACION"), 70)) {
        dialogs().info(QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."));
        // Closing waits for the event loop because the constructor is still running. With this as
        // the timer's context, the call is dropped if the window is destroyed first.
        QTimer::singleShot(0, this, [this] { Ventanas::cierre(this); });
    }
}

// Copies the period from MetasVentas to the boxes. Months count from 1 there and from 0 in the
// combo, so March is 3 and becomes index 2.
void Tfmetasventas::muestre_periodo()
{
    m_mes->setCurrentIndex(m_m->mes() - 1);
    m_anio->setValue(m_m->anio());
    m_modelo->reset();
}

void Tfmetasventas::anterior()
{
    // The boxes are handed over first because changing them reloads nothing by itself. Without
    // this call the step would start from the last opened period and ignore what the user just
    // chose. With March 2024 in the boxes, index 2 + 1 gives periodo(2024, 3).
    m_m->periodo(m_anio->value(), m_mes->currentIndex() + 1);
    m_m->anterior();
    muestre_periodo();
}

void Tfmetasventas::siguiente()
{
    // Same order as in anterior: boxes first, then the step. The boxes are refreshed afterwards
    // because the step moves the period away from what they show.
    m_m->periodo(m_anio->value(), m_mes->currentIndex() + 1);
    m_m->siguiente();
    muestre_periodo();
}

void Tfmetasventas::muestre_calculo()
{
    // Index -1 leaves no base chosen, which Sugerir refuses, so the user has to pick one each time
    // the panel opens.
    m_base->setCurrentIndex(-1);
    m_crecimiento->setText(QStringLiteral("0"));
    m_calculo->show();
    m_base->setFocus();
}

// Returns false, with the panel still open for a correction, when no base is chosen or the growth
// is not accepted as a number. MetasVentas is touched only after both checks pass.
bool Tfmetasventas::Sugerir()
{
    if (m_base->currentIndex() < 0) {
        dialogs().info(QStringLiteral("Seleccione la base del cálculo."));
        return false;
    }
    const ValorDigitado v = Digitado::numero(QStringLiteral("Crecimiento"), m_crecimiento->text().trimmed());
    if (!Digitado::acepte(v)) return false;
    m_m->sugiera(m_base->currentData().toString(), v.valor.toDouble());
    // The suggestion works on MetasVentas and not through the grid's model, so the model is reset
    // to show the result.
    m_modelo->reset();
    m_calculo->hide();
    m_grilla->setFocus();
    return true;
}

void Tfmetasventas::keyPressEvent(QKeyEvent *e)
{
    if (Ventanas::sin_modificadores(e->modifiers())) {
        // While the panel is open, Esc closes just the panel and returns before the base sees the
        // key, so the window stays. The next Esc goes to the base.
        if (m_calculo->isVisible() && e->key() == Qt::Key_Escape) return m_calculo->hide();
        if (e->key() == Qt::Key_F6) return muestre_calculo();
        if (e->key() == Qt::Key_F12 && Ventanas::disponible(QStringLiteral("Tfrngmetaventas")))
            return (void)Ventanas::abra(QStringLiteral("Tfrngmetaventas"), this);
    }
    VentanaCatalogo::keyPressEvent(e);
}
