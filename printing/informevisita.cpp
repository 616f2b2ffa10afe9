/*
 * Reads the support events of one day from the database and turns them into a printed banded
 * report or into a file. Both ways start from eventos() and stop with the same notice when the day
 * has no rows. For printing, imprima() adds a combined text column and the count of pending
 * events, then draws the rows with the layout plantilla() gives. For a file, escriba() takes the
 * format from the dialog filter and writes the columns in the order of columnas_exportadas(). The
 * row maps are read by upper-case column names, and these keys tie the query, the layout and the
 * export together.
 */
#include "printing/informevisita.h"

#include "platform/apppath.h"
#include "platform/canvas.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/fbquery.h"

#include <QFile>

QList<QVariantMap> InformeVisita::eventos(const QDate &fecha) const
{
    // The joins are inner: an event without its adviser, module or option row is left out, and so
    // is one whose option belongs to another module.
    return m_conn.selectMaps(
        QStringLiteral("select ases_nombre,sopo_id, sopo_fecha, sopo_hora, modu_nombre, opci_nombre, sopo_tema, "
                       "sopo_explicacion, sopo_respuesta, sopo_estado, sopo_pendiente from soporte s, asesores a, "
                       "modulos m, opciones o where a.ases_id = s.ases_id and m.modu_id = s.sopo_modulo and "
                       "o.opci_id = s.sopo_opcion and m.modu_id = o.modu_id and sopo_fecha = ? order by sopo_hora"),
        {fecha});
}

ReporteBandas InformeVisita::plantilla(const QString &carpeta)
{
    QFile f(AppPath::join(carpeta, QStringLiteral("\\soporte.json")));
    // An empty folder, a file that cannot be opened and a file that yields no columns all end in
    // the built-in layout below. The text left in error is not shown.
    if (!carpeta.isEmpty() && f.open(QIODevice::ReadOnly)) {
        QString error;
        ReporteBandas r = ReporteBandas::desde_json(f.readAll(), &error);
        if (!r.columnas.isEmpty()) return r;
    }
    // The names in braces are filled from the parameters imprima() inserts, which a template read
    // from the file receives as well.
    ReporteBandas r;
    r.titulo = QStringLiteral("{Compania}");
    r.subtitulos = {QStringLiteral("Informe de visita {Fecha}")};
    r.grupo = QStringLiteral("ASES_NOMBRE");
    r.titulo_grupo = QStringLiteral("Asesor: ");
    // DETALLE is no column of the query: imprima() adds it to each row before drawing.
    r.columnas = {
        {QStringLiteral("Hora"), QStringLiteral("SOPO_HORA"), 0.7, false, -1, false, false},
        {QStringLiteral("Módulo"), QStringLiteral("MODU_NOMBRE"), 1.0, false, -1, false, false},
        {QStringLiteral("Opción"), QStringLiteral("OPCI_NOMBRE"), 1.2, false, -1, false, true},
        {QStringLiteral("Tema"), QStringLiteral("SOPO_TEMA"), 1.3, false, -1, false, true},
        {QStringLiteral("Diagnóstico / Respuesta"), QStringLiteral("DETALLE"), 2.5, false, -1, false, true},
        {QStringLiteral("Est."), QStringLiteral("SOPO_ESTADO"), 0.4, false, -1, false, false},
    };
    r.pie = QStringLiteral("Eventos pendientes: {Pendientes}");
    return r;
}

bool InformeVisita::imprima(const QDate &fecha, const QString &carpeta, const QString &compania)
{
    QList<QVariantMap> filas = eventos(fecha);
    if (filas.isEmpty()) {
        dialogs().info(sin_datos());
        return false;
    }
    int pendientes = 0;
    // The rows are taken by reference because the combined text has to be stored in the same maps
    // the report draws later.
    for (QVariantMap &f : filas) {
        QString d = f.value(QStringLiteral("SOPO_EXPLICACION")).toString();
        const QString r = f.value(QStringLiteral("SOPO_RESPUESTA")).toString();
        const QString p = f.value(QStringLiteral("SOPO_PENDIENTE")).toString();
        // An empty answer or pending note brings no separator. With "No imprime", "Cable suelto"
        // and "Comprar papel" the cell reads "No imprime / Cable suelto / Pendiente cliente:
        // Comprar papel".
        if (!r.isEmpty()) d += QStringLiteral(" / ") + r;
        if (!p.isEmpty()) d += QStringLiteral(" / Pendiente cliente: ") + p;
        f.insert(QStringLiteral("DETALLE"), d);
        // The comparison counts as 1 or 0, so states P, blank and P give 2.
        pendientes += f.value(QStringLiteral("SOPO_ESTADO")).toString() == QLatin1String("P");
    }
    ReporteBandas rep = plantilla(carpeta);
    rep.parametros.insert(QStringLiteral("Compania"), compania);
    rep.parametros.insert(QStringLiteral("Fecha"), fecha.toString(QStringLiteral("yyyy/MM/dd")));
    rep.parametros.insert(QStringLiteral("Pendientes"), QString::number(pendientes));
    // A fresh system drops what an earlier print left; it stays in the member so that sistema()
    // can be asked about this print afterwards.
    m_sistema = SistemaReporte();
    m_sistema.destino_predeterminado = SistemaReporte::Impresora;
    m_sistema.titulo_trabajo = QStringLiteral("Informe de visita");
    m_sistema.renderizadores = {{QStringLiteral("Plain Text (TXT)"), QStringLiteral("*.txt")},
                                {QStringLiteral("Rich Text Format (RTF)"), QStringLiteral("*.rtf")},
                                {QStringLiteral("Adobe Acrobat (PDF)"), QStringLiteral("*.pdf")}};
    const auto r = m_sistema.ejecute([&](ReportCanvas &c) { rep.dibuje(c, filas); });
    // Fallo shows its message and returns false; a result other than Impreso and Fallo returns
    // false without a message.
    if (r == SistemaReporte::Fallo) dialogs().error(m_sistema.error());
    return r == SistemaReporte::Impreso;
}

QString InformeVisita::nombre_propuesto(const QDate &fecha)
{
    // Month and day go without leading zeros, and there is no extension: the fifth of March gives
    // "Visita3-5", which escriba() completes.
    return QStringLiteral("Visita%1-%2").arg(fecha.month()).arg(fecha.day());
}

QString InformeVisita::filtro_exportacion()
{
    // escriba() reads the extension between "(*" and ")", so an entry added here must keep that
    // form. An extension without a branch there is written as tab-separated text.
    return QStringLiteral("Archivo texto (*.txt);;Valores separados por comas (*.csv);;Archivo HTML (*.htm);;"
                          "Texto con formato (*.rtf);;Libro de Microsoft Excel (*.xls)");
}

QStringList InformeVisita::columnas_exportadas()
{
    // Each name serves both as a heading in the file and as the key into the row maps, so it must
    // match a column of eventos().
    return {QStringLiteral("SOPO_ID"), QStringLiteral("SOPO_FECHA"), QStringLiteral("SOPO_HORA"), QStringLiteral("MODU_NOMBRE"),
            QStringLiteral("OPCI_NOMBRE"), QStringLiteral("SOPO_TEMA"), QStringLiteral("SOPO_EXPLICACION"),
            QStringLiteral("SOPO_RESPUESTA"), QStringLiteral("SOPO_ESTADO"), QStringLiteral("SOPO_PENDIENTE"),
            QStringLiteral("ASES_NOMBRE")};
}

bool InformeVisita::exporte(const QDate &fecha, const QString &archivo, const QString &filtro)
{
    const auto filas = eventos(fecha);
    if (filas.isEmpty()) {
        dialogs().info(sin_datos());
        return false;
    }
    return escriba(filas, archivo, filtro);
}

bool InformeVisita::escriba(const QList<QVariantMap> &filas, const QString &archivo, const QString &filtro)
{
    QString ext = QStringLiteral(".txt");
    // From "Archivo HTML (*.htm)" this takes ".htm", the text after the asterisk. A filter without
    // that form leaves the default ".txt".
    const int a = filtro.lastIndexOf(QLatin1String("(*")), b = filtro.lastIndexOf(QLatin1Char(')'));
    if (a >= 0 && b > a) ext = filtro.mid(a + 2, b - a - 2);
    QString nombre = archivo;
    // The filter decides the format, not the typed name: "visita.csv" with the HTML filter becomes
    // "visita.csv.htm".
    if (!nombre.endsWith(ext, Qt::CaseInsensitive)) nombre += ext;
    const QStringList cols = columnas_exportadas();
    auto celda = [](const QVariantMap &f, const QString &c) { return ReporteBandas::valor(f.value(c), -1); };
    QByteArray out;
    if (ext == QLatin1String(".csv")) {
        out += cols.join(QLatin1Char(',')).toUtf8() + "\r\n";
        for (const auto &f : filas) {
            QStringList v;
            // Every cell is quoted and its inner quotes doubled, so commas and line breaks in an
            // event text stay inside the cell: 5" becomes "5""".
            for (const auto &c : cols) v << QLatin1Char('"') + celda(f, c).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
            out += v.join(QLatin1Char(',')).toUtf8() + "\r\n";
        }
    } else if (ext == QLatin1String(".htm") || ext == QLatin1String(".xls")) {
        // The spreadsheet form is an HTML table, which spreadsheets open as a workbook.
        out += "<html><head><meta charset=\"utf-8\"></head><body><table border=\"1\"><tr>";
        // Headings and cells are escaped, since a < or & in an event text would otherwise be read
        // as markup.
        for (const auto &c : cols) out += "<th>" + c.toHtmlEscaped().toUtf8() + "</th>";
        out += "</tr>\r\n";
        for (const auto &f : filas) {
            out += "<tr>";
            for (const auto &c : cols) out += "<td>" + celda(f, c).toHtmlEscaped().toUtf8() + "</td>";
            out += "</tr>\r\n";
        }
        out += "</table></body></html>\r\n";
    } else if (ext == QLatin1String(".rtf")) {
        out += "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs18\r\n";
        auto esc = [](const QString &s) {
            QByteArray t;
            for (QChar ch : s) {
                const ushort u = ch.unicode();
                if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}')) t += '\\', t += char(u);
                else if (ch == QLatin1Char('\n')) t += "\\line ";
                else if (u < 128) t += char(u);
                else t += "\\u" + QByteArray::number(short(u)) + '?';
            }
            return t;
        };
        out += esc(cols.join(QLatin1Char('\t'))) + "\\par\r\n";
        for (const auto &f : filas) {
            QStringList v;
            for (const auto &c : cols) v << celda(f, c);
            out += esc(v.join(QLatin1Char('\t'))) + "\\par\r\n";
        }
        out += "}\r\n";
    } else {
        out += cols.join(QLatin1Char('\t')).toUtf8() + "\r\n";
        for (const auto &f : filas) {
            QStringList v;
            // A line break inside a cell would split the row over two lines of the file, so it
            // becomes a blank.
            for (const auto &c : cols) v << celda(f, c).replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
            out += v.join(QLatin1Char('\t')).toUtf8() + "\r\n";
        }
    }
    QFile file(nombre);
    // The content is complete before the file is opened, and a short write counts as a failure
    // just like a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size()) {
        dialogs().error(QStringLiteral("No se pudo escribir ") + nombre);
        return false;
    }
    return true;
}
