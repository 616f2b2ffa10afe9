/*
 * Adds the stock entry's own parts to the common capture window: column texts, the order field,
 * the exit-copy box and two extra buttons. The data lives in the entrada core and carga fills it.
 * Loads started by the user follow one path: close the open line, run a carga loader inside
 * FbConnection::guarded, then refresh the grid. An order number is first stored in the document,
 * and orden_digitada loads it from there. m_refrescando marks changes made by code, so that the
 * order field's handler ignores them.
 */
#include "stock/ui/entrada.h"

#include "catalog/dmart.h"
#include "platform/campodigitado.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"
#include "stock/dminv.h"
#include "stock/grabacion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace CapturaVentana;

VELMORA_REGISTER_WINDOW(Tfentrada);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfcapturaDocumento::Textos textos_entrada()
{
    using C = ColumnaCaptura;
    TfcapturaDocumento::Textos x;
    x.clase = t("Tfentrada");
    x.titulo = t("Entradas de mercancía");
    x.archivo = t("Entradas");
    x.grilla = t("GridEntrada");
    x.busqueda = t("Búsqueda de entradas");
    x.columnas = {{t("ENDE_CODBAR"), t("Artículo"), C::Texto, false},      {t("ENDE_DESC"), t("Descripción"), C::Texto, false},
                  {t("BODE_COD"), t("Bod."), C::Texto, false},             {t("ENDE_CANT"), t("Cantidad"), C::Numero, false},
                  {t("ENDE_UNIDAD"), t("Unidad"), C::Texto, false},        {t("ENDE_LOTE"), t("Lote"), C::Texto, false},
                  {t("LOTE_VENCE"), t("F. vencimiento"), C::Fecha, false}, {t("ENDE_STAND"), t("Stand"), C::Texto, false},
                  {t("ENDE_COSTO"), t("Costo Unit."), C::Numero, false},   {t("ENDE_COSTON"), t("Costo Niif"), C::Numero, false},
                  {t("ENDE_DTOPORC"), t("%Dto."), C::Numero, false},       {t("ENDE_IVAMONTO"), t("IVA"), C::Numero, true},
                  {t("ENDE_CONSUMO"), t("Consumo"), C::Numero, false},     {t("ENDE_TOTAL"), t("Total"), C::Numero, true},
                  {t("ENDE_TOTALN"), t("Total Niif"), C::Numero, true},    {t("ENDE_COSTONEG"), t("Costo Negoc."), C::Numero, false}};
    // Widths pair with x.columnas by position, 16 of each: the second, 210, belongs to ENDE_DESC
    // and the third, 40, to BODE_COD. A column added or moved above needs the same change here.
    x.anchos = {100, 210, 40, 75, 55, 75, 90, 50, 90, 90, 50, 80, 70, 95, 95, 90};
    x.sumas = {t("ENDE_CANT"), t("ENDE_IVAMONTO"), t("ENDE_TOTAL")};
    return x;
}
} // namespace

Tfentrada::Tfentrada(QWidget *parent) : TfcapturaDocumento(parent)
{
    // The save's progress (copies to other companies) shows on the same status panel as the loads.
    grabe = [this](TCapturaDocumento &d, TLineasDocumento &r) {
        auto g = grabacion_entrada(d, r);
        // The status callback is copied before grabe() runs, so that the save can report from its
        // first step.
        g->estado = estado;
        return g->grabe();
    };
    // Reads estado at the time of each message, so a panel attached after construction still
    // receives the loader's texts, and none is needed before that.
    carga.estado = [this](const QString &texto) {
        if (estado) estado(texto);
    };
    // Called from this body and not from the base constructor: by now entrada and carga exist, and
    // virtual calls reach this class's overrides.
    construya({&entrada.doc, &entrada.reglas, &entrada.lineas, &entrada.config}, textos_entrada());
}

void Tfentrada::agregue_encabezado(QGridLayout *enc)
{
    m_orden = new QLineEdit;
    m_orden->setMaxLength(10);
    vigile_texto(m_orden, QStringLiteral("Orden"));
    m_promedio = new QCheckBox(QStringLiteral("Sugerir costo promedio"));
    enc->addWidget(m_promedio, 1, 7);
    enc->addWidget(new QLabel(QStringLiteral("Orden:")), 2, 5);
    auto *ord = new QHBoxLayout;
    ord->addWidget(m_orden, 1);
    ord->addWidget(boton_buscar(QStringLiteral("Búsqueda de ordenes de inventario"), [this] { busque_ordenes(); }));
    enc->addLayout(ord, 2, 6);
    connect(m_orden, &QLineEdit::editingFinished, this, [this] {
        const QString &c = entrada.doc.documento().columna_orden;
        // editingFinished comes on Enter and again on losing focus, so text equal to the stored
        // order must not load it a second time.
        if (m_refrescando || m_orden->text() == entrada.doc.valor(c).toString()) return;
        entrada.doc.asigne(c, m_orden->text().trimmed());
        orden_digitada();
    });
    connect(m_promedio, &QCheckBox::toggled, this, [this](bool si) { entrada.sugiera_promedio(si); });
    m_orden->installEventFilter(this);
}

void Tfentrada::agregue_cajas(QVBoxLayout *lay)
{
    const CajaDocumento d = caja_documento(lay, QStringLiteral("Salida a traer"), QStringLiteral("Búsqueda de salidas"),
                                           QStringLiteral("Tfbuscsalida"), QStringLiteral("F2:Copiar"),
                                           QStringLiteral("Esc:Salir"), [this] { copie_salida(); });
    m_salida = d.caja;
    m_salPrefijo = d.prefijo;
    m_salNumero = d.numero;
}

void Tfentrada::agregue_botones(QHBoxLayout *barra)
{
    const std::pair<const char *, std::function<void()>> acciones[] = {
        {"S+F7:Trae salida", [this] { trae_salida(); }},
        {"S+F8:Negativos", [this] { negativos(); }},
    };
    for (const auto &[texto, f] : acciones) {
        auto *b = new QPushButton(QString::fromUtf8(texto));
        b->setAutoDefault(false);
        // Without focus of its own, a clicked button leaves the cursor in the field or cell being
        // edited.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, f);
        barra->addWidget(b);
    }
}

void Tfentrada::aplique_configuracion()
{
    TfcapturaDocumento::aplique_configuracion();
    // A negative index means that the grid has no such column, and then there is nothing to hide.
    const int c = m_modelo->columna(entrada.reglas.col.costo_neg);
    if (c >= 0) m_grid->setColumnHidden(c, !entrada.config.mostrar_costo_negociacion);
}

void Tfentrada::llene_listas()
{
    // The earlier value is put back instead of false, so that a call made during an outer refresh
    // does not end that refresh's protection.
    const bool r = m_refrescando;
    m_refrescando = true;
    m_salPrefijo->clear();
    m_salPrefijo->addItems(TEntrada::prefijos_salida());
    m_refrescando = r;
    TfcapturaDocumento::llene_listas();
}

void Tfentrada::refresque_encabezado()
{
    TfcapturaDocumento::refresque_encabezado();
    const bool r = m_refrescando;
    m_refrescando = true;
    m_orden->setText(entrada.doc.valor(entrada.doc.documento().columna_orden).toString());
    m_refrescando = r;
}

bool Tfentrada::tome_entregas()
{
    if (!fdmart->id_seleccion.isEmpty()) {
        FbConnection::guarded([this] { carga.cargue_seleccion(); });
        refresque();
        if (m_modelo->rowCount() > 0) m_grid->setCurrentIndex(m_modelo->index(m_modelo->rowCount() - 1, 0));
    }
    const bool orden = entrada.active();
    if (!entrada.salida_numero.isEmpty()) {
        m_salPrefijo->setCurrentText(entrada.salida_prefijo);
        m_salNumero->setText(entrada.salida_numero);
        // Cleared once taken, so that the same exit is not handed over again on the next call.
        entrada.salida_prefijo.clear();
        entrada.salida_numero.clear();
    }
    return orden;
}

bool Tfentrada::tecla_propia(QKeyEvent *k)
{
    // F2 in the exit-copy box copies the exit instead of saving.
    QWidget *f = QApplication::focusWidget();
    // Focus decides the meaning of F2: with the box open but the cursor in the grid, this returns
    // false and the key is left to the caller.
    if (k->key() == Qt::Key_F2 && k->modifiers() == Qt::NoModifier && m_salida->isVisible() && f &&
        m_salida->isAncestorOf(f)) {
        copie_salida();
        return true;
    }
    return false;
}

// Hiding the box also disarms copie_salida, which does nothing until trae_salida shows the box
// again.
void Tfentrada::despues_grabar()
{
    entrada.reinicie();
    m_salida->hide();
}

bool Tfentrada::doble_clic(QWidget *w)
{
    if (w != m_orden) return false;
    busque_ordenes();
    return true;
}

void Tfentrada::trae_salida()
{
    // The prefixes are reloaded before the box appears, and focus goes inside it last, which is
    // what makes F2 mean copy in tecla_propia.
    llene_listas();
    m_salida->show();
    m_salPrefijo->setFocus();
}

void Tfentrada::copie_salida()
{
    if (!m_salida->isVisible()) return;
    // A line that refuses to close stops the copy with the box still open, so the typed prefix and
    // number are kept.
    if (entrada.lineas.abierta() && !entrada.lineas.cierre()) return;
    FbConnection::guarded([this] { carga.cargue_salida(m_salPrefijo->currentText(), Tfdm::complete_numero(m_salNumero->text().trimmed())); });
    m_salida->hide();
    refresque();
    m_grid->setFocus();
}

void Tfentrada::negativos()
{
    if (entrada.lineas.abierta() && !entrada.lineas.cierre()) return;
    FbConnection::guarded([this] { carga.cargue_negativos(); });
    refresque();
}

void Tfentrada::orden_digitada()
{
    // Reads the document and not the field, so it works alike for a typed order, one picked in
    // busque_ordenes and one present when despues_entregas runs.
    const QString texto = entrada.doc.valor(entrada.doc.documento().columna_orden).toString();
    if (texto.isEmpty()) return;
    if (entrada.lineas.abierta() && !entrada.lineas.cierre()) return;
    FbConnection::guarded([this, &texto] { carga.cargue_orden(texto); });
    refresque_encabezado();
    refresque();
}

void Tfentrada::busque_ordenes()
{
    QString orden;
    // The search answers in two ways: a positive id loads a consolidation, otherwise a non-empty
    // text is treated as a typed order. With neither, the entry stays as it was.
    const int id = elija_ordenes(11, orden);
    if (id > 0) {
        if (entrada.lineas.abierta() && !entrada.lineas.cierre()) return;
        FbConnection::guarded([this, id] { carga.cargue_consolidacion(id); });
        refresque();
        return;
    }
    if (!orden.isEmpty()) {
        entrada.doc.asigne(entrada.doc.documento().columna_orden, orden);
        orden_digitada();
    }
}
