/*
 * Builds a window with two grids: a document's crossings above, and below its items pending toward
 * the destination chosen in a combo. The constructor lays out the widgets and then, for each grid,
 * has m_cruces prepare a query on a data set the window owns, opens it and binds it. Changing the
 * combo repeats only the pending half. Going on to a crossed document or to the e-mail form sets
 * up what the next window needs and then calls Ventanas::abra. Where the result of
 * FbConnection::guarded is tested, false ends the step and leaves the window usable.
 */
#include "sales/ui/crucesdoc.h"

#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfcrucesdoc);

// Both data sets are created even when fdm is null, just without a connection, so consulte() has
// an object to ask in a window that loaded nothing.
Tfcrucesdoc::Tfcrucesdoc(QWidget *parent)
    : QWidget(parent), m_ds(std::make_unique<ClientDataSet>(nullptr, fdm ? &fdm->Velmora : nullptr)),
      m_dsPendientes(std::make_unique<ClientDataSet>(nullptr, fdm ? &fdm->Velmora : nullptr))
{
    setObjectName(QStringLiteral("fcrucesdoc"));
    setWindowTitle(QStringLiteral("Cruces de documentos"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Cruces actuales")));
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilla->setTituloImpresion(windowTitle());
    Ventanas::estilo_grilla(m_grilla);
    v->addWidget(m_grilla, 1);
    auto *d = new QHBoxLayout;
    d->addWidget(new QLabel(QStringLiteral("Pendientes")));
    d->addStretch();
    d->addWidget(new QLabel(QStringLiteral("Documento:")));
    m_documento = new QComboBox(this);
    m_documento->setObjectName(QStringLiteral("documento"));
    m_documento->setMinimumWidth(220);
    d->addWidget(m_documento);
    v->addLayout(d);
    m_pendientes = new DbGrid(this);
    m_pendientes->setObjectName(QStringLiteral("pendientes"));
    m_pendientes->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pendientes->setTituloImpresion(windowTitle());
    Ventanas::estilo_grilla(m_pendientes);
    v->addWidget(m_pendientes, 1);
    m_grilla->setProperty("nombre_archivo", QStringLiteral("Cruces"));
    m_pendientes->setProperty("nombre_archivo", QStringLiteral("pendientes"));
    auto *h = new QHBoxLayout;
    m_consultar = new QPushButton(QStringLiteral("F4:Consultar"));
    m_correo = new QPushButton(QStringLiteral("F12:E-mail"));
    m_salir = new QPushButton(QStringLiteral("Esc:Salir"));
    for (auto *b : {m_consultar, m_correo, m_salir}) {
        // A click leaves the keyboard focus where it was, so the grid goes on receiving the arrows
        // and the keys it ignores still travel up to keyPressEvent.
        b->setFocusPolicy(Qt::NoFocus);
        h->addWidget(b);
    }
    h->addStretch();
    v->addLayout(h);
    connect(m_consultar, &QPushButton::clicked, this, [this] { consulte(); });
    connect(m_correo, &QPushButton::clicked, this, [this] { correo(); });
    connect(m_salir, &QPushButton::clicked, this, &QWidget::close);
    resize(900, 420);

    // Without a connection or a document type the window stays laid out but empty, and the combo
    // is never connected to a load.
    if (!fdm || m_cruces.tipo.isEmpty()) return;
    m_cruces.prepare_cruces(*m_ds);
    // A failed open leaves the upper grid unbound and skips the pending half as well.
    if (!FbConnection::guarded([&] { m_ds->open(); })) return;
    m_grilla->setDataSet(m_ds.get(), {"USOORI", "NOMTIPO", "PREFIJO", "NUMERO", "FECHA"},
                         {QStringLiteral("Uso/Origen"), QStringLiteral("Tipo doc."), QStringLiteral("Prefijo"),
                          QStringLiteral("Número"), QStringLiteral("Fecha")});
    m_cruces.cargue();
    // The destinations offered, and the pending items toward the first one shown.
    FbConnection::guarded([&] { m_tipos = m_cruces.tipos_destino(); });
    for (const auto &t : m_tipos) m_documento->addItem(t.second, t.first);
    const int inicial = CrucesDoc::destino_inicial(m_tipos);
    // findData gives -1 when the destination is not in the combo; max turns that into 0, so the
    // first entry is shown.
    m_documento->setCurrentIndex(std::max(0, m_documento->findData(inicial)));
    cargue_pendientes(inicial);
    // Connected only now because the first addItem and setCurrentIndex can both emit this signal;
    // connected earlier, it would load the pending items before the explicit call above.
    connect(m_documento, &QComboBox::currentIndexChanged, this, [this](int i) { cargue_pendientes(m_documento->itemData(i).toInt()); });
    m_grilla->setFocus();
}

// Loads the destination into m_cruces first and into the grid's data set second. A failure in
// either step returns before setDataSet, so the binding is left as it was.
void Tfcrucesdoc::cargue_pendientes(int destino)
{
    if (!FbConnection::guarded([&] { m_cruces.cargue_pendientes(destino); })) return;
    m_cruces.prepare_pendientes(*m_dsPendientes, destino);
    if (!FbConnection::guarded([&] { m_dsPendientes->open(); })) return;
    QStringList campos, titulos;
    const struct
    {
        const char *campo, *titulo;
    } columnas[] = {{"ARTI", "Artículo"}, {"CANTORI", "Cantidad"}, {"CANT", "Pendiente"}, {"UNIDAD", "Unidad"},
                    {"EXIST", "Exist."},  {"BOD", "Bod."},          {"DES", "Descripción"}};
    // The columns the procedure gives.
    for (const auto &c : columnas)
        if (m_dsPendientes->fieldIndex(QString::fromLatin1(c.campo)) >= 0) {
            // Both lists grow together, which keeps each title on its own field. A result without
            // EXIST and BOD, for example, gives five columns: ARTI, CANTORI, CANT, UNIDAD and DES.
            campos << QString::fromLatin1(c.campo);
            titulos << QString::fromUtf8(c.titulo);
        }
    m_pendientes->setDataSet(m_dsPendientes.get(), campos, titulos);
}

// ok starts false, so a database failure and having nothing to send leave by the same exit, before
// shared state is touched.
bool Tfcrucesdoc::correo()
{
    CrucesDoc::Correo c;
    bool ok = false;
    FbConnection::guarded([&] { ok = m_cruces.correo(m_grilla->filaActual(), c); });
    if (!ok) return false;
    fdm->correo_cartera = QStringLiteral("N");
    Ventanas::Apertura a = Ventanas::modal();
    // The text is captured by value, so the callback does not depend on this function's local.
    // Fields are found by object name and tested, so a form lacking one simply opens without that
    // text.
    a.prepare = [c](QWidget *w) {
        if (auto *asunto = w->findChild<QLineEdit *>(QStringLiteral("Asunto"))) asunto->setText(c.asunto);
        if (auto *cuerpo = w->findChild<QPlainTextEdit *>(QStringLiteral("Cuerpo"))) cuerpo->setPlainText(c.cuerpo);
    };
    Ventanas::abra(QStringLiteral("Tfenviocorreo"), this, a);
    return true;
}

// Defined here because destroying the unique_ptr members needs the complete ClientDataSet, which
// the header only declares.
Tfcrucesdoc::~Tfcrucesdoc() = default;

// Uses the grid's row directly as the record number, from 0 to recordCount() - 1. Returns empty
// when no row is current, when the crossed type has no window class or when that class is not
// registered.
QString Tfcrucesdoc::consulte()
{
    const int fila = m_grilla->filaActual();
    if (fila < 0 || fila >= m_ds->recordCount()) return {};
    m_ds->setRecNo(fila);
    const CrucesDoc::Consulta k = CrucesDoc::consulta(m_ds->value(QStringLiteral("TIPODES")).toInt());
    if (k.clase.isEmpty() || !WindowRegistry::instance().contains(k.clase)) return {};
    // The id is handed over before the window is built, so that it is already in place when the
    // window looks for its document.
    k.entrega(m_ds->value(QStringLiteral("ID")).toString());
    Ventanas::abra(k.clase, this);
    return k.clase;
}

void Tfcrucesdoc::keyPressEvent(QKeyEvent *e)
{
    // The Enter of the numeric keypad arrives with KeypadModifier, so that one is accepted too;
    // other combinations, such as Shift+F4, go to the base class.
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
        if (e->key() == Qt::Key_F4 || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            consulte();
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            close();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}
