/*
 * Carries a print job from its options to a printer, a preview or a file. ejecute offers the setup
 * step, then has the caller's function draw either straight onto a printer or PDF canvas, or into
 * a recording. The recording goes to the installed preview or to guarde, which picks between
 * native output and escriba, the writer for the snapshot, PDF, RTF, HTML and text kinds.
 * imprima_paginas replays pages recorded earlier on a printer. Printer names are resolved through
 * Impresoras, whose list can be replaced for the whole process.
 */
#include "printing/sistemareporte.h"

#include "platform/canvas.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
// Returned by reference so that fije_lista can write the same object lista reads.
std::optional<QList<Impresoras::Impresora>> &listaPrueba()
{
    static std::optional<QList<Impresoras::Impresora>> l;
    return l;
}

QPageLayout::Orientation orientacion(bool horizontal)
{
    return horizontal ? QPageLayout::Landscape : QPageLayout::Portrait;
}
} // namespace

QList<Impresoras::Impresora> Impresoras::lista()
{
    // An optional holding an empty list counts as set: it stands for a machine with no printers,
    // while nullopt falls through to the system's list.
    if (listaPrueba()) return *listaPrueba();
    QList<Impresora> out;
    const QString def = QPrinterInfo::defaultPrinterName();
    // puerto takes the printer's location text; when that is empty, linea_impresora shows the name
    // alone.
    for (const QPrinterInfo &p : QPrinterInfo::availablePrinters())
        out.append({p.printerName(), p.location(), p.printerName() == def});
    return out;
}

void Impresoras::fije_lista(std::optional<QList<Impresora>> lista)
{
    listaPrueba() = std::move(lista);
}

// With no printer marked as default the first in the list stands in; an empty string means there
// are no printers at all.
QString Impresoras::predeterminada()
{
    const auto l = lista();
    for (const auto &p : l)
        if (p.predeterminada) return p.nombre;
    return l.isEmpty() ? QString() : l.first().nombre;
}

QString Impresoras::resuelva(const QString &nombre)
{
    // Returns the list's own spelling rather than the caller's, so the result can be compared
    // exactly, as linea_impresora does.
    for (const auto &p : lista())
        if (p.nombre.compare(nombre, Qt::CaseInsensitive) == 0) return p.nombre;
    return predeterminada();
}

// The order is a contract: aplique_archivo and formato_de treat 0 as NDR, 1 as PRN and n as
// renderer n - 2. filtro_dialogo lists its filters in the same order.
QStringList SistemaReporte::formatos() const
{
    QStringList f{QStringLiteral("Vista previa de reportes (NDR)"), QStringLiteral("Salida nativa de la impresora (PRN)")};
    for (const auto &r : renderizadores) f << r.nombre;
    return f;
}

QString SistemaReporte::filtro_dialogo() const
{
    QStringList f{QStringLiteral("Vista previa de reportes (*.ndr)"), QStringLiteral("Salida nativa de la impresora (*.prn)")};
    for (const auto &r : renderizadores) f << r.nombre + QStringLiteral(" (") + r.filtro + QLatin1Char(')');
    return f.join(QStringLiteral(";;"));
}

// Sets both destino and destino_predeterminado, because ejecute reloads destino from the default
// after the dialog closes and would otherwise lose the file choice.
void SistemaReporte::aplique_archivo(const QString &nombre, int formato)
{
    destino = destino_predeterminado = Archivo;
    archivo_salida = nombre.trimmed();
    const bool conPunto = archivo_salida.contains(QLatin1Char('.'));
    if (formato <= 0) {
        if (!conPunto) archivo_salida += QStringLiteral(".ndr");
        salida_nativa = false;
        renderizador = -1;
    } else if (formato == 1) {
        if (!conPunto) archivo_salida += QStringLiteral(".prn");
        salida_nativa = true;
        renderizador = -1;
    } else {
        salida_nativa = false;
        // Two fixed formats precede the renderers: with the four default ones, format 4 gives
        // index 2, and "ventas" becomes "ventas.rtf". A format past the end takes the last
        // renderer; with no renderers the index is -1, which means the snapshot.
        renderizador = std::min<int>(formato - 2, int(renderizadores.size()) - 1);
        if (!conPunto && renderizador >= 0) archivo_salida += renderizadores.at(renderizador).extension();
    }
}

int SistemaReporte::formato_de(const QString &nombre, int sin_extension) const
{
    const QString ext = QFileInfo(nombre).suffix().toLower();
    if (ext.isEmpty()) return sin_extension;
    if (ext == QLatin1String("ndr")) return 0;
    if (ext == QLatin1String("prn")) return 1;
    // mid(1) drops the dot, since suffix() returns none: "x.pdf" matches the first default
    // renderer, i = 0, and gives 2. An unregistered extension ends in sin_extension, like a
    // missing one.
    for (int i = 0; i < renderizadores.size(); ++i)
        if (renderizadores.at(i).extension().mid(1).toLower() == ext) return i + 2;
    return sin_extension;
}

QString SistemaReporte::linea_impresora() const
{
    const auto l = Impresoras::lista();
    if (l.isEmpty()) return QStringLiteral("No hay impresoras instaladas!");
    // resuelva falls back to the default printer, so a configured printer that is no longer
    // installed shows here as the one the job would really use.
    const QString nombre = impresora.isEmpty() ? Impresoras::predeterminada() : Impresoras::resuelva(impresora);
    for (const auto &p : l)
        if (p.nombre == nombre) return p.puerto.isEmpty() ? p.nombre : QStringLiteral("%1 en %2").arg(p.nombre, p.puerto);
    return nombre;
}

QSizeF SistemaReporte::hoja() const
{
    // Letter size when no custom paper is set. Landscape swaps only a sheet taller than wide: 8.5
    // x 11 becomes 11 x 8.5, while paper already given as 11 x 8.5 stays as it is.
    QSizeF s = papel.value_or(QSizeF(8.5, 11));
    if (horizontal && s.width() < s.height()) s.transpose();
    return s;
}

namespace {
// Applies the job's options to a printer. It must run before hojaDe, which reads back the sheet
// these settings produce, and before the canvas is built.
void prepare(QPrinter &p, const SistemaReporte &o)
{
    p.setFullPage(true);
    // Without custom paper the printer keeps its own page size. ExactMatch stops Qt from replacing
    // a custom size with a nearby standard one.
    if (o.papel) p.setPageSize(QPageSize(*o.papel, QPageSize::Inch, QString(), QPageSize::ExactMatch));
    p.setPageOrientation(orientacion(o.horizontal));
    p.setPageMargins(QMarginsF(0, 0, 0, 0));
    // A count of zero or less still prints one copy.
    p.setCopyCount(std::max(1, o.copias));
    p.setCollateCopies(o.intercalar);
    p.setDuplex(o.duplex == SistemaReporte::DuplexLargo  ? QPrinter::DuplexLongSide
                : o.duplex == SistemaReporte::DuplexCorto ? QPrinter::DuplexShortSide
                                                          : QPrinter::DuplexNone);
    p.setDocName(o.titulo_trabajo);
}
// Asks the printer for its full sheet, margins included, instead of using hoja(), so the canvas
// gets the size the printer actually holds.
QSizeF hojaDe(const QPrinter &p)
{
    return p.pageLayout().fullRect(QPageLayout::Inch).size();
}
// A failed write keeps the file that was there before: the output is replaced only when whole.
QString pdf_no_escrito(const QString &archivo)
{
    return QStringLiteral("No se pudo escribir ") + archivo +
           (QFileInfo::exists(archivo) ? QStringLiteral(" (¿disco lleno?); el archivo anterior se conserva sin cambios.")
                                       : QStringLiteral(" (¿disco lleno?)."));
}
} // namespace

// The renderer's extension, not the file name's, decides the format. An index outside the list, -1
// included, selects the snapshot, which saveFile writes by itself.
bool SistemaReporte::escriba(const RecordingCanvas &pags, const QString &archivo, int r, const QList<Renderizador> &rs,
                             QString *error)
{
    auto falla = [&](const QString &e) {
        if (error) *error = e;
        return false;
    };
    const QString ext = r >= 0 && r < rs.size() ? rs.at(r).extension().toLower() : QStringLiteral(".ndr");
    if (ext == QLatin1String(".ndr")) {
        if (!pags.saveFile(archivo)) return falla(QStringLiteral("No se pudo escribir ") + archivo);
        return true;
    }
    // Every kind goes to a temporary file beside the target, which replaces it only when whole.
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly)) return falla(QStringLiteral("No se pudo escribir ") + archivo);
    if (ext == QLatin1String(".pdf")) {
        QPdfWriter w(&f);
        w.setResolution(600);
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        // The writer takes one page size, that of the first recorded page; a recording without
        // pages uses its canvas size.
        const QSizeF s = pags.pages().isEmpty() ? pags.pageSize() : pags.pages().first().size;
        w.setPageSize(QPageSize(s, QPageSize::Inch, QString(), QPageSize::ExactMatch));
        PainterCanvas c(&w, s);
        c.draw(pags.pages());
        // Order matters: end() finishes the PDF before commit() puts the file in place. If end()
        // fails, commit() is skipped and QSaveFile discards the temporary file.
        if (!c.end() || !f.commit()) return falla(pdf_no_escrito(archivo));
        return true;
    }
    // The remaining kinds carry text alone. A line holding just a form feed marks a page break:
    // \page in RTF, a rule in HTML, and the character itself in plain text.
    const QStringList lineas = pags.plainText();
    QByteArray out;
    if (ext == QLatin1String(".rtf")) {
        out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\\f0\\fs18\r\n";
        for (const QString &l : lineas) {
            if (l == QLatin1String("\f")) {
                out += "\\page\r\n";
                continue;
            }
            QByteArray t;
            for (QChar ch : l) {
                const ushort u = ch.unicode();
                // Backslash and braces are RTF syntax and need escaping, so they are tested before
                // the general ASCII case, which would let them through bare.
                if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}')) t += '\\', t += char(u);
                else if (u < 128) t += char(u);
                else t += "\\u" + QByteArray::number(short(u)) + '?';
            }
            out += t + "\\par\r\n";
        }
        out += "}\r\n";
    } else if (ext == QLatin1String(".htm") || ext == QLatin1String(".html")) {
        out = "<html><head><meta charset=\"utf-8\"></head><body><pre>\r\n";
        for (const QString &l : lineas) out += (l == QLatin1String("\f") ? QStringLiteral("<hr>") : l.toHtmlEscaped()).toUtf8() + "\r\n";
        out += "</pre></body></html>\r\n";
    } else {
        for (const QString &l : lineas) out += l.toLatin1() + "\r\n";
    }
    // A short write skips commit(), so the target is left untouched.
    if (f.write(out) != out.size() || !f.commit()) return falla(pdf_no_escrito(archivo));
    return true;
}

bool SistemaReporte::guarde(const RecordingCanvas &pags, QString *error) const
{
    if (!salida_nativa) return escriba(pags, archivo_salida, renderizador, renderizadores, error);
    // Native output: the printer's document as the print system writes it to a file.
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(archivo_salida);
    prepare(p, *this);
    PainterCanvas c(&p, hojaDe(p));
    c.draw(pags.pages());
    if (!c.end()) {
        if (error) *error = QStringLiteral("No se pudo escribir ") + archivo_salida;
        return false;
    }
    return true;
}

// Checks for printers first, since resuelva would return an empty name with none installed. The
// options' copies, duplex and paper apply, but the drawing comes from the recording and is not run
// again.
bool SistemaReporte::imprima_paginas(const RecordingCanvas &pags, const SistemaReporte &o, QString *error)
{
    if (Impresoras::lista().isEmpty()) {
        if (error) *error = QStringLiteral("No hay impresoras instaladas.");
        return false;
    }
    QPrinter p(QPrinter::HighResolution);
    p.setPrinterName(o.impresora.isEmpty() ? Impresoras::predeterminada() : Impresoras::resuelva(o.impresora));
    prepare(p, o);
    PainterCanvas c(&p, hojaDe(p));
    c.draw(pags.pages());
    return c.end();
}

// Clears the previous run's error and page count first, so a cancelled run reports zero pages. The
// setup step is skipped when no dialog is installed.
SistemaReporte::Resultado SistemaReporte::ejecute(const std::function<void(ReportCanvas &)> &dibujar)
{
    m_error.clear();
    m_paginas = 0;
    destino = destino_predeterminado;
    if (mostrar_configuracion && dialogo_configuracion && !dialogo_configuracion(*this)) return Cancelado;
    // The dialog may have changed the choice, and destino_predeterminado is where it is read from.
    destino = destino_predeterminado;
    // A print that goes straight to the printer on a machine without one offers the options
    // instead, so the document can still be previewed or written to a file (PDF).
    if (destino == Impresora && !mostrar_configuracion && dialogo_configuracion && (permite_vista || permite_archivo) &&
        Impresoras::lista().isEmpty()) {
        if (!dialogo_configuracion(*this)) return Cancelado;
        destino = destino_predeterminado;
    }

    if (destino == Impresora) {
        // Still needed after the step above: there may be no dialog installed, or the user may
        // have kept the printer as destination.
        if (Impresoras::lista().isEmpty()) {
            m_error = QStringLiteral("No hay impresoras instaladas.");
            return Fallo;
        }
        QPrinter p(QPrinter::HighResolution);
        p.setPrinterName(impresora.isEmpty() ? Impresoras::predeterminada() : Impresoras::resuelva(impresora));
        prepare(p, *this);
        PainterCanvas c(&p, hojaDe(p));
        dibujar(c);
        m_paginas = c.pageCount();
        if (!c.end()) {
            m_error = QStringLiteral("No se pudo imprimir en ") + p.printerName();
            return Fallo;
        }
        return Impreso;
    }
    // value() yields an empty renderer for an index past the end, so the test fails quietly and
    // the run continues with the recording.
    if (destino == Archivo && renderizador >= 0 && renderizadores.value(renderizador).extension() == QLatin1String(".pdf")) {
        // PDF straight from the engine (no recording in between), into a temporary file beside
        // the target that replaces it only when whole.
        if (archivo_salida.trimmed().isEmpty()) {
            m_error = QStringLiteral("No se indicó el archivo de salida.");
            return Fallo;
        }
        QSaveFile f(archivo_salida);
        if (!f.open(QIODevice::WriteOnly)) {
            m_error = QStringLiteral("No se pudo escribir ") + archivo_salida;
            return Fallo;
        }
        QPdfWriter w(&f);
        w.setResolution(600);
        w.setTitle(titulo_informe.isEmpty() ? titulo_trabajo : titulo_informe);
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        w.setPageSize(QPageSize(hoja(), QPageSize::Inch, QString(), QPageSize::ExactMatch));
        PainterCanvas c(&w, hoja());
        dibujar(c);
        m_paginas = c.pageCount();
        if (!c.end() || !f.commit()) {
            m_error = pdf_no_escrito(archivo_salida);
            return Fallo;
        }
        return Impreso;
    }
    // Preview, snapshot, native output and the text kinds share one recording, so the caller's
    // function draws once whichever is chosen.
    RecordingCanvas rec(hoja());
    dibujar(rec);
    m_paginas = rec.pageCount();
    if (destino == Vista) {
        if (vista_previa) vista_previa(*this, rec);
        return Impreso;
    }
    return guarde(rec, &m_error) ? Impreso : Fallo;
}
