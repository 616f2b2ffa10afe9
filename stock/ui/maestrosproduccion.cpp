/*
 * Builds one catalog window from a MaestroProduccion description and registers a window class for
 * each description in the list. The base catalog does the reading, saving and leaving; the
 * description supplies the table, the two columns, the captions and the export name.
 */
#include "stock/ui/maestrosproduccion.h"

#include "catalog/ui/ventanaconsulta.h"
#include "shell/ui/comunes.h"
#include "platform/windowregistry.h"
#include "shell/ui/ventanas.h"
#include "stock/catalogosinventario.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

using namespace Ventanas;

TfmaestroProduccion::TfmaestroProduccion(const MaestroProduccion &m, QWidget *parent)
    : VentanaCatalogo(m.catalogo(),
                      {m.codigo, m.nombre}, {m.titulo_codigo, m.titulo_nombre}, parent)
{
    setObjectName(m.clase);
    setWindowTitle(m.titulo);
    TfConsultaArticulo::archivo_exportacion(m_grilla, m.archivo);
    connect(boton(fila(), QStringLiteral("F2: Grabar"), QStringLiteral("Grabar")), &QPushButton::clicked, this,
            &VentanaCatalogo::Grabar);
    fila()->addStretch();
    connect(boton(fila(), QStringLiteral("Esc:Salir"), QStringLiteral("Salir")), &QPushButton::clicked, this,
            &VentanaCatalogo::Salir);
    m_grilla->setColumnWidth(0, 50);
    m_grilla->horizontalHeader()->setStretchLastSection(true);
    setFixedSize(292, 350);
    setProperty("tamano_fijo", true);
    setProperty("margen_ancho", m.margen_ancho);
}

namespace {
// Each master is opened by its own class name.
struct Registro
{
    // Runs during static initialization, so the names are registered before any window is
    // requested.
    Registro()
    {
        for (const MaestroProduccion &m : MaestroProduccion::todos())
            WindowRegistry::instance().add(m.clase, [&m](QWidget *parent) -> QWidget * { return new TfmaestroProduccion(m, parent); });
    }
} registro;
} // namespace
