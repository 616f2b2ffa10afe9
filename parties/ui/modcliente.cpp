/*
 * Edits an existing customer: it adds to the shared customer form the commissions grid, the
 * monthly fees, the agreements list and four floating panels. The constructor builds the widgets,
 * opens the record through m_core and then applies what the core allows (saving, usable tabs,
 * read-only notes). F2 and Esc serve an open panel before the window itself, and the event filter
 * finishes work when a list, a panel or a field is left. Other windows receive the customer
 * through the shared modules fdm and fdmter, and an article picked in the search comes back the
 * same way, read by activada.
 */
#include "parties/ui/modcliente.h"
#include "parties/dmter.h"
#include "parties/registrocliente.h"
#include "parties/ui/catalogos.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfmodcliente);

namespace {
// The position is the day's index throughout: 0 is Monday and 6 is Sunday, in the check boxes and
// in the lists that RegistroCliente packs and unpacks. Reordering the names would put the wrong
// caption on a stored day.
const char *const kDias[] = {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo"};
}

// The frame stays outside the window's layout, so it floats, and it is named by its title. The "x"
// hides it without destroying it, so its contents last until the next opening resets them. Callers
// add to its layout as a QVBoxLayout.
QFrame *Tfmodcliente::panel(const QString &titulo)
{
    auto *f = new QFrame(this);
    f->setObjectName(titulo);
    f->setFrameShape(QFrame::StyledPanel);
    f->setAutoFillBackground(true);
    f->setStyleSheet(QStringLiteral("QFrame { background: #f4f7fb; }"));
    auto *v = new QVBoxLayout(f);
    auto *cabeza = new QHBoxLayout;
    cabeza->addWidget(new QLabel(QStringLiteral("<b>") + titulo + QStringLiteral("</b>"), f), 1);
    auto *x = new QPushButton(QStringLiteral("x"), f);
    x->setObjectName(QStringLiteral("cerrar"));
    x->setFixedWidth(24);
    connect(x, &QPushButton::clicked, f, &QWidget::hide);
    cabeza->addWidget(x);
    v->addLayout(cabeza);
    f->hide();
    return f;
}

// The place is computed once from the current sizes, so a panel left open does not follow a later
// resize. Raising it puts it above the sibling widgets it covers.
static void centre(QWidget *panel, QWidget *sobre)
{
    panel->adjustSize();
    panel->move((sobre->width() - panel->width()) / 2, std::max(0, (sobre->height() - panel->height()) / 3));
    panel->raise();
    panel->show();
}

// The order matters here: the widgets must exist before the record is opened, and the permissions,
// column editors and first readings come after it because they depend on what the core loaded.
Tfmodcliente::Tfmodcliente(QWidget *parent) : FormaCliente(EdicionTercero::Cambio, parent)
{
    setObjectName(QStringLiteral("Tfmodcliente"));
    setWindowTitle(QStringLiteral("Modificar cliente"));
    QHBoxLayout *f = fila_botones();
    m_grabar = boton(f, QStringLiteral("F2: Grabar"), QStringLiteral("Grabar"));
    connect(m_grabar, &QPushButton::clicked, this, &FormaCliente::Grabar);
    connect(boton(f, QStringLiteral("F5: Ubicación"), QStringLiteral("Ubicacion")), &QPushButton::clicked, this,
            &Tfmodcliente::Ubicacion);
    connect(boton(f, QStringLiteral("F8:Notas"), QStringLiteral("Notas")), &QPushButton::clicked, this, &Tfmodcliente::Notas);
    connect(boton(f, QStringLiteral("F8:Doctos"), QStringLiteral("Doctos")), &QPushButton::clicked, this, &Tfmodcliente::Doctos);
    f->addStretch();
    connect(boton(f, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this, &FormaCliente::Salir);

    // Beside "Whatsapp:" and "e-mail": the message and the e-mail buttons.
    QGridLayout *g = rejilla_tercero();
    auto *m = new QPushButton(QStringLiteral("m"), this);
    m->setObjectName(QStringLiteral("Mensaje"));
    m->setFixedWidth(24);
    connect(m, &QPushButton::clicked, this, &Tfmodcliente::Mensaje);
    // This row and column refer to the grid laid out by the base form; if rows are added there,
    // the buttons placed here must move with their fields.
    g->addWidget(m, 6, 4);
    auto *arroba = new QPushButton(QStringLiteral("@"), this);
    arroba->setObjectName(QStringLiteral("CorreoEmail"));
    arroba->setFixedWidth(24);
    connect(arroba, &QPushButton::clicked, this, [this] { Correo(false); });
    g->addWidget(arroba, 7, 4);
    // Never shown: the payment-guarantee service's access call.
    auto *garantia = new QPushButton(QStringLiteral("Covifactura"), this);
    garantia->setObjectName(QStringLiteral("Covifactura"));
    garantia->hide();
    connect(garantia, &QPushButton::clicked, this, [this] { m_core->acceso_garantia(); });
    g->addWidget(garantia, 0, 4);

    // "Cartera" gains the state, the receivables e-mail, the monthly fee and the agreements.
    QGridLayout *gc = rejilla_cartera();
    // Rows 12 to 14 continue the base form's grid, so a row added there must shift these. The
    // list's data is the one-letter code, not the caption.
    auto *estado = lista(gc, 12, 0, QStringLiteral("Estado"), QStringLiteral("C.CLIE_ESTADO"));
    estado->addItem(QStringLiteral("Activo"), QStringLiteral("A"));
    estado->addItem(QStringLiteral("No vender"), QStringLiteral("N"));
    estado->addItem(QStringLiteral("Inactivo"), QStringLiteral("I"));
    texto(gc, 13, 0, QStringLiteral("mail cartera"), QStringLiteral("C.CLIE_MAILCART"), 100);
    auto *arroba2 = new QPushButton(QStringLiteral("@"), this);
    arroba2->setObjectName(QStringLiteral("CorreoCartera"));
    arroba2->setFixedWidth(24);
    connect(arroba2, &QPushButton::clicked, this, [this] { Correo(true); });
    gc->addWidget(arroba2, 13, 2);
    texto(gc, 13, 3, QStringLiteral("Mensualidad"), QStringLiteral("C.CLIE_VALORMES"), 18);
    auto *conv = texto(gc, 14, 0, QStringLiteral("Convenios"), QStringLiteral("C.CLIE_CONVENIOS"), 60);
    // The line cannot be typed in: its text comes from the picked agreements, which
    // elija_convenios receives when the list loses the focus.
    conv->setReadOnly(true);
    auto *bConv = new QPushButton(QStringLiteral("..."), this);
    bConv->setObjectName(QStringLiteral("Convenios"));
    bConv->setFixedWidth(28);
    connect(bConv, &QPushButton::clicked, this, &Tfmodcliente::Convenios);
    gc->addWidget(bConv, 14, 2);
    elegir(gc, 14, 3, QStringLiteral("TfConvcart"));
    m_convenios = new QListWidget(this);
    m_convenios->setObjectName(QStringLiteral("lista_convenios"));
    m_convenios->setSelectionMode(QAbstractItemView::MultiSelection);
    m_convenios->hide();
    // The list belongs to no layout; Convenios drops it down under its line, and the filter
    // notices when it is left.
    m_convenios->installEventFilter(this);

    // "Comisiones".
    auto *com = pestana(QStringLiteral("Comisiones"));
    auto *vc = new QVBoxLayout(com);
    m_gComisiones = new DbGrid(com);
    m_gComisiones->setObjectName(QStringLiteral("comisiones"));
    m_gComisiones->setDataSet(&m_core->comisiones(), {"CLSU_COD", "ARTI_COD", "DESCRIPCION", "CCAR_COMVTA", "CCAR_COMCOB"},
                              {"Sucursal", "Artículo", "Descripcion", "Com.Venta", "Com.Cobro"});
    m_gComisiones->dataSetModel()->setEditable(true);
    // Without sorting from the grid, a row's number can serve as the record's number, which
    // Variacion relies on when it passes it to setRecNo.
    m_gComisiones->setSortingEnabled(false);
    m_gComisiones->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_gComisiones->setEditTriggers(QAbstractItemView::AnyKeyPressed); // F2 is the window's save
    estilo_grilla(m_gComisiones);
    // The grid menu cuts, pastes and deletes rows too; a paste first leaves the row being edited.
    m_gComisiones->habiliteEdicion(
        [this](const QString &t) {
            // The cell is remembered before the model is reset, since a reset loses the current
            // one. It is then restored within the rows that remain: row 5 with 5 rows left becomes
            // row 4.
            const QModelIndex ix = m_gComisiones->currentIndex();
            m_core->deje_comision();
            m_gComisiones->dataSetModel()->reset();
            const int filas = m_gComisiones->model()->rowCount();
            if (ix.isValid() && filas > 0) m_gComisiones->setCurrentIndex(m_gComisiones->model()->index(std::min(ix.row(), filas - 1), ix.column()));
            m_gComisiones->pegueCeldas(t, [this] {
                // The core supplies the row to paste into, and the model is reset before its
                // number is returned so that the grid already knows a newly added row.
                const int fila = m_core->comision_pegada();
                m_gComisiones->dataSetModel()->reset();
                return fila;
            });
            // The last pasted row is still being edited at this point, so it is left in the same
            // way as the one before the paste.
            m_core->deje_comision();
            m_gComisiones->dataSetModel()->reset();
        },
        [this] {
            m_core->borre_comision(m_gComisiones->filaActual());
            m_gComisiones->dataSetModel()->reset();
        });
    m_gComisiones->habiliteCorte();
    vc->addWidget(m_gComisiones, 1);
    auto *fc = new QHBoxLayout;
    auto *bVar = new QPushButton(QStringLiteral("F8:Variación"), com);
    bVar->setObjectName(QStringLiteral("Variacion"));
    connect(bVar, &QPushButton::clicked, this, &Tfmodcliente::Variacion);
    auto *bImp = new QPushButton(QStringLiteral("F7:Importar"), com);
    bImp->setObjectName(QStringLiteral("Importar"));
    connect(bImp, &QPushButton::clicked, this, &Tfmodcliente::Importar);
    fc->addWidget(bVar);
    fc->addWidget(bImp);
    fc->addStretch();
    vc->addLayout(fc);
    // A double click looks an article up; it comes back on the next activation.
    connect(m_gComisiones, &QAbstractItemView::doubleClicked, this, [this] {
        // This flag in the shared module is set before the search opens. The pick returns in
        // articulo_seleccionado, and al_volver calls activada to turn it into a commission row.
        fdm->modo_busqueda_articulos = true;
        Ventanas::Apertura a;
        a.dueno = this;
        a.al_volver = [this] { activada(); };
        abra(QStringLiteral("TFBuscarti"), this, a);
    });

    // "Mensualidades".
    auto *mes = pestana(QStringLiteral("Mensualidades"));
    auto *vm = new QVBoxLayout(mes);
    m_ano = new QSpinBox(mes);
    m_ano->setObjectName(QStringLiteral("ano"));
    m_ano->setRange(2000, 2100);
    // The year is set before valueChanged is connected; otherwise it would run the monthly query
    // before the record, and so its NIT, is open.
    m_ano->setValue(QDate::currentDate().year());
    vm->addWidget(m_ano, 0, Qt::AlignLeft);
    m_gMeses = new DbGrid(mes);
    m_gMeses->setObjectName(QStringLiteral("mensualidades"));
    vm->addWidget(m_gMeses, 1);
    connect(m_ano, &QSpinBox::valueChanged, this, &Tfmodcliente::lea_mensualidades);

    // Panels over the window.
    m_pMensaje = panel(QStringLiteral("Enviar mensaje"));
    m_mensaje = new QPlainTextEdit(m_pMensaje);
    m_mensaje->setObjectName(QStringLiteral("texto_mensaje"));
    m_mensaje->setFixedSize(340, 90);
    m_pMensaje->layout()->addWidget(m_mensaje);
    auto *enviar = new QPushButton(QStringLiteral("Enviar"), m_pMensaje);
    enviar->setObjectName(QStringLiteral("Enviar"));
    connect(enviar, &QPushButton::clicked, this, &Tfmodcliente::EnvieMensaje);
    m_pMensaje->layout()->addWidget(enviar);

    m_pVisitas = panel(QStringLiteral("Visitas y entrega"));
    auto *gv = new QGridLayout;
    gv->addWidget(new QLabel(QStringLiteral("Visita"), m_pVisitas), 0, 1);
    gv->addWidget(new QLabel(QStringLiteral("Entrega"), m_pVisitas), 0, 2);
    // Row 0 holds the headings, so day i goes on row i + 1: Sunday, i = 6, takes row 7, and the
    // sequences follow on rows 8 and 9.
    for (int i = 0; i < 7; ++i) {
        gv->addWidget(new QLabel(QString::fromUtf8(kDias[i]), m_pVisitas), 1 + i, 0);
        auto *v = new QCheckBox(m_pVisitas);
        v->setObjectName(QStringLiteral("visita%1").arg(i));
        auto *e = new QCheckBox(m_pVisitas);
        e->setObjectName(QStringLiteral("entrega%1").arg(i));
        gv->addWidget(v, 1 + i, 1);
        gv->addWidget(e, 1 + i, 2);
        m_visita << v;
        m_entrega << e;
    }
    gv->addWidget(new QLabel(QStringLiteral("Visita:"), m_pVisitas), 8, 0);
    m_secV = new QLineEdit(m_pVisitas);
    m_secV->setObjectName(QStringLiteral("sec_visita"));
    gv->addWidget(m_secV, 8, 1, 1, 2);
    gv->addWidget(new QLabel(QStringLiteral("Entrega:"), m_pVisitas), 9, 0);
    m_secE = new QLineEdit(m_pVisitas);
    m_secE->setObjectName(QStringLiteral("sec_entrega"));
    gv->addWidget(m_secE, 9, 1, 1, 2);
    // The sequences are small whole numbers: other keys are not taken.
    for (QLineEdit *sec : {m_secV, m_secE}) sec->setValidator(new QIntValidator(0, 32767, sec));
    // This is the last field of the panel, so leaving it counts as finishing, and the filter then
    // calls Continuar.
    m_secE->installEventFilter(this);
    static_cast<QVBoxLayout *>(m_pVisitas->layout())->addLayout(gv);
    auto *seguir = new QPushButton(QStringLiteral("F2:Continuar"), m_pVisitas);
    seguir->setObjectName(QStringLiteral("Continuar"));
    connect(seguir, &QPushButton::clicked, this, &Tfmodcliente::Continuar);
    m_pVisitas->layout()->addWidget(seguir);

    m_pImportar = panel(QStringLiteral("Importación de artículos y costos por proveedor"));
    auto *fi = new QHBoxLayout;
    m_archivo = new QLineEdit(m_pImportar);
    m_archivo->setObjectName(QStringLiteral("archivo"));
    m_archivo->setMinimumWidth(260);
    fi->addWidget(m_archivo);
    auto *examinar = new QPushButton(QStringLiteral("Examinar"), m_pImportar);
    connect(examinar, &QPushButton::clicked, this, [this] {
        const QString a = dialogs().openFileName(QStringLiteral("Archivo a importar"), QString(),
                                                 QStringLiteral("Archivos de texto (*.txt);;Archivos de valores separados por "
                                                                "comas (*.csv)"));
        // A cancelled dialog returns an empty name, and the path already in the line is kept.
        if (!a.isEmpty()) m_archivo->setText(a);
    });
    fi->addWidget(examinar);
    static_cast<QVBoxLayout *>(m_pImportar->layout())->addLayout(fi);
    m_progreso = new QProgressBar(m_pImportar);
    m_progreso->setRange(0, 100);
    m_pImportar->layout()->addWidget(m_progreso);
    auto *fb = new QHBoxLayout;
    auto *imp = new QPushButton(QStringLiteral("F2: Importar"), m_pImportar);
    imp->setObjectName(QStringLiteral("Importe"));
    connect(imp, &QPushButton::clicked, this, &Tfmodcliente::Importe);
    auto *sal = new QPushButton(QStringLiteral("Esc:Salir"), m_pImportar);
    connect(sal, &QPushButton::clicked, m_pImportar, &QWidget::hide);
    fb->addWidget(imp);
    fb->addWidget(sal);
    static_cast<QVBoxLayout *>(m_pImportar->layout())->addLayout(fb);

    m_pVariacion = panel(QStringLiteral("Variación de comisiones"));
    m_gVariacion = new DbGrid(m_pVariacion);
    m_gVariacion->setObjectName(QStringLiteral("variacion"));
    m_gVariacion->setMinimumSize(460, 200);
    m_pVariacion->layout()->addWidget(m_gVariacion);
    m_pVariacion->installEventFilter(this); // hiding it closes its query

    // Double click on the route column or to its right: the visit and delivery days.
    connect(m_gSucursales, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &ix) {
        const int f = m_gSucursales->dataSetModel()->fieldOfColumn(ix.column());
        const int ruta = m_core->sucursales().fieldIndex(QStringLiteral("CLSU_RUTA"));
        const int col = ix.column();
        // The route column is found by its field on each double click, so the test follows the
        // grid's current columns. With the route at column 4, columns 4 and 5 open the panel and
        // column 3 does not; if the route is not in the grid, -1 blocks it.
        int colRuta = -1;
        for (int c = 0; c < m_gSucursales->dataSetModel()->columnCount(); ++c)
            if (m_gSucursales->dataSetModel()->fieldOfColumn(c) == ruta) colRuta = c;
        if (f >= 0 && colRuta >= 0 && col >= colRuta) Visitas();
    });

    // A failed opening is just noted here, because a window cannot usefully close inside its own
    // constructor; showEvent does it. The rest of the setup still runs.
    m_cerrada = !m_core->abra();
    editores_por_campo(m_gComisiones, *m_gComisiones->dataSetModel(), m_core->comisiones());
    anchos_por_campo(m_gComisiones, m_core->comisiones());
    m_grabar->setEnabled(m_core->puede_grabar());
    // Tabs by the running module's options; the segment and "REVALID" tab is the customer's other data.
    for (int i = 0; i < pestanas()->count(); ++i) {
        // The "&" of a keyboard mnemonic is removed so that the caption can serve as the name the
        // core checks.
        QString t = pestanas()->tabText(i).remove(QLatin1Char('&'));
        if (t == QLatin1String("Clasificacion")) t = QStringLiteral("Otros datos");
        // The page is disabled, not its tab, so the tab can still be selected while its contents
        // do not respond.
        if (QWidget *w = pestanas()->widget(i)) w->setEnabled(m_core->pestana_usable(t));
    }
    const int tMes = pestanas()->indexOf(mes);
    // The tab is hidden, not removed, so the indexes of the others do not move. Its query runs at
    // the start just when the tab is in use.
    pestanas()->setTabVisible(tMes, m_core->mensualidades);
    if (m_core->mensualidades) {
        lea_mensualidades();
        pestanas()->setCurrentIndex(0);
    }
    if (QWidget *o = grilla_sucursales()) o->setProperty("solo_lectura_obs", m_core->observaciones_solo_lectura);
    if (m_memo) m_memo->setReadOnly(m_core->observaciones_solo_lectura);
    // The NIT is read just from a record that opened. A customer 900123456 gives the name
    // "Comisiones 900123456".
    if (!m_cerrada)
        m_gComisiones->setProperty("nombre_archivo", QStringLiteral("Comisiones ") + m_core->texto(QStringLiteral("TERC_NIT")));
    // The grids were set up before the record was opened, so their models are told to read the
    // datasets again.
    m_gSucursales->dataSetModel()->reset();
    m_gContactos->dataSetModel()->reset();
    m_gComisiones->dataSetModel()->reset();
    llene_listas();
    setProperty("tamano_fijo", true);
    // These are minimum sizes: a hint of 700 by 500 gives 700 by 553.
    resize(std::max(674, sizeHint().width()), std::max(553, sizeHint().height()));
}

// The zero timer lets the show finish before the window closes; closing inside the event would act
// on a window still being shown.
void Tfmodcliente::showEvent(QShowEvent *e)
{
    FormaCliente::showEvent(e);
    if (m_cerrada) QTimer::singleShot(0, this, [this] { cierre(this); });
}

// The dataset is made on first use and kept in the grid's "ds" property, with the window as its
// owner; later calls reuse it. It is closed before the parameters change so that open runs the
// query for the new year.
void Tfmodcliente::lea_mensualidades()
{
    auto *ds = m_gMeses->property("ds").value<ClientDataSet *>();
    if (!ds) {
        ds = new ClientDataSet(this, &fdm->Velmora);
        ds->setObjectName(QStringLiteral("TMensualidades"));
        RegistroCliente::prepare_mensualidades(*ds);
        m_gMeses->setProperty("ds", QVariant::fromValue(ds));
    }
    FbConnection::guarded([&] {
        ds->close();
        ds->setParam(QStringLiteral("NIT"), m_core->texto(QStringLiteral("TERC_NIT")));
        ds->setParam(QStringLiteral("ANO"), m_ano->value());
        ds->open();
    });
    m_gMeses->setDataSet(ds, {"MES", "FACTURA"}, {"Mes", "Factura"});
    m_gMeses->horizontalHeader()->setStretchLastSection(true); // a month's invoices in one line
}

// A pick is used just while the commissions tab is in front; on another tab it is left in fdm
// untouched.
void Tfmodcliente::activada()
{
    FormaCliente::activada();
    // An article picked in the article search starts a commission row.
    if (fdm && !fdm->articulo_seleccionado.isEmpty() && pestanas()->currentWidget() &&
        pestanas()->currentWidget()->objectName() == QLatin1String("Comisiones")) {
        m_core->nueva_comision(fdm->articulo_seleccionado);
        // The pick is cleared once used, or the next activation would add the same article again.
        fdm->articulo_seleccionado.clear();
        m_core->comisiones().post();
        m_gComisiones->dataSetModel()->reset();
    }
}

// The NIT is put in the shared module before the window opens, so it is already there while that
// window is being built. Notas and Doctos hand over the customer in the same way.
void Tfmodcliente::Ubicacion()
{
    fdmter->nit_consulta = m_core->texto(QStringLiteral("TERC_NIT"));
    Ventanas::Apertura a;
    a.dueno = this;
    abra(QStringLiteral("Tfubicacli"), this, a);
}

void Tfmodcliente::Notas()
{
    fdmter->nit_consulta = m_core->texto(QStringLiteral("TERC_NIT"));
    // The flag is shared with other callers, so it is set explicitly here; a value left by an
    // earlier opening would otherwise carry over.
    fdmter->notas_desde_cartera = false;
    Ventanas::Apertura a;
    a.dueno = this;
    abra(QStringLiteral("Tfbuscnotas"), this, a);
}

void Tfmodcliente::Doctos()
{
    fdmter->nit_consulta = m_core->texto(QStringLiteral("TERC_NIT"));
    Ventanas::Apertura a;
    a.dueno = this;
    abra(QStringLiteral("Tfdocsterc"), this, a);
}

// Text still being typed is written to the record first, so an address just changed is the one
// prepare_correo finds. The preparation in turn must precede the modal window.
void Tfmodcliente::Correo(bool cartera)
{
    confirme_editores();
    m_core->prepare_correo(cartera);
    abra(QStringLiteral("Tfenviocorreo"), this, Ventanas::modal());
}

void Tfmodcliente::Mensaje()
{
    m_mensaje->clear();
    centre(m_pMensaje, this);
    m_mensaje->setFocus();
}

// The number is taken from TERC_FAX, so pending edits are confirmed before it is tested. If the
// number or the message is blank, nothing is sent and the panel stays open with its text.
void Tfmodcliente::EnvieMensaje()
{
    confirme_editores();
    const QString t = m_mensaje->toPlainText();
    if (m_core->texto(QStringLiteral("TERC_FAX")).trimmed().isEmpty() || t.trimmed().isEmpty()) return;
    m_core->envie_mensaje(t);
    m_pMensaje->hide();
}

// The button works as a toggle. On opening, the list is rebuilt from the core, and the earlier
// choices are marked again by comparing the full text, so an agreement whose text has changed
// comes up unselected.
void Tfmodcliente::Convenios()
{
    if (m_convenios->isVisible()) {
        m_convenios->hide();
        return;
    }
    m_convenios->clear();
    m_convenios->addItems(m_core->convenios());
    const QStringList elegidos = m_core->convenios_elegidos();
    for (int i = 0; i < m_convenios->count(); ++i)
        m_convenios->item(i)->setSelected(elegidos.contains(m_convenios->item(i)->text()));
    despliegue(m_convenios, editor(QStringLiteral("C.CLIE_CONVENIOS")));
}

// The panel's query is opened afresh each time, since the event filter closes it whenever the
// panel hides. The dataset itself is created once and reused.
void Tfmodcliente::Variacion()
{
    auto *ds = m_gVariacion->property("ds").value<ClientDataSet *>();
    if (!ds) {
        ds = new ClientDataSet(this, &fdm->Velmora);
        ds->setObjectName(QStringLiteral("TVariacion"));
        RegistroCliente::prepare_variacion(*ds);
        m_gVariacion->setProperty("ds", QVariant::fromValue(ds));
    }
    const QModelIndex i = m_gComisiones->currentIndex();
    // The grid's current row is carried to the dataset so that CLSU_COD below is read from the row
    // the user is on: row 2 in the grid becomes record 2. With no current cell, the dataset's own
    // position stands.
    if (i.isValid()) m_core->comisiones().setRecNo(i.row());
    FbConnection::guarded([&] {
        ds->close();
        ds->setParam(QStringLiteral("NIT"), m_core->texto(QStringLiteral("TERC_NIT")));
        ds->setParam(QStringLiteral("SUCURSAL"), m_core->comisiones().isEmpty()
                                                     ? QString()
                                                     : m_core->comisiones().text(QStringLiteral("CLSU_COD")));
        ds->open();
    });
    m_gVariacion->setDataSet(ds, {"FECHA", "USUARIO", "OPER", "ARTICULO", "CAMBIO"},
                             {"Fecha", "Usuario", "Oper", "Artículo", "Comisiones"});
    m_gVariacion->resizeColumnsToContents();
    centre(m_pVariacion, this);
}

// This just opens the panel with the bar at zero; the path from an earlier import stays in the
// line. The import itself is done by Importe.
void Tfmodcliente::Importar()
{
    m_progreso->setValue(0);
    centre(m_pImportar, this);
    m_archivo->setFocus();
}

void Tfmodcliente::Importe()
{
    const int n = m_core->importe_comisiones(m_archivo->text(), [this](int p) { m_progreso->setValue(p); });
    // A negative result leaves the panel open, with the path ready for another try. Zero is not a
    // failure: the panel closes and the grid is read again.
    if (n < 0) return;
    // The window stays, with what was typed and not saved yet.
    m_pImportar->hide();
    m_gComisiones->dataSetModel()->reset();
}

// The panel shows the branch that is current in the dataset. With no branches it does not open, as
// there would be no row to read or to write back to.
void Tfmodcliente::Visitas()
{
    ClientDataSet &s = m_core->sucursales();
    if (s.isEmpty()) return;
    // The column holds the week as one number, and dias opens it into one flag per day; the loop
    // below needs at least seven of them. Continuar packs them again with mascara.
    const QList<bool> v = RegistroCliente::dias(s.value(QStringLiteral("CLSU_DIASV")).toInt());
    const QList<bool> e = RegistroCliente::dias(s.value(QStringLiteral("CLSU_DIASE")).toInt());
    for (int i = 0; i < 7; ++i) {
        m_visita[i]->setChecked(v[i]);
        m_entrega[i]->setChecked(e[i]);
    }
    m_secV->setText(s.text(QStringLiteral("CLSU_SECV")));
    m_secE->setText(s.text(QStringLiteral("CLSU_SECE")));
    centre(m_pVisitas, this);
    m_visita[0]->setFocus();
}

void Tfmodcliente::Continuar()
{
    // Continuar is reached from the button, from F2 and from the queued call after leaving the
    // last field. The first to arrive hides the panel, so a second one returns here and does not
    // write again.
    if (!m_pVisitas->isVisible()) return;
    m_pVisitas->hide();
    QList<bool> v, e;
    for (int i = 0; i < 7; ++i) {
        v << m_visita[i]->isChecked();
        e << m_entrega[i]->isChecked();
    }
    ClientDataSet &s = m_core->sucursales();
    m_core->ponga_sucursal(QStringLiteral("CLSU_DIASV"), RegistroCliente::mascara(v));
    m_core->ponga_sucursal(QStringLiteral("CLSU_DIASE"), RegistroCliente::mascara(e));
    bool ok = false;
    const int sv = m_secV->text().trimmed().toInt(&ok);
    // A blank sequence fails the conversion and is stored as null, which keeps it apart from a
    // typed 0: "" gives null, "0" gives 0 and "12" gives 12. The next toInt sets ok anew, so the
    // first result does not affect it.
    s.setValue(QStringLiteral("CLSU_SECV"), ok ? QVariant(sv) : QVariant());
    const int se = m_secE->text().trimmed().toInt(&ok);
    s.setValue(QStringLiteral("CLSU_SECE"), ok ? QVariant(se) : QVariant());
    s.post();
    m_gSucursales->dataSetModel()->reset();
    m_gSucursales->setFocus();
}

// Whatever is handled here, the event still goes on to the base filter, which has reactions of its
// own to the fields it watches.
bool Tfmodcliente::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_convenios && e->type() == QEvent::FocusOut) {
        QStringList l;
        for (QListWidgetItem *i : m_convenios->selectedItems()) l << i->text();
        // The choice is handed to the core before the redraw, so that refresque can show the new
        // agreements in the read-only line.
        m_core->elija_convenios(l);
        m_convenios->hide();
        refresque();
    } else if (o == m_pVariacion && e->type() == QEvent::Hide) {
        // Hiding the panel by any route, the "x" or Esc, ends here. The pointer is null if
        // Variacion has never run.
        if (auto *ds = m_gVariacion->property("ds").value<ClientDataSet *>()) ds->close();
    } else if (o == m_secE && e->type() == QEvent::FocusOut && m_pVisitas->isVisible()) {
        // The call waits for the focus change to finish, because Continuar hides the panel and
        // moves the focus itself. The visible test avoids queuing it when the panel is already
        // closed.
        QTimer::singleShot(0, this, &Tfmodcliente::Continuar);
    }
    return FormaCliente::eventFilter(o, e);
}

void Tfmodcliente::keyPressEvent(QKeyEvent *e)
{
    if (sin_modificadores(e->modifiers())) {
        switch (e->key()) {
        case Qt::Key_F2:
            // An open panel takes F2 before the window does, visits first and then the import.
            // With neither open, the key reaches the base form's save, and then just if the core
            // allows saving.
            if (m_pVisitas->isVisible()) return Continuar();
            if (m_pImportar->isVisible()) return Importe();
            if (!m_core->puede_grabar()) return;
            break;
        case Qt::Key_F5: return Ubicacion();
        case Qt::Key_F8: return Notas();
        case Qt::Key_Escape:
            // One press closes one panel, in this order. With visits and variation both open, the
            // first Esc hides visits, the second hides variation and the third leaves the window
            // through the base form.
            for (QFrame *p : {m_pVisitas, m_pImportar, m_pMensaje, m_pVariacion})
                if (p->isVisible()) return p->hide();
            break;
        default: break;
        }
    }
    FormaCliente::keyPressEvent(e);
}
