/*
 * Shows what one article costs in the price lists for a chosen unit, under a header with the
 * factor, the maximum discount and, if configured, the minimum price. The constructor takes the
 * article code from the shared fdm->articulo_precios, so the caller must set it before creating
 * the window. It then builds the header and the grid and ends in Actualizar, which reads the rows
 * for the current unit, fills two calculated columns in memory and hands the dataset to the grid.
 * A change of unit or an activation of the window runs Actualizar again.
 */
#include "catalog/ui/consprecios.h"
#include "catalog/lecturasarticulo.h"
#include "catalog/listascatalogo.h"

#include "catalog/dmart.h"
#include "shell/ui/ventanas.h"
#include "platform/clientdataset.h"
#include "platform/dbgrid.h"
#include "platform/datasetmodel.h"
#include "platform/windowregistry.h"
#include "shell/dm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <cmath>

namespace {
// The list of the user's branch is drawn bold on yellow.
class Sucursal : public QStyledItemDelegate
{
public:
    Sucursal(DbGrid *g) : QStyledItemDelegate(g), m_g(g) {}

protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        ClientDataSet *ds = m_g->dataSet();
        QModelIndex s = i;
        // With a sort proxy in between, the view's row is not the dataset's row: after sorting,
        // view row 0 may be record 3. Without this mapping the wrong list would be highlighted.
        if (auto *p = qobject_cast<const QSortFilterProxyModel *>(i.model())) s = p->mapToSource(i);
        if (!ds || s.row() < 0 || s.row() >= ds->recordCount()) return;
        // The value is read by row number, so painting does not depend on where the dataset's
        // cursor stands.
        if (ds->rowValue(s.row(), ds->fieldIndex(QStringLiteral("SUBEMPRESA"))).toInt() == fdm->sucursal) {
            o->font.setBold(true);
            o->backgroundBrush = QBrush(Qt::yellow);
        }
    }

private:
    DbGrid *m_g;
};
} // namespace

// Digit 5 takes two steps: the total is first rounded with digit 0 and that result then goes to
// redondeo_a_cincuenta. The other digits go straight to redondee_precio.
double Tfconsprecios::total_mostrado(double total, int digito)
{
    if (digito == 5) return TfdmArt::redondeo_a_cincuenta(TfdmArt::redondee_precio(total, 0), 0);
    return TfdmArt::redondee_precio(total, digito);
}

Tfconsprecios::Tfconsprecios(QWidget *parent)
    : VentanaConsulta(QStringLiteral("Tfconsprecios"), QStringLiteral("Consulta de Precios"), parent),
      m_ds(std::make_unique<ClientDataSet>())
{
    tamano(605, 242);
    m_ds->addCalculatedField(QStringLiteral("LISTANOM"));
    m_ds->addCalculatedField(QStringLiteral("TOTAL"), QMetaType::Double);
    m_articulo = fdm->articulo_precios;
    // Cleared once copied, so that a window opened later does not pick up this article by mistake.
    fdm->articulo_precios.clear();
    // A missing or non-numeric setting gives 0 through toInt.
    m_digito = fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("ARTICULOS"),
                                  QStringLiteral("REDONDEO AL MULTIPLO DE DIEZ EN PRECIOS")).toInt();
    valor(QStringLiteral("Artículo:"), QStringLiteral("descripcion"), 0, 0)
        ->setText(fdmart ? fdmart->desc_articulo(m_articulo) : QString());
    m_unidad = new QComboBox(this);
    m_unidad->setObjectName(QStringLiteral("unidad"));
    QStringList unidades;
    if (fdmart) fdmart->lista_unidades(m_articulo, unidades);
    m_unidad->addItems(unidades);
    m_cabecera->addWidget(new QLabel(QStringLiteral("Unidad:"), this), 1, 0);
    m_cabecera->addWidget(m_unidad, 1, 1);
    m_factor = new QLabel(this);
    m_factor->setObjectName(QStringLiteral("factor"));
    m_cabecera->addWidget(m_factor, 1, 2);
    const QVariant dto = LecturasArticulo::descuento_maximo(m_articulo);
    valor(QStringLiteral("Dto.Máximo:"), QStringLiteral("dtomax"), 2, 0)->setText(QString::number(dto.toDouble(), 'f', 2));
    m_minimo = valor(QStringLiteral("Precio mínimo:"), QStringLiteral("minimo"), 2, 2);
    const bool verMinimo = fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("ARTICULOS"),
                                              QStringLiteral("VER PRECIO MINIMO EN CONSULTA DE PRECIOS")) == QLatin1String("SI");
    m_minimo->setVisible(verMinimo);
    // The caption sits in cell (2, 2) of the header and has to be hidden along with its value.
    if (auto *l = m_cabecera->itemAtPosition(2, 2)) l->widget()->setVisible(verMinimo);

    m_grilla = new DbGrid(this);
    m_grilla->setObjectName(QStringLiteral("grilla"));
    m_grilla->setItemDelegate(new Sucursal(m_grilla));
    m_cuerpo->addWidget(m_grilla);
    agregue_boton(QStringLiteral("Esc:Salir"), QStringLiteral("Salir"), [this] { cierre_ventana(); });
    tecla(Qt::Key_F2, [this] { cierre_ventana(); });
    // Connected only after addItems: filling the combo changes its current text, and Actualizar
    // would then run before m_factor and m_grilla exist.
    connect(m_unidad, &QComboBox::currentTextChanged, this, &Tfconsprecios::Actualizar);
    termine();
    Actualizar();
}

Tfconsprecios::~Tfconsprecios() = default;

void Tfconsprecios::Actualizar()
{
    const QString u = m_unidad->currentText();
    const QVariant f = LecturasArticulo::factor_precio(m_articulo, u);
    // Without a factor the label is hidden; the text set next would read 0.00.
    m_factor->setVisible(f.isValid() && !f.isNull());
    m_factor->setText(QStringLiteral("Factor: ") + QString::number(f.toDouble(), 'f', 2));
    LecturasArticulo::precios_unidad(*m_ds, m_articulo, u);
    // List names and the rounded totals.
    for (m_ds->first(); !m_ds->eof(); m_ds->next()) {
        const QString nombre = ListasCatalogo::nombre_lista_precios(m_ds->value(QStringLiteral("LISTA")));
        m_ds->edit();
        m_ds->setValue(QStringLiteral("LISTANOM"), nombre);
        m_ds->setValue(QStringLiteral("TOTAL"), total_mostrado(m_ds->value(QStringLiteral("PRECIOT")).toDouble(), m_digito));
        m_ds->post();
    }
    // Folds the computed names and totals into the base rows, so they do not remain as pending
    // changes.
    m_ds->mergeChangeLog();
    m_ds->first();
    m_grilla->setDataSet(m_ds.get(), {"LISTANOM", "PRECIOB", "IVAPORC", "IVAMONTO", "TOTAL", "AUTOM", "DIG", "CANTMIN"},
                         {"Lista", "Base", "Iva%", "IVA monto", "Total", "Auto", "Redon.", "Cant.Mínima"});
    for (const char *c : {"PRECIOB", "IVAMONTO", "TOTAL"})
        m_grilla->dataSetModel()->setMascara(QLatin1String(c), QStringLiteral("#,###.00"));
    // isVisible is true only once the window itself is on screen, so the call from the constructor
    // skips the minimum price and a later call fills it.
    if (m_minimo->isVisible() && fdmart)
        m_minimo->setText(QString::number(fdmart->precio_minimo(m_articulo, u, QStringLiteral("S"), 1), 'f', 2));
}

VELMORA_REGISTER_WINDOW(Tfconsprecios);
