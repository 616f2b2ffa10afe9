#include "stock/ui/salidas.h"

#include "catalog/dmart.h"
#include "platform/campodigitado.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "stock/grabacion.h"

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
    x.grilla = t("GridSalida");
    x.busqueda = t("Búsqueda de salidas");
    x.columnas = {{t("SADE_CODBAR"), t("Artículo"), C::Texto, false}, {t("SADE_DESC"), t("Descripción"), C::Texto, false},
                  {t("BODE_COD"), t("Bodega"), C::Texto, false},      {t("SADE_CANT"), t("Cantidad"), C::Numero, false},
                  {t("SADE_UNIDAD"), t("Unidad"), C::Texto, false},   {t("SADE_LOTE"), t("Lote"), C::Texto, false},
                  {t("LOTE_VENCE"), t("Vence Lote"), C::Fecha, true}, {t("SADE_COSTO"), t("Costo"), C::Numero, true},     {t("SADE_IVAMONTO"), t("IVA"), C::Numero, true},
                  {t("SADE_CONSUMO"), t("Consumo"), C::Numero, true}, {t("SADE_TOTAL"), t("Total"), C::Numero, true}};
    x.anchos = {100, 260, 50, 75, 55, 90, 75, 90, 80, 70, 95};
    x.sumas = {t("SADE_IVAMONTO"), t("SADE_TOTAL")};
    x.columnas_costo = {t("SADE_COSTO"), t("SADE_IVAMONTO"), t("SADE_CONSUMO"), t("SADE_TOTAL")};
    return x;
}
} // namespace

TFSalidas::TFSalidas(QWidget *parent) : TfcapturaDocumento(parent)
{
    grabe = [this](TCapturaDocumento &d, TLineasDocumento &r) {
        auto g = grabacion_salida(d, r);
        g->estado = estado;
        return g->grabe();
    };
    construya({&salida.doc, &salida.reglas, &salida.lineas, &salida.config}, textos_salida());
    // The exit keeps 150 pixels of the main window's height and 130 of its width.
    setProperty("margen_ancho", 130);
}

TFSalidas::~TFSalidas()
{
    // The box loses the focus while the window goes: the exit is gone by then.
    if (m_reserva) m_reserva->disconnect(this);
}

void TFSalidas::agregue_encabezado(QGridLayout *enc)
{
    m_reserva = new QLineEdit;
    m_reserva->setMaxLength(10);
    vigile_texto(m_reserva, QStringLiteral("Reserva"));
    enc->addWidget(new QLabel(QStringLiteral("Reserva:")), 2, 5);
    enc->addWidget(m_reserva, 2, 6);
    // Leaving the box with a value loads the reservation, every time.
    connect(m_reserva, &QLineEdit::editingFinished, this, [this] {
        if (m_refrescando || m_reserva->text().trimmed().isEmpty()) return;
        reserva_digitada();
    });
}

void TFSalidas::reserva_digitada()
{
    salida.doc.asigne(QStringLiteral("SALI_RESERVA"), m_reserva->text().trimmed());
    proteja([this] { salida.cargue_reserva(m_reserva->text().trimmed()); });
    refresque();
}

void TFSalidas::agregue_cajas(QVBoxLayout *lay)
{
    m_entrada = new QGroupBox(QStringLiteral("Entrada a traer"));
    m_entrada->setObjectName(QStringLiteral("entrada"));
    m_entPrefijo = new QComboBox;
    m_entNumero = new QLineEdit;
    m_entNumero->setMaxLength(6);
    vigile_texto(m_entNumero, QStringLiteral("Número"));
    auto *el = new QHBoxLayout(m_entrada);
    el->addWidget(new QLabel(QStringLiteral("Prefijo:")));
    el->addWidget(m_entPrefijo);
    el->addWidget(new QLabel(QStringLiteral("Número:")));
    el->addWidget(m_entNumero);
    el->addWidget(boton_buscar(QStringLiteral("Búsqueda de entradas"), [this] { abra(QStringLiteral("Tfbuscentrada")); }));
    auto *copiar = new QPushButton(QStringLiteral("F2:Copiar"));
    auto *salirEnt = new QPushButton(QStringLiteral("Esc:Salir"));
    for (QPushButton *b : {copiar, salirEnt}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        el->addWidget(b);
    }
    el->addStretch();
    connect(copiar, &QPushButton::clicked, this, &TFSalidas::copie_entrada);
    connect(salirEnt, &QPushButton::clicked, this, [this] {
        m_entrada->hide();
        m_grid->setFocus();
    });
    m_entrada->hide();
    lay->addWidget(m_entrada);
    m_existencias = caja_rango(lay, [this](const QStringList &v) {
        proteja([&] { salida.cargue_existencias(v[0], v[1], v[2], v[3], v[4], v[5]); });
    });
}

void TFSalidas::agregue_botones(QHBoxLayout *barra)
{
    auto *e = new QPushButton(QStringLiteral("S+F7:Trae Exist."));
    auto *t = new QPushButton(QStringLiteral("S+F8:Trae Entrada"));
    for (QPushButton *x : {e, t}) {
        x->setAutoDefault(false);
        x->setFocusPolicy(Qt::NoFocus);
        barra->addWidget(x);
    }
    connect(e, &QPushButton::clicked, this, &TFSalidas::muestre_existencias);
    connect(t, &QPushButton::clicked, this, &TFSalidas::muestre_entrada);
}

void TFSalidas::llene_listas()
{
    const bool r = m_refrescando;
    m_refrescando = true;
    m_entPrefijo->clear();
    m_entPrefijo->addItems(TSalida::prefijos_entrada());
    m_refrescando = r;
    TfcapturaDocumento::llene_listas();
}

void TFSalidas::refresque_encabezado()
{
    TfcapturaDocumento::refresque_encabezado();
    const bool r = m_refrescando;
    m_refrescando = true;
    m_reserva->setText(salida.doc.valor(QStringLiteral("SALI_RESERVA")).toString());
    m_refrescando = r;
}

void TFSalidas::muestre_entrada()
{
    m_entrada->show();
    m_entPrefijo->setFocus();
}

void TFSalidas::copie_entrada()
{
    if (!m_entrada->isVisible()) return;
    bool cerrar = false;
    proteja([&] { cerrar = salida.cargue_entrada(m_entPrefijo->currentText(), m_entNumero->text().trimmed()); });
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
    if (!fdmart->id_seleccion.isEmpty()) {
        proteja([this] { salida.cargue_seleccion(); });
        refresque();
        if (m_modelo->rowCount() > 0) m_grid->setCurrentIndex(m_modelo->index(m_modelo->rowCount() - 1, 0));
    }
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
        reserva.clear();
        reserva_digitada();
    }
    return false;
}

void TFSalidas::despues_grabar()
{
    salida.reinicie();
    m_entrada->hide();
    m_existencias->hide();
}
