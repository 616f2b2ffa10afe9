/*
 * Builds the print dialog of a disbursement, takes its id and loads the print, which stays null if
 * loading is skipped. Buttons and keys meet in imprimir and email, and both use termine to decide
 * by configuration whether the window closes. Without a print, imprimir goes straight to termine
 * and email does nothing.
 */
#include "payables/ui/impregreso.h"

#include "payables/dmcja.h"
#include "payables/impregreso.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "printing/ui/dialogoimpresion.h"
#include "printing/ui/teclasimpresion.h"
#include "shell/tipodocumento.h"
#include "shell/dm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

VELMORA_REGISTER_WINDOW(Tfimpregreso);

Tfimpregreso::Tfimpregreso(QWidget *parent) : QDialog(parent)
{
    const auto p = DialogoImpresion::arme(this, QStringLiteral("Imprimir egreso"), QSize(324, 140),
                                          QStringLiteral("Prepare la impresora y presione Imprimir para generar el egreso"),
                                          {QStringLiteral("F2: Imprimir"), QStringLiteral("F12:Email"), QStringLiteral("Esc:Salir")});
    lTexto = p.texto;
    bImprimir = p.botones.at(0);
    bEmail = p.botones.at(1);
    bSalir = p.botones.at(2);
    // clicked carries a bool that would land in prefijo_base if connected directly; the lambda
    // fixes it to false.
    connect(bImprimir, &QPushButton::clicked, this, [this] { imprimir(false); });
    connect(bEmail, &QPushButton::clicked, this, &Tfimpregreso::email);
    connect(bSalir, &QPushButton::clicked, this, &QDialog::reject);
    // The id is taken (and its slot cleared) whether or not the print goes on.
    const qint64 id = TipoDocumento::tome_documento(62);
    // Returning here leaves m_impresion null, so the e-mail is unavailable too, not just the paper
    // print.
    if (!fdm || DialogoImpresion::sin_impresoras(this)) return;
    m_impresion = ImpresionCompras::abra<ImprEgreso>(id);
}

Tfimpregreso::~Tfimpregreso() = default;

void Tfimpregreso::termine()
{
    // With "ESPERAR PARA IMPRIMIR VARIAS COPIAS DEL DOCUMENTO" the window stays for more copies.
    if (fdm && fdm->configuracion(QStringLiteral("CAJA"), QStringLiteral("DOCUMENTOS"),
                                  QStringLiteral("ESPERAR PARA IMPRIMIR VARIAS COPIAS DEL DOCUMENTO")) == QLatin1String("SI"))
        return;
    // Reached for any value other than exactly "SI", and also when the main module is absent.
    accept();
}

void Tfimpregreso::imprimir(bool prefijo_base)
{
    if (m_impresion) {
        // F10 once set stays set for the further copies.
        if (prefijo_base) m_impresion->prefijo_base = true;
        m_impresion->imprima_informando();
    }
    termine();
}

void Tfimpregreso::email()
{
    if (!m_impresion) return;
    // Starting from Error gives a defined result if the guarded call ends before the assignment.
    EntregaDocumento::Resultado r = EntregaDocumento::Resultado::Error;
    FbConnection::guarded([&] {
        r = m_impresion->correo();
    });
    // A missing account or recipient keeps the window open, so the user can still print; the other
    // results, Error included, go on to termine.
    if (r == EntregaDocumento::Resultado::SinCuenta || r == EntregaDocumento::Resultado::SinDestinatario) return;
    termine();
}

void Tfimpregreso::keyPressEvent(QKeyEvent *e)
{
    if (!TeclasImpresion::atienda(e, [this](bool base) { imprimir(base); }, [this] { reject(); })) QDialog::keyPressEvent(e);
}
