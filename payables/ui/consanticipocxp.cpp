// Just over the thin size: its fields are filled again after the print, which may change the advance.
#include "payables/ui/consanticipocxp.h"

#include "accounting/lineascomprobante.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfconsanticipocxp);

using namespace Ventanas;

Tfconsanticipocxp::Tfconsanticipocxp(QWidget *parent) : TfconsultaDocumento(parent)
{
    using T = TeclasConsulta;
    m_teclas = {T::boton(QStringLiteral("F2: Imprimir"), QStringLiteral("imprimir"), [this] { imprimir(); }, Qt::Key_F2),
                T::boton(QStringLiteral("Esc:Salir"), QStringLiteral("salir"), [this] { cierre(this); }, Qt::Key_Escape),
                {0, [] {}, Qt::AltModifier}};
    setObjectName(QStringLiteral("Tfconsanticipocxp"));
    setWindowTitle(QStringLiteral("Consulta Anticipos"));
    setProperty("margen_alto", 80);
    setProperty("margen_ancho", 80);
    setProperty("tamano_fijo", true);
    resize(493, 347);
    // guarded gives no value when the read fails, and value_or turns that into Error, so a
    // database failure ends in the same branch as a refused access.
    const auto a = FbConnection::guarded([&] { return m_core.abra(); }).value_or(TConsultaCartera::Apertura::Error);
    if (a == TConsultaCartera::Apertura::SinAcceso || a == TConsultaCartera::Apertura::Error) {
        // The close waits for the event loop because the window is still being constructed here.
        // The return skips cree, so m_anulado and m_auditoria stay null.
        QTimer::singleShot(0, this, [this] { cierre(this); });
        return;
    }
    // An unknown advance opens empty.
    cree();
}

// Builds the boxes empty and leaves the values to muestre, called at the end, so that the first
// display and the one after a print share the same code.
void Tfconsanticipocxp::cree()
{
    auto *g = new QGridLayout;
    int fila = 0;
    // fila is captured by reference, so each ++fila below moves the next box down. The label goes
    // in col and the box in col + 1: "Concepto:" with col 0 and ancho 3 covers columns 1 to 3.
    auto caja = [&](const QString &rotulo, int col = 0, int ancho = 1) {
        g->addWidget(new QLabel(rotulo), fila, col);
        // The box is registered under its label text, which muestre uses to find it again. A label
        // changed here must be changed there too, or its box stays empty.
        QLineEdit *e = m_cajas.nueva(rotulo, QString());
        g->addWidget(e, fila, col + 1, 1, ancho);
        return e;
    };
    caja(QStringLiteral("Número:"));
    caja(QStringLiteral("Fecha:"), 2);
    ++fila;
    caja(QStringLiteral("Nit"));
    caja(QStringLiteral("Proveedor:"), 2);
    ++fila;
    caja(QStringLiteral("Concepto:"), 0, 3);
    ++fila;
    // The eight amounts stack in rows 3 to 10, with labels in column 2 and boxes in column 3,
    // which leaves row 11 for the observation.
    for (const char *r : {"Monto:", "Iva:", "Total", "Retefuente:", "Reteiva:", "Reteica:", "AutoRenta:", "Neto:"}) {
        const QString rotulo = QString::fromUtf8(r);
        caja(rotulo, 2)->setAlignment(Qt::AlignRight);
        ++fila;
    }
    caja(QStringLiteral("Observación:"), 0, 3);
    ++fila;
    m_anulado = panel_anulado(QStringLiteral("ANULADO: ") + m_core.consulta.razon(), m_core.consulta.anulado());
    m_auditoria = new QLabel;
    m_auditoria->setObjectName(QStringLiteral("auditoria"));

    QFrame *botones = fila_botones_salida();

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(g);
    lay->addWidget(m_anulado);
    lay->addWidget(m_auditoria);
    lay->addStretch();
    lay->addWidget(botones);
    muestre();
}

void Tfconsanticipocxp::muestre()
{
    const TConsultaCartera &c = m_core.consulta;
    const bool hay = m_core.encontrado();
    // Writes one box by its label. A label without a box is skipped, and when no advance was found
    // the box is cleared, so no earlier values remain.
    auto pon = [&](const char *rotulo, const QString &t) {
        if (QLineEdit *e = m_cajas.caja(QString::fromUtf8(rotulo))) {
            e->setText(hay ? t : QString());
            e->setCursorPosition(0); // a long supplier name shows its beginning
        }
    };
    auto dinero = [&](const char *campo) { return Tlineascomprobante::moneda(c.numero(QString::fromLatin1(campo))); };
    // The rate beside its amount, as the advance keeps both.
    auto con_tasa = [&](const char *tasa, const char *monto) {
        // A rate of 19 reads "19.00 %   " followed by the amount in the money format.
        return QString::number(c.numero(QString::fromLatin1(tasa)), 'f', 2) + QStringLiteral(" %   ") + dinero(monto);
    };
    pon("Número:", c.prefijo() + QLatin1Char(' ') + c.numero_documento());
    pon("Fecha:", c.fecha().toString(QStringLiteral("yyyy/MM/dd")));
    pon("Nit", c.texto(QStringLiteral("TERC_NIT")));
    pon("Proveedor:", m_core.nombre_proveedor());
    pon("Concepto:", c.texto(QStringLiteral("ANPR_CONC")));
    pon("Monto:", dinero("ANPR_BASE"));
    pon("Iva:", con_tasa("ANPR_IVAPORC", "ANPR_IVAMONTO"));
    // Total and net come from m_core rather than from a field of the advance, unlike the amounts
    // around them.
    pon("Total", Tlineascomprobante::moneda(m_core.total()));
    pon("Retefuente:", con_tasa("ANPR_RTFTEPORC", "ANPR_RTFTEMONTO"));
    pon("Reteiva:", con_tasa("ANPR_RTIVAPORC", "ANPR_RTIVAMONTO"));
    pon("Reteica:", con_tasa("ANPR_RTICAPORC", "ANPR_RTICAMONTO"));
    pon("AutoRenta:", con_tasa("ANPR_RTCREE", "ANPR_RTCREEM"));
    pon("Neto:", Tlineascomprobante::moneda(m_core.neto()));
    pon("Observación:", c.texto(QStringLiteral("ANPR_OBS")));
    m_auditoria->setText(hay ? c.auditoria() : QString());
    m_anulado->setText(QStringLiteral("ANULADO: ") + c.razon());
    // Set on every fill, so the panel appears if the advance turns out annulled when it is read
    // again after the print.
    m_anulado->setVisible(hay && c.anulado());
}

void Tfconsanticipocxp::imprimir()
{
    if (!m_core.encontrado()) return;
    // The id is kept in a local because the reread below loads m_core again.
    const qint64 id = m_core.consulta.id();
    imprima(TConsAnticipoCxp::kTipo, id);
    // The advance is read again after its print, as the suite may have changed it.
    m_core.abra(id);
    muestre();
}
