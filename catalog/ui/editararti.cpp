/*
 * Builds and drives a window that shows one article and lets the user edit it. A field table
 * generates the widgets; cargue() reads an article through m_core, muestre() copies the dataset
 * into the widgets, and tome() copies them back before m_core saves. Combo boxes work by position,
 * so the code list in m_opciones must always match the items of its combo. Edits stay in the
 * widgets until tome(), and cambios() finds them by comparing widgets with the dataset. Side
 * windows receive their article through shared fields of fdm, set just before they open.
 */
#include "catalog/ui/editararti.h"
#include "platform/campodigitado.h"
#include "catalog/listascatalogo.h"

#include "catalog/dmart.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Casilla makes a check box, Opcion a combo box, and the others a line edit. Texto and Numero are
// built alike: tome() decides whether to parse a number from the dataset's field type, not from
// this value.
enum class Tipo { Texto, Numero, Casilla, Opcion, Fecha };
// Principal fields share the window's main grid, three to a row. The other places are overlay
// panels with one field per row, and their integer values are the keys of the panel and row tables
// in construya().
enum class Lugar { Principal, Medicamento, Url, Espec };
struct Campo
{
    // The name serves as dataset field, widget object name and key in m_campos and m_opciones, so
    // the three stay linked by this one string.
    const char *nombre, *titulo;
    Tipo tipo;
    // Maximum length of a line edit; 0 leaves Qt's default. Check boxes and combo boxes ignore it,
    // and dates are set to 10 characters whatever it says.
    int largo;
    Lugar lugar = Lugar::Principal;
    // A read-only field is shown by muestre() but skipped by tome() and cambios(), so it can
    // neither be written nor count as an edit.
    bool soloLectura = false;
};
// Fields of the main panel and of the side panels, in their order.
const Campo kCampos[] = {
    {"ARTI_DES", "Descripción:", Tipo::Texto, 100},
    {"ARTI_UNIDAD", "Unidad ppal.:", Tipo::Texto, 10},
    {"ARTI_DESCORTA", "Desc.Corta:", Tipo::Texto, 40},
    {"ARTI_ENVASE", "Envase:", Tipo::Texto, 20},
    {"GRUP_COD", "Grupo:", Tipo::Opcion, 0},
    {"SUBG_COD", "Subgrupo:", Tipo::Opcion, 0},
    {"MARC_COD", "Marca:", Tipo::Opcion, 0},
    {"FABR_COD", "Fabricante", Tipo::Opcion, 0},
    {"TAIV_COD", "I.V.A.:", Tipo::Opcion, 0},
    {"ESAR_COD", "Estado :", Tipo::Opcion, 0},
    {"ARTI_EXIST", "Existencias:", Tipo::Opcion, 0},
    {"ARTI_FECHA", "Fecha actualización:", Tipo::Fecha, 0, Lugar::Principal, true},
    {"ARTI_INALC", "I.N.C.:", Tipo::Numero, 0},
    {"ARTI_CONSUMO", "Estampilla:", Tipo::Numero, 0},
    {"ARTI_PORCARAN", "Arancel (%):", Tipo::Numero, 0},
    {"ARTI_POSARANCEL", "Posición:", Tipo::Texto, 20},
    {"ARTI_FOMENTO", "Fomento(%):", Tipo::Numero, 0},
    {"ARTI_IMPUP", "Imp.Ultraproc.(%):", Tipo::Numero, 0},
    {"ARTI_IMPBA", "Imp.Beb.Azuc:", Tipo::Numero, 0},
    {"ARTI_VALORBONO", "Valor bono:", Tipo::Numero, 0},
    {"ARTI_MERMAPOR", "Porc.:", Tipo::Numero, 0},
    {"ARTI_MAX", "Máximo:", Tipo::Numero, 0},
    {"ARTI_MIN", "Mínimo:", Tipo::Numero, 0},
    {"ARTI_MINDIAS", "Min. Dias", Tipo::Numero, 0},
    {"ARTI_MAXDIAS", "Máx. Dias", Tipo::Numero, 0},
    {"ARTI_DIAS", "Días disponibilidad:", Tipo::Numero, 0},
    {"ARTI_DIANALIS", "Días análisis:", Tipo::Numero, 0},
    {"ARTI_NIVINS", "Nivel Inspección:", Tipo::Opcion, 0},
    {"ARTI_DESVAR", "Descripción variable:", Tipo::Casilla, 0},
    {"ARTI_RESUNI", "Resaltar", Tipo::Casilla, 0},
    {"ARTI_DEC2799", "Decreto 2799", Tipo::Casilla, 0},
    {"ARTI_UNIPVTA", "Vender en unidad Ppal", Tipo::Casilla, 0},
    {"ARTI_ISVTA", "Calc.Venta", Tipo::Casilla, 0},
    {"ARTI_EVEXIS", "Obliga validar existencia", Tipo::Casilla, 0},
    {"ARTI_TERCERO", "Constituye ingreso terceros", Tipo::Casilla, 0},
    {"ARTI_IMPLABF", "Imprimir label en factura", Tipo::Casilla, 0},
    {"ARTI_MERMAENT", "Merma almacenamiento", Tipo::Casilla, 0},
    {"ARTI_INVIMA", "Cód. INVIMA:", Tipo::Texto, 40, Lugar::Medicamento},
    {"ARTI_INVIMAV", "Vence:", Tipo::Fecha, 0, Lugar::Medicamento},
    {"ARTI_CUM", "Cód. C.U.M.:", Tipo::Texto, 40, Lugar::Medicamento},
    {"ARTI_IUM", "Cód. I.U.M.:", Tipo::Texto, 40, Lugar::Medicamento},
    {"ARTI_CODATC", "Cód. A.T.C.:", Tipo::Texto, 20, Lugar::Medicamento},
    {"ARTI_NIVRIES", "Nivel riesgo:", Tipo::Opcion, 0, Lugar::Medicamento},
    {"ARTI_INVRIES", "Riesgo Invima", Tipo::Texto, 40, Lugar::Medicamento},
    {"ARTI_MEDCONTR", "Med. controlado", Tipo::Casilla, 0, Lugar::Medicamento},
    {"ARTI_MEDREGUL", "Med. regulado", Tipo::Casilla, 0, Lugar::Medicamento},
    {"ARTI_VRREGUL", "Vr. regulado:", Tipo::Numero, 0, Lugar::Medicamento},
    {"ARTI_URL", "URL:", Tipo::Texto, 300, Lugar::Url},
    {"ARTI_GENORDPED", "Generar orden producción en pedido", Tipo::Casilla, 0, Lugar::Espec},
};
// The catalog window of a lookup's button, and the access it asks (module empty: the article
// windows' running module; option -1: none).
struct Catalogo
{
    const char *campo, *clase, *modulo;
    // Zero is a real option and is checked: TAIV_COD asks for option 0 of the module given by
    // m_core. Only a negative number, as for ARTI_NIVINS, skips the check.
    int opcion;
};
const Catalogo kCatalogos[] = {
    {"GRUP_COD", "TFGrupinve", "INVENTARIO", 130}, {"MARC_COD", "TFMarcas", "INVENTARIO", 131},
    {"FABR_COD", "Tffabricante", "INVENTARIO", 131}, {"TAIV_COD", "Tftarifiva", "", 0},
    {"ARTI_NIVINS", "Tfnivelinsp", "", -1},
};
// Used both to show dates and to parse them. If the two directions differed, a date shown by
// muestre() could be refused by tome() without having been touched.
const char *const kFormatoFecha = "yyyy/MM/dd";
QString conf(const char *m, const char *c, const char *p)
{
    return fdm->configuracion(QString::fromUtf8(m), QString::fromUtf8(c), QString::fromUtf8(p));
}
const QString kAcceso = QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.");
} // namespace

TFEditararti::TFEditararti(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFEditararti"));
    setWindowTitle(QStringLiteral("Consultar/Modificar artículo"));
    fdm->ConfigurarProviders(this);
    construya();
    m_codigo->setText(fdm->articulo_seleccionado);
    // Cleared once copied, because activada() takes a non-empty value here as a container article
    // chosen in the search.
    fdm->articulo_seleccionado.clear();
    // Reaches only the children that exist now, so it must follow construya(). The filter is what
    // gives the window its function keys while a field has the focus.
    for (QWidget *w : findChildren<QWidget *>()) w->installEventFilter(this);
    cargue(m_codigo->text());
}

TFEditararti::~TFEditararti() = default;

void TFEditararti::construya()
{
    auto *lay = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    m_codigo = new QLineEdit(this);
    m_codigo->setObjectName(QStringLiteral("codigo"));
    m_codigo->setMaxLength(40);
    g->addWidget(new QLabel(QStringLiteral("Código:"), this), 0, 0);
    g->addWidget(m_codigo, 0, 1);
    connect(m_codigo, &QLineEdit::editingFinished, this, [this] {
        // The signal also comes when focus merely leaves the field, so an unchanged code must not
        // trigger a reload. The m_cargando test keeps the handler quiet while an article is being
        // loaded.
        if (m_cargando || m_codigo->text().trimmed() == m_core.codigo()) return;
        // Copied before resuelva_cambios(), which may call muestre() and overwrite the field with
        // the old code.
        const QString nuevo = m_codigo->text();
        if (!resuelva_cambios()) {
            // The user cancelled or the save failed: the old article stays loaded, so its code
            // goes back into the field.
            m_codigo->setText(m_core.codigo());
            return;
        }
        if (!cargue(nuevo)) {
            m_codigo->setText(m_core.codigo());
            devuelva_teclado(m_codigo);
        }
    });

    // Coded choices: the lookups read from the database, and the fixed ones.
    // Groups show "code name"; the others their name (the rates their code, rate and name).
    m_listas.insert("GRUP_COD", [] {
        ParesCodigo l = ListasCatalogo::grupos();
        for (ParCodigo &p : l) p.nombre = Listas::rotulo(p, QStringLiteral(" "));
        return l;
    });
    m_listas.insert("MARC_COD", [] { return ListasCatalogo::marcas(); });
    m_listas.insert("FABR_COD", [] { return ListasCatalogo::fabricantes(); });
    m_listas.insert("TAIV_COD", [] { return ListasCatalogo::tarifas_iva(); });
    // Stores the codes under the field's name and returns the captions in the same order, so one
    // index serves both. In ESAR_COD, index 2 is the code "I" and the caption "Inactivo".
    auto fija = [this](const QString &campo, const QList<QPair<QString, QString>> &pares) {
        QStringList cods, textos;
        for (const auto &p : pares) {
            cods << p.first;
            textos << p.second;
        }
        m_opciones.insert(campo, cods);
        return textos;
    };
    QHash<QString, QStringList> textos;
    textos.insert("ESAR_COD", fija("ESAR_COD", {{"A", "Activo"}, {"N", "No Vender"}, {"I", "Inactivo"}, {"K", "No Comprar"}, {"B", "Backorder"}}));
    textos.insert("ARTI_EXIST", fija("ARTI_EXIST", {{"N", "Ninguno"}, {"B", "Bodega"}, {"L", "Lotes"}, {"S", "Seriales"}, {"T", "Tercero"}}));
    textos.insert("ARTI_NIVRIES", fija("ARTI_NIVRIES", {{"", ""}, {"1", "I Bajo riesgo"}, {"2", "IIA Riesgo moderado"}, {"3", "IIB Alto riesgo"},
                                                        {"4", "III Muy alto riesgo"}, {"5", "No Aplica"}}));
    // A blank entry comes before the letters A to R, which makes 19 items. Index 0 therefore means
    // no level, and tome() stores it as null.
    QList<QPair<QString, QString>> niveles{{"", ""}};
    for (char c = 'A'; c <= 'R'; ++c) niveles.append({QString(QChar(c)), QString(QChar(c))});
    textos.insert("ARTI_NIVINS", fija("ARTI_NIVINS", niveles));
    // Subgroups depend on the chosen group, so the list starts with just the blank entry and
    // llene_subgrupos() fills it later.
    m_opciones.insert("SUBG_COD", {QString()});
    textos.insert("SUBG_COD", {QString()});

    auto panel = [this](const QString &nombre, const QString &titulo) {
        auto *p = new QFrame(this);
        p->setObjectName(nombre);
        p->setFrameShape(QFrame::StyledPanel);
        p->setStyleSheet(QStringLiteral("QFrame#%1 { background: #fff8dc; }").arg(nombre));
        auto *gp = new QGridLayout(p);
        gp->addWidget(new QLabel(titulo, p), 0, 0, 1, 4);
        // Hidden explicitly so that it does not appear together with the window. Its later show()
        // sends the Show event on which eventFilter() places it.
        p->hide();
        return p;
    };
    m_panelMedicamento = panel(QStringLiteral("panel_medicamento"), QStringLiteral("Medicamento"));
    m_panelUrl = panel(QStringLiteral("panel_url"), QStringLiteral("URL"));
    m_panelEspec = panel(QStringLiteral("panel_especificaciones"), QStringLiteral("Espec."));
    QHash<int, QFrame *> paneles{{int(Lugar::Medicamento), m_panelMedicamento}, {int(Lugar::Url), m_panelUrl}, {int(Lugar::Espec), m_panelEspec}};
    // Row 0 of each panel holds its title, so fields start at row 1. After the loop each counter
    // is the first free row, where the panel's closing button or table goes.
    QHash<int, int> filas{{int(Lugar::Medicamento), 1}, {int(Lugar::Url), 1}, {int(Lugar::Espec), 1}};
    int fila = 1, col = 0;
    for (const Campo &c : kCampos) {
        const QString n = QString::fromLatin1(c.nombre);
        const bool principal = c.lugar == Lugar::Principal;
        QWidget *padre = principal ? static_cast<QWidget *>(this) : paneles.value(int(c.lugar));
        auto *destino = principal ? g : static_cast<QGridLayout *>(padre->layout());
        QWidget *w = nullptr;
        if (c.tipo == Tipo::Casilla) {
            w = new QCheckBox(QString::fromUtf8(c.titulo), padre);
        } else if (c.tipo == Tipo::Opcion) {
            auto *cb = new QComboBox(padre);
            // Lists read from the database have no entry in textos and start empty here;
            // llene_lista() fills them after the loop, when their combos are in m_campos.
            cb->addItems(textos.value(n));
            w = cb;
        } else {
            auto *e = new QLineEdit(padre);
            if (c.largo > 0) e->setMaxLength(c.largo);
            if (c.tipo == Tipo::Fecha) {
                // Ten characters is exactly the length of yyyy/MM/dd.
                e->setMaxLength(10);
                e->setPlaceholderText(QStringLiteral("aaaa/mm/dd"));
            }
            e->setReadOnly(c.soloLectura);
            // Keeps the field out of the path that Enter and Tab follow through the window.
            if (c.soloLectura) e->setFocusPolicy(Qt::NoFocus);
            w = e;
        }
        w->setObjectName(n);
        m_campos.insert(n, w);
        if (c.soloLectura) m_soloLectura.insert(n);
        if (c.tipo == Tipo::Fecha) m_fechas.insert(n);
        const int f = principal ? fila : filas[int(c.lugar)]++;
        const int k = principal ? col : 0;
        // A check box carries its own caption, so it gets no label and its first grid column stays
        // empty.
        if (c.tipo != Tipo::Casilla) {
            auto *etiqueta = new QLabel(QString::fromUtf8(c.titulo), padre);
            // This name is how muestra() finds the label again to hide it together with its field.
            etiqueta->setObjectName(QStringLiteral("etiqueta_") + n);
            destino->addWidget(etiqueta, f, k);
        }
        // A lookup with a catalog window gets its button beside it.
        QWidget *celda = w;
        for (const Catalogo &cat : kCatalogos) {
            if (n != QLatin1String(cat.campo)) continue;
            celda = new QWidget(padre);
            auto *h = new QHBoxLayout(celda);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(2);
            // The field moves into the small cell that also holds the button, and from here on its
            // parent is that cell, not the panel.
            w->setParent(celda);
            h->addWidget(w, 1);
            auto *b = new QToolButton(celda);
            b->setText(QStringLiteral("..."));
            b->setObjectName(QStringLiteral("catalogo_") + n);
            b->setFocusPolicy(Qt::NoFocus);
            const QString clase = QString::fromLatin1(cat.clase);
            b->setToolTip(clase);
            b->setEnabled(Ventanas::disponible(clase)); // a catalog not built yet stays off
            const QString modulo = QString::fromLatin1(cat.modulo);
            const int opcion = cat.opcion;
            connect(b, &QToolButton::clicked, this, [this, clase, modulo, opcion] { abra_catalogo(clase, modulo, opcion); });
            h->addWidget(b);
        }
        destino->addWidget(celda, f, k + 1);
        if (principal) {
            // Each field takes two columns, label and widget. The first three fields use columns
            // 0, 2 and 4 of row 1; col then reaches 6, and the fourth, ARTI_ENVASE, starts row 2.
            col += 2;
            if (col >= 6) {
                col = 0;
                ++fila;
            }
        }
    }
    for (const auto &campo : m_listas.keys()) llene_lista(campo);

    // "Generar bono de pago" beside the bonus value: ticked while the article has a bonus.
    m_bono = new QCheckBox(QStringLiteral("Generar bono de pago"), this);
    m_bono->setObjectName(QStringLiteral("generar_bono"));
    g->addWidget(m_bono, fila + 1, 0, 1, 2);
    // Connected to clicked, which only the user causes. The setChecked() in muestre() does not
    // emit it, so showing an article never changes its bonus value.
    connect(m_bono, &QCheckBox::clicked, this, [this](bool si) {
        auto *valor = static_cast<QLineEdit *>(m_campos.value("ARTI_VALORBONO"));
        const QString t = valor->text().trimmed();
        // Unticking empties the value. Ticking fills in the configured default only when the value
        // is empty or zero: "0" is replaced, while "5000" stays.
        if (!si) valor->clear();
        else if (t.isEmpty() || t.toDouble() == 0)
            valor->setText(conf("FACTURACION", "ARTICULOS", "VALOR PREDETERMINADO DEL BONO DE PAGO FACTURADO"));
    });

    auto *bMed = new QPushButton(QStringLiteral(" Continua"), m_panelMedicamento);
    bMed->setObjectName(QStringLiteral("Continua"));
    static_cast<QGridLayout *>(m_panelMedicamento->layout())->addWidget(bMed, filas[int(Lugar::Medicamento)], 1);
    connect(bMed, &QPushButton::clicked, m_panelMedicamento, &QWidget::hide);
    auto *bUrl = new QPushButton(QStringLiteral("Continuar"), m_panelUrl);
    bUrl->setObjectName(QStringLiteral("ContinuarUrl"));
    static_cast<QGridLayout *>(m_panelUrl->layout())->addWidget(bUrl, filas[int(Lugar::Url)], 1);
    connect(bUrl, &QPushButton::clicked, m_panelUrl, &QWidget::hide);
    construya_especificaciones(filas[int(Lugar::Espec)]);

    // The subgroups follow the group.
    auto *grupo = static_cast<QComboBox *>(m_campos.value("GRUP_COD"));
    // This signal also comes when muestre() changes the group from code, and that is what lists
    // the right subgroups before SUBG_COD is set.
    connect(grupo, &QComboBox::currentIndexChanged, this, [this] { llene_subgrupos(); });

    // A new VAT rate warns about documents already made and may carry the VAT-included prices.
    auto *iva = static_cast<QComboBox *>(m_campos.value("TAIV_COD"));
    // Connected to activated, which reports choices made by the user and not the index set by
    // muestre().
    connect(iva, &QComboBox::activated, this, [this, iva](int i) {
        const ClientDataSet &ds = m_core.CArticulo();
        // Choosing the same rate again also sends the signal, so the choice is compared with the
        // dataset's rate, and going back to that rate asks nothing.
        if (!ds.active() || m_opciones.value("TAIV_COD").value(i) == ds.text(QStringLiteral("TAIV_COD")).trimmed()) return;
        if (m_core.tiene_movimiento())
            dialogs().warning(QStringLiteral("Advertencia. El artículo ya tiene movimientos. Los documentos previos no se "
                                             "actualizarán con este cambio."));
        if (dialogs().yesNo(QStringLiteral("Desea actualizar los precios que tengan IVA incluído?"), false))
            m_core.marque_cambio_precio_iva();
        iva->setFocus();
    });

    // The container article: "?" or a double-click opens the search; any other code must exist.
    auto *envase = static_cast<QLineEdit *>(m_campos.value("ARTI_ENVASE"));
    connect(envase, &QLineEdit::editingFinished, this, [this, envase] {
        const QString t = envase->text().trimmed();
        if (m_cargando || t.isEmpty()) return;
        if (t.startsWith(QLatin1Char('?'))) {
            // The "?" is a request and not a code, so the dataset's value is put back before the
            // search opens. If the search is left without a choice, that value remains.
            envase->setText(m_core.CArticulo().text(QStringLiteral("ARTI_ENVASE")).trimmed());
            busque_envase();
        } else if (fdmart && !fdmart->existe_articulo(t)) {
            dialogs().info(QStringLiteral("No se encontró el articulo ") + t);
            // An unknown code is removed, so it cannot reach the dataset as a container.
            envase->clear();
        }
    });

    // Visibility by configuration.
    auto muestra = [this](const char *campo, bool on) {
        QWidget *w = m_campos.value(QString::fromLatin1(campo));
        // Hiding affects only the display: the field remains in m_campos and is still loaded,
        // compared and saved with the rest.
        w->setVisible(on);
        // Searches from the field's parent, which suits fields without a catalog button. A field
        // with a button has its cell as parent, while its label stays outside that cell.
        if (auto *lab = w->parentWidget()->findChild<QLabel *>(QStringLiteral("etiqueta_") + QString::fromLatin1(campo))) lab->setVisible(on);
    };
    muestra("ARTI_ENVASE", conf("INVENTARIO", "ARTICULOS", "CONTROLAR INVENTARIO DE ENVASES ASOCIADOS A ARTICULOS DEL INVENTARIO") == QLatin1String("SI"));
    muestra("ARTI_DEC2799", conf("FACTURACION", "FACTURAS", "DESCONTAR IVA DE PRODUCTOS DECRETO 2799") == QLatin1String("SI"));
    muestra("ARTI_EVEXIS", conf("FACTURACION", "PEDIDOS", "AGRUPAR PEDIDOS POR EVENTO") == QLatin1String("SI"));
    const bool bonos = conf("FACTURACION", "ARTICULOS", "PERMITIR GENERAR BONOS DE PAGO AL FACTURAR ARTICULOS SELECCIONADOS") == QLatin1String("SI");
    muestra("ARTI_VALORBONO", bonos);
    m_bono->setVisible(bonos);
    const bool invima = conf("INVENTARIO", "ARTICULOS", "PREGUNTAR CODIGO INVIMA PARA CADA ARTICULO") == QLatin1String("SI");
    muestra("ARTI_INVIMA", invima);
    muestra("ARTI_INVIMAV", invima);

    m_auditoria = new QLabel(this);
    m_auditoria->setObjectName(QStringLiteral("auditoria"));
    g->addWidget(new QLabel(QStringLiteral("Ult.modificación:"), this), 0, 2);
    g->addWidget(m_auditoria, 0, 3, 1, 3);
    lay->addLayout(g);
    // Creates the warehouse, branch and quick search frames, so it must run before the list below
    // is filled. eventFilter() recognises the panels to place by that list.
    construya_paneles(lay);
    // The panels show over the main panel, not in its layout.
    for (QFrame *p : {m_panelMedicamento, m_panelUrl, m_panelEspec, m_panelBodegas, m_panelSucursales, m_panelRapida}) m_paneles << p;
    lay->addStretch(1);

    // The panels and the side windows of the article that have no function key of their own.
    auto *lado = new QHBoxLayout;
    struct L
    {
        const char *texto, *nombre, *clase;
        int tecla;
        Qt::KeyboardModifiers mods;
    };
    const L ls[] = {{"Medicamento", "Medicamento", "", 0, Qt::NoModifier},
                    {"Espec.", "Espec", "", 0, Qt::NoModifier},
                    {"URL", "URL", "", 0, Qt::NoModifier},
                    {"Alertas", "Alertas", "Tfalertas", 0, Qt::NoModifier},
                    {"Documtos", "Documtos", "Tfdocsarti", 0, Qt::NoModifier},
                    {"Preparación", "Preparacion", "Tfarticulococi", 0, Qt::NoModifier},
                    {"S+F5:Equivale", "Equivale", "Tfequivaleart", Qt::Key_F5, Qt::ShiftModifier},
                    {"S+F6:Sucursal", "Sucursal", "", Qt::Key_F6, Qt::ShiftModifier},
                    {"S+F8:Bodega", "Bodega", "", Qt::Key_F8, Qt::ShiftModifier}};
    // A row with a key replays that key, and a row with only a class opens its window through
    // abra_lado(). Rows with neither, such as "Espec", are connected by name after the loop.
    for (const L &l : ls) {
        auto *b = new QPushButton(QString::fromUtf8(l.texto), this);
        b->setObjectName(QString::fromLatin1(l.nombre));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        lado->addWidget(b);
        const QString clase = QString::fromLatin1(l.clase);
        const int t = l.tecla;
        const Qt::KeyboardModifiers m = l.mods;
        if (t != 0) {
            connect(b, &QPushButton::clicked, this, [this, t, m] {
                // A click goes through keyPressEvent() as if the key had been pressed, so the
                // button and the key share one path with the same checks.
                QKeyEvent k(QEvent::KeyPress, t, m);
                keyPressEvent(&k);
            });
        } else if (!clase.isEmpty()) {
            connect(b, &QPushButton::clicked, this, [this, clase] { abra_lado(clase); });
        }
        // Applies to rows with a key too, so "Equivale" is greyed out when its window is not
        // available.
        if (!clase.isEmpty()) b->setEnabled(Ventanas::disponible(clase)); // windows not built yet stay off
    }
    // These three are looked up by object name, so the names in the table above must match the
    // strings used here.
    connect(findChild<QPushButton *>(QStringLiteral("Medicamento")), &QPushButton::clicked, m_panelMedicamento, &QWidget::show);
    connect(findChild<QPushButton *>(QStringLiteral("Espec")), &QPushButton::clicked, this, &TFEditararti::muestre_especificaciones);
    connect(findChild<QPushButton *>(QStringLiteral("URL")), &QPushButton::clicked, this, [this] {
        m_panelUrl->show();
        m_campos.value("ARTI_URL")->setFocus();
    });
    lado->addStretch(1);
    lay->addLayout(lado);

    QHBoxLayout *f = nullptr;
    QFrame *botones = Ventanas::panel_botones(this, &f);
    struct B
    {
        const char *texto, *nombre;
        int tecla;
    };
    const B bs[] = {{"F2: Grabar", "Grabar", Qt::Key_F2},        {"F3:Adicional", "Adicional", Qt::Key_F3},
                    {"F4:Anterior", "Anterior", Qt::Key_F4},     {"F5:Siguiente", "Siguiente", Qt::Key_F5},
                    {"F6:Unidades", "Unidades", Qt::Key_F6},     {"F7:Cod.Barras", "Barras", Qt::Key_F7},
                    {"F8:Existencia", "Existencia", Qt::Key_F8}, {"F9:Precios", "Precios", Qt::Key_F9},
                    {"F11:Contabil", "Contabil", Qt::Key_F11},   {"F12:Ensamble", "Ensamble", Qt::Key_F12},
                    {"Esc:Salir", "Salir", Qt::Key_Escape}};
    for (const B &b : bs) {
        auto *p = Ventanas::boton(f, QString::fromUtf8(b.texto), QString::fromLatin1(b.nombre));
        const int t = b.tecla;
        // The key is captured by value, because the handler runs long after the loop variable is
        // gone.
        connect(p, &QPushButton::clicked, this, [this, t] {
            QKeyEvent k(QEvent::KeyPress, t, Qt::NoModifier);
            keyPressEvent(&k);
        });
    }
    lay->addWidget(botones);
    // The size is the larger of the hint and the minimum in each direction: a hint of 700 by 400
    // gives 700 by 433.
    setFixedSize(sizeHint().expandedTo(QSize(545, 433)));
}

// Receives the first free row under the panel's own fields. With one field in row 1 that is row 2,
// so the table goes in row 2 and the buttons in row 3.
void TFEditararti::construya_especificaciones(int fila)
{
    auto *g = static_cast<QGridLayout *>(m_panelEspec->layout());
    m_especificaciones = new QTableWidget(0, 4, m_panelEspec);
    m_especificaciones->setObjectName(QStringLiteral("especificaciones"));
    m_especificaciones->setHorizontalHeaderLabels(
        {QStringLiteral("#"), QStringLiteral("Nombre"), QStringLiteral("Tipo"), QStringLiteral("Opciones (separar por comas)")});
    m_especificaciones->verticalHeader()->hide();
    m_especificaciones->horizontalHeader()->setStretchLastSection(true);
    m_especificaciones->setColumnWidth(0, 35);
    m_especificaciones->setColumnWidth(1, 160);
    m_especificaciones->setMinimumHeight(120);
    g->addWidget(m_especificaciones, fila, 0, 1, 4);
    auto boton = [this, g, fila](const QString &texto, const QString &nombre, int c) {
        auto *b = new QPushButton(texto, m_panelEspec);
        b->setObjectName(nombre);
        b->setAutoDefault(false);
        g->addWidget(b, fila + 1, c);
        return b;
    };
    connect(boton(QStringLiteral("Agregar"), QStringLiteral("AgregarEspec"), 0), &QPushButton::clicked, this, [this] {
        TEditararti::Especificacion e;
        // Numbers only go up while the panel is open. With items 1 to 3, removing the third and
        // adding another gives number 4, not 3 again.
        e.item = ++m_itemEspec;
        agregue_especificacion(e);
        m_especificaciones->setCurrentCell(m_especificaciones->rowCount() - 1, 1);
        m_especificaciones->setFocus();
    });
    connect(boton(QStringLiteral("Quitar"), QStringLiteral("QuitarEspec"), 1), &QPushButton::clicked, this, [this] {
        // The current row is -1 when nothing is selected, and then nothing is removed.
        if (m_especificaciones->currentRow() >= 0) m_especificaciones->removeRow(m_especificaciones->currentRow());
    });
    connect(boton(QStringLiteral("Continuar"), QStringLiteral("ContinuarEspec"), 3), &QPushButton::clicked, this, [this] {
        // The rows are saved here on their own and not by Grabar(). If the save is refused the
        // panel stays open with the rows as typed.
        if (m_core.grabe_especificaciones(especificaciones())) m_panelEspec->hide();
    });
}

// Adds one row for a specification, stored or new. especificaciones() reads rows back by the same
// layout: number and id in column 0, name in 1, type combo in 2, options in 3.
void TFEditararti::agregue_especificacion(const TEditararti::Especificacion &e)
{
    const int r = m_especificaciones->rowCount();
    m_especificaciones->insertRow(r);
    auto *item = new QTableWidgetItem(QString::number(e.item));
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    // The id travels hidden in the number's cell, so a row that was renamed or retyped can still
    // be matched to its record.
    item->setData(Qt::UserRole, e.id);
    m_especificaciones->setItem(r, 0, item);
    m_especificaciones->setItem(r, 1, new QTableWidgetItem(e.nombre));
    auto *opciones = new QTableWidgetItem(e.opciones);
    m_especificaciones->setItem(r, 3, opciones);
    auto *tipo = new QComboBox(m_especificaciones);
    tipo->addItems({QStringLiteral("Número"), QStringLiteral("Texto"), QStringLiteral("Lista")});
    // Types run from 1 to 3 and combo positions from 0 to 2. A type outside the range goes to the
    // nearest end, so 0 shows as "Número".
    tipo->setCurrentIndex(std::clamp(e.tipo, 1, 3) - 1);
    m_especificaciones->setCellWidget(r, 2, tipo);
    // The options are typed only for a list.
    auto editable = [opciones, tipo] {
        // Position 2 is "Lista". For the other types the text stays in the cell, greyed and
        // locked, and especificaciones() still returns it.
        opciones->setFlags(tipo->currentIndex() == 2 ? opciones->flags() | Qt::ItemIsEditable : opciones->flags() & ~Qt::ItemIsEditable);
        opciones->setForeground(tipo->currentIndex() == 2 ? QBrush() : QBrush(Qt::gray));
    };
    // Run once by hand, since the signal below only comes with a later change of type.
    editable();
    connect(tipo, &QComboBox::currentIndexChanged, m_especificaciones, editable);
}

// Collects the rows in table order for saving. Each row must have its number cell and its type
// combo, which agregue_especificacion() provides.
QList<TEditararti::Especificacion> TFEditararti::especificaciones() const
{
    QList<TEditararti::Especificacion> l;
    for (int r = 0; r < m_especificaciones->rowCount(); ++r) {
        TEditararti::Especificacion e;
        e.id = m_especificaciones->item(r, 0)->data(Qt::UserRole).toInt();
        e.item = m_especificaciones->item(r, 0)->text().toInt();
        e.nombre = m_especificaciones->item(r, 1) ? m_especificaciones->item(r, 1)->text() : QString();
        // Adding 1 undoes the shift made when the row was filled, so "Lista" at position 2 returns
        // type 3.
        e.tipo = static_cast<QComboBox *>(m_especificaciones->cellWidget(r, 2))->currentIndex() + 1;
        e.opciones = m_especificaciones->item(r, 3) ? m_especificaciones->item(r, 3)->text() : QString();
        l << e;
    }
    return l;
}

void TFEditararti::muestre_especificaciones()
{
    // Rows are read again on each opening, so whatever was typed and left with Esc is dropped
    // here.
    m_especificaciones->setRowCount(0);
    for (const auto &e : m_core.especificaciones()) agregue_especificacion(e);
    // Sets the counter from which "Agregar" numbers its next row.
    m_itemEspec = m_core.ultimo_item_especificacion();
    m_panelEspec->show();
    m_especificaciones->setFocus();
}

// Reads a lookup list again and keeps the user's choice. It changes the combo and its codes in
// m_opciones together, as the rest of the window relies on both having the same order.
void TFEditararti::llene_lista(const QString &campo)
{
    auto *cb = static_cast<QComboBox *>(m_campos.value(campo));
    // The choice is remembered by code, because a record added or renamed in the catalog can move
    // every position.
    const QString actual = m_opciones.value(campo).value(cb->currentIndex());
    // Both lists begin with a blank entry that stands for no value.
    QStringList cods{QString()}, textos{QString()};
    FbConnection::guarded([&] {
        for (const ParCodigo &p : m_listas.value(campo)()) {
            cods << p.codigo.toString().trimmed();
            textos << p.nombre;
        }
    });
    m_opciones.insert(campo, cods);
    // Clearing and refilling would send index changes, and for the group each one would rebuild
    // the subgroups from a half-filled combo. Since the signals are blocked, a caller that needs
    // the subgroups must call llene_subgrupos() itself.
    const QSignalBlocker b(cb);
    cb->clear();
    cb->addItems(textos);
    // A code no longer in the list gives -1, which becomes 0, the blank entry.
    cb->setCurrentIndex(std::max<qsizetype>(0, cods.indexOf(actual)));
}

// Lists the subgroups of the group selected in its combo, saved or not.
void TFEditararti::llene_subgrupos()
{
    auto *grupo = static_cast<QComboBox *>(m_campos.value("GRUP_COD"));
    auto *sub = static_cast<QComboBox *>(m_campos.value("SUBG_COD"));
    const QString actual = m_opciones.value("SUBG_COD").value(sub->currentIndex());
    QStringList cods{QString()}, txt{QString()};
    const QString gc = m_opciones.value("GRUP_COD").value(grupo->currentIndex());
    FbConnection::guarded([&] {
        // Leaves only the lambda: without a group the combo is still refilled below, with just the
        // blank entry.
        if (gc.isEmpty()) return;
        for (const ParCodigo &p : ListasCatalogo::subgrupos(gc)) {
            cods << p.codigo.toString().trimmed();
            txt << Listas::rotulo(p, QStringLiteral(" "));
        }
    });
    m_opciones.insert("SUBG_COD", cods);
    const QSignalBlocker b(sub);
    sub->clear();
    sub->addItems(txt);
    // The previous subgroup survives only if the new group has one with the same code; otherwise
    // the selection falls to the blank entry.
    sub->setCurrentIndex(std::max<qsizetype>(0, cods.indexOf(actual)));
}

void TFEditararti::abra_catalogo(const QString &clase, const QString &modulo, int opcion)
{
    // An empty module means the one m_core reports, and a negative option skips the check
    // altogether.
    if (opcion >= 0 && !fdm->valide_acceso(modulo.isEmpty() ? m_core.modulo_acceso() : modulo, opcion)) {
        dialogs().info(kAcceso);
        // A refusal does more than keep the catalog shut: it also closes this window, which asks
        // first if there are unsaved edits.
        cierre_ventana();
        return;
    }
    abra(clase);
}

void TFEditararti::abra_lado(const QString &clase)
{
    // The side window learns its article from this shared field, so it must be set before the
    // window opens.
    fdm->articulo_precios = m_core.codigo();
    abra(clase);
}

void TFEditararti::busque_envase()
{
    fdm->modo_mantenimiento = false;
    // Emptied first, so that a code left over from earlier is not taken as the choice if the
    // search is closed without one.
    fdm->articulo_seleccionado.clear();
    // The search can outlive this window. The guarded pointer turns null when the window is
    // destroyed, and the callback then does nothing.
    QPointer<TFEditararti> yo(this);
    // The result is kept because activada() returns early while it is set, which avoids a reload
    // in the middle of the search.
    m_busquedaEnvase = Ventanas::abra(QStringLiteral("TFBuscarti"), this, Ventanas::hija([yo] {
                                          if (yo) yo->tome_envase();
                                      }));
}

void TFEditararti::tome_envase()
{
    // Nothing was chosen, so the container already in the field stays.
    if (fdm->articulo_seleccionado.isEmpty()) return;
    static_cast<QLineEdit *>(m_campos.value("ARTI_ENVASE"))->setText(fdm->articulo_seleccionado);
    // Clearing makes the choice count once: this method is reached from the search callback and
    // from activada(), and the second call finds nothing. The code so far is only in the field and
    // reaches the dataset through tome().
    fdm->articulo_seleccionado.clear();
}

void TFEditararti::construya_paneles(QVBoxLayout *lay)
{
    auto marco = [this](const QString &nombre, const QString &titulo) {
        auto *p = new QFrame(this);
        p->setObjectName(nombre);
        p->setFrameShape(QFrame::StyledPanel);
        p->setStyleSheet(QStringLiteral("QFrame#%1 { background: #fff8dc; }").arg(nombre));
        auto *g = new QGridLayout(p);
        g->addWidget(new QLabel(titulo, p), 0, 0, 1, 4);
        p->hide();
        return p;
    };
    auto boton = [](QFrame *p, const QString &texto, const QString &nombre, int f, int c) {
        auto *b = new QPushButton(texto, p);
        b->setObjectName(nombre);
        b->setAutoDefault(false);
        static_cast<QGridLayout *>(p->layout())->addWidget(b, f, c);
        return b;
    };
    // Warehouses of the article per branch, and its default purchase warehouse.
    m_panelBodegas = marco(QStringLiteral("panel_bodegas"), QStringLiteral("Bodegas del artículo"));
    auto *gb = static_cast<QGridLayout *>(m_panelBodegas->layout());
    m_bodegas = new QListWidget(m_panelBodegas);
    m_bodegas->setObjectName(QStringLiteral("bodegas"));
    gb->addWidget(m_bodegas, 1, 0, 4, 2);
    m_bodega = new QComboBox(m_panelBodegas);
    m_bodega->setObjectName(QStringLiteral("bodega"));
    m_bodegaCompras = new QComboBox(m_panelBodegas);
    m_bodegaCompras->setObjectName(QStringLiteral("bodega_compras"));
    // The blank first item means the article has no default purchase warehouse.
    m_bodegaCompras->addItem(QString(), QString());
    FbConnection::guarded([&] {
        for (const ParCodigo &p : ListasCatalogo::bodegas(Listas::Orden::Nombre)) {
            const QString cod = p.codigo.toString().trimmed();
            // The visible text differs between the two combos, but both keep the bare code as item
            // data, and the saving code reads only that.
            m_bodega->addItem(Listas::rotulo(p, QStringLiteral(" ")), cod);
            m_bodegaCompras->addItem(p.nombre, cod);
        }
    });
    m_agencia = new QSpinBox(m_panelBodegas);
    m_agencia->setObjectName(QStringLiteral("agencia"));
    m_agencia->setRange(0, 9999);
    gb->addWidget(new QLabel(QStringLiteral("Bodega"), m_panelBodegas), 1, 2);
    gb->addWidget(m_bodega, 1, 3);
    gb->addWidget(new QLabel(QStringLiteral("Agencia"), m_panelBodegas), 2, 2);
    gb->addWidget(m_agencia, 2, 3);
    connect(boton(m_panelBodegas, QStringLiteral("Agregar"), QStringLiteral("AgregarBodega"), 3, 2), &QPushButton::clicked, this, [this] {
        const QString b = m_bodega->currentData().toString();
        // A warehouse may be listed once, whatever its branch. The space after the code matters:
        // looking for "1 " does not match "10 (agencia 0)", while "1" alone would.
        if (b.isEmpty() || !m_bodegas->findItems(b + QStringLiteral(" "), Qt::MatchStartsWith).isEmpty()) return;
        auto *it = new QListWidgetItem(b + QStringLiteral(" (agencia ") + QString::number(m_agencia->value()) + QStringLiteral(")"));
        // Code and branch are stored as data so that saving need not parse the text. The text must
        // still begin with the code and a space for the duplicate check above.
        it->setData(Qt::UserRole, b);
        it->setData(Qt::UserRole + 1, m_agencia->value());
        m_bodegas->addItem(it);
    });
    // Deleting a list item also takes it out of the list, and with no current item the delete of a
    // null pointer does nothing.
    connect(boton(m_panelBodegas, QStringLiteral("Quitar"), QStringLiteral("QuitarBodega"), 3, 3), &QPushButton::clicked, this,
            [this] { delete m_bodegas->currentItem(); });
    gb->addWidget(new QLabel(QStringLiteral("Bod predet. compras:"), m_panelBodegas), 5, 0);
    gb->addWidget(m_bodegaCompras, 5, 1);
    connect(boton(m_panelBodegas, QStringLiteral("F2:Grabar"), QStringLiteral("GrabarBodegas"), 6, 0), &QPushButton::clicked, this, [this] {
        QList<QPair<QString, int>> filas;
        for (int i = 0; i < m_bodegas->count(); ++i)
            filas.append({m_bodegas->item(i)->data(Qt::UserRole).toString(), m_bodegas->item(i)->data(Qt::UserRole + 1).toInt()});
        // The panel closes only after a successful save, and the article is then read again so
        // that the window works with what was stored.
        if (m_core.grabe_bodegas(filas, m_bodegaCompras->currentData().toString())) {
            m_panelBodegas->hide();
            cargue(m_core.codigo());
        }
    });
    connect(boton(m_panelBodegas, QStringLiteral("Esc:Salir"), QStringLiteral("SalirBodegas"), 6, 1), &QPushButton::clicked,
            m_panelBodegas, &QWidget::hide);

    // Branches where the article is offered.
    m_panelSucursales = marco(QStringLiteral("panel_sucursales"), QStringLiteral("Sucursal"));
    m_sucursales = new QListWidget(m_panelSucursales);
    m_sucursales->setObjectName(QStringLiteral("sucursales"));
    static_cast<QGridLayout *>(m_panelSucursales->layout())->addWidget(m_sucursales, 1, 0, 1, 2);
    connect(boton(m_panelSucursales, QStringLiteral("F2:Grabar"), QStringLiteral("GrabarSucursales"), 2, 0), &QPushButton::clicked, this,
            [this] {
                QList<int> filas;
                for (int i = 0; i < m_sucursales->count(); ++i)
                    if (m_sucursales->item(i)->checkState() == Qt::Checked) filas << m_sucursales->item(i)->data(Qt::UserRole).toInt();
                // Only the ticked branches are passed on. On failure the panel stays open with its
                // ticks.
                if (m_core.grabe_sucursales(filas)) m_panelSucursales->hide();
            });
    connect(boton(m_panelSucursales, QStringLiteral("Esc:Salir"), QStringLiteral("SalirSucursales"), 2, 1), &QPushButton::clicked,
            m_panelSucursales, &QWidget::hide);

    // Quick search by description.
    m_panelRapida = marco(QStringLiteral("panel_rapida"), QStringLiteral("Búsqueda rápida por descripción "));
    // Has no signal connected here: eventFilter() recognises this field by its pointer and runs
    // busque_rapido() on Enter.
    m_rapida = new QLineEdit(m_panelRapida);
    m_rapida->setObjectName(QStringLiteral("rapida"));
    m_rapida->setMaxLength(100);
    static_cast<QGridLayout *>(m_panelRapida->layout())->addWidget(m_rapida, 1, 0, 1, 4);
}

void TFEditararti::muestre_bodegas()
{
    // Rebuilt from m_core on each opening, so rows added or removed without saving do not come
    // back.
    m_bodegas->clear();
    for (const auto &f : m_core.bodegas()) {
        // Text and data must keep the form used by the "Agregar" button, since the duplicate check
        // and the save read both kinds of row alike.
        auto *it = new QListWidgetItem(f.first + QStringLiteral(" (agencia ") + QString::number(f.second) + QStringLiteral(")"));
        it->setData(Qt::UserRole, f.first);
        it->setData(Qt::UserRole + 1, f.second);
        m_bodegas->addItem(it);
    }
    const QString bc = m_core.CArticulo().text(QStringLiteral("ARTI_BODCMP")).trimmed();
    // An empty or unknown code gives -1 from findData(), raised to 0, the blank item.
    m_bodegaCompras->setCurrentIndex(std::max(0, m_bodegaCompras->findData(bc)));
    m_panelBodegas->show();
    m_bodega->setFocus();
}

void TFEditararti::muestre_sucursales()
{
    m_sucursales->clear();
    // Read once before the loop, which then ticks each branch found in it.
    const QList<int> marcadas = m_core.sucursales();
    for (const ParCodigo &p : Listas::sucursales()) {
        const int id = p.codigo.toInt();
        auto *it = new QListWidgetItem(QString::number(id) + QStringLiteral(" ") + p.nombre);
        // The id is what the save button collects from the ticked items; the text is only for
        // display.
        it->setData(Qt::UserRole, id);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(marcadas.contains(id) ? Qt::Checked : Qt::Unchecked);
        m_sucursales->addItem(it);
    }
    m_panelSucursales->show();
    m_sucursales->setFocus();
}

void TFEditararti::busque_rapido()
{
    // Unsaved changes go through the save (with its rights) or are discarded first.
    if (!resuelva_cambios()) return;
    const QString c = TEditararti::despues_de(m_rapida->text());
    m_panelRapida->hide();
    // An empty code means no article to go to: the panel has closed, a beep sounds, and the
    // current article stays.
    if (c.isEmpty()) {
        QApplication::beep();
        return;
    }
    cargue(c);
}

// Loads an article and shows it, returning false for a blank code or when m_core cannot load it.
// The widgets are refreshed only on success, so a caller that changed the code field must restore
// it.
bool TFEditararti::cargue(const QString &codigo)
{
    // While this is set, the handlers of the code and container fields return at once, so filling
    // the window is not taken for typing.
    m_cargando = true;
    const bool ok = !codigo.trimmed().isEmpty() && m_core.cargue(codigo);
    if (ok) muestre();
    m_cargando = false;
    return ok;
}

// Copies the dataset into every widget, replacing whatever was typed. It must mirror tome() and
// cambios(), or an untouched field would look edited.
void TFEditararti::muestre()
{
    ClientDataSet &ds = m_core.CArticulo();
    m_codigo->setText(m_core.codigo());
    // The group first, so its subgroups are listed.
    QStringList orden = m_campos.keys();
    // The key order of m_campos does not guarantee that the group comes before the subgroup.
    // Setting SUBG_COD first would search for it in the previous group's list.
    orden.removeAll(QStringLiteral("GRUP_COD"));
    orden.prepend(QStringLiteral("GRUP_COD"));
    for (const QString &n : orden) {
        QWidget *w = m_campos.value(n);
        // A field that the dataset lacks gets an invalid value and shows as empty or unticked.
        const QVariant v = ds.fieldIndex(n) >= 0 ? ds.value(n) : QVariant();
        if (auto *c = qobject_cast<QCheckBox *>(w)) c->setChecked(v.toString() == QLatin1String("S"));
        else if (auto *cb = qobject_cast<QComboBox *>(w)) cb->setCurrentIndex(std::max<qsizetype>(0, m_opciones.value(n).indexOf(v.toString().trimmed())));
        else if (auto *e = qobject_cast<QLineEdit *>(w)) e->setText(texto_de(n, v));
    }
    const QString bono = ds.text(QStringLiteral("ARTI_VALORBONO")).trimmed();
    m_bono->setChecked(!bono.isEmpty() && bono.toDouble() != 0);
    // An article with movements keeps its stock control.
    m_campos.value("ARTI_EXIST")->setEnabled(!m_core.tiene_movimiento());
    m_auditoria->setText(m_core.auditoria());
}

// Copies the widgets into the dataset and returns false at the first value that cannot be stored,
// with the focus on that field. Nothing is saved yet; Grabar() does that next.
bool TFEditararti::tome()
{
    ClientDataSet &ds = m_core.CArticulo();
    if (!ds.active()) return false;
    // Only a browsing dataset needs to be put into edit. After a failed attempt it may still be
    // editing, and then the copy simply goes on.
    if (ds.state() == ClientDataSet::Browse) ds.edit();
    for (auto it = m_campos.constBegin(); it != m_campos.constEnd(); ++it) {
        const int i = ds.fieldIndex(it.key());
        if (i < 0) continue;
        QVariant v;
        if (auto *c = qobject_cast<QCheckBox *>(it.value())) v = c->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
        else if (auto *cb = qobject_cast<QComboBox *>(it.value())) {
            const QString cod = m_opciones.value(it.key()).value(cb->currentIndex());
            // The blank entry is stored as null and not as an empty string.
            v = cod.isEmpty() ? QVariant() : QVariant(cod);
        } else if (auto *e = qobject_cast<QLineEdit *>(it.value())) {
            if (m_soloLectura.contains(it.key())) continue;
            const QString t = e->text().trimmed();
            // The dataset's own type decides how the text is read, so a field is handled by how it
            // is stored and not by its entry in kCampos.
            const int tipo = ds.field(i).metaType;
            // Blank text becomes null for every type. Other text in a string field is stored as
            // typed, without trimming.
            if (t.isEmpty()) v = QVariant();
            else if (m_fechas.contains(it.key())) {
                const QDate d = QDate::fromString(t, QLatin1String(kFormatoFecha));
                // An impossible day such as 2024/02/30 fails to parse and stops the save here.
                if (!d.isValid()) {
                    dialogs().warning(QStringLiteral("'") + t + QStringLiteral("' no es una fecha válida (aaaa/mm/dd)."));
                    e->setFocus();
                    return false;
                }
                v = d;
            } else if (tipo == QMetaType::QString) v = e->text();
            else {
                bool ok = false;
                const double d = t.toDouble(&ok);
                const bool entero = tipo == QMetaType::Int || tipo == QMetaType::LongLong || tipo == QMetaType::Short;
                // Whole-number fields refuse a fraction: "12.5" stops here, while "12.0" passes
                // and is stored as 12.
                if (!ok || (entero && d != std::trunc(d))) {
                    dialogs().info(QStringLiteral("'") + t +
                                   (entero ? QStringLiteral("' no es un número entero válido.") : QStringLiteral("' no es un valor numérico válido.")));
                    e->setFocus();
                    return false;
                }
                v = entero ? QVariant(qlonglong(d)) : QVariant(d);
            }
        }
        // Writes only real differences, and an empty widget over a null field is not one.
        // Untouched fields therefore do not become changes in the dataset.
        if (ds.value(i) != v && !(ds.value(i).isNull() && !v.isValid())) {
            // A value the dataset refuses ends the copy with the focus on its field; no message is
            // shown from here.
            try {
                ds.setValue(i, v);
            } catch (const std::exception &) {
                it.value()->setFocus();
                return false;
            }
        }
    }
    return true;
}

// Turns a stored value into the text of a line edit. muestre() displays it and cambios() compares
// with it, so both must go through this method for an untouched field to count as unchanged.
QString TFEditararti::texto_de(const QString &campo, const QVariant &v) const
{
    if (v.isNull()) return {};
    if (m_fechas.contains(campo)) return v.toDate().toString(QLatin1String(kFormatoFecha));
    return v.toString().trimmed();
}

// Compares each widget with the dataset and stops at the first difference. Warehouses, branches
// and specifications are not looked at, as their panels save by themselves.
bool TFEditararti::cambios() const
{
    // The cast is needed because CArticulo() is not const; the dataset is only read here.
    const ClientDataSet &ds = const_cast<TEditararti &>(m_core).CArticulo();
    if (!ds.active()) return false;
    for (auto it = m_campos.constBegin(); it != m_campos.constEnd(); ++it) {
        const int i = ds.fieldIndex(it.key());
        if (i < 0) continue;
        const QVariant v = ds.value(i);
        if (auto *c = qobject_cast<QCheckBox *>(it.value())) {
            if (c->isChecked() != (v.toString() == QLatin1String("S"))) return true;
        } else if (auto *cb = qobject_cast<QComboBox *>(it.value())) {
            // Combos are compared by code and not by position, since the lists may have been
            // refilled in another order.
            if (m_opciones.value(it.key()).value(cb->currentIndex()) != v.toString().trimmed()) return true;
        } else if (auto *e = qobject_cast<QLineEdit *>(it.value())) {
            if (m_soloLectura.contains(it.key())) continue;
            const QString t = e->text().trimmed();
            const QString s = texto_de(it.key(), v);
            if (t == s) continue;
            bool a = false, b = false;
            // Two texts that read as the same number are not a change, so typing "5.0" over "5"
            // does not ask for a save.
            const double x = t.toDouble(&a), y = s.toDouble(&b);
            if (!(a && b && x == y)) return true;
        }
    }
    return false;
}

// Returns true when the caller may leave the current article. Cancel returns false, and so does
// Yes when the save fails, so callers must stop on false to keep the edits.
bool TFEditararti::resuelva_cambios()
{
    if (!cambios()) return true;
    const int r = dialogs().ask(DialogService::Question,
                                QStringLiteral("El artículo ") + m_core.codigo() +
                                    QStringLiteral(" tiene cambios sin grabar. ¿Desea grabarlos?"),
                                DialogService::Yes | DialogService::No | DialogService::Cancel, DialogService::Yes);
    if (r == DialogService::Cancel) return false;
    if (r == DialogService::Yes) return Grabar();
    // On No, the dataset drops its pending changes first and the widgets are then filled from it;
    // in the other order they would show the discarded values.
    m_core.descarte();
    muestre();
    return true;
}

bool TFEditararti::Grabar()
{
    if (!tome()) return false;
    const TEditararti::Grabado r = m_core.grabe();
    if (r == TEditararti::Grabado::SinAcceso) {
        // Without the right to save, the fields are filled again from the dataset.
        muestre();
        return false;
    }
    // After other failures the widgets keep what was typed, so the user can correct it and try
    // again.
    if (r != TEditararti::Grabado::Hecho) return false;
    // Shows the article as the dataset holds it after the save, including the audit line.
    muestre();
    m_codigo->setFocus();
    return true;
}

// Moves to the neighbouring article. It goes through Grabar() without asking, so a value that
// fails to save keeps the window on the current article.
void TFEditararti::navegue(bool siguiente)
{
    if (!Grabar()) return;
    const QString v = m_core.vecino(siguiente);
    // There is no neighbour in that direction, so the article stays and a beep tells the user.
    if (v.isEmpty()) {
        QApplication::beep();
        return;
    }
    cargue(v);
}

void TFEditararti::abra(const QString &clase)
{
    Ventanas::abra(clase, this);
}

// Handles the keys of the whole window. Besides Qt, eventFilter() calls it for keys pressed inside
// a field, and the buttons call it with an event of their own.
void TFEditararti::keyPressEvent(QKeyEvent *e)
{
    // Keys of the numeric pad carry an extra modifier; without removing it, the Enter key there
    // would not count as unmodified.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ShiftModifier && e->key() == Qt::Key_F8) {
        muestre_bodegas();
        return;
    }
    if (mods == Qt::ShiftModifier && e->key() == Qt::Key_F6) {
        muestre_sucursales();
        return;
    }
    if (mods == Qt::ShiftModifier && e->key() == Qt::Key_F5) {
        // The key works even when its button is disabled, so availability is checked again here.
        if (Ventanas::disponible(QStringLiteral("Tfequivaleart"))) abra_lado(QStringLiteral("Tfequivaleart"));
        return;
    }
    if (mods == Qt::ControlModifier && e->key() == Qt::Key_F) {
        m_rapida->clear();
        m_panelRapida->show();
        m_rapida->setFocus();
        return;
    }
    // Any other combination goes to Qt, so that Alt+F4, for example, is not taken for F4.
    if (!Ventanas::sin_modificadores(mods)) {
        QWidget::keyPressEvent(e);
        return;
    }
    const QString c = m_core.codigo();
    const QString modulo = m_core.modulo_acceso();
    auto lado = [this, c](const QString &clase) {
        fdm->articulo_precios = c;
        abra(clase);
    };
    switch (e->key()) {
    case Qt::Key_F2:
        // With the warehouse or branch panel open, F2 presses that panel's own save button, and
        // the article itself is not saved.
        if (m_panelBodegas->isVisible()) findChild<QPushButton *>(QStringLiteral("GrabarBodegas"))->click();
        else if (m_panelSucursales->isVisible()) findChild<QPushButton *>(QStringLiteral("GrabarSucursales"))->click();
        else Grabar();
        return;
    case Qt::Key_F3: lado(QStringLiteral("Tfdatosadicart")); return;
    case Qt::Key_F4: Anterior(); return;
    case Qt::Key_F5: Siguiente(); return;
    case Qt::Key_F6: lado(QStringLiteral("Tfunidadarticulo")); return;
    case Qt::Key_F7: lado(QStringLiteral("Tfcodigosbarrart")); return;
    case Qt::Key_F8: {
        // A refused F8 closes the whole window, as F12 does below; a refused F9 only shows its
        // message.
        if (!fdm->valide_acceso(modulo, 4)) {
            dialogs().info(kAcceso);
            cierre_ventana();
            return;
        }
        // "N" means the article has no stock control and there is nothing to show. "T" opens the
        // third-party stock window, and any other answer, an empty one included, the normal one.
        const QString control = fdmart ? fdmart->control_existe_articulo(c) : QString();
        if (control == QLatin1String("N")) {
            dialogs().info(QStringLiteral("El artículo ") + c + QStringLiteral(" no tiene control de existencias."));
            return;
        }
        fdm->articulo_consulta = c;
        abra(control == QLatin1String("T") ? QStringLiteral("TFExistercero") : QStringLiteral("TFExistencias"));
        return;
    }
    case Qt::Key_F9:
        // The prices open either with the access right or when the configuration lets users
        // without it in to read. The message appears only when both fail.
        if (!fdm->valide_acceso(modulo, 3) &&
            conf("FACTURACION", "ARTICULOS", "PERMITIR ENTRAR A LA OPCION DE PRECIOS EN MODO DE SOLO LECTURA A USUARIOS SIN ACCESO") !=
                QLatin1String("SI")) {
            dialogs().info(QStringLiteral("Acceso no permitido. Contacte al administrador del sistema."));
            return;
        }
        lado(QStringLiteral("Tfpreciosart"));
        return;
    case Qt::Key_F11:
        fdm->articulo_precios = c;
        // Group and rate come from the combos, so the accounting window receives what is selected
        // now, even if it is not saved.
        fdm->grupo_articulo = m_opciones.value("GRUP_COD").value(static_cast<QComboBox *>(m_campos.value("GRUP_COD"))->currentIndex());
        fdm->tarifa_articulo = m_opciones.value("TAIV_COD").value(static_cast<QComboBox *>(m_campos.value("TAIV_COD"))->currentIndex());
        abra(QStringLiteral("Tfcontabilart"));
        return;
    case Qt::Key_F12:
        if (!fdm->valide_acceso(QStringLiteral("INVENTARIO"), 53)) {
            dialogs().info(kAcceso);
            cierre_ventana();
            return;
        }
        lado(QStringLiteral("Tfarticulosprod"));
        return;
    case Qt::Key_Escape:
        // Each Esc undoes one step: it hides one open panel, or else discards the edits, or else
        // closes the window. With a panel open over unsaved edits it takes three presses to leave.
        if (m_panelBodegas->isVisible()) m_panelBodegas->hide();
        else if (m_panelUrl->isVisible()) m_panelUrl->hide();
        else if (m_panelEspec->isVisible()) m_panelEspec->hide(); // its rows are not applied
        else if (m_panelSucursales->isVisible()) m_panelSucursales->hide();
        else if (m_panelRapida->isVisible()) m_panelRapida->hide();
        else if (m_panelMedicamento->isVisible()) m_panelMedicamento->hide();
        else if (cambios()) {
            // Discards without asking, and the window stays open on the stored values.
            m_core.descarte();
            muestre();
        } else cierre_ventana();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QWidget::keyPressEvent(e);
    }
}

// Sees the events of the child widgets before they do. It places panels as they appear, opens the
// container search on a double-click, and sends the window's keys to keyPressEvent() whichever
// field has the focus.
bool TFEditararti::eventFilter(QObject *o, QEvent *e)
{
    // The cast only serves to compare pointers with the list; the object is used as a frame after
    // it has been found there.
    if (e->type() == QEvent::Show && m_paneles.contains(static_cast<QFrame *>(o))) {
        auto *p = static_cast<QFrame *>(o);
        const int ancho = width() - 20;
        // In a window 600 wide and 433 high, a panel that asks for 200 gets 580 by 200 at a top of
        // (433 - 60 - 200) / 2 = 86. The height is limited to 343 and the top is never above 10.
        const int alto = std::min(std::max(p->sizeHint().height(), p->minimumSizeHint().height()), height() - 90);
        p->setGeometry(10, std::max(10, (height() - 60 - alto) / 2), ancho, alto);
        // The panel is outside the layout and overlaps other widgets, so it has to be brought to
        // the front.
        p->raise();
    }
    if (e->type() == QEvent::MouseButtonDblClick && o == m_campos.value("ARTI_ENVASE")) {
        busque_envase();
        return true;
    }
    if (e->type() == QEvent::KeyPress && o != this) {
        auto *k = static_cast<QKeyEvent *>(e);
        const int t = k->key();
        const bool rapida = t == Qt::Key_F && (k->modifiers() & Qt::ControlModifier);
        // The whole range F2 to F12 is taken, together with Esc, both Enter keys and Ctrl+F. Other
        // keys reach the field as normal typing.
        if ((t >= Qt::Key_F2 && t <= Qt::Key_F12) || t == Qt::Key_Escape || t == Qt::Key_Return || t == Qt::Key_Enter || rapida) {
            // Must be tested before the general case, where Enter would just move to the next
            // field.
            if (o == m_rapida && (t == Qt::Key_Return || t == Qt::Key_Enter)) {
                busque_rapido();
                return true;
            }
            if (o == m_codigo && (t == Qt::Key_Return || t == Qt::Key_Enter)) {
                // The line edit never sees this Enter, so its signal is sent by hand. When the
                // focus then leaves, the signal can come again, and the handler ignores it because
                // the code no longer differs.
                emit m_codigo->editingFinished();
                focusNextChild();
                return true;
            }
            keyPressEvent(k);
            // Consumes the key, so it does not also travel from the field up to this window and
            // run twice.
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Runs when the window's MDI frame is about to be activated, as when the user returns from a side
// window. It refreshes the lists and the article, except in the cases that return early.
void TFEditararti::activada()
{
    // A window that is closing must not ask about edits or reload.
    if (m_cerrando) return;
    if (m_primera) {
        // The first activation belongs to the opening, and the constructor has already loaded the
        // article.
        m_primera = false;
        return;
    }
    // Back from the container search: its choice goes into "Envase:" and nothing is reloaded.
    if (m_busquedaEnvase) return;
    if (!fdm->articulo_seleccionado.isEmpty()) {
        tome_envase();
        return;
    }
    // Coming back from a side window: the lookups and its changes are read again, after asking
    // about ours.
    for (const auto &campo : m_listas.keys()) llene_lista(campo);
    // Needed after the loop, because llene_lista() blocks the group's signal and the subgroups may
    // have changed too.
    llene_subgrupos();
    // On Cancel the edits stay in the widgets and the article is not read again, since loading
    // would overwrite them.
    if (!resuelva_cambios()) return;
    cargue(m_core.codigo());
}

void TFEditararti::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The frame exists only once the widget has been placed in the MDI area, so the connection is
    // made on showing and not in the constructor.
    auto *marco = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (marco && !m_enMarco) {
        // The show event can come many times. This flag keeps a single connection, so activada()
        // runs once for each activation.
        m_enMarco = true;
        connect(marco, &QMdiSubWindow::aboutToActivate, this, &TFEditararti::activada);
    }
}

void TFEditararti::closeEvent(QCloseEvent *e)
{
    // The flag is already set when cierre_ventana() has asked, and then the question is not
    // repeated.
    if (!m_cerrando && cambios() &&
        !dialogs().yesNo(QStringLiteral("Si sale ahora perderá los datos no grabados, continuar?"), false)) {
        // Refusing the event keeps the window open with its edits.
        e->ignore();
        return;
    }
    m_cerrando = true;
    QWidget::closeEvent(e);
}

void TFEditararti::cierre_ventana()
{
    if (cambios() && !dialogs().yesNo(QStringLiteral("Si sale ahora perderá los datos no grabados, continuar?"), false)) return;
    // Set before closing, so that closeEvent() accepts without a second question and activada()
    // does nothing meanwhile.
    m_cerrando = true;
    Ventanas::cierre(this);
}

VELMORA_REGISTER_WINDOW(TFEditararti);
