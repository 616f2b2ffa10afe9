#include "catalog/ui/articulos.h"

#include "catalog/articulos.h"
#include "catalog/ui/navegador.h"
#include "platform/clientdataset.h"
#include "platform/campodigitado.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfarticulos);
VELMORA_REGISTER_WINDOW(Tfnvoarticulo);
VELMORA_REGISTER_WINDOW(Tfedtarticulo);

Tfarticulos::Tfarticulos(QWidget *parent) : QWidget(parent), m_ds(new ClientDataSet(this, &fdm->Velmora))
{
    setObjectName(QStringLiteral("Tfarticulos"));
    setWindowTitle(QStringLiteral("Artículos del inventario"));
    setFixedSize(512, 304);
    setProperty("tamano_fijo", true);
    m_ds->setObjectName(QStringLiteral("QArticulos"));
    fdm->ConfigurarProviders(this);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 0);
    auto *busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Buscar por: "), this));
    m_porCodigo = new QRadioButton(QStringLiteral("Códig&o"), this);
    m_porCodigo->setObjectName(QStringLiteral("porCodigo"));
    m_porDescripcion = new QRadioButton(QStringLiteral("Descri&pción"), this);
    m_porDescripcion->setObjectName(QStringLiteral("porDescripcion"));
    m_porCodigo->setChecked(true);
    busca->addWidget(m_porCodigo);
    busca->addWidget(m_porDescripcion);
    m_texto = new QLineEdit(this);
    m_texto->setObjectName(QStringLiteral("texto"));
    vigile_texto(m_texto, QStringLiteral("Buscar"), 100);
    busca->addWidget(m_texto, 1);
    auto *buscar = new QPushButton(QStringLiteral("Buscar"), this);
    buscar->setObjectName(QStringLiteral("Buscar"));
    busca->addWidget(buscar);
    v->addLayout(busca);
    auto *opciones = new QHBoxLayout;
    m_cualquier = new QCheckBox(QStringLiteral("Buscar e&n cualquier orden"), this);
    m_cualquier->setObjectName(QStringLiteral("cualquierOrden"));
    opciones->addWidget(m_cualquier);
    opciones->addStretch();
    auto *filtros = new QCheckBox(QStringLiteral("Habilitar filtros"), this);
    filtros->setObjectName(QStringLiteral("filtros"));
    opciones->addWidget(filtros);
    v->addLayout(opciones);
    connect(buscar, &QPushButton::clicked, this, &Tfarticulos::Buscar);
    connect(filtros, &QCheckBox::toggled, this, [this](bool si) { m_grilla->setFiltrosVisibles(si); });
    connect(m_texto, &QLineEdit::returnPressed, this, &Tfarticulos::Buscar);

    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setTituloImpresion(windowTitle());
    m_grilla->setProperty("nombre_archivo", QStringLiteral("Articulos"));
    m_grilla->setTiempoBusqueda(fdm->duracion_busqueda > 0 ? fdm->duracion_busqueda : 2000);
    m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    estilo_grilla(m_grilla);
    v->addWidget(m_grilla, 1);

    v->addLayout(navegador(this, m_grilla, {{"\u21bb", "refrescar", [this] { Buscar(); }}}));

    QHBoxLayout *fila = nullptr;
    v->addWidget(panel_botones(this, &fila));
    connect(boton(fila, QStringLiteral("F3:Eliminar"), QStringLiteral("Eliminar")), &QPushButton::clicked, this,
            &Tfarticulos::Eliminar);
    connect(boton(fila, QStringLiteral("F4:Modificar"), QStringLiteral("Modificar")), &QPushButton::clicked, this,
            &Tfarticulos::Modificar);
    connect(boton(fila, QStringLiteral("F5:Nuevo"), QStringLiteral("Nuevo")), &QPushButton::clicked, this, &Tfarticulos::Nuevo);
    connect(boton(fila, QStringLiteral("Selecciona"), QStringLiteral("Selecciona")), &QPushButton::clicked, this,
            &Tfarticulos::Selecciona);
    fila->addStretch();
    connect(boton(fila, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            [this] { cierre(this); });
    Buscar();
}

void Tfarticulos::Buscar()
{
    const QString antes = actual();
    QVariantList params;
    m_ds->setCommandText(Articulos::sql_lista(m_porDescripcion->isChecked(), m_texto->text(), m_cualquier->isChecked(), params));
    m_ds->setParams(params);
    FbConnection::guarded([&] {
        if (m_ds->active()) m_ds->close();
        m_ds->open();
    });
    m_grilla->setDataSet(m_ds, {QStringLiteral("ARTI_COD"), QStringLiteral("ARTI_DES"), QStringLiteral("ARTI_UNIDAD")},
                         {QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Unidad")});
    m_grilla->setColumnWidth(0, 100);
    m_grilla->setColumnWidth(1, 280);
    int fila = 0;
    if (!antes.isEmpty() && m_ds->locate(QStringLiteral("ARTI_COD"), antes)) fila = m_ds->recNo();
    const QModelIndex i = m_grilla->indiceDatos(fila, 0);
    if (i.isValid()) m_grilla->selectRow(i.row());
}

QString Tfarticulos::actual() const
{
    if (!m_ds->active() || m_ds->isEmpty()) return {};
    const int f = m_grilla->filaActual();
    if (f < 0) return {};
    return m_ds->rowValue(f, m_ds->fieldIndex(QStringLiteral("ARTI_COD"))).toString();
}

void Tfarticulos::Eliminar()
{
    const QString c = actual();
    if (c.isEmpty()) return;
    if (!dialogs().yesNo(QStringLiteral("Desea borrar definitivamente el artículo ") + c + QStringLiteral(" ?"))) return;
    if (Articulos::borre(c)) Buscar();
}

void Tfarticulos::Modificar()
{
    const QString c = actual();
    if (c.isEmpty()) return;
    fdm->articulo_lista = c;
    abra(QStringLiteral("Tfedtarticulo"), this, hija([this] { Buscar(); }));
}

void Tfarticulos::Nuevo()
{
    abra(QStringLiteral("Tfnvoarticulo"), this, hija([this] { Buscar(); }));
}

void Tfarticulos::Selecciona()
{
    fdm->articulo_lista = actual();
    cierre(this);
}

bool Tfarticulos::event(QEvent *e)
{
    // Every activation reads the list again.
    if (e->type() == QEvent::WindowActivate && m_ds->active()) Buscar();
    return QWidget::event(e);
}

void Tfarticulos::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F12 && e->modifiers() == Qt::ShiftModifier) {
        m_texto->setFocus();
        return;
    }
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F3: Eliminar(); return;
    case Qt::Key_F4: Modificar(); return;
    case Qt::Key_F5: Nuevo(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_texto->hasFocus()) Buscar();
        else Selecciona();
        return;
    case Qt::Key_Escape: cierre(this); return;
    default: QWidget::keyPressEvent(e);
    }
}

VentanaArticuloSimple::VentanaArticuloSimple(const QString &codigo, QWidget *parent)
    : QWidget(parent), m_core(new TArticuloSimple(codigo))
{
    m_core->setParent(this);
    setFixedSize(395, 190);
    setProperty("tamano_fijo", true);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto *g = new QGridLayout;
    g->setContentsMargins(12, 12, 12, 12);
    auto campo = [&](int f, const QString &titulo, const QString &nombre, int largo) {
        g->addWidget(new QLabel(titulo, this), f, 0);
        auto *e = new QLineEdit(this);
        e->setObjectName(nombre);
        e->setMaxLength(largo);
        vigile_texto(e, titulo, largo);
        g->addWidget(e, f, 1);
        // Enter moves to the next field.
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
        return e;
    };
    m_codigo = campo(0, QStringLiteral("Código:"), QStringLiteral("ARTI_COD"), 15);
    m_descripcion = campo(1, QStringLiteral("Descripción:"), QStringLiteral("ARTI_DES"), 100);
    m_unidad = campo(2, QStringLiteral("Unidad:"), QStringLiteral("ARTI_UNIDAD"), 8);
    v->addLayout(g);
    v->addStretch();
    v->addWidget(panel_botones(this, &m_fila));
    muestre();
}

void VentanaArticuloSimple::muestre()
{
    ClientDataSet &d = m_core->ds();
    if (!d.active()) return;
    m_codigo->setText(d.text(QStringLiteral("ARTI_COD")));
    m_descripcion->setText(d.text(QStringLiteral("ARTI_DES")));
    m_unidad->setText(d.text(QStringLiteral("ARTI_UNIDAD")));
}

void VentanaArticuloSimple::lea_campos()
{
    ClientDataSet &d = m_core->ds();
    if (d.state() != ClientDataSet::Edit && d.state() != ClientDataSet::Insert) return;
    auto ponga = [&](const char *c, QLineEdit *e) {
        const QString t = e->text().trimmed();
        d.setValue(QString::fromLatin1(c), t.isEmpty() ? QVariant() : QVariant(t));
    };
    ponga("ARTI_COD", m_codigo);
    ponga("ARTI_DES", m_descripcion);
    ponga("ARTI_UNIDAD", m_unidad);
}

void VentanaArticuloSimple::Grabar()
{
    if (!FbConnection::guarded([&] { lea_campos(); })) return;
    if (m_core->grabe()) cierre(this);
}

Tfnvoarticulo::Tfnvoarticulo(QWidget *parent) : VentanaArticuloSimple(QString(), parent)
{
    setObjectName(QStringLiteral("Tfnvoarticulo"));
    setWindowTitle(QStringLiteral("Nuevo artículo"));
    connect(boton(m_fila, QStringLiteral("F2:Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this,
            &VentanaArticuloSimple::Grabar);
    connect(boton(m_fila, QStringLiteral("Esc:Cancelar"), QStringLiteral("Cancelar")), &QPushButton::clicked, this,
            &Tfnvoarticulo::Cancelar);
    m_fila->addStretch();
    connect(boton(m_fila, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this, [this] {
        m_core->cancele();
        cierre(this);
    });
}

void Tfnvoarticulo::Cancelar()
{
    m_core->nuevo();
    muestre();
    m_codigo->setFocus();
}

void Tfnvoarticulo::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F2: Grabar(); return;
    case Qt::Key_Escape: Cancelar(); return;
    default: QWidget::keyPressEvent(e);
    }
}

Tfedtarticulo::Tfedtarticulo(QWidget *parent) : VentanaArticuloSimple(fdm->articulo_lista, parent)
{
    fdm->articulo_lista.clear();
    setObjectName(QStringLiteral("Tfedtarticulo"));
    setWindowTitle(QStringLiteral("Modificar artículo"));
    m_codigo->setReadOnly(!m_core->existe());
    connect(boton(m_fila, QStringLiteral("F2: Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this,
            &VentanaArticuloSimple::Grabar);
    m_fila->addStretch();
    connect(boton(m_fila, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            &Tfedtarticulo::Salir);
}

void Tfedtarticulo::Salir()
{
    m_core->cancele();
    cierre(this);
}

void Tfedtarticulo::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F2: Grabar(); return;
    case Qt::Key_Escape: Salir(); return;
    default: QWidget::keyPressEvent(e);
    }
}
