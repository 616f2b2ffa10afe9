#pragma once
// The graphic representation of a sales invoice that the provider library attaches: the print
// rows read again (currency choice and ordering, no article filter), the representation's
// layout (AIU, by number of lines, foreign currency, the electronic layout of the prefix or the
// prefix's own) and the one rendering of the invoice print into a PDF file. The print form sets
// it as DocumentoFE::representacion.

#include <QString>
#include <functional>

namespace RepresentacionFactura {
// False when the invoice has no print rows or no layout to render.
std::function<bool(const QString &pdf)> gancho(qint64 id, bool extranjera);
} // namespace RepresentacionFactura
