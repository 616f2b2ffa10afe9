#include "payables/ui/impranticipoprv.h"

#include "payables/dmcxp.h"
#include "payables/impranticipoprv.h"
#include "platform/windowregistry.h"
#include "printing/ui/dialogoimpresion.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

VELMORA_REGISTER_WINDOW(Tfimpranticipoprv);

Tfimpranticipoprv::Tfimpranticipoprv(QWidget *parent) : QDialog(parent)
{
    const auto p = DialogoImpresion::arme(this, QString::fromUtf8("Imprimir Anticipo Proveedor"), QSize(336, 140),
                                          QString::fromUtf8("Prepare la impresora y presione Imprimir para generar el anticipo"),
                                          {QStringLiteral("F2:Imprimir"), QStringLiteral("Esc:Cancelar ")}, 80);
    lTexto = p.texto;
    bImprimir = p.botones.at(0);
    bCancelar = p.botones.at(1);
    connect(bImprimir, &QPushButton::clicked, this, &Tfimpranticipoprv::imprimir);
    connect(bCancelar, &QPushButton::clicked, this, &QDialog::reject);
    if (fdmcxp) m_impresion = ImpresionCompras::abra<ImprAnticipoPrv>(fdmcxp->id_anticipo);
    DialogoImpresion::sin_impresoras(this);
}

Tfimpranticipoprv::~Tfimpranticipoprv() = default;

void Tfimpranticipoprv::imprimir()
{
    // One print command per window, after which it closes (also when no layout was found).
    if (m_impresion) m_impresion->imprima_informando();
    accept();
}

void Tfimpranticipoprv::keyPressEvent(QKeyEvent *e)
{
    const auto mods = e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    if (mods == Qt::AltModifier) return;
    if (mods == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_F2: imprimir(); return;
        case Qt::Key_Escape:
        case Qt::Key_F4: reject(); return;
        case Qt::Key_Return:
        case Qt::Key_Enter: return;
        default: break;
        }
    }
    QDialog::keyPressEvent(e);
}
