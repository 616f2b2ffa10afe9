#include "purchasedocs/ui/imprnotadbp.h"

#include "platform/windowregistry.h"
#include "purchasedocs/imprnotadbp.h"
#include "purchasedocs/ui/teclasnota.h"

#include <QKeyEvent>
#include <QPushButton>

VELMORA_REGISTER_WINDOW(Tfimprnotadbp);

Tfimprnotadbp::Tfimprnotadbp(QWidget *parent)
    : VentanaImprCompra(parent, QStringLiteral("Imprimir cargo en cuenta"), QSize(375, 140),
                        QStringLiteral("Prepare la impresora y presione Imprimir para generar el cargo"), true, 80)
{
    connect(bImprimir, &QPushButton::clicked, this, &Tfimprnotadbp::imprimir);
    connect(bEmail, &QPushButton::clicked, this, &Tfimprnotadbp::email);
    m_impresion = ImpresionCompras::abra_entregado<ImprNotadbp>(51);
}

Tfimprnotadbp::~Tfimprnotadbp() = default;

void Tfimprnotadbp::imprimir()
{
    if (!m_impresion) return accept();
    ejecute_impresion([&] { m_impresion->imprima(); });
}

void Tfimprnotadbp::email()
{
    if (!m_impresion) return accept();
    ejecute_correo([&] { return m_impresion->correo(); });
}

void Tfimprnotadbp::keyPressEvent(QKeyEvent *e)
{
    if (!TeclasNota::atienda(e, [this] { imprimir(); }, [this] { reject(); })) VentanaImprCompra::keyPressEvent(e);
}
