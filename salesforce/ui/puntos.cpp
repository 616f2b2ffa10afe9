/*
 * Implements the points programme for customers and salespeople: the rule grids, the two ledgers
 * with their reports, and the redemptions with entry, search, consultation and printing. Most
 * windows come in pairs over a shared base, where Puntos::Quien picks the titles, the PTRE or PTVR
 * field prefix and the class to open next. Windows pass data through fields of fdm, fdmter and
 * fdmart: the sender sets a code or id and opens the next window by class name, so the field must
 * be set before the opening. Most receivers clear the field once taken, so that a later opening
 * does not use it again.
 */
#include "salesforce/ui/puntos.h"
#include "shell/ui/comunes.h"
#include "shell/ui/navegador.h"

#include "catalog/dmart.h"
#include "parties/dmter.h"
#include "platform/campodigitado.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "printing/sistemareporte.h"
#include "printing/ui/dialogoimpresion.h"
#include "shell/catalogo.h"
#include "shell/dm.h"
#include "shell/principal.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLocale>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

// The class names listed here are also written as plain strings in the calls to Ventanas::abra
// further down. The compiler does not compare the two, so renaming a class means changing those
// strings as well.
VELMORA_REGISTER_WINDOW(Tfpremios);
VELMORA_REGISTER_WINDOW(Tfptosarti);
VELMORA_REGISTER_WINDOW(Tfptosdiasesp);
VELMORA_REGISTER_WINDOW(Tffactorptosv);
VELMORA_REGISTER_WINDOW(Tfptoscliente);
VELMORA_REGISTER_WINDOW(Tfptosvend);
VELMORA_REGISTER_WINDOW(Tfrngptosvend);
VELMORA_REGISTER_WINDOW(Tfredimirptos);
VELMORA_REGISTER_WINDOW(Tfredimirptosv);
VELMORA_REGISTER_WINDOW(Tfbuscredencion);
VELMORA_REGISTER_WINDOW(Tfbuscredencionv);
VELMORA_REGISTER_WINDOW(Tfconsrediptos);
VELMORA_REGISTER_WINDOW(Tfconsrediptosv);
VELMORA_REGISTER_WINDOW(Tfimpredencion);
VELMORA_REGISTER_WINDOW(Tfimpredencionv);

namespace {

// Decodes a narrow literal as UTF-8, which keeps the accented letters right whatever the system's
// own encoding is.
QString t(const char *s)
{
    return QString::fromUtf8(s);
}

// Changes the visible text but keeps the object name, so lookups by name go on working. When no
// button has that name nothing happens and null is returned.
QPushButton *renombre(QWidget *w, const QString &nombre, const QString &texto)
{
    QPushButton *b = w->findChild<QPushButton *>(nombre);
    if (b) b->setText(texto);
    return b;
}

// The row being edited or inserted; a new one when none is (the grid shows it).
void fila_en_edicion(CatalogoGrilla &c)
{
    ClientDataSet &ds = c.ds();
    // A row already being edited or inserted is kept, so choosing a second value fills that same
    // row instead of starting another.
    if (ds.state() == ClientDataSet::Edit || ds.state() == ClientDataSet::Insert) return;
    // A negative record number means there is no current row to edit, even if the set has rows.
    if (ds.isEmpty() || ds.recNo() < 0) c.nuevo();
    else ds.edit();
}

// An invalid date gives an empty text, which is what the consultation shows when the redemption
// has no date.
QString fecha_texto(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace

// ---- rule grids ------------------------------------------------------------------------------

Tfpremios::Tfpremios(QWidget *parent)
    : VentanaClasificacion(Puntos::premios(), {"Tfpremios", "Plan de premios", "Premios", {360, 350}, 140, 150, {"PTPR_ACTIVO"}, {50, 130, 50, 30, 34, 40}},
                           {"PTPR_COD", "PTPR_NOMBRE", "PTPR_PUNTOS", "PTPR_GRUPO", "PTPR_SUBGRUPO", "PTPR_ACTIVO"},
                           {t("Cód"), "Nombre", "Puntos", "Grp", "SGrp", "Activo"}, parent)
{
    renombre(this, QStringLiteral("Grabar"), QStringLiteral("F2:Grabar"));
    renombre(this, QStringLiteral("Salir"), QStringLiteral("Esc:Cancelar"));
    // A double click picks the prize's group and subgroup.
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, [this] {
        Ventanas::abra(QStringLiteral("TFGrupinve"), this, Ventanas::hija([this] { tome_grupo(); }));
    });
}

// Needs both the group and the subgroup; with one of them missing the row is not touched. Both are
// cleared after use, because otherwise reopening the group window and leaving it without a choice
// would write the old pair into whatever row is current by then.
void Tfpremios::tome_grupo()
{
    if (!fdmart || fdmart->grupo_seleccionado.isEmpty() || fdmart->subgrupo_seleccionado.isEmpty()) return;
    fila_en_edicion(*m_core);
    m_core->ds().setValue(QStringLiteral("PTPR_GRUPO"), fdmart->grupo_seleccionado);
    m_core->ds().setValue(QStringLiteral("PTPR_SUBGRUPO"), fdmart->subgrupo_seleccionado);
    fdmart->grupo_seleccionado.clear();
    fdmart->subgrupo_seleccionado.clear();
    m_grilla->refresque();
}

Tfptosarti::Tfptosarti(QWidget *parent)
    : VentanaClasificacion(Puntos::articulos(), {"Tfptosarti", "Puntos artículo", "Puntos_Articulo", {490, 350}, 140, 125, {}, {110, 250, 60}},
                           {"PTAR_COD", "DESCRIPCION", "PTAR_FACTOR"}, {t("Artículo"), t("Descripción"), "Factor"}, parent)
{
    renombre(this, QStringLiteral("Grabar"), QStringLiteral("F2:Grabar"));
    renombre(this, QStringLiteral("Salir"), QStringLiteral("Esc:Cancelar"));
    int pos = 1;
    auto *b = Ventanas::boton(fila(), QStringLiteral("F9:Artículo"), QStringLiteral("Articulo"));
    // The button is taken out of the row and put back at index 1, so that it stands second instead
    // of after the buttons the base window made.
    fila()->removeWidget(b);
    fila()->insertWidget(pos, b);
    connect(b, &QPushButton::clicked, this, &Tfptosarti::busque_articulo);
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, &Tfptosarti::busque_articulo);
}

// The F9 key, the button and a double click on the grid all come through here.
void Tfptosarti::busque_articulo()
{
    Ventanas::abra(QStringLiteral("TFBuscarti"), this, Ventanas::hija([this] { tome_articulo(); }));
}

// Writes only the article code into the row; the description column is not set here. The selection
// is cleared so that a later search closed without a choice leaves the row alone.
void Tfptosarti::tome_articulo()
{
    if (!fdm || fdm->articulo_seleccionado.isEmpty()) return;
    fila_en_edicion(*m_core);
    m_core->ds().setValue(QStringLiteral("PTAR_COD"), fdm->articulo_seleccionado);
    fdm->articulo_seleccionado.clear();
    m_grilla->refresque();
}

// F9 is handled only without modifiers; other combinations go on to the base window.
void Tfptosarti::keyPressEvent(QKeyEvent *e)
{
    if (Ventanas::sin_modificadores(e->modifiers()) && e->key() == Qt::Key_F9) return busque_articulo();
    VentanaClasificacion::keyPressEvent(e);
}

Tfptosdiasesp::Tfptosdiasesp(QWidget *parent)
    : VentanaClasificacion(Puntos::dias_especiales(),
                           {"Tfptosdiasesp", "Puntos días especiales", "Puntos_Dias", {490, 350}, 140, 125, {}, {90, 90, 80, 80, 60}},
                           {"PTDE_FECINI", "PTDE_FECFIN", "PTDE_HORINI", "PTDE_HORFIN", "PTDE_FACTOR"},
                           {"Fecha inicial", "Fecha final", "Hora inicial", "Hora final", "Factor"}, parent)
{
    // The hours are typed and shown as hours and minutes.
    fechas_y_horas(m_grilla, *m_modelo, m_core->ds());
}

Tffactorptosv::Tffactorptosv(QWidget *parent)
    : VentanaClasificacion(Puntos::factores_vendedor(),
                           {"Tffactorptosv", "Factores puntos vendedor", "Factor puntos vend", {312, 265}, 140, 125, {}, {40, 100, 100}},
                           {"COPU_COD", "COPU_FACTOR", "COPU_FACTORCL"}, {t("Cód"), "Factor Vnd", "Factor Cliente"}, parent)
{
}

// ---- ledgers ---------------------------------------------------------------------------------

VentanaPuntos::VentanaPuntos(Puntos::Quien quien, const QString &clase, const QString &titulo, const QString &codigo, QWidget *parent)
    : VentanaConsulta(clase, titulo, parent)
{
    // The ledger belongs to the window and comes with its own starting period, which fills the two
    // date boxes. From then on the boxes decide and the ledger follows.
    m_libro = new Puntos::Libro(quien, codigo, this);
    m_desde = fecha(m_libro->desde, QStringLiteral("desde"), QStringLiteral("Fecha Inicial"));
    m_hasta = fecha(m_libro->hasta, QStringLiteral("hasta"), QStringLiteral("Fecha Final"));
    campo(QStringLiteral("Fecha Inicial:"), m_desde, 0, 0);
    campo(QStringLiteral("Fecha Final:"), m_hasta, 0, 2);
    // Both dates are copied whichever box changed, so the ledger never mixes a new date with an
    // outdated one. Actualizar uses m_grilla, which the derived constructors create, so this must
    // not run before they have done so.
    auto relea = [this] {
        m_libro->desde = m_desde->date();
        m_libro->hasta = m_hasta->date();
        Actualizar();
    };
    // Tfptoscliente later connects muestre_saldos to the same signals. Qt calls slots in the order
    // of their connection, so the ledger already has the new dates when the balances are worked
    // out.
    connect(m_desde, &CampoFecha::fechaDigitada, this, relea);
    connect(m_hasta, &CampoFecha::fechaDigitada, this, relea);
}

// Called by the derived constructors after their grid is in place, since the panel is added at the
// end of the body. It must also come before any use of m_importacion or m_fechaImp, which are
// created here.
void VentanaPuntos::arme_importacion()
{
    m_importacion = new QGroupBox(t("Importación de puntos iniciales"), this);
    m_importacion->setObjectName(QStringLiteral("importacion"));
    auto *g = new QGridLayout(m_importacion);
    g->addWidget(new QLabel(QStringLiteral("Archivo:")), 0, 0);
    m_archivo = new QLineEdit;
    m_archivo->setObjectName(QStringLiteral("archivo"));
    g->addWidget(m_archivo, 0, 1);
    auto *explorar = new QPushButton(QStringLiteral("F8: Explorar"));
    explorar->setObjectName(QStringLiteral("Explorar"));
    g->addWidget(explorar, 0, 2);
    // Cancelling the dialog returns an empty name, and the path already in the box is then kept.
    // The box can also be filled by hand.
    connect(explorar, &QPushButton::clicked, this, [this] {
        const QString f = dialogs().openFileName(QStringLiteral("Abrir"), QString(),
                                                 QStringLiteral("Archivos de texto (*.txt);;Archivos de valores separados por comas (*.csv)"));
        if (!f.isEmpty()) m_archivo->setText(f);
    });
    g->addWidget(new QLabel(QStringLiteral("Fecha:")), 1, 0);
    m_fechaImp = new CampoFecha(QStringLiteral("Fecha"), m_importacion);
    m_fechaImp->setObjectName(QStringLiteral("fecha_importacion"));
    g->addWidget(m_fechaImp, 1, 1);
    // The import date also re-reads the ledger.
    connect(m_fechaImp, &CampoFecha::fechaDigitada, this, [this] { Actualizar(); });
    m_progreso = new QProgressBar;
    m_progreso->setRange(0, 100);
    g->addWidget(m_progreso, 2, 0, 1, 3);
    auto *fila = new QHBoxLayout;
    auto *imp = new QPushButton(QStringLiteral("F4:Importar"));
    imp->setObjectName(QStringLiteral("Importar"));
    auto *salir = new QPushButton(QStringLiteral("Esc:Salir"));
    salir->setObjectName(QStringLiteral("SalirImportacion"));
    fila->addStretch();
    fila->addWidget(imp);
    fila->addWidget(salir);
    g->addLayout(fila, 3, 0, 1, 3);
    connect(imp, &QPushButton::clicked, this, &VentanaPuntos::importe);
    connect(salir, &QPushButton::clicked, m_importacion, &QWidget::hide);
    m_importacion->hide();
    m_cuerpo->addWidget(m_importacion);
}

// Each opening starts again with today's date and an empty progress bar, while the file name of
// the previous import stays in the box.
void VentanaPuntos::muestre_importacion()
{
    m_fechaImp->setDate(fdm->hoy());
    m_progreso->setValue(0);
    m_importacion->show();
    m_archivo->setFocus();
}

// Nothing is read until the date box confirms its date. The callback receives the progress and
// puts it in a bar that runs from 0 to 100. When the reading fails the panel stays open, with file
// and date still there for another try.
void VentanaPuntos::importe()
{
    if (!m_fechaImp->confirme()) return;
    const bool leido = Puntos::importe_archivo(m_libro->quien(), m_archivo->text(), m_fechaImp->date(),
                                               [this](int p) { m_progreso->setValue(p); });
    // The ledger is not read again: the rows show after a date change or "Actualizar".
    if (leido) m_importacion->hide();
}

// Re-reads the movements and redraws the grid, but does not touch the balance labels; a caller
// that needs those up to date calls muestre_saldos afterwards.
void VentanaPuntos::Actualizar()
{
    m_libro->lea(true);
    m_grilla->refresque();
}

// The lambda in the argument list runs at once, so the customer's NIT is taken from fdmter and
// cleared there before the ledger is created with it. The body then builds the header, the grid
// and the two hidden panels, adds the buttons and keys that refer to them, and reads the ledger
// last, when everything that shows it exists.
Tfptoscliente::Tfptoscliente(QWidget *parent)
    : VentanaPuntos(Puntos::Quien::Cliente, QStringLiteral("Tfptoscliente"), QStringLiteral("Puntos por cliente"),
                    [] {
                        // The customer comes from the customer search once, for the window's life.
                        QString nit = fdmter ? fdmter->nit_consulta : QString();
                        if (fdmter) fdmter->nit_consulta.clear();
                        return nit;
                    }(),
                    parent)
{
    m_acum = valor(QStringLiteral("Puntos acumulados"), QStringLiteral("acumulados"), 1, 0);
    m_vencer = valor(QStringLiteral("Puntos por vencer"), QStringLiteral("por_vencer"), 1, 2);
    m_grilla = grilla(&m_libro->movimientos, {"PTCL_FECHA", "OPERACION", "NUMERO_DOC", "PTCL_DB", "PTCL_CR", "REDENCION"},
                      {"Fecha", t("Operación"), t("Número Doc."), t("Débitos"), t("Créditos"), t("Redención")}, QStringLiteral("Puntos"));
    filtros(m_grilla, 0, 4);
    m_grilla->setSumas({"PTCL_DB", "PTCL_CR"});
    for (const char *c : {"PTCL_DB", "PTCL_CR"}) m_grilla->dataSetModel()->setMascara(QLatin1String(c), QStringLiteral("#,###"));
    // Inserting at the grid's index plus one puts the navigator right below it: with the grid at
    // index 1 the navigator gets 2. The panels added later go to the end and so stay under both.
    m_cuerpo->insertLayout(m_cuerpo->indexOf(m_grilla) + 1, navegador(this, m_grilla));
    arme_importacion();

    // The report panel.
    m_reporte = new QGroupBox(QStringLiteral("Rangos del reporte"), this);
    m_reporte->setObjectName(QStringLiteral("reporte"));
    auto *g = new QGridLayout(m_reporte);
    auto *orden = new QGroupBox(QStringLiteral("Orden"));
    auto *ol = new QHBoxLayout(orden);
    m_porNit = new QRadioButton(QStringLiteral("NIT"));
    m_porNombre = new QRadioButton(QStringLiteral("Nombre"));
    m_porNit->setChecked(true);
    ol->addWidget(m_porNit);
    ol->addWidget(m_porNombre);
    g->addWidget(orden, 0, 0, 1, 2);
    auto *terc = new QGroupBox(QStringLiteral("Rango de terceros"));
    auto *tl = new QGridLayout(terc);
    m_nit1 = new QLineEdit;
    m_nit1->setObjectName(QStringLiteral("nit_desde"));
    m_nit2 = new QLineEdit;
    m_nit2->setObjectName(QStringLiteral("nit_hasta"));
    // A line edit uses a double click to select a word, so the window has to filter its events to
    // turn that click into a customer search.
    for (QLineEdit *e : {m_nit1, m_nit2}) {
        e->setMaxLength(21);
        e->installEventFilter(this);
    }
    tl->addWidget(new QLabel(QStringLiteral("Desde:")), 0, 0);
    tl->addWidget(m_nit1, 0, 1);
    tl->addWidget(new QLabel(QStringLiteral("Hasta:")), 1, 0);
    tl->addWidget(m_nit2, 1, 1);
    g->addWidget(terc, 1, 0, 1, 2);
    m_rotCorte = new QLabel(QStringLiteral("Corte:"));
    m_corte = new CampoFecha(QStringLiteral("Corte"), m_reporte);
    m_corte->setObjectName(QStringLiteral("corte"));
    m_rotCorte2 = new QLabel(QStringLiteral("Hasta:"));
    m_corte2 = new CampoFecha(QStringLiteral("Hasta"), m_reporte);
    m_corte2->setObjectName(QStringLiteral("corte_hasta"));
    g->addWidget(m_rotCorte, 2, 0);
    g->addWidget(m_corte, 2, 1);
    g->addWidget(m_rotCorte2, 3, 0);
    g->addWidget(m_corte2, 3, 1);
    m_mov = new QCheckBox(QStringLiteral("Reporte de movimiento"));
    m_mov->setObjectName(QStringLiteral("movimiento"));
    m_sinPuntos = new QCheckBox(QStringLiteral("Incluir clientes sin puntos"));
    m_sinPuntos->setObjectName(QStringLiteral("sin_puntos"));
    g->addWidget(m_mov, 4, 0, 1, 2);
    g->addWidget(m_sinPuntos, 5, 0, 1, 2);
    // The report's rows: NIT, name, address, telephone, accumulated and to expire.
    m_filasReporte = std::make_unique<ClientDataSet>();
    m_grillaReporte = new DbGrid(m_reporte);
    m_grillaReporte->setObjectName(QStringLiteral("grilla_reporte"));
    m_grillaReporte->setEditTriggers(QAbstractItemView::NoEditTriggers);
    muestre_filas_reporte();
    g->addWidget(m_grillaReporte, 0, 2, 7, 1);
    // Switches between one cut-off date and a period. With today at 17 May 2024, checking the box
    // gives 1 May to 17 May and shows the second date; unchecking it gives 17 May alone and hides
    // the second date.
    connect(m_mov, &QCheckBox::toggled, this, [this](bool si) {
        m_rotCorte->setText(si ? QStringLiteral("Desde:") : QStringLiteral("Corte:"));
        const QDate hoy = fdm->hoy();
        m_corte->setDate(si ? QDate(hoy.year(), hoy.month(), 1) : hoy);
        m_corte2->setDate(hoy);
        m_rotCorte2->setVisible(si);
        m_corte2->setVisible(si);
    });
    auto *bl = new QHBoxLayout;
    auto *imp = new QPushButton(QStringLiteral("F2: Imprimir"));
    imp->setObjectName(QStringLiteral("ImprimirReporte"));
    auto *exp = new QPushButton(QStringLiteral("F4:Exportar"));
    exp->setObjectName(QStringLiteral("Exportar"));
    auto *sal = new QPushButton(QStringLiteral("Esc:Salir"));
    sal->setObjectName(QStringLiteral("SalirReporte"));
    bl->addStretch();
    for (auto *b : {imp, exp, sal}) bl->addWidget(b);
    g->addLayout(bl, 6, 0, 1, 2);
    connect(imp, &QPushButton::clicked, this, [this] { Imprimir(false); });
    connect(exp, &QPushButton::clicked, this, [this] { Imprimir(true); });
    // Closing the set drops the rows of the last report, so they are not on view when the panel is
    // opened again.
    connect(sal, &QPushButton::clicked, this, [this] {
        m_filasReporte->close();
        m_reporte->hide();
    });
    m_reporte->hide();
    m_cuerpo->addWidget(m_reporte);

    agregue_boton(QStringLiteral("F2:Reporte"), QStringLiteral("Reporte"), [this] {
        if (acceso(16, 7)) muestre_reporte();
    });
    agregue_boton(QStringLiteral("F5:Redimir"), QStringLiteral("Redimir"), [this] { Redimir(); });
    // The rule buttons share abra_regla: the two numbers go to the access check, and the window
    // opens only if that check passes.
    agregue_boton(QStringLiteral("F6:Premios"), QStringLiteral("Premios"), [this] { abra_regla(212, 202, QStringLiteral("Tfpremios")); });
    agregue_boton(t("F7:Días esp."), QStringLiteral("Dias"), [this] { abra_regla(16, 7, QStringLiteral("Tfptosdiasesp")); });
    agregue_boton(t("F8:artículos"), QStringLiteral("Articulos"), [this] { abra_regla(16, 7, QStringLiteral("Tfptosarti")); });
    agregue_boton(QStringLiteral("F9:Iniciales"), QStringLiteral("Iniciales"), [this] {
        if (acceso(16, 7)) muestre_importacion();
    });
    agregue_boton(QStringLiteral("Actualizar"), QStringLiteral("Actualizar"), [this] { Actualizar(); });
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] {
        // With the import panel shown Esc only hides it.
        if (m_importacion->isVisible()) m_importacion->hide();
        else cierre_ventana();
    });
    // F2 acts on what is shown: the import, the report's print, or the report panel.
    tecla(Qt::Key_F2, [this] {
        // The import panel comes first when both panels are visible.
        if (m_importacion->isVisible()) importe();
        else if (m_reporte->isVisible()) Imprimir(false);
        else boton(QStringLiteral("Reporte"))->click();
    });
    tecla(Qt::Key_F4, [this] {
        if (m_reporte->isVisible()) Imprimir(true);
    });
    tecla(Qt::Key_F5, [this] { Redimir(); });
    // These keys click the buttons instead of repeating their work, so the access checks are
    // written once and hold for both ways in.
    tecla(Qt::Key_F6, [this] { boton(QStringLiteral("Premios"))->click(); });
    tecla(Qt::Key_F7, [this] { boton(QStringLiteral("Dias"))->click(); });
    tecla(Qt::Key_F8, [this] { boton(QStringLiteral("Articulos"))->click(); });
    tecla(Qt::Key_F9, [this] { boton(QStringLiteral("Iniciales"))->click(); });
    tecla(Qt::Key_Escape, [this] { boton(QStringLiteral("Salir"))->click(); });

    // The first reading keeps the database's order; later ones are by date.
    m_libro->lea(false);
    m_grilla->refresque();
    muestre_saldos();
    // A customer's balances follow the ledger's final date each time the period is read again.
    for (CampoFecha *f : {m_desde, m_hasta, m_fechaImp}) connect(f, &CampoFecha::fechaDigitada, this, [this] { muestre_saldos(); });
    tamano(704, 518);
    termine();
}

// A refusal does more than stop the action: it tells the user and closes the whole window. Callers
// must do nothing further when the result is false.
bool Tfptoscliente::acceso(int fac, int car)
{
    if (Puntos::acceso_cliente(fac, car)) return true;
    dialogs().info(Puntos::acceso_negado());
    // The closing waits for the next turn of the event loop, because the click or key that led
    // here is still being handled by this window. With the window as context, the call is dropped
    // if the window is destroyed first.
    QTimer::singleShot(0, this, [this] { cierre_ventana(); });
    return false;
}

// saldos must run first, since it works out the two figures shown here. The conversion to a whole
// number cuts any fraction off instead of rounding: 1250.9 is shown as 1250.
void Tfptoscliente::muestre_saldos()
{
    m_libro->saldos();
    m_acum->setText(QString::number(qint64(m_libro->acumulados)));
    m_vencer->setText(QString::number(qint64(m_libro->por_vencer)));
}

// The constructor cleared nit_consulta, so the NIT has to be put back for the redemption window,
// which takes and clears it in turn. The callback reads the movements and then the balances,
// because a saved redemption changes both.
void Tfptoscliente::Redimir()
{
    if (!acceso(211, 201)) return;
    // The window's own customer, also with an empty ledger.
    if (fdmter) fdmter->nit_consulta = m_libro->codigo();
    Ventanas::abra(QStringLiteral("Tfredimirptos"), this, Ventanas::hija([this] {
        Actualizar();
        muestre_saldos();
    }));
}

void Tfptoscliente::abra_regla(int fac, int car, const QString &clase)
{
    if (acceso(fac, car)) Ventanas::abra(clase, this);
}

// Binds the report grid to its six columns. It is called once for the empty set and again after
// each reading, so that the grid follows the set as it was last filled.
void Tfptoscliente::muestre_filas_reporte()
{
    m_grillaReporte->setDataSet(m_filasReporte.get(), {"NIT", "NOMBRE", "DIRECCION", "TELEFONO", "PTACUM", "PTVENCER"},
                                {QStringLiteral("NIT"), QStringLiteral("Nombre"), QString::fromUtf8("Dirección"),
                                 QString::fromUtf8("Teléfono"), QStringLiteral("Acumulados"), QStringLiteral("Por vencer")});
}

// The dates and the hidden second box are set directly because setChecked(false) emits no signal
// when the box was already unchecked, and the toggled handler would then not run. The NIT range
// and the order chosen earlier are kept.
void Tfptoscliente::muestre_reporte()
{
    const QDate hoy = fdm->hoy();
    m_mov->setChecked(false);
    m_corte->setDate(hoy);
    m_corte2->setDate(hoy);
    m_rotCorte2->hide();
    m_corte2->hide();
    m_reporte->show();
    m_nit1->setFocus();
}

void Tfptoscliente::activada()
{
    // The customer chosen in the search goes into the box that was double-clicked.
    if (m_nitPendiente && fdmter && !fdmter->nit_seleccionado.isEmpty()) {
        m_nitPendiente->setText(fdmter->nit_seleccionado);
        fdmter->nit_seleccionado.clear();
    }
    // Forgotten even when nothing was chosen, so that a customer picked later for another purpose
    // does not land in this box.
    m_nitPendiente = nullptr;
}

bool Tfptoscliente::eventFilter(QObject *o, QEvent *e)
{
    // A double click on a NIT box of the report opens the customer search for that box.
    if (e->type() == QEvent::MouseButtonDblClick && (o == m_nit1 || o == m_nit2)) {
        // The box is remembered before the search opens, because the choice comes back later
        // through activada, which has no other way to know which of the two boxes asked for it.
        m_nitPendiente = static_cast<QLineEdit *>(o);
        Ventanas::abra(QStringLiteral("Tfbuscclie"), this);
        // Stops the event here, so the line edit does not also select the word under the pointer.
        return true;
    }
    return VentanaPuntos::eventFilter(o, e);
}

// Gathers the panel's choices into one value, so the reading and the choice of report both work
// from the same answers.
Puntos::RangoClientes Tfptoscliente::rango() const
{
    Puntos::RangoClientes r;
    r.desde = m_nit1->text();
    r.hasta = m_nit2->text();
    r.movimiento = m_mov->isChecked();
    r.sin_puntos = m_sinPuntos->isChecked();
    r.por_nombre = m_porNombre->isChecked();
    r.fecha1 = m_corte->date();
    // Depends on movimiento being set above. Without the movement report the second date box is
    // hidden, so its content is ignored and today is used; the first date is then the cut-off.
    r.fecha2 = r.movimiento ? m_corte2->date() : fdm->hoy();
    return r;
}

// Runs for both print and export, which differ only once the rows have been read. A date that is
// not confirmed stops everything with the window still open; after that point each path ends by
// closing the window, including an empty report and a cancelled file dialog.
void Tfptoscliente::Imprimir(bool exportar)
{
    if (!m_corte->confirme() || !m_corte2->confirme()) return;
    // A single NIT is taken as a range of one: with 1001 in the first box and the second blank,
    // both become 1001. This has to happen before rango reads the boxes.
    if (m_nit2->text().trimmed().isEmpty()) m_nit2->setText(m_nit1->text());
    const Puntos::RangoClientes r = rango();
    // The rows fill the panel's grid; the print and the export take them from there.
    QList<QVariantMap> filas;
    // The reading and the copying of the rows share one guarded block, so a database error in
    // either is caught here and does not leave the window's handler.
    FbConnection::guarded([&] {
        Puntos::lea_reporte_clientes(*m_filasReporte, r);
        muestre_filas_reporte();
        for (int f = 0; f < m_filasReporte->recordCount(); ++f) {
            QVariantMap m;
            // The field names become upper case keys, so the print and the export can look columns
            // up without regard to how the database returned them.
            for (int c = 0; c < m_filasReporte->fieldCount(); ++c) m.insert(m_filasReporte->field(c).name.toUpper(), m_filasReporte->rowValue(f, c));
            filas << m;
        }
    });
    if (filas.isEmpty()) {
        dialogs().info(Puntos::sin_datos_clientes());
    } else if (exportar) {
        QString tipo;
        // A preset file name takes the place of the dialog, and tipo then stays empty. Otherwise
        // tipo receives the file type chosen in the dialog, which exporte gets along with the
        // name.
        const QString archivo = archivo_exportacion_prueba.isEmpty()
                                    ? dialogs().saveFileName(QStringLiteral("Guardar como"), QStringLiteral("Ptosclien"),
                                                             QStringLiteral("Archivo texto (*.txt);;Valores separados por comas (*.csv);;"
                                                                            "Archivo HTML (*.htm);;Texto con formato (*.rtf);;"
                                                                            "Libro de Microsoft Excel (*.xls)"),
                                                             &tipo)
                                    : archivo_exportacion_prueba;
        // An empty name means the dialog was cancelled, and no file is written.
        if (!archivo.isEmpty()) Puntos::exporte(filas, Puntos::columnas_clientes(), archivo, tipo);
    } else {
        Puntos::Informe i;
        // Both customer reports are in the same report file; the movement check box decides which
        // of them is printed.
        i.archivo = QStringLiteral("clientes.rav");
        i.informe = r.movimiento ? QStringLiteral("PtosMovcli") : QStringLiteral("ptosclientes");
        i.parametros.insert(QStringLiteral("NomCia"), fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                                                         QStringLiteral("NOMBRE COMPANIA")));
        i.parametros.insert(QStringLiteral("Usuario"), fdm->nombre_usuario);
        Puntos::imprima(i, filas, preparar);
    }
    cierre_ventana();
}

Tfptosvend::Tfptosvend(QWidget *parent)
    : VentanaPuntos(Puntos::Quien::Vendedor, QStringLiteral("Tfptosvend"), QStringLiteral("Puntos por vendedor"),
                    fdmter ? fdmter->codigo_vendedor : QString(), parent)
{
    // The code is read in the argument list of the base constructor, so it can be cleared only
    // here, once the ledger has received it.
    if (fdmter) fdmter->codigo_vendedor.clear();
    m_acum = valor(QStringLiteral("Puntos acumulados"), QStringLiteral("acumulados"), 1, 0);
    auto *conf = new QPushButton(QStringLiteral("F6:Configurar"), this);
    conf->setObjectName(QStringLiteral("Configurar"));
    m_cabecera->addWidget(conf, 1, 3);
    connect(conf, &QPushButton::clicked, this, [this] { Ventanas::abra(QStringLiteral("Tffactorptosv"), this); });
    m_grilla = grilla(&m_libro->movimientos, {"PTVT_FECHA", "OPERACION", "PTVT_SALDO", "PTVT_DB", "PTVT_CR"},
                      {"Fecha", t("Operación"), "Saldo", t("Débitos"), t("Créditos")}, QStringLiteral("PuntosVendedor"));
    m_grilla->setSumas({"PTVT_DB", "PTVT_CR"});
    for (const char *c : {"PTVT_SALDO", "PTVT_DB", "PTVT_CR"}) m_grilla->dataSetModel()->setMascara(QLatin1String(c), QStringLiteral("#,###.00"));
    // Besides the usual navigator, this ledger adds a refresh button that does the same as
    // "Actualizar".
    m_cuerpo->insertLayout(m_cuerpo->indexOf(m_grilla) + 1, navegador(this, m_grilla, {{"\u21bb", "refrescar", [this] { Actualizar(); }}}));
    arme_importacion();
    agregue_boton(QStringLiteral("F5:Redimir"), QStringLiteral("Redimir"), [this] { Redimir(); });
    agregue_boton(QStringLiteral("F2:Reporte"), QStringLiteral("Reporte"), [this] { Ventanas::abra(QStringLiteral("Tfrngptosvend"), this); });
    agregue_boton(QStringLiteral("F9:Iniciales"), QStringLiteral("Iniciales"), [this] { muestre_importacion(); });
    agregue_boton(QStringLiteral("Actualizar"), QStringLiteral("Actualizar"), [this] { Actualizar(); });
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tecla(Qt::Key_F5, [this] { Redimir(); });
    tecla(Qt::Key_F9, [this] { muestre_importacion(); });
    tecla(Qt::Key_Escape, [this] { cierre_ventana(); });
    m_libro->lea(false);
    m_grilla->refresque();
    // The balance at the period's end, worked out once.
    muestre_saldos();
    tamano(640, 518);
    termine();
}

void Tfptosvend::muestre_saldos()
{
    m_libro->saldos();
    m_acum->setText(QString::number(qint64(m_libro->acumulados)));
}

void Tfptosvend::Redimir()
{
    // The window's own salesperson, also with no movement in the period.
    if (fdmter) fdmter->codigo_vendedor = m_libro->codigo();
    // The redemption window takes the code from fdmter while it is being built, so the code must
    // be set on the line before and not in the callback, which serves to read the ledger again.
    Ventanas::abra(QStringLiteral("Tfredimirptosv"), this, Ventanas::hija([this] { Actualizar(); }));
}

Tfrngptosvend::Tfrngptosvend(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfrngptosvend"));
    setWindowTitle(QStringLiteral("Puntos vendedor"));
    auto *v = new QVBoxLayout(this);
    auto *vend = new QGroupBox(QStringLiteral(" Rango de vendedores"));
    auto *vl = new QGridLayout(vend);
    m_desde = new QComboBox;
    m_desde->setObjectName(QStringLiteral("vendedor_desde"));
    m_hasta = new QComboBox;
    m_hasta->setObjectName(QStringLiteral("vendedor_hasta"));
    // Read once and used to fill both boxes, so that they offer the same salespeople in the same
    // order.
    const QList<QVariantMap> lista = Puntos::vendedores_por_nombre();
    for (QComboBox *c : {m_desde, m_hasta}) {
        // The blank first entry has an empty code and stands for no choice. The visible texts join
        // code and name, but the item data holds the code alone, and that is what rango reads.
        c->addItem(QString(), QString());
        for (const QVariantMap &f : lista)
            c->addItem(f.value(QStringLiteral("VEND_COD")).toString() + QStringLiteral(" - ") + f.value(QStringLiteral("VEND_NOMBRE")).toString(),
                       f.value(QStringLiteral("VEND_COD")).toString());
    }
    vl->addWidget(new QLabel(QStringLiteral("Desde:")), 0, 0);
    vl->addWidget(m_desde, 0, 1);
    vl->addWidget(new QLabel(QStringLiteral("Hasta:")), 1, 0);
    vl->addWidget(m_hasta, 1, 1);
    v->addWidget(vend);
    auto *fechas = new QGroupBox(QStringLiteral("Rango de fechas "));
    auto *fl = new QGridLayout(fechas);
    const QDate hoy = fdm->hoy();
    m_f1 = new CampoFecha(QStringLiteral("Desde"), this);
    m_f1->setObjectName(QStringLiteral("fecha_desde"));
    m_f1->setDate(QDate(hoy.year(), hoy.month(), 1));
    m_f2 = new CampoFecha(QStringLiteral("Hasta"), this);
    m_f2->setObjectName(QStringLiteral("fecha_hasta"));
    // The last day is found by going one month on from the first and one day back: for February
    // 2024, 1 March less one day gives the 29th. This needs no table of month lengths and also
    // holds for December.
    m_f2->setDate(QDate(hoy.year(), hoy.month(), 1).addMonths(1).addDays(-1));
    fl->addWidget(new QLabel(QStringLiteral("Desde:")), 0, 0);
    fl->addWidget(m_f1, 0, 1);
    fl->addWidget(new QLabel(QStringLiteral("Hasta:")), 0, 2);
    fl->addWidget(m_f2, 0, 3);
    m_detalle = new QCheckBox(QStringLiteral("Incluir detalle de movimientos"));
    m_detalle->setObjectName(QStringLiteral("detalle"));
    fl->addWidget(m_detalle, 1, 0, 1, 4);
    v->addWidget(fechas);
    auto *tl = new QHBoxLayout;
    tl->addWidget(new QLabel(t("Título:")));
    m_titulo = new QLineEdit;
    m_titulo->setObjectName(QStringLiteral("titulo"));
    tl->addWidget(m_titulo);
    v->addLayout(tl);
    v->addStretch();
    // panel_botones fills in this pointer with the row that the buttons are then added to, so it
    // must be called before the first of them.
    QHBoxLayout *fila = nullptr;
    v->addWidget(Ventanas::panel_botones(this, &fila));
    connect(Ventanas::boton(fila, QStringLiteral("F2: Imprimir"), QStringLiteral("Imprimir")), &QPushButton::clicked, this,
            [this] { Imprimir(false); });
    connect(Ventanas::boton(fila, QStringLiteral("F4:Exportar"), QStringLiteral("Exportar")), &QPushButton::clicked, this,
            [this] { Imprimir(true); });
    fila->addStretch();
    connect(Ventanas::boton(fila, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            [this] { Ventanas::cierre(this); });
    // A user limited to the salesperson assigned to him sees only that one.
    const QString propio = Puntos::vendedor_restringido();
    // An empty code means there is no restriction, and both boxes stay free to choose.
    if (!propio.isEmpty()) {
        for (QComboBox *c : {m_desde, m_hasta}) {
            // findData gives -1 when the user's own salesperson is not in the list. The code is
            // then added as an entry of its own; otherwise the box would stay on the blank entry
            // and be locked there.
            const int i = c->findData(propio);
            if (i >= 0) c->setCurrentIndex(i);
            else {
                c->addItem(propio, propio);
                c->setCurrentIndex(c->count() - 1);
            }
            // A disabled box still answers currentData, so rango picks up the fixed code as usual.
            c->setEnabled(false);
        }
    }
    setFixedSize(379, 248);
}

// The codes come from the item data, not from the visible text, which also carries the name.
Puntos::RangoVendedores Tfrngptosvend::rango() const
{
    Puntos::RangoVendedores r;
    r.desde = m_desde->currentData().toString();
    r.hasta = m_hasta->currentData().toString();
    r.fecha1 = m_f1->date();
    r.fecha2 = m_f2->date();
    r.detalle = m_detalle->isChecked();
    r.titulo = m_titulo->text();
    return r;
}

// Three outcomes are kept apart. An error in the chosen range returns early so the user can
// correct it, an empty result is announced and the window closes, and rows go to the file or the
// printer before it closes. A cancelled file dialog also ends in closing.
void Tfrngptosvend::Imprimir(bool exportar)
{
    if (!m_f1->confirme() || !m_f2->confirme()) return;
    const Puntos::RangoVendedores r = rango();
    QString error;
    const QList<QVariantMap> filas = Puntos::reporte_vendedores(r, &error);
    if (!error.isEmpty()) {
        // One salesperson box without the other: the window stays open.
        dialogs().error(error);
        return;
    }
    if (filas.isEmpty()) {
        dialogs().info(Puntos::sin_datos_vendedores());
    } else if (exportar) {
        QString tipo;
        const QString archivo = archivo_exportacion_prueba.isEmpty()
                                    ? dialogs().saveFileName(QStringLiteral("Guardar como"), QStringLiteral("PuntosVend"),
                                                             QStringLiteral("Archivo texto (*.txt);;Valores separados por comas (*.csv);;"
                                                                            "Archivo HTML (*.htm);;Texto con formato (*.rtf);;"
                                                                            "Libro de Microsoft Excel (*.xls);;Libro de Microsoft Excel (*.xlsx)"),
                                                             &tipo)
                                    : archivo_exportacion_prueba;
        if (!archivo.isEmpty()) Puntos::exporte(filas, Puntos::columnas_vendedores(), archivo, tipo);
    } else {
        Puntos::Informe i;
        i.archivo = QStringLiteral("vendedores.rav");
        i.informe = QStringLiteral("Puntosvend");
        i.parametros.insert(QStringLiteral("Compania"), fdm->configuracion(QStringLiteral("GENERAL"), QStringLiteral("GENERAL"),
                                                                            QStringLiteral("NOMBRE COMPANIA")));
        i.parametros.insert(QStringLiteral("Titulo"), Puntos::titulo_vendedores(r));
        i.parametros.insert(QStringLiteral("Usuario"), fdm->nombre_usuario);
        // The choice of detail is passed twice: as S or N for the report to read, and reversed in
        // sin_detalle for the code that prints it.
        i.parametros.insert(QStringLiteral("Detalle"), r.detalle ? QStringLiteral("S") : QStringLiteral("N"));
        i.sin_detalle = !r.detalle;
        Puntos::imprima(i, filas, preparar);
    }
    Ventanas::cierre(this);
}

// The function keys are taken only without modifiers, so combinations such as Ctrl+F2 go on to the
// default handling.
void Tfrngptosvend::keyPressEvent(QKeyEvent *e)
{
    if (Ventanas::sin_modificadores(e->modifiers())) {
        switch (e->key()) {
        case Qt::Key_F2: return Imprimir(false);
        case Qt::Key_F4: return Imprimir(true);
        case Qt::Key_Escape: return Ventanas::cierre(this);
        default: break;
        }
    }
    QWidget::keyPressEvent(e);
}

// ---- new redemption --------------------------------------------------------------------------

VentanaRedencion::VentanaRedencion(Puntos::Quien quien, QWidget *parent) : QWidget(parent), m_quien(quien)
{
    const bool cliente = quien == Puntos::Quien::Cliente;
    setObjectName(cliente ? QStringLiteral("Tfredimirptos") : QStringLiteral("Tfredimirptosv"));
    setWindowTitle(cliente ? QStringLiteral("Redimir puntos") : QStringLiteral("Redimir puntos vendedor"));
    QString codigo;
    if (fdmter) {
        // The code is copied first and then cleared in fdmter, so that a redemption opened later
        // on its own starts without the customer or salesperson of this one.
        codigo = cliente ? fdmter->nit_consulta : fdmter->codigo_vendedor;
        (cliente ? fdmter->nit_consulta : fdmter->codigo_vendedor).clear();
    }
    // Created before the controls because the salesperson box is filled from its list, and because
    // refresque at the end copies its row into the controls.
    m_core = std::make_unique<RedencionPuntos>(quien, codigo);
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    v->addLayout(g);
    g->addWidget(new QLabel(t("Número:")), 0, 0);
    m_numero = new QLineEdit;
    m_numero->setObjectName(QStringLiteral("numero"));
    m_numero->setMaxLength(6);
    g->addWidget(m_numero, 0, 1);
    auto *busca = new QPushButton(QStringLiteral("..."));
    busca->setObjectName(QStringLiteral("Buscar"));
    busca->setFixedWidth(28);
    g->addWidget(busca, 0, 2);
    connect(busca, &QPushButton::clicked, this, [this, cliente] {
        Ventanas::abra(cliente ? QStringLiteral("Tfbuscredencion") : QStringLiteral("Tfbuscredencionv"), this);
    });
    g->addWidget(new QLabel(QStringLiteral("Fecha:")), 0, 3);
    m_fecha = new CampoFecha(QStringLiteral("Fecha"), this);
    m_fecha->setObjectName(QStringLiteral("fecha"));
    g->addWidget(m_fecha, 0, 4);
    // Only the controls of one kind are created. Code that uses m_nit, m_nombre, m_premio or the
    // article controls, or on the other side m_vendedor and m_premioTexto, has to stay behind the
    // same test of the kind; number, date and points exist for both.
    if (cliente) {
        g->addWidget(new QLabel(QStringLiteral("Cliente:")), 1, 0);
        m_nit = new QLineEdit;
        m_nit->setObjectName(QStringLiteral("nit"));
        m_nit->setMaxLength(21);
        // The filter lets a double click on the NIT open the customer search instead of selecting
        // text.
        m_nit->installEventFilter(this);
        g->addWidget(m_nit, 1, 1);
        auto *bc = new QPushButton(QStringLiteral("..."));
        bc->setObjectName(QStringLiteral("BuscarCliente"));
        bc->setFixedWidth(28);
        g->addWidget(bc, 1, 2);
        connect(bc, &QPushButton::clicked, this, &VentanaRedencion::buscar_cliente);
        m_nombre = new QLabel;
        m_nombre->setObjectName(QStringLiteral("nombre"));
        g->addWidget(m_nombre, 1, 3, 1, 2);
        g->addWidget(new QLabel(QStringLiteral("Premio:")), 2, 0);
        m_premio = new QComboBox;
        m_premio->setObjectName(QStringLiteral("premio"));
        g->addWidget(m_premio, 2, 1, 1, 4);
        g->addWidget(new QLabel(QStringLiteral("Puntos:")), 3, 0);
        m_puntos = new QLineEdit;
        m_puntos->setObjectName(QStringLiteral("puntos"));
        g->addWidget(m_puntos, 3, 1);
        g->addWidget(new QLabel(t("Artículo:")), 4, 0);
        m_articulo = new QLineEdit;
        m_articulo->setObjectName(QStringLiteral("articulo"));
        m_articulo->setReadOnly(true);
        g->addWidget(m_articulo, 4, 1);
        m_btnArticulo = new QPushButton(QStringLiteral("..."));
        m_btnArticulo->setObjectName(QStringLiteral("BuscarArticulo"));
        m_btnArticulo->setFixedWidth(28);
        g->addWidget(m_btnArticulo, 4, 2);
        connect(m_btnArticulo, &QPushButton::clicked, this, &VentanaRedencion::buscar_articulo);
        m_desArticulo = new QLabel;
        m_desArticulo->setObjectName(QStringLiteral("descripcion_articulo"));
        g->addWidget(m_desArticulo, 4, 3, 1, 2);
        // editingFinished comes with Enter and also when the focus leaves the box, so the
        // comparison with the row keeps an unchanged NIT from being processed again. When
        // cambie_cliente answers true the customer search is opened. refresque then shows the NIT
        // that the row holds, which need not be the typed one.
        connect(m_nit, &QLineEdit::editingFinished, this, [this] {
            if (m_nit->text() == m_core->fila.text(QStringLiteral("PTRE_NIT"))) return;
            if (m_core->cambie_cliente(m_nit->text())) buscar_cliente();
            refresque();
            if (m_core->fila.text(QStringLiteral("PTRE_NIT")).isEmpty() && !m_nit->text().isEmpty()) m_nit->setFocus();
        });
        // activated fires only when the user picks an entry. refresque empties and refills this
        // box, and with currentIndexChanged that refilling would call the handler again from
        // inside itself.
        connect(m_premio, qOverload<int>(&QComboBox::activated), this, [this] {
            m_core->cambie_premio(m_premio->currentData().toString());
            refresque();
        });
    } else {
        g->addWidget(new QLabel(QStringLiteral("Vendedor:")), 1, 0);
        m_vendedor = new QComboBox;
        m_vendedor->setObjectName(QStringLiteral("vendedor"));
        // The blank entry carries a null value: Grabar stores it when no salesperson is chosen,
        // and refresque falls back to it.
        m_vendedor->addItem(QString(), QVariant());
        for (const QVariantMap &f : m_core->vendedores)
            m_vendedor->addItem(f.value(QStringLiteral("VEND_NOMBRE")).toString(), f.value(QStringLiteral("VEND_COD")));
        g->addWidget(m_vendedor, 1, 1, 1, 3);
        auto *bv = new QPushButton(QStringLiteral("..."));
        bv->setObjectName(QStringLiteral("Vendedores"));
        bv->setFixedWidth(28);
        g->addWidget(bv, 1, 4);
        connect(bv, &QPushButton::clicked, this, [this] { Ventanas::abra(QStringLiteral("Tfvendedores"), this); });
        g->addWidget(new QLabel(QStringLiteral("Premio:")), 2, 0);
        m_premioTexto = new QLineEdit;
        m_premioTexto->setObjectName(QStringLiteral("premio"));
        m_premioTexto->setMaxLength(60);
        g->addWidget(m_premioTexto, 2, 1, 1, 4);
        g->addWidget(new QLabel(QStringLiteral("Puntos:")), 3, 0);
        m_puntos = new QLineEdit;
        m_puntos->setObjectName(QStringLiteral("puntos"));
        g->addWidget(m_puntos, 3, 1);
    }
    vigile_texto(m_numero, QStringLiteral("Número"), 6);
    v->addStretch();
    QHBoxLayout *fila = nullptr;
    v->addWidget(Ventanas::panel_botones(this, &fila));
    fila->addStretch();
    connect(Ventanas::boton(fila, QStringLiteral("F2: Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this, &VentanaRedencion::Grabar);
    connect(Ventanas::boton(fila, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this, &VentanaRedencion::Salir);
    setFixedSize(508, 211);
    setProperty("margen_alto", 140);
    setProperty("margen_ancho", 125);

    if (m_core->hay_provisional()) {
        // Retry goes on with the redemption that was left unfinished. Any other answer, including
        // closing the question, discards it and closes this window.
        const int r = dialogs().ask(DialogService::Question, RedencionPuntos::pregunta_provisional(),
                                    DialogService::Abort | DialogService::Retry, DialogService::Retry);
        if (r != DialogService::Retry) {
            m_core->descarte_provisional();
            m_cerrar = true;
            // The window is still being constructed and is not yet in its caller's hands, so the
            // closing is left to the next turn of the event loop.
            QTimer::singleShot(0, this, [this] { Ventanas::cierre(this); });
        }
    }
    refresque();
}

// Copies the row into the controls, the opposite way to Grabar. It overwrites what they hold, so a
// change has to be in the row before this is called. Controls that depend on the state of the
// redemption, such as the number, the points and the article button, are locked or opened here as
// well.
void VentanaRedencion::refresque()
{
    ClientDataSet &f = m_core->fila;
    // A new redemption is still being inserted: its row is not stored in the set yet.
    if (!f.active() || (f.isEmpty() && f.state() != ClientDataSet::Insert)) return;
    const bool cliente = m_quien == Puntos::Quien::Cliente;
    const QString r = cliente ? QStringLiteral("PTRE") : QStringLiteral("PTVR");
    m_numero->setText(f.text(r + QStringLiteral("_NUMERO")));
    m_numero->setReadOnly(m_core->numero_bloqueado());
    m_fecha->setDate(f.value(r + QStringLiteral("_FECHA")).toDate());
    const QVariant pts = f.value(r + QStringLiteral("_PUNTOS"));
    // Points not yet given stay blank instead of showing 0. A customer's points have no decimals
    // and a salesperson's have two, so 1500 appears as 1500 or as 1500.00, with a decimal point in
    // any locale.
    m_puntos->setText(pts.isNull() ? QString() : QString::number(pts.toDouble(), 'f', cliente ? 0 : 2));
    if (cliente) {
        m_nit->setText(f.text(QStringLiteral("PTRE_NIT")));
        m_nombre->setText(m_core->nombre_cliente());
        // The prize code is taken from the row, not from the box, since the box is emptied on the
        // next line. Each entry shows the name with its cost in points, as in "Name (500)". A code
        // that is not in the list gives index -1, which leaves the box with nothing selected.
        const QString actual = f.text(QStringLiteral("PTPR_COD"));
        m_premio->clear();
        for (const QVariantMap &p : m_core->premios)
            m_premio->addItem(p.value(QStringLiteral("PTPR_NOMBRE")).toString() + QStringLiteral(" (") +
                                  QString::number(p.value(QStringLiteral("PTPR_PUNTOS")).toInt()) + QLatin1Char(')'),
                              p.value(QStringLiteral("PTPR_COD")));
        m_premio->setCurrentIndex(m_premio->findData(actual));
        m_puntos->setReadOnly(m_core->puntos_bloqueados());
        m_articulo->setText(f.text(QStringLiteral("PTRE_ARTICULO")));
        m_desArticulo->setText(m_core->descripcion_articulo());
        m_btnArticulo->setEnabled(m_core->articulo_habilitado());
    } else {
        // findData gives -1 for a salesperson not in the list, and max turns that into 0, the
        // blank entry.
        m_vendedor->setCurrentIndex(std::max(0, m_vendedor->findData(f.value(QStringLiteral("PTVR_VEND")))));
        m_premioTexto->setText(f.text(QStringLiteral("PTVR_PREMIO")));
    }
}

bool VentanaRedencion::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick && o == m_nit) {
        buscar_cliente();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void VentanaRedencion::buscar_cliente()
{
    // The customer search hands nothing back: the user types the NIT.
    Ventanas::abra(QStringLiteral("Tfbuscclie"), this);
}

void VentanaRedencion::buscar_articulo()
{
    // Asked again here, so the search cannot open for a prize that takes no article even if this
    // is reached by some way other than the button.
    if (!m_core->articulo_habilitado()) return;
    // The chosen article goes through the core and not straight into the row, and refresque then
    // shows its code and description. The selection is cleared so that the next search starts
    // without it.
    Ventanas::Apertura a = Ventanas::modal([this] {
        if (fdm && !fdm->articulo_seleccionado.isEmpty()) {
            m_core->cambie_articulo(fdm->articulo_seleccionado);
            fdm->articulo_seleccionado.clear();
            refresque();
        }
    });
    // The finder opens on the prize's group and subgroup.
    const QString grupo = m_core->grupo_premio(), sub = m_core->subgrupo_premio();
    // Group and subgroup are captured by value, so the function does not depend on the locals of
    // this method. It takes the first grid found in the finder; if there is none, or it has no
    // data yet, the finder opens unfiltered.
    a.prepare = [grupo, sub](QWidget *w) {
        DbGrid *g = w->findChild<DbGrid *>();
        if (!g || !g->dataSetModel() || !g->dataSet()) return;
        g->setFiltrosVisibles(true);
        DataSetModel *m = g->dataSetModel();
        for (int c = 0; c < m->columnCount(); ++c) {
            const int campo = m->fieldOfColumn(c);
            // A negative number marks a column with no field behind it. The two filter columns are
            // found by field name, so their position in the finder may change.
            if (campo < 0) continue;
            const QString nombre = g->dataSet()->field(campo).name;
            if (nombre == QLatin1String("GRUP_COD")) g->setFiltro(c, grupo);
            if (nombre == QLatin1String("SUBG_COD")) g->setFiltro(c, sub);
        }
    };
    Ventanas::abra(QStringLiteral("TFBuscarti"), this, a);
}

// Moves the controls into the row, lets the core store it and then offers the printed note. Up to
// the storing, each failure returns with the window open and the typed values still in the
// controls, so the user can correct them and try again.
void VentanaRedencion::Grabar()
{
    if (!m_fecha->confirme()) return;
    ClientDataSet &f = m_core->fila;
    const bool cliente = m_quien == Puntos::Quien::Cliente;
    const QString r = cliente ? QStringLiteral("PTRE") : QStringLiteral("PTVR");
    // A row that is only being browsed must be put in edit before values are set. One still being
    // inserted keeps its state; it is already open for writing.
    if (f.state() == ClientDataSet::Browse) f.edit();
    // What the boxes hold goes into the row; a points text that is no number is said.
    bool ok = true;
    const QString texto = m_puntos->text().trimmed();
    // An empty box counts as 0. Other text is read by the user's locale first and, if that fails,
    // as a number with a decimal point. Both are needed because refresque writes a point: under a
    // locale with a decimal comma, 12,50 passes the first reading, while 12.50 fails it and
    // becomes 12.5 in the second.
    const double puntos = texto.isEmpty() ? 0.0 : QLocale().toDouble(texto, &ok);
    if (!ok) {
        bool c = false;
        const double p2 = QString(texto).toDouble(&c);
        if (!c) {
            dialogs().info(QLatin1Char('\'') + texto + t("' no es un valor numérico válido."));
            m_puntos->setFocus();
            return;
        }
        f.setValue(r + QStringLiteral("_PUNTOS"), p2);
    } else {
        f.setValue(r + QStringLiteral("_PUNTOS"), puntos);
    }
    f.setValue(r + QStringLiteral("_FECHA"), m_fecha->date());
    // A locked number was not open to editing, so the row keeps its own instead of taking the text
    // of the box.
    if (!m_core->numero_bloqueado()) f.setValue(r + QStringLiteral("_NUMERO"), m_numero->text().trimmed());
    if (!cliente) {
        f.setValue(QStringLiteral("PTVR_VEND"), m_vendedor->currentData());
        f.setValue(QStringLiteral("PTVR_PREMIO"), m_premioTexto->text());
    } else if (m_nit->text() != f.text(QStringLiteral("PTRE_NIT"))) {
        // F2 can be pressed with the cursor still in the NIT box, before editingFinished has
        // fired. The customer change is then made here, so the row is not stored with the previous
        // customer.
        m_core->cambie_cliente(m_nit->text());
    }
    // An id of zero or less means that nothing was stored; the window stays open and nothing is
    // printed.
    const qint64 id = m_core->grabe();
    if (id <= 0) return;
    // The print window takes the id from this field while it is being built, so it must be set
    // before the opening.
    if (fdmter) fdmter->redencion_seleccionada = QString::number(id);
    Ventanas::abra(cliente ? QStringLiteral("Tfimpredencion") : QStringLiteral("Tfimpredencionv"), this, Ventanas::modal());
    m_cerrar = true;
    Ventanas::cierre(this);
}

void VentanaRedencion::Salir()
{
    // Drops the pending edit or insertion before the window goes away.
    m_core->fila.cancel();
    Ventanas::cierre(this);
}

void VentanaRedencion::keyPressEvent(QKeyEvent *e)
{
    if (Ventanas::sin_modificadores(e->modifiers())) {
        switch (e->key()) {
        case Qt::Key_F2: return Grabar();
        case Qt::Key_Escape: return Salir();
        case Qt::Key_F6:
            if (m_quien == Puntos::Quien::Cliente) return buscar_cliente();
            break;
        case Qt::Key_Return:
        // Enter moves on to the next control as Tab does; leaving the NIT box this way also sets
        // off its check.
        case Qt::Key_Enter: focusNextChild(); return;
        default: break;
        }
    }
    QWidget::keyPressEvent(e);
}

// ---- search ----------------------------------------------------------------------------------

VentanaBusquedaRedencion::VentanaBusquedaRedencion(Puntos::Quien quien, QWidget *parent)
    : VentanaConsulta(quien == Puntos::Quien::Cliente ? QStringLiteral("Tfbuscredencion") : QStringLiteral("Tfbuscredencionv"),
                      quien == Puntos::Quien::Cliente ? t("Búsqueda de redenciones") : t("Búsqueda de redenciones vendedor"), parent),
      m_quien(quien)
{
    const bool cliente = quien == Puntos::Quien::Cliente;
    m_core = new BusquedaRedencion(quien, this);
    m_texto = new QLineEdit(this);
    m_texto->setObjectName(QStringLiteral("texto"));
    campo(QStringLiteral("Texto a buscar:"), m_texto, 0, 0);
    auto *por = new QGroupBox(QStringLiteral("Buscar por "), this);
    auto *pl = new QHBoxLayout(por);
    // The position in m_por is the value that Buscar gives to buscar_por: 0 for number, 1 for
    // date, 2 for customer or salesperson. The buttons cannot be reordered without changing what
    // the core understands by those numbers.
    for (const QString &r : {t("&Número"), QStringLiteral("&Fecha"), cliente ? QStringLiteral("&Cliente") : QStringLiteral("&Vendedor")}) {
        auto *b = new QRadioButton(r);
        pl->addWidget(b);
        m_por << b;
    }
    // The search starts out by name of the customer or salesperson, and with any position allowed.
    m_por.last()->setChecked(true);
    m_cabecera->addWidget(por, 1, 0, 1, 3);
    m_cualquier = new QCheckBox(QStringLiteral("Buscar e&n cualquier posición"), this);
    m_cualquier->setObjectName(QStringLiteral("cualquier"));
    m_cualquier->setChecked(true);
    m_cabecera->addWidget(m_cualquier, 2, 0, 1, 2);
    auto *buscar = new QPushButton(QStringLiteral("Buscar"), this);
    buscar->setObjectName(QStringLiteral("Buscar"));
    m_cabecera->addWidget(buscar, 0, 3);
    connect(buscar, &QPushButton::clicked, this, &VentanaBusquedaRedencion::Buscar);
    const QString r = cliente ? QStringLiteral("PTRE") : QStringLiteral("PTVR");
    m_grilla = grilla(&m_core->lista,
                      {r + QStringLiteral("_NUMERO"), r + QStringLiteral("_FECHA"), cliente ? QStringLiteral("TERC_NOM") : QStringLiteral("VEND_NOMBRE"),
                       r + QStringLiteral("_PUNTOS"), r + QStringLiteral("_ANULADO")},
                      {t("Número"), "Fecha", cliente ? QStringLiteral("Cliente") : QStringLiteral("Vendedor"), "Puntos",
                       cliente ? QStringLiteral("Anulado") : QStringLiteral("Anul.")},
                      QStringLiteral("Redenciones"));
    filtros(m_grilla, 2, 2);
    if (!cliente) m_grilla->dataSetModel()->setMascara(QStringLiteral("PTVR_PUNTOS"), QStringLiteral("#,###.00"));
    // A customer's redemption shows its annulment as a check box; a salesperson's as the letter.
    if (cliente) {
        // The check box model sits on top of the grid's own data model and changes only how the
        // annulled column is presented; the letter in the data stays as it is.
        auto *casillas = new ModeloGrilla(m_grilla->dataSetModel(), this);
        casillas->columnas_casilla({QStringLiteral("PTRE_ANULADO")}, false);
        m_grilla->setVista(casillas);
    }
    m_cuerpo->insertLayout(m_cuerpo->indexOf(m_grilla) + 1, navegador(this, m_grilla));
    // A click on a title orders by that column.
    m_grilla->horizontalHeader()->setSectionsClickable(true);
    // The column number picks the field to order by, so this list must keep the order of the
    // columns given to the grid above. A number beyond the list gives an empty text, which Buscar
    // also uses for no chosen order. The field prefix and the kind are captured by value because
    // they are locals of the constructor.
    connect(m_grilla->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, r, cliente](int c) {
        const QStringList campos = {r + QStringLiteral("_NUMERO"), r + QStringLiteral("_FECHA"),
                                    cliente ? QStringLiteral("TERC_NOM") : QStringLiteral("VEND_NOMBRE"), r + QStringLiteral("_PUNTOS"),
                                    r + QStringLiteral("_ANULADO")};
        m_core->orden = campos.value(c);
        m_core->texto = m_texto->text();
        m_core->busque();
        m_grilla->refresque();
    });
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, &VentanaBusquedaRedencion::Modificar);
    agregue_boton(QStringLiteral("F4:Modificar"), QStringLiteral("Modificar"), [this] { Modificar(); });
    agregue_boton(QStringLiteral("F3:Anular"), QStringLiteral("Anular"), [this] { Anular(); });
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tecla(Qt::Key_F4, [this] { Modificar(); });
    tecla(Qt::Key_F3, [this] { Anular(); });
    tecla(Qt::Key_Escape, [this] { cierre_ventana(); });
    tecla(Qt::Key_F12, [this] { m_texto->setFocus(); }, Qt::ShiftModifier);
    // Enter does two jobs: in the text box it starts the search, elsewhere it opens the selected
    // redemption, provided sin_filtros allows it for the grid.
    auto enter = [this] {
        if (m_texto->hasFocus()) Buscar();
        else if (sin_filtros(m_grilla)) Modificar();
    };
    tecla(Qt::Key_Return, enter);
    // The Enter key of the numeric keypad arrives with the keypad modifier, so it needs an entry
    // of its own.
    tecla(Qt::Key_Enter, enter, Qt::KeypadModifier);
    setProperty("margen_alto", 140);
    setProperty("margen_ancho", cliente ? 150 : 140);
    Ventanas::dimensione_hija(this, 140, cliente ? 150 : 140);
    termine();
}

// Copies the whole search form into the core before searching. The order is cleared, so one chosen
// by clicking a title lasts only until the next search.
void VentanaBusquedaRedencion::Buscar()
{
    m_core->texto = m_texto->text();
    m_core->cualquier_posicion = m_cualquier->isChecked();
    for (int i = 0; i < m_por.size(); ++i)
        if (m_por[i]->isChecked()) m_core->buscar_por = i;
    m_core->orden.clear();
    m_core->busque();
    m_grilla->refresque();
}

// Takes the text and the position option but not the radio buttons, and reads the list through
// busque_por_fecha. What it shows can therefore differ from the result of the last Buscar.
void VentanaBusquedaRedencion::activada()
{
    m_core->texto = m_texto->text();
    m_core->cualquier_posicion = m_cualquier->isChecked();
    m_core->busque_por_fecha();
    m_grilla->refresque();
}

// The consultation gets no argument; it reads the id in fdmter->redencion_seleccionada while it is
// built. It is opened only when consulte answers true.
void VentanaBusquedaRedencion::Modificar()
{
    if (m_core->consulte())
        abra_clase(m_quien == Puntos::Quien::Cliente ? QStringLiteral("Tfconsrediptos") : QStringLiteral("Tfconsrediptosv"));
}

void VentanaBusquedaRedencion::Anular()
{
    if (m_core->anule() != BusquedaRedencion::Paso::Nada || true) m_grilla->refresque();
}

// ---- consult ---------------------------------------------------------------------------------

VentanaConsultaRedencion::VentanaConsultaRedencion(Puntos::Quien quien, QWidget *parent)
    : VentanaConsulta(quien == Puntos::Quien::Cliente ? QStringLiteral("Tfconsrediptos") : QStringLiteral("Tfconsrediptosv"),
                      quien == Puntos::Quien::Cliente ? t("Consulta de Redención de puntos") : t("Consulta de Redención de puntos vendedor"),
                      parent),
      m_quien(quien)
{
    const bool cliente = quien == Puntos::Quien::Cliente;
    // The id becomes 0 when fdmter does not exist or when its text is not a number. It is kept in
    // a member because Imprimir needs it again later.
    m_id = fdmter ? fdmter->redencion_seleccionada.toLongLong() : 0;
    // The redemption is read once, and the labels below are filled from that copy. If it was not
    // found, fields absent from the row simply give blank or zero values, so the window can still
    // be built.
    const ConsultaRedencion c = ConsultaRedencion::lea(quien, m_id);
    const QString r = cliente ? QStringLiteral("PTRE") : QStringLiteral("PTVR");
    const QVariantMap &f = c.fila;
    valor(t("Número:"), QStringLiteral("numero"), 0, 0, f.value(r + QStringLiteral("_NUMERO")).toString());
    valor(QStringLiteral("Fecha:"), QStringLiteral("fecha"), 0, 2, fecha_texto(f.value(r + QStringLiteral("_FECHA")).toDate()));
    if (cliente) {
        valor(QStringLiteral("Cliente:"), QStringLiteral("nit"), 1, 0, f.value(QStringLiteral("PTRE_NIT")).toString());
        valor(QString(), QStringLiteral("nombre"), 1, 2, c.titular);
        valor(QStringLiteral("Premio:"), QStringLiteral("premio"), 2, 0,
              Puntos::nombre_premio(f.value(QStringLiteral("PTPR_COD")).toString()));
        valor(QStringLiteral("Puntos:"), QStringLiteral("puntos"), 3, 0, QString::number(f.value(QStringLiteral("PTRE_PUNTOS")).toInt()));
        valor(QString(), QStringLiteral("registro"), 4, 0, c.registro);
    } else {
        valor(QStringLiteral("Vendedor:"), QStringLiteral("vendedor"), 1, 0, c.titular);
        valor(QStringLiteral("Premio:"), QStringLiteral("premio"), 2, 0, f.value(QStringLiteral("PTVR_PREMIO")).toString());
        valor(QStringLiteral("Puntos:"), QStringLiteral("puntos"), 3, 0,
              QLocale().toString(f.value(QStringLiteral("PTVR_PUNTOS")).toDouble(), 'f', 2));
        valor(QString(), QStringLiteral("registro"), 4, 0, t("Ult.modificación:"));
    }
    agregue_boton(QStringLiteral("F2: Imprimir"), QStringLiteral("Imprimir"), [this] { Imprimir(); });
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tecla(Qt::Key_F2, [this] { Imprimir(); });
    tecla(Qt::Key_Escape, [this] { cierre_ventana(); });
    tamano(508, 211);
    termine();
    if (!c.encontrada) {
        // Said only after the window is complete. The closing is deferred because the constructor
        // is still running at this point.
        dialogs().info(ConsultaRedencion::no_encontrada());
        QTimer::singleShot(0, this, [this] { cierre_ventana(); });
    }
}

// The print window clears the id after taking it, so it is set again from m_id just before the
// opening. The consultation closes after that window is opened as modal.
void VentanaConsultaRedencion::Imprimir()
{
    if (fdmter) fdmter->redencion_seleccionada = QString::number(m_id);
    Ventanas::abra(m_quien == Puntos::Quien::Cliente ? QStringLiteral("Tfimpredencion") : QStringLiteral("Tfimpredencionv"), this,
                   Ventanas::modal());
    cierre_ventana();
}

// ---- print -----------------------------------------------------------------------------------

VentanaImprRedencion::VentanaImprRedencion(Puntos::Quien quien, QWidget *parent) : QDialog(parent)
{
    setObjectName(quien == Puntos::Quien::Cliente ? QStringLiteral("Tfimpredencion") : QStringLiteral("Tfimpredencionv"));
    setWindowTitle(t("Imprimir Redención puntos"));
    setFixedSize(355, 176);
    auto *v = new QVBoxLayout(this);
    auto *l = new QLabel(QStringLiteral("Prepare la impresora y presione Imprimir para generar la nota"));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    v->addWidget(l, 1);
    auto *h = new QHBoxLayout;
    auto *salir = new QPushButton(QStringLiteral("Esc:Salir"));
    auto *imprimir = new QPushButton(QStringLiteral("F2: Imprimir"));
    imprimir->setObjectName(QStringLiteral("Imprimir"));
    // In a dialog, Enter presses an auto-default button. Turning that off keeps a stray Enter from
    // printing or leaving; the buttons answer to the mouse and to their own keys.
    for (auto *b : {salir, imprimir}) {
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    v->addLayout(h);
    connect(salir, &QPushButton::clicked, this, &QDialog::reject);
    connect(imprimir, &QPushButton::clicked, this, &VentanaImprRedencion::imprimir);
    if (QWidget *w = parent ? parent->window() : nullptr) {
        // Centres the dialog in the parent's window with an allowance of 80. For a window of 1000
        // by 700 the left is (1000 - 355 - 80) / 2 = 282.5, raised to 283, and the top is 222. For
        // one 400 wide the result is negative and max makes it 0, so the dialog does not start
        // outside the window's edge.
        const int top = int(std::ceil((w->height() - 176 - 80) / 2.0)), left = int(std::ceil((w->width() - 355 - 80) / 2.0));
        move(w->mapToGlobal(QPoint(std::max(0, left), std::max(0, top))));
    }
    qint64 id = 0;
    // The id is read and cleared at once, so it serves for one note only. Without fdmter it stays
    // 0.
    if (fdmter) {
        id = fdmter->redencion_seleccionada.toLongLong();
        fdmter->redencion_seleccionada.clear();
    }
    DialogoImpresion::sin_impresoras(this);
    // The note is built in a local pointer and handed to m_impresion only after cargue has
    // finished. If anything fails on the way, m_impresion ends up empty, and imprimir takes that
    // as nothing to print.
    if (!FbConnection::guarded([&] {
            auto p = std::make_unique<ImprRedencion>(fdm->Velmora, quien, id);
            // Without a main window the folder is left empty.
            p->carpeta = principal ? principal->Diraplicacion_silenciosa() : QString();
            p->cargue();
            m_impresion = std::move(p);
        }))
        m_impresion.reset();
}

// Defined here, where ImprRedencion is a complete type, because destroying the owned object
// requires its full definition.
VentanaImprRedencion::~VentanaImprRedencion() = default;

// With no loaded note the printing is skipped, and the dialog closes either way. A database error
// while printing is caught by guarded, so accept is still reached.
void VentanaImprRedencion::imprimir()
{
    if (m_impresion) FbConnection::guarded([&] { m_impresion->imprima(); });
    accept();
}

void VentanaImprRedencion::keyPressEvent(QKeyEvent *e)
{
    // Only Alt, Ctrl and Shift are compared, so the keypad modifier plays no part. Keys pressed
    // with Alt alone are swallowed, which keeps Alt+F4 from reaching the F4 case below; with Ctrl
    // or Shift the keys act as usual.
    if ((e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier)) == Qt::AltModifier) return;
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_F4: reject(); return;
    case Qt::Key_F2: imprimir(); return;
    default: break;
    }
    QDialog::keyPressEvent(e);
}
