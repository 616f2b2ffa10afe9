/*
 * Shows standards in one grid and the current standard's items in another, and lets one item be
 * picked for the window that asked. The pick is shared through fdmcnt: activation clears
 * norma_elegida and item_norma_elegido, and Selecciona passes the current item row to
 * TNormas::elija before closing.
 */
#include "accounting/ui/normas.h"

#include "accounting/dmcnt.h"
#include "accounting/puc.h"
#include "platform/windowregistry.h"
#include "shell/catalogo.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QEvent>
#include <QPushButton>
#include <QTableView>

using namespace Ventanas;

// Tfnormacuenta::Nuevo asks for this window by the string "Tfnormas", so a new class name must be
// changed there too.
VELMORA_REGISTER_WINDOW(Tfnormas);

// Delegates so that the TNormas exists before the base class is built, since that constructor
// needs its nucleo().
Tfnormas::Tfnormas(QWidget *parent) : Tfnormas(new TNormas, parent) {}

Tfnormas::Tfnormas(TNormas *n, QWidget *parent)
    : VentanaMaestroDetalle(&n->nucleo(), {QStringLiteral("NNIF_ID"), QStringLiteral("NNIF_NOMBRE")},
                            {QStringLiteral("ID"), QStringLiteral("Nombre")},
                            {QStringLiteral("NNID_ITEM"), QStringLiteral("NNIF_NOMBRE"), QStringLiteral("NNID_TEXTO")},
                            {QStringLiteral("Item"), QStringLiteral("Nombre"), QStringLiteral("Contenido")}, parent),
      m_normas(n)
{
    // Created before the window, it gets its parent only here; from now on Qt deletes it with the
    // window.
    m_normas->setParent(this);
    setObjectName(QStringLiteral("Tfnormas"));
    setWindowTitle(QStringLiteral("Normas NIIF"));
    // The pick always closes this window; the flag is taken so no later window sees it.
    fdm->seleccion_modal = false;
    m_grilla->setProperty("nombre_archivo", QStringLiteral("Normas"));
    grilla_detalle()->setProperty("nombre_archivo", QStringLiteral("NormasDetalle"));
    m_grilla->setColumnWidth(0, 50);
    m_grilla->setColumnWidth(1, 400);
    grilla_detalle()->setColumnWidth(0, 40);
    grilla_detalle()->setColumnWidth(1, 180);
    grilla_detalle()->setColumnWidth(2, 240);
    connect(boton(fila(), QStringLiteral("F2:Modificar"), QStringLiteral("Grabar")), &QPushButton::clicked, this,
            &Tfnormas::Grabar);
    connect(boton(fila(), QStringLiteral("Selecciona"), QStringLiteral("Selecciona")), &QPushButton::clicked, this,
            &Tfnormas::Selecciona);
    fila()->addStretch();
    connect(boton(fila(), QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this, &Tfnormas::Salir);
    setFixedSize(512, 382);
    setProperty("tamano_fijo", true);
    setProperty("margen_ancho", 135);
}

void Tfnormas::Selecciona()
{
    // The row is read first, while the item grid still stands on the user's choice.
    m_normas->elija(fila_detalle());
    nucleo().cancele();
    cierre(this);
}

bool Tfnormas::event(QEvent *e)
{
    // Clearing here means that leaving without Selecciona does not hand over an earlier pick.
    if (e->type() == QEvent::WindowActivate) {
        fdmcnt->norma_elegida.clear();
        fdmcnt->item_norma_elegido.clear();
    }
    return VentanaMaestroDetalle::event(e);
}
