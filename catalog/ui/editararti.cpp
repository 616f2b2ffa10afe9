#include "catalog/ui/editararti.h"

#include "catalog/dmart.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
enum class Tipo { Texto, Numero, Casilla, Opcion };
struct Campo
{
    const char *nombre, *titulo;
    Tipo tipo;
    int largo;
    bool medicamento;
};
// Fields of the main panel and of the medicine panel, in their order.
const Campo kCampos[] = {
    {"ARTI_DES", "Descripción:", Tipo::Texto, 100, false},
    {"ARTI_UNIDAD", "Unidad ppal.:", Tipo::Texto, 10, false},
    {"ARTI_DESCORTA", "Desc.Corta:", Tipo::Texto, 40, false},
    {"ARTI_ENVASE", "Envase:", Tipo::Texto, 20, false},
    {"GRUP_COD", "Grupo:", Tipo::Opcion, 0, false},
    {"SUBG_COD", "Subgrupo:", Tipo::Opcion, 0, false},
    {"MARC_COD", "Marca:", Tipo::Opcion, 0, false},
    {"FABR_COD", "Fabricante", Tipo::Opcion, 0, false},
    {"TAIV_COD", "I.V.A.:", Tipo::Opcion, 0, false},
    {"ESAR_COD", "Estado :", Tipo::Opcion, 0, false},
    {"ARTI_EXIST", "Existencias:", Tipo::Opcion, 0, false},
    {"ARTI_INALC", "I.N.C.:", Tipo::Numero, 0, false},
    {"ARTI_CONSUMO", "Estampilla:", Tipo::Numero, 0, false},
    {"ARTI_PORCARAN", "Arancel (%):", Tipo::Numero, 0, false},
    {"ARTI_POSARANCEL", "Posición:", Tipo::Texto, 20, false},
    {"ARTI_FOMENTO", "Fomento(%):", Tipo::Numero, 0, false},
    {"ARTI_IMPUP", "Imp.Ultraproc.(%):", Tipo::Numero, 0, false},
    {"ARTI_IMPBA", "Imp.Beb.Azuc:", Tipo::Numero, 0, false},
    {"ARTI_VALORBONO", "Valor bono:", Tipo::Numero, 0, false},
    {"ARTI_MAX", "Máximo:", Tipo::Numero, 0, false},
    {"ARTI_MIN", "Mínimo:", Tipo::Numero, 0, false},
    {"ARTI_DIAS", "Días disponibilidad:", Tipo::Numero, 0, false},
    {"ARTI_DESVAR", "Descripción variable:", Tipo::Casilla, 0, false},
    {"ARTI_RESUNI", "Resaltar", Tipo::Casilla, 0, false},
    {"ARTI_DEC2799", "Decreto 2799", Tipo::Casilla, 0, false},
    {"ARTI_UNIPVTA", "Vender en unidad Ppal", Tipo::Casilla, 0, false},
    {"ARTI_ISVTA", "Calc.Venta", Tipo::Casilla, 0, false},
    {"ARTI_EVEXIS", "Obliga validar existencia", Tipo::Casilla, 0, false},
    {"ARTI_TERCERO", "Constituye ingreso terceros", Tipo::Casilla, 0, false},
    {"ARTI_IMPLABF", "Imprimir label en factura", Tipo::Casilla, 0, false},
    {"ARTI_INVIMA", "Cód. INVIMA:", Tipo::Texto, 40, true},
    {"ARTI_CUM", "Cód. C.U.M.:", Tipo::Texto, 40, true},
    {"ARTI_IUM", "Cód. I.U.M.:", Tipo::Texto, 40, true},
    {"ARTI_CODATC", "Cód. A.T.C.:", Tipo::Texto, 20, true},
    {"ARTI_NIVRIES", "Nivel riesgo:", Tipo::Opcion, 0, true},
    {"ARTI_INVRIES", "Riesgo Invima", Tipo::Texto, 40, true},
    {"ARTI_MEDCONTR", "Med. controlado", Tipo::Casilla, 0, true},
    {"ARTI_MEDREGUL", "Med. regulado", Tipo::Casilla, 0, true},
    {"ARTI_VRREGUL", "Vr. regulado:", Tipo::Numero, 0, true},
};
QString conf(const char *m, const char *c, const char *p)
{
    return fdm->configuracion(QString::fromUtf8(m), QString::fromUtf8(c), QString::fromUtf8(p));
}
const QString kAcceso = QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.");
} // namespace

TFEditararti::TFEditararti(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFEditararti"));
    setWindowTitle(QStringLiteral("Consultar/Modificar artículo"));
    fdm->ConfigurarProviders(this);
    construya();
    m_codigo->setText(fdm->articulo_seleccionado);
    fdm->articulo_seleccionado.clear();
    for (QWidget *w : findChildren<QWidget *>()) w->installEventFilter(this);
    cargue(m_codigo->text());
}

TFEditararti::~TFEditararti() = default;

void TFEditararti::construya()
{
    auto *lay = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    m_codigo = new QLineEdit(this);
    m_codigo->setObjectName(QStringLiteral("codigo"));
    m_codigo->setMaxLength(40);
    g->addWidget(new QLabel(QStringLiteral("Código:"), this), 0, 0);
    g->addWidget(m_codigo, 0, 1);
    connect(m_codigo, &QLineEdit::editingFinished, this, [this] {
        if (m_cargando || m_codigo->text().trimmed() == m_core.codigo()) return;
        const QString nuevo = m_codigo->text();
        if (!resuelva_cambios()) {
            m_codigo->setText(m_core.codigo());
            return;
        }
        if (!cargue(nuevo)) m_codigo->setText(m_core.codigo());
    });

    // Coded choices.
    auto lista = [this](const QString &campo, const QString &sql) {
        QStringList cods, textos;
        cods << QString();
        textos << QString();
        FbConnection::guarded([&] {
            for (const auto &f : fdm->Velmora.select(sql)) {
                cods << f.value(0).toString().trimmed();
                textos << f.value(1).toString();
            }
        });
        m_opciones.insert(campo, cods);
        return textos;
    };
    auto fija = [this](const QString &campo, const QList<QPair<QString, QString>> &pares) {
        QStringList cods, textos;
        for (const auto &p : pares) {
            cods << p.first;
            textos << p.second;
        }
        m_opciones.insert(campo, cods);
        return textos;
    };
    QHash<QString, QStringList> textos;
    textos.insert("GRUP_COD", lista("GRUP_COD", QStringLiteral("SELECT GRUP_COD, GRUP_COD || ' ' || COALESCE(GRUP_NOM, '') FROM GRUPO ORDER BY GRUP_COD")));
    textos.insert("MARC_COD", lista("MARC_COD", QStringLiteral("SELECT MARC_COD, MARC_NOM FROM MARCAS ORDER BY MARC_NOM")));
    textos.insert("FABR_COD", lista("FABR_COD", QStringLiteral("SELECT FABR_COD, FABR_NOM FROM FABRICANTES ORDER BY FABR_NOM")));
    textos.insert("TAIV_COD", lista("TAIV_COD", QStringLiteral("SELECT TAIV_COD, TAIV_COD || '  ' || CAST(TAIV_PORC AS NUMERIC(6,2)) || '  ' || "
                                                               "COALESCE(TAIV_NOMBRE, '') FROM TARIFA_IVA WHERE TAIV_ACTIVA = 'S' ORDER BY TAIV_COD")));
    textos.insert("ESAR_COD", fija("ESAR_COD", {{"A", "Activo"}, {"N", "No Vender"}, {"I", "Inactivo"}, {"K", "No Comprar"}, {"B", "Backorder"}}));
    textos.insert("ARTI_EXIST", fija("ARTI_EXIST", {{"N", "Ninguno"}, {"B", "Bodega"}, {"L", "Lotes"}, {"S", "Seriales"}, {"T", "Tercero"}}));
    textos.insert("ARTI_NIVRIES", fija("ARTI_NIVRIES", {{"", ""}, {"1", "I Bajo riesgo"}, {"2", "IIA Riesgo moderado"}, {"3", "IIB Alto riesgo"},
                                                        {"4", "III Muy alto riesgo"}, {"5", "No Aplica"}}));
    m_opciones.insert("SUBG_COD", {QString()});
    textos.insert("SUBG_COD", {QString()});

    m_panelMedicamento = new QFrame(this);
    m_panelMedicamento->setObjectName(QStringLiteral("panel_medicamento"));
    m_panelMedicamento->setFrameShape(QFrame::StyledPanel);
    auto *gm = new QGridLayout(m_panelMedicamento);
    gm->addWidget(new QLabel(QStringLiteral("Medicamento"), m_panelMedicamento), 0, 0);
    int fila = 1, col = 0, filaM = 1;
    for (const Campo &c : kCampos) {
        const QString n = QString::fromLatin1(c.nombre);
        QWidget *padre = c.medicamento ? static_cast<QWidget *>(m_panelMedicamento) : this;
        QGridLayout *destino = c.medicamento ? gm : g;
        QWidget *w = nullptr;
        if (c.tipo == Tipo::Casilla) {
            w = new QCheckBox(QString::fromUtf8(c.titulo), padre);
        } else if (c.tipo == Tipo::Opcion) {
            auto *cb = new QComboBox(padre);
            cb->addItems(textos.value(n));
            w = cb;
        } else {
            auto *e = new QLineEdit(padre);
            if (c.largo > 0) e->setMaxLength(c.largo);
            w = e;
        }
        w->setObjectName(n);
        m_campos.insert(n, w);
        const int f = c.medicamento ? filaM++ : fila;
        const int k = c.medicamento ? 0 : col;
        if (c.tipo != Tipo::Casilla) {
            auto *etiqueta = new QLabel(QString::fromUtf8(c.titulo), padre);
            etiqueta->setObjectName(QStringLiteral("etiqueta_") + n);
            destino->addWidget(etiqueta, f, k);
        }
        destino->addWidget(w, f, k + 1);
        if (!c.medicamento) {
            col += 2;
            if (col >= 6) {
                col = 0;
                ++fila;
            }
        }
    }
    auto *bMed = new QPushButton(QStringLiteral(" Continua"), m_panelMedicamento);
    bMed->setObjectName(QStringLiteral("Continua"));
    gm->addWidget(bMed, filaM, 1);
    connect(bMed, &QPushButton::clicked, m_panelMedicamento, &QWidget::hide);
    m_panelMedicamento->hide();

    // The subgroups follow the group.
    auto *grupo = static_cast<QComboBox *>(m_campos.value("GRUP_COD"));
    connect(grupo, &QComboBox::currentIndexChanged, this, [this, grupo] {
        auto *sub = static_cast<QComboBox *>(m_campos.value("SUBG_COD"));
        const QString actual = m_opciones.value("SUBG_COD").value(sub->currentIndex());
        QStringList cods{QString()}, txt{QString()};
        const QString gc = m_opciones.value("GRUP_COD").value(grupo->currentIndex());
        for (const auto &f : fdm->Velmora.select(QStringLiteral("SELECT SUBG_COD, SUBG_COD || ' ' || COALESCE(SUBG_NOM, '') FROM SUBGRUPO "
                                                                "WHERE GRUP_COD = ? ORDER BY SUBG_COD"),
                                                 {gc})) {
            cods << f.value(0).toString().trimmed();
            txt << f.value(1).toString();
        }
        m_opciones.insert("SUBG_COD", cods);
        const QSignalBlocker b(sub);
        sub->clear();
        sub->addItems(txt);
        sub->setCurrentIndex(std::max<qsizetype>(0, cods.indexOf(actual)));
    });

    // Visibility by configuration.
    auto muestra = [this](const char *campo, bool on) {
        QWidget *w = m_campos.value(QString::fromLatin1(campo));
        w->setVisible(on);
        if (auto *lab = w->parentWidget()->findChild<QLabel *>(QStringLiteral("etiqueta_") + QString::fromLatin1(campo))) lab->setVisible(on);
    };
    muestra("ARTI_ENVASE", conf("INVENTARIO", "ARTICULOS", "CONTROLAR INVENTARIO DE ENVASES ASOCIADOS A ARTICULOS DEL INVENTARIO") == QLatin1String("SI"));
    muestra("ARTI_DEC2799", conf("FACTURACION", "FACTURAS", "DESCONTAR IVA DE PRODUCTOS DECRETO 2799") == QLatin1String("SI"));
    muestra("ARTI_EVEXIS", conf("FACTURACION", "PEDIDOS", "AGRUPAR PEDIDOS POR EVENTO") == QLatin1String("SI"));
    muestra("ARTI_VALORBONO",
            conf("FACTURACION", "ARTICULOS", "PERMITIR GENERAR BONOS DE PAGO AL FACTURAR ARTICULOS SELECCIONADOS") == QLatin1String("SI"));
    muestra("ARTI_INVIMA", conf("INVENTARIO", "ARTICULOS", "PREGUNTAR CODIGO INVIMA PARA CADA ARTICULO") == QLatin1String("SI"));

    m_auditoria = new QLabel(this);
    m_auditoria->setObjectName(QStringLiteral("auditoria"));
    g->addWidget(new QLabel(QStringLiteral("Ult.modificación:"), this), 0, 2);
    g->addWidget(m_auditoria, 0, 3, 1, 3);
    lay->addLayout(g);
    lay->addWidget(m_panelMedicamento);
    construya_paneles(lay);
    lay->addStretch(1);

    QHBoxLayout *f = nullptr;
    QFrame *botones = Ventanas::panel_botones(this, &f);
    struct B
    {
        const char *texto, *nombre;
        int tecla;
    };
    const B bs[] = {{"F2: Grabar", "Grabar", Qt::Key_F2},        {"F3:Adicional", "Adicional", Qt::Key_F3},
                    {"F4:Anterior", "Anterior", Qt::Key_F4},     {"F5:Siguiente", "Siguiente", Qt::Key_F5},
                    {"F6:Unidades", "Unidades", Qt::Key_F6},     {"F7:Cod.Barras", "Barras", Qt::Key_F7},
                    {"F8:Existencia", "Existencia", Qt::Key_F8}, {"F9:Precios", "Precios", Qt::Key_F9},
                    {"F11:Contabil", "Contabil", Qt::Key_F11},   {"F12:Ensamble", "Ensamble", Qt::Key_F12},
                    {"Medicamento", "Medicamento", 0},           {"Esc:Salir", "Salir", Qt::Key_Escape}};
    for (const B &b : bs) {
        auto *p = Ventanas::boton(f, QString::fromUtf8(b.texto), QString::fromLatin1(b.nombre));
        const int t = b.tecla;
        if (t == 0) connect(p, &QPushButton::clicked, m_panelMedicamento, &QWidget::show);
        else connect(p, &QPushButton::clicked, this, [this, t] {
            QKeyEvent k(QEvent::KeyPress, t, Qt::NoModifier);
            keyPressEvent(&k);
        });
    }
    lay->addWidget(botones);
    setFixedSize(sizeHint().expandedTo(QSize(545, 433)));
}

void TFEditararti::construya_paneles(QVBoxLayout *lay)
{
    auto marco = [this](const QString &nombre, const QString &titulo) {
        auto *p = new QFrame(this);
        p->setObjectName(nombre);
        p->setFrameShape(QFrame::StyledPanel);
        p->setStyleSheet(QStringLiteral("QFrame#%1 { background: #fff8dc; }").arg(nombre));
        auto *g = new QGridLayout(p);
        g->addWidget(new QLabel(titulo, p), 0, 0, 1, 4);
        p->hide();
        return p;
    };
    auto boton = [](QFrame *p, const QString &texto, const QString &nombre, int f, int c) {
        auto *b = new QPushButton(texto, p);
        b->setObjectName(nombre);
        b->setAutoDefault(false);
        static_cast<QGridLayout *>(p->layout())->addWidget(b, f, c);
        return b;
    };
    // Warehouses of the article per branch, and its default purchase warehouse.
    m_panelBodegas = marco(QStringLiteral("panel_bodegas"), QStringLiteral("Bodegas del artículo"));
    auto *gb = static_cast<QGridLayout *>(m_panelBodegas->layout());
    m_bodegas = new QListWidget(m_panelBodegas);
    m_bodegas->setObjectName(QStringLiteral("bodegas"));
    gb->addWidget(m_bodegas, 1, 0, 4, 2);
    m_bodega = new QComboBox(m_panelBodegas);
    m_bodega->setObjectName(QStringLiteral("bodega"));
    m_bodegaCompras = new QComboBox(m_panelBodegas);
    m_bodegaCompras->setObjectName(QStringLiteral("bodega_compras"));
    m_bodegaCompras->addItem(QString(), QString());
    try {
        for (const auto &f : fdm->Velmora.select(QStringLiteral("SELECT BODE_COD, BODE_NOM FROM BODEGA ORDER BY BODE_NOM"))) {
            const QString cod = f.value(0).toString().trimmed();
            m_bodega->addItem(cod + QStringLiteral(" ") + f.value(1).toString(), cod);
            m_bodegaCompras->addItem(f.value(1).toString(), cod);
        }
    } catch (const DbError &e) {
        fdm->ManejarError(e.message());
    }
    m_agencia = new QSpinBox(m_panelBodegas);
    m_agencia->setObjectName(QStringLiteral("agencia"));
    m_agencia->setRange(0, 9999);
    gb->addWidget(new QLabel(QStringLiteral("Bodega"), m_panelBodegas), 1, 2);
    gb->addWidget(m_bodega, 1, 3);
    gb->addWidget(new QLabel(QStringLiteral("Agencia"), m_panelBodegas), 2, 2);
    gb->addWidget(m_agencia, 2, 3);
    connect(boton(m_panelBodegas, QStringLiteral("Agregar"), QStringLiteral("AgregarBodega"), 3, 2), &QPushButton::clicked, this, [this] {
        const QString b = m_bodega->currentData().toString();
        if (b.isEmpty() || !m_bodegas->findItems(b + QStringLiteral(" "), Qt::MatchStartsWith).isEmpty()) return;
        auto *it = new QListWidgetItem(b + QStringLiteral(" (agencia ") + QString::number(m_agencia->value()) + QStringLiteral(")"));
        it->setData(Qt::UserRole, b);
        it->setData(Qt::UserRole + 1, m_agencia->value());
        m_bodegas->addItem(it);
    });
    connect(boton(m_panelBodegas, QStringLiteral("Quitar"), QStringLiteral("QuitarBodega"), 3, 3), &QPushButton::clicked, this,
            [this] { delete m_bodegas->currentItem(); });
    gb->addWidget(new QLabel(QStringLiteral("Bod predet. compras:"), m_panelBodegas), 5, 0);
    gb->addWidget(m_bodegaCompras, 5, 1);
    connect(boton(m_panelBodegas, QStringLiteral("F2:Grabar"), QStringLiteral("GrabarBodegas"), 6, 0), &QPushButton::clicked, this, [this] {
        QList<QPair<QString, int>> filas;
        for (int i = 0; i < m_bodegas->count(); ++i)
            filas.append({m_bodegas->item(i)->data(Qt::UserRole).toString(), m_bodegas->item(i)->data(Qt::UserRole + 1).toInt()});
        if (m_core.grabe_bodegas(filas, m_bodegaCompras->currentData().toString())) {
            m_panelBodegas->hide();
            cargue(m_core.codigo());
        }
    });
    connect(boton(m_panelBodegas, QStringLiteral("Esc:Salir"), QStringLiteral("SalirBodegas"), 6, 1), &QPushButton::clicked,
            m_panelBodegas, &QWidget::hide);
    lay->addWidget(m_panelBodegas);

    // Branches where the article is offered.
    m_panelSucursales = marco(QStringLiteral("panel_sucursales"), QStringLiteral("Sucursal"));
    m_sucursales = new QListWidget(m_panelSucursales);
    m_sucursales->setObjectName(QStringLiteral("sucursales"));
    static_cast<QGridLayout *>(m_panelSucursales->layout())->addWidget(m_sucursales, 1, 0, 1, 2);
    connect(boton(m_panelSucursales, QStringLiteral("F2:Grabar"), QStringLiteral("GrabarSucursales"), 2, 0), &QPushButton::clicked, this,
            [this] {
                QList<int> filas;
                for (int i = 0; i < m_sucursales->count(); ++i)
                    if (m_sucursales->item(i)->checkState() == Qt::Checked) filas << m_sucursales->item(i)->data(Qt::UserRole).toInt();
                if (m_core.grabe_sucursales(filas)) m_panelSucursales->hide();
            });
    connect(boton(m_panelSucursales, QStringLiteral("Esc:Salir"), QStringLiteral("SalirSucursales"), 2, 1), &QPushButton::clicked,
            m_panelSucursales, &QWidget::hide);
    lay->addWidget(m_panelSucursales);

    // Quick search by description.
    m_panelRapida = marco(QStringLiteral("panel_rapida"), QStringLiteral("Búsqueda rápida por descripción "));
    m_rapida = new QLineEdit(m_panelRapida);
    m_rapida->setObjectName(QStringLiteral("rapida"));
    m_rapida->setMaxLength(100);
    static_cast<QGridLayout *>(m_panelRapida->layout())->addWidget(m_rapida, 1, 0, 1, 4);
    lay->addWidget(m_panelRapida);
}

void TFEditararti::muestre_bodegas()
{
    m_bodegas->clear();
    for (const auto &f : m_core.bodegas()) {
        auto *it = new QListWidgetItem(f.first + QStringLiteral(" (agencia ") + QString::number(f.second) + QStringLiteral(")"));
        it->setData(Qt::UserRole, f.first);
        it->setData(Qt::UserRole + 1, f.second);
        m_bodegas->addItem(it);
    }
    const QString bc = m_core.CArticulo().text(QStringLiteral("ARTI_BODCMP")).trimmed();
    m_bodegaCompras->setCurrentIndex(std::max(0, m_bodegaCompras->findData(bc)));
    m_panelBodegas->show();
    m_bodega->setFocus();
}

void TFEditararti::muestre_sucursales()
{
    m_sucursales->clear();
    const QList<int> marcadas = m_core.sucursales();
    for (const auto &f : fdm->Velmora.select(QStringLiteral("SELECT SUCU_ID, SUCU_NOMBRE FROM SUCURSALES ORDER BY SUCU_ID"))) {
        auto *it = new QListWidgetItem(QString::number(f.value(0).toInt()) + QStringLiteral(" ") + f.value(1).toString());
        it->setData(Qt::UserRole, f.value(0).toInt());
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(marcadas.contains(f.value(0).toInt()) ? Qt::Checked : Qt::Unchecked);
        m_sucursales->addItem(it);
    }
    m_panelSucursales->show();
    m_sucursales->setFocus();
}

void TFEditararti::busque_rapido()
{
    // Unsaved changes go through the save (with its rights) or are discarded first.
    if (!resuelva_cambios()) return;
    const QString c = TEditararti::despues_de(m_rapida->text());
    m_panelRapida->hide();
    if (c.isEmpty()) {
        QApplication::beep();
        return;
    }
    cargue(c);
}

bool TFEditararti::cargue(const QString &codigo)
{
    m_cargando = true;
    const bool ok = !codigo.trimmed().isEmpty() && m_core.cargue(codigo);
    if (ok) muestre();
    m_cargando = false;
    return ok;
}

void TFEditararti::muestre()
{
    ClientDataSet &ds = m_core.CArticulo();
    m_codigo->setText(m_core.codigo());
    // The group first, so its subgroups are listed.
    QStringList orden = m_campos.keys();
    orden.removeAll(QStringLiteral("GRUP_COD"));
    orden.prepend(QStringLiteral("GRUP_COD"));
    for (const QString &n : orden) {
        QWidget *w = m_campos.value(n);
        const QVariant v = ds.fieldIndex(n) >= 0 ? ds.value(n) : QVariant();
        if (auto *c = qobject_cast<QCheckBox *>(w)) c->setChecked(v.toString() == QLatin1String("S"));
        else if (auto *cb = qobject_cast<QComboBox *>(w)) cb->setCurrentIndex(std::max<qsizetype>(0, m_opciones.value(n).indexOf(v.toString().trimmed())));
        else if (auto *e = qobject_cast<QLineEdit *>(w)) e->setText(v.isNull() ? QString() : v.toString().trimmed());
    }
    // An article with movements keeps its stock control.
    m_campos.value("ARTI_EXIST")->setEnabled(!m_core.tiene_movimiento());
    m_auditoria->setText(m_core.auditoria());
}

bool TFEditararti::tome()
{
    ClientDataSet &ds = m_core.CArticulo();
    if (!ds.active()) return false;
    if (ds.state() == ClientDataSet::Browse) ds.edit();
    for (auto it = m_campos.constBegin(); it != m_campos.constEnd(); ++it) {
        const int i = ds.fieldIndex(it.key());
        if (i < 0) continue;
        QVariant v;
        if (auto *c = qobject_cast<QCheckBox *>(it.value())) v = c->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
        else if (auto *cb = qobject_cast<QComboBox *>(it.value())) {
            const QString cod = m_opciones.value(it.key()).value(cb->currentIndex());
            v = cod.isEmpty() ? QVariant() : QVariant(cod);
        } else if (auto *e = qobject_cast<QLineEdit *>(it.value())) {
            const QString t = e->text().trimmed();
            const int tipo = ds.field(i).metaType;
            if (t.isEmpty()) v = QVariant();
            else if (tipo == QMetaType::QString) v = e->text();
            else {
                bool ok = false;
                const double d = t.toDouble(&ok);
                if (!ok) {
                    dialogs().info(QStringLiteral("'") + t + QStringLiteral("' no es un valor numérico válido."));
                    e->setFocus();
                    return false;
                }
                v = d;
            }
        }
        if (ds.value(i) != v && !(ds.value(i).isNull() && !v.isValid())) {
            try {
                ds.setValue(i, v);
            } catch (const std::exception &) {
                it.value()->setFocus();
                return false;
            }
        }
    }
    return true;
}

bool TFEditararti::cambios() const
{
    const ClientDataSet &ds = const_cast<TEditararti &>(m_core).CArticulo();
    if (!ds.active()) return false;
    for (auto it = m_campos.constBegin(); it != m_campos.constEnd(); ++it) {
        const int i = ds.fieldIndex(it.key());
        if (i < 0) continue;
        const QVariant v = ds.value(i);
        if (auto *c = qobject_cast<QCheckBox *>(it.value())) {
            if (c->isChecked() != (v.toString() == QLatin1String("S"))) return true;
        } else if (auto *cb = qobject_cast<QComboBox *>(it.value())) {
            if (m_opciones.value(it.key()).value(cb->currentIndex()) != v.toString().trimmed()) return true;
        } else if (auto *e = qobject_cast<QLineEdit *>(it.value())) {
            const QString t = e->text().trimmed();
            const QString s = v.isNull() ? QString() : v.toString().trimmed();
            if (t == s) continue;
            bool a = false, b = false;
            const double x = t.toDouble(&a), y = s.toDouble(&b);
            if (!(a && b && x == y)) return true;
        }
    }
    return false;
}

bool TFEditararti::resuelva_cambios()
{
    if (!cambios()) return true;
    const int r = dialogs().ask(DialogService::Question,
                                QStringLiteral("El artículo ") + m_core.codigo() +
                                    QStringLiteral(" tiene cambios sin grabar. ¿Desea grabarlos?"),
                                DialogService::Yes | DialogService::No | DialogService::Cancel, DialogService::Yes);
    if (r == DialogService::Cancel) return false;
    if (r == DialogService::Yes) return Grabar();
    m_core.descarte();
    muestre();
    return true;
}

bool TFEditararti::Grabar()
{
    if (!tome()) return false;
    const TEditararti::Grabado r = m_core.grabe();
    if (r == TEditararti::Grabado::SinAcceso) {
        muestre();
        return false;
    }
    if (r != TEditararti::Grabado::Hecho) return false;
    muestre();
    m_codigo->setFocus();
    return true;
}

void TFEditararti::navegue(bool siguiente)
{
    if (!Grabar()) return;
    const QString v = m_core.vecino(siguiente);
    if (v.isEmpty()) {
        QApplication::beep();
        return;
    }
    cargue(v);
}

void TFEditararti::abra(const QString &clase)
{
    Ventanas::abra(clase, this);
}

void TFEditararti::keyPressEvent(QKeyEvent *e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ShiftModifier && e->key() == Qt::Key_F8) {
        muestre_bodegas();
        return;
    }
    if (mods == Qt::ShiftModifier && e->key() == Qt::Key_F6) {
        muestre_sucursales();
        return;
    }
    if (mods == Qt::ControlModifier && e->key() == Qt::Key_F) {
        m_rapida->clear();
        m_panelRapida->show();
        m_rapida->setFocus();
        return;
    }
    if (!Ventanas::sin_modificadores(mods)) {
        QWidget::keyPressEvent(e);
        return;
    }
    const QString c = m_core.codigo();
    const QString modulo = m_core.modulo_acceso();
    auto lado = [this, c](const QString &clase) {
        fdm->articulo_precios = c;
        abra(clase);
    };
    switch (e->key()) {
    case Qt::Key_F2:
        if (m_panelBodegas->isVisible()) findChild<QPushButton *>(QStringLiteral("GrabarBodegas"))->click();
        else if (m_panelSucursales->isVisible()) findChild<QPushButton *>(QStringLiteral("GrabarSucursales"))->click();
        else Grabar();
        return;
    case Qt::Key_F3: lado(QStringLiteral("Tfdatosadicart")); return;
    case Qt::Key_F4: Anterior(); return;
    case Qt::Key_F5: Siguiente(); return;
    case Qt::Key_F6: lado(QStringLiteral("Tfunidadarticulo")); return;
    case Qt::Key_F7: lado(QStringLiteral("Tfcodigosbarrart")); return;
    case Qt::Key_F8: {
        if (!fdm->valide_acceso(modulo, 4)) {
            dialogs().info(kAcceso);
            cierre_ventana();
            return;
        }
        const QString control = fdmart ? fdmart->control_existe_articulo(c) : QString();
        if (control == QLatin1String("N")) {
            dialogs().info(QStringLiteral("El artículo ") + c + QStringLiteral(" no tiene control de existencias."));
            return;
        }
        fdm->articulo_consulta = c;
        abra(control == QLatin1String("T") ? QStringLiteral("TFExistercero") : QStringLiteral("TFExistencias"));
        return;
    }
    case Qt::Key_F9:
        if (!fdm->valide_acceso(modulo, 3) &&
            conf("FACTURACION", "ARTICULOS", "PERMITIR ENTRAR A LA OPCION DE PRECIOS EN MODO DE SOLO LECTURA A USUARIOS SIN ACCESO") !=
                QLatin1String("SI")) {
            dialogs().info(QStringLiteral("Acceso no permitido. Contacte al administrador del sistema."));
            return;
        }
        lado(QStringLiteral("Tfpreciosart"));
        return;
    case Qt::Key_F11:
        fdm->articulo_precios = c;
        abra(QStringLiteral("Tfcontabilart"));
        return;
    case Qt::Key_F12:
        if (!fdm->valide_acceso(QStringLiteral("INVENTARIO"), 53)) {
            dialogs().info(kAcceso);
            cierre_ventana();
            return;
        }
        lado(QStringLiteral("Tfarticulosprod"));
        return;
    case Qt::Key_Escape:
        if (m_panelBodegas->isVisible()) m_panelBodegas->hide();
        else if (m_panelSucursales->isVisible()) m_panelSucursales->hide();
        else if (m_panelRapida->isVisible()) m_panelRapida->hide();
        else if (m_panelMedicamento->isVisible()) m_panelMedicamento->hide();
        else if (cambios()) {
            m_core.descarte();
            muestre();
        } else cierre_ventana();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QWidget::keyPressEvent(e);
    }
}

bool TFEditararti::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && o != this) {
        auto *k = static_cast<QKeyEvent *>(e);
        const int t = k->key();
        const bool rapida = t == Qt::Key_F && (k->modifiers() & Qt::ControlModifier);
        if ((t >= Qt::Key_F2 && t <= Qt::Key_F12) || t == Qt::Key_Escape || t == Qt::Key_Return || t == Qt::Key_Enter || rapida) {
            if (o == m_rapida && (t == Qt::Key_Return || t == Qt::Key_Enter)) {
                busque_rapido();
                return true;
            }
            if (o == m_codigo && (t == Qt::Key_Return || t == Qt::Key_Enter)) {
                emit m_codigo->editingFinished();
                focusNextChild();
                return true;
            }
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TFEditararti::activada()
{
    if (m_cerrando) return;
    if (m_primera) {
        m_primera = false;
        return;
    }
    // Coming back from a side window: its changes are read again, after asking about ours.
    if (!resuelva_cambios()) return;
    cargue(m_core.codigo());
}

void TFEditararti::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    auto *marco = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (marco && !m_enMarco) {
        m_enMarco = true;
        connect(marco, &QMdiSubWindow::aboutToActivate, this, &TFEditararti::activada);
    }
}

void TFEditararti::closeEvent(QCloseEvent *e)
{
    if (!m_cerrando && cambios() &&
        !dialogs().yesNo(QStringLiteral("Si sale ahora perderá los datos no grabados, continuar?"), false)) {
        e->ignore();
        return;
    }
    m_cerrando = true;
    QWidget::closeEvent(e);
}

void TFEditararti::cierre_ventana()
{
    if (cambios() && !dialogs().yesNo(QStringLiteral("Si sale ahora perderá los datos no grabados, continuar?"), false)) return;
    m_cerrando = true;
    Ventanas::cierre(this);
}

VELMORA_REGISTER_WINDOW(TFEditararti);
