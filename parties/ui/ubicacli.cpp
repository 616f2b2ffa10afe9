/*
 * Shows a customer's coordinates, opens a map for them and stores the edited values. The
 * constructor loads the customer into the core, has it write the map page and fills the two
 * fields. The map runs in a separate browser process and sends nothing back, so the user copies
 * the point by hand. Grabar then gives both texts to the core and closes the window if they are
 * accepted.
 */
#include "parties/ui/ubicacli.h"
#include "parties/ubicacli.h"
#include "shell/ui/ventanas.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfubicacli);

// The core is created without a Qt parent, so this window owns it and the destructor has to delete
// it.
Tfubicacli::Tfubicacli(QWidget *parent) : QWidget(parent), m_core(new Tubicacli)
{
    setObjectName(QStringLiteral("Tfubicacli"));
    setWindowTitle(QStringLiteral("Ubicación del cliente"));
    // Reading comes first: the page written next and the fields below all ask the core for this
    // customer's data.
    m_core->lea();
    m_pagina = m_core->escriba_pagina();
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 0);
    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Cliente"), this), 0, 0);
    g->addWidget(new QLabel(m_core->nit(), this), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Lat."), this), 1, 0);
    m_lat = new QLineEdit(m_core->latitud(), this);
    m_lat->setObjectName(QStringLiteral("latitud"));
    // Twelve characters hold a sign, two digits, the point and eight decimals, as in -74.12345678;
    // a third whole digit leaves seven decimals.
    m_lat->setMaxLength(12);
    g->addWidget(m_lat, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Long"), this), 2, 0);
    m_lng = new QLineEdit(m_core->longitud(), this);
    m_lng->setObjectName(QStringLiteral("longitud"));
    m_lng->setMaxLength(12);
    g->addWidget(m_lng, 2, 1);
    v->addLayout(g);
    auto *ayuda = new QLabel(QStringLiteral("El mapa se abre en el navegador: un clic en el mapa mueve el marcador y muestra su "
                                            "punto en Lat. y Long, que se copian aquí."),
                             this);
    ayuda->setWordWrap(true);
    v->addWidget(ayuda);
    auto *ver = new QPushButton(QStringLiteral("Ver mapa"), this);
    ver->setObjectName(QStringLiteral("VerMapa"));
    connect(ver, &QPushButton::clicked, this, &Tfubicacli::VerMapa);
    v->addWidget(ver, 0, Qt::AlignLeft);
    v->addStretch();
    QHBoxLayout *f = nullptr;
    v->addWidget(panel_botones(this, &f));
    connect(boton(f, QStringLiteral("F2:Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this, &Tfubicacli::Grabar);
    f->addStretch();
    connect(boton(f, QStringLiteral("Esc:Cancelar"), QStringLiteral("Cancelar")), &QPushButton::clicked, this,
            &Tfubicacli::Cancelar);
    // Enter goes from latitude to longitude; it does not save, which is left to F2 and its button.
    connect(m_lat, &QLineEdit::returnPressed, this, [this] { m_lng->setFocus(); });
    setFixedSize(440, 480);
}

Tfubicacli::~Tfubicacli()
{
    delete m_core;
}

void Tfubicacli::VerMapa()
{
    // Without a page there is nothing to open. Further down, a false from startDetached means the
    // program could not be started, and the message then gives the page's location; errors after
    // the start are not seen here.
    if (m_pagina.isEmpty()) return;
    // The desktop's browser, started with an argument list (no shell).
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {m_pagina}))
        dialogs().info(QStringLiteral("No se pudo abrir el navegador. El mapa está en ") + m_pagina);
}

void Tfubicacli::Grabar()
{
    // If the core does not store the point, the window stays open with both texts as typed.
    if (m_core->grabe(m_lat->text(), m_lng->text())) cierre(this);
}

void Tfubicacli::Cancelar()
{
    cierre(this);
}

void Tfubicacli::keyPressEvent(QKeyEvent *e)
{
    // F2 and Escape count only without modifiers; other keys go on to QWidget.
    if (sin_modificadores(e->modifiers())) {
        if (e->key() == Qt::Key_F2) return Grabar();
        if (e->key() == Qt::Key_Escape) return Cancelar();
    }
    QWidget::keyPressEvent(e);
}
