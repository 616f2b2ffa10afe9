/*
 * Gives the purchase print dialogs their common body and closing rules. The base constructor has
 * DialogoImpresion lay out the window and its buttons; derived windows hand their work to
 * ejecute_impresion or ejecute_correo, which run it under FbConnection::guarded and decide whether
 * to close. VentanaNotaProv adds printing and mailing through one m_impresion, which its derived
 * constructor must fill.
 */
#include "purchasedocs/ui/ventanaimprcompra.h"

#include "platform/fbconnection.h"
#include "printing/ui/dialogoimpresion.h"
#include "purchasedocs/imprnotaprov.h"
#include "purchasedocs/ui/teclasnota.h"

#include <QKeyEvent>

#include <QLabel>
#include <QPushButton>

VentanaImprCompra::VentanaImprCompra(QWidget *parent, const QString &titulo, QSize tamano, const QString &texto, bool email,
                                     int margen, int margen_alto)
    : QDialog(parent)
{
    // The order counts: leaving is first, printing last and mailing, when asked for, at index 1.
    // Without mailing, index 1 is the print button, so bEmail stays null.
    QStringList botones = {QStringLiteral("Esc:Salir")};
    if (email) botones << QStringLiteral("F12:Email");
    botones << QStringLiteral("F2: Imprimir");
    const auto p = DialogoImpresion::arme(this, titulo, tamano, texto, botones, margen, margen_alto);
    lTexto = p.texto;
    bSalir = p.botones.first();
    bImprimir = p.botones.last();
    if (email) bEmail = p.botones.at(1);
    connect(bSalir, &QPushButton::clicked, this, &QDialog::reject);
}

void VentanaImprCompra::ejecute_impresion(const std::function<void()> &imprimir)
{
    if (FbConnection::guarded(imprimir)) accept();
}

void VentanaImprCompra::ejecute_correo(const std::function<EntregaDocumento::Resultado()> &correo)
{
    EntregaDocumento::Resultado r = EntregaDocumento::Resultado::Error;
    // After an error r may still hold its initial value, so it is not looked at and the window
    // stays open.
    if (!FbConnection::guarded([&] { r = correo(); })) return;
    // Without an account or an address nothing was printed: the window stays to print or retry.
    if (r == EntregaDocumento::Resultado::SinCuenta || r == EntregaDocumento::Resultado::SinDestinatario) return;
    accept();
}

VentanaNotaProv::VentanaNotaProv(QWidget *parent, const QString &titulo, QSize tamano, const QString &texto)
    : VentanaImprCompra(parent, titulo, tamano, texto, true, 80, 80)
{
    connect(bImprimir, &QPushButton::clicked, this, &VentanaNotaProv::imprimir);
    connect(bEmail, &QPushButton::clicked, this, &VentanaNotaProv::email);
}

VentanaNotaProv::~VentanaNotaProv() = default;

void VentanaNotaProv::imprimir()
{
    if (!m_impresion) return accept();
    ejecute_impresion([&] { m_impresion->imprima(); });
}

void VentanaNotaProv::email()
{
    if (!m_impresion) return accept();
    ejecute_correo([&] { return m_impresion->correo(); });
}

void VentanaNotaProv::keyPressEvent(QKeyEvent *e)
{
    if (!TeclasNota::atienda(e, [this] { imprimir(); }, [this] { reject(); })) VentanaImprCompra::keyPressEvent(e);
}
