#pragma once
// The baseline of the print benchmarks: bare QPainter on a PDF writer set as the program's PDF
// output is (600 dpi, no margins, the sheet of the pages), replaying recorded drawing operations.

#include "platform/canvas.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

inline void pdf_desnudo(const RecordingCanvas &ops, const QString &archivo)
{
    QFile out(archivo);
    out.open(QIODevice::WriteOnly);
    QPdfWriter w(&out);
    w.setResolution(600);
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    const QSizeF hoja = ops.pages().isEmpty() ? ops.pageSize() : ops.pages().first().size;
    w.setPageSize(QPageSize(hoja, QPageSize::Inch, QString(), QPageSize::ExactMatch));
    QPainter painter(&w);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < ops.pages().size(); ++i) {
        if (i > 0) w.newPage();
        RecordingCanvas::replay(ops.pages().at(i), painter, w.logicalDpiX(), w.logicalDpiY());
    }
    painter.end();
}
