/*
 * The customer's edit form: the third party's fields on top, and tabs below for the customer's own
 * fields and the contact and branch grids. The values live in the datasets of RegistroCliente; its
 * cambiado signal runs refresque(), which writes them to the editors, and ponga_detalle() takes
 * customer values back to it. activada() refills the lists on return from another window. Grid
 * cells are posted as they are edited, which resets the model, so CeldaConservada restores the
 * cell and the focus. Grabar() confirms the open editors before the core saves.
 */
#include "parties/ui/formacliente.h"
#include "shell/ui/campocuenta.h"
#include "parties/dmter.h"
#include "parties/registrocliente.h"
#include "parties/ui/catalogos.h"
#include "shell/ui/comunes.h"
#include "shell/ui/formacampos.h"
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
// Marks the editors bound to the customer's dataset, the one detalle() returns; names without it,
// such as TERC_DIR, are the third party's columns. It must equal the prefix handed to
// FormaRegistro in the constructor.
const QString kCliente = QStringLiteral("C.");
// Columns of the branch grid: the collection group's name, and the D.1818 flag.
constexpr int kColumnaGrupoCobro = 17;
// Both positions count from 0 in the constructor's column list. GRCA_COD appears there twice: 16
// shows the code and 17 its name. Inserting a column before them shifts both.
constexpr int kColumnaDec1818 = 21;


// Each edited cell is posted at once and the dataset's change re-reads the grid's rows, closing
// the editor before the grid can move on; the cell being worked on and the focus are kept, and a
// Tab or Shift+Tab that ended the editing still goes on to the next or previous cell of the row.
class CeldaConservada : public QObject
{
public:
    explicit CeldaConservada(DbGrid *g) : QObject(g), m_g(g)
    {
        // The filter sits on the application because, while a cell is edited, keys go to the
        // editor widget and not to the grid. The object is the grid's child and dies with it.
        qApp->installEventFilter(this);
        QAbstractItemModel *m = g->dataSetModel();
        // The position has to be noted before the reset, since the view loses its current cell
        // with it.
        connect(m, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            const QModelIndex ix = m_g->currentIndex();
            m_fila = ix.isValid() ? ix.row() : -1;
            m_columna = ix.column();
            // Focus on the grid or on something inside it must come back afterwards. Focus inside,
            // but on neither the grid nor its viewport, is taken as a cell being edited.
            QWidget *f = QApplication::focusWidget();
            m_foco = f && (f == m_g || m_g->isAncestorOf(f));
            m_editando = m_foco && f != m_g && f != m_g->viewport();
        });
        connect(m, &QAbstractItemModel::modelReset, this, [this] {
            // No cell was current before the reset, so there is none to return to.
            if (m_fila < 0) return;
            // The row is the dataset's cursor: the post of an appended row has already moved it there.
            const ClientDataSet *ds = m_g->dataSet();
            // The dataset's row wins over the remembered one as long as it exists in the grid.
            if (ds && ds->recNo() >= 0 && ds->recNo() < m_g->model()->rowCount()) m_fila = ds->recNo();
            int col = m_columna;
            if (m_editando && (m_tecla == Qt::Key_Tab || m_tecla == Qt::Key_Backtab)) {
                // Steps over hidden columns: with 21 hidden, Tab from 20 lands on 22. Past either
                // end the column does not change, so Shift+Tab on column 0 stays there.
                const int paso = m_tecla == Qt::Key_Tab ? 1 : -1;
                int c = col + paso;
                while (c >= 0 && c < m_g->model()->columnCount() && m_g->isColumnHidden(c)) c += paso;
                if (c >= 0 && c < m_g->model()->columnCount()) col = c;
            }
            // If rows were lost the last one is taken; in an empty grid the row becomes -1, the
            // index is invalid and nothing is selected.
            const QModelIndex ix = m_g->model()->index(qMin(m_fila, m_g->model()->rowCount() - 1), col);
            if (ix.isValid()) m_g->setCurrentIndex(ix);
            if (m_foco) m_g->setFocus();
            // Both are cleared so that a later reset without a key press does not move the cell
            // again.
            m_fila = -1;
            m_tecla = 0;
        });
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && o->isWidgetType() && m_g->isAncestorOf(static_cast<QWidget *>(o)))
            m_tecla = static_cast<QKeyEvent *>(e)->key();
        // The key is just noted, never consumed, so the editor still receives it.
        return false;
    }

private:
    DbGrid *m_g;
    int m_fila = -1, m_columna = -1, m_tecla = 0;
    bool m_foco = false, m_editando = false;
};

void conserve_celda(DbGrid *g)
{
    // The grid owns the object, so nobody has to delete it. The grid's model is read in the
    // constructor, so the dataset must be set before this call.
    new CeldaConservada(g);
}

} // namespace

FormaCliente::FormaCliente(int modo, QWidget *parent) : FormaRegistro(QStringLiteral("C."), parent)
{
    // The core comes first because its flags decide below which fields are read-only, disabled or
    // hidden.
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

    // Two fields a row.
    FormaCampos t(g, 4);
    identificacion(t, nuevo);
    texto(t, QStringLiteral("Dirección"), QStringLiteral("TERC_DIR"), 60, 3);
    ciudad_y_pais(t);
    texto(t, QStringLiteral("Teléfonos"), QStringLiteral("TERC_TEL"), 40);
    texto(t, QStringLiteral("Whatsapp:"), QStringLiteral("TERC_FAX"), 25);
    texto(t, QStringLiteral("Celular"), QStringLiteral("TERC_CEL"), 25);
    texto(t, QStringLiteral("e-mail"), QStringLiteral("TERC_EMAIL"), 100);
    texto(t, QStringLiteral("Email F.E."), QStringLiteral("TERC_EMAILFE"), 100);
    casilla(t, QStringLiteral("Notificar factura electrónica"), QStringLiteral("TERC_NOTIFICAR"), 2);
    // The editors' columns take the spare width and the labels keep theirs.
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
    // Two fields a row (columns 0 and 3), a catalog button after a list.
    FormaCampos c(gc, 6);
    texto(c, QStringLiteral("Cód./Referen."), kCliente + "CLIE_COD", 20)->setReadOnly(m_core->codigo_solo_lectura);
    lista(c, QStringLiteral("Lista precio"), kCliente + "LIPR_COD", 1, 3);
    lista(c, QStringLiteral("Vendedor"), kCliente + "VEND_COD", 1, 0);
    elegir(c, QStringLiteral("Tfvendedores"));
    lista(c, QStringLiteral("Cobrador"), kCliente + "COBR_COD")->setEnabled(!m_core->unificar_cobrador);
    // The catalog button follows its list: with unified collectors both are shown disabled.
    if (m_core->unificar_cobrador) elegir(c, QStringLiteral("Tfcobrador"))->setEnabled(false);
    else elegir(c, QStringLiteral("Tfcobrador"));
    lista(c, QStringLiteral("Zona"), kCliente + "ZONA_COD");
    elegir(c, QStringLiteral("Tfzonas"));
    lista(c, QStringLiteral("SubZona"), kCliente + "SUBZ_COD");
    lista(c, QStringLiteral("Sector"), kCliente + "SECT_COD", 1, 0);
    lista(c, QStringLiteral("Grupo cobro"), kCliente + "GRCA_COD", 1, 3);
    elegir(c, QStringLiteral("TfGrupsCart"));
    lista(c, QStringLiteral("Canal"), kCliente + "CLIE_CANAL");
    elegir(c, QStringLiteral("Tfcanalcli"));
    texto(c, QStringLiteral("Cupo crédito"), kCliente + "CLIE_CUPO", 18);
    pares(c, {{"Dscto máx", "C.CLIE_DTOMAX", 18},
              {"Dscto directo.", "C.CLIE_DTOPOR", 18},
              {"Dscto financiero.", "C.CLIE_DTOFPOR", 18},
              {"Recargo", "C.CLIE_RECARGO", 18},
              {"Dias credito", "C.CLIE_DIAS", 6},
              {"Bloq", "C.CLIE_DIASBLOQ", 6},
              {"Dias bloq. Rem", "C.CLIE_DIASREMP", 6},
              {"Facturar hasta día", "C.CLIE_DIAFAC", 2},
              {"Cliente desde", "C.CLIE_FECHA", 10, true},
              {"Aniversario", "C.CLIE_ANIV", 10, true},
              {"Calificación", "C.CLIE_CALIFICA", 20}});
    auto *forma = lista(c, QStringLiteral("Forma pago FE"), kCliente + "CLIE_FORMAP", 1, 3);
    // The list shows the name and carries the code as item data.
    for (const auto &f : m_core->formas_pago()) forma->addItem(f.second, f.first);
    auto *medio = lista(c, QStringLiteral("Medio"), kCliente + "CLIE_CANALFE", 1, 0);
    const char *const medios[] = {"Correo", "Recepción", "Interoperabilidad", "Whatsapp", "Telegram"};
    // The code is the position, from "0" for "Correo" to "4" for "Telegram", so reordering the
    // names changes what each code means.
    for (int i = 0; i < 5; ++i) medio->addItem(QString::fromUtf8(medios[i]), QString::number(i));
    auto *marcas = new QGridLayout;
    marcas->addWidget(casilla(cartera, QStringLiteral("Detalle identificación"), kCliente + "CLIE_DETALLE"), 0, 0);
    marcas->addWidget(casilla(cartera, QStringLiteral("Resaltar en rep.cartera"), kCliente + "CLIE_RESALTAR"), 0, 1);
    marcas->addWidget(casilla(cartera, QStringLiteral("Pregunta Flete"), kCliente + "CLIE_FLETE"), 1, 0);
    marcas->addWidget(casilla(cartera, QStringLiteral("Factura electrónica Contado"), kCliente + "CLIE_CONTADO"), 1, 1);
    c.ponga(QString(), marcas, 3, 3, 2);
    gc->setColumnStretch(1, 1);
    gc->setColumnStretch(4, 1);
    gc->setRowStretch(13, 1);
    // Disables all the page's editors at once; the same flag governs the branches, taxes and
    // accounts pages.
    cartera->setEnabled(m_core->pestanas_habilitadas);

    // "Contactos".
    m_gContactos = cree_contactos(pestana(QStringLiteral("Contactos")), m_core->contactos(),
                                 QStringList{"Nombre", "Cargo", "Teléfonos", "e-mail", "Fax", "Móvil"}, [this] { m_core->nuevo_contacto(); });
    // After the grid has its dataset, because the helper needs its model.
    conserve_celda(m_gContactos);

    // "Sucursales".
    auto *sucursales = pestana(QStringLiteral("Sucursales"));
    auto *vs = new QVBoxLayout(sucursales);
    m_gSucursales = new DbGrid(sucursales);
    m_gSucursales->setObjectName(QStringLiteral("sucursales"));
    // Fields and titles run in parallel, so an addition to one list needs its partner at the same
    // place in the other.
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
        // Extra columns are appended at the end, which keeps positions 17 and 21 valid for new and
        // existing customers alike.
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
    // Grid rows must match dataset rows: the handlers below pass a grid row number to setRecNo()
    // and deje_sucursal().
    m_gSucursales->setSortingEnabled(false);
    m_gSucursales->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_gSucursales->setEditTriggers(QAbstractItemView::AnyKeyPressed); // F2 is the window's save
    // Hidden rather than left out, so the positions of the columns after it do not change.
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
        // The branch is posted straight away so that it exists as a row. The reset comes before
        // the current cell is set, because a reset would drop that cell.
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
                // After a model reset there is no previous row, and a move within the same row
                // leaves no branch behind.
                if (!antes.isValid() || actual.row() == antes.row()) return;
                m_memo->hide();
                if (!m_core->deje_sucursal(antes.row())) return;
                // The rows below a dropped one move up: going from dropped row 2 to row 5 ends on
                // 4, while going to row 1 stays on 1.
                const int fila = actual.row() > antes.row() ? actual.row() - 1 : actual.row();
                const int col = actual.column();
                // Resetting the model inside the selection's own signal would invalidate indexes
                // the view is still using, so it waits for the event loop.
                QTimer::singleShot(0, this, [this, fila, col] {
                    m_gSucursales->dataSetModel()->reset();
                    m_gSucursales->setCurrentIndex(m_gSucursales->model()->index(fila, col));
                });
            });
    connect(m_gSucursales, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &ix) {
        const int f = m_gSucursales->dataSetModel()->fieldOfColumn(ix.column());
        // The column has no dataset field behind it.
        if (f < 0) return;
        ClientDataSet &s = m_core->sucursales();
        // Both branches below act on the current record: the memo is written back to it when it
        // loses the focus, and a picked city is put into it by activada().
        s.setRecNo(ix.row());
        const QString campo = s.field(f).name;
        if (campo == QLatin1String("CLSU_OBS")) {
            // Notes are edited in the memo below the grid; eventFilter() stores them.
            m_memo->setPlainText(s.text(campo));
            m_memo->show();
            m_memo->setFocus();
        } else if (campo == QLatin1String("CLSU_CIUDAD")) {
            // The choice comes back through fdmter->ciudad_seleccionada, collected in activada()
            // when the form is active again.
            abra_catalogo(QStringLiteral("Tfciudades"));
        }
    });
    // Losing the focus is what saves the memo, and this filter is how the form hears of it.
    m_memo->installEventFilter(this);
    sucursales->setEnabled(m_core->pestanas_habilitadas);

    // "Impuestos".
    auto *impuestos = pestana(QStringLiteral("Impuestos"));
    auto *gi = new QGridLayout(impuestos);
    gi->setVerticalSpacing(2);
    FormaCampos im(gi, 6);
    auto *regimen = lista(im, QStringLiteral("Régimen"), QStringLiteral("TERC_REGIMEN"));
    // The blank first entry stands for a record with no regime set.
    regimen->addItem(QString(), QString());
    regimen->addItem(QStringLiteral("Impuesto a las ventas - IVA"), QStringLiteral("48"));
    regimen->addItem(QStringLiteral("No responsable de IVA"), QStringLiteral("49"));
    auto *det = lista(im, QStringLiteral("Det.Imp"), QStringLiteral("TERC_DETTRIB"));
    det->addItem(QString(), QString());
    // The pairs are code and name; the name is shown and the code travels as item data.
    for (const auto &d : QList<QPair<QString, QString>>{{"01", "IVA"}, {"04", "INC"}, {"ZA", "IVA e INC"}, {"ZZ", "No aplica"}})
        det->addItem(d.second, d.first);
    auto *resp = texto(im, QStringLiteral("Responsabilidades"), QStringLiteral("TERC_RESPRUT"), 60, 1, 0);
    // Not typed by hand: the button beside it opens the list of responsibilities.
    resp->setReadOnly(true);
    auto *bResp = new QPushButton(QStringLiteral("..."), impuestos);
    bResp->setObjectName(QStringLiteral("Responsabilidades"));
    bResp->setFixedWidth(28);
    connect(bResp, &QPushButton::clicked, this, &FormaCliente::Responsabilidades);
    im.ponga(QString(), bResp);
    texto(im, QStringLiteral("Matrícula"), QStringLiteral("TERC_MATRICULA"), 20);
    pares(im, {{"Porcentaje retención", "C.CLIE_RTEFTE", 10},
               {"Base mínima", "C.CLIE_RTFTEBASE", 18},
               {"Porcentaje ReteIVA", "C.CLIE_RTEIVA", 10},
               {"Base mínima", "C.CLIE_RTIVABASE", 18},
               {"Porcentaje ReteICA", "C.CLIE_RTEICA", 10},
               {"Base mínima", "C.CLIE_RTICABASE", 18}});
    texto(im, QStringLiteral("Porcentaje Ret CREE"), kCliente + "CLIE_RTCREE", 10, 1, 0);
    casilla(im, QStringLiteral("Exento IVA"), QStringLiteral("TERC_EXENTO"), 1, 3);
    // Offered just for a customer that already exists.
    if (!nuevo) casilla(im, QStringLiteral("Autoretenedor de ICA"), kCliente + "CLIE_AUTORETICA");
    im.ponga(QString(), cree_responsabilidades(impuestos), 3, 1);

    gi->setColumnStretch(1, 1);
    gi->setColumnStretch(4, 1);
    gi->setRowStretch(7, 1);
    impuestos->setEnabled(m_core->pestanas_habilitadas);

    // "Contabilización": "?" searches the chart, a double click opens its picker.
    auto *contable = pestana(QStringLiteral("Contabilización"));
    cuentas(contable,
            {{"Cta. cliente", "TERC_CTACLIENTE", "TERC_CTACLIENIIF"},
             {"Cta. ventas", "TERC_CTAVENTA", "TERC_CTAVTANIIF"},
             {"Cta. ret. fuente", "TERC_CTARTFTE", "TERC_CTARFTENIIF"},
             {"Cta. ret. IVA", "TERC_CTARTIVA", "TERC_CTARIVANIIF"},
             {"Cta. ret. ICA", "TERC_CTARTICA", "TERC_CTARICANIIF"},
             {"Cta. ret. CREE", "TERC_CTARCREE", "TERC_CTARCREENIIF"}},
            [](const QString &) { return true; }, false);
    contable->setEnabled(m_core->pestanas_habilitadas);

    // "Clasificacion": segment and the Revalid report.
    auto *clas = pestana(QStringLiteral("Clasificacion"));
    auto *gs = new QGridLayout(clas);
    FormaCampos cl(gs, 3);
    lista(cl, QStringLiteral("Segmento"), kCliente + "SEGM_COD");
    elegir(cl, QStringLiteral("TfSegmentos"));
    casilla(cl, QStringLiteral("Reportar Revalid"), kCliente + "CLIE_REVALID", 1, 1);
    gs->setRowStretch(2, 1);
    gs->setColumnStretch(1, 1);
    // The page is built even when hidden, so llene_listas() still finds the segment's editor.
    if (!m_core->revalid) m_tabs->setTabVisible(m_tabs->indexOf(clas), false);

    // "Instrucciones".
    auto *inst = pestana(QStringLiteral("Instrucciones"));
    auto *gn = new QGridLayout(inst);
    FormaCampos in(gn, 2);
    texto(in, QStringLiteral("Inst. pedido"), kCliente + "CLIE_PEDIDOS", 255);
    texto(in, QStringLiteral("Inst. factura"), kCliente + "CLIE_INSTRUCCIONES", 255);
    texto(in, QStringLiteral("Inst. Cartera"), kCliente + "CLIE_INSTCARTERA", 255);
    texto(in, QStringLiteral("Inst. Remisión"), kCliente + "CLIE_INSTREM", 300);
    texto(in, QStringLiteral("Correo Notificar"), kCliente + "CLIE_NOTIFICA", 100);
    gn->setRowStretch(5, 1);

    raiz->addWidget(panel_botones(this, &m_fila));

    // Connected once all editors and grids exist, since refresque() touches them; llene_listas()
    // then does the first fill.
    connect(m_core, &EdicionTercero::cambiado, this, &FormaCliente::refresque);
    connect(m_core, &EdicionTercero::foco, this, &FormaCliente::enfoque);
    llene_listas();
}

FormaCliente::~FormaCliente() = default;

void FormaCliente::llene_listas()
{
    // Filling a combo changes its current entry, and the flag marks that as the form's doing. The
    // old value is restored because the call may come while the flag is already up.
    const bool antes = m_refrescando;
    m_refrescando = true;
    // Editors are found by the name given in the constructor, prefix included; the cast gives null
    // if that editor is not a combo.
    auto combo = [this](const char *c) { return qobject_cast<QComboBox *>(editor(kCliente + QLatin1String(c))); };
    llene(combo("ZONA_COD"), m_core->zonas(), true);
    llene(combo("VEND_COD"), m_core->vendedores(), true);
    llene(combo("COBR_COD"), m_core->cobradores(), true);
    llene(combo("LIPR_COD"), m_core->listas_precio(), true);
    // Kept in a member because the branch grid takes its group names from it.
    m_gruposCobro = m_core->grupos_cartera();
    llene(combo("GRCA_COD"), m_gruposCobro, true);
    llene(combo("CLIE_CANAL"), m_core->canales(), true);
    llene(combo("SEGM_COD"), m_core->segmentos(), true);
    // Subzones depend on the zone, and sectors on zone and subzone. Both are taken from the
    // record, not from the combos being refilled.
    const QString zona = m_core->texto_cliente(QStringLiteral("ZONA_COD"));
    llene(combo("SUBZ_COD"), m_core->subzonas(zona), true);
    llene(combo("SECT_COD"), m_core->sectores(zona, m_core->texto_cliente(QStringLiteral("SUBZ_COD"))), true);
    m_refrescando = antes;
    // Puts the record's values back into the refilled combos.
    refresque();
}

void FormaCliente::activada()
{
    // A catalog may have changed while it was open, so the lists are read again first.
    llene_listas();
    // A city picked for the branch being shown.
    if (fdmter && !fdmter->ciudad_seleccionada.isEmpty() && m_tabs->currentWidget() &&
        m_tabs->currentWidget()->objectName() == QLatin1String("Sucursales")) {
        // Applied while the branches tab is showing, to the dataset's current branch. The
        // selection is then cleared, or the next activation would write it again.
        m_core->ponga_sucursal(QStringLiteral("CIUD_COD"), fdmter->ciudad_seleccionada);
        fdmter->ciudad_seleccionada.clear();
        m_core->sucursales().post();
        m_gSucursales->dataSetModel()->reset();
    } else if (QWidget *n = editor(QStringLiteral("TERC_NIT")); n && !focusWidget()) {
        // The identification gets the focus when no field has it, so coming back from a catalog
        // keeps the user's place.
        n->setFocus();
    }
}

void FormaCliente::changeEvent(QEvent *e)
{
    // Covers the form as a window of its own. Inside an MDI frame isWindow() is false and the
    // connection made in showEvent() does this work.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && isWindow()) activada();
    QWidget::changeEvent(e);
}

void FormaCliente::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Inside the main window: each activation of the frame (coming back from a catalog ...).
    auto *marco = qobject_cast<QMdiSubWindow *>(parentWidget());
    // The frame is looked for on showing, when the form may have been placed in one. The flag
    // keeps later showings from connecting again, which would run activada() several times per
    // activation.
    if (marco && !m_enMarco) {
        m_enMarco = true;
        connect(marco, &QMdiSubWindow::aboutToActivate, this, [this] { activada(); });
    }
}

void FormaCliente::refresque()
{
    // Before a record is open there are no fields to read.
    if (!m_core->ds().active()) return;
    // The grids' editors and widths follow their fields, known once the record is open.
    editores_por_campo(m_gSucursales, *m_gSucursales->dataSetModel(), m_core->sucursales());
    editores_por_campo(m_gContactos, *m_gContactos->dataSetModel(), m_core->contactos());
    // Tested before anchos_por_campo() sets the property, so the wider name column is set just
    // once and later refreshes respect widths changed by the user. Its field is a short code, but
    // it shows a name, hence the room for 20 characters.
    if (!m_gSucursales->property("anchos").toBool() && m_core->sucursales().active()) {
        anchos_por_campo(m_gSucursales, m_core->sucursales());
        m_gSucursales->setColumnWidth(kColumnaGrupoCobro, m_gSucursales->fontMetrics().averageCharWidth() * 20 + 12);
    }
    anchos_por_campo(m_gContactos, m_core->contactos());
    // While the flag is up, changes in the editors come from the record and not from the user.
    m_refrescando = true;
    muestre_editores();
    m_registro->setText(m_core->linea_modificado());
    // An empty line is hidden so that it leaves no gap above the fields.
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
    // The subzones and sectors offered depend on these two, so the lists are filled again once the
    // new value is in the record.
    if (columna == QLatin1String("ZONA_COD") || columna == QLatin1String("SUBZ_COD")) llene_listas();
}

// Column widths by the field's length (a short code narrow, a name or address wide), set once.
void FormaCliente::anchos_por_campo(DbGrid *g, const ClientDataSet &ds)
{
    // An unopened dataset has no field lengths yet; the property stays unset and a later refresh
    // tries again.
    if (g->property("anchos").toBool() || !ds.active()) return;
    g->setProperty("anchos", true);
    const DataSetModel *m = g->dataSetModel();
    const QFontMetrics fm(g->font());
    for (int c = 0; c < m->columnCount(); ++c) {
        const int f = m->fieldOfColumn(c);
        if (f < 0) continue;
        const DsField &campo = ds.field(f);
        // Letters to make room for: a text of size 60 is cut to 30 and one of size 2 raised to 4,
        // doubles get 12 and the rest 8.
        const int letras = campo.metaType == QMetaType::QString && campo.size > 0 ? qBound(4, campo.size, 30) : campo.metaType == QMetaType::Double ? 12 : 8;
        // Of a title on several lines only the last one is measured.
        const int titulo = fm.horizontalAdvance(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().section(QLatin1Char('\n'), -1));
        // The wider of title and content wins: 30 letters of 7 pixels need 222.
        g->setColumnWidth(c, qMax(titulo + 16, fm.averageCharWidth() * letras + 12));
    }
}

void FormaCliente::despliegue(QListWidget *lista, QWidget *campo)
{
    // Between one and six rows are shown; a longer list scrolls.
    const int filas = qBound(1, int(lista->count()), 6);
    // The 18 pixel minimum also covers an empty list, whose row hint is -1. Ten entries of 20
    // pixels with a frame of 1 give 6 x 20 + 2 + 2 = 124.
    const int alto = filas * qMax(lista->sizeHintForRow(0), 18) + 2 * lista->frameWidth() + 2;
    QPoint p = campo->mapTo(this, QPoint(0, campo->height()));
    // If it would run past the form's bottom edge it opens above the field. Positions are in the
    // form's coordinates, so the list has to be a direct child of the form.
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
        // Posts just when the text really changed, so merely opening and leaving the memo does not
        // modify the branch.
        if (!s.isEmpty() && s.text(QStringLiteral("CLSU_OBS")) != m_memo->toPlainText()) {
            m_core->ponga_sucursal(QStringLiteral("CLSU_OBS"), m_memo->toPlainText());
            s.post();
            m_gSucursales->dataSetModel()->reset();
        }
        m_memo->hide();
    }
    // The base class still gets the event, the memo's included.
    return FormaRegistro::eventFilter(o, e);
}

void FormaCliente::Grabar()
{
    // A value still in an open editor has to reach the record before it is saved.
    confirme_editores();
    const bool ok = m_core->grabe();
    // Reset whether or not the save worked, because saving can fill or drop rows and the grids
    // must show what the datasets now hold.
    m_gSucursales->dataSetModel()->reset();
    m_gContactos->dataSetModel()->reset();
    llene_listas();
    // Comes last, once the form shows the saved data; after a failed save the form stays as it is
    // for correction.
    if (ok) tras_grabar();
}
