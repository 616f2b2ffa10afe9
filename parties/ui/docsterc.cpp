#include "parties/ui/docsterc.h"
#include "parties/docsterc.h"
#include "shell/ui/comunes.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/datasetmodel.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfdocsterc);
VELMORA_REGISTER_WINDOW(Tfnvodocterc);

namespace {
QWidget *cabecera(QWidget *padre, const QString &nit, const QString &nombre)
{
    auto *w = new QWidget(padre);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(6, 4, 6, 4);
    h->addWidget(new QLabel(QStringLiteral("Tercero:"), w));
    auto *cod = new QLineEdit(nit, w);
    cod->setObjectName(QStringLiteral("nit"));
    cod->setReadOnly(true);
    cod->setFixedWidth(120);
    h->addWidget(cod);
    auto *nom = new QLabel(nombre, w);
    nom->setObjectName(QStringLiteral("nombre"));
    h->addWidget(nom, 1);
    return w;
}

QPdfView *visor(QWidget *padre, QPdfDocument *doc)
{
    auto *v = new QPdfView(padre);
    v->setObjectName(QStringLiteral("visor"));
    v->setDocument(doc);
    v->setPageMode(QPdfView::PageMode::MultiPage);
    v->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    return v;
}
} // namespace

Tfdocsterc::Tfdocsterc(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfdocsterc"));
    setWindowTitle(QStringLiteral("Documentos por tercero"));
    m_core = new DocumentosTercero(this);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(cabecera(this, m_core->nit(), m_core->nombre()));
    auto *div = new QSplitter(Qt::Vertical, this);
    m_modelo = new DataSetModel(&m_core->ds(), this);
    m_grilla = new QTableView(div);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setModel(m_modelo);
    m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    estilo_grilla(m_grilla);
    m_doc = new QPdfDocument(this);
    m_visor = visor(div, m_doc);
    div->addWidget(m_grilla);
    div->addWidget(m_visor);
    div->setSizes({150, 500});
    lay->addWidget(div, 1);
    QHBoxLayout *f = nullptr;
    lay->addWidget(panel_botones(this, &f));
    connect(boton(f, QStringLiteral("F5:Nuevo"), QStringLiteral("Nuevo")), &QPushButton::clicked, this, &Tfdocsterc::Nuevo);
    connect(boton(f, QStringLiteral("F3:Borrar"), QStringLiteral("Borrar")), &QPushButton::clicked, this, &Tfdocsterc::Borrar);
    f->addStretch();
    connect(boton(f, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this, [this] { cierre(this); });
    Releer();
    resize(760, 620);
    dimensione_hija(this, 140, 140);
}

Tfdocsterc::~Tfdocsterc()
{
    m_doc->close();
}

void Tfdocsterc::Releer()
{
    m_doc->close();
    m_core->lea();
    m_modelo->setColumns({"TEDO_ITEM", "TEDO_NOMBRE"}, {"#", "Titulo"});
    m_grilla->setColumnWidth(0, 40);
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Tfdocsterc::muestre_actual,
            Qt::UniqueConnection);
    if (m_modelo->rowCount() > 0) m_grilla->setCurrentIndex(m_modelo->index(0, 1));
    muestre_actual();
}

void Tfdocsterc::muestre_actual()
{
    m_doc->close();
    const QModelIndex i = m_grilla->currentIndex();
    if (i.isValid()) m_core->ds().setRecNo(i.row());
    m_mostrado = m_core->muestre();
    if (!m_mostrado.isEmpty()) m_doc->load(m_mostrado);
    m_visor->setVisible(!m_mostrado.isEmpty());
}

void Tfdocsterc::Nuevo()
{
    m_core->prepare_nuevo();
    auto *w = new Tfnvodocterc(this);
    connect(w, &QObject::destroyed, this, [this] { Releer(); });
    muestre_hija(this, w);
}

void Tfdocsterc::Borrar()
{
    const QModelIndex i = m_grilla->currentIndex();
    if (i.isValid()) m_core->ds().setRecNo(i.row());
    m_doc->close();
    if (!m_core->borre()) {
        cierre(this);
        return;
    }
    Releer();
}

bool Tfdocsterc::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && m_core) Releer();
    return QWidget::event(e);
}

void Tfdocsterc::closeEvent(QCloseEvent *e)
{
    m_doc->close();
    m_core->limpie();
    QWidget::closeEvent(e);
}

void Tfdocsterc::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return;
    switch (e->key()) {
    case Qt::Key_F5: Nuevo(); return;
    case Qt::Key_F3: Borrar(); return;
    case Qt::Key_Escape: cierre(this); return;
    default: QWidget::keyPressEvent(e);
    }
}

// ---- registering ----------------------------------------------------------------------------------

Tfnvodocterc::Tfnvodocterc(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfnvodocterc"));
    setWindowTitle(QStringLiteral("Registrar documento del tercero"));
    m_core = new NuevoDocumentoTercero(this);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(cabecera(this, m_core->nit(), m_core->nombre()));
    auto *h = new QHBoxLayout;
    h->setContentsMargins(6, 0, 6, 4);
    h->addWidget(new QLabel(QStringLiteral("Título doc.:"), this));
    m_titulo = new QLineEdit(this);
    m_titulo->setObjectName(QStringLiteral("titulo"));
    m_titulo->setMaxLength(255);
    h->addWidget(m_titulo, 1);
    auto *archivo = new QPushButton(QStringLiteral("Archivo..."), this);
    archivo->setObjectName(QStringLiteral("Archivo"));
    h->addWidget(archivo);
    lay->addLayout(h);
    m_doc = new QPdfDocument(this);
    m_visor = visor(this, m_doc);
    lay->addWidget(m_visor, 1);
    QHBoxLayout *f = nullptr;
    lay->addWidget(panel_botones(this, &f));
    connect(archivo, &QPushButton::clicked, this, &Tfnvodocterc::Archivo);
    connect(boton(f, QStringLiteral("F2:Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this, &Tfnvodocterc::Grabar);
    f->addStretch();
    connect(boton(f, QStringLiteral("Esc:Cancela"), QStringLiteral("Cancela")), &QPushButton::clicked, this, &Tfnvodocterc::Cancela);
    resize(700, 600);
    dimensione_hija(this, 140, 140);
}

void Tfnvodocterc::Archivo()
{
    const QString ruta =
        dialogs().openFileName(QStringLiteral("Documento"), QString(), QStringLiteral("Archivo Adobe PDF (*.pdf)"));
    if (ruta.isEmpty()) return;
    if (m_core->cargue(ruta)) {
        m_doc->close();
        m_doc->load(ruta);
    }
}

void Tfnvodocterc::Grabar()
{
    m_core->grabe(m_titulo->text());
    m_doc->close();
    cierre(this);
}

void Tfnvodocterc::Cancela()
{
    m_core->cancele();
    m_doc->close();
    cierre(this);
}

void Tfnvodocterc::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return;
    if (e->key() == Qt::Key_F2) return Grabar();
    if (e->key() == Qt::Key_Escape) return Cancela();
    QWidget::keyPressEvent(e);
}
