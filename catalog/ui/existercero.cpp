/*
 * Shows what third parties hold of one article between two dates, together with the article's
 * costs in a chosen unit. The constructor takes the article and date left in fdm, builds the
 * controls and connects them only when they are filled. Every change of unit or date then runs
 * Consulta, which reloads the grid and, if the cost tabs are shown, the cost labels. Those labels
 * are reached by object name, so the names built in the constructor and the ones used in Consulta
 * and precio_cambiado must agree.
 */
#include "catalog/ui/existercero.h"
#include "catalog/lecturasarticulo.h"

#include "catalog/consultasarticulo.h"
#include "catalog/dmart.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

TFExistercero::TFExistercero(QWidget *parent)
    : VentanaConsulta(QStringLiteral("TFExistercero"), QStringLiteral("Existencias por tercero"), parent),
      m_ds(std::make_unique<ClientDataSet>())
{
    // The article and date are a one-time handover through fdm: they are copied here and cleared
    // below, so the next window that reads them does not pick up this one's values.
    tamano(714, 392);
    m_articulo = fdm->articulo_consulta;
    // A text that is empty or not in the form yyyy/MM/dd gives an invalid QDate, and today's date
    // is used instead.
    QDate fecha = QDate::fromString(fdm->fecha_existencia, QStringLiteral("yyyy/MM/dd"));
    if (!fecha.isValid()) fecha = fdm->hoy();
    fdm->articulo_consulta.clear();
    fdm->fecha_existencia.clear();
    const QString modulo = ConsultasArticulo::modulo_acceso();
    // Without access the window cannot be closed from inside its own constructor, so the closing
    // is queued with a zero timer and runs once control is back in the event loop. Construction
    // still goes on to the end, which leaves the control pointers set, but m_cerrando keeps the
    // first Consulta from running.
    if (!fdm->valide_acceso(modulo, 4)) {
        m_cerrando = true;
        QTimer::singleShot(0, this, [this] { Ventanas::cierre(this); });
    }
    const ConsultasArticulo::ImpuestosArticulo a = ConsultasArticulo::impuestos_articulo(m_articulo);
    m_iva = a.iva;
    m_consumo = a.consumo;
    valor(QStringLiteral("Artículo:"), QStringLiteral("articulo"), 0, 0)->setText(m_articulo);
    valor(QString(), QStringLiteral("descripcion"), 0, 2)->setText(a.descripcion);
    m_unidad = new QComboBox(this);
    m_unidad->setObjectName(QStringLiteral("unidad"));
    QStringList unidades;
    // With no fdmart the unit list stays empty, and Consulta then skips the costs as well.
    if (fdmart) fdmart->lista_unidades(m_articulo, unidades);
    m_unidad->addItems(unidades);
    const auto mes = ConsultasArticulo::mes_de(fecha);
    m_inicio = new QDateEdit(mes.first, this);
    m_inicio->setObjectName(QStringLiteral("inicio"));
    m_corte = new QDateEdit(mes.second, this);
    m_corte->setObjectName(QStringLiteral("corte"));
    for (QDateEdit *d : {m_inicio, m_corte}) {
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        d->setCalendarPopup(true);
    }
    m_cabecera->addWidget(new QLabel(QStringLiteral("Unidad:"), this), 1, 0);
    m_cabecera->addWidget(m_unidad, 1, 1);
    m_cabecera->addWidget(new QLabel(QStringLiteral("Fec. Inicio:"), this), 1, 2);
    m_cabecera->addWidget(m_inicio, 1, 3);
    m_cabecera->addWidget(new QLabel(QStringLiteral("Fec. Corte:"), this), 1, 4);
    m_cabecera->addWidget(m_corte, 1, 5);
    valor(QStringLiteral("IVA:"), QStringLiteral("iva"), 0, 4)->setText(QString::number(m_iva, 'f', 2));

    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_cuerpo->addWidget(m_grilla, 1);
    m_costos = new QTabWidget(this);
    m_costos->setObjectName(QStringLiteral("costos"));
    // Both tabs get the same rows, told apart by the prefix of their object names. For the prefix
    // "local_" and the name "promedio" the labels are local_promedio and local_promedio_imp, the
    // second being the figure with taxes. A renamed label would make costo() return null in
    // Consulta.
    for (const QString &pre : {QStringLiteral("local_"), QStringLiteral("niif_")}) {
        auto *w = new QWidget(m_costos);
        auto *g = new QGridLayout(w);
        const QStringList filas = {QStringLiteral("Costo promedio:"), QStringLiteral("Ultimo costo:")};
        const QStringList nombres = {QStringLiteral("promedio"), QStringLiteral("ultimo")};
        for (int f = 0; f < 2; ++f) {
            g->addWidget(new QLabel(filas[f], w), f, 0);
            auto *v = new QLabel(w);
            v->setObjectName(pre + nombres[f]);
            g->addWidget(v, f, 1);
            g->addWidget(new QLabel(QStringLiteral("Más impuestos:"), w), f, 2);
            auto *m = new QLabel(w);
            m->setObjectName(pre + nombres[f] + QStringLiteral("_imp"));
            g->addWidget(m, f, 3);
        }
        g->addWidget(new QLabel(QStringLiteral("Precio Unitario:"), w), 2, 0);
        auto *e = new QLineEdit(w);
        e->setObjectName(pre + QStringLiteral("precio"));
        g->addWidget(e, 2, 1);
        g->addWidget(new QLabel(QStringLiteral("Más impuestos:"), w), 2, 2);
        auto *m = new QLabel(w);
        m->setObjectName(pre + QStringLiteral("precio_imp"));
        g->addWidget(m, 2, 3);
        m_costos->addTab(w, pre == QLatin1String("local_") ? QStringLiteral("2649") : QStringLiteral("Niif"));
    }
    m_precio = m_costos->findChild<QLineEdit *>(QStringLiteral("local_precio"));
    m_precioNiif = m_costos->findChild<QLineEdit *>(QStringLiteral("niif_precio"));
    // editingFinished fires on Enter or when the box loses focus, not at each keystroke, so a
    // half-typed price is not checked.
    connect(m_precio, &QLineEdit::editingFinished, this, [this] { precio_cambiado(m_precio, QStringLiteral("local_precio_imp")); });
    connect(m_precioNiif, &QLineEdit::editingFinished, this,
            [this] { precio_cambiado(m_precioNiif, QStringLiteral("niif_precio_imp")); });
    // The costs need their own access level. Consulta looks at this visibility to decide whether
    // to compute them, so hiding the tabs also spares the cost queries.
    m_costos->setVisible(fdm->valide_acceso(modulo, 5));
    m_cuerpo->addWidget(m_costos);

    // Shared by the button and F11. The article must be in fdm before the window opens, because
    // Tfhistcostos reads and clears it in its constructor.
    auto costos = [this] {
        fdm->articulo_consulta = m_articulo;
        Ventanas::abra(QStringLiteral("Tfhistcostos"), this);
    };
    agregue_boton(QStringLiteral("Actualizar"), QStringLiteral("Actualizar"), [this] { Consulta(); });
    agregue_boton(QStringLiteral("F11:Costos"), QStringLiteral("Costos"), costos);
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tecla(Qt::Key_F2, [this] { Consulta(); });
    tecla(Qt::Key_F11, costos);
    // Connected after the combo and the dates have their first values; otherwise filling them
    // would run Consulta on a half-built window.
    connect(m_unidad, &QComboBox::currentTextChanged, this, &TFExistercero::Consulta);
    connect(m_inicio, &QDateEdit::dateChanged, this, &TFExistercero::Consulta);
    connect(m_corte, &QDateEdit::dateChanged, this, &TFExistercero::Consulta);
    termine();
    if (!m_cerrando) Consulta();
}

// Defined here, where clientdataset.h is included, because the unique_ptr needs the complete type
// to delete the dataset.
TFExistercero::~TFExistercero() = default;

// Reloads the balances for the date range and binds the grid to them again. The costs that follow
// depend on the unit and on the cut date only, not on the start date.
void TFExistercero::Consulta()
{
    LecturasArticulo::saldo_terceros(*m_ds, m_articulo, m_inicio->date(), m_corte->date());
    m_grilla->setDataSet(m_ds.get(), {"NIT", "CODSUC", "NOMBRE", "INICIAL", "REMISIONES", "DEVOLUCIONES", "SALDO"},
                         {"NIT", "Sucursal", "Nombre", "Inicial", "Remisiones", "Devoluciones", "Saldo"});
    // isVisibleTo asks whether the tabs would show if the window did. The first call comes from
    // the constructor, before the window is on screen, when isVisible would be false and the costs
    // would be left out.
    if (!fdmart || !m_costos->isVisibleTo(this)) return;
    const QString u = m_unidad->currentText();
    const QDate f = m_corte->date();
    // The consumption tax of the unit joins the figures when it is part of the base price.
    const double consumo = fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("ARTICULOS"),
                                              QStringLiteral("IMPOCONSUMO INCLUIDO EN EL PRECIO BASE DE VENTA ANTES DE IVA")) ==
                                   QLatin1String("SI")
                               ? m_consumo * fdmart->factor_unidad(m_articulo, u)
                               : 0.0;
    m_costos->setProperty("consumo", consumo);
    // Fills a pair of labels from one cost: the plain value under the name n and the value with
    // taxes under n plus "_imp".
    auto pon = [this, consumo](const QString &n, double v) {
        costo(n)->setText(QString::number(v, 'f', 2));
        costo(n + QStringLiteral("_imp"))->setText(QString::number(ConsultasArticulo::mas_impuestos_entero(v, m_iva, consumo), 'f', 2));
    };
    pon(QStringLiteral("local_promedio"), fdmart->costo_promedio(m_articulo, u, f));
    const double ultimo = fdmart->ultimo_costo(m_articulo, u, f);
    pon(QStringLiteral("local_ultimo"), ultimo);
    pon(QStringLiteral("niif_promedio"), fdmart->costo_promedio_niif(m_articulo, u, f));
    const double ultimoNiif = fdmart->ultimo_costo_niif(m_articulo, u, f);
    pon(QStringLiteral("niif_ultimo"), ultimoNiif);
    // The price boxes start from the last cost, so a price typed by the user is replaced at each
    // query that reaches this point.
    m_precio->setText(QString::number(ultimo, 'f', 2));
    m_precioNiif->setText(QString::number(ultimoNiif, 'f', 2));
}

// Checks a typed price and writes it with taxes in the label whose object name is destino. An
// empty or non-numeric text gives a message, puts the focus back in the box and leaves the label
// as it was.
void TFExistercero::precio_cambiado(QLineEdit *e, const QString &destino)
{
    if (e->text().trimmed().isEmpty()) {
        dialogs().info(QStringLiteral("Digite el precio unitario de compra."));
        e->setFocus();
        return;
    }
    double p = 0;
    if (!ConsultasArticulo::lea_precio(e->text(), p)) {
        dialogs().warning(QStringLiteral("'") + e->text() + QStringLiteral("' no es un valor numérico válido."));
        e->setFocus();
        return;
    }
    costo(destino)->setText(QString::number(ConsultasArticulo::mas_impuestos_entero(p, m_iva, 0), 'f', 2));
    m_grilla->setFocus();
}

VELMORA_REGISTER_WINDOW(TFExistercero);
