/*
 * Runs a small fixed-size dialog with three commands over one print core, m_core. Printing closes
 * the dialog through accept() whatever the outcome, while editing the template returns to it. The
 * key handler takes F2, Return, Enter and Escape itself and passes the other keys to QDialog.
 */
#include "purchases/ui/imprfactpro.h"

#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "printing/sistemareporte.h"
#include "printing/ui/disenoplantilla.h"
#include "shell/ui/ventanas.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(TFimprfactpro);

TFimprfactpro::TFimprfactpro(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFimprfactpro"));
    setWindowTitle(QStringLiteral("Impresión de factura"));
    auto *lay = new QVBoxLayout(this);
    auto *t = new QLabel(QStringLiteral("Prepare la impresora y presione Imprimir para generar la factura"));
    t->setWordWrap(true);
    lay->addWidget(t, 1);
    QHBoxLayout *fila = nullptr;
    QFrame *botones = Ventanas::panel_botones(this, &fila);
    connect(Ventanas::boton(fila, QStringLiteral("F2: Imprimir"), QStringLiteral("imprimir")), &QPushButton::clicked, this,
            &TFimprfactpro::imprimir);
    connect(Ventanas::boton(fila, QStringLiteral("ESC: Salir"), QStringLiteral("salir")), &QPushButton::clicked, this, &QDialog::reject);
    connect(Ventanas::boton(fila, QStringLiteral("F3: Diseñar"), QStringLiteral("disenar")), &QPushButton::clicked, this,
            &TFimprfactpro::disenar);
    lay->addWidget(botones);
    setFixedSize(324, 140);
    setProperty("tamano_fijo", true);
}

void TFimprfactpro::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter: imprimir(); return;
    case Qt::Key_Escape: reject(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void TFimprfactpro::imprimir()
{
    // Only a Fallo that carries a text is shown. Other results, and a failure with an empty text,
    // close the dialog without a message.
    const auto r = m_core.imprima();
    if (r == SistemaReporte::Fallo && !m_core.error().isEmpty()) dialogs().error(m_core.error());
    accept();
}

void TFimprfactpro::disenar()
{
    // p is a reference into m_core, so cargue() acts on the core's own template. It must run
    // before the designer is built on p.
    PlantillaReporte &p = m_core.plantilla();
    p.cargue();
    TfDisenoPlantilla d(p, this);
    d.exec();
}
