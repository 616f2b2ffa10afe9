/*
 * Builds the window that enters a new creditor on top of FormaProveedor, with two extra buttons
 * that fill fields from outside. The constructor starts m_core, follows its cambiado signal and
 * refreshes the form; Dian and LeeRut confirm the editors, act on m_core and refresh again. A
 * refused access is only noted during construction and closes the window once it is shown.
 */
#include "payables/ui/nvoproveedor.h"
#include "payables/registroproveedor.h"
#include "parties/leerut.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfnvoproveedor);

Tfnvoproveedor::Tfnvoproveedor(QWidget *parent) : FormaProveedor(EdicionTercero::Nuevo, parent)
{
    setObjectName(QStringLiteral("Tfnvoproveedor"));
    setWindowTitle(QStringLiteral("Nuevo acreedor"));
    QHBoxLayout *f = fila_botones();
    connect(boton(f, QStringLiteral("F2: Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this, &FormaProveedor::Grabar);
    f->addStretch();
    connect(boton(f, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this, &FormaProveedor::Salir);
    // "DIAN" and "Lee RUT" beside the company name.
    auto *dian = new QPushButton(QStringLiteral("DIAN"), this);
    dian->setObjectName(QStringLiteral("Dian"));
    connect(dian, &QPushButton::clicked, this, &Tfnvoproveedor::Dian);
    auto *rut = new QPushButton(QStringLiteral("Lee RUT"), this);
    rut->setObjectName(QStringLiteral("LeeRut"));
    connect(rut, &QPushButton::clicked, this, &Tfnvoproveedor::LeeRut);
    rejilla_identificacion()->addWidget(dian, 0, 4);
    rejilla_identificacion()->addWidget(rut, 1, 4);

    // A refusal does not stop the constructor: the core still starts and the form is refreshed,
    // since m_cerrada takes effect in showEvent.
    if (!fdm->valide_acceso(fdm->modulo, 10)) {
        dialogs().message(DialogService::Information,
                          QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."));
        m_cerrada = true;
    }
    m_core->inicie();
    // Yes to "NIT ya registrado, marcar como proveedor?": the window closes without saving.
    connect(m_core, &EdicionTercero::cambiado, this, [this] {
        // The zero timer lets the core finish emitting its signal before Salir acts on the window.
        if (m_core->cerrar_sin_grabar()) QTimer::singleShot(0, this, [this] { Salir(); });
    });
    refresque();
    setProperty("tamano_fijo", true);
    setProperty("margen_ancho", 135);
    // A larger size hint wins over each minimum: a hint of 620 by 580 gives 620 by 600.
    resize(std::max(555, sizeHint().width()), std::max(600, sizeHint().height()));
    if (QLineEdit *n = linea(QStringLiteral("TERC_NIT"))) n->setFocus();
}

void Tfnvoproveedor::showEvent(QShowEvent *e)
{
    FormaProveedor::showEvent(e);
    // Closing waits for the event loop, as the show event is still being handled here.
    if (m_cerrada) QTimer::singleShot(0, this, [this] { cierre(this); });
}

void Tfnvoproveedor::Dian()
{
    confirme_editores();
    m_core->consulte_dian();
    refresque();
}

void Tfnvoproveedor::LeeRut()
{
    confirme_editores();
    LectorRut::importe([this](const QString &c, const QVariant &v) { m_core->ponga(c, v); });
    refresque();
}
