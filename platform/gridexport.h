#pragma once
// Writes a grid's rows to the five export formats of the grid popup: tab-separated text, CSV,
// HTML, RTF and Excel (XLSX through libxlsxwriter). Text files are UTF-8 with a byte-order mark.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct GridData
{
    QString titulo;
    QStringList headers;
    QList<QVariantList> rows;
};

class GridExport
{
public:
    enum Format { Texto, Csv, Html, Rtf, Xlsx };

    // The save dialog's filter, in the order of Format.
    static QString filtro();
    static QString extension(Format f);
    // Format named by a file's extension (.txt .csv .htm/.html .rtf .xls/.xlsx); Texto otherwise.
    static Format formato_de(const QString &archivo, bool *conocido = nullptr);
    // Format of one entry of filtro() (Texto when not recognised).
    static Format formato_de_filtro(const QString &entrada, bool *conocido = nullptr);
    // Appends "." + extension when the name does not already end with it (case ignored).
    static QString con_extension(const QString &archivo, Format f);

    // False with a message when the file cannot be written.
    static bool escriba(const GridData &d, const QString &archivo, Format f, QString *error = nullptr);

    static QString texto(const GridData &d);   // tab-separated, CR LF
    static QString csv(const GridData &d);
    static QString html(const GridData &d);
    static QString rtf(const GridData &d);
    static QString celda(const QVariant &v);   // the text of a value as the grid shows it
};
