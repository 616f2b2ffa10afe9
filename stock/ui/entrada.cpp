#include "stock/ui/entrada.h"

#include "catalog/dmart.h"
#include "parties/dmter.h"
#include "platform/dberror.h"
#include "platform/dbgrid.h"
#include "platform/campodigitado.h"
#include "platform/dialogservice.h"
#include "platform/digitado.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"
#include "stock/dminv.h"
#include "stock/grabacion.h"
#include "stock/ui/capturadocumento.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfentrada);

using namespace CapturaVentana;

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

// The entry's line grid.
QList<ColumnaCaptura> columnas_entrada()
{
    using C = ColumnaCaptura;
    return {{t("ENDE_CODBAR"), t("Artículo"), C::Texto, false},      {t("ENDE_DESC"), t("Descripción"), C::Texto, false},
            {t("BODE_COD"), t("Bod."), C::Texto, false},             {t("ENDE_CANT"), t("Cantidad"), C::Numero, false},
            {t("ENDE_UNIDAD"), t("Unidad"), C::Texto, false},        {t("ENDE_LOTE"), t("Lote"), C::Texto, false},
            {t("LOTE_VENCE"), t("F. vencimiento"), C::Fecha, false}, {t("ENDE_STAND"), t("Stand"), C::Texto, false},
            {t("ENDE_COSTO"), t("Costo Unit."), C::Numero, false},   {t("ENDE_COSTON"), t("Costo Niif"), C::Numero, false},
            {t("ENDE_DTOPORC"), t("%Dto."), C::Numero, false},       {t("ENDE_IVAMONTO"), t("IVA"), C::Numero, true},
            {t("ENDE_CONSUMO"), t("Consumo"), C::Numero, false},     {t("ENDE_TOTAL"), t("Total"), C::Numero, true},
            {t("ENDE_TOTALN"), t("Total Niif"), C::Numero, true},    {t("ENDE_COSTONEG"), t("Costo Negoc."), C::Numero, false}};
}
} // namespace

Tfentrada::Tfentrada(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfentrada"));
    setWindowTitle(QStringLiteral("Entradas de mercancía"));
    setProperty("margen_alto", 150);
    setProperty("margen_ancho", 135);
    construya();
    // The save's progress (copies to other companies) shows on the same status panel as the loads.
    grabe = [this](TCapturaDocumento &d, TLineasDocumento &r) {
        auto g = grabacion_entrada(d, r);
        g->estado = carga.estado;
        return g->grabe();
    };
    entrada.doc.consultar = [this](const QString &) { abra(QStringLiteral("Tfedtentrada")); };
    entrada.lineas.busqueda_articulo = [this](const QString &) { abra(QStringLiteral("TFBuscarti")); };
    entrada.lineas.mostrar_seriales = [this](int item) {
        m_itemSeriales = item;
        m_modSeriales->item = item;
        m_modSeriales->refresque();
        m_seriales->show();
        // After the grid has finished moving on from the cell that showed the box.
        QTimer::singleShot(0, this, [this] {
            m_gridSeriales->setFocus();
            m_gridSeriales->setCurrentIndex(m_modSeriales->index(0, 1));
        });
    };
    m_modelo->escaneado = [this] {
        // After the grid has moved on from the scanned cell, the cursor waits on the new line.
        QTimer::singleShot(0, this, [this] {
            if (!entrada.lineas.arriba()) return;
            m_grid->setFocus();
            m_grid->setCurrentIndex(m_modelo->index(0, 0));
        });
    };
    entrada.lineas.cambio = [this] {
        if (!m_refrescando) refresque();
    };
    carga.estado = [this](const QString &t) {
        m_estado->setText(t);
        m_estado->setVisible(!t.isEmpty());
        m_estado->repaint();
    };
    qApp->installEventFilter(this);
    if (!entrada.abra()) {
        // No prefix for the user's branch: the window closes as soon as it is shown.
        m_cerrando = true;
        QTimer::singleShot(0, this, [this] {
            if (auto *s = qobject_cast<QMdiSubWindow *>(parentWidget())) s->close();
            else close();
            deleteLater();
        });
        return;
    }
    aplique_configuracion();
    llene_listas();
    refresque();
}

Tfentrada::~Tfentrada()
{
    qApp->removeEventFilter(this);
}

void Tfentrada::construya()
{
    auto *enc = new QGridLayout;
    enc->setHorizontalSpacing(6);
    enc->setVerticalSpacing(3);
    m_prefijo = new QComboBox;
    m_numero = new QLineEdit;
    m_numero->setMaxLength(6);
    m_numero->setObjectName(QStringLiteral("numero"));
    m_fecha = new CampoFecha(QStringLiteral("Fecha"));
    m_concepto = new QComboBox;
    m_concepto->setEditable(true);
    m_concepto->lineEdit()->setMaxLength(60);
    m_referencia = new QLineEdit;
    m_referencia->setMaxLength(40);
    m_bodega = new QComboBox;
    m_nomTercero = new QLineEdit;
    m_nomTercero->setMaxLength(60);
    m_nomTercero->setObjectName(QStringLiteral("nomTercero"));
    m_nit = new QLineEdit;
    m_nit->setMaxLength(20);
    m_orden = new QLineEdit;
    m_orden->setMaxLength(10);
    // Text the database cannot hold, or longer than its column, is refused where it is typed.
    vigile_texto(m_numero, QStringLiteral("Número"));
    vigile_texto(m_concepto->lineEdit(), QStringLiteral("Concepto"));
    vigile_texto(m_referencia, QStringLiteral("Referencia"));
    vigile_texto(m_nomTercero, QStringLiteral("Tercero"));
    vigile_texto(m_nit, QStringLiteral("Nit"));
    vigile_texto(m_orden, QStringLiteral("Orden"));
    m_imptos = new QCheckBox(QStringLiteral("Imptos incluídos"));
    m_promedio = new QCheckBox(QStringLiteral("Sugerir costo promedio"));
    auto boton = [this](const QString &tip, auto slot) {
        auto *b = new QToolButton;
        b->setText(QStringLiteral("..."));
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    enc->addWidget(new QLabel(QStringLiteral("Prefijo: ")), 0, 0);
    enc->addWidget(m_prefijo, 0, 1);
    enc->addWidget(new QLabel(QStringLiteral("Número: ")), 0, 2);
    enc->addWidget(m_numero, 0, 3);
    enc->addWidget(boton(QStringLiteral("Búsqueda de entradas"), [this] { abra(QStringLiteral("Tfbuscentrada")); }), 0, 4);
    enc->addWidget(new QLabel(QStringLiteral("Fecha:")), 0, 5);
    enc->addWidget(m_fecha, 0, 6);
    enc->addWidget(m_imptos, 0, 7);
    enc->addWidget(new QLabel(QStringLiteral("Concepto:")), 1, 0);
    enc->addWidget(m_concepto, 1, 1, 1, 3);
    enc->addWidget(boton(QStringLiteral("Conceptos frecuentes"), [this] { abra(QStringLiteral("TFConcfrec")); }), 1, 4);
    enc->addWidget(new QLabel(QStringLiteral("Referencia:")), 1, 5);
    enc->addWidget(m_referencia, 1, 6);
    enc->addWidget(m_promedio, 1, 7);
    enc->addWidget(new QLabel(QStringLiteral("Bodega:")), 2, 0);
    enc->addWidget(m_bodega, 2, 1, 1, 3);
    enc->addWidget(boton(QStringLiteral("Bodegas"), [this] { abra(QStringLiteral("TFBodega")); }), 2, 4);
    enc->addWidget(new QLabel(QStringLiteral("Orden:")), 2, 5);
    auto *ord = new QHBoxLayout;
    ord->addWidget(m_orden, 1);
    ord->addWidget(boton(QStringLiteral("Búsqueda de ordenes de inventario"), [this] { busque_ordenes(); }));
    enc->addLayout(ord, 2, 6);
    enc->addWidget(new QLabel(QStringLiteral("Tercero:")), 3, 0);
    enc->addWidget(m_nomTercero, 3, 1, 1, 3);
    enc->addWidget(boton(QStringLiteral("Terceros"), [this] {
                       fdm->modo_mantenimiento = false;
                       abra(QStringLiteral("Tfterceros"));
                   }),
                   3, 4);
    enc->addWidget(new QLabel(QStringLiteral("NIT:")), 3, 5);
    enc->addWidget(m_nit, 3, 6);
    enc->setColumnStretch(1, 2);
    enc->setColumnStretch(3, 1);
    enc->setColumnStretch(6, 2);

    m_grid = new DbGrid;
    m_grid->setObjectName(QStringLiteral("GridEntrada"));
    m_modelo = new ModeloLineasDocumento(entrada.lineas, columnas_entrada(), this);
    m_grid->setModel(m_modelo);
    m_grid->setSortingEnabled(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::SelectedClicked);
    m_grid->setItemDelegate(new DelegadoLineas(entrada.lineas, m_modelo, this));
    m_grid->setTituloImpresion(QStringLiteral("Entradas de mercancía"));
    m_grid->habiliteEdicion([this](const QString &t) { pegue_lineas(t); }, [this] { borre_lineas(); });
    const int anchos[] = {100, 210, 40, 75, 55, 75, 90, 50, 90, 90, 50, 80, 70, 95, 95, 90};
    for (int c = 0; c < m_modelo->columnCount(); ++c) m_grid->setColumnWidth(c, anchos[c]);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur) { fila_cambiada(cur.row()); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { linea_actual_cambio(); });
    m_grid->viewport()->installEventFilter(this);
    m_pie = new PieLineas(m_grid, m_modelo, entrada.doc, {t("ENDE_CANT"), t("ENDE_IVAMONTO"), t("ENDE_TOTAL")}, this);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, m_pie, qOverload<>(&QWidget::update));
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, m_pie, qOverload<>(&QWidget::update));

    // Navigator: first, prior, next, last, insert, delete, cancel.
    auto *nav = new QHBoxLayout;
    nav->setSpacing(1);
    const auto navega = [this](int fila) {
        if (m_modelo->rowCount() == 0) return;
        const int c = std::max(m_grid->currentIndex().column(), 0);
        m_grid->setCurrentIndex(m_modelo->index(std::clamp(fila, 0, m_modelo->rowCount() - 1), c));
        m_grid->setFocus();
    };
    const struct
    {
        const char *texto, *tip;
        std::function<void()> accion;
    } botones[] = {
        {"|<", "Primero", [=] { navega(0); }},
        {"<", "Anterior", [=, this] { navega(m_grid->currentIndex().row() - 1); }},
        {">", "Siguiente", [=, this] { navega(m_grid->currentIndex().row() + 1); }},
        {">|", "Último", [=, this] { navega(m_modelo->rowCount() - 1); }},
        {"+", "Insertar", [this] { nueva_linea(); }},
        {"-", "Eliminar", [this] {
             const int f = m_grid->currentIndex().row();
             if (f >= 0) entrada.lineas.elimine(entrada.lineas.arriba() && f == 0 ? entrada.doc.lineas.size() : m_modelo->indice(f));
         }},
        {"x", "Cancelar", [this] { entrada.lineas.cancele(); }},
    };
    for (const auto &b : botones) {
        auto *t = new QToolButton;
        t->setText(QString::fromUtf8(b.texto));
        t->setToolTip(QString::fromUtf8(b.tip));
        t->setFocusPolicy(Qt::NoFocus);
        t->setAutoRaise(true);
        connect(t, &QToolButton::clicked, this, b.accion);
        nav->addWidget(t);
    }
    nav->addStretch();

    m_obs = new QPlainTextEdit;
    m_obs->setMaximumHeight(44);
    m_descripcion = new QLineEdit;
    m_descripcion->setMaxLength(300);
    vigile_texto(m_descripcion, QStringLiteral("Descripción"));
    m_nomBodega = new QLabel;
    m_ref = new QLabel;
    m_ultCompra = new QLabel;
    auto *abajo = new QGridLayout;
    abajo->addWidget(new QLabel(QStringLiteral("Obs:")), 0, 0, Qt::AlignTop);
    abajo->addWidget(m_obs, 0, 1, 2, 1);
    abajo->addWidget(new QLabel(QStringLiteral("Artículo:")), 0, 2);
    abajo->addWidget(m_descripcion, 0, 3, 1, 3);
    abajo->addWidget(new QLabel(QStringLiteral("Bodega:")), 1, 2);
    abajo->addWidget(m_nomBodega, 1, 3);
    abajo->addWidget(new QLabel(QStringLiteral("Ref:")), 1, 4);
    abajo->addWidget(m_ref, 1, 5);
    abajo->addWidget(new QLabel(QStringLiteral("Ult.Compra:")), 2, 2);
    abajo->addWidget(m_ultCompra, 2, 3, 1, 3);
    abajo->setColumnStretch(1, 2);
    abajo->setColumnStretch(3, 2);
    abajo->setColumnStretch(5, 1);

    // Boxes shown on demand.
    m_salida = new QGroupBox(QStringLiteral("Salida a traer"));
    m_salPrefijo = new QComboBox;
    m_salNumero = new QLineEdit;
    m_salNumero->setMaxLength(6);
    vigile_texto(m_salNumero, QStringLiteral("Número"));
    auto *sl = new QHBoxLayout(m_salida);
    sl->addWidget(new QLabel(QStringLiteral("Prefijo:")));
    sl->addWidget(m_salPrefijo);
    sl->addWidget(new QLabel(QStringLiteral("Número:")));
    sl->addWidget(m_salNumero);
    sl->addWidget(boton(QStringLiteral("Búsqueda de salidas"), [this] { abra(QStringLiteral("Tfbuscsalida")); }));
    auto *copiar = new QPushButton(QStringLiteral("F2:Copiar"));
    auto *salirSal = new QPushButton(QStringLiteral("Esc:Salir"));
    for (QPushButton *b : {copiar, salirSal}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        sl->addWidget(b);
    }
    sl->addStretch();
    connect(copiar, &QPushButton::clicked, this, &Tfentrada::copie_salida);
    connect(salirSal, &QPushButton::clicked, this, [this] {
        m_salida->hide();
        m_grid->setFocus();
    });
    m_salida->hide();

    m_seriales = new QGroupBox(QStringLiteral("Seriales por artículo"));
    m_gridSeriales = new DbGrid;
    m_gridSeriales->setObjectName(QStringLiteral("GridSeriales"));
    m_modSeriales = new ModeloSerialesDocumento(entrada.doc, this);
    m_gridSeriales->setModel(m_modSeriales);
    m_gridSeriales->setSortingEnabled(false);
    m_gridSeriales->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_gridSeriales->setAlternatingRowColors(false);
    m_gridSeriales->habiliteEdicion([this](const QString &t) { pegue_seriales(t); }, [this] { borre_seriales(); }, false);
    m_gridSeriales->verticalHeader()->hide();
    m_gridSeriales->horizontalHeader()->setStretchLastSection(true);
    m_gridSeriales->setColumnWidth(0, 40);
    m_gridSeriales->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::DoubleClicked);
    auto *serl = new QVBoxLayout(m_seriales);
    serl->addWidget(m_gridSeriales);
    auto *contSer = new QPushButton(QStringLiteral("F5:Continua"));
    contSer->setFocusPolicy(Qt::NoFocus);
    contSer->setAutoDefault(false);
    connect(contSer, &QPushButton::clicked, this, &Tfentrada::muestre_seriales);
    serl->addWidget(contSer, 0, Qt::AlignRight);
    m_seriales->setMaximumWidth(300);
    m_seriales->hide();

    m_observaciones = new QGroupBox(QStringLiteral("Observaciones artículo"));
    m_obsLinea = new QPlainTextEdit;
    auto *obl = new QVBoxLayout(m_observaciones);
    obl->addWidget(m_obsLinea);
    auto *contObs = new QPushButton(QStringLiteral("F5:Continua"));
    contObs->setFocusPolicy(Qt::NoFocus);
    contObs->setAutoDefault(false);
    connect(contObs, &QPushButton::clicked, this, &Tfentrada::muestre_observaciones);
    obl->addWidget(contObs, 0, Qt::AlignRight);
    m_observaciones->setMaximumWidth(340);
    m_observaciones->hide();

    m_estado = new QLabel;
    m_estado->setFrameShape(QFrame::Panel);
    m_estado->setFrameShadow(QFrame::Raised);
    m_estado->setAlignment(Qt::AlignCenter);
    m_estado->setMinimumHeight(36);
    m_estado->setStyleSheet(QStringLiteral("QLabel { background: #ffffe0; font-weight: bold; }"));
    m_estado->hide();

    auto *centro = new QHBoxLayout;
    auto *gridCol = new QVBoxLayout;
    gridCol->setSpacing(0);
    gridCol->addWidget(m_grid, 1);
    gridCol->addWidget(m_pie);
    gridCol->addLayout(nav);
    centro->addLayout(gridCol, 1);
    centro->addWidget(m_seriales);
    centro->addWidget(m_observaciones);

    auto *barra = new QHBoxLayout;
    const std::pair<const char *, std::function<void()>> acciones[] = {
        {"F2: Grabar", [this] { grabar(); }},
        {"Esc:Salir", [this] { salir(); }},
        {"S+F7:Trae salida", [this] { trae_salida(); }},
        {"S+F8:Negativos", [this] { negativos(); }},
    };
    for (const auto &[t, f] : acciones) {
        auto *b = new QPushButton(QString::fromUtf8(t));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, f);
        barra->addWidget(b);
    }
    barra->addStretch();

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->setSpacing(4);
    lay->addLayout(enc);
    lay->addWidget(m_salida);
    lay->addWidget(m_estado);
    lay->addLayout(centro, 1);
    lay->addLayout(abajo);
    lay->addLayout(barra);
    resize(1000, 600);

    // Header fields written back into the engine.
    connect(m_prefijo, &QComboBox::currentIndexChanged, this, [this] {
        if (m_refrescando || m_prefijo->currentText() == entrada.doc.valor(QStringLiteral("PREF_PRE")).toString()) return;
        entrada.doc.aplique_prefijo(m_prefijo->currentText());
        refresque_encabezado();
    });
    connect(m_numero, &QLineEdit::editingFinished, this, [this] {
        if (m_refrescando || m_numero->text() == entrada.doc.valor(QStringLiteral("ENTR_NUMERO")).toString()) return;
        entrada.doc.cambie_numero(m_numero->text());
        refresque_encabezado();
    });
    connect(m_fecha, &CampoFecha::fechaDigitada, this, [this] {
        if (m_refrescando || m_fecha->date() == entrada.doc.valor(QStringLiteral("ENTR_FECHA")).toDate()) return;
        entrada.doc.cambie_fecha(m_fecha->date());
        refresque_encabezado();
    });
    connect(m_concepto, &QComboBox::editTextChanged, this, [this](const QString &t) {
        if (!m_refrescando) entrada.doc.encabezado.insert(QStringLiteral("ENTR_CONC"), t);
    });
    connect(m_referencia, &QLineEdit::textEdited, this,
            [this](const QString &t) { entrada.doc.encabezado.insert(QStringLiteral("ENTR_REFER"), t); });
    connect(m_bodega, &QComboBox::currentIndexChanged, this, [this] {
        if (m_refrescando) return;
        entrada.doc.encabezado.insert(QStringLiteral("BODE_COD"), m_bodega->currentData().toString());
    });
    connect(m_nomTercero, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t.startsWith(QLatin1Char('?'))) {
            m_nomTercero->setText(entrada.doc.valor(QStringLiteral("ENTR_NOMTERC")).toString());
            fdm->modo_mantenimiento = false;
            abra(QStringLiteral("Tfterceros"));
            return;
        }
        entrada.doc.encabezado.insert(QStringLiteral("ENTR_NOMTERC"), t);
    });
    connect(m_nit, &QLineEdit::editingFinished, this, [this] {
        if (m_refrescando || m_nit->text() == entrada.doc.valor(QStringLiteral("TERC_NIT")).toString()) return;
        entrada.doc.cambie_nit(m_nit->text().trimmed());
        refresque_encabezado();
    });
    connect(m_orden, &QLineEdit::editingFinished, this, [this] {
        if (m_refrescando || m_orden->text() == entrada.doc.valor(QStringLiteral("ENTR_ORDEN")).toString()) return;
        entrada.doc.encabezado.insert(QStringLiteral("ENTR_ORDEN"), m_orden->text().trimmed());
        orden_digitada();
    });
    connect(m_imptos, &QCheckBox::toggled, this, [this](bool si) {
        if (!m_refrescando) entrada.cambie_imptos(si);
    });
    connect(m_promedio, &QCheckBox::toggled, this, [this](bool si) { entrada.sugiera_promedio(si); });
    connect(m_obs, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refrescando) entrada.doc.encabezado.insert(QStringLiteral("ENTR_OBS"), m_obs->toPlainText());
    });
    connect(m_descripcion, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int f = m_grid->currentIndex().row();
        if (f >= 0) m_modelo->setData(m_modelo->index(f, m_modelo->columna(QStringLiteral("ENDE_DESC"))), t, Qt::EditRole);
    });
    connect(m_obsLinea, &QPlainTextEdit::textChanged, this, [this] {
        if (m_refrescando || !m_observaciones->isVisible()) return;
        const int f = m_grid->currentIndex().row();
        TEdicionLineas &l = entrada.lineas;
        if (!l.abierta() && f >= 0) {
            if (f >= entrada.doc.lineas.size()) l.inserte();
            else l.edite(f);
        }
        if (l.abierta()) l.linea.insert(QStringLiteral("ENDE_OBS"), m_obsLinea->toPlainText());
    });
    for (QWidget *w : {static_cast<QWidget *>(m_nomTercero), static_cast<QWidget *>(m_nit), static_cast<QWidget *>(m_orden)})
        w->installEventFilter(this);
}

void Tfentrada::aplique_configuracion()
{
    const TEntrada::Configuracion &c = entrada.config;
    m_grid->setColumnHidden(m_modelo->columna(t("BODE_COD")), !c.bodega_por_item);
    m_grid->setColumnHidden(m_modelo->columna(t("ENDE_CONSUMO")), !c.mostrar_consumo);
    m_grid->setColumnHidden(m_modelo->columna(t("ENDE_COSTONEG")), !c.mostrar_costo_negociacion);
    m_imptos->setEnabled(!c.imptos_solo_lectura);
    m_fecha->setReadOnly(c.fecha_solo_lectura);
    m_modelo->decimales_cantidad = c.decimales_cantidad;
}

void Tfentrada::llene_listas()
{
    const bool r = m_refrescando;
    m_refrescando = true;
    TCapturaDocumento &d = entrada.doc;
    m_prefijo->clear();
    for (const QVariantMap &p : d.prefijos) m_prefijo->addItem(p.value(QStringLiteral("PREF_PRE")).toString());
    m_prefijo->setEnabled(d.prefijo_habilitado());
    m_bodega->clear();
    for (const QVariantMap &b : d.bodegas)
        m_bodega->addItem(b.value(QStringLiteral("BODE_NOM")).toString(), b.value(QStringLiteral("BODE_COD")));
    const QString conc = m_concepto->currentText();
    m_concepto->clear();
    m_concepto->addItems(d.conceptos);
    m_concepto->setCurrentText(d.valor(QStringLiteral("ENTR_CONC")).toString().isEmpty() ? conc
                                                                                        : d.valor(QStringLiteral("ENTR_CONC")).toString());
    m_salPrefijo->clear();
    m_salPrefijo->addItems(TEntrada::prefijos_salida());
    m_refrescando = r;
    refresque_encabezado();
}

void Tfentrada::refresque_encabezado()
{
    const bool r = m_refrescando;
    m_refrescando = true;
    const TCapturaDocumento &d = entrada.doc;
    m_prefijo->setCurrentText(d.valor(QStringLiteral("PREF_PRE")).toString());
    m_numero->setText(d.valor(QStringLiteral("ENTR_NUMERO")).toString());
    m_numero->setReadOnly(d.numero_solo_lectura());
    m_fecha->setDate(d.valor(QStringLiteral("ENTR_FECHA")).toDate());
    m_concepto->setCurrentText(d.valor(QStringLiteral("ENTR_CONC")).toString());
    m_referencia->setText(d.valor(QStringLiteral("ENTR_REFER")).toString());
    const int b = m_bodega->findData(d.valor(QStringLiteral("BODE_COD")).toString());
    m_bodega->setCurrentIndex(b);
    m_nomTercero->setText(d.valor(QStringLiteral("ENTR_NOMTERC")).toString());
    m_nit->setText(d.valor(QStringLiteral("TERC_NIT")).toString());
    m_orden->setText(d.valor(QStringLiteral("ENTR_ORDEN")).toString());
    m_imptos->setChecked(d.valor(QStringLiteral("ENTR_IMPTOS")).toString() == QLatin1String("S"));
    if (m_obs->toPlainText() != d.valor(QStringLiteral("ENTR_OBS")).toString())
        m_obs->setPlainText(d.valor(QStringLiteral("ENTR_OBS")).toString());
    m_refrescando = r;
}

void Tfentrada::refresque()
{
    const bool r = m_refrescando;
    m_refrescando = true;
    m_modelo->refresque();
    m_pie->update();
    m_refrescando = r;
    linea_actual_cambio();
}

void Tfentrada::linea_actual_cambio()
{
    const int f = m_grid->currentIndex().row();
    const QVariantMap *l = m_modelo->linea(f);
    const QString codigo = l ? l->value(QStringLiteral("ARTI_COD")).toString() : QString();
    const QString desc = l ? l->value(QStringLiteral("ENDE_DESC")).toString() : QString();
    if (m_descripcion->text() != desc) m_descripcion->setText(desc);
    m_descripcion->setEnabled(!codigo.isEmpty() && fdmart->descvar_articulo(codigo));
    QString nom;
    const QString bod = l ? l->value(QStringLiteral("BODE_COD")).toString() : QString();
    for (const QVariantMap &b : entrada.doc.bodegas)
        if (b.value(QStringLiteral("BODE_COD")).toString() == bod) nom = b.value(QStringLiteral("BODE_NOM")).toString();
    m_nomBodega->setText(nom);
    const bool propia = entrada.lineas.abierta() && entrada.lineas.fila() == f;
    m_ref->setText(propia ? entrada.lineas.referencia : QString());
    m_ultCompra->setText(propia ? entrada.lineas.ultima_compra : QString());
}

void Tfentrada::fila_cambiada(int fila)
{
    if (m_refrescando) return;
    TEdicionLineas &l = entrada.lineas;
    if (l.abierta() && l.fila() != fila) {
        const int abierta = l.fila();
        const bool arriba = l.arriba();
        if (l.cierre() && arriba) {
            // The line shown first left its place: the cursor follows the line it was moved to.
            QTimer::singleShot(0, this, [this, fila] {
                m_grid->setCurrentIndex(m_modelo->index(std::max(fila - 1, 0), std::max(m_grid->currentIndex().column(), 0)));
            });
        } else if (l.abierta()) {
            // The refused line keeps the cursor.
            QTimer::singleShot(0, this, [this, abierta] {
                m_grid->setCurrentIndex(m_modelo->index(abierta, std::max(m_grid->currentIndex().column(), 0)));
            });
        }
    }
}

void Tfentrada::nueva_linea()
{
    TEdicionLineas &l = entrada.lineas;
    if (l.abierta() && !l.cierre()) return;
    if (!l.inserte()) return;
    m_grid->setFocus();
    m_grid->setCurrentIndex(m_modelo->index(m_modelo->rowCount() - 1, 0));
}

void Tfentrada::pegue_lineas(const QString &texto)
{
    confirme_editor(m_grid);
    TEdicionLineas &l = entrada.lineas;
    const QModelIndex actual = m_grid->currentIndex();
    const int desde = actual.isValid() ? actual.row() : entrada.doc.lineas.size();
    const QList<int> columnas = columnas_editables(m_grid, m_grid, actual.isValid() ? actual.column() : 0);
    // The open line is posted when it has an article, dropped otherwise; a refused one stops the paste.
    bool cerrada = !l.abierta();
    if (!cerrada) proteja([&] { cerrada = l.cierre(); });
    refresque();
    if (!cerrada || l.abierta()) return;
    const QList<QStringList> filas = celdas_pegadas(texto);
    int ultima = -1;
    for (int i = 0; i < filas.size(); ++i) {
        const int fila = desde + i;
        if (l.abierta() && l.fila() != fila && !l.cierre()) break;
        if (fila > entrada.doc.lineas.size()) break;
        if (fila == entrada.doc.lineas.size() && !l.abierta() && !l.inserte()) break;
        refresque();
        // Each cell goes through the model as a typed value, running its field's step.
        for (int j = 0; j < filas[i].size() && j < columnas.size(); ++j)
            m_modelo->setData(m_modelo->index(fila, columnas[j]), filas[i][j], Qt::EditRole);
        refresque();
        ultima = fila;
    }
    refresque();
    if (ultima >= 0 && ultima < m_modelo->rowCount())
        m_grid->setCurrentIndex(m_modelo->index(ultima, actual.isValid() ? actual.column() : 0));
}

void Tfentrada::borre_lineas()
{
    confirme_editor(m_grid);
    for (const QModelIndex &i : m_grid->celdasEditablesSeleccionadas())
        if (m_modelo->linea(i.row())) m_modelo->setData(i, QString(), Qt::EditRole);
    refresque();
}

void Tfentrada::pegue_seriales(const QString &texto)
{
    // A serial being typed is written first; an empty one is dropped.
    if (QWidget *ed = editor_de(m_gridSeriales, QApplication::focusWidget())) {
        auto *le = qobject_cast<QLineEdit *>(ed);
        if (le && !le->text().trimmed().isEmpty()) emit m_gridSeriales->itemDelegate()->commitData(ed);
        emit m_gridSeriales->itemDelegate()->closeEditor(ed, QAbstractItemDelegate::NoHint);
    }
    const QModelIndex actual = m_gridSeriales->currentIndex();
    const int desde = actual.isValid() ? actual.row() : 0;
    const QList<int> columnas = columnas_editables(m_gridSeriales, m_gridSeriales, actual.isValid() ? actual.column() : 0);
    const QList<QStringList> filas = celdas_pegadas(texto);
    for (int i = 0; i < filas.size() && desde + i < m_modSeriales->rowCount(); ++i)
        for (int j = 0; j < filas[i].size() && j < columnas.size(); ++j)
            m_modSeriales->setData(m_modSeriales->index(desde + i, columnas[j]), filas[i][j], Qt::EditRole);
}

void Tfentrada::borre_seriales()
{
    confirme_editor(m_gridSeriales);
    for (const QModelIndex &i : m_gridSeriales->celdasEditablesSeleccionadas())
        m_modSeriales->setData(i, QString(), Qt::EditRole);
}

int Tfentrada::columna(const QString &c) const
{
    const int i = m_modelo->columna(c);
    return i < 0 || m_grid->isColumnHidden(i) ? -1 : i;
}

QString Tfentrada::texto_pie(const QString &c) const
{
    const int i = m_modelo->columna(c);
    return i < 0 ? QString() : m_pie->texto(i);
}

void Tfentrada::abra(const QString &clase)
{
    // What the opened window hands over is read as soon as it closes.
    QPointer<Tfentrada> yo(this);
    if (!Ventanas::abra(clase, this, Ventanas::hija([yo] { if (yo) yo->activacion(); }))) {
        // Not built yet: the hand-overs written for it are taken back.
        if (clase == QLatin1String("TFBuscarti")) fdm->articulo_seleccionado.clear();
    }
}

bool Tfentrada::grabar()
{
    // A cell being edited is written first, then the open line is posted (or dropped when empty).
    confirme_editor(m_grid);
    confirme_editor(m_gridSeriales);
    if (!entrada.lineas.cierre()) return false;
    refresque();
    bool grabada = false;
    if (grabe) proteja([this, &grabada] { grabada = grabe(entrada.doc, entrada.reglas); });
    if (!grabada) {
        refresque();
        return false;
    }
    entrada.reinicie();
    m_seriales->hide();
    m_observaciones->hide();
    m_salida->hide();
    llene_listas();
    refresque();
    return true;
}

void Tfentrada::salir()
{
    if (!entrada.doc.puede_salir(false, false)) return;
    m_cerrado = true;
    entrada.lineas.cancele();
    if (auto *s = qobject_cast<QMdiSubWindow *>(parentWidget())) s->close();
    else close();
}

void Tfentrada::closeEvent(QCloseEvent *e)
{
    qApp->removeEventFilter(this);
    QWidget::closeEvent(e);
}

void Tfentrada::muestre_observaciones()
{
    if (m_observaciones->isVisible()) {
        m_observaciones->hide();
        m_grid->setFocus();
        return;
    }
    const QVariantMap *l = m_modelo->linea(m_grid->currentIndex().row());
    const bool r = m_refrescando;
    m_refrescando = true;
    m_obsLinea->setPlainText(l ? l->value(QStringLiteral("ENDE_OBS")).toString() : QString());
    m_refrescando = r;
    m_observaciones->show();
    m_obsLinea->setFocus();
}

void Tfentrada::muestre_seriales()
{
    if (m_seriales->isVisible()) {
        for (int k : m_modSeriales->filas)
            if (entrada.doc.seriales[k].value(QStringLiteral("SEDO_SERIAL")).toString().trimmed().isEmpty()) {
                dialogs().message(DialogService::Information, QStringLiteral("Debe indicar el serial para el artículo."));
                return;
            }
        m_seriales->hide();
        m_grid->setFocus();
        return;
    }
    TEdicionLineas &l = entrada.lineas;
    const int f = m_modelo->indice(m_grid->currentIndex().row());
    if (l.abierta() && l.arriba() && m_grid->currentIndex().row() > 0 && l.cierre()) refresque();
    if (!l.abierta() && f >= 0 && f < entrada.doc.lineas.size()) l.edite(f);
    if (l.abierta()) l.ajuste_seriales();
}

void Tfentrada::trae_salida()
{
    llene_listas();
    m_salida->show();
    m_salPrefijo->setFocus();
}

void Tfentrada::copie_salida()
{
    if (!m_salida->isVisible()) return;
    if (entrada.lineas.abierta() && !entrada.lineas.cierre()) return;
    proteja([this] { carga.cargue_salida(m_salPrefijo->currentText(), Tfdm::complete_numero(m_salNumero->text().trimmed())); });
    m_salida->hide();
    refresque();
    m_grid->setFocus();
}

void Tfentrada::negativos()
{
    if (entrada.lineas.abierta() && !entrada.lineas.cierre()) return;
    proteja([this] { carga.cargue_negativos(); });
    refresque();
}

void Tfentrada::orden_digitada()
{
    const QString texto = entrada.doc.valor(QStringLiteral("ENTR_ORDEN")).toString();
    if (texto.isEmpty()) return;
    if (entrada.lineas.abierta() && !entrada.lineas.cierre()) return;
    proteja([this, &texto] { carga.cargue_orden(texto); });
    refresque_encabezado();
    refresque();
}

void Tfentrada::busque_ordenes()
{
    fdm->busqueda_documento = true;
    fdm->tipo_destino = QStringLiteral("11");
    Ventanas::Apertura a;
    a.modo = Ventanas::Modo::Modal;
    a.prepare = [](QWidget *w) { w->setProperty("tipo_destino", 11); };
    if (!Ventanas::disponible(QStringLiteral("Tfbuscordeninv"))) fdm->busqueda_documento = false;
    Ventanas::abra(QStringLiteral("Tfbuscordeninv"), this, a);
    // A consolidation comes only with OK; a single order chosen with "Selecciona" closes with Cancel.
    const QString id = fdm->consolidacion_elegida;
    fdm->consolidacion_elegida.clear();
    if (!id.isEmpty() && id != QLatin1String("0")) {
        if (entrada.lineas.abierta() && !entrada.lineas.cierre()) return;
        proteja([this, &id] { carga.cargue_consolidacion(id.toInt()); });
        refresque();
        return;
    }
    QString &orden = fdminv->orden_elegida();
    if (!orden.isEmpty()) {
        entrada.doc.encabezado.insert(QStringLiteral("ENTR_ORDEN"), orden);
        orden.clear();
        orden_digitada();
    }
}

void Tfentrada::activacion()
{
    if (m_cerrando || m_cerrado) return;
    if (!proteja([this] { entrada.doc.refresque_listas(); })) return;
    llene_listas();
    TEdicionLineas &l = entrada.lineas;
    if (m_grillaEnfocada && l.tome_articulo_elegido(m_grid->currentIndex().row())) {
        refresque();
        m_grid->setCurrentIndex(m_modelo->index(l.abierta() ? l.fila() : m_modelo->rowCount() - 1, 0));
    }
    if (!fdmart->id_seleccion.isEmpty()) {
        proteja([this] { carga.cargue_seleccion(); });
        refresque();
        if (m_modelo->rowCount() > 0) m_grid->setCurrentIndex(m_modelo->index(m_modelo->rowCount() - 1, 0));
    }
    const bool orden = entrada.active();
    if (!entrada.salida_numero.isEmpty()) {
        m_salPrefijo->setCurrentText(entrada.salida_prefijo);
        m_salNumero->setText(entrada.salida_numero);
        entrada.salida_prefijo.clear();
        entrada.salida_numero.clear();
    }
    refresque_encabezado();
    if (orden) orden_digitada();
}

void Tfentrada::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) activacion();
}

void Tfentrada::enter_como_tab()
{
    QWidget *f = QApplication::focusWidget();
    if (!f) return;
    const bool enGrilla = f == m_grid || m_grid->isAncestorOf(f);
    if (enGrilla) {
        // The last column of the last line goes on to a new line.
        const QModelIndex i = m_grid->currentIndex();
        int ultima = m_modelo->columnCount() - 1;
        while (ultima > 0 && m_grid->isColumnHidden(ultima)) --ultima;
        if (i.isValid() && i.column() == ultima && i.row() == m_modelo->rowCount() - 1) {
            confirme_editor(m_grid);
            nueva_linea();
            return;
        }
        // The cell editor takes the Tab itself: it writes the cell and moves to the next one.
        if (QWidget *ed = editor_de(m_grid, f)) f = ed;
    }
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(f, &tab);
}

bool Tfentrada::tecla(QKeyEvent *k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    QWidget *f = QApplication::focusWidget();
    const bool enGrilla = f && (f == m_grid || m_grid->isAncestorOf(f));
    if (k->key() == Qt::Key_F6 && mods == Qt::ShiftModifier) {
        const QVariantMap *l = m_modelo->linea(m_grid->currentIndex().row());
        fdm->articulo_precios = l ? l->value(QStringLiteral("ARTI_COD")).toString() : QString();
        abra(QStringLiteral("Tfdatosadicart"));
        return true;
    }
    if (mods != Qt::NoModifier) return false;
    switch (k->key()) {
    case Qt::Key_F2:
        if (m_salida->isVisible() && f && m_salida->isAncestorOf(f)) copie_salida();
        else grabar();
        return true;
    case Qt::Key_F4:
        abra(QStringLiteral("Tfbuscentrada"));
        return true;
    case Qt::Key_F5:
        if (m_seriales->isVisible()) muestre_seriales();
        else muestre_observaciones();
        return true;
    case Qt::Key_F6:
        fdm->modo_mantenimiento = false;
        abra(QStringLiteral("Tfterceros"));
        return true;
    case Qt::Key_F7:
        muestre_seriales();
        return true;
    case Qt::Key_F8: {
        const QVariantMap *l = m_modelo->linea(m_grid->currentIndex().row());
        if (l && !l->value(QStringLiteral("ARTI_COD")).toString().isEmpty()) {
            fdm->articulo_consulta = l->value(QStringLiteral("ARTI_COD")).toString();
            fdmart->bodega_existencia = l->value(QStringLiteral("BODE_COD")).toString();
            abra(QStringLiteral("TFExistencias"));
        }
        return true;
    }
    case Qt::Key_F9: {
        const QVariantMap *l = m_modelo->linea(m_grid->currentIndex().row());
        if (l && !l->value(QStringLiteral("ARTI_COD")).toString().isEmpty())
            fdm->articulo_seleccionado = l->value(QStringLiteral("ARTI_COD")).toString();
        m_grillaEnfocada = true;
        abra(QStringLiteral("TFBuscarti"));
        return true;
    }
    case Qt::Key_Escape:
        if (enGrilla) {
            if (f != m_grid) return false; // the cell editor closes first
            if (entrada.lineas.abierta()) {
                entrada.lineas.cancele();
                return true;
            }
            salir();
            return true;
        }
        if (m_seriales->isVisible()) {
            m_seriales->hide();
            m_grid->setFocus();
            return true;
        }
        if (f && m_gridSeriales->isAncestorOf(f)) return false;
        salir();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (f && (qobject_cast<QPlainTextEdit *>(f) || (f->parentWidget() && qobject_cast<QPlainTextEdit *>(f->parentWidget()))))
            return false;
        if (f && (f == m_gridSeriales || m_gridSeriales->isAncestorOf(f))) {
            confirme_editor(m_gridSeriales);
            const QModelIndex i = m_gridSeriales->currentIndex();
            if (i.row() + 1 < m_gridSeriales->model()->rowCount())
                m_gridSeriales->setCurrentIndex(m_gridSeriales->model()->index(i.row() + 1, 1));
            m_gridSeriales->setFocus();
            return true;
        }
        enter_como_tab();
        return true;
    case Qt::Key_Down:
        // Down on the last line opens a new one; a new line still without article stays.
        if (enGrilla && m_grid->currentIndex().row() == m_modelo->rowCount() - 1) {
            confirme_editor(m_grid);
            const TEdicionLineas &l = entrada.lineas;
            if (l.estado() != TEdicionLineas::Estado::Insercion || !l.linea.value(QStringLiteral("ARTI_COD")).toString().isEmpty())
                nueva_linea();
            return true;
        }
        return false;
    case Qt::Key_Insert:
        if (enGrilla) {
            nueva_linea();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool Tfentrada::eventFilter(QObject *o, QEvent *e)
{
    if (!o->isWidgetType()) return false;
    auto *w = static_cast<QWidget *>(o);
    if (e->type() == QEvent::KeyPress && (w == this || isAncestorOf(w)) && w == QApplication::focusWidget()) {
        if (tecla(static_cast<QKeyEvent *>(e))) return true;
    }
    if (e->type() == QEvent::FocusIn && (w == m_grid || m_grid->isAncestorOf(w))) {
        m_grillaEnfocada = true;
        if (m_modelo->rowCount() == 0) QTimer::singleShot(0, this, [this] {
                if (m_modelo->rowCount() == 0 && m_grid->hasFocus()) nueva_linea();
            });
    }
    if (e->type() == QEvent::FocusIn && w != m_grid && !m_grid->isAncestorOf(w) && isAncestorOf(w) &&
        !m_seriales->isAncestorOf(w) && !m_observaciones->isAncestorOf(w) && w != m_descripcion) {
        // Leaving the grid posts the open line when it has an article, cancels it otherwise.
        m_grillaEnfocada = false;
        if (entrada.lineas.abierta()) {
            entrada.lineas.cierre();
            refresque();
        }
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (w == m_nomTercero || w == m_nit) {
            fdm->modo_mantenimiento = false;
            abra(QStringLiteral("Tfterceros"));
            return true;
        }
        if (w == m_orden) {
            busque_ordenes();
            return true;
        }
        if (w == m_grid->viewport()) {
            const QModelIndex i = m_grid->indexAt(static_cast<QMouseEvent *>(e)->position().toPoint());
            const QVariantMap *l = i.isValid() ? m_modelo->linea(i.row()) : nullptr;
            const QString codigo = l ? l->value(QStringLiteral("ARTI_COD")).toString() : QString();
            if (i.column() == 0) {
                if (!codigo.isEmpty()) fdm->articulo_seleccionado = codigo;
                m_grillaEnfocada = true;
                abra(QStringLiteral("TFBuscarti"));
                return true;
            }
            if ((i.column() == 2 || i.column() == 3 || i.column() == 4) && !codigo.isEmpty()) {
                fdm->articulo_consulta = codigo;
                fdmart->bodega_existencia.clear();
                abra(QStringLiteral("TFExistencias"));
                return true;
            }
        }
    }
    return false;
}
