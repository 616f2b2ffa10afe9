#pragma once
// "Reservas de mercancía": the capture of a reservation on the capture window base, over the
// reservation's core (TReservas). The reservation adds its expiry date, shows each line's
// warehouse and has no taxes flag.

#include "stock/reservas.h"
#include "stock/ui/capturadocumento.h"

class Tfreservas : public TfcapturaDocumento
{
    Q_OBJECT
public:
    explicit Tfreservas(QWidget *parent = nullptr);

    TReservas reserva;

    CampoFecha *vence() const { return m_vence; }

protected:
    bool abra_documento() override { return reserva.abra(); }
    void agregue_encabezado(QGridLayout *enc) override;
    void aplique_configuracion() override;
    void refresque_encabezado() override;
    bool tome_entregas() override;

private:
    CampoFecha *m_vence = nullptr;
};
