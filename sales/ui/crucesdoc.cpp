#include "sales/ui/crucesdoc.h"

#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfcrucesdoc);

Tfcrucesdoc::Tfcrucesdoc(QWidget *parent)
    : QWidget(parent), m_ds(std::make_unique<ClientDataSet>(nullptr, fdm ? &fdm->Velmora : nullptr))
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
    auto *h = new QHBoxLayout;
    m_consultar = new QPushButton(QStringLiteral("F4:Consultar"));
    m_salir = new QPushButton(QStringLiteral("Esc:Salir"));
    for (auto *b : {m_consultar, m_salir}) {
        b->setFocusPolicy(Qt::NoFocus);
        h->addWidget(b);
    }
    h->addStretch();
    v->addLayout(h);
    connect(m_consultar, &QPushButton::clicked, this, [this] { consulte(); });
    connect(m_salir, &QPushButton::clicked, this, &QWidget::close);

    if (!fdm || m_cruces.tipo.isEmpty()) return;
    m_ds->setCommandText(QStringLiteral("SELECT * FROM CRUCES_DOCUMENTOS(?, ?, 'A') ORDER BY FECHA DESC"));
    m_ds->setParams({m_cruces.tipo.toInt(), m_cruces.id.toLongLong()});
    if (!FbConnection::guarded([&] { m_ds->open(); })) return;
    m_grilla->setDataSet(m_ds.get(), {"USOORI", "NOMTIPO", "PREFIJO", "NUMERO", "FECHA"},
                         {QStringLiteral("Uso/Origen"), QStringLiteral("Tipo doc."), QStringLiteral("Prefijo"),
                          QStringLiteral("Número"), QStringLiteral("Fecha")});
    m_grilla->setFocus();
}

Tfcrucesdoc::~Tfcrucesdoc() = default;

QString Tfcrucesdoc::consulte()
{
    const int fila = m_grilla->filaActual();
    if (fila < 0 || fila >= m_ds->recordCount()) return {};
    m_ds->setRecNo(fila);
    const CrucesDoc::Consulta k = CrucesDoc::consulta(m_ds->value(QStringLiteral("TIPODES")).toInt());
    if (k.clase.isEmpty() || !WindowRegistry::instance().contains(k.clase)) return {};
    k.entrega(m_ds->value(QStringLiteral("ID")).toString());
    Ventanas::abra(k.clase, this);
    return k.clase;
}

void Tfcrucesdoc::keyPressEvent(QKeyEvent *e)
{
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
