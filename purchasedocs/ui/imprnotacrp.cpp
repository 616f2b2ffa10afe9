#include "purchasedocs/ui/imprnotacrp.h"

#include "platform/windowregistry.h"
#include "purchasedocs/imprnotacrp.h"
#include "purchasedocs/ui/teclasnota.h"

#include <QKeyEvent>
#include <QPushButton>

VELMORA_REGISTER_WINDOW(Tfimprnotacrp);

Tfimprnotacrp::Tfimprnotacrp(QWidget *parent)
    : VentanaImprCompra(parent, QStringLiteral("Imprimir descuento en cuenta"), QSize(395, 140),
                        QStringLiteral("Prepare la impresora y presione Imprimir para generar el descuento"), true, 80)
{
    connect(bImprimir, &QPushButton::clicked, this, &Tfimprnotacrp::imprimir);
    connect(bEmail, &QPushButton::clicked, this, &Tfimprnotacrp::email);
    m_impresion = ImpresionCompras::abra_entregado<ImprNotacrp>(52);
}

Tfimprnotacrp::~Tfimprnotacrp() = default;

void Tfimprnotacrp::imprimir()
{
    if (!m_impresion) return accept();
    ejecute_impresion([&] { m_impresion->imprima(); });
}

void Tfimprnotacrp::email()
{
    if (!m_impresion) return accept();
    ejecute_correo([&] { return m_impresion->correo(); });
}

void Tfimprnotacrp::keyPressEvent(QKeyEvent *e)
{
    if (!TeclasNota::atienda(e, [this] { imprimir(); }, [this] { reject(); })) VentanaImprCompra::keyPressEvent(e);
}
