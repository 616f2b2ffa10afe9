#pragma once
// Helpers of the print tests: the text of a PDF the program wrote.

#include <QProcess>
#include <QString>
#include <optional>

// The text of a PDF file as pdftotext reads it, with the page layout unless `layout` is false
// (pages end with a form feed); nothing when the file could not be read.
inline std::optional<QString> texto_pdf(const QString &pdf, bool layout = true)
{
    QProcess p;
    QStringList args;
    if (layout) args << QStringLiteral("-layout");
    p.start(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}
