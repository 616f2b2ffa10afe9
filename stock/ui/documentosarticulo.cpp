/*
 * Provides the common window for lists of documents, over a dataset and a callback supplied by the
 * derived class. Creation takes two steps: the constructor leaves an empty widget, and construya
 * makes the grid, the buttons and the fixed size. F4, its button and a double click all reach
 * Consultar, which opens the window that the callback names.
 */
#include "stock/ui/documentosarticulo.h"

#include "platform/dbgrid.h"
#include "shell/ui/ventanas.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Ventanas;

TfdocumentosArticulo::TfdocumentosArticulo(QWidget *parent) : QWidget(parent) {}

void TfdocumentosArticulo::construya(const Textos &t, ClientDataSet &lista, std::function<QString()> documento)
{
    m_documento = std::move(documento);
    setObjectName(t.clase);
    setWindowTitle(t.titulo);
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setTituloImpresion(windowTitle());
    m_grilla->setDataSet(&lista, t.campos, t.titulos);
    estilo_grilla(m_grilla);
    if (QAction *g = m_grilla->popup()->findChild<QAction *>(QStringLiteral("guardar"))) {
        // The grid's own connection to this action is removed first; otherwise one choice would
        // run its default save as well as the one below.
        disconnect(g, &QAction::triggered, m_grilla, nullptr);
        // A copy is captured because `t` is a reference that need not outlive this call.
        const QString archivo = t.archivo;
        connect(g, &QAction::triggered, this, [this, archivo] { m_grilla->guardarComo(archivo); });
    }
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, &TfdocumentosArticulo::Consultar);
    QHBoxLayout *f = nullptr;
    QFrame *botones = panel_botones(this, &f);
    connect(boton(f, QStringLiteral("F4:Consultar"), QStringLiteral("Consultar")), &QPushButton::clicked, this,
            &TfdocumentosArticulo::Consultar);
    f->addStretch(1);
    connect(boton(f, QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            [this] { cierre(this); });
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_grilla, 1);
    lay->addWidget(botones);
    setFixedSize(t.tamano);
    setProperty("tamano_fijo", true);
}

void TfdocumentosArticulo::Consultar()
{
    const QString clase = m_documento ? m_documento() : QString();
    if (!clase.isEmpty()) Ventanas::abra(clase, this);
}

void TfdocumentosArticulo::keyPressEvent(QKeyEvent *e)
{
    // A key rejected here never reaches QWidget's handler, which would ignore it and let it go on
    // to the parent.
    if (!sin_modificadores(e->modifiers())) return;
    switch (e->key()) {
    case Qt::Key_F4: Consultar(); return;
    case Qt::Key_Escape: cierre(this); return;
    default: QWidget::keyPressEvent(e);
    }
}
