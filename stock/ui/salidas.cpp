/*
 * Adapts the common document capture window to goods exits and adds several ways of filling one: a
 * reservation, an order, an existing entry, a stock range or an article selection. The handlers
 * pass what was typed or chosen to salida, which changes the document, and then refresh the window
 * from it. Choices made in other windows are collected by tome_entregas. A separate box sets up a
 * copy of the exit as an entry, which needs a connection before its prefix can be chosen, and the
 * save function makes that copy through a callback. The flag m_refrescando marks changes made by
 * the code, so that handlers ignore them.
 */
#include "stock/ui/salidas.h"
#include "shell/ui/ventanas.h"

#include "catalog/dmart.h"
#include "platform/campodigitado.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "stock/grabacion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(TFSalidas);

using namespace CapturaVentana;

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfcapturaDocumento::Textos textos_salida()
{
    using C = ColumnaCaptura;
    TfcapturaDocumento::Textos x;
    x.clase = t("TFSalidas");
    x.titulo = t("Salidas de mercancía");
    x.archivo = t("Salidas");
    x.grilla = t("GridSalida");
    x.busqueda = t("Búsqueda de salidas");
    // The eleven columns here and the eleven widths below match by position, so the third width,
    // 50, is the warehouse's. The sums, the lot column and the cost columns refer to these entries
    // by field name, and a renamed field must change there too.
    x.columnas = {{t("SADE_CODBAR"), t("Artículo"), C::Texto, false}, {t("SADE_DESC"), t("Descripción"), C::Texto, false},
                  {t("BODE_COD"), t("Bodega"), C::Texto, false},      {t("SADE_CANT"), t("Cantidad"), C::Numero, false},
                  {t("SADE_UNIDAD"), t("Unidad"), C::Texto, false},   {t("SADE_LOTE"), t("Lote"), C::Texto, false},
                  {t("LOTE_VENCE"), t("Vence Lote"), C::Fecha, true}, {t("SADE_COSTO"), t("Costo"), C::Numero, true},     {t("SADE_IVAMONTO"), t("IVA"), C::Numero, true},
                  {t("SADE_CONSUMO"), t("Consumo"), C::Numero, true}, {t("SADE_TOTAL"), t("Total"), C::Numero, true}};
    x.anchos = {115, 260, 50, 75, 55, 90, 85, 90, 80, 70, 95};
    x.sumas = {t("SADE_IVAMONTO"), t("SADE_TOTAL")};
    x.columna_lotes = t("SADE_LOTE");
    x.toma_lote = true;
    x.columnas_costo = {t("SADE_COSTO"), t("SADE_IVAMONTO"), t("SADE_CONSUMO"), t("SADE_TOTAL")};
    return x;
}
} // namespace

TFSalidas::TFSalidas(QWidget *parent) : TfcapturaDocumento(parent)
{
    // The recorder is made anew for each save and dies when the function returns. It receives the
    // current estado, and through copia_entrada it can have salida copy the exit as an entry under
    // the id it passes.
    grabe = [this](TCapturaDocumento &d, TLineasDocumento &r) {
        auto g = grabacion_salida(d, r);
        g->estado = estado;
        g->copia_entrada = [this](qint64 id) { salida.copie_como_entrada(id); };
        return g->grabe();
    };
    construya({&salida.doc, &salida.reglas, &salida.lineas, &salida.config}, textos_salida());
    // The exit keeps 150 pixels of the main window's height and 130 of its width.
    setProperty("margen_ancho", 130);
}

// salida is destroyed before the QWidget base deletes the child boxes. An editingFinished sent in
// between would run a handler on a member that no longer exists, so the links are cut first. The
// pointers are null if the header was never built.
TFSalidas::~TFSalidas()
{
    // The box loses the focus while the window goes: the exit is gone by then.
    if (m_reserva) m_reserva->disconnect(this);
    if (m_orden) m_orden->disconnect(this);
}

void TFSalidas::agregue_encabezado(QGridLayout *enc)
{
    m_reserva = new QLineEdit;
    m_reserva->setMaxLength(10);
    vigile_texto(m_reserva, QStringLiteral("Reserva"));
    enc->addWidget(new QLabel(QStringLiteral("Reserva:")), 2, 5);
    // The reservation search opens as a picker; its choice arrives on the next activation.
    auto *res = new QHBoxLayout;
    res->addWidget(m_reserva, 1);
    res->addWidget(boton_buscar(QStringLiteral("Búsqueda de reservas"), [this] {
        // The choice does not come back from this call; it is left in fdminv->reserva_elegida,
        // where tome_entregas picks it up.
        fdm->seleccion_reserva = true;
        abra(QStringLiteral("Tfbuscreserva"));
    }));
    enc->addLayout(res, 2, 6);
    // Leaving the box with a value loads the reservation, every time.
    connect(m_reserva, &QLineEdit::editingFinished, this, [this] {
        // A box holding nothing or just spaces loads nothing, so passing through an empty field
        // leaves the lines alone.
        if (m_refrescando || m_reserva->text().trimmed().isEmpty()) return;
        reserva_digitada();
    });

    m_orden = new QLineEdit;
    m_orden->setObjectName(QStringLiteral("orden"));
    m_orden->setMaxLength(20);
    vigile_texto(m_orden, QStringLiteral("Orden"));
    auto *ord = new QHBoxLayout;
    ord->addWidget(m_orden, 1);
    ord->addWidget(boton_buscar(QStringLiteral("Búsqueda de ordenes de inventario"), [this] { busque_ordenes(); }));
    enc->addWidget(new QLabel(QStringLiteral("Orden:")), 4, 5);
    enc->addLayout(ord, 4, 6);
    // Leaving the box with a value loads the order again, every time, as the reservation does.
    connect(m_orden, &QLineEdit::editingFinished, this, [this] {
        if (m_refrescando || m_orden->text().trimmed().isEmpty()) return;
        orden_digitada();
    });
}

void TFSalidas::orden_digitada()
{
    // The number is stored in the document before the refresh, because refresque_encabezado
    // rewrites the box from SALI_ORDEN and would otherwise bring back the old number.
    salida.doc.asigne(QStringLiteral("SALI_ORDEN"), m_orden->text().trimmed());
    FbConnection::guarded([this] { salida.ordenes.cargue_orden(m_orden->text().trimmed()); });
    refresque_encabezado();
    refresque();
}

void TFSalidas::busque_ordenes()
{
    QString orden;
    // The search answers in one of two ways. An id above zero, say 7, loads consolidation 7 and
    // ends here, whatever orden holds. With id 0 and an order "15", the text goes into the box and
    // is loaded as if typed. With neither, nothing changes.
    const int id = elija_ordenes(12, orden);
    if (id > 0) {
        FbConnection::guarded([this, id] { salida.ordenes.cargue_consolidacion(id); });
        refresque_encabezado();
        refresque();
        return;
    }
    if (!orden.isEmpty()) {
        // setText does not emit editingFinished, so the load has to be called by hand.
        m_orden->setText(orden);
        orden_digitada();
    }
}

void TFSalidas::reserva_digitada()
{
    // As with the order, the document takes the number first and the lines are loaded afterwards.
    salida.doc.asigne(QStringLiteral("SALI_RESERVA"), m_reserva->text().trimmed());
    FbConnection::guarded([this] { salida.cargue_reserva(m_reserva->text().trimmed()); });
    refresque();
}

void TFSalidas::agregue_cajas(QVBoxLayout *lay)
{
    m_replica = new QGroupBox(QStringLiteral("Replicar como entrada "));
    m_replica->setObjectName(QStringLiteral("replica"));
    auto *rl = new QHBoxLayout(m_replica);
    m_repServidor = new QComboBox;
    m_repGenerar = new QCheckBox(QString::fromUtf8("Generar entrada en otra compañía"));
    m_repPrefijo = new QComboBox;
    m_repNumero = new QLineEdit;
    m_repNumero->setMaxLength(6);
    vigile_texto(m_repNumero, QString::fromUtf8("Número"));
    m_repBodega = new QComboBox;
    m_repConectar = new QPushButton(QStringLiteral("Continuar"));
    m_repConectar->setAutoDefault(false);
    m_repConectar->setEnabled(false);
    rl->addWidget(new QLabel(QStringLiteral("Servidor:")));
    rl->addWidget(m_repServidor, 1);
    rl->addWidget(m_repGenerar);
    rl->addWidget(new QLabel(QStringLiteral("Prefijo:")));
    rl->addWidget(m_repPrefijo);
    rl->addWidget(new QLabel(QString::fromUtf8("Número:")));
    rl->addWidget(m_repNumero);
    rl->addWidget(new QLabel(QStringLiteral("Bodega:")));
    rl->addWidget(m_repBodega);
    rl->addWidget(m_repConectar);
    // Prefix and number stay disabled until conecte_replica has a connection to fill them from.
    m_repPrefijo->setEnabled(false);
    m_repNumero->setEnabled(false);
    // Ticking the box enables the button; unticking leaves it as it is.
    connect(m_repGenerar, &QCheckBox::toggled, this, [this](bool si) {
        salida.copia.generar = si;
        if (si) m_repConectar->setEnabled(true);
    });
    connect(m_repConectar, &QPushButton::clicked, this, &TFSalidas::conecte_replica);
    connect(m_repPrefijo, &QComboBox::currentTextChanged, this, [this](const QString &p) {
        // During a refill the combo also reports its changes, starting with an empty text from
        // clear; those must not reach salida as a chosen prefix.
        if (m_refrescando) return;
        salida.cambie_prefijo_copia(p);
        // The prefix decides the number and whether it may be edited, so both are taken from
        // salida.copia after the change.
        m_repNumero->setText(salida.copia.numero);
        m_repNumero->setEnabled(salida.copia.numero_editable);
    });
    // textEdited reports typing only, so the setText calls that show the number do not come back
    // through here.
    connect(m_repNumero, &QLineEdit::textEdited, this, [this](const QString &n) { salida.copia.numero = n.trimmed(); });
    connect(m_repBodega, &QComboBox::currentTextChanged, this, [this](const QString &b) {
        if (!m_refrescando) salida.copia.bodega = b;
    });
    // The box is built even when the configuration hides it, so later code can use its fields
    // without null checks.
    m_replica->setVisible(salida.config.replicar_como_entrada);
    lay->addWidget(m_replica);

    const CajaDocumento d = caja_documento(lay, QStringLiteral("Entrada a traer"), QStringLiteral("Búsqueda de entradas"),
                                           QStringLiteral("Tfbuscentrada"), QStringLiteral("F2:Copiar"),
                                           QStringLiteral("Esc:Salir"), [this] { copie_entrada(); });
    m_entrada = d.caja;
    m_entrada->setObjectName(QStringLiteral("entrada"));
    m_entPrefijo = d.prefijo;
    m_entNumero = d.numero;
    // The range box delivers its values as a list, and this handler reads positions 0 to 5, so the
    // list must hold at least six.
    m_existencias = caja_rango(lay, [this](const QStringList &v) {
        FbConnection::guarded([&] { salida.cargue_existencias(v[0], v[1], v[2], v[3], v[4], v[5]); });
    });
}

void TFSalidas::agregue_botones(QHBoxLayout *barra)
{
    connect(Ventanas::boton(barra, QStringLiteral("S+F7:Trae Exist."), QString()), &QPushButton::clicked, this,
            &TFSalidas::muestre_existencias);
    connect(Ventanas::boton(barra, QStringLiteral("S+F8:Trae Entrada"), QString()), &QPushButton::clicked, this,
            &TFSalidas::muestre_entrada);
}

void TFSalidas::llene_listas()
{
    const bool r = m_refrescando;
    m_refrescando = true;
    // The entry prefixes are reloaded on each call, but the servers are added only to an empty
    // list, which keeps the server already selected.
    m_entPrefijo->clear();
    m_entPrefijo->addItems(TSalida::prefijos_entrada());
    if (m_repServidor->count() == 0) m_repServidor->addItems(salida.copia.servidores);
    m_refrescando = r;
    TfcapturaDocumento::llene_listas();
}

void TFSalidas::refresque_encabezado()
{
    TfcapturaDocumento::refresque_encabezado();
    const bool r = m_refrescando;
    m_refrescando = true;
    // Both boxes show what the document holds, so text that was not stored in it is replaced here.
    m_reserva->setText(salida.doc.valor(QStringLiteral("SALI_RESERVA")).toString());
    m_orden->setText(salida.doc.valor(QStringLiteral("SALI_ORDEN")).toString());
    m_refrescando = r;
}

void TFSalidas::conecte_replica()
{
    FbConnection::guarded([this] { salida.conecte_copia(m_repServidor->currentText()); });
    const bool r = m_refrescando;
    // The flag must be up before clear. Otherwise the empty text sent by the combo would overwrite
    // salida.copia.bodega before the line that selects it, and the prefix would suffer the same
    // through cambie_prefijo_copia.
    m_refrescando = true;
    m_repPrefijo->clear();
    m_repPrefijo->addItems(salida.copia.prefijos);
    // addItems on an emptied combo selects the first entry, so the current prefix has to be
    // selected afterwards. If it is not in the list, the first entry stays.
    m_repPrefijo->setCurrentText(salida.copia.prefijo);
    m_repBodega->clear();
    m_repBodega->addItems(salida.copia.bodegas);
    m_repBodega->setCurrentText(salida.copia.bodega);
    m_refrescando = r;
    m_repPrefijo->setEnabled(salida.copia.conectada);
    m_repNumero->setText(salida.copia.numero);
    // The number needs both conditions: with a connection but a number that is not editable, it is
    // shown and stays disabled.
    m_repNumero->setEnabled(salida.copia.conectada && salida.copia.numero_editable);
    // The flag is taken again from the check box, so after connecting it agrees with what the user
    // sees ticked.
    salida.copia.generar = m_repGenerar->isChecked();
}

void TFSalidas::muestre_entrada()
{
    // This only shows the box and puts the cursor on the prefix; the entry is loaded by
    // copie_entrada.
    m_entrada->show();
    m_entPrefijo->setFocus();
}

void TFSalidas::copie_entrada()
{
    // The call does nothing unless the box is on screen. The lines are refreshed whatever the load
    // answers, but the box closes and the focus moves to the grid only when it returns true;
    // otherwise the number can be corrected.
    if (!m_entrada->isVisible()) return;
    bool cerrar = false;
    FbConnection::guarded([&] { cerrar = salida.cargue_entrada(m_entPrefijo->currentText(), m_entNumero->text().trimmed()); });
    refresque();
    if (!cerrar) return;
    m_entrada->hide();
    m_grid->setFocus();
}

void TFSalidas::muestre_existencias()
{
    muestre_caja(m_existencias);
}

bool TFSalidas::tome_entregas()
{
    // Selected articles are loaded first, and the cursor goes to the last line; the count check
    // covers a document with no lines.
    if (!fdmart->id_seleccion.isEmpty()) {
        FbConnection::guarded([this] { salida.cargue_seleccion(); });
        refresque();
        if (m_modelo->rowCount() > 0) m_grid->setCurrentIndex(m_modelo->index(m_modelo->rowCount() - 1, 0));
    }
    // active runs before entrada_numero is tested. An entry found there only fills the prefix and
    // number of its box, without loading it, and both values are cleared so that the next
    // activation does not put them back over something typed.
    salida.active();
    if (!salida.entrada_numero.isEmpty()) {
        m_entPrefijo->setCurrentText(salida.entrada_prefijo);
        m_entNumero->setText(salida.entrada_numero);
        salida.entrada_prefijo.clear();
        salida.entrada_numero.clear();
    }
    // A reservation chosen in the reservation search is loaded as if typed.
    QString &reserva = fdminv->reserva_elegida();
    if (!reserva.isEmpty()) {
        m_reserva->setText(reserva);
        // reserva is a reference, so this empties the stored choice itself and a later activation
        // will not load it again. The box already has the text, which is where reserva_digitada
        // reads it.
        reserva.clear();
        reserva_digitada();
    }
    return false;
}

void TFSalidas::despues_grabar()
{
    salida.reinicie();
    // The copy's connection was closed by the save: the next exit needs "Continuar" again.
    m_repGenerar->setChecked(false);
    // Clearing the check box above also sets salida.copia.generar to false through its toggled
    // handler when it was ticked. The prefix and number are disabled here because that handler
    // does not touch them.
    m_repPrefijo->setEnabled(false);
    m_repNumero->setEnabled(false);
    m_entrada->hide();
    m_existencias->hide();
}
