#include "parties/ui/formacliente.h"
#include "shell/ui/campocuenta.h"
#include "parties/dmter.h"
#include "parties/registrocliente.h"
#include "parties/ui/catalogos.h"
#include "shell/ui/comunes.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/digitado.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Ventanas;

namespace {
const QString kCliente = QStringLiteral("C.");
// Columns of the branch grid: the collection group's name, and the D.1818 flag.
constexpr int kColumnaGrupoCobro = 17;
constexpr int kColumnaDec1818 = 21;


// The account fields of "Contabilización": the local ones and their NIIF twins.
const char *const kCuentas[][3] = {{"Cta. cliente", "TERC_CTACLIENTE", "TERC_CTACLIENIIF"},
                                   {"Cta. ventas", "TERC_CTAVENTA", "TERC_CTAVTANIIF"},
                                   {"Cta. ret. fuente", "TERC_CTARTFTE", "TERC_CTARFTENIIF"},
                                   {"Cta. ret. IVA", "TERC_CTARTIVA", "TERC_CTARIVANIIF"},
                                   {"Cta. ret. ICA", "TERC_CTARTICA", "TERC_CTARICANIIF"},
                                   {"Cta. ret. CREE", "TERC_CTARCREE", "TERC_CTARCREENIIF"}};

// Each edited cell is posted at once and the dataset's change re-reads the grid's rows, closing
// the editor before the grid can move on; the cell being worked on and the focus are kept, and a
// Tab or Shift+Tab that ended the editing still goes on to the next or previous cell of the row.
class CeldaConservada : public QObject
{
public:
    explicit CeldaConservada(DbGrid *g) : QObject(g), m_g(g)
    {
        qApp->installEventFilter(this);
        QAbstractItemModel *m = g->dataSetModel();
        connect(m, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            const QModelIndex ix = m_g->currentIndex();
            m_fila = ix.isValid() ? ix.row() : -1;
            m_columna = ix.column();
            QWidget *f = QApplication::focusWidget();
            m_foco = f && (f == m_g || m_g->isAncestorOf(f));
            m_editando = m_foco && f != m_g && f != m_g->viewport();
        });
        connect(m, &QAbstractItemModel::modelReset, this, [this] {
            if (m_fila < 0) return;
            // The row is the dataset's cursor: the post of an appended row has already moved it there.
            const ClientDataSet *ds = m_g->dataSet();
            if (ds && ds->recNo() >= 0 && ds->recNo() < m_g->model()->rowCount()) m_fila = ds->recNo();
            int col = m_columna;
            if (m_editando && (m_tecla == Qt::Key_Tab || m_tecla == Qt::Key_Backtab)) {
                const int paso = m_tecla == Qt::Key_Tab ? 1 : -1;
                int c = col + paso;
                while (c >= 0 && c < m_g->model()->columnCount() && m_g->isColumnHidden(c)) c += paso;
                if (c >= 0 && c < m_g->model()->columnCount()) col = c;
            }
            const QModelIndex ix = m_g->model()->index(qMin(m_fila, m_g->model()->rowCount() - 1), col);
            if (ix.isValid()) m_g->setCurrentIndex(ix);
            if (m_foco) m_g->setFocus();
            m_fila = -1;
            m_tecla = 0;
        });
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && o->isWidgetType() && m_g->isAncestorOf(static_cast<QWidget *>(o)))
            m_tecla = static_cast<QKeyEvent *>(e)->key();
        return false;
    }

private:
    DbGrid *m_g;
    int m_fila = -1, m_columna = -1, m_tecla = 0;
    bool m_foco = false, m_editando = false;
};

void conserve_celda(DbGrid *g)
{
    new CeldaConservada(g);
}

} // namespace

FormaCliente::FormaCliente(int modo, QWidget *parent) : FormaRegistro(QStringLiteral("C."), parent)
{
    m_core = new RegistroCliente(EdicionTercero::Modo(modo), this);
    const bool nuevo = modo == EdicionTercero::Nuevo;
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 0);
    raiz->setSpacing(3);
    m_registro = new QLabel(this);
    m_registro->setObjectName(QStringLiteral("registro"));
    m_registro->setStyleSheet(QStringLiteral("color: #7a2a00;"));
    raiz->addWidget(m_registro);
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(2);
    m_gTercero = g;
    raiz->addLayout(g);

    // Identification: origin, NIT, check digit, type.
    auto *origen = new QComboBox(this);
    origen->addItem(QStringLiteral("Col"), QStringLiteral("C"));
    origen->addItem(QStringLiteral("Ext"), QStringLiteral("E"));
    origen->setVisible(m_core->mostrar_origen);
    origen->setEnabled(nuevo);
    origen->setObjectName(QStringLiteral("TERC_IDEXTR"));
    m_editores.insert(QStringLiteral("TERC_IDEXTR"), origen);
    connect(origen, &QComboBox::activated, this, [this, origen] { ponga(QStringLiteral("TERC_IDEXTR"), origen->currentData()); });
    auto *filaNit = new QHBoxLayout;
    filaNit->addWidget(origen);
    auto *nit = new QLineEdit(this);
    nit->setObjectName(QStringLiteral("TERC_NIT"));
    nit->setMaxLength(20);
    if (m_core->solo_digitos) nit->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,20}"), nit));
    nit->setReadOnly(!nuevo);
    filaNit->addWidget(nit, 1);
    filaNit->addWidget(new QLabel(QStringLiteral("DV"), this));
    auto *dv = new QLineEdit(this);
    dv->setObjectName(QStringLiteral("TERC_DV"));
    dv->setMaxLength(1);
    dv->setFixedWidth(28);
    dv->setReadOnly(m_core->dv_solo_lectura);
    filaNit->addWidget(dv);
    m_editores.insert(QStringLiteral("TERC_NIT"), nit);
    m_editores.insert(QStringLiteral("TERC_DV"), dv);
    for (QLineEdit *e : {nit, dv}) {
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (!m_refrescando && e->text() != m_core->texto(e->objectName())) ponga(e->objectName(), e->text());
        });
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    }
    g->addWidget(new QLabel(QStringLiteral("NIT / Ident."), this), 0, 0);
    g->addLayout(filaNit, 0, 1);
    auto *tipo = lista(g, 0, 2, QStringLiteral("Tipo ident."), QStringLiteral("TERC_TIPOID"));
    for (const auto &t : m_core->tipos_id()) tipo->addItem(t.second, t.first);
    texto(g, 1, 0, QStringLiteral("Razón social"), QStringLiteral("TERC_NOM"), 60, 3);
    texto(g, 2, 0, QStringLiteral("1er. Apellido"), QStringLiteral("TERC_APELLIDO1"), 60);
    texto(g, 2, 2, QStringLiteral("2do. Apellido"), QStringLiteral("TERC_APELLIDO2"), 60);
    texto(g, 3, 0, QStringLiteral("1er. Nombre"), QStringLiteral("TERC_NOMBRE1"), 60);
    texto(g, 3, 2, QStringLiteral("2do. Nombre"), QStringLiteral("TERC_NOMBRE2"), 60);
    texto(g, 4, 0, QStringLiteral("Dirección"), QStringLiteral("TERC_DIR"), 60, 3);
    auto *ciudad = lista(g, 5, 0, QStringLiteral("Ciudad"), QStringLiteral("CIUD_COD"));
    ciudad->addItem(QString(), QString());
    for (const auto &c : m_core->ciudades()) ciudad->addItem(c.second, c.first);
    auto *pais = lista(g, 5, 2, QStringLiteral("País"), QStringLiteral("PAIS_ID"));
    pais->addItem(QString(), QString());
    for (const auto &p : m_core->paises()) pais->addItem(p.second, p.first);
    texto(g, 6, 0, QStringLiteral("Teléfonos"), QStringLiteral("TERC_TEL"), 40);
    texto(g, 6, 2, QStringLiteral("Whatsapp:"), QStringLiteral("TERC_FAX"), 25);
    texto(g, 7, 0, QStringLiteral("Celular"), QStringLiteral("TERC_CEL"), 25);
    texto(g, 7, 2, QStringLiteral("e-mail"), QStringLiteral("TERC_EMAIL"), 100);
    texto(g, 8, 0, QStringLiteral("Email F.E."), QStringLiteral("TERC_EMAILFE"), 100);
    g->addWidget(casilla(this, QStringLiteral("Notificar factura electrónica"), QStringLiteral("TERC_NOTIFICAR")), 8, 2, 1, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pestanas"));
    raiz->addWidget(m_tabs, 1);

    // "Cartera".
    auto *cartera = pestana(QStringLiteral("Cartera"));
    auto *gc = new QGridLayout(cartera);
    gc->setVerticalSpacing(2);
    m_gCartera = gc;
    texto(gc, 0, 0, QStringLiteral("Cód./Referen."), kCliente + "CLIE_COD", 20)->setReadOnly(m_core->codigo_solo_lectura);
    lista(gc, 0, 3, QStringLiteral("Lista precio"), kCliente + "LIPR_COD");
    lista(gc, 1, 0, QStringLiteral("Vendedor"), kCliente + "VEND_COD");
    elegir(gc, 1, 2, QStringLiteral("Tfvendedores"));
    lista(gc, 1, 3, QStringLiteral("Cobrador"), kCliente + "COBR_COD")->setEnabled(!m_core->unificar_cobrador);
    if (m_core->unificar_cobrador) elegir(gc, 1, 5, QStringLiteral("Tfcobrador"))->setEnabled(false);
    else elegir(gc, 1, 5, QStringLiteral("Tfcobrador"));
    lista(gc, 2, 0, QStringLiteral("Zona"), kCliente + "ZONA_COD");
    elegir(gc, 2, 2, QStringLiteral("Tfzonas"));
    lista(gc, 2, 3, QStringLiteral("SubZona"), kCliente + "SUBZ_COD");
    lista(gc, 3, 0, QStringLiteral("Sector"), kCliente + "SECT_COD");
    lista(gc, 3, 3, QStringLiteral("Grupo cobro"), kCliente + "GRCA_COD");
    elegir(gc, 3, 5, QStringLiteral("TfGrupsCart"));
    lista(gc, 4, 0, QStringLiteral("Canal"), kCliente + "CLIE_CANAL");
    elegir(gc, 4, 2, QStringLiteral("Tfcanalcli"));
    texto(gc, 4, 3, QStringLiteral("Cupo crédito"), kCliente + "CLIE_CUPO", 18);
    texto(gc, 5, 0, QStringLiteral("Dscto máx"), kCliente + "CLIE_DTOMAX", 18);
    texto(gc, 5, 3, QStringLiteral("Dscto directo."), kCliente + "CLIE_DTOPOR", 18);
    texto(gc, 6, 0, QStringLiteral("Dscto financiero."), kCliente + "CLIE_DTOFPOR", 18);
    texto(gc, 6, 3, QStringLiteral("Recargo"), kCliente + "CLIE_RECARGO", 18);
    texto(gc, 7, 0, QStringLiteral("Dias credito"), kCliente + "CLIE_DIAS", 6);
    texto(gc, 7, 3, QStringLiteral("Bloq"), kCliente + "CLIE_DIASBLOQ", 6);
    texto(gc, 8, 0, QStringLiteral("Dias bloq. Rem"), kCliente + "CLIE_DIASREMP", 6);
    texto(gc, 8, 3, QStringLiteral("Facturar hasta día"), kCliente + "CLIE_DIAFAC", 2);
    texto(gc, 9, 0, QStringLiteral("Cliente desde"), kCliente + "CLIE_FECHA", 10)->setPlaceholderText(QStringLiteral("aaaa/mm/dd"));
    texto(gc, 9, 3, QStringLiteral("Aniversario"), kCliente + "CLIE_ANIV", 10)->setPlaceholderText(QStringLiteral("aaaa/mm/dd"));
    texto(gc, 10, 0, QStringLiteral("Calificación"), kCliente + "CLIE_CALIFICA", 20);
    auto *forma = lista(gc, 10, 3, QStringLiteral("Forma pago FE"), kCliente + "CLIE_FORMAP");
    for (const auto &f : m_core->formas_pago()) forma->addItem(f.second, f.first);
    auto *medio = lista(gc, 11, 0, QStringLiteral("Medio"), kCliente + "CLIE_CANALFE");
    const char *const medios[] = {"Correo", "Recepción", "Interoperabilidad", "Whatsapp", "Telegram"};
    for (int i = 0; i < 5; ++i) medio->addItem(QString::fromUtf8(medios[i]), QString::number(i));
    auto *marcas = new QGridLayout;
    marcas->addWidget(casilla(cartera, QStringLiteral("Detalle identificación"), kCliente + "CLIE_DETALLE"), 0, 0);
    marcas->addWidget(casilla(cartera, QStringLiteral("Resaltar en rep.cartera"), kCliente + "CLIE_RESALTAR"), 0, 1);
    marcas->addWidget(casilla(cartera, QStringLiteral("Pregunta Flete"), kCliente + "CLIE_FLETE"), 1, 0);
    marcas->addWidget(casilla(cartera, QStringLiteral("Factura electrónica Contado"), kCliente + "CLIE_CONTADO"), 1, 1);
    gc->addLayout(marcas, 11, 3, 2, 3);
    gc->setColumnStretch(1, 1);
    gc->setColumnStretch(4, 1);
    gc->setRowStretch(13, 1);
    cartera->setEnabled(m_core->pestanas_habilitadas);

    // "Contactos".
    auto *contactos = pestana(QStringLiteral("Contactos"));
    auto *vc = new QVBoxLayout(contactos);
    m_gContactos = new DbGrid(contactos);
    m_gContactos->setObjectName(QStringLiteral("contactos"));
    m_gContactos->setDataSet(&m_core->contactos(),
                             {"TECC_NOMBRE", "TECC_CARGO", "TECC_TELEFONOS", "TECC_EMAIL", "TECC_FAX", "TECC_CEL"},
                             {"Nombre", "Cargo", "Teléfonos", "e-mail", "Fax", "Móvil"});
    m_gContactos->dataSetModel()->setEditable(true);
    m_gContactos->setSortingEnabled(false);
    m_gContactos->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_gContactos->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    estilo_grilla(m_gContactos);
    conserve_celda(m_gContactos);
    vc->addWidget(m_gContactos);
    auto *nuevoContacto = new QPushButton(QStringLiteral("+ Contacto"), contactos);
    nuevoContacto->setObjectName(QStringLiteral("NuevoContacto"));
    connect(nuevoContacto, &QPushButton::clicked, this, [this] {
        m_core->nuevo_contacto();
        m_core->contactos().post();
        m_gContactos->dataSetModel()->reset();
        m_gContactos->setCurrentIndex(m_gContactos->model()->index(m_core->contactos().recNo(), 0));
        m_gContactos->setFocus();
    });
    vc->addWidget(nuevoContacto, 0, Qt::AlignLeft);

    // "Sucursales".
    auto *sucursales = pestana(QStringLiteral("Sucursales"));
    auto *vs = new QVBoxLayout(sucursales);
    m_gSucursales = new DbGrid(sucursales);
    m_gSucursales->setObjectName(QStringLiteral("sucursales"));
    QStringList campos = {"CLCU_COD", "CLSU_NOMBRE", "CLSU_DIR", "CLSU_CIUDAD", "CIUD_COD", "CLSU_TEL", "CLSU_EMAIL",
                          "CLSU_CONTACTO", "VEND_COD", "COBR_COD", "LIPR_COD", "ZONA_COD", "CLSU_SUBZONA", "CLSU_SECTOR",
                          "CLSU_LATI", "CLSU_LONG", "GRCA_COD", "GRCA_COD", "CLSU_MATRICULA", "CLSU_RECARGO", "CLSU_EXENTO",
                          "CLSU_DEC1818", "CLSU_DIAMESMAX", "CLSU_FLETE", "CLSU_VALORMES", "CLSU_ZONAP", "CLSU_BUSAR",
                          "CLSU_ACTIVO", "CLSU_OBS"};
    QStringList titulos = {"Código", "Nombre", "Dirección", "Ciudad", "Ciudad", "Teléfono", "Correo electrónico", "Contacto",
                           "Vendedor", "Cobrador", "Lista", "Zona", "SubZon", "Sector", "Lat.", "Long.", "Grupo",
                           "Gr. Cobro", "Matricula", "Recargo", "Exento", "D.1818", "Dia máx fac", "Flete", "Vr. Mes", "ZonaPostal",
                           "BusinessArea", "Act.", "Observaciones"};
    if (!nuevo) {
        campos << "CLSU_RUTA" << "CLSU_DIASV" << "CLSU_SECV" << "CLSU_DIASE" << "CLSU_SECE";
        titulos << "Visitas|Ruta" << "Visitas|Dia" << "Visitas|Sec." << "Entrega|Dias" << "Entrega|Sec.";
        if (m_core->replica_compras) {
            campos << "CLSU_SERVCMP" << "CLSU_BODCMP" << "CLSU_PREFCMP";
            titulos << "Replica Compras|Servidor" << "Replica Compras|Bod" << "Replica Compras|Pref";
        }
        titulos[kColumnaDec1818] = QStringLiteral("Art.424-13");
    }
    m_gSucursales->setDataSet(&m_core->sucursales(), campos, titulos);
    m_gSucursales->dataSetModel()->setEditable(true);
    m_gSucursales->setSortingEnabled(false);
    m_gSucursales->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_gSucursales->setEditTriggers(QAbstractItemView::AnyKeyPressed); // F2 is the window's save
    if (!nuevo) m_gSucursales->setColumnHidden(kColumnaDec1818, true);
    // Beside the collection group's code, its name.
    m_gSucursales->dataSetModel()->setNombreColumna(kColumnaGrupoCobro, [this](const QVariant &codigo) {
        for (const auto &g : m_gruposCobro)
            if (!codigo.isNull() && g.first == codigo.toString()) return g.second;
        return QString();
    });
    estilo_grilla(m_gSucursales);
    conserve_celda(m_gSucursales);
    vs->addWidget(m_gSucursales, 1);
    m_memo = new QPlainTextEdit(sucursales);
    m_memo->setObjectName(QStringLiteral("memo"));
    m_memo->setFixedHeight(60);
    m_memo->hide();
    vs->addWidget(m_memo);
    auto *nuevaSucursal = new QPushButton(QStringLiteral("+ Sucursal"), sucursales);
    nuevaSucursal->setObjectName(QStringLiteral("NuevaSucursal"));
    connect(nuevaSucursal, &QPushButton::clicked, this, [this] {
        m_core->nueva_sucursal();
        m_core->sucursales().post();
        m_gSucursales->dataSetModel()->reset();
        m_gSucursales->setCurrentIndex(m_gSucursales->model()->index(m_core->sucursales().recNo(), 0));
        m_gSucursales->setFocus();
    });
    vs->addWidget(nuevaSucursal, 0, Qt::AlignLeft);
    // Leaving a new branch without code drops it (the record's values fill the empty ones on
    // the save); the cursor stays on the row it went to.
    connect(m_gSucursales->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &actual, const QModelIndex &antes) {
                if (!antes.isValid() || actual.row() == antes.row()) return;
                m_memo->hide();
                if (!m_core->deje_sucursal(antes.row())) return;
                const int fila = actual.row() > antes.row() ? actual.row() - 1 : actual.row();
                const int col = actual.column();
                QTimer::singleShot(0, this, [this, fila, col] {
                    m_gSucursales->dataSetModel()->reset();
                    m_gSucursales->setCurrentIndex(m_gSucursales->model()->index(fila, col));
                });
            });
    connect(m_gSucursales, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &ix) {
        const int f = m_gSucursales->dataSetModel()->fieldOfColumn(ix.column());
        if (f < 0) return;
        ClientDataSet &s = m_core->sucursales();
        s.setRecNo(ix.row());
        const QString campo = s.field(f).name;
        if (campo == QLatin1String("CLSU_OBS")) {
            m_memo->setPlainText(s.text(campo));
            m_memo->show();
            m_memo->setFocus();
        } else if (campo == QLatin1String("CLSU_CIUDAD")) {
            abra_catalogo(QStringLiteral("Tfciudades"));
        }
    });
    m_memo->installEventFilter(this);
    sucursales->setEnabled(m_core->pestanas_habilitadas);

    // "Impuestos".
    auto *impuestos = pestana(QStringLiteral("Impuestos"));
    auto *gi = new QGridLayout(impuestos);
    gi->setVerticalSpacing(2);
    auto *regimen = lista(gi, 0, 0, QStringLiteral("Régimen"), QStringLiteral("TERC_REGIMEN"));
    regimen->addItem(QString(), QString());
    regimen->addItem(QStringLiteral("Impuesto a las ventas - IVA"), QStringLiteral("48"));
    regimen->addItem(QStringLiteral("No responsable de IVA"), QStringLiteral("49"));
    auto *det = lista(gi, 0, 2, QStringLiteral("Det.Imp"), QStringLiteral("TERC_DETTRIB"));
    det->addItem(QString(), QString());
    for (const auto &d : QList<QPair<QString, QString>>{{"01", "IVA"}, {"04", "INC"}, {"ZA", "IVA e INC"}, {"ZZ", "No aplica"}})
        det->addItem(d.second, d.first);
    auto *resp = texto(gi, 1, 0, QStringLiteral("Responsabilidades"), QStringLiteral("TERC_RESPRUT"), 60);
    resp->setReadOnly(true);
    auto *bResp = new QPushButton(QStringLiteral("..."), impuestos);
    bResp->setObjectName(QStringLiteral("Responsabilidades"));
    bResp->setFixedWidth(28);
    connect(bResp, &QPushButton::clicked, this, &FormaCliente::Responsabilidades);
    gi->addWidget(bResp, 1, 2);
    texto(gi, 1, 3, QStringLiteral("Matrícula"), QStringLiteral("TERC_MATRICULA"), 20);
    texto(gi, 2, 0, QStringLiteral("Porcentaje retención"), kCliente + "CLIE_RTEFTE", 10);
    texto(gi, 2, 3, QStringLiteral("Base mínima"), kCliente + "CLIE_RTFTEBASE", 18);
    texto(gi, 3, 0, QStringLiteral("Porcentaje ReteIVA"), kCliente + "CLIE_RTEIVA", 10);
    texto(gi, 3, 3, QStringLiteral("Base mínima"), kCliente + "CLIE_RTIVABASE", 18);
    texto(gi, 4, 0, QStringLiteral("Porcentaje ReteICA"), kCliente + "CLIE_RTEICA", 10);
    texto(gi, 4, 3, QStringLiteral("Base mínima"), kCliente + "CLIE_RTICABASE", 18);
    texto(gi, 5, 0, QStringLiteral("Porcentaje Ret CREE"), kCliente + "CLIE_RTCREE", 10);
    gi->addWidget(casilla(impuestos, QStringLiteral("Exento IVA"), QStringLiteral("TERC_EXENTO")), 5, 3);
    if (!nuevo) gi->addWidget(casilla(impuestos, QStringLiteral("Autoretenedor de ICA"), kCliente + "CLIE_AUTORETICA"), 5, 4);
    gi->addWidget(cree_responsabilidades(impuestos), 6, 1, 1, 3);
    gi->setColumnStretch(1, 1);
    gi->setColumnStretch(4, 1);
    gi->setRowStretch(7, 1);
    impuestos->setEnabled(m_core->pestanas_habilitadas);

    // "Contabilización": "?" searches the chart, a double click opens its picker.
    auto *contable = pestana(QStringLiteral("Contabilización"));
    auto *gk = new QGridLayout(contable);
    gk->addWidget(new QLabel(QStringLiteral("Dec. 2649"), contable), 0, 1);
    gk->addWidget(new QLabel(QStringLiteral("NIIF"), contable), 0, 2);
    for (int i = 0; i < 6; ++i) {
        for (int k = 1; k <= 2; ++k) {
            const QString campo = QLatin1String(kCuentas[i][k]);
            auto *e = new QLineEdit(contable);
            e->setObjectName(campo);
            e->setMaxLength(20);
            m_editores.insert(campo, e);
            const bool niif = k == 2;
            disconnect(e, nullptr, this, nullptr);
            connect(e, &QLineEdit::editingFinished, this, [this, e, campo, niif] {
                if (m_refrescando || e->text() == m_core->texto(campo)) return;
                const QString v = CampoCuenta::revise(this, e->text(), m_core->texto(campo), niif);
                e->setText(v);
                ponga(campo, v);
            });
            e->installEventFilter(this);
            e->setProperty("cuenta_niif", niif);
            gk->addWidget(e, 1 + i, k);
        }
        gk->addWidget(new QLabel(QString::fromUtf8(kCuentas[i][0]), contable), 1 + i, 0);
    }
    gk->setRowStretch(8, 1);
    contable->setEnabled(m_core->pestanas_habilitadas);

    // "Clasificacion": segment and the Revalid report.
    auto *clas = pestana(QStringLiteral("Clasificacion"));
    auto *gs = new QGridLayout(clas);
    lista(gs, 0, 0, QStringLiteral("Segmento"), kCliente + "SEGM_COD");
    elegir(gs, 0, 2, QStringLiteral("TfSegmentos"));
    gs->addWidget(casilla(clas, QStringLiteral("Reportar Revalid"), kCliente + "CLIE_REVALID"), 1, 1);
    gs->setRowStretch(2, 1);
    gs->setColumnStretch(1, 1);
    if (!m_core->revalid) m_tabs->setTabVisible(m_tabs->indexOf(clas), false);

    // "Instrucciones".
    auto *inst = pestana(QStringLiteral("Instrucciones"));
    auto *gn = new QGridLayout(inst);
    texto(gn, 0, 0, QStringLiteral("Inst. pedido"), kCliente + "CLIE_PEDIDOS", 255);
    texto(gn, 1, 0, QStringLiteral("Inst. factura"), kCliente + "CLIE_INSTRUCCIONES", 255);
    texto(gn, 2, 0, QStringLiteral("Inst. Cartera"), kCliente + "CLIE_INSTCARTERA", 255);
    texto(gn, 3, 0, QStringLiteral("Inst. Remisión"), kCliente + "CLIE_INSTREM", 300);
    texto(gn, 4, 0, QStringLiteral("Correo Notificar"), kCliente + "CLIE_NOTIFICA", 100);
    gn->setRowStretch(5, 1);

    raiz->addWidget(panel_botones(this, &m_fila));

    connect(m_core, &EdicionTercero::cambiado, this, &FormaCliente::refresque);
    connect(m_core, &EdicionTercero::foco, this, &FormaCliente::enfoque);
    connect(m_core, &EdicionTercero::nombres_habilitados, this, [this](bool on) {
        for (const char *c : {"TERC_APELLIDO1", "TERC_APELLIDO2", "TERC_NOMBRE1", "TERC_NOMBRE2"})
            if (QWidget *w = editor(QLatin1String(c))) w->setEnabled(on);
    });
    llene_listas();
}

FormaCliente::~FormaCliente() = default;

QWidget *FormaCliente::pestana(const QString &titulo)
{
    auto *w = new QWidget(m_tabs);
    w->setObjectName(titulo);
    m_tabs->addTab(w, titulo);
    return w;
}

void FormaCliente::llene(QComboBox *c, const QList<QPair<QString, QString>> &l)
{
    if (!c) return;
    c->clear();
    c->addItem(QString(), QString());
    for (const auto &p : l) c->addItem(p.first + QStringLiteral(" - ") + p.second, p.first);
}

void FormaCliente::llene_listas()
{
    const bool antes = m_refrescando;
    m_refrescando = true;
    auto combo = [this](const char *c) { return qobject_cast<QComboBox *>(editor(kCliente + QLatin1String(c))); };
    llene(combo("ZONA_COD"), m_core->zonas());
    llene(combo("VEND_COD"), m_core->vendedores());
    llene(combo("COBR_COD"), m_core->cobradores());
    llene(combo("LIPR_COD"), m_core->listas_precio());
    m_gruposCobro = m_core->grupos_cartera();
    llene(combo("GRCA_COD"), m_gruposCobro);
    llene(combo("CLIE_CANAL"), m_core->canales());
    llene(combo("SEGM_COD"), m_core->segmentos());
    const QString zona = m_core->texto_cliente(QStringLiteral("ZONA_COD"));
    llene(combo("SUBZ_COD"), m_core->subzonas(zona));
    llene(combo("SECT_COD"), m_core->sectores(zona, m_core->texto_cliente(QStringLiteral("SUBZ_COD"))));
    m_refrescando = antes;
    refresque();
}

void FormaCliente::activada()
{
    llene_listas();
    // A city picked for the branch being shown.
    if (fdmter && !fdmter->ciudad_seleccionada.isEmpty() && m_tabs->currentWidget() &&
        m_tabs->currentWidget()->objectName() == QLatin1String("Sucursales")) {
        m_core->ponga_sucursal(QStringLiteral("CIUD_COD"), fdmter->ciudad_seleccionada);
        fdmter->ciudad_seleccionada.clear();
        m_core->sucursales().post();
        m_gSucursales->dataSetModel()->reset();
    } else if (QWidget *n = editor(QStringLiteral("TERC_NIT")); n && !focusWidget()) {
        n->setFocus();
    }
}

void FormaCliente::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && isWindow()) activada();
    QWidget::changeEvent(e);
}

void FormaCliente::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Inside the main window: each activation of the frame (coming back from a catalog ...).
    auto *marco = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (marco && !m_enMarco) {
        m_enMarco = true;
        connect(marco, &QMdiSubWindow::aboutToActivate, this, [this] { activada(); });
    }
}

void FormaCliente::refresque()
{
    if (!m_core->ds().active()) return;
    // The grids' editors and widths follow their fields, known once the record is open.
    editores_por_campo(m_gSucursales, *m_gSucursales->dataSetModel(), m_core->sucursales());
    editores_por_campo(m_gContactos, *m_gContactos->dataSetModel(), m_core->contactos());
    if (!m_gSucursales->property("anchos").toBool() && m_core->sucursales().active()) {
        anchos_por_campo(m_gSucursales, m_core->sucursales());
        m_gSucursales->setColumnWidth(kColumnaGrupoCobro, m_gSucursales->fontMetrics().averageCharWidth() * 20 + 12);
    }
    anchos_por_campo(m_gContactos, m_core->contactos());
    m_refrescando = true;
    muestre_editores();
    m_registro->setText(m_core->linea_modificado());
    m_registro->setVisible(!m_core->linea_modificado().isEmpty());
    m_refrescando = false;
}

EdicionTercero &FormaCliente::registro()
{
    return *m_core;
}

ClientDataSet &FormaCliente::detalle()
{
    return m_core->cliente();
}

void FormaCliente::ponga_detalle(const QString &columna, const QVariant &valor)
{
    m_core->ponga_cliente(columna, valor);
    if (columna == QLatin1String("ZONA_COD") || columna == QLatin1String("SUBZ_COD")) llene_listas();
}

// Column widths by the field's length (a short code narrow, a name or address wide), set once.
void FormaCliente::anchos_por_campo(DbGrid *g, const ClientDataSet &ds)
{
    if (g->property("anchos").toBool() || !ds.active()) return;
    g->setProperty("anchos", true);
    const DataSetModel *m = g->dataSetModel();
    const QFontMetrics fm(g->font());
    for (int c = 0; c < m->columnCount(); ++c) {
        const int f = m->fieldOfColumn(c);
        if (f < 0) continue;
        const DsField &campo = ds.field(f);
        const int letras = campo.metaType == QMetaType::QString && campo.size > 0 ? qBound(4, campo.size, 30) : campo.metaType == QMetaType::Double ? 12 : 8;
        const int titulo = fm.horizontalAdvance(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().section(QLatin1Char('\n'), -1));
        g->setColumnWidth(c, qMax(titulo + 16, fm.averageCharWidth() * letras + 12));
    }
}

void FormaCliente::despliegue(QListWidget *lista, QWidget *campo)
{
    const int filas = qBound(1, int(lista->count()), 6);
    const int alto = filas * qMax(lista->sizeHintForRow(0), 18) + 2 * lista->frameWidth() + 2;
    QPoint p = campo->mapTo(this, QPoint(0, campo->height()));
    if (p.y() + alto > height()) p.setY(campo->mapTo(this, QPoint(0, 0)).y() - alto);
    lista->setGeometry(p.x(), p.y(), qMax(campo->width(), 280), alto);
    lista->raise();
    lista->show();
    lista->setFocus();
}

void FormaCliente::Responsabilidades()
{
    muestre_responsabilidades();
}

bool FormaCliente::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_memo && e->type() == QEvent::FocusOut) {
        ClientDataSet &s = m_core->sucursales();
        if (!s.isEmpty() && s.text(QStringLiteral("CLSU_OBS")) != m_memo->toPlainText()) {
            m_core->ponga_sucursal(QStringLiteral("CLSU_OBS"), m_memo->toPlainText());
            s.post();
            m_gSucursales->dataSetModel()->reset();
        }
        m_memo->hide();
    }
    return FormaRegistro::eventFilter(o, e);
}

void FormaCliente::Grabar()
{
    confirme_editores();
    const bool ok = m_core->grabe();
    m_gSucursales->dataSetModel()->reset();
    m_gContactos->dataSetModel()->reset();
    llene_listas();
    if (ok) tras_grabar();
}
