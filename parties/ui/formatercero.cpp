/*
 * Builds the editors of one third party's row and moves values between them and the EdicionTercero
 * it owns. Editors sit in m_editores under their column names, and that map is what refresque
 * walks to show the row and confirme_editores walks to write it back. An edit goes to the core's
 * ponga; the core's cambiado signal then brings refresque, which holds m_refrescando up so that
 * redrawing a line is not taken for typing. Saving confirms the pending text first, then saves,
 * redraws and calls the tras_grabar hook on success.
 */
#include "parties/ui/formatercero.h"
#include "platform/digitado.h"
#include "parties/edtercero.h"
#include "shell/ui/comunes.h"
#include "shell/ui/formacampos.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Ventanas;

namespace {
// The frame joins no layout of its parent, so it floats over the form and stays hidden until
// centre places it. Its own layout is a QVBoxLayout, which the static_casts in the constructor
// depend on.
QFrame *panel_flotante(QWidget *padre, const QString &titulo)
{
    auto *f = new QFrame(padre);
    f->setFrameShape(QFrame::StyledPanel);
    f->setAutoFillBackground(true);
    f->setStyleSheet(QStringLiteral("QFrame { background: #f4f7fb; }"));
    auto *v = new QVBoxLayout(f);
    auto *t = new QLabel(QStringLiteral("<b>") + titulo + QStringLiteral("</b>"), f);
    v->addWidget(t);
    f->hide();
    return f;
}
} // namespace

// The empty prefix makes the keys plain column names. The row is not opened here: refresque does
// nothing until the core's dataset is active.
FormaTercero::FormaTercero(int modo, QWidget *parent) : FormaRegistro(QString(), parent)
{
    m_core = new EdicionTercero(EdicionTercero::Modo(modo), this);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 0);
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    raiz->addLayout(g);

    // Two fields a row.
    FormaCampos f(g, 4);
    identificacion(f, modo == EdicionTercero::Nuevo);
    texto(f, QStringLiteral("Ident. DIAN"), QStringLiteral("TERC_NITCONTA"), 20);
    texto(f, QStringLiteral("DV DIAN"), QStringLiteral("TERC_DVDIAN"), 1);
    texto(f, QStringLiteral("Actividad"), QStringLiteral("TERC_ACTIVIDAD"), 4);
    auto *estado = lista(f, QStringLiteral("Estado"), QStringLiteral("TERC_ESTADO"));
    estado->addItem(QStringLiteral("Activo"), QStringLiteral("S"));
    estado->addItem(QStringLiteral("Inactivo"), QStringLiteral("N"));
    texto(f, QStringLiteral("Dirección"), QStringLiteral("TERC_DIR"), 60, 3);
    ciudad_y_pais(f);
    texto(f, QStringLiteral("Teléfonos"), QStringLiteral("TERC_TEL"), 40);
    // The core may give this field another caption, but its key stays TERC_FAX either way.
    texto(f, m_core->etiqueta_fax.isEmpty() ? QStringLiteral("Fax") : m_core->etiqueta_fax, QStringLiteral("TERC_FAX"), 25);
    texto(f, QStringLiteral("Celular"), QStringLiteral("TERC_CEL"), 25);
    texto(f, QStringLiteral("Zona postal"), QStringLiteral("TERC_ZONAPOSTAL"), 8);
    texto(f, QStringLiteral("E-mail"), QStringLiteral("TERC_EMAIL"), 100, 3);
    texto(f, QStringLiteral("Contacto"), QStringLiteral("TERC_CONTACTO"), 255, 3);
    texto(f, QStringLiteral("Aniversario"), QStringLiteral("TERC_ANIV"), 10)->setPlaceholderText("aaaa/mm/dd");

    auto *roles = new QHBoxLayout;
    roles->addWidget(casilla(this, QStringLiteral("Cliente"), QStringLiteral("TERC_CLIE")));
    roles->addWidget(casilla(this, QStringLiteral("Acreedor"), QStringLiteral("TERC_PROV")));
    roles->addWidget(casilla(this, QStringLiteral("Empleado"), QStringLiteral("TERC_EMPL")));
    roles->addWidget(casilla(this, QStringLiteral("Conductor"), QStringLiteral("TERC_CONDUCTOR")));
    roles->addStretch();
    f.ponga(QString(), roles, 2);

    auto *obs = new QPlainTextEdit(this);
    obs->setObjectName(QStringLiteral("TERC_OBS"));
    obs->setFixedHeight(44);
    obs->setPlaceholderText(QStringLiteral("Observaciones"));
    // The memo is made without a base helper, so it must be entered in the map by hand; otherwise
    // its text would be neither shown nor saved.
    m_editores.insert(QStringLiteral("TERC_OBS"), obs);
    f.ponga(QStringLiteral("Observ."), obs, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    m_modificado = new QLabel(this);
    m_modificado->setObjectName(QStringLiteral("modificado"));
    m_modificado->setStyleSheet(QStringLiteral("color: #7a2a00;"));
    raiz->addWidget(m_modificado);
    raiz->addStretch();
    // This sets m_fila, which has no initial value, so fila_botones() is usable by a derived
    // window once this constructor has run.
    raiz->addWidget(panel_botones(this, &m_fila));

    // Accounting panel: tax flags, and the accounts in the change window.
    m_contable = panel_flotante(this, QStringLiteral("Contabilidad"));
    auto *cg = new QGridLayout;
    static_cast<QVBoxLayout *>(m_contable->layout())->addLayout(cg);
    cg->addWidget(casilla(m_contable, QStringLiteral("Exento de IVA"), QStringLiteral("TERC_EXENTO")), 0, 0);
    cg->addWidget(casilla(m_contable, QStringLiteral("Régimen Simplificado"), QStringLiteral("TERC_SIMPLIFICA")), 0, 1);
    auto *sdh = lista(cg, 1, 0, QStringLiteral("Concepto SDH"), QStringLiteral("TERC_CONCSH"));
    sdh->addItem(QString(), QVariant());
    const char *const conceptos[] = {"Venta/Compra de servicios", "Venta/Compra de Bienes", "Venta/Compra Bienes y servicios",
                                     "Venta/Compra para terceros", "Venta Activos fijos"};
    // The stored code is the position plus one: the first concept gives 1 and the last, i = 4,
    // gives 5. Reordering the array would change what codes already stored mean.
    for (int i = 0; i < 5; ++i) sdh->addItem(QString::fromUtf8(conceptos[i]), i + 1);
    if (modo == EdicionTercero::Cambio) {
        const char *const locales[][2] = {{"Cta. cliente", "TERC_CTACLIENTE"}, {"Cta. ventas", "TERC_CTAVENTA"},
                                          {"Cta. ret. fuente", "TERC_CTARTFTE"}, {"Cta. ret. IVA", "TERC_CTARTIVA"},
                                          {"Cta. ret. ICA", "TERC_CTARTICA"}};
        const char *const niif[] = {"TERC_CTACLIENIIF", "TERC_CTAVTANIIF", "TERC_CTARFTENIIF", "TERC_CTARIVANIIF",
                                    "TERC_CTARICANIIF"};
        cg->addWidget(new QLabel(QStringLiteral("Dec. 2649"), m_contable), 2, 1);
        cg->addWidget(new QLabel(QStringLiteral("NIIF"), m_contable), 2, 2);
        // The two arrays are paired by position, so they must keep the same order: i = 1 puts
        // TERC_CTAVENTA and TERC_CTAVTANIIF together on grid row 4, below the headings in row 2.
        for (int i = 0; i < 5; ++i) {
            texto(cg, 3 + i, 0, QString::fromUtf8(locales[i][0]), QLatin1String(locales[i][1]), 20);
            auto *n = new QLineEdit(m_contable);
            n->setObjectName(QLatin1String(niif[i]));
            n->setMaxLength(20);
            m_editores.insert(QLatin1String(niif[i]), n);
            // The object name doubles as the field's key here, so renaming the widget would
            // redirect the write.
            connect(n, &QLineEdit::editingFinished, this, [this, n] { if (!m_refrescando) m_core->ponga(n->objectName(), n->text()); });
            cg->addWidget(n, 3 + i, 2);
        }
    }
    auto *seguir = new QPushButton(QStringLiteral("Continuar"), m_contable);
    // Closing the panel writes nothing itself: its editors stay in m_editores, and Grabar reads
    // its lines even while it is hidden.
    connect(seguir, &QPushButton::clicked, m_contable, &QWidget::hide);
    m_contable->layout()->addWidget(seguir);

    m_sagrilaft = panel_flotante(this, QStringLiteral("SAGRILAFT"));
    auto *sg = new QGridLayout;
    static_cast<QVBoxLayout *>(m_sagrilaft->layout())->addLayout(sg);
    // One field a row.
    FormaCampos sa(sg, 2);
    texto(sa, QStringLiteral("Fecha"), QStringLiteral("TERC_FECAUTDAT"), 10)->setPlaceholderText("aaaa/mm/dd");
    texto(sa, QStringLiteral("Activos"), QStringLiteral("TERC_VRACTIVO"), 18);
    texto(sa, QStringLiteral("Pasivos"), QStringLiteral("TERC_VRPASIVO"), 18);
    texto(sa, QStringLiteral("Patrimonio"), QStringLiteral("TERC_VRPATRIMO"), 18);
    texto(sa, QStringLiteral("Ingresos"), QStringLiteral("TERC_VRINGRESO"), 18);
    texto(sa, QStringLiteral("Egresos"), QStringLiteral("TERC_VREGRESOS"), 18);
    texto(sa, QStringLiteral("Actualizado por"), QStringLiteral("TERC_ENCAUTDAT"), 60);
    auto *seguir2 = new QPushButton(QStringLiteral("Continuar"), m_sagrilaft);
    connect(seguir2, &QPushButton::clicked, m_sagrilaft, &QWidget::hide);
    m_sagrilaft->layout()->addWidget(seguir2);

    connect(m_core, &EdicionTercero::cambiado, this, &FormaTercero::refresque);
    connect(m_core, &EdicionTercero::foco, this, &FormaTercero::enfoque);
}

FormaTercero::~FormaTercero() = default;

// Leaving a line whose text already matches the row writes nothing, so the core's reactions run
// just for a real change.
void FormaTercero::escrito(QLineEdit *e, const QString &campo)
{
    if (!m_refrescando && e->text() != m_core->texto(campo)) m_core->ponga(campo, e->text());
}

void FormaTercero::elegido(const QString &campo, const QVariant &valor)
{
    m_core->ponga(campo, valor);
}

// There is no role row here, so the detail is the third party's own row, and ponga_detalle writes
// to that same row.
ClientDataSet &FormaTercero::detalle()
{
    return m_core->ds();
}

void FormaTercero::ponga_detalle(const QString &columna, const QVariant &valor)
{
    m_core->ponga(columna, valor);
}

// Keys with no column in the dataset are skipped. The inactive test comes before the flag is
// raised, so an early return cannot leave m_refrescando set.
void FormaTercero::refresque()
{
    ClientDataSet &ds = m_core->ds();
    if (!ds.active()) return;
    m_refrescando = true;
    for (auto it = m_editores.constBegin(); it != m_editores.constEnd(); ++it) {
        const int f = ds.fieldIndex(it.key());
        if (f >= 0) EditorCampo::muestre(it.value(), ds.value(f));
    }
    m_refrescando = false;
}

// F2 does not take the focus from the line being typed in, so its editingFinished may not have
// fired when saving starts; this pass picks that text up. Lists and check boxes are skipped
// because they write when chosen.
void FormaTercero::confirme_editores()
{
    ClientDataSet &ds = m_core->ds();
    for (auto it = m_editores.constBegin(); it != m_editores.constEnd(); ++it) {
        const int f = ds.fieldIndex(it.key());
        if (f < 0) continue;
        QVariant v;
        const int tipo = ds.field(f).metaType;
        if (auto *e = qobject_cast<QLineEdit *>(it.value())) {
            const QLabel *l = m_etiquetas.value(it.key());
            const QString nombre = l ? l->text().remove(QLatin1Char(':')).trimmed() : it.key();
            // When the text cannot be read as the field's type, the row keeps its old value and
            // the pass goes on with the next editor.
            if (!EditorCampo::lea(e, tipo, nombre, ds.value(f), v)) continue;
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(it.value())) {
            // A memo of blanks alone becomes null; other text is kept exactly as typed, outer
            // spaces included.
            v = p->toPlainText().trimmed().isEmpty() ? QVariant() : QVariant(p->toPlainText());
        } else {
            continue;
        }
        if (EditorCampo::cambio(tipo, ds.value(f), v)) m_core->ponga(it.key(), v);
    }
}

// The redraw follows a failed save too, so the editors show what the row really holds.
void FormaTercero::Grabar()
{
    confirme_editores();
    const bool ok = m_core->grabe();
    refresque();
    if (ok) tras_grabar();
}

void FormaTercero::Cancelar()
{
    m_core->cancele();
    cierre(this);
}

// The size is adjusted first because the position is worked out from it. A panel 200 wide and 100
// high over a 600 by 400 form lands at (200, 100); one taller than the form is held at y = 0,
// keeping its title in view.
static void centre(QWidget *panel, QWidget *sobre)
{
    panel->adjustSize();
    panel->move((sobre->width() - panel->width()) / 2, std::max(0, (sobre->height() - panel->height()) / 3));
    panel->raise();
    panel->show();
}

void FormaTercero::muestre_contable() { centre(m_contable, this); }
void FormaTercero::muestre_sagrilaft() { centre(m_sagrilaft, this); }

// Unhandled keys go straight to QWidget, past the base form's own handling of F2 and Esc, so Esc
// ends in Cancelar here.
void FormaTercero::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F2: Grabar(); return;
    case Qt::Key_Escape: Cancelar(); return;
    case Qt::Key_F6: muestre_sagrilaft(); return;
    default: QWidget::keyPressEvent(e);
    }
}
