#pragma once
// The baseline of the print benchmarks: bare QPainter on a PDF writer set as the program's PDF
// output is (600 dpi, no margins, the sheet of the pages), replaying recorded drawing operations.
// The file is written as any program that replaces a file it must not leave half-written does,
// and as the program's PDF output is: a temporary file beside the target, synced to disk and
// renamed over it (QSaveFile). `directo` writes straight to the file instead (no sync).

#include "platform/canvas.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

inline void pdf_desnudo(const RecordingCanvas &ops, const QString &archivo, bool directo = false)
{
    QSaveFile seguro(archivo);
    QFile plano(archivo);
    QFileDevice &out = directo ? static_cast<QFileDevice &>(plano) : static_cast<QFileDevice &>(seguro);
    out.open(QIODevice::WriteOnly);
    {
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
    if (!directo) seguro.commit();
}
