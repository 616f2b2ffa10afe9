#pragma once
// What the provider composers of the sales invoice and the reader of its neutral document share
// beyond the value forms of compositoresfe.h: the invoice's own columns, the configuration keys
// they read, the currency, the consumption-tax and bag sums and a line's principal. Only the
// einvoice files that compose include it.

#include "einvoice/compositoresfe.h"
#include "einvoice/proveedorfe.h"

#include <QPair>
#include <QVariant>
#include <QVariantMap>

namespace ComposicionFE {

inline const QString kCrLf = QStringLiteral("\r\n");

// A column of the document's FACTURAS row as text.
QString factura(const DocumentoFE &doc, const char *columna);
// FACT_CONTADO is "S".
bool contado(const DocumentoFE &doc);
// The number of the document without leading zeros, as a number.
QString numero_documento(const DocumentoFE &doc);
// Configuration keys of FACTURACION/FACTURAS, GENERAL/GENERAL and FACTURACION/POS.
QString conf_facturas(const char *propiedad);
QString conf_general(const char *propiedad);
QString conf_pos(const char *propiedad);
// A date as dd/MM/yyyy; empty when it is none.
QString fecha_dmy(const QVariant &f);
// a and b joined by a blank; a alone when b is blank.
QString unido(const QString &a, const QString &b);
// The head (2) and foot (1) texts of the electronic invoice.
QString observacion_fel(int n);
// The print data's exchange rate; 1 when the column is absent or empty.
double trm_de(const QVariantMap &fila);
// The invoice's currency factor; 1 when empty.
double factor_de(const DocumentoFE &doc);
// Three decimals ("0.000").
QString monto3(double v);



// The principal of the invoice's line of that number (MandanteFE).
MandanteFE mandante_linea(const DocumentoFE &doc, const QVariant &item);

// A text line of the print data (its article begins with four blanks or ".t"), not an item.
bool linea_de_texto(const QString &articulo);

// The document with its print data in the procedure's own order (the paths that read the lines
// as the procedure gives them, whatever order the print shows).
DocumentoFE en_orden_del_procedimiento(const DocumentoFE &doc);

} // namespace ComposicionFE
