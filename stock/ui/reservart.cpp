/*
 * Reads the reservations of an article and gives them to the shared article documents window, with
 * a callback that prepares the chosen row's document.
 */
#include "stock/ui/reservart.h"

#include "platform/windowregistry.h"

VELMORA_REGISTER_WINDOW(Tfreservart);

Tfreservart::Tfreservart(QWidget *parent) : TfdocumentosArticulo(parent), core(this)
{
    core.lea();
    // The list has been read by now. Fields and titles pair by position, ten of each; NOMTIPO, the
    // third, appears as "Documento".
    construya({QStringLiteral("Tfreservart"), QString::fromUtf8("Reservas por artículo"), QStringLiteral("ReservArti"),
               {QStringLiteral("FECRES"), QStringLiteral("TIPO"), QStringLiteral("NOMTIPO"), QStringLiteral("PREFIJO"),
                QStringLiteral("NUMERO"), QStringLiteral("VENCE"), QStringLiteral("CLIENTE"), QStringLiteral("CANTIDAD"),
                QStringLiteral("UNIDAD"), QStringLiteral("BODEGA")},
               {QStringLiteral("Fecha"), QStringLiteral("Tipo"), QStringLiteral("Documento"), QStringLiteral("Prefijo"),
                QString::fromUtf8("Número"), QStringLiteral("Vence"), QStringLiteral("Cliente"), QStringLiteral("Cantidad"),
                QStringLiteral("Unidad"), QStringLiteral("Bodega")},
               QSize(597, 244)},
              core.lista, [this] { return core.prepare_documento(); });
}
