#pragma once
// One run of a report range dialog: the statement on the report query, the empty-result and
// title steps, then the print through the report project or the export to a file, rows
// streamed from the cursor. The same run serves the window, the batch codes and the tests.

#include "reports/rangoinforme.h"

#include <QString>
#include <functional>

class FbConnection;
class SistemaReporte;

class TEjecucionInforme
{
public:
    TEjecucionInforme(const TRangoInforme &definicion, FbConnection &conn) : m_def(definicion), m_conn(conn) {}

    // Run values: the application folder, company and user names for the report parameters,
    // and the user's code for the pages that name the user by code.
    QString carpeta, compania, usuario, codigo_usuario;
    // A batch run: the output file (empty in interactive use) and its format ("CSV", "PDF",
    // "RTF", "XLS", "XLSX").
    QString archivo;
    QString formato = QStringLiteral("CSV");
    // Called once the rows are there, before the print options, the save dialog or a message.
    std::function<void()> al_abrir;
    // The chart in place of the print: it gets the rows and the title.
    std::function<void(const QList<QVariantMap> &filas, const QString &titulo)> grafico;
    // Shows the busy text of the work after the output.
    std::function<void(const QString &texto)> al_posterior;

    enum class Fin { Hecho, SinDatos, Cancelado, Fallo };
    // Prints (preview, printer, file; a batch "PDF" writes the file with no window) or exports.
    // Database errors are thrown (DbError) for the caller's error handler; other failures are
    // told through the dialog service.
    Fin ejecute(EstadoRango &e, bool exportar);

    // The report project file under the application folder, and the built-in copy used when the
    // folder has none.
    static QString archivoProyecto(const QString &carpeta, const QString &proyecto = QStringLiteral("existencias.rav"),
                                   const QString &subcarpeta = QStringLiteral("\\inventario\\reportes\\"));
    static QByteArray proyectoIncluido(const QString &proyecto = QStringLiteral("existencias.rav"));
    // One page of the built-in project as a template's text (empty when the project has none).
    static QByteArray paginaIncluida(const QString &proyecto, const QString &informe, const QString &pagina);
    // The save filter of the interactive export and the kind of each entry (GridExport::Format).
    static QString filtroExportacion(const ControlesRango &c);
    static QList<int> tiposExportacion(const ControlesRango &c);
    // The file a batch export writes: ".xlsx" appended for "XLSX", the name kept otherwise.
    static QString archivoLote(const QString &archivo, const QString &formato);
    // The PDF a batch run writes: the application folder + "\" + archivo + ".pdf".
    static QString pdfLote(const QString &carpeta, const QString &archivo);

    // The file written by the last export or PDF (empty when none).
    QString escrito() const { return m_escrito; }
    int filas() const { return m_filas; }

private:
    const TRangoInforme &m_def;
    FbConnection &m_conn;
    QString m_escrito;
    int m_filas = 0;
    bool lote() const { return !archivo.isEmpty(); }
    void aviso(const QString &texto) const;
    Fin exporte(class FbQuery &q, QVariantList primera, const QHash<QString, int> &indice, const EstadoRango &e);
    Fin imprima(class FbQuery &q, QVariantList primera, const QHash<QString, int> &indice, const EstadoRango &e);
    Fin grafique(class FbQuery &q, QVariantList primera, const QHash<QString, int> &indice, const EstadoRango &e);
    QList<QVariantMap> filas(class FbQuery &q, QVariantList primera, const QHash<QString, int> &indice, const EstadoRango &e);
};
