#include "parties/ui/formaregistro.h"
#include "parties/edtercero.h"
#include "shell/ui/campocuenta.h"
#include "shell/ui/comunes.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

FormaRegistro::FormaRegistro(const QString &prefijo, QWidget *parent) : QWidget(parent), m_prefijo(prefijo)
{
}

QLineEdit *FormaRegistro::linea(const QString &campo) const
{
    return qobject_cast<QLineEdit *>(editor(campo));
}

QLineEdit *FormaRegistro::texto(QGridLayout *g, int fila, int col, const QString &etiqueta, const QString &campo, int largo, int span)
{
    QWidget *padre = g->parentWidget() ? g->parentWidget() : this;
    auto *l = new QLabel(etiqueta, padre);
    auto *e = new QLineEdit(padre);
    e->setObjectName(campo);
    e->setMaxLength(largo);
    g->addWidget(l, fila, col);
    g->addWidget(e, fila, col + 1, 1, span);
    m_editores.insert(campo, e);
    m_etiquetas.insert(campo, l);
    connect(e, &QLineEdit::editingFinished, this, [this] {
        if (!m_refrescando) confirme_editores();
    });
    connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    return e;
}

QComboBox *FormaRegistro::lista(QGridLayout *g, int fila, int col, const QString &etiqueta, const QString &campo, int span)
{
    QWidget *padre = g->parentWidget() ? g->parentWidget() : this;
    auto *c = new QComboBox(padre);
    c->setObjectName(campo);
    g->addWidget(new QLabel(etiqueta, padre), fila, col);
    g->addWidget(c, fila, col + 1, 1, span);
    m_editores.insert(campo, c);
    connect(c, &QComboBox::activated, this, [this, c, campo] { ponga(campo, c->currentData()); });
    return c;
}

QCheckBox *FormaRegistro::casilla(QWidget *padre, const QString &texto, const QString &campo)
{
    auto *c = new QCheckBox(texto, padre);
    c->setObjectName(campo);
    m_editores.insert(campo, c);
    connect(c, &QCheckBox::toggled, this, [this, campo](bool on) {
        if (!m_refrescando) ponga(campo, on ? QStringLiteral("S") : QStringLiteral("N"));
    });
    return c;
}

QPushButton *FormaRegistro::elegir(QGridLayout *g, int fila, int col, const QString &clase)
{
    QWidget *padre = g->parentWidget() ? g->parentWidget() : this;
    auto *b = new QPushButton(QStringLiteral("..."), padre);
    b->setObjectName(QStringLiteral("elegir_") + clase);
    b->setFixedWidth(28);
    b->setFocusPolicy(Qt::NoFocus);
    // The catalogs of other areas that are not installed yet stay disabled.
    b->setEnabled(Ventanas::disponible(clase));
    connect(b, &QPushButton::clicked, this, [this, clase] { abra_catalogo(clase); });
    g->addWidget(b, fila, col);
    return b;
}

void FormaRegistro::abra_catalogo(const QString &clase)
{
    Ventanas::Apertura a;
    a.dueno = this;
    a.al_volver = [this] { catalogo_cerrado(); };
    Ventanas::abra(clase, this, a);
}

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

void FormaRegistro::ponga(const QString &campo, const QVariant &valor)
{
    QString col;
    bool hay = false;
    ClientDataSet &ds = conjunto(campo, col, hay);
    const int f = ds.fieldIndex(col);
    QVariant v = valor;
    if (f >= 0 && valor.toString().isEmpty()) v = QVariant();
    else if (f >= 0 && (ds.field(f).metaType == QMetaType::Int || ds.field(f).metaType == QMetaType::LongLong))
        v = valor.toString().toLongLong();
    if (&ds == &registro().ds()) registro().ponga(col, v);
    else ponga_detalle(col, v);
    refresque();
}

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

void FormaRegistro::confirme_editores()
{
    for (auto it = m_editores.constBegin(); it != m_editores.constEnd(); ++it) {
        if (it.value()->property("cuenta_niif").isValid()) continue;
        QString col;
        bool hay = false;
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
            if (!EditorCampo::lea(e, ds.field(f).metaType, nombre, actual, v)) continue;
        } else {
            continue;
        }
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
    if (!w) w = editor(m_prefijo + campo);
    if (!w) return;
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
    m_responsabilidades->installEventFilter(this);
    return m_responsabilidades;
}

void FormaRegistro::muestre_responsabilidades()
{
    if (!m_responsabilidades) return;
    m_responsabilidades->clearSelection();
    const QStringList elegidas = registro().responsabilidades_elegidas();
    for (int i = 0; i < m_responsabilidades->count(); ++i)
        m_responsabilidades->item(i)->setSelected(elegidas.contains(m_responsabilidades->item(i)->text()));
    m_responsabilidades->show();
    m_responsabilidades->raise();
    m_responsabilidades->setFocus();
}

void FormaRegistro::Salir()
{
    registro().cancele();
    cierre(this);
}

void FormaRegistro::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F2: Grabar(); return;
    case Qt::Key_Escape: Salir(); return;
    default: QWidget::keyPressEvent(e);
    }
}

bool FormaRegistro::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_responsabilidades && e->type() == QEvent::FocusOut) {
        QStringList l;
        for (QListWidgetItem *i : m_responsabilidades->selectedItems()) l << i->text();
        registro().elija_responsabilidades(l);
        m_responsabilidades->hide();
        refresque();
    } else if (e->type() == QEvent::MouseButtonDblClick && o->property("cuenta_niif").isValid()) {
        auto *le = qobject_cast<QLineEdit *>(o);
        const QString elegida = CampoCuenta::elija(this, o->property("cuenta_niif").toBool(), le->text());
        if (!elegida.isEmpty()) {
            le->setText(elegida);
            ponga(le->objectName(), elegida);
        }
        return true;
    }
    return QWidget::eventFilter(o, e);
}
