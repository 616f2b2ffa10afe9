#pragma once
// What the inquiry windows of one article share: the document a ledger row opens (type, the
// hand-over slot the consult window reads, its class), the "Más impuestos" figures of the stock
// windows, the date ranges they open on and the supplier cost file.

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace ConsultasArticulo {

// The module whose rights the article windows check: the running one, "CARTERA" read as
// "INVENTARIO".
QString modulo_acceso();

// Description, base unit, VAT percentage and consumption tax of an article (empty and zeros when
// it does not exist).
struct ImpuestosArticulo
{
    QString descripcion, unidad;
    double iva = 0, consumo = 0;
};
ImpuestosArticulo impuestos_articulo(const QString &articulo);

// The consult window of a document type; empty when the type has none. The import invoice
// (137) is opened only by the movements window.
QString ventana_documento(int tipo, bool con_importacion = true);
// Puts the id in the type's hand-over slot and opens its consult window (nothing for other
// types). True when a window was asked for.
bool abra_documento(int tipo, qint64 id, bool con_importacion, const std::function<void(const QString &)> &abrir);
// The type code of a short type name (TIPO_DOCUMENTO.TIDO_NOMCORTO); 0 when none.
int tipo_de_nombre(const QString &nombre_corto);

// Cost plus VAT and consumption tax, to two decimals; when the consumption tax is already in the
// cost it is taken out before the VAT.
double mas_impuestos(double valor, double iva, double consumo, bool consumo_en_costo);
// Cost plus VAT to a whole number, then the consumption tax of the unit when it is part of the
// base price.
double mas_impuestos_entero(double valor, double iva, double consumo_unidad);
// A purchase price typed in a stock window: in the workstation's decimal separator or with ".";
// false when the text is no number.
bool lea_precio(const QString &texto, double &valor);

// First and last day of the month of a date.
QPair<QDate, QDate> mes_de(const QDate &fecha);
// Sales per customer: from the first day of the month 360 days back to the end of this month.
QPair<QDate, QDate> rango_ventas_cliente(const QDate &hoy);

// A supplier cost file record reduced to its four fields (code, cost, supplier code, unit);
// records without code or cost are left out.
struct CostoProveedor
{
    QString articulo, costo, codigo_proveedor, unidad;
};
QList<CostoProveedor> lea_costos(const QByteArray &datos, const std::function<void(qint64)> &progreso = {});

} // namespace ConsultasArticulo
