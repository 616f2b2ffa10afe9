/*
 * Builds the article form from the kCampos table and moves data between its widgets and the
 * dataset held by the core. The column name is the shared key: it finds the widget, its type, its
 * label and the dataset field. muestre paints the dataset into the widgets and tome takes one
 * widget back; m_mostrando mutes the widgets' handlers while painting, and m_juntando holds back
 * repainting while tome_todos reads the whole form. Saving and opening a companion window both go
 * through tome_todos first, then through the core, then through muestre. Companion windows receive
 * the article through fields of fdm, and on the way back activada reloads lists and article.
 */
#include "catalog/ui/nuevoarti.h"
#include "catalog/listascatalogo.h"

#include "platform/campodigitado.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/digitado.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(TFNuevoarti);

namespace {
const QString kAcceso = QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.");

// One row describes one field, and the row order matters twice: construya hands out grid rows in
// this order and tome_todos reads the fields in it, so the first refused value is the one nearest
// the top of the table.
struct Campo
{
    const char *columna, *titulo, *tipo;
    int largo;        // characters of a text, decimals of a number
    int columnaForma; // 0, 1 or 2: the column of the form it goes in
};
// The window's fields in their order; "T" text, "N" number, "E" whole number, "F" date, "C"
// check box, "L" list.
const Campo kCampos[] = {
    {"ARTI_COD", "Código:", "T", 15, 0},
    {"ARTI_DES", "Descripción:", "T", 300, 0},
    {"GRUP_COD", "Grupo:", "L", 0, 0},
    {"SUBG_COD", "Subgrupo:", "L", 0, 0},
    {"MARC_COD", "Marca:", "L", 0, 0},
    {"FABR_COD", "Fabricante:", "L", 0, 0},
    {"TAIV_COD", "I.V.A.:", "L", 0, 0},
    {"ARTI_UNIDAD", "Unidad ppal.:", "T", 8, 0},
    {"ESAR_COD", "Estado:", "L", 0, 0},
    {"ARTI_EXIST", "Control de existencias:", "L", 0, 0},
    {"ARTI_NIVINS", "Nivel Inspección:", "L", 0, 0},
    {"ARTI_DESCORTA", "Desc.Corta:", "T", 30, 0},
    {"ARTI_ENVASE", "Envase:", "T", 15, 0},
    {"ARTI_CONSUMO", "Estampilla:", "N", 2, 1},
    {"ARTI_INALC", "I.N.C.:", "N", 4, 1},
    {"ARTI_FOMENTO", "Fomento(%):", "N", 4, 1},
    {"ARTI_IMPUP", "Imp.Ultraproc.(%):", "N", 4, 1},
    {"ARTI_IMPBA", "Imp.Beb.Azuc:", "N", 2, 1},
    {"ARTI_PORCARAN", "Arancel (%):", "N", 4, 1},
    {"ARTI_POSARANCEL", "Posición:", "T", 15, 1},
    {"ARTI_CUM", "Cód. C.U.M.:", "T", 30, 1},
    {"ARTI_IUM", "Cód. I.U.M.:", "T", 30, 1},
    {"ARTI_INVIMA", "Cód. INVIMA:", "T", 30, 1},
    {"ARTI_INVIMAV", "Vence:", "F", 0, 1},
    {"ARTI_MERMAPOR", "%:", "N", 4, 1},
    {"ARTI_VALORBONO", "Valor bono:", "N", 2, 1},
    {"ARTI_MAX", "Máximo:", "N", 8, 2},
    {"ARTI_MIN", "Mínimo:", "N", 8, 2},
    {"ARTI_DIAS", "Días disponibilidad:", "E", 0, 2},
    {"ARTI_DIANALIS", "Días análisis:", "E", 0, 2},
    {"ARTI_MINDIAS", "Min. Dias", "C", 0, 2},
    {"ARTI_MAXDIAS", "Máx. Dias", "C", 0, 2},
    {"ARTI_DESVAR", "Descripción variable", "C", 0, 2},
    {"ARTI_MERMAENT", "Merma almacenamiento", "C", 0, 2},
    {"ARTI_TERCERO", "ingreso terceros", "C", 0, 2},
    {"ARTI_RESUNI", "Resaltar", "C", 0, 2},
    {"ARTI_IMPLABF", "Imprimir label en factura", "C", 0, 2},
    {"ARTI_UNIPVTA", "Vender en unidad Ppal", "C", 0, 2},
    {"ARTI_ISVTA", "Calc.Venta", "C", 0, 2},
};
// The catalog window beside a list.
const QHash<QString, QString> &catalogos()
{
    // A column listed here gets a "..." button beside its combo in construya. Group and subgroup
    // share one window, so the two keys carry the same class name.
    static const QHash<QString, QString> c{{"GRUP_COD", "TFGrupinve"},  {"SUBG_COD", "TFGrupinve"},
                                           {"MARC_COD", "TFMarcas"},    {"FABR_COD", "Tffabricante"},
                                           {"TAIV_COD", "Tftarifiva"},  {"ARTI_NIVINS", "Tfnivelinsp"}};
    return c;
}
// Lists read from the database: code and shown text ("code  name"), in the lists' order.
std::function<ParesCodigo()> lista(const QString &c)
{
    // The list comes in by value, so the labels are written into this copy. The code of each pair
    // stays as read, because llene stores it as the combo's data.
    const auto rotulados = [](ParesCodigo l) {
        for (ParCodigo &p : l) p.nombre = Listas::rotulo(p, QStringLiteral("  "));
        return l;
    };
    // What is returned is a function that reads, not the rows themselves: the query runs when
    // llene calls it, inside FbConnection::guarded. The capture is by copy because rotulados is a
    // local that ends with this call.
    if (c == QLatin1String("GRUP_COD")) return [=] { return rotulados(ListasCatalogo::grupos(Listas::Orden::Nombre)); };
    if (c == QLatin1String("MARC_COD")) return [=] { return rotulados(ListasCatalogo::marcas(Listas::Orden::Nombre)); };
    if (c == QLatin1String("FABR_COD")) return [] { return ListasCatalogo::fabricantes(Listas::Orden::Nombre); };
    if (c == QLatin1String("TAIV_COD")) return [] { return ListasCatalogo::tarifas_iva(); };
    // An empty function tells llene to use the fixed choices of fijas. SUBG_COD also ends here,
    // since its rows depend on the chosen group and llene_subgrupos fills them.
    return {};
}
// Choices that do not come from the database, as code first and shown text second;
// QComboBox::addItem takes them the other way round, so llene swaps them. A column without fixed
// choices gives an empty list.
QList<QPair<QString, QString>> fijas(const QString &c)
{
    if (c == QLatin1String("ESAR_COD")) return {{"A", "Activo"}, {"N", "No Vender"}, {"I", "Inactivo"}};
    if (c == QLatin1String("ARTI_EXIST"))
        return {{"N", "Ninguno"}, {"B", "Bodega"}, {"L", "Lotes"}, {"S", "Seriales"}, {"T", "Tercero"}};
    if (c == QLatin1String("ARTI_NIVINS")) {
        // The blank first row lets the level be left out: tome turns its empty code into a null.
        // With the letters A to R the list has 1 + 18 = 19 rows.
        QList<QPair<QString, QString>> r{{QString(), QString()}};
        for (char l = 'A'; l <= 'R'; ++l) r.append({QString(QChar(l)), QString(QChar(l))});
        return r;
    }
    return {};
}
// The stock levels in days: check boxes over whole-number columns (1 on, 0 off).
bool dias(const QString &c)
{
    return c == QLatin1String("ARTI_MINDIAS") || c == QLatin1String("ARTI_MAXDIAS");
}
QString texto(const char *s)
{
    // Titles carry accented letters, as in "Código:", so they are decoded as UTF-8. Column names
    // and type letters are plain ASCII and can go through fromLatin1.
    return QString::fromUtf8(s);
}
} // namespace

// The order is fixed: the core exists before construya, which asks it for the settings, and the
// widgets exist before llene, which looks them up in m_campos. SUBG_COD is left out of the loop
// because muestre fills it from the article's group.
TFNuevoarti::TFNuevoarti(QWidget *parent) : QWidget(parent), m_core(new TNuevoarti(this))
{
    setObjectName(QStringLiteral("TFNuevoarti"));
    setWindowTitle(QStringLiteral("Nuevo artículo"));
    construya();
    for (const QString &c : {QStringLiteral("GRUP_COD"), QStringLiteral("MARC_COD"), QStringLiteral("FABR_COD"), QStringLiteral("TAIV_COD"),
                             QStringLiteral("ESAR_COD"), QStringLiteral("ARTI_EXIST"), QStringLiteral("ARTI_NIVINS")})
        llene(c);
    muestre();
}

TFNuevoarti::~TFNuevoarti() = default;

// Creates the widgets in one pass over kCampos, then hides what the settings leave out, then adds
// the floating panels and the buttons. A new column needs a row in kCampos, and a list also needs
// its source in lista or fijas and its place in the constructor's loop.
void TFNuevoarti::construya()
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 0);
    v->setSpacing(2);
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(1);
    // Next free grid row for form columns 0 and 1, kept apart so both sides grow on their own.
    // Stock level fields live in the group box and count their rows in filaNivel.
    int filas[3] = {0, 0, 0};
    auto *niveles = new QGroupBox(QStringLiteral("Niveles de stock"), this);
    auto *gn = new QGridLayout(niveles);
    gn->setContentsMargins(4, 2, 4, 2);
    gn->setVerticalSpacing(1);
    int filaNivel = 0;
    for (const Campo &c : kCampos) {
        const QString n = QString::fromLatin1(c.columna);
        const QString tipo = QString::fromLatin1(c.tipo);
        const QString titulo = texto(c.titulo);
        m_tipos.insert(n, tipo);
        m_largos.insert(n, c.largo);
        const bool nivel = c.columnaForma == 2;
        QWidget *padre = nivel ? static_cast<QWidget *>(niveles) : this;
        QWidget *w = nullptr;
        if (tipo == QLatin1String("C")) {
            auto *k = new QCheckBox(titulo, padre);
            // toggled also fires when muestre calls setChecked. Without the m_mostrando test,
            // painting the article would write back into it and repaint from inside the loop.
            connect(k, &QCheckBox::toggled, this, [this, n] {
                if (!m_mostrando) tome(n);
            });
            w = k;
        } else if (tipo == QLatin1String("L")) {
            auto *cb = new QComboBox(padre);
            // activated comes from the user's choice and not from setCurrentIndex, so this handler
            // needs no m_mostrando test.
            connect(cb, &QComboBox::activated, this, [this, n] { tome(n); });
            w = cb;
        } else if (tipo == QLatin1String("F")) {
            auto *f = new CampoFecha(titulo, padre);
            connect(f, &CampoFecha::fechaDigitada, this, [this, n] {
                if (!m_mostrando) tome(n);
            });
            w = f;
        } else {
            auto *e = new QLineEdit(padre);
            if (tipo == QLatin1String("T")) {
                e->setMaxLength(c.largo);
                vigile_texto(e, titulo, c.largo);
            } else {
                e->setAlignment(Qt::AlignRight);
            }
            // editingFinished fires on leaving the field, so moving the focus is enough to store
            // the value.
            connect(e, &QLineEdit::editingFinished, this, [this, n] {
                if (!m_mostrando) tome(n);
            });
            w = e;
        }
        w->setObjectName(n);
        // The filter sees the field's keys before the field does; eventFilter uses it for Enter
        // and for the double click on the container.
        w->installEventFilter(this);
        m_campos.insert(n, w);
        QWidget *celda = w;
        if (catalogos().contains(n)) {
            celda = new QWidget(padre);
            auto *h = new QHBoxLayout(celda);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(1);
            h->addWidget(w, 1);
            auto *b = new QToolButton(celda);
            b->setText(QStringLiteral("..."));
            b->setObjectName(QStringLiteral("catalogo_") + n);
            // The button takes no focus, so it adds no Tab stop between fields and a click on it
            // leaves the cursor where it was.
            b->setFocusPolicy(Qt::NoFocus);
            const QString clase = catalogos().value(n);
            connect(b, &QToolButton::clicked, this, [this, clase] { abra(clase, this); });
            h->addWidget(b);
        }
        if (nivel) {
            if (tipo == QLatin1String("C")) {
                // A check box shows its own title, so it spans both columns and gets no entry in
                // m_etiquetas. tome then falls back on the box's text to name the field.
                gn->addWidget(celda, filaNivel++, 0, 1, 2);
            } else {
                auto *l = new QLabel(titulo, niveles);
                m_etiquetas.insert(n, l);
                gn->addWidget(l, filaNivel, 0);
                gn->addWidget(celda, filaNivel++, 1);
            }
            continue;
        }
        // Each form column uses two grid columns, label and editor: form column 0 gives 0 and 1,
        // form column 1 gives 2 and 3.
        const int col = c.columnaForma * 2;
        auto *l = new QLabel(titulo, this);
        l->setObjectName(QStringLiteral("etiqueta_") + n);
        m_etiquetas.insert(n, l);
        int &f = filas[c.columnaForma];
        if (n == QLatin1String("ARTI_DES")) {
            // The description takes the width of both columns.
            g->addWidget(l, f, 0);
            g->addWidget(celda, f, 1, 1, 3);
            // Both counters move below the wide row. ARTI_COD took row 0, so the description sits
            // on row 1, f becomes 2 and so does filas[1]; GRUP_COD and ARTI_CONSUMO then start
            // side by side on row 2.
            filas[1] = ++f;
            continue;
        }
        g->addWidget(l, f, col);
        g->addWidget(celda, f++, col + 1);
    }
    // The bonus switch above its value.
    m_bono = new QCheckBox(QStringLiteral("Generar bono pago"), this);
    m_bono->setObjectName(QStringLiteral("generar_bono"));
    g->addWidget(m_bono, filas[1]++, 2, 1, 2);
    // The switch is not a column of the article, so muestre does not paint it. Ticking it by hand
    // lets the core activate the bonus and shows the result; unticking disables the value box and
    // leaves the stored value as it is.
    connect(m_bono, &QCheckBox::toggled, this, [this](bool si) {
        m_campos.value("ARTI_VALORBONO")->setEnabled(si);
        if (si && !m_mostrando) {
            m_core->active_bono();
            muestre();
        }
    });
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);
    g->setColumnMinimumWidth(3, 110);
    auto *cuerpo = new QHBoxLayout;
    cuerpo->addLayout(g, 1);
    auto *derecha = new QVBoxLayout;
    derecha->addWidget(niveles);
    derecha->addStretch();
    cuerpo->addLayout(derecha);
    v->addLayout(cuerpo);
    v->addStretch();

    // What the settings leave out.
    const bool envases = m_core->con_envases(), bonos = m_core->con_bonos(), invima = m_core->con_invima();
    // Hidden fields stay in m_campos: muestre goes on filling them, while tome_todos passes over
    // them when the window is on screen.
    m_campos.value("ARTI_ENVASE")->setVisible(envases);
    m_etiquetas.value("ARTI_ENVASE")->setVisible(envases);
    m_bono->setVisible(bonos);
    m_campos.value("ARTI_VALORBONO")->setVisible(bonos);
    m_etiquetas.value("ARTI_VALORBONO")->setVisible(bonos);
    // The switch starts unticked and no toggled signal announces that, so the matching disabled
    // state is set by hand.
    m_campos.value("ARTI_VALORBONO")->setEnabled(false);
    for (const char *c : {"ARTI_INVIMA", "ARTI_INVIMAV"}) {
        m_campos.value(c)->setVisible(invima);
        m_etiquetas.value(c)->setVisible(invima);
    }
    auto *codigo = static_cast<QLineEdit *>(m_campos.value("ARTI_COD"));
    codigo->setReadOnly(m_core->codigo_automatico_activo());
    // A code the program gives is not a field to type in: the cursor starts on the description,
    // so no typing is swallowed by the read-only code.
    if (m_core->codigo_automatico_activo()) codigo->setFocusPolicy(Qt::NoFocus);

    // Panels over the form: the branches and the article's address.
    auto panel = [this](const QString &nombre, const QString &titulo) {
        auto *p = new QFrame(this);
        p->setObjectName(nombre);
        p->setFrameShape(QFrame::StyledPanel);
        // The panels lie over the form outside its layout. Without a background of their own the
        // fields beneath would show through.
        p->setAutoFillBackground(true);
        auto *pv = new QVBoxLayout(p);
        pv->addWidget(new QLabel(titulo, p));
        p->hide();
        return p;
    };
    m_panelSucursal = panel(QStringLiteral("panel_sucursal"), QStringLiteral("Activo en "));
    m_sucursales = new QListWidget(m_panelSucursal);
    m_sucursales->setObjectName(QStringLiteral("sucursales"));
    static_cast<QVBoxLayout *>(m_panelSucursal->layout())->addWidget(m_sucursales);
    auto *bs = new QHBoxLayout;
    auto *gs = new QPushButton(QStringLiteral("F2:Grabar"), m_panelSucursal);
    gs->setObjectName(QStringLiteral("GrabarSucursal"));
    connect(gs, &QPushButton::clicked, this, &TFNuevoarti::GrabarSucursal);
    auto *ss = new QPushButton(QStringLiteral("Esc:Salir"), m_panelSucursal);
    ss->setObjectName(QStringLiteral("SalirSucursal"));
    // Leaving just hides the panel. The ticks need no undoing, because Sucursal rebuilds the list
    // each time it opens.
    connect(ss, &QPushButton::clicked, m_panelSucursal, &QWidget::hide);
    bs->addWidget(gs);
    bs->addStretch();
    bs->addWidget(ss);
    static_cast<QVBoxLayout *>(m_panelSucursal->layout())->addLayout(bs);
    m_panelSucursal->setGeometry(120, 60, 290, 230);

    m_panelUrl = panel(QStringLiteral("panel_url"), QStringLiteral("URL artículo"));
    auto *url = new QLineEdit(m_panelUrl);
    url->setObjectName(QStringLiteral("ARTI_URL"));
    url->setMaxLength(300);
    vigile_texto(url, QStringLiteral("URL artículo"), 300);
    url->installEventFilter(this);
    connect(url, &QLineEdit::editingFinished, this, [this] {
        if (!m_mostrando) tome(QStringLiteral("ARTI_URL"));
    });
    // The address is not in kCampos, so it is registered here by hand. That is enough for muestre
    // and tome to treat it like the other text fields; tome_todos names it separately, and without
    // a label its messages carry the column name.
    m_tipos.insert(QStringLiteral("ARTI_URL"), QStringLiteral("T"));
    m_campos.insert(QStringLiteral("ARTI_URL"), url);
    static_cast<QVBoxLayout *>(m_panelUrl->layout())->addWidget(url);
    m_panelUrl->setGeometry(40, 150, 450, 70);

    // Two rows of buttons in the panel.
    QHBoxLayout *base = nullptr;
    QFrame *botones = panel_botones(this, &base);
    auto *dos = new QVBoxLayout;
    dos->setSpacing(2);
    auto *fila = new QHBoxLayout, *segunda = new QHBoxLayout;
    dos->addLayout(fila);
    dos->addLayout(segunda);
    base->addLayout(dos);
    auto pon = [this](QHBoxLayout *f, const QString &t, const QString &nombre, const std::function<void()> &hacer) {
        QPushButton *b = boton(f, t, nombre);
        connect(b, &QPushButton::clicked, this, hacer);
    };
    // The captions only announce the keys; keyPressEvent binds them and repeats the same class
    // names. A companion window that is changed here must be changed there too.
    pon(fila, QStringLiteral("F2: Grabar"), QStringLiteral("Grabar"), [this] { Grabar(); });
    pon(fila, QStringLiteral("F6:Unidades"), QStringLiteral("Unidades"), [this] { Companero(QStringLiteral("Tfunidadarticulo")); });
    pon(fila, QStringLiteral("F7:Cod.Barras"), QStringLiteral("Barras"), [this] { Companero(QStringLiteral("Tfcodigosbarrart")); });
    pon(fila, QStringLiteral("F9:Precios"), QStringLiteral("Precios"), [this] { Companero(QStringLiteral("Tfpreciosart")); });
    pon(fila, QStringLiteral("F3:Adicional"), QStringLiteral("Adicional"), [this] { Companero(QStringLiteral("Tfdatosadicart")); });
    fila->addStretch();
    pon(segunda, QStringLiteral("F11:Contabil"), QStringLiteral("Contabil"), [this] { Companero(QStringLiteral("Tfcontabilart")); });
    pon(segunda, QStringLiteral("F12:Ensamble"), QStringLiteral("Ensamble"), [this] { Companero(QStringLiteral("Tfarticulosprod")); });
    pon(segunda, QStringLiteral("S+F6:Sucursal"), QStringLiteral("Sucursal"), [this] { Sucursal(); });
    pon(segunda, QStringLiteral("URL"), QStringLiteral("URL"), [this] { Url(); });
    segunda->addStretch();
    pon(segunda, QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { Salir(); });
    v->addWidget(botones);

    // Wider than the original form: its fields need the room with the program's fonts.
    setFixedSize(780, 470);
    setProperty("tamano_fijo", true);
}

// Refills one combo and keeps the chosen code, not the row number, since new entries may have
// moved the rows. A column whose widget is not a combo is left alone.
void TFNuevoarti::llene(const QString &columna)
{
    auto *cb = qobject_cast<QComboBox *>(m_campos.value(columna));
    if (!cb) return;
    const QString actual = cb->currentData().toString();
    const bool antes = m_mostrando;
    m_mostrando = true;
    cb->clear();
    const auto lea = lista(columna);
    if (lea) {
        // The blank row goes in before the read, so there is a row to select even when the read
        // brings nothing.
        cb->addItem(QString(), QString());
        FbConnection::guarded([&] {
            for (const ParCodigo &p : lea()) cb->addItem(p.nombre.trimmed(), p.codigo.toString().trimmed());
        });
    } else {
        for (const auto &p : fijas(columna)) cb->addItem(p.second, p.first);
    }
    // findData gives -1 for a code that is no longer listed, and max turns that into row 0: the
    // blank row of a database list, or "Activo" for ESAR_COD.
    cb->setCurrentIndex(std::max(0, cb->findData(actual)));
    m_mostrando = antes;
}

// Reads the group from the dataset and not from the group combo, so the group must be stored
// first. tome does that and then calls muestre, which comes here; without a group just the blank
// row remains. The selection is left to muestre.
void TFNuevoarti::llene_subgrupos()
{
    auto *cb = static_cast<QComboBox *>(m_campos.value("SUBG_COD"));
    // muestre calls this while it is painting, so the earlier value is put back at the end.
    // Clearing the flag outright would wake the handlers halfway through the painting.
    const bool antes = m_mostrando;
    m_mostrando = true;
    cb->clear();
    cb->addItem(QString(), QString());
    const QString grupo = m_core->ds().text(QStringLiteral("GRUP_COD")).trimmed();
    if (!grupo.isEmpty())
        FbConnection::guarded([&] {
            for (const ParCodigo &p : ListasCatalogo::subgrupos(grupo, Listas::Orden::Nombre))
                cb->addItem(Listas::rotulo(p, QStringLiteral("  ")).trimmed(), p.codigo.toString().trimmed());
        });
    m_mostrando = antes;
}

// Shows the article, dataset to widgets. The subgroups are loaded before the loop because the loop
// looks for the SUBG_COD code among those rows. With no open dataset the form stays as it is.
void TFNuevoarti::muestre()
{
    ClientDataSet &ds = m_core->ds();
    if (!ds.active()) return;
    m_mostrando = true;
    llene_subgrupos();
    for (auto it = m_campos.cbegin(); it != m_campos.cend(); ++it) {
        const QString &n = it.key();
        const QString tipo = m_tipos.value(n);
        const QVariant v = ds.value(n);
        if (auto *k = qobject_cast<QCheckBox *>(it.value())) {
            // The columns of dias hold numbers, so 1 ticks the box and 0 does not; the others hold
            // letters, so "S" ticks it. A null reads as 0 or as empty text and leaves either kind
            // unticked.
            k->setChecked(dias(n) ? v.toInt() != 0 : v.toString().trimmed() == QLatin1String("S"));
        } else if (auto *cb = qobject_cast<QComboBox *>(it.value())) {
            const int i = cb->findData(v.toString().trimmed());
            cb->setCurrentIndex(i >= 0 ? i : 0);
        } else if (auto *f = qobject_cast<CampoFecha *>(it.value())) {
            f->setDate(v.toDate());
        } else if (auto *e = qobject_cast<QLineEdit *>(it.value())) {
            // A null number shows as an empty field and not as 0. tome relies on the difference:
            // empty text goes back as null, a typed 0 as zero.
            if (tipo == QLatin1String("N") || tipo == QLatin1String("E"))
                e->setText(v.isNull() ? QString() : Digitado::texto_numero(v.toDouble()));
            else
                e->setText(v.toString().trimmed());
        }
    }
    m_mostrando = false;
}

// Converts by the kind of widget, compares with the stored value, and only on a difference writes
// it and repaints. It gives false when the dataset is closed, a number is refused, the row cannot
// be edited or the store fails; an unchanged value counts as success.
bool TFNuevoarti::tome(const QString &columna)
{
    ClientDataSet &ds = m_core->ds();
    if (!ds.active()) return false;
    QWidget *w = m_campos.value(columna);
    const QString tipo = m_tipos.value(columna);
    // The field's name for messages comes from its label, from the check box's own text, or from
    // the column name when there is neither. The colon is cut off below, so "Grupo:" is reported
    // as "Grupo".
    const QString titulo = m_etiquetas.contains(columna) ? static_cast<QLabel *>(m_etiquetas.value(columna))->text()
                                                         : (qobject_cast<QCheckBox *>(w) ? static_cast<QCheckBox *>(w)->text() : columna);
    QString campo = titulo.trimmed();
    if (campo.endsWith(QLatin1Char(':'))) campo.chop(1);
    QVariant nuevo;
    if (auto *k = qobject_cast<QCheckBox *>(w)) {
        nuevo = dias(columna) ? QVariant(k->isChecked() ? 1 : 0) : QVariant(k->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
        const QString c = cb->currentData().toString();
        nuevo = c.isEmpty() ? QVariant() : QVariant(c);
    } else if (auto *f = qobject_cast<CampoFecha *>(w)) {
        nuevo = f->date().isValid() ? QVariant(f->date()) : QVariant();
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        const QString t = e->text().trimmed();
        if (tipo == QLatin1String("N") || tipo == QLatin1String("E")) {
            ValorDigitado d = Digitado::numero(campo, t);
            // Whole-number fields get a second check: for 2.5 the floor is 2, which differs, so a
            // message is set before acepte is asked. For 3 both are equal and the value goes on to
            // be stored as an integer.
            if (d.ok() && tipo == QLatin1String("E") && std::floor(d.valor.toDouble()) != d.valor.toDouble())
                d.mensaje = campo + QStringLiteral(": \"") + t + QStringLiteral("\" no es un número entero.");
            if (!Digitado::acepte(d)) {
                // The field shows the stored value again; the other typed values stay.
                e->setText(ds.value(columna).isNull() ? QString() : Digitado::texto_numero(ds.value(columna).toDouble()));
                e->setFocus();
                return false;
            }
            nuevo = t.isEmpty() ? QVariant() : (tipo == QLatin1String("E") ? QVariant(qint64(d.valor.toDouble())) : d.valor);
        } else {
            nuevo = t.isEmpty() ? QVariant() : QVariant(t);
        }
    }
    const QVariant antes = ds.value(columna);
    // Merely leaving a field must not open the row for change or repaint the form. Null matches
    // just null, and other values are compared as trimmed text, so a stored "AB " equals a typed
    // "AB".
    const bool igual = (antes.isNull() && nuevo.isNull()) || (!antes.isNull() && !nuevo.isNull() && antes.toString().trimmed() == nuevo.toString().trimmed());
    if (igual) return true;
    // A row that is being browsed has to enter edit state before setValue; one already being
    // inserted or edited takes the value directly.
    if (ds.state() == ClientDataSet::Browse && !ds.edit()) return false;
    const bool ok = FbConnection::guarded([&] { ds.setValue(columna, nuevo); });
    // A container starting with "?" is a request to search, not a value: the column is emptied
    // again and the search window opens.
    if (columna == QLatin1String("ARTI_ENVASE") && nuevo.toString().startsWith(QLatin1Char('?'))) {
        ds.setValue(columna, QVariant());
        busque_envase();
    }
    // While tome_todos is running, a repaint would put stored values over fields that are still
    // waiting to be read.
    if (!m_juntando) muestre();
    return ok;
}

bool TFNuevoarti::tome_todos()
{
    // Every field is read before the window shows the article again.
    m_juntando = true;
    bool ok = true;
    for (const Campo &c : kCampos) {
        const QString n = QString::fromLatin1(c.columna);
        // An automatic code is given by the program, so the field's text is not taken as typed
        // input.
        if (n == QLatin1String("ARTI_COD") && m_core->codigo_automatico_activo()) continue;
        // Fields hidden by the settings are skipped. While the window itself is not on screen its
        // children all report not visible, so the second test makes the reading complete in that
        // case.
        if (!m_campos.value(n)->isVisible() && isVisible()) continue;
        if (!(ok = tome(n))) break;
    }
    ok = ok && tome(QStringLiteral("ARTI_URL"));
    m_juntando = false;
    // The flag is already down, so this is the single repaint for the whole form. After a refusal
    // there is none, and what was typed in the other fields stays on view.
    if (ok) muestre();
    return ok;
}

bool TFNuevoarti::Grabar()
{
    // With the branch panel open, F2 saves the branches instead. The result is false because the
    // article itself was not saved.
    if (!m_panelSucursal->isHidden()) {
        GrabarSucursal();
        return false;
    }
    if (!tome_todos()) return false;
    const bool hecho = m_core->grabe_y_publique();
    // Repainted on success and on failure alike, so the form shows whatever state the core left in
    // the dataset.
    muestre();
    // The cursor goes to the first field that can be typed in: the description when the code is
    // automatic and takes no focus, otherwise the code.
    if (hecho) m_campos.value(m_core->codigo_automatico_activo() ? "ARTI_DES" : "ARTI_COD")->setFocus();
    return hecho;
}

bool TFNuevoarti::Companero(const QString &clase)
{
    if (!tome_todos()) return false;
    if (clase == QLatin1String("Tfarticulosprod") && !fdm->valide_acceso(QStringLiteral("INVENTARIO"), 53)) {
        // A refused composition leaves the article as it is typed.
        dialogs().info(kAcceso);
        return false;
    }
    const bool hecho = m_core->prepare_companero();
    muestre();
    if (!hecho) return false;
    ClientDataSet &ds = m_core->ds();
    // The code must be in fdm before abra runs: Tfpreciosart, for one, reads it in its constructor
    // and clears it there.
    fdm->articulo_precios = m_core->ultimo_codigo();
    if (clase == QLatin1String("Tfcontabilart")) {
        fdm->grupo_consulta = ds.text(QStringLiteral("GRUP_COD")).trimmed();
        fdm->tarifa_consulta = ds.text(QStringLiteral("TAIV_COD")).trimmed();
    }
    // The callback may come after this window has been destroyed. The QPointer is null by then and
    // the call is dropped.
    abra(clase, this, hija([self = QPointer<TFNuevoarti>(this)] {
             if (self) self->activada();
         }));
    return true;
}

// The lists are refilled first because a catalog window may have added entries, and muestre at the
// end must find their codes. Subgroups are not listed here, since muestre reloads them.
void TFNuevoarti::activada()
{
    for (const QString &c : {QStringLiteral("GRUP_COD"), QStringLiteral("MARC_COD"), QStringLiteral("FABR_COD"), QStringLiteral("TAIV_COD")})
        llene(c);
    m_core->reabra();
    // A choice is taken once the search window is gone, and then cleared; left in fdm, it would
    // overwrite the container on the next activation.
    if (!m_busqueda && !fdm->articulo_seleccionado.isEmpty()) {
        m_core->tome_envase(fdm->articulo_seleccionado);
        fdm->articulo_seleccionado.clear();
    }
    muestre();
}

void TFNuevoarti::busque_envase()
{
    // One search window at a time. m_busqueda is a QPointer, so it empties itself when that window
    // is destroyed and a new search can open.
    if (m_busqueda) return;
    m_busqueda = abra(QStringLiteral("TFBuscarti"), this, hija([self = QPointer<TFNuevoarti>(this)] {
                          if (self) self->activada();
                      }));
}

void TFNuevoarti::Sucursal()
{
    m_sucursales->clear();
    const QList<int> activas = m_core->sucursales();
    FbConnection::guarded([&] {
        for (const ParCodigo &p : Listas::sucursales(Listas::Orden::Nombre)) {
            auto *i = new QListWidgetItem(p.nombre, m_sucursales);
            // The row shows the name, so the branch id travels in UserRole, where GrabarSucursal
            // reads it.
            i->setData(Qt::UserRole, p.codigo.toInt());
            i->setCheckState(activas.contains(p.codigo.toInt()) ? Qt::Checked : Qt::Unchecked);
        }
    });
    m_panelSucursal->show();
    m_panelSucursal->raise();
    m_sucursales->setFocus();
}

void TFNuevoarti::GrabarSucursal()
{
    QList<int> ids;
    for (int i = 0; i < m_sucursales->count(); ++i)
        if (m_sucursales->item(i)->checkState() == Qt::Checked) ids << m_sucursales->item(i)->data(Qt::UserRole).toInt();
    // Hands over the complete set of ticked ids, which is empty when nothing is ticked. If the
    // core refuses, the panel stays open with its ticks for another try.
    if (m_core->grabe_sucursales(ids)) m_panelSucursal->hide();
}

void TFNuevoarti::Url()
{
    m_panelUrl->show();
    m_panelUrl->raise();
    m_campos.value("ARTI_URL")->setFocus();
}

// Leaves in two steps: with a panel open it closes the panels and stays, otherwise it drops the
// changes and closes the window. A typed address is stored before its panel goes; branch ticks are
// not.
void TFNuevoarti::Salir()
{
    if (!m_panelSucursal->isHidden() || !m_panelUrl->isHidden()) {
        if (!m_panelUrl->isHidden()) tome(QStringLiteral("ARTI_URL"));
        m_panelSucursal->hide();
        m_panelUrl->hide();
        return;
    }
    ClientDataSet &ds = m_core->ds();
    if (ds.active()) {
        // First the row being edited is abandoned, then the changes already posted but still
        // pending.
        ds.cancel();
        ds.cancelUpdates();
    }
    cierre(this);
}

void TFNuevoarti::keyPressEvent(QKeyEvent *e)
{
    // Shift+F6 has to be tested before the next line, which hands keys with modifiers to the base
    // class.
    if (e->key() == Qt::Key_F6 && e->modifiers() == Qt::ShiftModifier) {
        Sucursal();
        return;
    }
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F2: Grabar(); return;
    case Qt::Key_F6: Companero(QStringLiteral("Tfunidadarticulo")); return;
    case Qt::Key_F7: Companero(QStringLiteral("Tfcodigosbarrart")); return;
    case Qt::Key_F9: Companero(QStringLiteral("Tfpreciosart")); return;
    case Qt::Key_F3: Companero(QStringLiteral("Tfdatosadicart")); return;
    case Qt::Key_F11: Companero(QStringLiteral("Tfcontabilart")); return;
    case Qt::Key_F12: Companero(QStringLiteral("Tfarticulosprod")); return;
    case Qt::Key_Escape: Salir(); return;
    default: QWidget::keyPressEvent(e);
    }
}

bool TFNuevoarti::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Enter moves to the next field (after the typed value is taken).
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && sin_modificadores(k->modifiers())) {
            // The filter swallows Enter, so the line edit does not finish by itself here; the
            // value is taken explicitly before the panel is hidden.
            if (o == m_campos.value("ARTI_URL")) {
                tome(QStringLiteral("ARTI_URL"));
                m_panelUrl->hide();
                return true;
            }
            // Moving the focus makes the field being left emit editingFinished, and that is what
            // stores its value.
            focusNextChild();
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonDblClick && o == m_campos.value("ARTI_ENVASE")) {
        busque_envase();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void TFNuevoarti::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The MDI frame is looked for on showing, when the window may already have been placed in one.
    // Showing can happen many times, so m_enMarco keeps the connection single; a second one would
    // run activada twice per activation.
    if (auto *marco = qobject_cast<QMdiSubWindow *>(parentWidget()); marco && !m_enMarco) {
        m_enMarco = true;
        connect(marco, &QMdiSubWindow::aboutToActivate, this, &TFNuevoarti::activada);
    }
    enfoque_inicial(this);
}
