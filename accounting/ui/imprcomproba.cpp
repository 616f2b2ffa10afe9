/*
 * Asks for confirmation and prints one voucher on the local or the NIIF book. The button and the
 * keys all lead to imprimir, which takes the voucher id from fdmcnt, builds the print job, loads
 * it and prints it, then closes the dialog.
 */
#include "accounting/ui/imprcomproba.h"

#include "accounting/dmcnt.h"
#include "accounting/imprcomproba.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "printing/ui/teclasimpresion.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfimprcomproba);

Tfimprcomproba::Tfimprcomproba(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Imprimir comprobante"));
    setFixedSize(324, 150);
    auto *v = new QVBoxLayout(this);
    lTexto = new QLabel(QStringLiteral("Prepare la impresora y presione Imprimir para generar el comprobante"));
    lTexto->setWordWrap(true);
    lTexto->setAlignment(Qt::AlignCenter);
    v->addWidget(lTexto, 1);
    cNiif = new QCheckBox(QStringLiteral("Cuentas NIIF"));
    v->addWidget(cNiif);
    auto *h = new QHBoxLayout;
    bImprimir = new QPushButton(QStringLiteral("F2:Imprimir"));
    bSalir = new QPushButton(QStringLiteral("Esc:Salir"));
    for (auto *b : {bImprimir, bSalir}) {
        // Buttons in a QDialog are auto-default, so Enter would press one of them; this turns that
        // off.
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    v->addLayout(h);
    connect(bImprimir, &QPushButton::clicked, this, [this] { imprimir(false); });
    connect(bSalir, &QPushButton::clicked, this, &QDialog::reject);
}

// Without fdmcnt the id is 0, and without fdm nothing is printed, yet the dialog still closes as
// accepted. The job's folder must be set and cargue called before imprima.
void Tfimprcomproba::imprimir(bool prefijo_base)
{
    // The id is read when printing and left set for the opener.
    const qint64 id = fdmcnt ? fdmcnt->comprobante_editar.toLongLong() : 0;
    if (fdm) {
        FbConnection::guarded([&] {
            ImpresionComprobante p(fdm->Velmora, id, cNiif->isChecked());
            p.carpeta = principal ? principal->Diraplicacion_silenciosa() : QString();
            p.cargue();
            p.imprima(prefijo_base);
        });
    }
    accept();
}

void Tfimprcomproba::keyPressEvent(QKeyEvent *e)
{
    if (!TeclasImpresion::atienda(e, [this](bool base) { imprimir(base); }, [this] { reject(); })) QDialog::keyPressEvent(e);
}
