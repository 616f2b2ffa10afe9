/*
 * Assembles the new-customer form from FormaCliente: it adds the button row, starts an empty
 * record in the core and shows it. The two import actions, Dian and LeeRut, follow one pattern:
 * confirm the open editors, let the core take the new values, then refresh the fields.
 */
#include "parties/ui/nvocliente.h"
#include "parties/leerut.h"
#include "parties/registrocliente.h"
#include "shell/ui/ventanas.h"
#include "platform/windowregistry.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfnvocliente);

Tfnvocliente::Tfnvocliente(QWidget *parent) : FormaCliente(EdicionTercero::Nuevo, parent)
{
    setObjectName(QStringLiteral("Tfnvocliente"));
    setWindowTitle(QStringLiteral("Nuevo cliente"));
    QHBoxLayout *f = fila_botones();
    connect(boton(f, QStringLiteral("F2: Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this, &FormaCliente::Grabar);
    connect(boton(f, QStringLiteral("DIAN"), QStringLiteral("Dian")), &QPushButton::clicked, this, &Tfnvocliente::Dian);
    connect(boton(f, QStringLiteral("Lee RUT"), QStringLiteral("LeeRut")), &QPushButton::clicked, this, &Tfnvocliente::LeeRut);
    f->addStretch();
    connect(boton(f, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this, &FormaCliente::Salir);
    // The record is started before refresque() below, which shows the core's values.
    m_core->inicie();
    // Yes to "NIT ya registrado, marcar como cliente?": the window closes without saving.
    connect(m_core, &EdicionTercero::cambiado, this, [this] {
        // The signal comes from inside the core's own work, so closing waits for the event loop to
        // let that call return.
        if (m_core->cerrar_sin_grabar()) QTimer::singleShot(0, this, [this] { Salir(); });
    });
    refresque();
    setProperty("tamano_fijo", true);
    // 662 by 597 is the minimum; larger fonts can ask for more through sizeHint.
    resize(std::max(662, sizeHint().width()), std::max(597, sizeHint().height()));
    if (QLineEdit *n = linea(QStringLiteral("TERC_NIT"))) n->setFocus();
}

void Tfnvocliente::Dian()
{
    // Text still in an editor reaches the core first; otherwise the refresh below could overwrite
    // it.
    confirme_editores();
    m_core->consulte_dian();
    refresque();
}

void Tfnvocliente::LeeRut()
{
    confirme_editores();
    // Each value read goes through ponga, the core's own entry point, and not straight into a
    // widget.
    LectorRut::importe([this](const QString &c, const QVariant &v) { m_core->ponga(c, v); });
    refresque();
}

void Tfnvocliente::tras_grabar()
{
    // The core decides whether a successful save also ends the window.
    if (m_core->cerrar_tras_grabar()) cierre(this);
}
