/*
 * Moves the count's date, warehouse and zone from the shared inventory module into a comparison
 * print, which the base dialog then runs.
 */
#include "stock/ui/imprcompajuste.h"

#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "stock/dminv.h"
#include "stock/imprcompajuste.h"

#include <QPushButton>

VELMORA_REGISTER_WINDOW(Tfimprcompajuste);

Tfimprcompajuste::Tfimprcompajuste(QWidget *parent)
    : TfimprInventario(parent, QStringLiteral("Imprimir comparativo ajuste de saldos"),
                       QStringLiteral("Prepare la impresora y presione Imprimir para generar el ajuste de saldos"))
{
    bEmail->hide();
    bSalir->setText(QStringLiteral("ESC: Salir"));
    // The count is taken once and the fields cleared.
    QDate fecha;
    QString bodega, zona;
    if (fdminv) {
        fecha = fdminv->fecha_conteo;
        bodega = fdminv->bodega_conteo;
        zona = fdminv->stand_conteo;
        fdminv->fecha_conteo = {};
        fdminv->bodega_conteo.clear();
        fdminv->stand_conteo.clear();
    }
    // Without fdminv the print still opens, with an invalid date and empty codes; without fdm
    // nothing is loaded and F2 just closes the dialog.
    if (fdm) abra(std::make_unique<ImprCompAjuste>(fdm->Velmora, fecha, bodega, zona));
}
