/*
 * Prints a purchase invoice, optionally limited to a range of warehouses. The constructor adds the
 * range boxes and the page option above the base dialog's contents, fills the boxes from the
 * catalog and takes the print object from slot 21. On button or key, imprimir copies the choices
 * into that object and runs it under the base's error handling, which closes the dialog on
 * success.
 */
#include "purchasedocs/ui/imprfacturac.h"

#include "catalog/listascatalogo.h"
#include "platform/fbconnection.h"
#include "platform/windowregistry.h"
#include "printing/ui/teclasimpresion.h"
#include "purchasedocs/imprfacturac.h"
#include "purchasedocs/formaimprcompra.h"
#include "shell/listas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

VELMORA_REGISTER_WINDOW(Tfimprfacturac);

Tfimprfacturac::Tfimprfacturac(QWidget *parent)
    : VentanaImprCompra(parent, QStringLiteral("Imprimir factura de compra"), QSize(372, 198),
                        QStringLiteral("Prepare la impresora y presione Imprimir para generar la factura"), false, 125)
{
    auto *g = new QGroupBox(QStringLiteral("Rango de Bodegas"));
    auto *f = new QFormLayout(g);
    bodini = new QComboBox;
    Bodfin = new QComboBox;
    bodini->setObjectName(QStringLiteral("bodini"));
    Bodfin->setObjectName(QStringLiteral("Bodfin"));
    // The first entry carries empty data, so an untouched box hands on an empty bound.
    for (QComboBox *c : {bodini, Bodfin}) c->addItem(QString(), QString());
    f->addRow(QStringLiteral("Desde:"), bodini);
    f->addRow(QStringLiteral("Hasta:"), Bodfin);
    ckpagina = new QCheckBox(QString::fromUtf8("Imprimir una página por cada bodega"));
    ckpagina->setObjectName(QStringLiteral("ckpagina"));
    f->addRow(ckpagina);
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, g);
    // The lambda drops the checked flag of clicked, which a direct connection would pass as
    // prefijo_base.
    connect(bImprimir, &QPushButton::clicked, this, [this] { imprimir(); });
    FbConnection::guarded([&] {
        for (const ParCodigo &b : ListasCatalogo::bodegas(ListasCatalogo::Orden::Nombre)) {
            const QString texto = Listas::rotulo(b, QStringLiteral(" - "));
            bodini->addItem(texto, b.codigo.toString().trimmed());
            Bodfin->addItem(texto, b.codigo.toString().trimmed());
        }
    });
    m_impresion = FormaImprCompra::abra<ImprFacturac>(21);
}

Tfimprfacturac::~Tfimprfacturac() = default;

void Tfimprfacturac::imprimir(bool prefijo_base)
{
    if (!m_impresion) return accept();
    ejecute_impresion([&] {
        m_impresion->desde = bodini->currentData().toString();
        m_impresion->hasta = Bodfin->currentData().toString();
        m_impresion->por_bodega = ckpagina->isChecked();
        // The "or" keeps a flag already set on the object; plain assignment would let the default
        // false clear it.
        m_impresion->prefijo_base = m_impresion->prefijo_base || prefijo_base;
        m_impresion->imprima();
    });
}

void Tfimprfacturac::keyPressEvent(QKeyEvent *e)
{
    if (!TeclasImpresion::atienda(e, [this](bool base) { imprimir(base); }, [this] { reject(); })) VentanaImprCompra::keyPressEvent(e);
}
