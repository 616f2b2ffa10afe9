#include "parties/ui/buscclie.h"
#include "parties/busqclientes.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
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

Tfbuscclie::Tfbuscclie(QWidget *parent) : VentanaCartera(QStringLiteral("Tfbuscclie"), QStringLiteral("Búsqueda de Clientes"), parent)
{
    m_core = new BusquedaClientes(this);
    m_buscar = new QLineEdit(m_core->texto_inicial(), this);
    m_buscar->setObjectName(QStringLiteral("buscar"));
    m_buscar->setMaxLength(60);
    campo(QStringLiteral("Buscar:"), m_buscar, 0, 0);
    auto *en = new QGroupBox(QStringLiteral("Buscar en:"), this);
    auto *h = new QHBoxLayout(en);
    const char *textos[] = {"&NIT", "No&mbre", "Códig&o", "Con&tacto"};
    for (int i = 0; i < 4; ++i) {
        m_por[i] = new QRadioButton(QString::fromUtf8(textos[i]), en);
        m_por[i]->setObjectName(QStringLiteral("por%1").arg(i));
        h->addWidget(m_por[i]);
        connect(m_por[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) m_core->columna = BusquedaClientes::Columna(i);
        });
    }
    m_por[1]->setChecked(true);
    m_cabecera->addWidget(en, 0, 2);
    m_cualquiera = new QCheckBox(QStringLiteral("Buscar e&n cualquier posición"), this);
    m_cualquiera->setChecked(true);
    m_cualquiera->setObjectName(QStringLiteral("cualquiera"));
    m_inactivos = new QCheckBox(QStringLiteral("Ver clientes inactivos"), this);
    m_inactivos->setObjectName(QStringLiteral("inactivos"));
    m_cabecera->addWidget(m_cualquiera, 1, 1);
    m_cabecera->addWidget(m_inactivos, 1, 2);
    auto *buscar = new QPushButton(QStringLiteral("Buscar"), this);
    buscar->setObjectName(QStringLiteral("Buscar"));
    m_cabecera->addWidget(buscar, 0, 3);
    m_grilla = grilla(&m_core->ds(),
                      {"TERC_NIT", "CLIE_COD", "TERC_NOM", "COBR_COD", "VEND_COD", "ZONA_COD", "TERC_CIU", "TERC_TEL",
                       "TERC_CONTACTO", "CLIE_ESTADO"},
                      {"NIT", "Código", "Nombre", "Cobrador", "Vendedor", "Zona", "Ciudad", "Teléfonos", "Contacto", "Estado"},
                      QStringLiteral("Terceros"), QStringLiteral("Registro de Tercero"));
    m_grilla->setTiempoBusqueda(m_core->duracion_busqueda_ms());
    filtros(m_grilla, 1, 3);
    // Inactive customers in red, "no vender" ones blue on yellow.
    ClientDataSet *ds = &m_core->ds();
    m_grilla->dataSetModel()->estiloFila = [ds](int fila, int role) -> QVariant {
        const QString e = ds->rowValue(fila, ds->fieldIndex(QStringLiteral("CLIE_ESTADO"))).toString();
        if (e == QLatin1String("I") && role == Qt::ForegroundRole) return QBrush(Qt::red);
        if (e == QLatin1String("N")) return QBrush(role == Qt::ForegroundRole ? QColor(Qt::blue) : QColor(Qt::yellow));
        return {};
    };
    m_reloj = new QTimer(this);
    m_reloj->setSingleShot(true);
    m_reloj->setInterval(1000);
    connect(m_reloj, &QTimer::timeout, this, [this] {
        if (BusquedaClientes::texto_suficiente(m_buscar->text())) Buscar();
    });
    connect(m_buscar, &QLineEdit::textEdited, m_reloj, qOverload<>(&QTimer::start));
    connect(m_buscar, &QLineEdit::returnPressed, this, &Tfbuscclie::Buscar);
    connect(buscar, &QPushButton::clicked, this, &Tfbuscclie::Buscar);
    connect(m_cualquiera, &QCheckBox::toggled, this, [this](bool on) { m_core->cualquier_posicion = on; });
    connect(m_inactivos, &QCheckBox::toggled, this, [this](bool on) {
        m_core->inactivos = on;
        Buscar();
    });
    const bool consulta = m_core->consulta();
    struct B
    {
        const char *texto, *nombre;
        A accion;
        int key;
        Qt::KeyboardModifiers mod;
    };
    const B bs[] = {{"F5:Nuevo", "Nuevo", A::Nuevo, Qt::Key_F5, Qt::NoModifier},
                    {"F4:Modificar", "Modificar", A::Modificar, Qt::Key_F4, Qt::NoModifier},
                    {"F3:Eliminar", "Eliminar", A::Eliminar, Qt::Key_F3, Qt::NoModifier},
                    {"F9:Movmto.", "Movimientos", A::Movimientos, Qt::Key_F9, Qt::NoModifier},
                    {"Selecciona", "Selecciona", A::Selecciona, 0, Qt::NoModifier},
                    {"F8:Cartera", "Cartera", A::Cartera, Qt::Key_F8, Qt::NoModifier},
                    {"F6:V.x Art", "VentasArticulo", A::VentasArticulo, Qt::Key_F6, Qt::NoModifier},
                    {"F7:Puntos", "Puntos", A::Puntos, Qt::Key_F7, Qt::NoModifier},
                    {"F11:V.Año", "VentasAno", A::VentasAno, 0, Qt::NoModifier},
                    {"SF8:Pedidos", "Pedidos", A::Pedidos, Qt::Key_F8, Qt::ShiftModifier},
                    {"SF9:Cotizaciones", "Cotizaciones", A::Cotizaciones, Qt::Key_F9, Qt::ShiftModifier}};
    for (const B &b : bs) {
        const int acc = int(b.accion);
        QPushButton *p = agregue_boton(QString::fromUtf8(b.texto), QLatin1String(b.nombre), [this, acc] { ejecute(acc); });
        if (b.key) tecla(b.key, [this, acc] { ejecute(acc); }, b.mod);
        if (b.accion == A::Selecciona) p->setVisible(!consulta);
    }
    // The windows of other areas that are not installed yet stay disabled.
    for (const char *n : {"Modificar", "Nuevo", "VentasArticulo", "Puntos"}) {
        static const QHash<QString, QString> clases = {{"Modificar", "Tfmodcliente"}, {"Nuevo", "Tfnvocliente"},
                                                       {"VentasArticulo", "Tfvtasxarticli"}, {"Puntos", "Tfptoscliente"}};
        boton(QLatin1String(n))->setEnabled(Ventanas::disponible(clases.value(QLatin1String(n))));
    }
    // New customers are made from the hub only in the billing and receivables modules; elsewhere
    // "F5:Nuevo" shows that it does nothing here.
    if (fdm && fdm->modulo != QLatin1String("FACTURACION") && fdm->modulo != QLatin1String("CARTERA"))
        boton(QStringLiteral("Nuevo"))->setEnabled(false);
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tecla(Qt::Key_F12, [this] {
        if (m_buscar->hasFocus()) Buscar();
        else m_buscar->setFocus();
    });
    auto enter = [this] {
        if (m_buscar->hasFocus()) return Buscar();
        if (sin_filtros(m_grilla)) ejecute(int(m_core->consulta() ? A::Modificar : A::Selecciona));
    };
    tecla(Qt::Key_Return, enter);
    tecla(Qt::Key_Enter, enter, Qt::KeypadModifier);
    connect(m_grilla, &QAbstractItemView::doubleClicked, this,
            [this] { ejecute(int(m_core->consulta() ? A::Modificar : A::Selecciona)); });
    Buscar();
    if (!m_core->nit_inicial().isEmpty()) m_core->ds().locate(QStringLiteral("TERC_NIT"), m_core->nit_inicial());
    m_grilla->refresque();
    setProperty("margen_alto", 140);
    setProperty("margen_ancho", 140);
    resize(900, 520);
    termine();
}

void Tfbuscclie::Buscar()
{
    m_reloj->stop();
    m_core->busque(m_buscar->text());
    m_grilla->refresque();
}

void Tfbuscclie::activada()
{
    if (!m_core->puede_activar()) {
        cierre_ventana();
        return;
    }
    if (m_core->cursor_en_busqueda()) m_buscar->setFocus();
    else m_grilla->setFocus();
}

void Tfbuscclie::ejecute(int accion)
{
    const A a = A(accion);
    // F3, F4 and F5 act only while their button is visible.
    if ((a == A::Eliminar && !boton(QStringLiteral("Eliminar"))->isVisible()) ||
        (a == A::Selecciona && m_core->consulta()))
        return;
    const int fila = m_grilla->filaActual();
    if (fila >= 0) m_core->ds().setRecNo(fila);
    const auto r = m_core->accion(a);
    if (a == A::Eliminar) m_grilla->refresque();
    if (!r.clase.isEmpty()) {
        if (r.modo_consulta) fdm->modo_consulta = true;
        abra_clase(r.clase);
        fdm->modo_consulta = false;
    }
    if (r.cerrar) cierre_ventana();
}
