/*
 * Builds a report range dialog out of the controls its definition asks for, reads them back into
 * an EstadoRango and runs the report with it. The constructor keeps a copy of the control list,
 * lays out the widgets, fills the lookups under a database guard and then applies the switch rules
 * once. Printing, exporting and charting meet in ejecute, which calls prepare, takes estado and
 * passes both definition and values to the run; a completed run closes the window. Controls the
 * definition leaves out are either null or created hidden, so check which kind a member is before
 * reading it.
 */
#include "reports/ui/rngbase.h"
#include "catalog/listascatalogo.h"

#include "platform/campodigitado.h"
#include "platform/dberror.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "parties/dmter.h"
#include "reports/ejecucioninforme.h"
#include "shell/ui/formacampos.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const QString kOcupado = QStringLiteral("Generando informe. espere un momento...");
const QString kSinAcceso = QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.");
} // namespace

// m_def must stay declared before m_controles: members are initialised in declaration order, and
// the control list is read through the definition just moved in.
TfrngBase::TfrngBase(std::unique_ptr<TRangoInforme> definicion, QWidget *parent)
    : QWidget(parent), m_def(std::move(definicion)), m_controles(m_def->controles())
{
    setObjectName(m_def->clase());
    setWindowTitle(m_def->caption());
    // Closing destroys the dialog, so callbacks that may come later hold it through a QPointer,
    // and nothing may touch members once it has been deleted.
    setAttribute(Qt::WA_DeleteOnClose);
    // Has to come before the size and the filter loop below, since sizeHint and findChildren only
    // see widgets that already exist.
    construya();
    // A listing without fields holds no focusable box: the dialog itself takes F2, Enter and Esc.
    if (m_controles.sinRangos) setFocusPolicy(Qt::StrongFocus);
    // Width and height are each the larger of the definition's figure and the layout's need. With
    // ancho 400, alto 300 and a hint of 480 x 350 the window is fixed at 520 x 350.
    setFixedSize(QSize(m_controles.ancho + 120, m_controles.alto).expandedTo(sizeHint()));
    setProperty("margen_alto", m_controles.margenAlto);
    setProperty("margen_ancho", m_controles.margenAncho);
    // Enter and double clicks in these boxes go through eventFilter first. Radio buttons are not
    // matched here because construya gives them the filter itself.
    for (QWidget *w : findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QCheckBox *>(w))
            w->installEventFilter(this);
}

TfrngBase::~TfrngBase() = default;

// Called once, from the constructor. Rows appear in the order of the calls below, and the loads
// come last because they need the boxes in place.
void TfrngBase::construya()
{
    auto *raiz = new QVBoxLayout(this);
    auto *rangos = new QGridLayout;
    raiz->addLayout(rangos);
    // A row a range: its caption, the "from" and the "to" (or one box over both).
    FormaCampos f(rangos, 3);
    const auto fila = [&](const QString &t, QWidget *a, QWidget *b = nullptr, int ancho = 1) {
        f.ponga(t, a, ancho, 0);
        if (b) f.ponga(QString(), b);
    };
    auto combo = [&](const char *nombre) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(nombre));
        c->setMinimumWidth(150);
        return c;
    };
    // The members come in by reference so this lambda can set them, while the connection captures
    // the two pointers by value and stays valid after construya returns.
    auto par = [&](const QString &t, QComboBox *&a, QComboBox *&b, const char *na, const char *nb, bool llena = true) {
        a = combo(na);
        b = combo(nb);
        fila(t, a, b);
        // Without the connection an empty "to" stays empty when the "from" changes; only the
        // makers' row can ask for this.
        if (!llena) return;
        // An empty "to" takes the "from" when the "from" changes.
        connect(a, &QComboBox::currentIndexChanged, this, [a, b] {
            // Index 0 is the blank entry and -1 an empty box. Choosing entry 3 moves a blank "to"
            // to 3; changing the "from" to 5 afterwards leaves it at 3. Copying an index works
            // only because both boxes hold the same entries in the same order.
            if (b->currentIndex() <= 0) b->setCurrentIndex(a->currentIndex());
        });
    };
    if (m_controles.agencia) {
        auto *l = new QLabel(QStringLiteral("Agencia:"), this);
        l->setObjectName(QStringLiteral("lblAgencia"));
        m_agenciaBox = combo("CboAgencia");
        l->setBuddy(m_agenciaBox);
        // Some lists show the box only to a user free to choose the branch.
        const bool oculta = m_controles.agenciaOculta && fdm->sucursal != 0;
        // Hidden rather than left out: m_agenciaBox stays non-null, so the setup further down
        // still ties m_agencia to the user's branch.
        l->setVisible(!oculta);
        m_agenciaBox->setVisible(!oculta);
        f.ponga(QString(), l, 1, 0);
        f.ponga(QString(), m_agenciaBox, 2);
    }
    if (m_controles.vendedores) {
        par(QStringLiteral("Vendedores:"), m_vendIni, m_vendFin, "VendIni", "VendFin");
        m_vendIni->setToolTip(QStringLiteral("Rango de vendedores: desde"));
        m_vendFin->setToolTip(QStringLiteral("Rango de vendedores: hasta"));
    }
    auto edits = [&](const QString &t, const char *na, const char *nb, int largo) {
        auto *a = new QLineEdit(this);
        a->setObjectName(QLatin1String(na));
        auto *b = new QLineEdit(this);
        b->setObjectName(QLatin1String(nb));
        for (QLineEdit *l : {a, b}) {
            l->setMaxLength(largo);
            // chopped(1) drops the colon, so "Números:" gives "Números". Captions passed to this
            // lambda have to end in exactly one such character.
            vigile_texto(l, t.chopped(1));
        }
        fila(t, a, b);
        return std::pair{a, b};
    };
    auto fechas = [&](const QString &t, CampoFecha *&a, CampoFecha *&b, const char *na, const char *nb) {
        a = new CampoFecha(t.chopped(1), this);
        a->setObjectName(QLatin1String(na));
        b = new CampoFecha(t.chopped(1), this);
        b->setObjectName(QLatin1String(nb));
        fila(t, a, b);
    };
    // These two boxes exist in every dialog, hidden when there is no article range, because estado
    // reads them without a null check.
    m_desde = new QLineEdit(this);
    m_desde->setObjectName(QStringLiteral("EDesde"));
    m_hasta = new QLineEdit(this);
    m_hasta->setObjectName(QStringLiteral("EHasta"));
    if (m_controles.articulos) {
        for (QLineEdit *l : {m_desde, m_hasta}) {
            l->setMaxLength(20);
            vigile_texto(l, QStringLiteral("Artículos"));
            if (m_controles.buscaArticulo) l->setToolTip(QStringLiteral("Doble clic: buscar artículo"));
        }
        fila(QStringLiteral("Artículos:"), m_desde, m_hasta);
    } else {
        m_desde->hide();
        m_hasta->hide();
    }
    if (m_controles.terceros) {
        std::tie(m_tercIni, m_tercFin) = edits(m_controles.rotuloTerceros, "TerIni", "TerFin", m_controles.largoTerceros);
        for (QLineEdit *l : {m_tercIni, m_tercFin}) l->setToolTip(QStringLiteral("Doble clic: buscar tercero"));
    }
    if (m_controles.prefijos) {
        std::tie(m_prefIni, m_prefFin) =
            edits(m_controles.prefijoUnico ? QStringLiteral("Prefijo:") : QStringLiteral("Prefijos:"), "PrefIni", "PrefFin", 4);
        // The second box is still created, so estado can read both; being hidden, it gives an
        // empty text.
        if (m_controles.prefijoUnico) m_prefFin->hide();
    }
    if (m_controles.numeros) std::tie(m_numIni, m_numFin) = edits(QStringLiteral("Números:"), "NumIni", "NumFin", 6);
    if (m_controles.fechas) {
        const QDate hoy = QDate::currentDate(), primero(hoy.year(), hoy.month(), 1);
        fechas(m_controles.dosPeriodos ? QString::fromUtf8("Período1:") : QStringLiteral("Fechas:"), m_fechaIni, m_fechaFin,
               "FechaIni", "FechaFin");
        // Defaults to the whole current month: on 10 February 2024, primero is 1 February, and
        // adding a month and taking off a day gives 29 February. Month length and year end need no
        // special case.
        m_fechaIni->setDate(primero);
        m_fechaFin->setDate(primero.addMonths(1).addDays(-1));
        // The second period starts out equal to the first, and its boxes exist only inside a
        // dialog that has the first.
        if (m_controles.dosPeriodos) {
            fechas(QString::fromUtf8("Período2:"), m_fecha2Ini, m_fecha2Fin, "Fecha2Ini", "Fecha2Fin");
            m_fecha2Ini->setDate(primero);
            m_fecha2Fin->setDate(primero.addMonths(1).addDays(-1));
        }
        // m_titulo is created further down. The handler reads the member when the signal arrives,
        // not now, so the order is fine; connecting after the default dates keeps those from
        // counting as typed.
        if (m_controles.fechasVacianTitulo)
            for (CampoFecha *f : {m_fechaIni, m_fechaFin})
                connect(f, &CampoFecha::fechaDigitada, this, [this] { m_titulo->clear(); });
    }
    if (m_controles.vencimiento) {
        auto *l = new QLabel(QStringLiteral("Vencimientos:"), this);
        // al_marcar finds this label and the two date boxes by object name to show or hide them,
        // so the names must match the ones listed there.
        l->setObjectName(QStringLiteral("lblVence"));
        const int y = QDate::currentDate().year();
        m_venIni = new CampoFecha(QStringLiteral("Vencimientos"), this);
        // The range opens on the full current year, 1 January to 31 December.
        m_venIni->setDate(QDate(y, 1, 1));
        m_venIni->setObjectName(QStringLiteral("VenIni"));
        m_venFin = new CampoFecha(QStringLiteral("Vencimientos"), this);
        m_venFin->setDate(QDate(y, 12, 31));
        m_venFin->setObjectName(QStringLiteral("VenFin"));
        f.ponga(QString(), l, 1, 0);
        f.ponga(QString(), m_venIni);
        f.ponga(QString(), m_venFin);
    }
    // A range the dialog lacks still has its (hidden) lookups, so its defaults travel.
    auto oculto = [&](QComboBox *&a, QComboBox *&b, const char *na, const char *nb) {
        a = combo(na);
        b = combo(nb);
        a->hide();
        b->hide();
    };
    if (m_controles.grupos) par(QStringLiteral("Grupos:"), m_grpIni, m_grpFin, "GrpIni", "GrpFin");
    else oculto(m_grpIni, m_grpFin, "GrpIni", "GrpFin");
    if (m_controles.subgrupos) par(QStringLiteral("Subgrupos:"), m_subIni, m_subFin, "SubIni", "SubFin");
    else oculto(m_subIni, m_subFin, "SubIni", "SubFin");
    if (m_controles.marcas) par(QStringLiteral("Marcas:"), m_marIni, m_marFin, "MarIni", "MarFin");
    else oculto(m_marIni, m_marFin, "MarIni", "MarFin");
    // Makers get no hidden boxes. Both members stay null when the range is missing, so the load
    // tests m_fabIni first and valor accepts null.
    if (m_controles.fabricantes) par(QStringLiteral("Fabricantes:"), m_fabIni, m_fabFin, "FabIni", "FabFin", m_controles.fabricanteLlenaHasta);
    if (m_controles.stands) {
        m_standIni = new QLineEdit(this);
        m_standIni->setObjectName(QStringLiteral("Standi"));
        m_standFin = new QLineEdit(this);
        m_standFin->setObjectName(QStringLiteral("Standf"));
        for (QLineEdit *l : {m_standIni, m_standFin}) {
            l->setMaxLength(15);
            vigile_texto(l, QStringLiteral("Stands"));
        }
        fila(QStringLiteral("Stands:"), m_standIni, m_standFin);
    }
    // Wins over bodegas when both flags are set. The hidden "to" is not linked to the "from", so
    // it stays on its blank entry and the report receives a single warehouse.
    if (m_controles.bodegaUnica) {
        m_bodIni = combo("bodini");
        m_bodFin = combo("Bodfin");
        m_bodFin->hide();
        fila(QStringLiteral("Bodega:"), m_bodIni, nullptr, 2);
    } else if (m_controles.bodegas) {
        par(QStringLiteral("Bodegas:"), m_bodIni, m_bodFin, "bodini", "Bodfin");
    } else {
        oculto(m_bodIni, m_bodFin, "bodini", "Bodfin");
    }
    for (const ListaRango &l : m_controles.listas) {
        QComboBox *c = combo("");
        c->setObjectName(l.control);
        fila(l.rotulo, c, nullptr, 2);
        // Appended in the order of m_controles.listas; the load below pairs the two lists by
        // position.
        m_nombres.append({l.control, c});
    }
    if (m_controles.lista) {
        m_lista = combo("Lista");
        fila(QStringLiteral("Lista Articulos:"), m_lista, nullptr, 2);
    }
    if (m_controles.costo) {
        m_tipoCosto = combo("TipoCosto");
        // tipoCosto returns the position in this list, 0 for "Norma local", 1 for "NIIF" and 2 for
        // "Negociación", so reordering the texts changes what the reports receive.
        m_tipoCosto->addItems({QStringLiteral("Norma local"), QStringLiteral("NIIF"), QStringLiteral("Negociación")});
        fila(QStringLiteral("Costo:"), m_tipoCosto, nullptr, 2);
    }
    // Created even without a cut-off row, because the fecha property and estado use it unchecked.
    m_fecha = new CampoFecha(m_controles.rotuloCorte.chopped(1), this, m_controles.formatoCorte);
    m_fecha->setDate(QDate::currentDate());
    m_fecha->setObjectName(QStringLiteral("EFecIni"));
    if (m_controles.corte) {
        fila(m_controles.rotuloCorte, m_fecha);
    } else {
        m_fecha->hide();
    }
    if (m_controles.dias) {
        m_dias = new QSpinBox(this);
        m_dias->setObjectName(QStringLiteral("dia"));
        m_dias->setRange(1, 999);
        const QString conf = fdm->configuracion(QStringLiteral("INVENTARIO"), QStringLiteral("EXISTENCIAS"),
                                                QStringLiteral("NUMERO DE DIAS PARA PROMEDIO DE SALIDAS POR ARTICULO"));
        bool ok = false;
        const int d = conf.trimmed().toInt(&ok);
        // A setting that is not a whole number from 1 to 999 falls back to 1: " 30 " gives 30,
        // while "0", "1500", "abc" and an empty text give 1.
        m_dias->setValue(ok && d >= 1 && d <= 999 ? d : 1);
        fila(QStringLiteral("Periodo de tiempo en dias para análizar"), m_dias);
    }
    // The title box exists in every dialog, even where it is hidden, since estado and ejecute both
    // read it.
    m_titulo = new QLineEdit(this);
    m_titulo->setObjectName(QStringLiteral("ETit"));
    m_titulo->setMaxLength(200);
    vigile_texto(m_titulo, QStringLiteral("Título"));
    if (m_controles.sinRangos) {
        m_titulo->hide();
        auto *aviso = new QLabel(QStringLiteral("Prepare la impresora y presione Imprimir para generar el listado"), this);
        aviso->setObjectName(QStringLiteral("Label1"));
        aviso->setWordWrap(true);
        f.ponga(QString(), aviso, 3, 0);
    } else {
        fila(QStringLiteral("Título:"), m_titulo, nullptr, 2);
    }

    if (!m_controles.comprobantes.isEmpty()) {
        auto *caja = new QGroupBox(QStringLiteral("Comprobantes"), this);
        caja->setObjectName(QStringLiteral("GBComprobantes"));
        auto *g = new QGridLayout(caja);
        int k = 0;
        for (const auto &[nombre, caption, peso] : m_controles.comprobantes) {
            auto *c = new QCheckBox(caption, caja);
            c->setObjectName(nombre);
            // Fills three columns row by row: the fifth box has k = 4 and lands in row 1, column
            // 1.
            g->addWidget(c, k / 3, k % 3);
            ++k;
            // Voucher boxes share m_switches with the ordinary switches, so the same rules, state
            // reading and lookup by name cover both.
            m_switches.append({nombre, c});
        }
        raiz->addWidget(caja);
    }
    auto *medio = new QHBoxLayout;
    raiz->addLayout(medio);
    auto *opciones = new QVBoxLayout;
    medio->addLayout(opciones);
    for (const auto &[nombre, caption, marcado] : m_controles.switches) {
        auto *c = new QCheckBox(caption, this);
        c->setObjectName(nombre);
        c->setChecked(marcado);
        opciones->addWidget(c);
        m_switches.append({nombre, c});
        // The due date check sits right under this switch and exists only together with the due
        // date range. The name comparison is case sensitive.
        if (nombre == QLatin1String("Ckdetallel") && m_controles.vencimiento) {
            auto *v = new QCheckBox(QStringLiteral("Validar rango"), this);
            v->setObjectName(QStringLiteral("ckVence"));
            opciones->addWidget(v);
            m_switches.append({v->objectName(), v});
        }
    }
    // Connected in one pass once the switches exist. It uses clicked, which setChecked does not
    // emit, so al_marcar can set the boxes itself without calling itself again.
    for (const auto &s : m_switches)
        connect(s.second, &QCheckBox::clicked, this, [this, n = s.first] { al_marcar(n); });
    // Button ids are the positions in textos, and those ids are what estado reports. The first one
    // starts checked; an empty list still makes a group, whose checkedId is -1.
    auto radios = [&](const QString &titulo, const QStringList &textos, QButtonGroup *&grupo, const char *nombre) {
        auto *g = new QGroupBox(titulo, this);
        g->setObjectName(QLatin1String(nombre));
        auto *l = new QVBoxLayout(g);
        grupo = new QButtonGroup(g);
        for (int i = 0; i < textos.size(); ++i) {
            auto *r = new QRadioButton(textos[i], g);
            l->addWidget(r);
            grupo->addButton(r, i);
            r->setChecked(i == 0);
            r->installEventFilter(this);
        }
        return g;
    };
    auto *derecha = new QVBoxLayout;
    medio->addLayout(derecha);
    QWidget *ordenes = radios(QStringLiteral(" Ordenamiento "), {QStringLiteral("Código"), QStringLiteral("Descripción")}, m_orden, "RGOrd");
    QWidget *agrupa = radios(m_controles.tituloAgrupacion, m_def->agrupaciones(), m_agrupa, "RGagrupa");
    // An initial position outside the list finds no button and leaves the first one checked. The
    // group is exclusive, so checking this one clears the first.
    if (QAbstractButton *b = m_agrupa->button(m_controles.agrupaInicial)) b->setChecked(true);
    // m_eleccion stays null without choices, unlike m_orden and m_agrupa, which are made in every
    // dialog and merely hidden.
    if (!m_controles.elecciones.isEmpty())
        derecha->addWidget(radios(m_controles.tituloEleccion, m_controles.elecciones, m_eleccion, "RGComprobantes"));
    derecha->addWidget(ordenes);
    derecha->addWidget(agrupa);
    // The voucher lists have neither order nor grouping.
    ordenes->setVisible((!m_def->agrupaciones().isEmpty() || m_controles.ordenSinAgrupacion) && m_controles.ordenamiento);
    agrupa->setVisible(!m_def->agrupaciones().isEmpty());
    derecha->addStretch(1);

    m_ocupado = new QLabel(kOcupado, this);
    m_ocupado->setObjectName(QStringLiteral("Panel5"));
    m_ocupado->setAlignment(Qt::AlignCenter);
    m_ocupado->setStyleSheet(QStringLiteral("background: #ffffe0; border: 1px solid gray; padding: 6px;"));
    m_ocupado->hide();
    raiz->addWidget(m_ocupado);
    raiz->addStretch(1);

    QHBoxLayout *botones = nullptr;
    // panel_botones fills in the botones pointer, so it must run before the buttons are added to
    // that row.
    raiz->addWidget(Ventanas::panel_botones(this, &botones));
    connect(Ventanas::boton(botones, QStringLiteral("F2: Imprimir"), QStringLiteral("Imprimir")), &QPushButton::clicked, this,
            &TfrngBase::imprimir);
    connect(Ventanas::boton(botones, QStringLiteral("F4:Exportar"), QStringLiteral("BotonExportar")), &QPushButton::clicked, this,
            &TfrngBase::exportar);
    if (m_controles.grafico)
        connect(Ventanas::boton(botones, QStringLiteral("F5:Gráfico"), QStringLiteral("SpeedButton1")), &QPushButton::clicked, this,
                &TfrngBase::graficar);
    botones->addStretch(1);
    connect(Ventanas::boton(botones, QStringLiteral("Esc:Salir"), QStringLiteral("SpeedButton2")), &QPushButton::clicked, this,
            [this] { Ventanas::cierre(this); });

    // Lookups and defaults of the creation.
    FbConnection::guarded([&] {
        // One guard covers this block, so a query that throws out of it skips the loads after it.
        // The group box is filled first because the subgroup list depends on it.
        cargue_lookup(m_grpIni, ListasCatalogo::grupos());
        // Copies the entries already read, blank one included, instead of querying again. This
        // also keeps the indexes of both boxes equal, which the "from" to "to" copying relies on.
        for (int i = 0; i < m_grpIni->count(); ++i) m_grpFin->addItem(m_grpIni->itemText(i), m_grpIni->itemData(i));
        cargue_subgrupos();
        // Connected after the first load, so filling the group box does not start a subgroup query
        // of its own.
        connect(m_grpIni, &QComboBox::currentIndexChanged, this, [this] { cargue_subgrupos(); });
        cargue_lookup(m_marIni, ListasCatalogo::marcas(Listas::Orden::Codigo));
        for (int i = 0; i < m_marIni->count(); ++i) m_marFin->addItem(m_marIni->itemText(i), m_marIni->itemData(i));
        if (m_fabIni) {
            cargue_lookup(m_fabIni, ListasCatalogo::fabricantes(), false);
            for (int i = 0; i < m_fabIni->count(); ++i) m_fabFin->addItem(m_fabIni->itemText(i), m_fabIni->itemData(i));
        }
        // Hidden warehouse boxes are left without entries; valor then returns an empty value for
        // them.
        if (m_controles.bodegas || m_controles.bodegaUnica) cargue_bodegas();
        if (m_vendIni) cargue_vendedores();
        if (m_agenciaBox) {
            // A user tied to a branch gets it fixed here. The disabled box receives no entries, so
            // estado carries the branch number with an empty text.
            if (fdm->sucursal != 0) {
                m_agencia = fdm->sucursal;
                m_agenciaBox->setEnabled(false);
            } else {
                // "Todas" takes index 0 and has no entry in m_sucursales, which is why
                // cambio_agencia subtracts one.
                m_agenciaBox->addItem(QStringLiteral("Todas"));
                for (const ParCodigo &r : Listas::sucursales()) {
                    m_sucursales.append({r.codigo.toInt(), r.nombre});
                    m_agenciaBox->addItem(r.nombre);
                }
                m_agenciaBox->setCurrentIndex(0);
                // Connected after filling, so setting up the list does not reload the warehouses.
                connect(m_agenciaBox, &QComboBox::currentIndexChanged, this, [this] { cambio_agencia(); });
            }
        }
        for (int i = 0; i < m_nombres.size(); ++i) {
            QComboBox *c = m_nombres[i].second;
            // Unlike the blank entry of the lookups, this first entry has a text and the key "0",
            // and estado passes both on when nothing else is chosen.
            c->addItem(m_controles.listas[i].primero, QStringLiteral("0"));
            for (const ParCodigo &r : m_controles.listas[i].lea()) c->addItem(r.nombre, r.codigo.toString());
            c->setCurrentIndex(0);
        }
        if (m_lista) {
            m_lista->addItem(QStringLiteral("Ninguna"));
            // The 0 for "Ninguna" keeps m_listas aligned with the box, so an index in one is the
            // same index in the other.
            m_listas << 0;
            for (const ParCodigo &r : ListasCatalogo::listas_articulos()) {
                m_listas << r.codigo.toInt();
                m_lista->addItem(r.nombre);
            }
        }
    });
    // An empty control name applies the definition's rules to the initial state. It must follow
    // the creation of the switches and of m_bodIni, which al_marcar uses without a null check.
    al_marcar(QString());
    // An empty name, or one that matches no widget, leaves the focus alone.
    if (QWidget *f = m_controles.enfoque.isEmpty() ? nullptr : findChild<QWidget *>(m_controles.enfoque)) f->setFocus();
}

// Replaces the whole content and leaves the box on its blank entry, so an earlier choice is lost.
// valor depends on that entry being at index 0.
void TfrngBase::cargue_lookup(QComboBox *c, const ParesCodigo &pares, bool con_codigo)
{
    c->clear();
    c->addItem(QString(), QString());
    for (const ParCodigo &r : pares) {
        // Trimming is for display only; the key keeps the code as it was read. A nameless maker
        // with code "12 " shows "12" and still carries "12 ".
        const QString codigo = r.codigo.toString().trimmed();
        // A maker without a name shows its code.
        c->addItem(con_codigo ? Listas::rotulo(r, QStringLiteral(" - ")) : (r.nombre.isEmpty() ? codigo : r.nombre), r.codigo.toString());
    }
}

// Both boxes follow the "from" group alone, even when the "to" group differs, and a group change
// discards the subgroups already chosen.
void TfrngBase::cargue_subgrupos()
{
    const QString grupo = valor(m_grpIni).clave;
    // Has its own guard because it also runs from the group box signal, outside the guard in
    // construya.
    FbConnection::guarded([&] {
        const ParesCodigo subgrupos = ListasCatalogo::subgrupos(grupo);
        cargue_lookup(m_subIni, subgrupos);
        cargue_lookup(m_subFin, subgrupos);
    });
}

void TfrngBase::cargue_bodegas()
{
    // Only whether this filter is empty matters here: empty asks for the list with a null branch,
    // otherwise the branch picked on the next line is used.
    const QString filtro = filtroBodegas(fdm->sucursal, m_agencia);
    // A branch chosen in the box goes before the user's own. With sucursal 0 and m_agencia 3 the
    // branch is 3; during the first load m_agencia is still 0, so sucursal counts.
    const int s = m_agencia != 0 ? m_agencia : fdm->sucursal;
    const ParesCodigo bodegas = ListasCatalogo::bodegas_de_sucursal(filtro.isEmpty() ? QVariant() : QVariant(s));
    cargue_lookup(m_bodIni, bodegas);
    cargue_lookup(m_bodFin, bodegas);
}

void TfrngBase::cargue_vendedores()
{
    const ParesCodigo vendedores = vendedores_rango(fdm->sucursal);
    cargue_lookup(m_vendIni, vendedores);
    cargue_lookup(m_vendFin, vendedores);
    // Without a main window the user's salesperson code is passed as empty. An empty result means
    // no lock, and both boxes stay free.
    const QString fijo = vendedor_bloqueado(
        fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("DOCUMENTOS"),
                           QStringLiteral("VER SOLO DOCUMENTOS DEL VENDEDOR ASIGNADO AL USUARIO EN LAS BUSQUEDAS Y REPORTES POR VENDEDOR")),
        principal ? principal->codigo_vendedor : QString());
    if (fijo.isEmpty()) return;
    // A user who only sees their own salesperson's documents reports on that salesperson only.
    for (QComboBox *c : {m_vendIni, m_vendFin}) {
        int i = c->findData(fijo);
        // A code absent from the list is added with itself as text and key; otherwise nothing
        // could be selected and the report would lose the restriction.
        if (i < 0) {
            c->addItem(fijo, fijo);
            i = c->count() - 1;
        }
        c->setCurrentIndex(i);
        // Disabling only stops the user from changing the box: estado still reads its value.
        c->setEnabled(false);
    }
}

void TfrngBase::cambio_agencia()
{
    // Index 2 in the box is m_sucursales[1], because "Todas" comes first.
    const int i = m_agenciaBox->currentIndex() - 1;
    // "Todas" reports every branch and leaves the warehouse list as the last branch filtered it.
    if (i < 0 || i >= m_sucursales.size()) {
        m_agencia = 0;
        return;
    }
    // Set before the reload, since cargue_bodegas reads m_agencia to choose the branch.
    m_agencia = m_sucursales[i].first;
    FbConnection::guarded([&] {
        cargue_bodegas();
    });
}

// Matches the exact name, case included: "Ckdetalle" and "CkDetalle" are different switches.
// Returns null when the dialog has no such switch, so callers must check.
QCheckBox *TfrngBase::interruptor(const QString &nombre) const
{
    for (const auto &s : m_switches)
        if (s.first == nombre) return s.second;
    return nullptr;
}

// Takes a snapshot of the switches, lets the definition change it for the control just clicked,
// then writes the result back. Checked and disabled states carry over from the widgets, but
// ocultos is not filled from them, so what must stay hidden has to be named on each call.
void TfrngBase::al_marcar(const QString &control)
{
    EstadoSwitches s;
    for (const auto &[n, c] : m_switches) {
        if (c->isChecked()) s.marcados.insert(n);
        if (!c->isEnabled()) s.deshabilitados.insert(n);
    }
    // The warehouse boxes are not in m_switches. Their disabled state is added by hand, with the
    // "from" box speaking for both, or the loop below would enable them again.
    if (!m_bodIni->isEnabled()) s.deshabilitados << QStringLiteral("bodini") << QStringLiteral("Bodfin");
    m_def->al_marcar(control, s);
    for (const auto &[n, c] : m_switches) {
        c->setChecked(s.marcados.contains(n));
        c->setEnabled(!s.deshabilitados.contains(n));
    }
    // These controls are reached by object name because the definition knows them only by name;
    // the ones this dialog lacks are simply not found.
    for (QWidget *w : findChildren<QWidget *>()) {
        const QString n = w->objectName();
        if (n == QLatin1String("bodini") || n == QLatin1String("Bodfin")) w->setEnabled(!s.deshabilitados.contains(n));
        if (n == QLatin1String("VenIni") || n == QLatin1String("VenFin") || n == QLatin1String("ckVence") || n == QLatin1String("lblVence"))
            w->setVisible(!s.ocultos.contains(n));
    }
}

// setChecked does not emit clicked, so the rules are applied by hand. A name the dialog lacks is
// ignored, which lets a batch set a property that does not apply.
void TfrngBase::marque(const QString &control, bool si)
{
    if (QCheckBox *c = interruptor(control)) {
        c->setChecked(si);
        al_marcar(control);
    }
}

// A null box, an empty one and the blank entry all give an empty value, so callers need no checks
// of their own.
ValorLookup TfrngBase::valor(const QComboBox *c)
{
    if (!c || c->currentIndex() <= 0) return {};
    const QString clave = c->currentData().toString();
    // Maker boxes report the visible name along with the key; the others use the key for both. An
    // entry "7 - Norte" in GrpIni gives {"7", "7"}, while "Norte" with key "7" in FabIni gives
    // {"Norte", "7"}.
    const bool fabricante = c->objectName().startsWith(QLatin1String("Fab"));
    return {fabricante ? c->currentText() : clave, clave};
}

// Reads the widgets without changing them. Optional controls come in pairs, so testing the first
// box of a range covers the second; those left out keep the defaults of EstadoRango.
EstadoRango TfrngBase::estado() const
{
    EstadoRango e;
    e.desde = m_desde->text();
    e.hasta = m_hasta->text();
    e.grpIni = valor(m_grpIni);
    e.grpFin = valor(m_grpFin);
    e.subIni = valor(m_subIni);
    e.subFin = valor(m_subFin);
    e.marIni = valor(m_marIni);
    e.marFin = valor(m_marFin);
    e.fabIni = valor(m_fabIni);
    e.fabFin = valor(m_fabFin);
    // A warehouse set through the batch properties goes before the box, and each end is decided
    // separately.
    e.bodIni = m_bodIniLote.isEmpty() ? valor(m_bodIni) : ValorLookup{m_bodIniLote, m_bodIniLote};
    e.bodFin = m_bodFinLote.isEmpty() ? valor(m_bodFin) : ValorLookup{m_bodFinLote, m_bodFinLote};
    if (m_standIni) {
        e.standIni = m_standIni->text();
        e.standFin = m_standFin->text();
    }
    if (m_venIni) {
        e.venIni = m_venIni->date();
        e.venFin = m_venFin->date();
    }
    e.fecha = m_fecha->date();
    if (m_fechaIni) {
        e.fechaIni = m_fechaIni->date();
        e.fechaFin = m_fechaFin->date();
        if (m_fecha2Ini) {
            e.fecha2Ini = m_fecha2Ini->date();
            e.fecha2Fin = m_fecha2Fin->date();
        }
    }
    if (m_vendIni) {
        e.vendIni = valor(m_vendIni);
        e.vendFin = valor(m_vendFin);
    }
    if (m_tercIni) {
        e.tercIni = m_tercIni->text();
        e.tercFin = m_tercFin->text();
    }
    if (m_prefIni) {
        e.prefIni = m_prefIni->text();
        e.prefFin = m_prefFin->text();
    }
    if (m_numIni) {
        e.numIni = m_numIni->text();
        e.numFin = m_numFin->text();
    }
    if (m_dias) e.dias = m_dias->text();
    e.titulo = m_titulo->text();
    e.agencia = m_agencia;
    e.agenciaTexto = m_agenciaBox ? m_agenciaBox->currentText() : QString();
    // value returns 0 for an index outside m_listas, the same number as "Ninguna".
    e.lista = m_lista ? m_listas.value(m_lista->currentIndex()) : 0;
    for (const auto &[n, c] : m_nombres) e.listas.insert(n, {c->currentText(), c->currentData().toString()});
    // These ids are positions in the radio lists; a dialog without groupings gives -1 for agrupa.
    e.orden = m_orden->checkedId();
    e.agrupa = m_agrupa->checkedId();
    if (m_eleccion) e.eleccion = m_eleccion->checkedId();
    // A checked switch that the rules have disabled does not count for the report, although its
    // check mark stays visible.
    for (const auto &[n, c] : m_switches)
        if (c->isChecked() && c->isEnabled()) e.marque(n);
    return e;
}

QDate TfrngBase::fecha() const { return m_fecha->date(); }
void TfrngBase::ponga_fecha(const QDate &d) { m_fecha->setDate(d); }
// Looks at the check mark alone, so it can be true for a disabled switch that estado leaves out.
bool TfrngBase::detalle_bodega() const { return interruptor(QStringLiteral("Ckdetalle")) && interruptor(QStringLiteral("Ckdetalle"))->isChecked(); }
void TfrngBase::ponga_detalle_bodega(bool si) { marque(QStringLiteral("Ckdetalle"), si); }
bool TfrngBase::sin_existencia() const { return interruptor(QStringLiteral("ckcero")) && interruptor(QStringLiteral("ckcero"))->isChecked(); }
void TfrngBase::ponga_sin_existencia(bool si) { marque(QStringLiteral("ckcero"), si); }
bool TfrngBase::descontar_reservada() const
{
    return interruptor(QStringLiteral("CkReserva")) && interruptor(QStringLiteral("CkReserva"))->isChecked();
}
void TfrngBase::ponga_descontar_reservada(bool si) { marque(QStringLiteral("CkReserva"), si); }
QString TfrngBase::bodega_inicial() const { return m_bodIniLote; }
// Kept as text beside the box instead of being selected in it, so the code need not be in the
// loaded list. The getter returns only this value, not the user's choice.
void TfrngBase::ponga_bodega_inicial(const QString &b) { m_bodIniLote = b; }
QString TfrngBase::bodega_final() const { return m_bodFinLote; }
void TfrngBase::ponga_bodega_final(const QString &b) { m_bodFinLote = b; }

void TfrngBase::busque_articulo(bool desde)
{
    m_buscarDesde = desde;
    // The search window answers through this shared field. Clearing it first keeps an earlier
    // choice from being taken when the user picks nothing.
    fdm->articulo_seleccionado.clear();
    QPointer<TfrngBase> yo(this);
    Ventanas::abra(QStringLiteral("TFBuscarti"), this, Ventanas::hija([yo] {
                       // The dialog may have been deleted before this runs, in which case the
                       // QPointer is null. An empty selection leaves the box as it was.
                       if (!yo || fdm->articulo_seleccionado.isEmpty()) return;
                       (yo->m_buscarDesde ? yo->m_desde : yo->m_hasta)->setText(fdm->articulo_seleccionado);
                       fdm->articulo_seleccionado.clear();
                   }));
}

void TfrngBase::busque_tercero(bool desde)
{
    m_buscarDesde = desde;
    fdmter->nit_seleccionado.clear();
    // The selection mode is shared too, so it is on only for the duration of the abra call and is
    // switched off right after it.
    fdm->modo_seleccion = true;
    QPointer<TfrngBase> yo(this);
    Ventanas::abra(QStringLiteral("Tfterceros"), this, Ventanas::modal([yo] {
                       if (!yo || fdmter->nit_seleccionado.isEmpty()) return;
                       (yo->m_buscarDesde ? yo->m_tercIni : yo->m_tercFin)->setText(fdmter->nit_seleccionado);
                       fdmter->nit_seleccionado.clear();
                   }));
    fdm->modo_seleccion = false;
}

// An invalid date means the dialog has no date range; the setters ignore the value in that case.
QDate TfrngBase::fecha_inicial() const { return m_fechaIni ? m_fechaIni->date() : QDate(); }
void TfrngBase::ponga_fecha_inicial(const QDate &d)
{
    if (m_fechaIni) m_fechaIni->setDate(d);
}
QDate TfrngBase::fecha_final() const { return m_fechaFin ? m_fechaFin->date() : QDate(); }
void TfrngBase::ponga_fecha_final(const QDate &d)
{
    if (m_fechaFin) m_fechaFin->setDate(d);
}
int TfrngBase::dias_analisis() const { return m_dias ? m_dias->value() : 0; }
void TfrngBase::ponga_dias_analisis(int d)
{
    // The spin box clamps to its range, so 0 becomes 1 and 1200 becomes 999.
    if (m_dias) m_dias->setValue(d);
}
bool TfrngBase::marcado(const QString &control) const
{
    const QCheckBox *c = interruptor(control);
    return c && c->isChecked();
}

void TfrngBase::imprimir() { ejecute(false); }

void TfrngBase::graficar()
{
    // Makes ejecute attach the chart callback. When no muestre_grafico is installed, the run goes
    // on as a print run.
    m_grafico = true;
    ejecute(false);
}

void TfrngBase::exportar()
{
    // Option 0 means the export needs no right, and valide_acceso is not called at all.
    if (m_controles.opcionExportar != 0 && !fdm->valide_acceso(m_controles.moduloExportar, m_controles.opcionExportar)) {
        // The refusal is shown as an error when an output file has been set and as plain
        // information otherwise.
        dialogs().message(m_archivo.isEmpty() ? DialogService::Information : DialogService::Error, kSinAcceso);
        return;
    }
    ejecute(true);
}

int TfrngBase::tipoCosto() const { return m_tipoCosto ? m_tipoCosto->currentIndex() : 0; }

// Sets the run's company, user and folder, then executes it under the database guard. The result
// is written to fin only when the run returns normally, so a caller that reads it afterwards must
// give it a starting value.
bool ejecute_rango(QWidget *ventana, QLabel *ocupado, TEjecucionInforme &run, EstadoRango &e, bool exportar, int *fin)
{
    run.carpeta = principal ? principal->Diraplicacion() : QString();
    run.compania = fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"), QStringLiteral("NOMBRE COMPANIA"));
    run.usuario = fdm->nombre_usuario;
    run.codigo_usuario = fdm->usuario;
    ocupado->show();
    // Paints at once: the run that follows holds the event loop, and a normal update would wait
    // until it ended.
    ventana->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Qt stacks override cursors, so each one set needs exactly one restore. This flag makes libre
    // do its work once however many times it is called.
    bool activo = true;
    auto libre = [&] {
        if (!activo) return;
        activo = false;
        QApplication::restoreOverrideCursor();
        ocupado->hide();
    };
    // This callback and the next refer to local variables of this function, so the run must not
    // call them after ejecute_rango has returned.
    run.al_abrir = libre;
    // Brings the sign back with a new text and sets the cursor again, which is why activo returns
    // to true: libre then has something to undo.
    run.al_posterior = [&](const QString &texto) {
        ocupado->setText(texto);
        ocupado->show();
        ventana->repaint();
        activo = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    };
    // After an error the busy sign goes first, then the error is shown.
    return FbConnection::guarded([&] {
        // The destructor also runs while an exception leaves the lambda, which gives that order.
        // If al_abrir has already freed the sign, activo is false and nothing happens.
        const struct Libere {
            decltype(libre) &f;
            ~Libere() { f(); }
        } libere{libre};
        const TEjecucionInforme::Fin f = run.ejecute(e, exportar);
        if (fin) *fin = int(f);
    });
}

void TfrngBase::ejecute(bool exportar)
{
    // F2 or F4 pressed in a date box: the typed date counts, or its refusal stops the run.
    if (auto *f = qobject_cast<CampoFecha *>(focusWidget()); f && !f->confirme()) return;
    // Comes before estado and the run, so whatever a derived window hands the definition is there
    // when the report is built.
    prepare();
    EstadoRango e = estado();
    TEjecucionInforme run(*m_def, fdm->Velmora);
    run.archivo = m_archivo;
    // Upper case makes the batch value independent of how it was typed: "pdf" becomes "PDF".
    run.formato = m_formato.toUpper();
    if (m_grafico && muestre_grafico)
        run.grafico = [this](const QList<QVariantMap> &filas, const QString &titulo) { muestre_grafico(this, filas, titulo); };
    // Cleared before the run, so the next print or export does not go to the chart.
    m_grafico = false;
    // The run ends here on a refusal and the dialog stays open.
    int fin = int(TEjecucionInforme::Fin::Hecho);
    if (!ejecute_rango(this, m_ocupado, run, e, exportar, &fin)) return;
    // A whole-table listing stays open when its save dialog is cancelled.
    if (exportar && m_controles.sinRangos && fin == int(TEjecucionInforme::Fin::Cancelado)) return;
    // The run receives e by reference and may have given it a title; a title typed by the user is
    // kept.
    if (m_titulo->text().isEmpty()) m_titulo->setText(e.titulo);
    // Must remain the last step, because closing leads to the deletion of this dialog.
    Ventanas::cierre(this);
}

void TfrngBase::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Takes the focus only if no child has it. With no focus widget at all isAncestorOf returns
    // false, so the dialog takes it then as well.
    if (m_controles.sinRangos && !isAncestorOf(QApplication::focusWidget())) setFocus();
}

// Receives the keys that the focused child did not use. Both Enter keys print, but only in a
// listing without ranges.
void TfrngBase::keyPressEvent(QKeyEvent *e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if ((e->key() == Qt::Key_F2 || (enter && m_controles.sinRangos)) && Ventanas::sin_modificadores(e->modifiers())) {
        imprimir();
        return;
    }
    // The key depends on teclaExportar, while the export button is there in either case.
    if (e->key() == Qt::Key_F4 && m_controles.teclaExportar && Ventanas::sin_modificadores(e->modifiers())) {
        exportar();
        return;
    }
    // Unlike F2 and F4, Esc closes with modifiers held too.
    if (e->key() == Qt::Key_Escape) {
        Ventanas::cierre(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TfrngBase::eventFilter(QObject *o, QEvent *e)
{
    // Proposes the definition's title from the current ranges when the user enters an empty title
    // box. The event is not consumed, so the box still takes the focus normally.
    if (e->type() == QEvent::FocusIn && o == m_titulo && m_controles.tituloAlEntrar && m_titulo->text().isEmpty())
        m_titulo->setText(m_def->titulo(estado()));
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // A listing without ranges prints even if enterSiguiente is also set; otherwise the focus
        // moves on. Returning true keeps the box from handling the same Enter again.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (m_controles.sinRangos || m_controles.enterSiguiente)) {
            if (m_controles.sinRangos) imprimir();
            else focusNextChild();
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (m_tercIni && (o == m_tercIni || o == m_tercFin)) {
            // The flag tells the search which end of the range receives the choice: true for the
            // "from" box.
            busque_tercero(o == m_tercIni);
            return true;
        }
        // A watched object is never null, so a dialog whose stand boxes were not created cannot
        // match here by accident.
        if (m_controles.buscaArticulo && (o == m_desde || o == m_standIni)) {
            busque_articulo(true);
            return true;
        }
        if (m_controles.buscaArticulo && (o == m_hasta || o == m_standFin)) {
            busque_articulo(false);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}
