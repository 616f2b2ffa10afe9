#pragma once
// "Imprimir salida": prints the saved exit whose id the opener left in TfdmInv.id_salida, to
// paper or PDF with its labels, and e-mails it with "F12:Email" (the window closes after the
// e-mail's own print, so one window sends at most one e-mail).

#include "stock/ui/imprinventario.h"

class ImprSalida;

class Tfimprsalida : public TfimprInventario
{
    Q_OBJECT
public:
    explicit Tfimprsalida(QWidget *parent = nullptr);
    QLabel *lEnviando; // "Espere un momento. Enviando correo...", shown while sending
    void email() override;
};
