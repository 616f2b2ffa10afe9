/*
 * Shows the movements of one article between two dates. The constructor takes the article and
 * optional dates from shared fields of fdm and builds the controls; Calcula() fills m_ds from them
 * and attaches it to the grid, and Consultar() opens the document behind the current row. The
 * kardex option decides whether the cost and value columns are visible.
 */
#include "catalog/ui/movarti.h"
#include "catalog/lecturasarticulo.h"

#include "catalog/consultasarticulo.h"
#include "catalog/dmart.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/dialogservice.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>

namespace {
// Matched by position with kTitulos, and also used by columnas_kardex() to find column numbers.
// IDMOV is not listed, so it is not shown, though Consultar() reads it from the dataset.
const QStringList kCampos = {"TIPODOC", "PREFIJO", "NUMERO", "FECHA",   "CONCEPTO", "CODBOD",
                             "CANTENT", "COSTOENT", "CANTSAL", "COSTOSAL", "SALDOC",  "SALDOP"};
const QStringList kTitulos = {"Tipo doc.", "Prefijo", "Número",  "Fecha",     "Concepto",  "Bod",
                              "Entradas",  "Costo Ent.", "Salidas", "Costo Sal", "Existencia", "Valor"};
} // namespace

Tfmovarti::Tfmovarti(QWidget *parent)
    : VentanaConsulta(QStringLiteral("Tfmovarti"), QStringLiteral("Movimiento por artículo"), parent),
      m_ds(std::make_unique<ClientDataSet>())
{
    Ventanas::dimensione_hija(this, 145, 150);
    m_articulo = fdm->articulo_seleccionado;
    const QDate hoy = fdm->hoy();
    const auto mes = ConsultasArticulo::mes_de(hoy);
    // An empty string, or one not written with slashes in this order, gives an invalid date. Each
    // bound then falls back by itself to that of the current month, so a caller may set just one
    // of them.
    QDate desde = QDate::fromString(fdm->fecha_inicial_consulta, QStringLiteral("yyyy/MM/dd"));
    QDate hasta = QDate::fromString(fdm->fecha_final_consulta, QStringLiteral("yyyy/MM/dd"));
    // The fields are shared between windows, so they are emptied once read; otherwise the next
    // window to use them would start with this article and these dates.
    fdm->articulo_seleccionado.clear();
    fdm->fecha_inicial_consulta.clear();
    fdm->fecha_final_consulta.clear();

    valor(QStringLiteral("Artículo:"), QStringLiteral("descripcion"), 0, 0)
        ->setText(m_articulo + QStringLiteral(" ") + (fdmart ? fdmart->desc_articulo(m_articulo) : QString()));
    m_desde = new QDateEdit(desde.isValid() ? desde : mes.first, this);
    m_desde->setObjectName(QStringLiteral("desde"));
    m_hasta = new QDateEdit(hasta.isValid() ? hasta : mes.second, this);
    m_hasta->setObjectName(QStringLiteral("hasta"));
    for (QDateEdit *d : {m_desde, m_hasta}) {
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        d->setCalendarPopup(true);
    }
    m_cabecera->addWidget(new QLabel(QStringLiteral("Fecha desde:"), this), 1, 0);
    m_cabecera->addWidget(m_desde, 1, 1);
    m_cabecera->addWidget(new QLabel(QStringLiteral("Fecha hasta:"), this), 1, 2);
    m_cabecera->addWidget(m_hasta, 1, 3);
    m_kardex = new QCheckBox(QStringLiteral("Mostrar kardex"), this);
    m_kardex->setObjectName(QStringLiteral("kardex"));
    m_niif = new QCheckBox(QStringLiteral("Costos NIIF"), this);
    m_niif->setObjectName(QStringLiteral("niif"));
    m_niif->setEnabled(false);
    m_cabecera->addWidget(m_kardex, 1, 4);
    m_cabecera->addWidget(m_niif, 1, 5);
    // Toggling changes the columns at once but reads nothing; the figures stay as they were until
    // the next Calcula().
    connect(m_kardex, &QCheckBox::toggled, this, [this](bool on) {
        m_niif->setEnabled(on);
        columnas_kardex();
    });

    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilla->setTituloImpresion(windowTitle());
    Ventanas::estilo_grilla(m_grilla);
    archivo_exportacion(m_grilla, QStringLiteral("ConsMovArti"));
    m_cuerpo->addWidget(m_grilla);
    filtros(m_grilla, 1, 6);
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, &Tfmovarti::Consultar);

    agregue_boton(QStringLiteral("F2:Calcula"), QStringLiteral("Calcula"), [this] { Calcula(); });
    agregue_boton(QStringLiteral("F4:Consultar"), QStringLiteral("Consultar"), [this] { Consultar(); });
    agregue_boton(QStringLiteral("F5:Actualizar"), QStringLiteral("Actualizar"), [this] { Calcula(); });
    // Shared by the button and F9, so both go through the same access check each time. A refusal
    // also closes this window. The article travels in fdmart->articulo_ventas, which has to be set
    // before the sales window opens.
    auto vta = [this] {
        if (!fdm->valide_acceso(QStringLiteral("FACTURACION"), 9)) {
            dialogs().info(QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema."));
            cierre_ventana();
            return;
        }
        if (fdmart) fdmart->articulo_ventas = m_articulo;
        Ventanas::abra(QStringLiteral("Tfvtasanualesa"), this);
    };
    agregue_boton(QStringLiteral("F9:Vta Año"), QStringLiteral("VtaAno"), vta);
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tecla(Qt::Key_F2, [this] { Calcula(); });
    tecla(Qt::Key_F5, [this] { Calcula(); });
    tecla(Qt::Key_F4, [this] { Consultar(); });
    tecla(Qt::Key_F9, vta);
    termine();
}

// Defined here, where ClientDataSet is a complete type, as the unique_ptr needs in order to delete
// it.
Tfmovarti::~Tfmovarti() = default;

// Hides columns 7, 9 and 11, the costs and the value, unless the kardex is asked for. The
// positions come from kCampos, so they hold only while the grid is built from that same list.
void Tfmovarti::columnas_kardex()
{
    for (const char *c : {"COSTOENT", "COSTOSAL", "SALDOP"})
        m_grilla->setColumnHidden(kCampos.indexOf(QString::fromLatin1(c)), !m_kardex->isChecked());
}

// Reads the movements again with the present dates and options. The order matters: the dataset is
// attached first, then columns are hidden and sized, since those steps act on the columns and
// contents it brings.
void Tfmovarti::Calcula()
{
    LecturasArticulo::movimientos(*m_ds, m_articulo, m_desde->date(), m_hasta->date(), m_kardex->isChecked(), m_niif->isChecked(),
                                  fdm->sucursal);
    m_grilla->setDataSet(m_ds.get(), kCampos, kTitulos);
    m_grilla->setSumas({QStringLiteral("CANTENT"), QStringLiteral("CANTSAL")});
    columnas_kardex();
    m_grilla->resizeColumnsToContents();
}

// Does nothing without a current row or before a first calculation has opened the dataset. The row
// holds the document type as a name, which is turned into its number, and the id is read as 64
// bits. The callback receives the name of the window to open and opens it from this one.
void Tfmovarti::Consultar()
{
    const int fila = m_grilla->filaActual();
    if (fila < 0 || !m_ds->active()) return;
    const int tipo = ConsultasArticulo::tipo_de_nombre(m_ds->rowValue(fila, m_ds->fieldIndex(QStringLiteral("TIPODOC"))).toString());
    const qint64 id = m_ds->rowValue(fila, m_ds->fieldIndex(QStringLiteral("IDMOV"))).toLongLong();
    ConsultasArticulo::abra_documento(tipo, id, true, [this](const QString &c) { Ventanas::abra(c, this); });
}

VELMORA_REGISTER_WINDOW(Tfmovarti);
