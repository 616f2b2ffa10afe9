/*
 * Turns a PDF form into a list of field and value pairs. importe() asks for the file, convierta()
 * has pdftotext write its text, lineas_de() splits that into lines and lea() picks the values by
 * line number and by markers inside the line. The pairs reach the caller's `ponga` only after the
 * whole text has been read and a NIT found, so a failure on the way sets no field.
 */
#include "parties/leerut.h"
#include "platform/dberror.h"
#include "platform/dialogservice.h"
#include "platform/terminacion.h"

#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QStandardPaths>

namespace {
QString sin_blancos(QString s)
{
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('\t'));
    return s;
}

QString colapse(QString s)
{
    // Each pass halves a run of spaces, rounding up, so three passes bring up to eight down to
    // one: 8, 4, 2, 1. Nine go 5, 3, 2 and stay double.
    for (int i = 0; i < 3; ++i) s.replace(QStringLiteral("  "), QStringLiteral(" "));
    return s;
}

QString digitos(const QString &s)
{
    QString d;
    for (QChar c : s)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d.append(c);
    return d;
}

// Characters from position a to b (1-based, inclusive); nothing when the range is empty.
QString tramo(const QString &s, int a, int b)
{
    if (a < 1) a = 1;
    // A marker that was not found makes the callers pass b = -1. Without this test mid() could get
    // a length of -1, which means everything to the end.
    if (b < a) return QString();
    return s.mid(a - 1, b - a + 1);
}
} // namespace

LectorRut::Campos LectorRut::lea(const QStringList &L, Campos *leidos)
{
    Campos c;
    // value() gives an empty string for a line that does not exist, where indexing would go out of
    // range.
    auto linea = [&L](int n) { return L.value(n - 1); };
    auto exija = [&](int n, const char *mensaje) {
        if (L.size() < n) {
            if (leidos) *leidos = c;
            throw AppError(QString::fromUtf8(mensaje));
        }
    };

    exija(7, "No se encontró el campo NIT");
    QString id = sin_blancos(linea(7));
    // The number is what stands before the first "Impuestos" once blanks are gone, and its last
    // character is the check digit: "8001234567Impuestos" gives TERC_DV 7 and TERC_NIT 800123456.
    // Without the marker both are empty.
    const int m = id.indexOf(QStringLiteral("Impuestos"));
    id = (m < 0 ? QString() : id.left(m)).trimmed();
    c.append({QStringLiteral("TERC_DV"), id.right(1)});
    // importe() checks the NIT by its position, so this must remain the second pair.
    c.append({QStringLiteral("TERC_NIT"), id.left(id.size() - 1)});

    exija(13, "No se encontró el tipo de persona");
    // Only a lone "1" in the last two characters means a company: " 1" gives "J", while "11" and "
    // 2" give "N".
    const bool juridica = linea(13).right(2).trimmed() == QLatin1String("1");
    c.append({QStringLiteral("TERC_TIPOID"), juridica ? QStringLiteral("J") : QStringLiteral("N")});

    auto municipio = [&](int n) {
        // The digits of the whole line are joined first: "169 Norte 11 001" becomes 16911001,
        // whose last five (11001) are the city and first three (169) the country.
        const QString d = digitos(linea(n));
        c.append({QStringLiteral("CIUD_COD"), d.right(5)});
        c.append({QStringLiteral("PAIS_ID"), d.left(3)});
    };
    // The 23 characters are skipped in the line as printed, before its blanks are removed; a
    // shorter line gives an empty address.
    auto correo = [&](int n) { c.append({QStringLiteral("TERC_EMAIL"), sin_blancos(linea(n).mid(23))}); };
    auto telefonos = [&](int n) {
        const QString t = sin_blancos(linea(n));
        // Adding 1 makes the positions 1-based and turns "not found" into 0. The label "Teléfono1"
        // has nine characters, so t1 + 9 is the first one after it. With fifteen characters, then
        // "110111" and "44.Teléfono1", p1 is 22 and the postal code is characters 16 to 21.
        const int p1 = t.indexOf(QStringLiteral("44.Teléfono1")) + 1;
        const int t1 = t.indexOf(QStringLiteral("Teléfono1")) + 1;
        const int p2 = t.indexOf(QStringLiteral("45.Teléfono2")) + 1;
        const int t2 = t.indexOf(QStringLiteral("Teléfono2")) + 1;
        c.append({QStringLiteral("TERC_ZONAPOSTAL"), tramo(t, 16, p1 - 1)});
        c.append({QStringLiteral("TERC_TEL"), tramo(t, t1 + 9, p2 - 1)});
        c.append({QStringLiteral("TERC_CEL"), tramo(t, t2 + 9, int(t.size()))});
    };

    if (!juridica) {
        exija(21, "No se encontraron apellidos y nombres");
        const QStringList w = linea(21).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        static const char *const partes[] = {"TERC_APELLIDO1", "TERC_APELLIDO2", "TERC_NOMBRE1", "TERC_NOMBRE2"};
        // A person without a second surname or a second name has fewer words: those found are kept.
        for (int i = 0; i < 4 && i < w.size(); ++i) c.append({QLatin1String(partes[i]), w[i]});
        exija(31, "No se encontro el código de municipio");
        municipio(31);
        exija(35, "No se encontró la dirección");
        c.append({QStringLiteral("TERC_DIR"), colapse(linea(35)).trimmed()});
        exija(37, "Línea fuera de rango");
        correo(37);
        exija(39, "Línea fuera de rango");
        telefonos(39);
    } else {
        // From the town on, a company's lines come two earlier than a person's: 29, 33, 35 and 37
        // against 31, 35, 37 and 39.
        exija(21, "No se encontró la razón social");
        c.append({QStringLiteral("TERC_NOM"), linea(21).trimmed()});
        exija(29, "No se encontro el código de municipio");
        municipio(29);
        exija(33, "No se encontró la dirección");
        c.append({QStringLiteral("TERC_DIR"), colapse(linea(33)).trimmed()});
        exija(35, "Línea fuera de rango");
        correo(35);
        exija(37, "Línea fuera de rango");
        telefonos(37);
    }
    if (leidos) *leidos = c;
    return c;
}

QStringList LectorRut::argumentos_pdftotext(const QString &pdf, const QString &txt)
{
    // -layout keeps each printed row of the form on one line; Latin-1 as the reader expects.
    return {QStringLiteral("-layout"), QStringLiteral("-nopgbrk"), QStringLiteral("-enc"), QStringLiteral("Latin1"),
            QStringLiteral("--"), pdf, txt};
}

QString LectorRut::convierta(const QString &pdf, const QString &txt, int limite_ms)
{
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (programa.isEmpty()) return QStringLiteral("No se encontró el programa pdftotext.");
    // Success is judged below by whether txt exists, so a file left there earlier would pass for a
    // new one.
    QFile::remove(txt);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Runs in the child process between fork and exec, so it acts on pdftotext and not on this
    // program.
    p.setChildProcessModifier([] { Terminacion::desbloquee_en_hijo(); });
    p.start(programa, argumentos_pdftotext(pdf, txt));
    if (!p.waitForStarted(10000)) return QStringLiteral("No se pudo ejecutar pdftotext: ") + p.errorString();
    if (!p.waitForFinished(limite_ms)) {
        p.kill();
        // Gives the killed process time to end before `p` is destroyed.
        p.waitForFinished(2000);
        return QStringLiteral("pdftotext no terminó a tiempo.");
    }
    if (!QFile::exists(txt))
        return QStringLiteral("No se pudo leer el archivo PDF: ") + QString::fromLocal8Bit(p.readAll()).trimmed();
    return QString();
}

QStringList LectorRut::lineas_de(const QString &txt)
{
    QFile f(txt);
    if (!f.open(QIODevice::ReadOnly)) throw AppError(QStringLiteral("No se encontró el archivo ") + txt);
    // Must match the -enc option of argumentos_pdftotext(); in another encoding accented markers
    // such as "Teléfono1" would not be found.
    QString t = QString::fromLatin1(f.readAll());
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.remove(QChar(0x0c));
    QStringList l = t.split(QLatin1Char('\n'));
    // A text ending in a newline splits into one extra empty element, which lea() would count as a
    // line of the form.
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

bool LectorRut::importe(const std::function<void(const QString &, const QVariant &)> &ponga)
{
    const QString pdf = dialogs().openFileName(QStringLiteral("Lee RUT"), QString(), QString());
    if (pdf.isEmpty()) return false;
    // One import's text never meets another's, nor a file someone placed in a shared folder.
    QTemporaryDir temporal;
    if (!temporal.isValid()) {
        dialogs().error(QStringLiteral("No se pudo crear la carpeta temporal para leer el RUT: ") + temporal.errorString());
        return false;
    }
    const QString txt = temporal.filePath(QStringLiteral("rut.txt"));
    const QString fallo = convierta(pdf, txt);
    if (!fallo.isEmpty()) {
        dialogs().error(fallo);
        return false;
    }
    Campos campos;
    try {
        campos = lea(lineas_de(txt));
    } catch (const AppError &e) {
        dialogs().error(mensaje_no_es_rut() + QStringLiteral(" (") + e.message() + QStringLiteral(")"));
        return false;
    }
    // A form always carries its NIT before the marker of line 7.
    if (campos.value(1).second.toString().isEmpty()) {
        dialogs().error(mensaje_no_es_rut());
        return false;
    }
    for (const auto &c : campos) ponga(c.first, c.second);
    return true;
}
