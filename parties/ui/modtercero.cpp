/*
 * Builds the window that edits an existing third party on top of FormaTercero, adding a button
 * row, a documents window and function keys. The constructor opens the record through m_core and
 * remembers a failure in m_cerrada, which showEvent then acts on. Saving is gated by
 * puede_grabar() twice, on the button and on the F2 key.
 */
#include "parties/ui/modtercero.h"
#include "parties/dmter.h"
#include "parties/edtercero.h"
#include "shell/ui/comunes.h"
#include "shell/ui/ventanas.h"
#include "parties/ui/docsterc.h"
#include "platform/windowregistry.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfmodtercero);

Tfmodtercero::Tfmodtercero(QWidget *parent) : FormaTercero(EdicionTercero::Cambio, parent)
{
    setObjectName(QStringLiteral("Tfmodtercero"));
    setWindowTitle(QStringLiteral("Modificar tercero"));
    QHBoxLayout *f = fila_botones();
    auto *grabar = boton(f, QStringLiteral("F2:Grabar"), QStringLiteral("Grabar"));
    connect(grabar, &QPushButton::clicked, this, &FormaTercero::Grabar);
    connect(boton(f, QStringLiteral("F6:Sagrilaft"), QStringLiteral("Sagrilaft")), &QPushButton::clicked, this,
            &FormaTercero::muestre_sagrilaft);
    connect(boton(f, QStringLiteral("F7:Contabilidad"), QStringLiteral("Contabilidad")), &QPushButton::clicked, this,
            &FormaTercero::muestre_contable);
    connect(boton(f, QStringLiteral("F8:Doctos"), QStringLiteral("Doctos")), &QPushButton::clicked, this, &Tfmodtercero::Doctos);
    f->addStretch();
    connect(boton(f, QStringLiteral("Esc:Cancelar"), QStringLiteral("Cancelar")), &QPushButton::clicked, this,
            &FormaTercero::Cancelar);
    // A failed abra() does not stop the constructor: the window is still built in full, and
    // m_cerrada is what tells the caller or showEvent to discard it.
    m_cerrada = !m_core->abra();
    grabar->setEnabled(m_core->puede_grabar());
    m_modificado->setText(m_core->linea_modificado());
    refresque();
    // A fixed-size form: centred in the main window.
    setProperty("tamano_fijo", true);
    // The content can enlarge the minimum of 469 x 451 but not reduce it: a hint of 500 x 400
    // gives 500 x 451.
    resize(std::max(469, sizeHint().width()), std::max(451, sizeHint().height()));
}

void Tfmodtercero::showEvent(QShowEvent *e)
{
    // The close waits for the event loop, so the window is not closed while its show event is
    // still running.
    FormaTercero::showEvent(e);
    // Opened by name (a menu) on a NIT that does not exist: it closes itself.
    if (m_cerrada) QTimer::singleShot(0, this, [this] { cierre(this); });
}

void Tfmodtercero::Doctos()
{
    // The shared NIT is set before the child is constructed, so it already holds this record's NIT
    // when Tfdocsterc starts.
    fdmter->nit_consulta = m_core->texto(QStringLiteral("TERC_NIT"));
    muestre_hija(this, new Tfdocsterc(this));
}

void Tfmodtercero::keyPressEvent(QKeyEvent *e)
{
    if (sin_modificadores(e->modifiers())) {
        // Disabling the button does not block the key, so F2 is swallowed here before the base
        // class receives it.
        if (e->key() == Qt::Key_F2 && !m_core->puede_grabar()) return;
        if (e->key() == Qt::Key_F7) return muestre_contable();
        if (e->key() == Qt::Key_F8) return Doctos();
    }
    FormaTercero::keyPressEvent(e);
}
