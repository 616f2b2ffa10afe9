/*
 * Turns the shared creditor form into the window that modifies an existing creditor, adding its
 * buttons, the active or inactive state and the way to the document and e-mail windows. The
 * constructor builds and connects the widgets first, then opens the record and fills the widgets
 * from it. A record that does not open is remembered in m_cerrada and closes the window once it is
 * shown. Other windows receive the creditor through a NIT left in a shared module before they are
 * opened.
 */
#include "payables/ui/modproveedor.h"
#include "payables/registroproveedor.h"
#include "parties/dmter.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"
#include "platform/datasetmodel.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfmodproveedor);

Tfmodproveedor::Tfmodproveedor(QWidget *parent) : FormaProveedor(EdicionTercero::Cambio, parent)
{
    setObjectName(QStringLiteral("Tfmodproveedor"));
    setWindowTitle(QStringLiteral("Modificar acreedor"));
    QHBoxLayout *f = fila_botones();
    m_grabar = boton(f, QStringLiteral("F2: Grabar"), QStringLiteral("Grabar"));
    connect(m_grabar, &QPushButton::clicked, this, &FormaProveedor::Grabar);
    connect(boton(f, QStringLiteral("F8:Doctos"), QStringLiteral("Doctos")), &QPushButton::clicked, this, &Tfmodproveedor::Doctos);
    f->addStretch();
    connect(boton(f, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this, &FormaProveedor::Salir);

    // "Estado ": active or inactive.
    QGridLayout *g = rejilla_identificacion();
    auto *activo = new QRadioButton(QStringLiteral("&Activo"), this);
    activo->setObjectName(QStringLiteral("EstadoActivo"));
    auto *inactivo = new QRadioButton(QStringLiteral("I&nactivo"), this);
    inactivo->setObjectName(QStringLiteral("EstadoInactivo"));
    auto *estado = new QHBoxLayout;
    estado->addWidget(activo);
    estado->addWidget(inactivo);
    g->addLayout(estado, 0, 4);
    auto *botones = new QButtonGroup(this);
    botones->addButton(activo);
    botones->addButton(inactivo);
    // clicked fires on the user's action and not on setChecked, so showing the state never writes
    // it back to the record.
    connect(activo, &QRadioButton::clicked, this, [this] { m_core->ponga(QStringLiteral("TERC_ESTADO"), QStringLiteral("S")); });
    connect(inactivo, &QRadioButton::clicked, this, [this] { m_core->ponga(QStringLiteral("TERC_ESTADO"), QStringLiteral("N")); });
    auto muestre_estado = [this, activo, inactivo] {
        // Only "N" counts as inactive; an empty state shows as active.
        const bool s = m_core->texto(QStringLiteral("TERC_ESTADO")) != QLatin1String("N");
        activo->setChecked(s);
        inactivo->setChecked(!s);
    };
    connect(m_core, &EdicionTercero::cambiado, this, muestre_estado);
    // The e-mail form beside "e-mail:" and on a double click of the field.
    if (QLineEdit *correo = linea(QStringLiteral("TERC_EMAIL"))) {
        auto *arroba = new QPushButton(QStringLiteral("@"), correo->parentWidget());
        arroba->setObjectName(QStringLiteral("Correo"));
        arroba->setFixedWidth(24);
        connect(arroba, &QPushButton::clicked, this, &Tfmodproveedor::Correo);
        // The button goes in row 3, column 5 of the grid that holds the e-mail field, so a change
        // in that layout has to be followed here.
        if (auto *gu = qobject_cast<QGridLayout *>(correo->parentWidget()->layout())) gu->addWidget(arroba, 3, 5);
    }

    // Opened after the widgets exist, because the lines below copy its state into them: the radio
    // buttons, the right to save, the contacts grid and the lists.
    m_cerrada = !m_core->abra();
    muestre_estado();
    m_grabar->setEnabled(m_core->puede_grabar());
    m_gContactos->dataSetModel()->reset();
    llene_listas();
    setProperty("tamano_fijo", true);
    setProperty("margen_ancho", 135);
    // 528 by 594 is a minimum: a hint of 500 by 640 gives 528 by 640.
    resize(std::max(528, sizeHint().width()), std::max(594, sizeHint().height()));
}

void Tfmodproveedor::showEvent(QShowEvent *e)
{
    FormaProveedor::showEvent(e);
    // The zero timer puts the closing off until the show event has finished; with this as context,
    // the call is dropped if the window is destroyed first.
    if (m_cerrada) QTimer::singleShot(0, this, [this] { cierre(this); });
}

void Tfmodproveedor::Doctos()
{
    // Has to be set before Tfdocsterc opens, as it is how the NIT is handed over.
    fdmter->nit_consulta = m_core->texto(QStringLiteral("TERC_NIT"));
    Ventanas::Apertura a;
    a.dueno = this;
    abra(QStringLiteral("Tfdocsterc"), this, a);
}

void Tfmodproveedor::Correo()
{
    // Pending edits are confirmed before the NIT is read, so that the e-mail window gets the
    // record's current value.
    confirme_editores();
    fdm->nit_correo = m_core->texto(QStringLiteral("TERC_NIT"));
    abra(QStringLiteral("Tfenviocorreo"), this, Ventanas::modal());
}

void Tfmodproveedor::tras_grabar()
{
    // The record decides whether a save ends the window; otherwise it stays open for further
    // changes.
    if (m_core->cerrar_tras_grabar()) cierre(this);
}

void Tfmodproveedor::keyPressEvent(QKeyEvent *e)
{
    // Without the right F2 does nothing.
    if (e->key() == Qt::Key_F2 && !m_grabar->isEnabled()) return;
    // The disabled button thus blocks the key as it blocks the click; the other keys keep the
    // shared form's behaviour.
    FormaProveedor::keyPressEvent(e);
}
