/*
 * Assembles the new third-party form from FormaTercero, with buttons for saving, the accounting
 * and Sagrilaft pages, the tax-registry import and cancelling. The base class does the editing and
 * saving; this class starts the record, feeds imported values to the core and closes when the core
 * says so after a save.
 */
#include "parties/ui/nvotercero.h"
#include "parties/edtercero.h"
#include "parties/leerut.h"
#include "shell/ui/comunes.h"
#include "shell/ui/ventanas.h"
#include "shell/principal.h"
#include "platform/windowregistry.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfnvotercero);

Tfnvotercero::Tfnvotercero(QWidget *parent) : FormaTercero(EdicionTercero::Nuevo, parent)
{
    setObjectName(QStringLiteral("Tfnvotercero"));
    setWindowTitle(QStringLiteral("Nuevo tercero"));
    QHBoxLayout *f = fila_botones();
    connect(boton(f, QStringLiteral("F2:Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this, &FormaTercero::Grabar);
    connect(boton(f, QStringLiteral("F11:Contabilidad"), QStringLiteral("Contabilidad")), &QPushButton::clicked, this,
            &FormaTercero::muestre_contable);
    connect(boton(f, QStringLiteral("F6:Sagrilaft"), QStringLiteral("Sagrilaft")), &QPushButton::clicked, this,
            &FormaTercero::muestre_sagrilaft);
    connect(boton(f, QStringLiteral("Lee RUT"), QStringLiteral("LeeRut")), &QPushButton::clicked, this, &Tfnvotercero::LeeRut);
    f->addStretch();
    connect(boton(f, QStringLiteral("Esc:Cancelar"), QStringLiteral("Cancelar")), &QPushButton::clicked, this,
            &FormaTercero::Cancelar);
    m_modificado->hide();
    // inicie() prepares the new record and refresque() then copies it to the fields, so the order
    // matters.
    m_core->inicie();
    refresque();
    // A fixed-size form: centred in the main window.
    setProperty("tamano_fijo", true);
    // The form never starts smaller than 447 by 421 but grows when its contents need more room.
    resize(std::max(447, sizeHint().width()), std::max(421, sizeHint().height()));
    if (QLineEdit *n = linea(QStringLiteral("TERC_NIT"))) n->setFocus();
}

void Tfnvotercero::LeeRut()
{
    // Half-typed values are confirmed first, so the import works on a core that matches the
    // screen.
    confirme_editores();
    LectorRut::importe([this](const QString &c, const QVariant &v) { m_core->ponga(c, v); });
    refresque();
}

void Tfnvotercero::tras_grabar()
{
    // Called after a save; the window stays open unless the core asks for it to close.
    if (m_core->cerrar_tras_grabar()) cierre(this);
}

void Tfnvotercero::keyPressEvent(QKeyEvent *e)
{
    // F11 is taken here because its button belongs to this form; with a modifier it goes on to the
    // base class like other keys.
    if (e->key() == Qt::Key_F11 && sin_modificadores(e->modifiers())) {
        muestre_contable();
        return;
    }
    FormaTercero::keyPressEvent(e);
}
