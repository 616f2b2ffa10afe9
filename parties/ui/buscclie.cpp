/*
 * Builds the customer search window and turns its buttons, keys and double clicks into actions of
 * a BusquedaClientes core. A Forma holds what differs between party roles, and the protected
 * constructor lays out a window from it, so another role needs just its own core and Forma. The
 * switches write their state into the core, Buscar runs the search with it and refreshes the grid,
 * and ejecute passes the chosen row to the core and then opens or closes windows as the answer
 * says. The global fdm carries the consultation flag to the window being opened.
 */
#include "parties/ui/buscclie.h"
#include "parties/busqclientes.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/navegador.h"
#include "platform/windowregistry.h"

#include <QBrush>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

VELMORA_REGISTER_WINDOW(Tfbuscclie);

using A = BusquedaClientes::Accion;

namespace {
Tfbuscclie::Forma forma_clientes()
{
    // The values follow the field order of Forma. The four search captions must keep the order of
    // BusquedaClientes::Columna, because the constructor casts their index to it, and field names
    // and column titles pair up by position.
    Tfbuscclie::Forma f{"Tfbuscclie", "Búsqueda de Clientes", {"&NIT", "No&mbre", "Códig&o", "Con&tacto"},
                        "Ver clientes inactivos",
                        {"TERC_NIT", "CLIE_COD", "TERC_NOM", "COBR_COD", "VEND_COD", "ZONA_COD", "TERC_CIU", "TERC_TEL",
                         "TERC_CONTACTO", "CLIE_ESTADO"},
                        {"NIT", "Código", "Nombre", "Cobrador", "Vendedor", "Zona", "Ciudad", "Teléfonos", "Contacto", "Estado"},
                        "Terceros", "Registro de Tercero", {}, {}, QSize(900, 520), 140, 140};
    // An entry without a key gets no shortcut from the constructor's loop; Selecciona is reached
    // with Enter instead. A class name at the end ties the button to that window being available.
    f.botones = {{"F5:Nuevo", "Nuevo", int(A::Nuevo), Qt::Key_F5, Qt::NoModifier, "Tfnvocliente"},
                 {"F4:Modificar", "Modificar", int(A::Modificar), Qt::Key_F4, Qt::NoModifier, "Tfmodcliente"},
                 {"F3:Eliminar", "Eliminar", int(A::Eliminar), Qt::Key_F3},
                 {"F9:Movmto.", "Movimientos", int(A::Movimientos), Qt::Key_F9},
                 {"Selecciona", "Selecciona", int(A::Selecciona)},
                 {"F8:Cartera", "Cartera", int(A::Cartera), Qt::Key_F8},
                 {"F6:V.x Art", "VentasArticulo", int(A::VentasArticulo), Qt::Key_F6, Qt::NoModifier, "Tfvtasxarticli"},
                 {"F7:Puntos", "Puntos", int(A::Puntos), Qt::Key_F7, Qt::NoModifier, "Tfptoscliente"},
                 {"F11:V.Año", "VentasAno", int(A::VentasAno)},
                 {"SF8:Pedidos", "Pedidos", int(A::Pedidos), Qt::Key_F8, Qt::ShiftModifier},
                 {"SF9:Cotizaciones", "Cotizaciones", int(A::Cotizaciones), Qt::Key_F9, Qt::ShiftModifier}};
    // Inactive customers in red, "no vender" ones blue on yellow.
    f.estilo = [](ClientDataSet *ds, int fila, int role) -> QVariant {
        // The status comes from the row and not from the cell being painted, so the colour is the
        // same in whichever column is drawn.
        const QString e = ds->rowValue(fila, ds->fieldIndex(QStringLiteral("CLIE_ESTADO"))).toString();
        if (e == QLatin1String("I") && role == Qt::ForegroundRole) return QBrush(Qt::red);
        if (e == QLatin1String("N")) return QBrush(role == Qt::ForegroundRole ? QColor(Qt::blue) : QColor(Qt::yellow));
        return {};
    };
    return f;
}
} // namespace

// The delegated constructor has already run the first search when this body starts, so the buttons
// exist and the dataset can be searched for the initial customer.
Tfbuscclie::Tfbuscclie(QWidget *parent) : Tfbuscclie(new BusquedaClientes, forma_clientes(), parent)
{
    // New customers are made from the hub only in the billing and receivables modules; elsewhere
    // "F5:Nuevo" shows that it does nothing here.
    if (fdm && fdm->modulo != QLatin1String("FACTURACION") && fdm->modulo != QLatin1String("CARTERA"))
        boton(QStringLiteral("Nuevo"))->setEnabled(false);
    if (!m_core->nit_inicial().isEmpty()) m_core->ds().locate(QStringLiteral("TERC_NIT"), m_core->nit_inicial());
    m_grilla->refresque();
}

// The Forma is a temporary of the calling constructor, so the lambdas below copy what they need
// from it (foco, estilo, acc) and must not capture it by reference. The core becomes a child of
// the window and is deleted with it.
Tfbuscclie::Tfbuscclie(BusquedaClientes *core, const Forma &forma, QWidget *parent)
    : VentanaCartera(QLatin1String(forma.clase), QString::fromUtf8(forma.titulo), parent)
{
    m_core = core;
    m_core->setParent(this);
    m_buscar = new QLineEdit(m_core->texto_inicial(), this);
    m_buscar->setObjectName(QStringLiteral("buscar"));
    m_buscar->setMaxLength(60);
    campo(QStringLiteral("Buscar:"), m_buscar, 0, 0);
    auto *en = new QGroupBox(QStringLiteral("Buscar en:"), this);
    auto *h = new QHBoxLayout(en);
    for (int i = 0; i < 4; ++i) {
        m_por[i] = new QRadioButton(QString::fromUtf8(forma.por[i]), en);
        m_por[i]->setObjectName(QStringLiteral("por%1").arg(i));
        h->addWidget(m_por[i]);
        // toggled fires for the button going off as well as for the one coming on, so just the
        // latter sets the column. The choice takes effect at the next search.
        connect(m_por[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) m_core->columna = BusquedaClientes::Columna(i);
        });
    }
    // Done after the connections, so the core's column is set to 1 along with the button.
    m_por[1]->setChecked(true);
    m_cabecera->addWidget(en, 0, 2);
    m_cualquiera = new QCheckBox(QStringLiteral("Buscar e&n cualquier posición"), this);
    m_cualquiera->setChecked(true);
    m_cualquiera->setObjectName(QStringLiteral("cualquiera"));
    m_inactivos = new QCheckBox(QString::fromUtf8(forma.inactivos), this);
    m_inactivos->setObjectName(QStringLiteral("inactivos"));
    m_cabecera->addWidget(m_cualquiera, 1, 1);
    m_cabecera->addWidget(m_inactivos, 1, 2);
    auto *buscar = new QPushButton(QStringLiteral("Buscar"), this);
    buscar->setObjectName(QStringLiteral("Buscar"));
    m_cabecera->addWidget(buscar, 0, 3);
    m_grilla = grilla(&m_core->ds(), forma.campos, forma.titulos, QString::fromUtf8(forma.archivo),
                      QString::fromUtf8(forma.titulo_archivo));
    m_grilla->setTiempoBusqueda(m_core->duracion_busqueda_ms());
    // Under the grid: first, prior, next, last and the rows read again.
    m_cuerpo->addWidget(new Navegador(m_grilla, {{}, {}, {}, {}, [this] {
                                          m_core->actualice();
                                          m_grilla->refresque();
                                      }},
                                      this));
    filtros(m_grilla, 1, 3);
    ClientDataSet *ds = &m_core->ds();
    if (forma.estilo)
        m_grilla->dataSetModel()->estiloFila = [ds, estilo = forma.estilo](int fila, int role) { return estilo(ds, fila, role); };
    m_reloj = new QTimer(this);
    m_reloj->setSingleShot(true);
    // Every keystroke restarts the second: keys at 0, 0.4 and 0.9 s give one search at 1.9 s.
    // textEdited is not sent for text set by the program, so that starts no search.
    m_reloj->setInterval(1000);
    m_reloj->setObjectName(QStringLiteral("reloj"));
    connect(m_reloj, &QTimer::timeout, this, [this] {
        // The length test holds back the timed search alone; Enter and the button search with
        // whatever the box contains.
        if (BusquedaClientes::texto_suficiente(m_buscar->text())) Buscar();
    });
    connect(m_buscar, &QLineEdit::textEdited, m_reloj, qOverload<>(&QTimer::start));
    connect(m_buscar, &QLineEdit::returnPressed, this, &Tfbuscclie::Buscar);
    connect(buscar, &QPushButton::clicked, this, [this, foco = forma.foco_lista] {
        Buscar();
        if (foco) m_grilla->setFocus();
    });
    connect(m_cualquiera, &QCheckBox::toggled, this, [this](bool on) { m_core->cualquier_posicion = on; });
    connect(m_inactivos, &QCheckBox::toggled, this, [this, foco = forma.foco_lista](bool on) {
        // The flag is set before Buscar because the search reads it from the core.
        m_core->inactivos = on;
        Buscar();
        if (foco) m_grilla->setFocus();
    });
    const bool consulta = m_core->consulta();
    for (const Boton &b : forma.botones) {
        // Copied out of b, a reference into the Forma that is gone by the time the button is
        // clicked.
        const int acc = b.accion;
        QPushButton *p = agregue_boton(QString::fromUtf8(b.texto), QLatin1String(b.nombre), [this, acc] { ejecute(acc); });
        if (b.key) tecla(b.key, [this, acc] { ejecute(acc); }, b.mod);
        // Consultation mode has nothing to hand back, so the button is hidden here and ejecute
        // refuses the action too.
        if (acc == int(A::Selecciona)) p->setVisible(!consulta);
        // The windows of other areas that are not installed yet stay disabled.
        if (b.clase) p->setEnabled(Ventanas::disponible(QLatin1String(b.clase)));
    }
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tecla(Qt::Key_F12, [this] {
        if (m_buscar->hasFocus()) Buscar();
        else m_buscar->setFocus();
    }, forma.mod_buscar);
    // Enter searches from the box; elsewhere it acts on the row, provided sin_filtros agrees. It
    // modifies in consultation mode and selects otherwise, as a double click does.
    auto enter = [this] {
        if (m_buscar->hasFocus()) return Buscar();
        if (sin_filtros(m_grilla)) ejecute(int(m_core->consulta() ? A::Modificar : A::Selecciona));
    };
    // Qt reports the main Enter and the keypad one as different keys, so both are bound.
    tecla(Qt::Key_Return, enter);
    tecla(Qt::Key_Enter, enter, Qt::KeypadModifier);
    connect(m_grilla, &QAbstractItemView::doubleClicked, this,
            [this] { ejecute(int(m_core->consulta() ? A::Modificar : A::Selecciona)); });
    Buscar();
    setProperty("margen_alto", forma.margen_alto);
    setProperty("margen_ancho", forma.margen_ancho);
    resize(forma.tamano);
    termine();
}

void Tfbuscclie::Buscar()
{
    // Stops a pending timed search, which would otherwise repeat this one up to a second later.
    m_reloj->stop();
    m_core->busque(m_buscar->text());
    m_grilla->refresque();
}

void Tfbuscclie::activada()
{
    // The core can refuse activation; the window then closes before focus or cursor is touched.
    if (!m_core->puede_activar()) {
        cierre_ventana();
        return;
    }
    // The cursor comes back to the name column of its row.
    const DataSetModel *m = m_grilla->dataSetModel();
    // The name column is found through its field and not by a fixed number, so it is still found
    // in a Forma with other columns. If the field is missing, nothing matches and the cursor
    // stays.
    const int nombre = m_core->ds().fieldIndex(QStringLiteral("TERC_NOM"));
    for (int c = 0; c < m->columnCount(); ++c)
        if (nombre >= 0 && m->fieldOfColumn(c) == nombre) {
            // Without a current cell row() is -1, which max turns into the first row; the row
            // count check covers an empty list.
            const QModelIndex actual = m_grilla->currentIndex();
            if (m_grilla->model()->rowCount() > 0)
                m_grilla->setCurrentIndex(m_grilla->model()->index(std::max(actual.row(), 0), c));
            break;
        }
    if (m_core->cursor_en_busqueda()) m_buscar->setFocus();
    else m_grilla->setFocus();
}

// Common end of buttons, shortcuts, Enter and double click. Since keys do not pass through the
// button, deletion is dropped here while its button is hidden, and selection in consultation mode.
void Tfbuscclie::ejecute(int accion)
{
    const A a = A(accion);
    // F3, F4 and F5 act only while their button is visible.
    if ((a == A::Eliminar && !boton(QStringLiteral("Eliminar"))->isVisible()) ||
        (a == A::Selecciona && m_core->consulta()))
        return;
    // The grid's row is made the dataset's record before the core acts, because the core works on
    // the record. With no row the dataset stays where it was.
    const int fila = m_grilla->filaActual();
    if (fila >= 0) m_core->ds().setRecNo(fila);
    const auto r = m_core->accion(a);
    if (a == A::Eliminar) m_grilla->refresque();
    if (!r.clase.isEmpty()) {
        // The flag is up just while abra_clase runs and is lowered afterwards whoever raised it,
        // so it does not leak into windows opened later.
        if (r.modo_consulta) fdm->modo_consulta = true;
        abra_clase(r.clase);
        fdm->modo_consulta = false;
    }
    // Last, because the other window is opened from this one.
    if (r.cerrar) cierre_ventana();
}
