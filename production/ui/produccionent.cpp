/*
 * Captures the units received from a production order, using the shared document capture window
 * with `entrada` as its data. Edits in the header go straight into `entrada.doc`, and
 * refresque_encabezado copies the document back to the widgets; m_refrescando keeps the second
 * direction from triggering the first. The rejected article may also be picked in the search
 * window, whose choice comes back through `fdm->articulo_seleccionado` and is collected in
 * tome_entregas. Whoever opens the window leaves the order's id in fdminv beforehand.
 */
#include "production/ui/produccionent.h"

#include "catalog/dmart.h"
#include "platform/dbgrid.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "production/ui/edtproducciondoc.h"
#include "production/ui/produccionsal.h"
#include "shell/dm.h"
#include "stock/dminv.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTimer>

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

const WindowRegistration registro("Tfproduccionent", [](QWidget *p) -> QWidget * {
    if (fdminv && fdminv->abrir_documento) {
        // The flag serves one opening only: left set, the next request for this name would show a
        // view instead of a new receipt.
        fdminv->abrir_documento = false;
        return new TfedtProduccionDoc(20, p);
    }
    return new Tfproduccionent(p);
});

// Column positions matter outside this function: the constructor puts name lists on columns 0 and
// 4, so moving PREN_TURNO or PREN_OPERARIO means changing those calls too.
TfcapturaDocumento::Textos textos()
{
    using C = ColumnaCaptura;
    TfcapturaDocumento::Textos x;
    x.clase = t("Tfproduccionent");
    x.titulo = t("Entradas productos por Ordenes ");
    x.grilla = t("GridEntrada");
    x.archivo = t("OrdenProd");
    x.pegar = false;
    x.columnas = {{t("PREN_TURNO"), t("Turno"), C::Numero, false},      {t("PREN_CANTOK"), t("Cant.OK"), C::Numero, false},
                  {t("PREN_CANTMAL"), t("Cant.Rechz."), C::Numero, false}, {t("PREN_UNIDAD"), t("Unidad"), C::Texto, false},
                  {t("PREN_OPERARIO"), t("Operario"), C::Numero, false}, {t("BODE_COD"), t("Bod."), C::Texto, false},
                  {t("PREN_PESO"), t("Peso"), C::Numero, true}};
    x.columnas[0].decimales = 0;
    x.columnas[4].decimales = 0;
    x.anchos = {70, 85, 85, 60, 170, 50, 80};
    x.sumas = {t("PREN_CANTOK"), t("PREN_CANTMAL"), t("PREN_PESO")};
    return x;
}
} // namespace

QString DelegadoNombres::displayText(const QVariant &v, const QLocale &l) const
{
    // An empty string is kept out of the match because toInt() turns it into 0, which could hit an
    // entry with id 0.
    for (const auto &n : m_nombres)
        if (v.isValid() && !v.toString().isEmpty() && n.first == v.toInt()) return n.second;
    // Without a match, a value that reads as 0 shows blank, while an unlisted id such as 57 shows
    // as the plain number.
    return v.isValid() && v.toInt() == 0 ? QString() : QStyledItemDelegate::displayText(v, l);
}

QWidget *DelegadoNombres::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *c = new QComboBox(parent);
    for (const auto &n : m_nombres) c->addItem(n.second, n.first);
    return c;
}

void DelegadoNombres::setEditorData(QWidget *ed, const QModelIndex &i) const
{
    auto *c = static_cast<QComboBox *>(ed);
    // findData gives -1 for an id outside the list; the maximum turns that into 0, so the editor
    // starts on the first name.
    c->setCurrentIndex(std::max(0, c->findData(i.data(Qt::EditRole).toInt())));
}

void DelegadoNombres::setModelData(QWidget *ed, QAbstractItemModel *m, const QModelIndex &i) const
{
    auto *c = static_cast<QComboBox *>(ed);
    // The id goes to the model, not the name. With an empty list the index stays at -1 and the
    // cell keeps its value.
    if (c->currentIndex() >= 0) m->setData(i, c->currentData(), Qt::EditRole);
}

Tfproduccionent::Tfproduccionent(QWidget *parent) : TfcapturaDocumento(parent)
{
    // The arguments go unused because `entrada` owns the same document and lines the base works
    // on.
    grabe = [this](TCapturaDocumento &, TLineasDocumento &) { return entrada.grabe(estado); };
    // A new line picks its unit among the product's.
    entrada.lineas.despues_insertar = [this](TEdicionLineas &l) { l.unidades = entrada.unidades; };
    construya({&entrada.doc, &entrada.reglas, &entrada.lineas, &entrada.config}, textos());
    setProperty("margen_alto", 150);
    setProperty("margen_ancho", 140);
    // When construya leaves the window closing, the setup ends before the grid is touched.
    if (cerrando()) return;
    // The delegates copy the lists as they stand here, so `entrada` must have read them by now.
    // The grid is their parent because Qt does not take ownership of an item delegate.
    m_grid->setItemDelegateForColumn(0, new DelegadoNombres(entrada.turnos, m_grid));
    m_grid->setItemDelegateForColumn(4, new DelegadoNombres(entrada.operarios, m_grid));
}

bool Tfproduccionent::abra_documento()
{
    return entrada.abra(fdminv ? fdminv->id_produccion().toInt() : 0);
}

void Tfproduccionent::agregue_encabezado(QGridLayout *enc)
{
    // Base widgets are hidden by their grid cell. This has to run before the additions below,
    // since the rejected-article fields go into row 3 and would be hidden with the rest.
    for (int i = 0; i < enc->count(); ++i) {
        int fila = 0, col = 0, rs = 0, cs = 0;
        enc->getItemPosition(i, &fila, &col, &rs, &cs);
        QWidget *w = enc->itemAt(i)->widget();
        if (w && (fila == 1 || fila == 3 || (fila == 0 && (col == 4 || col == 7)) || (fila == 2 && col == 4))) w->hide();
    }
    m_supervisor = new QComboBox;
    m_supervisor->setObjectName(t("supervisor"));
    m_bodRech = new QComboBox;
    m_bodRech->setObjectName(t("bodega_rechazados"));
    m_rechazado = new QLineEdit;
    m_rechazado->setObjectName(t("rechazado"));
    m_rechazado->setMaxLength(20);
    m_rechazado->installEventFilter(this);
    m_descRechazado = new QLineEdit;
    m_descRechazado->setReadOnly(true);
    m_descRechazado->setFocusPolicy(Qt::NoFocus);
    enc->addWidget(new QLabel(t("Supervisor:")), 2, 5);
    enc->addWidget(m_supervisor, 2, 6);
    enc->addWidget(boton_buscar(t("Supervisores"), [this] { abra(t("Tfsupervisor")); }), 2, 7);
    enc->addWidget(new QLabel(t("Artículo Rechazados:")), 3, 0);
    enc->addWidget(m_rechazado, 3, 1);
    enc->addWidget(m_descRechazado, 3, 2, 1, 2);
    enc->addWidget(new QLabel(t("Bodega rechazados:")), 3, 5);
    enc->addWidget(m_bodRech, 3, 6);
    m_panel = new PanelOrden;
    enc->addWidget(m_panel, 4, 0, 1, 8);
    // Adding the first entry to an empty combo makes Qt select it and emit this signal; the
    // m_refrescando test stops that from overwriting the document's supervisor.
    connect(m_supervisor, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_refrescando && m_supervisor->currentIndex() >= 0)
            entrada.doc.asigne(t("PRDE_SUPERVISOR"), m_supervisor->currentData());
    });
    connect(m_bodRech, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_refrescando && m_bodRech->currentIndex() >= 0) entrada.doc.asigne(t("PRDE_BODRECH"), m_bodRech->currentData());
    });
    connect(m_rechazado, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also fires when the field merely loses focus, so an unchanged code is
        // dropped here.
        if (m_refrescando || m_rechazado->text().trimmed() == entrada.doc.valor(t("PRDE_RECHAZADO")).toString()) return;
        // Typing ?tapa leaves "tapa" as the search text and opens the article search, with the
        // document unchanged.
        if (m_rechazado->text().startsWith(QLatin1Char('?'))) {
            fdmart->texto_busqueda = m_rechazado->text().mid(1);
            busque_rechazado();
            return;
        }
        FbConnection::guarded([this] { entrada.cambie_rechazado(m_rechazado->text()); });
        // Redrawing from the document replaces the typed text with the stored code and brings its
        // description.
        refresque_encabezado();
    });
}

void Tfproduccionent::busque_rechazado()
{
    if (!entrada.doc.valor(t("PRDE_RECHAZADO")).toString().isEmpty())
        fdm->articulo_seleccionado = entrada.doc.valor(t("PRDE_RECHAZADO")).toString();
    // tome_entregas reads this mark to know that the chosen article belongs to the header.
    m_buscaRechazado = true;
    m_grillaEnfocada = false;
    abra(t("TFBuscarti"));
}

void Tfproduccionent::aplique_configuracion()
{
    TfcapturaDocumento::aplique_configuracion();
    const int b = m_modelo->columna(t("BODE_COD"));
    // Runs after the base settings so that the warehouse column ends up visible whatever they
    // chose.
    if (b >= 0) m_grid->setColumnHidden(b, false);
    m_modelo->setDecimales(t("PREN_CANTMAL"), entrada.config.decimales_cantidad);
}

void Tfproduccionent::llene_listas()
{
    // The earlier value is restored instead of false, so a fill inside another refresh does not
    // end that refresh's guard early.
    const bool r = m_refrescando;
    m_refrescando = true;
    m_bodRech->clear();
    for (const QVariantMap &b : std::as_const(entrada.doc.bodegas))
        m_bodRech->addItem(b.value(t("BODE_NOM")).toString(), b.value(t("BODE_COD")));
    m_supervisor->clear();
    for (const auto &s : std::as_const(entrada.supervisores)) m_supervisor->addItem(s.second, s.first);
    m_refrescando = r;
    TfcapturaDocumento::llene_listas();
}

void Tfproduccionent::refresque_encabezado()
{
    TfcapturaDocumento::refresque_encabezado();
    // The panel is the last header widget created, so once it exists the others used below do too.
    if (!m_panel) return;
    const bool r = m_refrescando;
    m_refrescando = true;
    const TCapturaDocumento &d = entrada.doc;
    m_panel->muestre(entrada.orden);
    // An id missing from the list gives -1, which leaves the combo without a selection.
    m_supervisor->setCurrentIndex(m_supervisor->findData(d.valor(t("PRDE_SUPERVISOR")).toInt()));
    m_bodRech->setCurrentIndex(m_bodRech->findData(d.valor(t("PRDE_BODRECH")).toString()));
    const QString rech = d.valor(t("PRDE_RECHAZADO")).toString();
    m_rechazado->setText(rech);
    m_descRechazado->setText(rech.isEmpty() ? QString() : fdmart->desc_articulo(rech));
    m_refrescando = r;
}

bool Tfproduccionent::tome_entregas()
{
    entrada.lea_listas();
    if (m_buscaRechazado && !fdm->articulo_seleccionado.isEmpty()) {
        const QString codigo = fdm->articulo_seleccionado;
        // The slot is emptied before the base call below, which would otherwise find the same code
        // waiting.
        fdm->articulo_seleccionado.clear();
        FbConnection::guarded([&] { entrada.cambie_rechazado(codigo); });
    }
    // Dropped even when nothing was chosen, so that a later article is not taken for the rejected
    // one.
    m_buscaRechazado = false;
    return TfcapturaDocumento::tome_entregas();
}

bool Tfproduccionent::tecla_propia(QKeyEvent *k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    if (mods != Qt::NoModifier) return false;
    switch (k->key()) {
    case Qt::Key_F9: busque_rechazado(); return true;
    // These keys are reported as handled without doing anything.
    case Qt::Key_F4:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F8: return true;
    default: return false;
    }
}

bool Tfproduccionent::doble_clic(QWidget *w)
{
    if (w != m_rechazado) return false;
    busque_rechazado();
    return true;
}

void Tfproduccionent::despues_grabar()
{
    // The zero timer waits for the event loop, so the save that called this finishes before the
    // window closes.
    QTimer::singleShot(0, this, [this] {
        m_cerrado = true;
        if (auto *s = qobject_cast<QMdiSubWindow *>(parentWidget())) s->close();
        else close();
    });
}
