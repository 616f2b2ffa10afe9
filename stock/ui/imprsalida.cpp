/*
 * Loads the saved exit handed over under document type 12 and adds e-mailing to the base dialog,
 * with a waiting label placed below the prompt.
 */
#include "stock/ui/imprsalida.h"

#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "stock/imprsalida.h"

#include <QLabel>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfimprsalida);

Tfimprsalida::Tfimprsalida(QWidget *parent)
    : TfimprInventario(parent, QStringLiteral("Imprimir salida"),
                       QStringLiteral("Prepare la impresora y presione Imprimir para generar la salida"))
{
    lEnviando = new QLabel(QStringLiteral("Espere un momento. Enviando correo..."), this);
    lEnviando->setAlignment(Qt::AlignCenter);
    lEnviando->hide();
    if (auto *v = qobject_cast<QVBoxLayout *>(layout())) v->insertWidget(1, lEnviando);
    abra_entregado<ImprSalida>(12);
}

void Tfimprsalida::email()
{
    // The cast holds because the constructor loads nothing but an ImprSalida; null means the
    // document could not be read.
    auto *p = static_cast<ImprSalida *>(impresion());
    if (!p) return;
    lEnviando->show();
    // Paints the label at once, since the send below runs before control returns to the event
    // loop.
    lEnviando->repaint();
    EntregaDocumento::Resultado r = EntregaDocumento::Resultado::Error;
    FbConnection::guarded([&] {
        r = p->correo();
    });
    lEnviando->hide();
    // Without an account or an address nothing was printed: the window stays to print on paper.
    if (r != EntregaDocumento::Resultado::SinCuenta && r != EntregaDocumento::Resultado::SinDestinatario) accept();
}
