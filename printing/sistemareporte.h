#pragma once
// The report system every print goes through: what the print-options dialog may offer and what
// the user chose (printer, preview or file; copies, collate, duplex; file format), the printer
// list, and the run that draws the pages on the chosen destination.

#include <QList>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

class ReportCanvas;
class RecordingCanvas;

// The printers offered: the system's (CUPS) list, or the list a test fills.
class Impresoras
{
public:
    struct Impresora
    {
        QString nombre;
        QString puerto;
        bool predeterminada = false;
    };
    static QList<Impresora> lista();
    static void fije_lista(std::optional<QList<Impresora>> lista); // tests; nullopt: the system's
    static QString predeterminada();
    // The installed printer of that name (letter case not significant), else the default one.
    static QString resuelva(const QString &nombre);
};

// An output format of the file destination besides the snapshot (NDR) and native output (PRN).
struct Renderizador
{
    QString nombre;    // display name
    QString filtro;    // "*.pdf"
    QString extension() const { return filtro.mid(1); }
};

class SistemaReporte
{
public:
    enum Destino { Vista, Impresora, Archivo };
    enum Resultado { Impreso, Cancelado, Fallo };
    enum Duplex { Simplex, DuplexLargo, DuplexCorto };

    // What the dialog may offer.
    bool permite_copias = true, permite_intercalar = true, permite_duplex = true;
    bool permite_vista = true, permite_impresora = true, permite_archivo = true, permite_configurar = true;
    // The setup step is offered (the print forms switch it off unless previews are configured).
    bool mostrar_configuracion = true;
    Destino destino_predeterminado = Impresora;
    Destino destino = Impresora;
    int copias = 1;
    bool intercalar = false;
    Duplex duplex = Simplex;
    QString archivo_salida;
    bool salida_nativa = false;
    int renderizador = -1; // index in renderizadores(); -1: our snapshot format
    QString impresora;     // printer name; empty: the default printer
    QString titulo_configuracion = QStringLiteral("Opciones");
    QString titulo_vista = QStringLiteral("Vista preliminar");
    QString titulo_trabajo;
    // The title the report takes once it prints (a PDF keeps it as its own); empty: the job's.
    QString titulo_informe;
    std::optional<QSizeF> papel; // custom paper in inches
    bool horizontal = false;
    bool vista_modal = true;
    bool vista_maximizada = false; // the preview opens maximised
    // Output renderers registered for this report (PDF, text, RTF, HTML by default).
    QList<Renderizador> renderizadores{{QStringLiteral("Adobe Acrobat (PDF)"), QStringLiteral("*.pdf")},
                                       {QStringLiteral("Plain Text (TXT)"), QStringLiteral("*.txt")},
                                       {QStringLiteral("Rich Text Format (RTF)"), QStringLiteral("*.rtf")},
                                       {QStringLiteral("Web Page (HTML)"), QStringLiteral("*.htm")}};

    // The formats of the file list: NDR, PRN, then each renderer.
    QStringList formatos() const;
    QString filtro_dialogo() const;
    // The file choice of the dialog with its extension rules; formato indexes formatos().
    void aplique_archivo(const QString &nombre, int formato);
    // The entry of formatos() a file name's extension stands for; sin_extension when it names none.
    int formato_de(const QString &nombre, int sin_extension) const;
    int formato_pdf() const { return formato_de(QStringLiteral("x.pdf"), 0); }
    // The printer line of the dialog: "%s en %s", the name alone, or the no-printer text.
    QString linea_impresora() const;

    // The sheet in inches for the chosen destination (custom paper, orientation).
    QSizeF hoja() const;

    // Setup step (when offered), then the drawing on the chosen destination.
    Resultado ejecute(const std::function<void(ReportCanvas &)> &dibujar);
    QString error() const { return m_error; }
    // Pages of the last run.
    int paginas() const { return m_paginas; }

    // Installed by the windows: the setup dialog (false = cancelled) and the preview.
    static inline std::function<bool(SistemaReporte &)> dialogo_configuracion;
    static inline std::function<void(SistemaReporte &, RecordingCanvas &)> vista_previa;

    // Writes recorded pages to a file in the format of the renderer (or the snapshot).
    static bool escriba(const RecordingCanvas &paginas, const QString &archivo, int renderizador,
                        const QList<Renderizador> &renderizadores, QString *error = nullptr);
    // Writes recorded pages to the file choice of these options (snapshot, native output or a
    // renderer): the file destination of a run and the preview's "Archivo".
    bool guarde(const RecordingCanvas &paginas, QString *error = nullptr) const;
    // Prints recorded pages on a printer (the preview's print button).
    static bool imprima_paginas(const RecordingCanvas &paginas, const SistemaReporte &opciones, QString *error = nullptr);

private:
    QString m_error;
    int m_paginas = 0;
};
