#pragma once
// Import of the tax-registry form (RUT) PDF: the PDF becomes "rut.txt" in a private temporary
// folder of its own for each import (removed afterwards) through poppler's pdftotext (an argument list, no shell), and the text is read by fixed line
// numbers and markers into the fields of the third party being created.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class LectorRut
{
public:
    using Campos = QList<QPair<QString, QVariant>>; // field, value, in the order they are set

    // Reads the lines of "rut.txt" (numbered from 1). Throws AppError with the form's message
    // when a line is missing; `leidos` keeps the fields read before it.
    static Campos lea(const QStringList &lineas, Campos *leidos = nullptr);

    // Options that give the line layout the reader expects.
    static QStringList argumentos_pdftotext(const QString &pdf, const QString &txt);
    // Runs pdftotext on the PDF into txt. Empty when done, else the message.
    static QString convierta(const QString &pdf, const QString &txt, int limite_ms = 60000);
    static QStringList lineas_de(const QString &txt);

    // The whole import for a window: asks the file, converts, reads and, only when the text is a
    // registry form, sets each field through `ponga` (the window's reactions run). False when
    // cancelled or refused (the message is shown and nothing changes).
    static bool importe(const std::function<void(const QString &, const QVariant &)> &ponga);

    static QString mensaje_no_es_rut()
    {
        return QStringLiteral("El archivo seleccionado no es un formulario del RUT: no se cambió ningún dato.");
    }
};
