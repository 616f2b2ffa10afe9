/*
 * Builds the print dialog of a provisional receipt and loads the receipt if the cash module is
 * present. Printing closes the window unless the waiting key holds it, while mailing leaves it
 * open whatever the outcome. A null print is tolerated by both.
 */
#include "payables/ui/imprreciprov.h"

#include "payables/dmcja.h"
#include "payables/imprreciprov.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "printing/ui/dialogoimpresion.h"
#include "printing/ui/teclasimpresion.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

VELMORA_REGISTER_WINDOW(Tfimprreciprov);

Tfimprreciprov::Tfimprreciprov(QWidget *parent) : QDialog(parent)
{
    const auto p = DialogoImpresion::arme(this, QStringLiteral("Imprimir recibo provisional"), QSize(324, 140),
                                          QStringLiteral("Prepare la impresora y presione Imprimir para generar el recibo"),
                                          {QStringLiteral("F2: Imprimir"), QStringLiteral("F12:Email"), QStringLiteral("Esc:Salir")});
    lTexto = p.texto;
    bImprimir = p.botones.at(0);
    bEmail = p.botones.at(1);
    bSalir = p.botones.at(2);
    connect(bImprimir, &QPushButton::clicked, this, &Tfimprreciprov::imprimir);
    connect(bEmail, &QPushButton::clicked, this, &Tfimprreciprov::email);
    connect(bSalir, &QPushButton::clicked, this, &QDialog::reject);
    // The receipt is loaded before the printer check, whose result is not used, so it can still be
    // mailed when there is no printer.
    if (fdmcja) m_impresion = ImpresionCompras::abra_entregado<ImprReciprov>(65);
    DialogoImpresion::sin_impresoras(this);
}

Tfimprreciprov::~Tfimprreciprov() = default;

// esperar is static, so the question of closing is settled even when no receipt was loaded.
void Tfimprreciprov::imprimir()
{
    if (m_impresion) m_impresion->imprima_informando();
    // With the waiting key the dialog stays for further copies.
    if (!ImprReciprov::esperar()) accept();
}

void Tfimprreciprov::email()
{
    // The delivery result is dropped; the guard only keeps a database failure from leaving this
    // handler.
    if (m_impresion) FbConnection::guarded([&] { m_impresion->correo(); });
}

void Tfimprreciprov::keyPressEvent(QKeyEvent *e)
{
    // F10 has no layout of its own here: it prints like F2.
    if (!TeclasImpresion::atienda(e, [this](bool) { imprimir(); }, [this] { reject(); })) QDialog::keyPressEvent(e);
}
