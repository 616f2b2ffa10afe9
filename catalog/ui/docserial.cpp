/*
 * Fills two windows that list the documents of a serial or batch, both through one shared column
 * layout. The article and the serial arrive in shared fields of fdm and fdmart, which the
 * constructors copy and then clear so that they are not picked up again. One window reads its list
 * on construction and on each refresh. The other waits for typed text, chooses the serial or the
 * batch query by the article's stock control, and opens the document of the current row.
 */
#include "catalog/ui/docserial.h"
#include "catalog/lecturasarticulo.h"

#include "catalog/consultasarticulo.h"
#include "catalog/dmart.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"
#include "shell/ui/ventanas.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {
// "Entr." drawn as a check box.
class Casilla : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        o->features |= QStyleOptionViewItem::HasCheckIndicator;
        // Reads the edit value, so the tick depends on the stored letter: "S" is ticked, and
        // anything else, an empty value included, is unticked.
        o->checkState = i.data(Qt::EditRole).toString() == QLatin1String("S") ? Qt::Checked : Qt::Unchecked;
        // Without this the letter would be drawn beside the box.
        o->text.clear();
    }
};
} // namespace

void DocumentosSerial::columnas(DbGrid *grilla, ClientDataSet *ds)
{
    grilla->setDataSet(ds, {"NOMTIPO", "PREF", "NUMERO", "FECHA", "CODBOD", "ENTRADA"},
                       {"Tipo", "Pref", "Número", "Fecha", "Bodega", "Entr."});
    // Column 5 counts from zero and is ENTRADA, the sixth name in the list above; reordering the
    // columns means changing this number too.
    grilla->setItemDelegateForColumn(5, new Casilla(grilla));
}

Tfdocserial::Tfdocserial(QWidget *parent)
    : VentanaConsulta(QStringLiteral("Tfdocserial"), QStringLiteral("Documentos serial"), parent),
      m_ds(std::make_unique<ClientDataSet>())
{
    tamano(426, 280);
    m_serial = fdmart ? fdmart->lote : QString();
    m_articulo = fdm->articulo_seleccionado;
    if (fdmart) fdmart->lote.clear();
    fdm->articulo_seleccionado.clear();
    valor(QStringLiteral("Serial:"), QStringLiteral("serial"), 0, 0)->setText(m_serial);
    valor(QStringLiteral("Artículo:"), QStringLiteral("articulo"), 1, 0)
        ->setText(fdmart ? fdmart->desc_articulo(m_articulo) : QString());
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    archivo_exportacion(m_grilla, QStringLiteral("DocsSerial"));
    m_cuerpo->addWidget(m_grilla);
    agregue_boton(QStringLiteral("F5:Actualizar"), QStringLiteral("Actualizar"), [this] { Actualizar(); });
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tecla(Qt::Key_F5, [this] { Actualizar(); });
    termine();
    // Comes last because it needs the grid created above and the article and serial copied from
    // the shared fields.
    Actualizar();
}

// Defined here, where clientdataset.h is included, because the unique_ptr needs the complete type
// to delete the dataset.
Tfdocserial::~Tfdocserial() = default;

void Tfdocserial::Actualizar()
{
    LecturasArticulo::documentos_serial(*m_ds, m_articulo, m_serial);
    // The columns are set again after each read, so the grid is laid out over the dataset as it
    // was just filled.
    DocumentosSerial::columnas(m_grilla, m_ds.get());
    m_grilla->setFocus();
}

Tfbuscdocserial::Tfbuscdocserial(QWidget *parent)
    : VentanaConsulta(QStringLiteral("Tfbuscdocserial"), QStringLiteral("Busqueda documentos lote/serial"), parent),
      m_ds(std::make_unique<ClientDataSet>())
{
    tamano(426, 280);
    // Must be copied before the label is built, since control() looks up this article to choose
    // between "Serial:" and "Lote:".
    m_articulo = fdmart ? fdmart->texto_busqueda : QString();
    if (fdmart) fdmart->texto_busqueda.clear();
    m_etiqueta = new QLabel(control() == QLatin1String("S") ? QStringLiteral("Serial:") : QStringLiteral("Lote:"), this);
    m_etiqueta->setObjectName(QStringLiteral("etiqueta"));
    m_texto = new QLineEdit(this);
    m_texto->setObjectName(QStringLiteral("texto"));
    m_texto->setMaxLength(50);
    auto *buscar = new QPushButton(QStringLiteral("Buscar"), this);
    buscar->setObjectName(QStringLiteral("Buscar"));
    buscar->setAutoDefault(false);
    connect(buscar, &QPushButton::clicked, this, &Tfbuscdocserial::Buscar);
    connect(m_texto, &QLineEdit::editingFinished, this, &Tfbuscdocserial::Buscar);
    m_cabecera->addWidget(m_etiqueta, 0, 0);
    m_cabecera->addWidget(m_texto, 0, 1);
    m_cabecera->addWidget(buscar, 0, 2);
    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    archivo_exportacion(m_grilla, QStringLiteral("DocsSerial"));
    m_cuerpo->addWidget(m_grilla);
    connect(m_grilla, &QAbstractItemView::doubleClicked, this, &Tfbuscdocserial::Consultar);
    agregue_boton(QStringLiteral("F4:Consultar"), QStringLiteral("Consultar"), [this] { Consultar(); });
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tecla(Qt::Key_F4, [this] { Consultar(); });
    termine();
    m_texto->setFocus();
}

Tfbuscdocserial::~Tfbuscdocserial() = default;

QString Tfbuscdocserial::control() const
{
    // A failed read or a null fdmart gives an empty string, which the callers treat as a batch
    // because it is not "S".
    return FbConnection::guarded([&] { return fdmart ? fdmart->control_existe_articulo(m_articulo) : QString(); })
        .value_or(QString());
}

void Tfbuscdocserial::Buscar()
{
    // A serial is looked up whatever article it belongs to; a batch within the article.
    if (control() == QLatin1String("S"))
        LecturasArticulo::documentos_serial(*m_ds, QString(), m_texto->text());
    else
        LecturasArticulo::documentos_lote(*m_ds, m_articulo, m_texto->text());
    DocumentosSerial::columnas(m_grilla, m_ds.get());
}

void Tfbuscdocserial::Consultar()
{
    const int fila = m_grilla->filaActual();
    // Stops when no row is current or when no search has filled the dataset yet.
    if (fila < 0 || !m_ds->active()) return;
    const int tipo = m_ds->rowValue(fila, m_ds->fieldIndex(QStringLiteral("TIPO"))).toInt();
    // The type is confirmed in the document-type list first.
    if (fdm->nombre_tipo(tipo).isEmpty()) return;
    // The callback receives the window class to open for this document type, and this window is
    // passed along as the one that asks for it.
    ConsultasArticulo::abra_documento(tipo, m_ds->rowValue(fila, m_ds->fieldIndex(QStringLiteral("IDDOC"))).toLongLong(),
                                      false, [this](const QString &c) { Ventanas::abra(c, this); });
}

VELMORA_REGISTER_WINDOW(Tfdocserial);
VELMORA_REGISTER_WINDOW(Tfbuscdocserial);
