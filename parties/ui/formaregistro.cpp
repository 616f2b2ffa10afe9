/*
 * Builds the field editors shared by the record forms and moves values between them and two data
 * sets: the third party's record and the row of its role. The builder methods register editors in
 * m_editores under a field key, and conjunto turns that key into a data set and column. Choices
 * and account lines go through ponga, which writes one field, while leaving a plain text line
 * makes confirme_editores write whatever was typed and differs. Both end in refresque, and
 * m_refrescando keeps handlers from writing back what a refresh puts on screen. registro() and
 * detalle() must therefore be usable before the builders and handlers run.
 */
#include "parties/ui/formaregistro.h"
#include "parties/edtercero.h"
#include "shell/ui/campocuenta.h"
#include "shell/ui/comunes.h"
#include "shell/ui/ventanas.h"
#include "shell/ui/formacampos.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <climits>

FormaRegistro::FormaRegistro(const QString &prefijo, QWidget *parent) : QWidget(parent), m_prefijo(prefijo)
{
}

// Returns null when the editor of the field is not a line edit, so the caller has to check before
// using it.
QLineEdit *FormaRegistro::linea(const QString &campo) const
{
    return qobject_cast<QLineEdit *>(editor(campo));
}

// Builds the identification block: origin, NIT and digit share one row, then come the
// identification type and the names. The record's own flags decide whether the origin shows,
// whether the NIT takes digits alone and whether the digit can be typed.
void FormaRegistro::identificacion(FormaCampos &f, bool nuevo)
{
    EdicionTercero &r = registro();
    auto *origen = new QComboBox(this);
    origen->addItem(QStringLiteral("Col"), QStringLiteral("C"));
    origen->addItem(QStringLiteral("Ext"), QStringLiteral("E"));
    origen->setVisible(r.mostrar_origen);
    origen->setEnabled(nuevo);
    origen->setObjectName(QStringLiteral("TERC_IDEXTR"));
    m_editores.insert(QStringLiteral("TERC_IDEXTR"), origen);
    connect(origen, &QComboBox::activated, this, [this, origen] { elegido(QStringLiteral("TERC_IDEXTR"), origen->currentData()); });
    auto *filaNit = new QHBoxLayout;
    filaNit->addWidget(origen);
    auto *nit = new QLineEdit(this);
    nit->setObjectName(QStringLiteral("TERC_NIT"));
    nit->setMaxLength(20);
    if (r.solo_digitos) nit->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,20}"), nit));
    // The identification is typed on a new record and fixed afterwards. Being read-only also makes
    // confirme_editores pass over the line.
    nit->setReadOnly(!nuevo);
    filaNit->addWidget(nit, 1);
    filaNit->addWidget(new QLabel(QStringLiteral("DV"), this));
    auto *dv = new QLineEdit(this);
    dv->setObjectName(QStringLiteral("TERC_DV"));
    dv->setMaxLength(1);
    dv->setFixedWidth(28);
    dv->setReadOnly(r.dv_solo_lectura);
    filaNit->addWidget(dv);
    m_editores.insert(QStringLiteral("TERC_NIT"), nit);
    m_editores.insert(QStringLiteral("TERC_DV"), dv);
    // The NIT and its digit are written as typed, when they change.
    for (QLineEdit *e : {nit, dv}) {
        // These two lines skip escrito: they write just their own field through elegido, under the
        // key held in the object name.
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (!m_refrescando && e->text() != registro().texto(e->objectName())) elegido(e->objectName(), e->text());
        });
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    }
    f.ponga(QStringLiteral("NIT / Ident."), filaNit);
    auto *tipo = lista(f, QStringLiteral("Tipo ident."), QStringLiteral("TERC_TIPOID"));
    for (const auto &i : r.tipos_id()) tipo->addItem(i.second, i.first);
    texto(f, QStringLiteral("Razón social"), QStringLiteral("TERC_NOM"), 60, 3);
    texto(f, QStringLiteral("1er. Apellido"), QStringLiteral("TERC_APELLIDO1"), 60);
    texto(f, QStringLiteral("2do. Apellido"), QStringLiteral("TERC_APELLIDO2"), 60);
    texto(f, QStringLiteral("1er. Nombre"), QStringLiteral("TERC_NOMBRE1"), 60);
    texto(f, QStringLiteral("2do. Nombre"), QStringLiteral("TERC_NOMBRE2"), 60);
    // A person's names are typed only for the identification types of a person.
    connect(&r, &EdicionTercero::nombres_habilitados, this, [this](bool on) {
        for (const char *c : {"TERC_APELLIDO1", "TERC_APELLIDO2", "TERC_NOMBRE1", "TERC_NOMBRE2"})
            if (QWidget *w = editor(QLatin1String(c))) w->setEnabled(on);
    });
}

void FormaRegistro::ciudad_y_pais(FormaCampos &f)
{
    auto *ciudad = lista(f, QStringLiteral("Ciudad"), QStringLiteral("CIUD_COD"));
    // The blank entry carries an empty key, which ponga stores as null, so choosing it clears the
    // field.
    ciudad->addItem(QString(), QString());
    for (const auto &c : registro().ciudades()) ciudad->addItem(c.second, c.first);
    auto *pais = lista(f, QStringLiteral("País"), QStringLiteral("PAIS_ID"));
    pais->addItem(QString(), QString());
    for (const auto &p : registro().paises()) pais->addItem(p.second, p.first);
}

// Whichever line was left, all the text editors are compared with the data and committed, which is
// why the arguments go unused. During a refresh nothing is written.
void FormaRegistro::escrito(QLineEdit *, const QString &)
{
    if (!m_refrescando) confirme_editores();
}

void FormaRegistro::elegido(const QString &campo, const QVariant &valor)
{
    ponga(campo, valor);
}

QLineEdit *FormaRegistro::texto(FormaCampos &f, const QString &etiqueta, const QString &campo, int largo, int ancho, int lugar)
{
    QGridLayout *g = f.rejilla();
    // A layout not yet set on a widget has no parent widget; the form then owns the editor.
    auto *e = new QLineEdit(g->parentWidget() ? g->parentWidget() : this);
    e->setObjectName(campo);
    e->setMaxLength(largo);
    m_editores.insert(campo, e);
    // The label is kept so that confirme_editores can name the field by its caption when it reads
    // the text.
    m_etiquetas.insert(campo, f.ponga(etiqueta, e, ancho, lugar));
    connect(e, &QLineEdit::editingFinished, this, [this, e, campo] { escrito(e, campo); });
    connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    return e;
}

// The entry's data, not its visible text, is what gets written, so callers fill the list with the
// key as item data.
QComboBox *FormaRegistro::lista(FormaCampos &f, const QString &etiqueta, const QString &campo, int ancho, int lugar)
{
    QGridLayout *g = f.rejilla();
    auto *c = new QComboBox(g->parentWidget() ? g->parentWidget() : this);
    c->setObjectName(campo);
    f.ponga(etiqueta, c, ancho, lugar);
    m_editores.insert(campo, c);
    // activated fires for a choice by the user and not when code changes the index, so filling or
    // refreshing the list writes nothing and needs no m_refrescando check.
    connect(c, &QComboBox::activated, this, [this, c, campo] { elegido(campo, c->currentData()); });
    return c;
}

QCheckBox *FormaRegistro::casilla(FormaCampos &f, const QString &texto, const QString &campo, int ancho, int lugar)
{
    QGridLayout *g = f.rejilla();
    QCheckBox *c = casilla(g->parentWidget() ? g->parentWidget() : this, texto, campo);
    f.ponga(QString(), c, ancho, lugar);
    return c;
}

void FormaRegistro::pares(FormaCampos &f, const QList<Linea> &lineas, int segunda)
{
    for (int i = 0; i < lineas.size(); ++i) {
        const Linea &l = lineas[i];
        QLineEdit *e = texto(f, QString::fromUtf8(l.titulo), QLatin1String(l.campo), l.largo, 1, i % 2 ? segunda : 0);
        if (l.fecha) e->setPlaceholderText(QStringLiteral("aaaa/mm/dd"));
    }
}

QPushButton *FormaRegistro::elegir(FormaCampos &f, const QString &clase, int lugar)
{
    QGridLayout *g = f.rejilla();
    auto *b = new QPushButton(QStringLiteral("..."), g->parentWidget() ? g->parentWidget() : this);
    b->setObjectName(QStringLiteral("elegir_") + clase);
    b->setFixedWidth(28);
    // Without a focus policy the button stays out of the Enter and Tab path between fields, and a
    // click leaves the focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    // The catalogs of other areas that are not installed yet stay disabled.
    b->setEnabled(Ventanas::disponible(clase));
    connect(b, &QPushButton::clicked, this, [this, clase] { abra_catalogo(clase); });
    f.ponga(QString(), b, 1, lugar);
    return b;
}

// The overloads that take a grid, row and column build a FormaCampos for a single call and pass
// the column as the place, so no position carries over to the next call.
QLineEdit *FormaRegistro::texto(QGridLayout *g, int fila, int col, const QString &etiqueta, const QString &campo, int largo, int span)
{
    FormaCampos f(g, INT_MAX, fila);
    return texto(f, etiqueta, campo, largo, span, col);
}

QComboBox *FormaRegistro::lista(QGridLayout *g, int fila, int col, const QString &etiqueta, const QString &campo, int span)
{
    FormaCampos f(g, INT_MAX, fila);
    return lista(f, etiqueta, campo, span, col);
}

QCheckBox *FormaRegistro::casilla(QWidget *padre, const QString &texto, const QString &campo)
{
    auto *c = new QCheckBox(texto, padre);
    c->setObjectName(campo);
    m_editores.insert(campo, c);
    // toggled also fires when code changes the box, so the m_refrescando check is what stops a
    // refresh from writing the value back. The field holds "S" or "N", not a boolean.
    connect(c, &QCheckBox::toggled, this, [this, campo](bool on) {
        if (!m_refrescando) elegido(campo, on ? QStringLiteral("S") : QStringLiteral("N"));
    });
    return c;
}

QPushButton *FormaRegistro::elegir(QGridLayout *g, int fila, int col, const QString &clase)
{
    FormaCampos f(g, INT_MAX, fila);
    return elegir(f, clase, col);
}

// m_tabs must exist before the first page is added, since it is used here without a check.
QWidget *FormaRegistro::pestana(const QString &titulo)
{
    auto *w = new QWidget(m_tabs);
    w->setObjectName(titulo.trimmed());
    m_tabs->addTab(w, titulo);
    return w;
}

// The button's handler keeps a reference to ds, so the data set must outlive the grid and its
// button. The nuevo callback prepares the new row; posting it is done here.
DbGrid *FormaRegistro::cree_contactos(QWidget *pestana, ClientDataSet &ds, const QStringList &titulos, const std::function<void()> &nuevo)
{
    auto *vc = new QVBoxLayout(pestana);
    auto *g = new DbGrid(pestana);
    g->setObjectName(QStringLiteral("contactos"));
    g->setDataSet(&ds, {"TECC_NOMBRE", "TECC_CARGO", "TECC_TELEFONOS", "TECC_EMAIL", "TECC_FAX", "TECC_CEL"}, titulos);
    g->dataSetModel()->setEditable(true);
    g->setSortingEnabled(false);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    estilo_grilla(g);
    vc->addWidget(g);
    auto *b = new QPushButton(QStringLiteral("+ Contacto"), pestana);
    b->setObjectName(QStringLiteral("NuevoContacto"));
    connect(b, &QPushButton::clicked, this, [g, &ds, nuevo] {
        nuevo();
        ds.post();
        // The reset comes after the post so that the model sees the new row, and before the cursor
        // is placed, because a reset drops the current index. The record number serves directly as
        // the grid row.
        g->dataSetModel()->reset();
        g->setCurrentIndex(g->model()->index(ds.recNo(), 0));
        g->setFocus();
    });
    vc->addWidget(b, 0, Qt::AlignLeft);
    return g;
}

// Refills a list from pairs of key and name, with a blank entry first; a null list is ignored.
// With con_codigo the pair "01", "Norte" shows as "01 - Norte", and its data is "01" either way.
// The earlier selection is lost, so the record's value has to be shown again afterwards.
void FormaRegistro::llene(QComboBox *c, const QList<QPair<QString, QString>> &l, bool con_codigo)
{
    if (!c) return;
    c->clear();
    c->addItem(QString(), QString());
    for (const auto &p : l) c->addItem(con_codigo ? p.first + QStringLiteral(" - ") + p.second : p.second, p.first);
}

// Gives the stored text behind an editor key, or an empty string when the role has no row or the
// data set is closed.
QString FormaRegistro::texto_de(const QString &clave)
{
    QString col;
    bool hay = false;
    ClientDataSet &ds = conjunto(clave, col, hay);
    if (!hay || !ds.active()) return {};
    return ds.text(col);
}

// Builds a grid of account lines, one row per entry, with the local account in column 1 and the
// NIIF one in column 2. The revisada callback is asked at commit time whether a key's text goes
// through CampoCuenta::revise or is merely trimmed.
void FormaRegistro::cuentas(QWidget *pestana, const QList<Cuenta> &filas, const std::function<bool(const QString &)> &revisada, bool intro)
{
    auto *gk = new QGridLayout(pestana);
    gk->addWidget(new QLabel(QStringLiteral("Dec. 2649"), pestana), 0, 1);
    gk->addWidget(new QLabel(QStringLiteral("NIIF"), pestana), 0, 2);
    for (int i = 0; i < filas.size(); ++i) {
        gk->addWidget(new QLabel(QString::fromUtf8(filas[i].titulo), pestana), 1 + i, 0);
        for (int k = 1; k <= 2; ++k) {
            const QString clave = QLatin1String(k == 1 ? filas[i].local : filas[i].niif);
            const bool niif = k == 2;
            auto *e = new QLineEdit(pestana);
            e->setObjectName(clave);
            e->setMaxLength(20);
            m_editores.insert(clave, e);
            connect(e, &QLineEdit::editingFinished, this, [this, e, clave, niif, revisada] {
                const QString actual = texto_de(clave);
                // Leaving a line whose text equals the stored value ends here, so passing through
                // the fields neither revises nor writes an account.
                if (m_refrescando || e->text() == actual) return;
                const QString v = revisada(clave) ? CampoCuenta::revise(this, e->text(), actual, niif) : e->text().trimmed();
                e->setText(v);
                ponga(clave, v);
            });
            if (intro) connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
            // The filter and the property work together: eventFilter opens the account picker on a
            // double click for widgets that have the property. Its mere presence marks an account
            // line, as the local ones hold false, and confirme_editores uses the same mark to
            // leave them out.
            e->installEventFilter(this);
            e->setProperty("cuenta_niif", niif);
            gk->addWidget(e, 1 + i, k);
        }
    }
    // Titles take row 0 and entry i takes row 1 + i, so with up to seven entries row 8 is empty
    // and absorbs the spare height.
    gk->setRowStretch(8, 1);
}

// Opens a catalog with this form as owner and hands over catalogo_cerrado as the return callback,
// where a derived form can read its lists again.
void FormaRegistro::abra_catalogo(const QString &clase)
{
    Ventanas::Apertura a;
    a.dueno = this;
    a.al_volver = [this] { catalogo_cerrado(); };
    Ventanas::abra(clase, this, a);
}

// Resolves an editor key to its data set and column. With a prefix "X_", the key "X_PLAZO" means
// column "PLAZO" of detalle(), while "TERC_NOM" stays whole and belongs to the third party. An
// empty prefix sends all keys to the third party. hay tells whether there is a row to read: it is
// true for the third party, and for the role when it has rows or one is being inserted.
ClientDataSet &FormaRegistro::conjunto(const QString &clave, QString &columna, bool &hay)
{
    const QWidget *w = m_editores.value(clave);
    // A second editor of one field names it in its "campo" property.
    const QString k = w && w->property("campo").isValid() ? w->property("campo").toString() : clave;
    const bool rol = !m_prefijo.isEmpty() && k.startsWith(m_prefijo);
    columna = rol ? k.mid(m_prefijo.size()) : k;
    ClientDataSet &ds = rol ? detalle() : registro().ds();
    hay = !rol || !ds.isEmpty() || ds.state() == ClientDataSet::Insert;
    return ds;
}

// Writes one field and refreshes the form, since the rules run by the write may change other
// fields.
void FormaRegistro::ponga(const QString &campo, const QVariant &valor)
{
    QString col;
    bool hay = false;
    ClientDataSet &ds = conjunto(campo, col, hay);
    const int f = ds.fieldIndex(col);
    QVariant v = valor;
    // Empty text becomes null and not an empty string or zero; for integer columns the text "30"
    // becomes the number 30. A column the data set lacks gets the value untouched.
    if (f >= 0 && valor.toString().isEmpty()) v = QVariant();
    else if (f >= 0 && (ds.field(f).metaType == QMetaType::Int || ds.field(f).metaType == QMetaType::LongLong))
        v = valor.toString().toLongLong();
    // conjunto returns a reference to one of two data sets, so comparing addresses tells which of
    // them the field belongs to.
    if (&ds == &registro().ds()) registro().ponga(col, v);
    else ponga_detalle(col, v);
    refresque();
}

// Loads the editors from the data. Keys without a column are skipped, and a role without a row
// shows its editors empty instead of reading a value.
void FormaRegistro::muestre_editores()
{
    for (auto it = m_editores.constBegin(); it != m_editores.constEnd(); ++it) {
        QString col;
        bool hay = false;
        ClientDataSet &ds = conjunto(it.key(), col, hay);
        const int f = ds.fieldIndex(col);
        if (f < 0) continue;
        EditorCampo::muestre(it.value(), hay ? ds.value(f) : QVariant());
        // A long value is read from its start, as it was typed.
        if (auto *e = qobject_cast<QLineEdit *>(it.value()); e && !e->hasFocus()) e->setCursorPosition(0);
    }
}

// Reads the text editors and writes those that differ from the data. It calls the two writers
// directly instead of ponga, because ponga refreshes after each field and could replace text in
// editors not read yet; here a single refresh follows the loop.
void FormaRegistro::confirme_editores()
{
    for (auto it = m_editores.constBegin(); it != m_editores.constEnd(); ++it) {
        // Account lines are committed by their own handler in cuentas, which may have to revise
        // the text first.
        if (it.value()->property("cuenta_niif").isValid()) continue;
        QString col;
        bool hay = false;
        // Resolved again on each turn, because a role field written earlier in the loop may have
        // created the row that later fields find.
        ClientDataSet &ds = conjunto(it.key(), col, hay);
        const int f = ds.fieldIndex(col);
        if (f < 0) continue;
        const QVariant actual = hay ? ds.value(f) : QVariant();
        QVariant v;
        if (auto *memo = qobject_cast<QPlainTextEdit *>(it.value())) {
            v = memo->toPlainText().isEmpty() ? QVariant() : QVariant(memo->toPlainText());
        } else if (auto *e = qobject_cast<QLineEdit *>(it.value())) {
            if (e->isReadOnly()) continue;
            const QLabel *l = m_etiquetas.value(it.key());
            const QString nombre = l ? l->text().remove(QLatin1Char(':')).trimmed() : col;
            // When the text cannot be read as the column's type, the field is passed over and the
            // data keeps its value.
            if (!EditorCampo::lea(e, ds.field(f).metaType, nombre, actual, v)) continue;
        } else {
            // Lists and check boxes have already written their value when the user changed them.
            continue;
        }
        // Unchanged fields are not written, so their rules do not run again.
        if (!EditorCampo::cambio(ds.field(f).metaType, actual, v)) continue;
        // A role field left empty on a record without the role's row creates nothing.
        if (&ds != &registro().ds() && !hay && v.isNull()) continue;
        if (&ds == &registro().ds()) registro().ponga(col, v);
        else ponga_detalle(col, v);
    }
    refresque();
}

void FormaRegistro::enfoque(const QString &campo)
{
    QWidget *w = editor(campo);
    // The caller may name a role field by its bare column, so the prefixed key is tried second; if
    // neither has an editor, nothing happens.
    if (!w) w = editor(m_prefijo + campo);
    if (!w) return;
    // Climbs from the editor towards the form and brings forward the tab page that contains it,
    // since an editor on a hidden page cannot take the focus.
    for (QWidget *p = w->parentWidget(); p && p != this; p = p->parentWidget())
        if (m_tabs && m_tabs->indexOf(p) >= 0) m_tabs->setCurrentWidget(p);
    w->setFocus();
}

QListWidget *FormaRegistro::cree_responsabilidades(QWidget *padre)
{
    m_responsabilidades = new QListWidget(padre);
    m_responsabilidades->setObjectName(QStringLiteral("lista_responsabilidades"));
    m_responsabilidades->setSelectionMode(QAbstractItemView::MultiSelection);
    m_responsabilidades->addItems(EdicionTercero::responsabilidades());
    m_responsabilidades->hide();
    // The list has no accept button: the filter catches its loss of focus, and that is what stores
    // the selection.
    m_responsabilidades->installEventFilter(this);
    return m_responsabilidades;
}

// Marks the record's current choices by matching their text with the items, then opens the list
// over its neighbours. It does nothing if the list was never created.
void FormaRegistro::muestre_responsabilidades()
{
    if (!m_responsabilidades) return;
    m_responsabilidades->clearSelection();
    const QStringList elegidas = registro().responsabilidades_elegidas();
    for (int i = 0; i < m_responsabilidades->count(); ++i)
        m_responsabilidades->item(i)->setSelected(elegidas.contains(m_responsabilidades->item(i)->text()));
    m_responsabilidades->show();
    m_responsabilidades->raise();
    // Needed for closing as well as for the keyboard: without the focus the list would get no
    // FocusOut, and would neither store its selection nor hide.
    m_responsabilidades->setFocus();
}

void FormaRegistro::Salir()
{
    // Pending edits are dropped before the window closes.
    registro().cancele();
    cierre(this);
}

void FormaRegistro::keyPressEvent(QKeyEvent *e)
{
    // F2 and Escape act when sin_modificadores accepts the key's modifiers; other combinations go
    // on to the base class.
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F2: Grabar(); return;
    case Qt::Key_Escape: Salir(); return;
    default: QWidget::keyPressEvent(e);
    }
}

bool FormaRegistro::eventFilter(QObject *o, QEvent *e)
{
    // Losing the focus commits the list: the selected texts replace the record's choices, the list
    // hides and the form is refreshed. The event then continues to the base class, so the list
    // still handles it itself.
    if (o == m_responsabilidades && e->type() == QEvent::FocusOut) {
        QStringList l;
        for (QListWidgetItem *i : m_responsabilidades->selectedItems()) l << i->text();
        registro().elija_responsabilidades(l);
        m_responsabilidades->hide();
        refresque();
    } else if (e->type() == QEvent::MouseButtonDblClick && o->property("cuenta_niif").isValid()) {
        auto *le = qobject_cast<QLineEdit *>(o);
        const QString elegida = CampoCuenta::elija(this, o->property("cuenta_niif").toBool(), le->text());
        // An empty result from the picker leaves the line and the record as they were. Otherwise
        // the object name serves as the key, since cuentas gives the widget the same name it
        // registers.
        if (!elegida.isEmpty()) {
            le->setText(elegida);
            ponga(le->objectName(), elegida);
        }
        // Consuming the double click keeps the line edit from selecting a word after the picker
        // closes.
        return true;
    }
    return QWidget::eventFilter(o, e);
}
