/*
 * Adapts the common document capture window to reservations, supplying its texts, columns and save
 * function and adding an expiry date. The base edits the parts of reserva handed to construya, and
 * the overrides extend its header, configuration and refresh steps. Typed dates go to reserva, and
 * refresque_encabezado brings the resulting expiry back to the field. The flag m_refrescando keeps
 * such refreshes from being taken as typing.
 */
#include "stock/ui/reservas.h"

#include "platform/fbconnection.h"
#include "platform/campodigitado.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

using namespace CapturaVentana;

VELMORA_REGISTER_WINDOW(Tfreservas);

namespace {
QString t(const char *s) { return QString::fromUtf8(s); }

TfcapturaDocumento::Textos textos_reserva()
{
    using C = ColumnaCaptura;
    TfcapturaDocumento::Textos x;
    x.clase = t("Tfreservas");
    x.titulo = t("Reservas de mercancía");
    x.grilla = t("GridReserva");
    x.pie_bodega = x.pie_ultima_compra = false;
    x.archivo = t("ReservMerc");
    x.busqueda = t("Búsqueda de reservas");
    x.columnas = {{t("RSDE_CODBAR"), t("Artículo"), C::Texto, false},
                  {t("RSDE_DESC"), t("Descripción"), C::Texto, true},
                  {t("BODE_COD"), t("Bodega"), C::Texto, false},
                  {t("RDSE_CANT"), t("Cantidad"), C::Numero, false, 2},
                  {t("RSDE_UNIDAD"), t("Unidad"), C::Texto, false}};
    // One width per column, in the same order: the second, 300, belongs to the description.
    x.anchos = {130, 300, 60, 90, 60};
    return x;
}
} // namespace

Tfreservas::Tfreservas(QWidget *parent) : TfcapturaDocumento(parent)
{
    // The two arguments are unused because the recorder takes the whole reserva. estado is copied
    // when the save runs, so it carries the value of that moment.
    grabe = [this](TCapturaDocumento &, TLineasDocumento &) {
        TGrabacionReserva g(reserva);
        g.estado = estado;
        return g.grabe();
    };
    // reserva is a member of this class and does not exist until the base constructor has
    // finished, so its parts are handed over here.
    construya({&reserva.doc, &reserva.reglas, &reserva.lineas, &reserva.config}, textos_reserva());
    setProperty("margen_alto", 140);
    setProperty("margen_ancho", 130);
    // If the base is already closing after construya, the remaining setup is skipped.
    if (cerrando()) return;
    // A reservation carries no taxes.
    m_imptos->hide();
    // The base writes the date first; the expiry follows it, over a typed one.
    connect(m_fecha, &CampoFecha::fechaDigitada, this, [this] {
        if (m_refrescando) return;
        reserva.fecha_cambiada();
        refresque_encabezado();
    });
}

void Tfreservas::agregue_encabezado(QGridLayout *enc)
{
    m_vence = new CampoFecha(QStringLiteral("Vence"));
    m_vence->setObjectName(QStringLiteral("vence"));
    enc->addWidget(new QLabel(QStringLiteral("Vence:")), 2, 5);
    enc->addWidget(m_vence, 2, 6);
    connect(m_vence, &CampoFecha::fechaDigitada, this, [this](const QDate &d) {
        if (!m_refrescando) reserva.cambie_vence(d);
    });
}

void Tfreservas::aplique_configuracion()
{
    TfcapturaDocumento::aplique_configuracion();
    // Every line shows its warehouse.
    const int i = m_modelo->columna(m_reglas->col.bodega);
    // A negative index means the model has no such column, and then there is nothing to show.
    if (i >= 0) m_grid->setColumnHidden(i, false);
}

void Tfreservas::refresque_encabezado()
{
    TfcapturaDocumento::refresque_encabezado();
    // The previous flag is restored instead of being set to false, so a call made within a larger
    // refresh does not end that refresh's protection early.
    const bool r = m_refrescando;
    m_refrescando = true;
    m_vence->setDate(reserva.vence());
    m_refrescando = r;
}

bool Tfreservas::tome_entregas()
{
    // Starting at false means that the grid is refreshed only when active reports loaded lines.
    // The selection then goes to the last row, and the row count check avoids asking for row -1.
    bool cargadas = false;
    FbConnection::guarded([&] { cargadas = reserva.active(); });
    if (cargadas) {
        refresque();
        if (m_modelo->rowCount() > 0) m_grid->setCurrentIndex(m_modelo->index(m_modelo->rowCount() - 1, 0));
    }
    return false;
}
