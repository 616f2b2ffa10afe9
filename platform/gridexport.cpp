/*
 * Writes a grid as tabbed text, CSV, HTML, RTF or an Excel workbook, and maps formats to
 * extensions and file dialog filters. Rows are pulled one at a time from a Siguiente, which fills
 * a row and returns false at the end, so a long result need not be held whole. Text formats go
 * through an Escritor into a Salida, called in the order inicio, fila per row, fin; workbooks go
 * through libxlsxwriter, loaded on demand. Both paths fill a temporary file and replace the target
 * only at the end.
 */
#include "platform/gridexport.h"
#include "platform/bibliotecadiferida.h"
#include "platform/errorlog.h"
#include "sonames.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cstdio>
#include <QLocale>
#include <memory>
#include <xlsxwriter.h>
#include <fcntl.h>
#include <unistd.h>

// The order of the entries matters: formato_de_filtro splits this text at ;; and casts the
// position found to Format, so each entry must stand at the place its enum value gives. Xls has no
// entry.
QString GridExport::filtro()
{
    return QStringLiteral("Archivo texto (*.txt);;Valores separados por comas (*.csv);;Archivo HTML (*.htm);;"
                          "Texto con formato (*.rtf);;Libro de Microsoft Excel (*.xlsx)");
}

QString GridExport::extension(Format f)
{
    switch (f) {
    case Texto: return QStringLiteral("txt");
    case Csv: return QStringLiteral("csv");
    case Html: return QStringLiteral("htm");
    case Rtf: return QStringLiteral("rtf");
    case Xlsx: return QStringLiteral("xlsx");
    case Xls: return QStringLiteral("xls");
    }
    return QStringLiteral("txt");
}

// Judges by the ending alone, ignoring case: VENTAS.XLSX gives Xlsx. An ending not listed, as in
// informe.pdf, gives Texto with conocido false, which is how a caller tells it from a real .txt.
// conocido may be null.
GridExport::Format GridExport::formato_de(const QString &archivo, bool *conocido)
{
    const QString a = archivo.toLower();
    if (conocido) *conocido = true;
    if (a.endsWith(QLatin1String(".csv"))) return Csv;
    if (a.endsWith(QLatin1String(".htm")) || a.endsWith(QLatin1String(".html"))) return Html;
    if (a.endsWith(QLatin1String(".rtf"))) return Rtf;
    if (a.endsWith(QLatin1String(".xlsx"))) return Xlsx;
    if (a.endsWith(QLatin1String(".xls"))) return Xls;
    if (!a.endsWith(QLatin1String(".txt")) && conocido) *conocido = false;
    return Texto;
}

// The entry must match one of filtro() exactly, pattern included. With no match the result is
// Texto and only conocido tells that it is a fallback.
GridExport::Format GridExport::formato_de_filtro(const QString &entrada, bool *conocido)
{
    const QStringList filtros = filtro().split(QStringLiteral(";;"));
    const int i = filtros.indexOf(entrada);
    if (conocido) *conocido = i >= 0;
    return i < 0 ? Texto : Format(i);
}

// Appends rather than replaces: ventas.CSV stays as it is for Csv, while ventas.txt becomes
// ventas.txt.csv.
QString GridExport::con_extension(const QString &archivo, Format f)
{
    const QString ext = QLatin1Char('.') + extension(f);
    if (archivo.endsWith(ext, Qt::CaseInsensitive)) return archivo;
    return archivo + ext;
}

// The one text form of a value, shared by the text formats and by the workbook's text cells. Dates
// run from year to day, so that they also sort as text, and fractions of a second are dropped.
// Null and invalid values give an empty text.
QString GridExport::celda(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    // Shortest digits that read back as the same double, never with an exponent and with a point
    // whatever the locale: 0.1 gives 0.1 and 1e21 gives a 1 with 21 zeros.
    case QMetaType::Double: return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    default: return v.toString();
    }
}

namespace {
// One writer per text format: the header line, then one row at a time, into a sink that
// collects a text or writes a file in packets.
class Salida
{
public:
    // The device is borrowed and must outlive this object. With none, the text just accumulates
    // for texto().
    explicit Salida(QIODevice *f = nullptr) : m_archivo(f) {}
    void operator<<(const QString &t)
    {
        m_texto += t;
        // Packets are cut only between appended pieces, so a character held as a surrogate pair
        // inside one piece is never split before the conversion to UTF-8. What remains below the
        // limit stays here until someone calls vacie(), so a writer to a file must end with it.
        if (m_archivo && m_texto.size() > 65536) vacie();
    }
    // False once any packet failed to go out whole; later packets are not tried.
    bool vacie()
    {
        if (!m_archivo) return true;
        const QByteArray b = m_texto.toUtf8();
        m_texto.clear();
        // A short write counts as a failure, and m_bien never returns to true, so the result of
        // the last call speaks for the whole output.
        if (m_bien) m_bien = m_archivo->write(b) == b.size();
        return m_bien;
    }
    QString texto() const { return m_texto; }

private:
    QIODevice *m_archivo;
    QString m_texto;
    bool m_bien = true;
};

// A writer may keep state from inicio for the rows that follow, as the RTF one does with its
// column count, so each output needs a new one.
class Escritor
{
public:
    virtual ~Escritor() = default;
    virtual void inicio(Salida &o, const QString &titulo, const QStringList &headers) = 0;
    virtual void fila(Salida &o, const QVariantList &valores) = 0;
    virtual void fin(Salida &o) {}
};

// Tabs and line ends would break the column and row layout of the tabbed text, so they become
// spaces. The \r\n pair goes first so that it leaves one space and not two.
QString limpio(QString s)
{
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return s;
}

class EscritorTexto : public Escritor
{
public:
    void inicio(Salida &o, const QString &, const QStringList &headers) override
    {
        QStringList h;
        for (const QString &c : headers) h << limpio(c);
        o << h.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    void fila(Salida &o, const QVariantList &r) override
    {
        QStringList l;
        for (const QVariant &v : r) l << limpio(GridExport::celda(v));
        o << l.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
};

// Quotes a field only when a comma, a quote, a line end or an outer space requires it, and doubles
// the quotes inside: a,"b" becomes "a,""b""". Line ends survive within the quotes, unlike in the
// tabbed text.
QString campo_csv(const QString &s)
{
    if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n')) ||
        s.contains(QLatin1Char('\r')) || s.startsWith(QLatin1Char(' ')) || s.endsWith(QLatin1Char(' '))) {
        QString q = s;
        q.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + q + QLatin1Char('"');
    }
    return s;
}

class EscritorCsv : public Escritor
{
public:
    void inicio(Salida &o, const QString &, const QStringList &headers) override
    {
        QStringList h;
        for (const QString &c : headers) h << campo_csv(c);
        o << h.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    void fila(Salida &o, const QVariantList &r) override
    {
        QStringList l;
        for (const QVariant &v : r) l << campo_csv(GridExport::celda(v));
        o << l.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
};

// Decides which values are right-aligned in HTML and which become true number cells in a workbook.
// A type added here changes both.
bool numerico(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Float;
}

class EscritorHtml : public Escritor
{
public:
    void inicio(Salida &o, const QString &titulo, const QStringList &headers) override
    {
        // The declared charset has to agree with Salida, which encodes the packets as UTF-8. This
        // is the only format that uses the title.
        QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + titulo.toHtmlEscaped() +
                      QStringLiteral("</title></head>\n<body>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<tr>");
        for (const QString &c : headers) out += QStringLiteral("<th>") + c.toHtmlEscaped() + QStringLiteral("</th>");
        o << out + QStringLiteral("</tr>\n");
    }
    void fila(Salida &o, const QVariantList &r) override
    {
        QString out = QStringLiteral("<tr>");
        for (const QVariant &v : r)
            out += (numerico(v) ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>")) +
                   GridExport::celda(v).toHtmlEscaped() + QStringLiteral("</td>");
        o << out + QStringLiteral("</tr>\n");
    }
    void fin(Salida &o) override { o << QStringLiteral("</table>\n</body></html>\n"); }
};

// Escapes a cell for RTF, leaving pure ASCII. Backslash and braces are syntax there and take a
// backslash. A line feed becomes \line and a carriage return is dropped, so \r\n gives a single
// break.
QString rtf_texto(const QString &s)
{
    QString o;
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            o += QLatin1Char('\\');
            o += c;
        } else if (u == '\n') {
            o += QStringLiteral("\\line ");
        } else if (u == '\r') {
        } else if (u < 0x80) {
            o += c;
        } else {
            o += QStringLiteral("\\u%1?").arg(qint16(u));
        }
    }
    return o;
}

class EscritorRtf : public Escritor
{
public:
    void inicio(Salida &o, const QString &, const QStringList &headers) override
    {
        // The header count fixes the table's width for every later row, so inicio must run before
        // fila.
        n = int(headers.size());
        o << QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs18\n");
        linea(o, headers, true);
    }
    void fila(Salida &o, const QVariantList &r) override
    {
        QStringList l;
        // A row shorter than the headers is filled with empty cells below, to match the n cell
        // edges that linea declares.
        for (const QVariant &v : r) l << GridExport::celda(v);
        while (l.size() < n) l << QString();
        linea(o, l, false);
    }
    void fin(Salida &o) override { o << QStringLiteral("}\n"); }

private:
    int n = 0;
    // An RTF row declares its cells before their contents. Each \cellx is the right edge of a cell
    // measured from the left, not its width, hence the multiples: three columns end at 1800, 3600
    // and 5400 twips, 1.25 inches each.
    void linea(Salida &o, const QStringList &celdas, bool negrita)
    {
        QString out = QStringLiteral("\\trowd\\trgaph70");
        for (int i = 1; i <= n; ++i)
            out += QStringLiteral("\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\clbrdrl\\brdrs\\clbrdrr\\brdrs\\cellx%1").arg(i * 1800);
        out += QLatin1Char('\n');
        for (const QString &c : celdas)
            out += QStringLiteral("\\pard\\intbl ") + (negrita ? QStringLiteral("{\\b ") : QStringLiteral("{")) + rtf_texto(c) +
                   QStringLiteral("}\\cell\n");
        o << out + QStringLiteral("\\row\n");
    }
};

std::unique_ptr<Escritor> escritor(GridExport::Format f)
{
    switch (f) {
    case GridExport::Csv: return std::make_unique<EscritorCsv>();
    case GridExport::Html: return std::make_unique<EscritorHtml>();
    case GridExport::Rtf: return std::make_unique<EscritorRtf>();
    default: return std::make_unique<EscritorTexto>();
    }
}

// Same writers as for a file, but with no device and no byte order mark.
QString en_texto(const GridData &d, GridExport::Format f)
{
    Salida o;
    auto e = escritor(f);
    e->inicio(o, d.titulo, d.headers);
    for (const QVariantList &r : d.rows) e->fila(o, r);
    e->fin(o);
    return o.texto();
}

// The function returned refers to d without copying it, so d must outlive it. The position is
// shared between copies of the function: a copy goes on where the other stopped instead of
// starting again.
GridExport::Siguiente filas_de(const GridData &d)
{
    auto i = std::make_shared<qsizetype>(0);
    return [&d, i](QVariantList &fila) {
        if (*i >= d.rows.size()) return false;
        fila = d.rows.at((*i)++);
        return true;
    };
}

QString no_escrito(const QString &archivo) { return QStringLiteral("No se pudo escribir el archivo ") + archivo; }

// Looks at the disk after the failure: a file still at the target is the previous one, since both
// paths replace it only as their last step.
QString motivo(const QString &archivo)
{
    return QFileInfo::exists(archivo) ? QStringLiteral(" (¿disco lleno?); el archivo anterior se conserva sin cambios.")
                                      : QStringLiteral(" (¿disco lleno?).");
}

bool escriba_texto(const QString &archivo, GridExport::Format f, const QString &titulo, const QStringList &headers,
                   const GridExport::Siguiente &siguiente, QString *error)
{
    // The rows go to a temporary file beside the target, which replaces it only once all is written:
    // a full disk or a failed write leaves the previous file as it was.
    QSaveFile file(archivo);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = no_escrito(archivo);
        return false;
    }
    // The mark tells readers of plain text and CSV that the bytes are UTF-8. HTML declares its
    // charset and RTF is all ASCII, so they go without. It is written straight to the file, before
    // the Salida exists, to be sure it comes first.
    if (f == GridExport::Texto || f == GridExport::Csv) file.write("\xEF\xBB\xBF");
    Salida o(&file);
    auto e = escritor(f);
    e->inicio(o, titulo, headers);
    QVariantList fila;
    while (siguiente(fila)) e->fila(o, fila);
    e->fin(o);
    // vacie() sends the last packet and must come before commit(), which renames the temporary
    // file over the target. If either fails, the QSaveFile is destroyed uncommitted and discards
    // what was written.
    if (!o.vacie() || !file.commit()) {
        if (error) *error = no_escrito(archivo) + motivo(archivo);
        return false;
    }
    return true;
}

// The functions of libxlsxwriter, loaded on the first workbook.
struct FuncionesXlsx
{
    // The types are taken from the library's header, so a pointer always has the signature it was
    // compiled against.
    decltype(&::workbook_new_opt) workbook_new_opt = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::workbook_add_format) workbook_add_format = nullptr;
    decltype(&::format_set_bold) format_set_bold = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::worksheet_write_number) worksheet_write_number = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
};

BibliotecaDiferida g_libxlsx(VELMORA_SONAME_XLSXWRITER);

// Gives the table only if every function was found; the && chain stops at the first one missing.
// On null the reason is in g_libxlsx.error().
const FuncionesXlsx *xlsx()
{
    static FuncionesXlsx x;
    const bool lista = g_libxlsx.cargue([] {
        return g_libxlsx.tome(x.workbook_new_opt, "workbook_new_opt") &&
               g_libxlsx.tome(x.workbook_add_worksheet, "workbook_add_worksheet") &&
               g_libxlsx.tome(x.workbook_add_format, "workbook_add_format") &&
               g_libxlsx.tome(x.format_set_bold, "format_set_bold") &&
               g_libxlsx.tome(x.worksheet_write_string, "worksheet_write_string") &&
               g_libxlsx.tome(x.worksheet_write_number, "worksheet_write_number") &&
               g_libxlsx.tome(x.workbook_close, "workbook_close");
    });
    return lista ? &x : nullptr;
}

// The workbook library prints its own diagnostics ("[ERROR][…packager.c…]") on standard error:
// while it works they go to a file of their own and from there to the error log, never to the
// person's screen or a batch run's output.
class DiagnosticosAlLog
{
public:
    DiagnosticosAlLog()
    {
        // Text already buffered belongs to the real standard error, so it goes out before the
        // descriptor is switched.
        std::fflush(stderr);
        m_archivo = std::tmpfile();
        if (!m_archivo) return;
        m_guardado = ::dup(STDERR_FILENO);
        // The switch is made on the descriptor, so it holds for the whole process while this
        // object lives. If it fails, m_guardado returns to -1 and standard error stays where it
        // was.
        if (m_guardado < 0 || ::dup2(::fileno(m_archivo), STDERR_FILENO) < 0) {
            if (m_guardado >= 0) ::close(m_guardado);
            m_guardado = -1;
        }
    }
    ~DiagnosticosAlLog()
    {
        if (!m_archivo) return;
        // The library's last lines may still be in the buffer; they must reach the file before the
        // descriptor is given back.
        std::fflush(stderr);
        if (m_guardado >= 0) {
            ::dup2(m_guardado, STDERR_FILENO);
            ::close(m_guardado);
        }
        // The duplicated descriptor shares its file position, which the diagnostics left at the
        // end. The reading below stops at about 64 KiB, so a flood of messages cannot fill the
        // log.
        std::rewind(m_archivo);
        QByteArray texto;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, m_archivo)) > 0 && texto.size() < (1 << 16)) texto.append(buf, qsizetype(n));
        std::fclose(m_archivo);
        for (const QByteArray &linea : texto.split('\n'))
            if (!linea.trimmed().isEmpty()) ErrorLog::append(QStringLiteral("xlsx: ") + QString::fromLocal8Bit(linea.trimmed()));
    }
    DiagnosticosAlLog(const DiagnosticosAlLog &) = delete;
    DiagnosticosAlLog &operator=(const DiagnosticosAlLog &) = delete;

private:
    std::FILE *m_archivo = nullptr;
    int m_guardado = -1;
};

// Writes headers in row 0 and data from row 1. error may be null, and is set only on failure.
bool escriba_xlsx(const QString &archivo, const QStringList &headers, const GridExport::Siguiente &siguiente, const QString &hoja,
                  QString *error)
{
    const FuncionesXlsx *x = xlsx();
    if (!x) {
        if (error) *error = no_escrito(archivo) + QStringLiteral(": ") + g_libxlsx.error();
        return false;
    }
    // The workbook is written under a temporary name beside the target and renamed over it
    // only once closed whole, so a failed export leaves the previous file as it was.
    const QFileInfo destino(archivo);
    // Being in the target's own directory keeps the final rename within one file system. For
    // ventas.xlsx the name is .ventas.xlsx. plus six characters chosen by Qt.
    QTemporaryFile temporal(destino.absolutePath() + QStringLiteral("/.") + destino.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporal.open()) {
        if (error) *error = no_escrito(archivo);
        return false;
    }
    // The library opens the file itself by name. The object stays alive for its name and its
    // clean-up: on an early return its destructor removes the unfinished file.
    temporal.close();
    const QByteArray ruta = QFile::encodeName(temporal.fileName());
    // Rows go out in order, so the workbook keeps only the current one in memory.
    const DiagnosticosAlLog diagnosticos;
    lxw_workbook_options opciones{};
    opciones.constant_memory = LXW_TRUE;
    lxw_workbook *wb = x->workbook_new_opt(ruta.constData(), &opciones);
    if (!wb) {
        if (error) *error = no_escrito(archivo);
        return false;
    }
    const QByteArray nombreHoja = hoja.toUtf8();
    // With a null name the library numbers the sheet itself.
    lxw_worksheet *ws = x->workbook_add_worksheet(wb, hoja.isEmpty() ? nullptr : nombreHoja.constData());
    lxw_format *negrita = x->workbook_add_format(wb);
    x->format_set_bold(negrita);
    for (int c = 0; c < headers.size(); ++c)
        x->worksheet_write_string(ws, 0, lxw_col_t(c), headers[c].toUtf8().constData(), negrita);
    QVariantList fila;
    lxw_row_t r = 1;
    while (siguiente(fila)) {
        for (int c = 0; c < fila.size(); ++c) {
            const QVariant &v = fila[c];
            // Nothing is written for a null, so the cell stays truly empty. Other values go as
            // numbers, which the spreadsheet can add up, or as the text celda gives: a date
            // arrives as text such as 2024/03/05.
            if (!v.isValid() || v.isNull()) continue;
            if (numerico(v))
                x->worksheet_write_number(ws, r, lxw_col_t(c), v.toDouble(), nullptr);
            else
                x->worksheet_write_string(ws, r, lxw_col_t(c), GridExport::celda(v).toUtf8().constData(), nullptr);
        }
        ++r;
    }
    // Closing assembles the file and frees the workbook with its sheet and format, so none of the
    // three may be used afterwards.
    const lxw_error e = x->workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        if (error) *error = no_escrito(archivo) + motivo(archivo);
        return false;
    }
    // std::rename replaces an existing target in one step, where QFile::rename would refuse to.
    if (std::rename(ruta.constData(), QFile::encodeName(archivo).constData()) != 0) {
        if (error) *error = no_escrito(archivo);
        return false;
    }
    // The workbook's file was created private; it takes the permissions of an ordinary new file.
    QFile::setPermissions(archivo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}
} // namespace

QString GridExport::texto(const GridData &d) { return en_texto(d, Texto); }
QString GridExport::csv(const GridData &d) { return en_texto(d, Csv); }
QString GridExport::html(const GridData &d) { return en_texto(d, Html); }
QString GridExport::rtf(const GridData &d) { return en_texto(d, Rtf); }

// Both workbook formats take the same writer, which uses hoja and not the title; the text formats
// do the reverse. siguiente is consumed, so a second export needs a new one.
bool GridExport::escriba(const QString &titulo, const QStringList &headers, const Siguiente &siguiente, const QString &archivo,
                         Format f, QString *error, const QString &hoja)
{
    if (archivo.trimmed().isEmpty()) {
        if (error) *error = QStringLiteral("No se indicó el archivo de salida.");
        return false;
    }
    if (f == Xlsx || f == Xls) return escriba_xlsx(archivo, headers, siguiente, hoja, error);
    return escriba_texto(archivo, f, titulo, headers, siguiente, error);
}

// filas_de only refers to d, which is enough here because the rows are used up before this call
// returns.
bool GridExport::escriba(const GridData &d, const QString &archivo, Format f, QString *error)
{
    return escriba(d.titulo, d.headers, filas_de(d), archivo, f, error);
}
