#include "platform/gridexport.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <xlsxwriter.h>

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
    }
    return QStringLiteral("txt");
}

GridExport::Format GridExport::formato_de(const QString &archivo, bool *conocido)
{
    const QString a = archivo.toLower();
    if (conocido) *conocido = true;
    if (a.endsWith(QLatin1String(".csv"))) return Csv;
    if (a.endsWith(QLatin1String(".htm")) || a.endsWith(QLatin1String(".html"))) return Html;
    if (a.endsWith(QLatin1String(".rtf"))) return Rtf;
    if (a.endsWith(QLatin1String(".xlsx")) || a.endsWith(QLatin1String(".xls"))) return Xlsx;
    if (!a.endsWith(QLatin1String(".txt")) && conocido) *conocido = false;
    return Texto;
}

GridExport::Format GridExport::formato_de_filtro(const QString &entrada, bool *conocido)
{
    const QStringList filtros = filtro().split(QStringLiteral(";;"));
    const int i = filtros.indexOf(entrada);
    if (conocido) *conocido = i >= 0;
    return i < 0 ? Texto : Format(i);
}

QString GridExport::con_extension(const QString &archivo, Format f)
{
    const QString ext = QLatin1Char('.') + extension(f);
    if (archivo.endsWith(ext, Qt::CaseInsensitive)) return archivo;
    return archivo + ext;
}

QString GridExport::celda(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Double: return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    default: return v.toString();
    }
}

QString GridExport::texto(const GridData &d)
{
    auto limpio = [](QString s) {
        s.replace(QLatin1Char('\t'), QLatin1Char(' '));
        s.replace(QLatin1String("\r\n"), QLatin1String(" "));
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
        s.replace(QLatin1Char('\r'), QLatin1Char(' '));
        return s;
    };
    QString out;
    QStringList h;
    for (const QString &c : d.headers) h << limpio(c);
    out += h.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    for (const QVariantList &r : d.rows) {
        QStringList l;
        for (const QVariant &v : r) l << limpio(celda(v));
        out += l.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    return out;
}

QString GridExport::csv(const GridData &d)
{
    auto campo = [](const QString &s) {
        if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n')) ||
            s.contains(QLatin1Char('\r')) || s.startsWith(QLatin1Char(' ')) || s.endsWith(QLatin1Char(' '))) {
            QString q = s;
            q.replace(QLatin1String("\""), QLatin1String("\"\""));
            return QLatin1Char('"') + q + QLatin1Char('"');
        }
        return s;
    };
    QString out;
    QStringList h;
    for (const QString &c : d.headers) h << campo(c);
    out += h.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const QVariantList &r : d.rows) {
        QStringList l;
        for (const QVariant &v : r) l << campo(celda(v));
        out += l.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return out;
}

QString GridExport::html(const GridData &d)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + d.titulo.toHtmlEscaped() +
                  QStringLiteral("</title></head>\n<body>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<tr>");
    for (const QString &c : d.headers) out += QStringLiteral("<th>") + c.toHtmlEscaped() + QStringLiteral("</th>");
    out += QStringLiteral("</tr>\n");
    for (const QVariantList &r : d.rows) {
        out += QStringLiteral("<tr>");
        for (const QVariant &v : r) {
            const bool num = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong;
            out += (num ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>")) + celda(v).toHtmlEscaped() +
                   QStringLiteral("</td>");
        }
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</table>\n</body></html>\n");
    return out;
}

namespace {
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
} // namespace

QString GridExport::rtf(const GridData &d)
{
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs18\n");
    const int n = int(d.headers.size());
    auto fila = [&](const QStringList &celdas, bool negrita) {
        out += QStringLiteral("\\trowd\\trgaph70");
        for (int i = 1; i <= n; ++i) out += QStringLiteral("\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\clbrdrl\\brdrs\\clbrdrr\\brdrs\\cellx%1").arg(i * 1800);
        out += QLatin1Char('\n');
        for (const QString &c : celdas)
            out += QStringLiteral("\\pard\\intbl ") + (negrita ? QStringLiteral("{\\b ") : QStringLiteral("{")) + rtf_texto(c) +
                   QStringLiteral("}\\cell\n");
        out += QStringLiteral("\\row\n");
    };
    fila(d.headers, true);
    for (const QVariantList &r : d.rows) {
        QStringList l;
        for (const QVariant &v : r) l << celda(v);
        while (l.size() < n) l << QString();
        fila(l, false);
    }
    out += QStringLiteral("}\n");
    return out;
}

namespace {
bool escriba_texto(const QString &archivo, const QString &contenido, bool bom, QString *error)
{
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error) *error = QStringLiteral("No se pudo escribir el archivo ") + archivo;
        return false;
    }
    if (bom) f.write("\xEF\xBB\xBF");
    f.write(contenido.toUtf8());
    return true;
}

bool escriba_xlsx(const GridData &d, const QString &archivo, QString *error)
{
    const QByteArray ruta = QFile::encodeName(archivo);
    lxw_workbook *wb = workbook_new(ruta.constData());
    if (!wb) {
        if (error) *error = QStringLiteral("No se pudo escribir el archivo ") + archivo;
        return false;
    }
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    lxw_format *negrita = workbook_add_format(wb);
    format_set_bold(negrita);
    for (int c = 0; c < d.headers.size(); ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), d.headers[c].toUtf8().constData(), negrita);
    for (int r = 0; r < d.rows.size(); ++r) {
        const QVariantList &fila = d.rows[r];
        for (int c = 0; c < fila.size(); ++c) {
            const QVariant &v = fila[c];
            if (!v.isValid() || v.isNull()) continue;
            const int t = v.typeId();
            if (t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Float)
                worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(c), v.toDouble(), nullptr);
            else
                worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), GridExport::celda(v).toUtf8().constData(), nullptr);
        }
    }
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        if (error) *error = QStringLiteral("No se pudo escribir el archivo ") + archivo + QStringLiteral(": ") +
                            QString::fromLatin1(lxw_strerror(e));
        return false;
    }
    return true;
}
} // namespace

bool GridExport::escriba(const GridData &d, const QString &archivo, Format f, QString *error)
{
    switch (f) {
    case Texto: return escriba_texto(archivo, texto(d), true, error);
    case Csv: return escriba_texto(archivo, csv(d), true, error);
    case Html: return escriba_texto(archivo, html(d), false, error);
    case Rtf: return escriba_texto(archivo, rtf(d), false, error);
    case Xlsx: return escriba_xlsx(d, archivo, error);
    }
    return false;
}
