#pragma once
// Delimited text records: one record per line, fields split by a separator, a double quote
// toggles a quoted state in which the separator does not split (the quotes themselves are
// dropped). A carriage return or a line feed ends the record even inside quotes; a CR LF pair is
// one end of line. A last line without its line end is a record too. Fields longer than the
// limit are cut; fields beyond the record limit are dropped.

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <functional>

namespace Delimitado {
// Bytes are read as ISO-8859-1 text. `progreso` receives the bytes read so far.
QList<QStringList> lea(const QByteArray &datos, char separador = ',', int max_campos = 51, int max_largo = 255,
                       const std::function<void(qint64)> &progreso = {});
} // namespace Delimitado
