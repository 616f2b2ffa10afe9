#pragma once
// The reservation (type 17): quantities of articles set aside in warehouses for a third party
// until an expiry date. Its row of the document-kind registry (not posted, no copies), its
// capture, save and view definitions, and the reservation's own rules: the expiry 30 days after
// the date, the stock check that counts reservations, the article search's several articles.
// The database keeps the reserved quantities while the reservation is live.
#include "stock/busqueda.h"
#include "stock/captura.h"
#include "stock/dminv.h"
#include "stock/grabacion.h"
#include "stock/lineas.h"
#include "stock/vistadocumento.h"

const DocumentoInventario &documento_reserva();
TCapturaDocumento::Definicion definicion_reserva();
TVistaDocumento::Definicion definicion_vista_reserva();

class TReservas
{
public:
    TReservas();
    TReservas(const TReservas &) = delete;
    TReservas &operator=(const TReservas &) = delete;

    AjustesInventario config;
    TCapturaDocumento doc;
    TLineasDocumento reglas;
    TEdicionLineas lineas;

    // Opens the reservation (a new one expires 30 days from today).
    bool abra();
    // Lists and hand-overs on activation: the third party and the article search's several
    // articles (one line of quantity 1 each); true when lines were added.
    bool active();
    // The document date (lock dates apply); the expiry becomes the date + 30 days.
    void cambie_fecha(QDate fecha);
    // The date was changed by the capture window: the expiry follows it.
    void fecha_cambiada();
    QDate vence() const;
    void cambie_vence(QDate fecha);
};

// The save of a reservation: the shared steps (no posting, no copies; its print follows) and the
// next reservation expiring 30 days from today.
class TGrabacionReserva : public TGrabacionDocumento
{
public:
    explicit TGrabacionReserva(TReservas &reserva);

protected:
    void siguiente() override;

private:
    TReservas &m_r;
};

// The reservation search: a branch user also sees the branch-0 prefixes the capture offers;
// "Selecciona" (and Enter) hands prefix + six-digit number to the stock exit.
class TBusquedaReserva : public TBusquedaDocumento
{
    Q_OBJECT
public:
    explicit TBusquedaReserva(QObject *parent = nullptr);
    static Definicion definicion_reserva();
    void seleccione() override;
};
