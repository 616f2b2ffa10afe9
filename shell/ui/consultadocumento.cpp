/*
 * Gives the document query windows their common parts: a table of keys and buttons, line grids,
 * totals, detail panels and a line navigator. The key table m_teclas drives both input paths:
 * botones_en makes buttons from its entries, while keyPressEvent and eventFilter pass key presses
 * to atienda. The table must therefore be filled before the buttons are built, and the buttons
 * must exist before oculte_botones can hide them. Line grids and their datasets are tied by row
 * number, and siga_linea keeps the dataset on the grid's current row. Many helpers return widgets
 * without a parent, which get one when the caller puts them in a layout.
 */
#include "shell/ui/consultadocumento.h"

#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/fbconnection.h"
#include "platform/navegador.h"
#include "shell/tipodocumento.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

// The first matching entry wins, so specific keys must stand before an entry with key 0, which
// takes any key. kSinTecla marks an entry that no key reaches. An entry without an action still
// returns true and so swallows the key.
bool TeclasConsulta::atienda(QKeyEvent *e) const
{
    // The keypad flag is dropped here; otherwise Enter on the number pad would not match an entry
    // without modifiers.
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    for (const Tecla &t : m_teclas)
        if (t.tecla != kSinTecla && (t.tecla == 0 || t.tecla == e->key()) && t.modificadores == m &&
            (t.boton.isEmpty() || !m_ocultos.contains(t.boton)) && !(m == Qt::NoModifier && m_teclasOcultas.contains(e->key())) &&
            (!t.cuando || t.cuando())) {
            if (t.accion) t.accion();
            return true;
        }
    return false;
}

// Hides by button text and also by function key, so another entry on the same plain key does not
// answer in its place. The key is blocked without modifiers only: hiding an F5 button leaves a
// Shift+F5 entry working unless its own button is hidden too.
void TeclasConsulta::oculte(const QStringList &botones)
{
    static const QRegularExpression tecla(QStringLiteral("^F(\\d{1,2}) ?:"));
    for (const QString &b : botones) {
        m_ocultos.insert(b);
        const QRegularExpressionMatch x = tecla.match(b);
        // "F12:Salir" captures 12 and gives Key_F1 + 11, which is Key_F12. A title such as
        // "Esc:Cancela" does not match and hides just its own entry.
        if (x.hasMatch()) m_teclasOcultas.insert(Qt::Key_F1 + x.captured(1).toInt() - 1);
    }
}

void TfconsultaDocumento::oculte_botones(const QStringList &titulos)
{
    m_teclas.oculte(titulos);
    // Compares the whole button text and reaches just the buttons that exist now.
    for (QPushButton *b : findChildren<QPushButton *>())
        if (titulos.contains(b->text())) {
            b->hide();
            b->setEnabled(false);
        }
}

QList<TeclasConsulta::Tecla> TfconsultaDocumento::siguiente_caja()
{
    const auto siguiente = [this] { focusNextChild(); };
    // Return is the main keyboard's key and Enter the number pad's; Qt gives them different codes.
    return {{Qt::Key_Return, siguiente}, {Qt::Key_Enter, siguiente}};
}

bool TfconsultaDocumento::imprima(int tipo, qint64 id)
{
    const TipoDocumento &k = TipoDocumento::de(tipo);
    // Without a positive id there is no document to print, and the print window opens only after
    // entregue_impresion has succeeded.
    if (id <= 0 || !k.entregue_impresion(id)) return false;
    Ventanas::abra(k.ventana_impresion, this, Ventanas::modal());
    return true;
}

void TfconsultaDocumento::contabilice(const std::function<ContabilidadDocumento::Accion()> &contabilice, const QPushButton *boton)
{
    // The button stands for the permission to post: with it missing or disabled, a shortcut key
    // does nothing either.
    if (!boton || !boton->isEnabled()) return;
    // If contabilice fails before giving a result, this value stays and no window opens.
    ContabilidadDocumento::Accion a = ContabilidadDocumento::Accion::Nada;
    FbConnection::guarded([&] { a = contabilice(); });
    if (a == ContabilidadDocumento::Accion::Comprobante) Ventanas::abra(QStringLiteral("Tfedtmovimien"), this);
}

QStringList TfconsultaDocumento::grilla_lineas(DbGrid *g, ClientDataSet *ds, const QList<ColumnaLinea> &columnas, const QStringList &sumas)
{
    QStringList campos, titulos;
    QList<int> ocultas;
    for (const ColumnaLinea &c : columnas) {
        if (!c.presente) continue;
        // Taken before the field is appended, so it is the column's number in the grid. With A
        // shown, B absent and C hidden, C gets 1, not 2.
        if (!c.visible) ocultas << campos.size();
        campos << c.campo;
        titulos << c.titulo;
    }
    g->setDataSet(ds, campos, titulos);
    Ventanas::estilo_grilla(g);
    if (!sumas.isEmpty()) g->setSumas(sumas);
    // Hidden columns are still part of the grid and of the returned list, so positions in that
    // list are grid column numbers.
    for (int i : ocultas) g->setColumnHidden(i, true);
    return campos;
}

DbGrid *TfconsultaDocumento::grilla_lectura(ClientDataSet *ds, const QList<ColumnaLinea> &columnas, const QStringList &sumas,
                                            const QString &nombre, const QString &archivo, const QStringList &enteras)
{
    auto *g = new DbGrid;
    g->setObjectName(nombre);
    const QStringList campos = grilla_lineas(g, ds, columnas, sumas);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setProperty("nombre_archivo", archivo);
    // A name whose column was left out gives -1 and is skipped.
    for (const QString &c : enteras)
        if (const int i = int(campos.indexOf(c)); i >= 0) g->resizeColumnToContents(i);
    return g;
}

QGroupBox *TfconsultaDocumento::panel_detalle(const QString &titulo, QWidget *contenido, const QString &nombre, const QString &boton,
                                              std::function<void()> al_cerrar)
{
    auto *p = new QGroupBox(titulo);
    p->setObjectName(nombre);
    auto *l = new QVBoxLayout(p);
    l->addWidget(contenido, 1);
    auto *fila = new QHBoxLayout;
    fila->addStretch();
    auto *b = new QPushButton(boton);
    b->setObjectName(nombre + QStringLiteral("Cerrar"));
    b->setAutoDefault(false);
    // Without focus or auto-default the button reacts to the mouse and leaves the keyboard where
    // it was.
    b->setFocusPolicy(Qt::NoFocus);
    QObject::connect(b, &QPushButton::clicked, p, [p, al_cerrar] {
        p->hide();
        if (al_cerrar) al_cerrar();
    });
    fila->addWidget(b);
    l->addLayout(fila);
    // Starts hidden; the caller shows the panel when there is a detail to see.
    p->hide();
    return p;
}

QLabel *TfconsultaDocumento::panel_anulado(const QString &texto, bool anulado, const QString &nombre)
{
    auto *l = new QLabel(texto);
    l->setObjectName(nombre);
    l->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // Hidden before it has a parent: a shown label without one would be a window of its own.
    if (!anulado) l->hide();
    return l;
}

void TfconsultaDocumento::keyPressEvent(QKeyEvent *e)
{
    if (!m_teclas.atienda(e)) QWidget::keyPressEvent(e);
}

bool TfconsultaDocumento::abra_documento(const QString &titulo, const QString &nombre, int ancho, int alto,
                                         const std::function<bool()> &abra)
{
    setWindowTitle(titulo);
    setObjectName(nombre);
    bool abierta = false;
    FbConnection::guarded([&] { abierta = abra(); });
    Ventanas::dimensione_hija(this, ancho, alto);
    // Closing waits for the event loop, so the caller can finish its work on a window that still
    // exists. The false result tells it that nothing was opened.
    if (!abierta) QTimer::singleShot(0, this, [this] { Ventanas::cierre(this); });
    return abierta;
}

QVBoxLayout *TfconsultaDocumento::cuerpo(QGridLayout *&encabezado, DbGrid *&grilla)
{
    auto *v = new QVBoxLayout(this);
    encabezado = new QGridLayout;
    v->addLayout(encabezado);
    grilla = new DbGrid(this);
    v->addWidget(grilla, 1);
    return v;
}

QFrame *TfconsultaDocumento::fila_botones(QHBoxLayout **fila)
{
    QHBoxLayout *f = nullptr;
    QFrame *panel = Ventanas::panel_botones(this, &f);
    botones_en(f);
    if (fila) *fila = f;
    return panel;
}

// Call it once the grid has its model, because a new model brings a new selection model and this
// connection would be lost. The dataset is held by reference and must outlive the connection.
void TfconsultaDocumento::siga_linea(DbGrid *grilla, ClientDataSet &lineas, std::function<void()> al_mover)
{
    const auto mover = [grilla, &lineas, al_mover = std::move(al_mover)] {
        const int f = grilla->filaActual();
        if (f < 0 || f >= lineas.recordCount()) return;
        lineas.setRecNo(f);
        al_mover();
    };
    connect(grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, mover);
    if (lineas.recordCount()) grilla->setCurrentIndex(grilla->model()->index(0, 0));
    // Selecting row 0 emits nothing when it was current already, so the first line is handled here
    // by hand. al_mover can thus run twice for that line and must bear it.
    mover();
}

QFrame *TfconsultaDocumento::fila_botones_salida(QHBoxLayout **fila)
{
    QHBoxLayout *f = nullptr;
    QFrame *panel = fila_botones(&f);
    // Puts the stretch before the last item: with four items the index is 3, and the fourth goes
    // to the right edge. The exit button must therefore be the last entry with a button.
    f->insertStretch(f->count() - 1);
    if (fila) *fila = f;
    return panel;
}

void TfconsultaDocumento::botones_en(QHBoxLayout *f)
{
    for (const TeclasConsulta::Tecla &t : m_teclas.entradas()) {
        if (t.boton.isEmpty()) continue;
        QPushButton *b = Ventanas::boton(f, t.boton, t.nombre);
        m_botones.insert(t.nombre, b);
        // The click tests the same condition as the key does, at the moment of the click, and
        // holds its own copies of both functions.
        connect(b, &QPushButton::clicked, this, [accion = t.accion, cuando = t.cuando] {
            if (accion && (!cuando || cuando())) accion();
        });
    }
}

QPushButton *TfconsultaDocumento::boton_de(const QString &nombre) const
{
    return m_botones.value(nombre);
}

QList<QLabel *> TfconsultaDocumento::fila_totales(QGridLayout *g, const QList<Total> &totales, int fila)
{
    QList<QLabel *> etiquetas;
    int col = 0;
    for (const Total &t : totales) {
        auto *l = new QLabel(t.titulo + t.valor);
        if (t.negrilla) l->setStyleSheet(QStringLiteral("font-weight: bold"));
        // Hidden before it has a parent, as the annulled panel.
        if (!t.visible) l->hide();
        // A hidden total keeps its column number, so showing its label later moves no other, and
        // the returned list runs parallel to totales.
        g->addWidget(l, fila, col++);
        etiquetas << l;
    }
    return etiquetas;
}

void TfconsultaDocumento::reciba_teclas(QWidget *w)
{
    // Never taken out: only a widget that installed this filter brings its events here.
    m_reciben.insert(w);
    w->installEventFilter(this);
}

bool TfconsultaDocumento::eventFilter(QObject *o, QEvent *e)
{
    // Only the widgets handed to reciba_teclas: a filter a member installs for its own ends
    // (on the application, say) takes no keys here.
    if (e->type() == QEvent::KeyPress && m_reciben.contains(o) && m_teclas.atienda(static_cast<QKeyEvent *>(e))) return true;
    return QWidget::eventFilter(o, e);
}

// Reopens the dataset with extra columns and fills them row by row. The columns are added while it
// is closed, and fetchAll comes before the loop so that recordCount covers every row.
void TfconsultaDocumento::calcule(ClientDataSet &ds, const QList<Calculada> &columnas)
{
    ds.close();
    for (const Calculada &c : columnas) ds.addCalculatedField(c.campo, c.tipo);
    ds.open();
    ds.fetchAll();
    for (int i = 0; i < ds.recordCount(); ++i) {
        ds.setRecNo(i);
        ds.edit();
        // The record stands on row i while valor runs, so a function may read the current row.
        // Columns are filled in list order, and a later one can use an earlier one.
        for (const Calculada &c : columnas) ds.setValue(c.campo, c.valor(i));
        ds.post();
    }
    if (ds.recordCount()) ds.setRecNo(0);
}

QHBoxLayout *TfconsultaDocumento::marcas(const QList<Marca> &marcas)
{
    auto *fila = new QHBoxLayout;
    for (const Marca &m : marcas) {
        auto *b = new QCheckBox(m.titulo);
        b->setChecked(m.marcada);
        // With neither mouse nor focus the box cannot be changed, yet it keeps its normal look
        // instead of the grey of a disabled one.
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        b->setFocusPolicy(Qt::NoFocus);
        b->setEnabled(m.habilitada);
        fila->addWidget(b);
    }
    fila->addStretch();
    return fila;
}

TfconsultaDocumento::PanelLinea TfconsultaDocumento::panel_linea(const QList<QPair<QString, QString>> &campos, int por_fila,
                                                                 bool solo_lectura)
{
    PanelLinea p;
    p.caja = new QGroupBox;
    p.caja->setObjectName(QStringLiteral("panelLinea"));
    p.rejilla = new QGridLayout(p.caja);
    for (int i = 0; i < campos.size(); ++i) {
        auto *e = new QLineEdit;
        e->setReadOnly(solo_lectura);
        e->setObjectName(campos[i].second);
        p.cajas << qMakePair(campos[i].second, e);
        // Each field takes two grid columns, label and box. With por_fila 3, field 4 goes to row
        // 1, columns 2 and 3. por_fila must not be 0.
        p.rejilla->addWidget(new QLabel(campos[i].first), i / por_fila, (i % por_fila) * 2);
        p.rejilla->addWidget(e, i / por_fila, (i % por_fila) * 2 + 1);
    }
    // Focusing the panel puts the cursor in its first box.
    if (!p.cajas.isEmpty()) p.caja->setFocusProxy(p.cajas.first().second);
    p.caja->hide();
    return p;
}

// Shows the dataset's current record, so the record must be moved first. A date that is not valid
// gives an empty box.
void TfconsultaDocumento::PanelLinea::muestre(const ClientDataSet &ds) const
{
    for (const auto &[columna, e] : cajas) {
        const QVariant v = ds.value(columna);
        e->setText(v.typeId() == QMetaType::QDate ? (v.toDate().isValid() ? v.toDate().toString(QStringLiteral("yyyy/MM/dd")) : QString())
                                                  : v.toString().trimmed());
    }
}

QLineEdit *TfconsultaDocumento::PanelLinea::caja_de(const QString &columna) const
{
    for (const auto &[c, e] : cajas)
        if (c == columna) return e;
    return nullptr;
}

QGridLayout *TfconsultaDocumento::cajas_totales(const QList<Total> &totales, int filas)
{
    auto *g = new QGridLayout;
    int i = 0;
    // Visible totals are placed first and hidden ones after them, so the hidden ones leave no
    // gaps.
    for (const bool visibles : {true, false})
        for (const Total &t : totales) {
            if (t.visible != visibles) continue;
            auto *l = new QLabel(t.titulo);
            QLineEdit *e = m_cajas.nueva(t.titulo, t.valor);
            e->setAlignment(Qt::AlignRight);
            // Hidden before they have a parent; a shown one without a parent would be a window.
            if (!t.visible) {
                l->hide();
                e->hide();
            }
            // Fills downwards, then to the right: with filas 4, total 6 goes to row 2, columns 2
            // and 3. filas must not be 0.
            g->addWidget(l, i % filas, (i / filas) * 2);
            g->addWidget(e, i % filas, (i / filas) * 2 + 1);
            ++i;
        }
    return g;
}

// With solo_mover the navigator gets no edit actions. Otherwise the actions keep the pointers and
// the id given here, so grid and dataset must outlive the navigator and new lines belong to that
// one document.
QWidget *TfconsultaDocumento::navegador_lineas(DbGrid *grilla, ClientDataSet *l, bool solo_mover, const QString &columna_id,
                                               const QString &columna_item, qint64 id)
{
    Navegador::Acciones acciones;
    if (!solo_mover) {
        // The dataset may stand on another row than the grid's cursor; this brings it there before
        // a line is removed.
        const auto en_fila = [grilla, l] {
            const int f = grilla->filaActual();
            if (f >= 0 && f < l->recordCount()) l->setRecNo(f);
        };
        // After a line goes, the cursor stands on the dataset's current line.
        const auto a_la_fila = [grilla, l] {
            if (l->recNo() >= 0) grilla->setCurrentIndex(grilla->model()->index(l->recNo(), 0));
        };
        acciones.insertar = [grilla, l, columna_id, columna_item, id] {
            int item = 0;
            // The new number is the highest one plus 1: items 1, 2 and 5 give 6, an empty set
            // gives 1, and gaps are not filled.
            for (int r = 0; r < l->recordCount(); ++r) item = std::max(item, l->rowValue(r, l->fieldIndex(columna_item)).toInt());
            if (!l->append()) return;
            l->setValue(columna_id, id);
            l->setValue(columna_item, item + 1);
            if (l->post()) grilla->setCurrentIndex(grilla->model()->index(l->recordCount() - 1, 0));
            else l->cancel();
        };
        acciones.eliminar = [l, en_fila, a_la_fila] {
            en_fila();
            if (l->recordCount()) l->remove();
            a_la_fila();
        };
        acciones.grabar = [l] { l->post(); };
        acciones.cancelar = [l, en_fila, a_la_fila] {
            l->cancel();
            en_fila();
            // Cancelling the edit does not remove a line that was already posted to the dataset as
            // new. Its status is still Inserted, and this takes the whole line out.
            if (l->recNo() >= 0 && l->rowStatus(l->recNo()) == ClientDataSet::Inserted) l->remove();
            a_la_fila();
        };
    }
    auto *n = new Navegador(grilla, acciones, this);
    n->setObjectName(QStringLiteral("navegador"));
    return n;
}
