/*
 * Builds the form for one new support event and hands what was typed to TSoporte for saving. The
 * constructor fills the adviser and module lists from the core and takes the starting date, hour
 * and module from a blank Evento; the options depend on the module and are refilled when it
 * changes. Buttons and keys end in the same two methods, Grabar and Cancelar. Grabar collects the
 * widgets into a fresh Evento and closes the window only when the core accepts it, so what was
 * typed lives in the widgets alone between attempts.
 */
#include "shell/ui/soporte.h"

#include "platform/campodigitado.h"
#include "platform/windowregistry.h"
#include "shell/soporte.h"
#include "shell/ui/ventanas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace Ventanas;

VELMORA_REGISTER_WINDOW(Tfsoporte);

namespace {
// Each item shows the name and carries the code as its data, which is what Grabar reads back
// through currentData(). The list is emptied first, so a refill leaves nothing from the previous
// module. Qt makes the first item added the current one; an empty list leaves no current item and
// an invalid currentData().
void llene_soporte(QComboBox *c, const TSoporte::Codigos &l)
{
    c->clear();
    for (const auto &[codigo, nombre] : l) c->addItem(nombre, codigo);
}
} // namespace

Tfsoporte::Tfsoporte(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfsoporte"));
    setWindowTitle(QStringLiteral("Nuevo evento de soporte"));
    m_core = new TSoporte(this);
    const TSoporte::Evento nuevo;
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *cuerpo = new QWidget(this);
    auto *g = new QGridLayout(cuerpo);
    g->setContentsMargins(8, 8, 8, 4);
    int r = 0;
    auto rotulo = [&](const QString &t, int fila, int col) { g->addWidget(new QLabel(t, cuerpo), fila, col); };
    rotulo(QStringLiteral("Fecha de visita:"), r, 0);
    m_fecha = new CampoFecha(QStringLiteral("Fecha de visita"), cuerpo);
    m_fecha->setObjectName(QStringLiteral("fecha"));
    m_fecha->setDate(nuevo.fecha);
    g->addWidget(m_fecha, r, 1);
    rotulo(QStringLiteral("Hora:"), r, 2);
    m_hora = new QTimeEdit(nuevo.hora, cuerpo);
    m_hora->setObjectName(QStringLiteral("hora"));
    m_hora->setDisplayFormat(QStringLiteral("HH:mm"));
    g->addWidget(m_hora, r, 3);
    ++r;
    rotulo(QStringLiteral("Asesor:"), r, 0);
    m_asesor = new QComboBox(cuerpo);
    m_asesor->setObjectName(QStringLiteral("asesor"));
    llene_soporte(m_asesor, m_core->asesores());
    g->addWidget(m_asesor, r, 1, 1, 3);
    ++r;
    rotulo(QStringLiteral("Módulo:"), r, 0);
    m_modulo = new QComboBox(cuerpo);
    m_modulo->setObjectName(QStringLiteral("modulo"));
    llene_soporte(m_modulo, m_core->modulos());
    // findData() gives -1 when the default module is not in the list; the max turns that into 0,
    // the first module, instead of clearing the selection.
    m_modulo->setCurrentIndex(std::max(0, m_modulo->findData(nuevo.modulo)));
    g->addWidget(m_modulo, r, 1);
    rotulo(QStringLiteral("Opción:"), r, 2);
    m_opcion = new QComboBox(cuerpo);
    m_opcion->setObjectName(QStringLiteral("opcion"));
    g->addWidget(m_opcion, r, 3);
    ++r;
    rotulo(QStringLiteral("Tema:"), r, 0);
    m_tema = new QLineEdit(cuerpo);
    m_tema->setObjectName(QStringLiteral("tema"));
    m_tema->setMaxLength(100);
    vigile_texto(m_tema, QStringLiteral("Tema"), 100);
    g->addWidget(m_tema, r, 1, 1, 3);
    ++r;
    // Adds one captioned text box on row r and moves r on, so the calls must come in the order the
    // boxes appear.
    auto memo = [&](const QString &t, const char *nombre) {
        rotulo(t, r, 0);
        auto *m = new QPlainTextEdit(cuerpo);
        m->setObjectName(QLatin1String(nombre));
        m->setTabChangesFocus(true);
        g->addWidget(m, r, 1, 1, 3);
        ++r;
        return m;
    };
    m_diagnostico = memo(QStringLiteral("Diagnóstico:"), "diagnostico");
    m_respuesta = memo(QStringLiteral("Respuesta:"), "respuesta");
    rotulo(QStringLiteral("Estado"), r, 0);
    m_estado = new QComboBox(cuerpo);
    m_estado->setObjectName(QStringLiteral("estado"));
    m_estado->addItem(QStringLiteral("Resuelto"), QStringLiteral("R"));
    m_estado->addItem(QStringLiteral("Pendiente"), QStringLiteral("P"));
    // Index 1 is "Pendiente" (data "P"), so a new event starts pending; reordering the two items
    // would change this default.
    m_estado->setCurrentIndex(1);
    g->addWidget(m_estado, r, 1);
    ++r;
    m_pendiente = memo(QStringLiteral("Pendiente cliente:"), "pendiente");
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    lay->addWidget(cuerpo, 1);
    QHBoxLayout *f = nullptr;
    lay->addWidget(panel_botones(this, &f));
    connect(boton(f, QStringLiteral("F2: Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this, &Tfsoporte::Grabar);
    f->addStretch();
    connect(boton(f, QStringLiteral("Esc:Cancelar"), QStringLiteral("Cancelar")), &QPushButton::clicked, this, &Tfsoporte::Cancelar);
    connect(m_modulo, &QComboBox::currentIndexChanged, this, &Tfsoporte::llene_opciones);
    // The signal was connected after the module list was filled and its default set, so no change
    // has reached llene_opciones yet; this call fills the options of the starting module.
    llene_opciones();
    resize(620, 520);
}

void Tfsoporte::llene_opciones()
{
    llene_soporte(m_opcion, m_core->opciones(m_modulo->currentData().toInt()));
}

void Tfsoporte::Grabar()
{
    // A date the field refuses stops the save before anything is collected.
    if (!m_fecha->confirme()) return;
    TSoporte::Evento e;
    e.fecha = m_fecha->date();
    const QTime t = m_hora->time();
    e.hora = QTime(t.hour(), t.minute());  // the time as shown, without seconds
    e.asesor = m_asesor->currentData();
    e.modulo = m_modulo->currentData().toInt();
    e.opcion = m_opcion->currentData();
    e.tema = m_tema->text();
    e.diagnostico = m_diagnostico->toPlainText();
    e.respuesta = m_respuesta->toPlainText();
    e.pendiente = m_pendiente->toPlainText();
    e.estado = m_estado->currentData().toString();
    if (m_core->grabe(e)) cierre(this);
}

void Tfsoporte::Cancelar()
{
    cierre(this);
}

void Tfsoporte::keyPressEvent(QKeyEvent *e)
{
    if (!sin_modificadores(e->modifiers())) return QWidget::keyPressEvent(e);
    if (e->key() == Qt::Key_F2) return Grabar();
    if (e->key() == Qt::Key_Escape) return Cancelar();
    QWidget::keyPressEvent(e);
}
