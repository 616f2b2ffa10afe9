#pragma once
// Writes a grid's rows, or rows streamed from a dataset, to the export formats: tab-separated
// text, CSV, HTML, RTF and Excel (XLSX through libxlsxwriter, also for a file named .xls). Text
// files are UTF-8 with a byte-order mark. Streamed rows are written as they come, never held.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

struct GridData
{
    QString titulo;
    QStringList headers;
    QList<QVariantList> rows;
};

class GridExport
{
public:
    // Xls is the workbook written to a name of the older kind (.xls), by the same writer.
    enum Format { Texto, Csv, Html, Rtf, Xlsx, Xls };

    // The grid popup's save filter: Texto, Csv, Html, Rtf, Xlsx.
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
    // Streams the rows that siguiente gives (false: no more) under the headers; hoja names the
    // workbook's sheet ("Sheet1" when empty).
    using Siguiente = std::function<bool(QVariantList &fila)>;
    static bool escriba(const QString &titulo, const QStringList &headers, const Siguiente &siguiente, const QString &archivo,
                        Format f, QString *error = nullptr, const QString &hoja = QString());

    static QString texto(const GridData &d);   // tab-separated, CR LF
    static QString csv(const GridData &d);
    static QString html(const GridData &d);
    static QString rtf(const GridData &d);
    static QString celda(const QVariant &v);   // the text of a value as the grid shows it
};
