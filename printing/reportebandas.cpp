/*
 * Reads banded report templates from JSON and draws them on a canvas, as a list with nested groups
 * and sums or as a cross table. desde_objeto fills the report, the fije methods adjust it before
 * printing, and dibuje walks the rows once, in the order given, so rows must arrive sorted by the
 * group keys. Texts pass through marque, which replaces placeholders and records where each value
 * landed, so the canvas can tie drawn text to its field. Drawing shares the canvas font and origin
 * as running state: measuring depends on the font set last, and origins are cleared after use.
 */
#include "printing/reportebandas.h"

#include "platform/canvas.h"
#include "platform/pivote.h"
#include "printing/motorimpresion.h"

#include <algorithm>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>

// error is written only on failure, so a caller can start with an empty string and test it
// afterwards, as ProyectoReporte::cargue does.
ReporteBandas ReporteBandas::desde_json(const QByteArray &json, QString *error)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (!doc.isObject()) {
        if (error) *error = pe.errorString();
        return {};
    }
    return desde_objeto(doc.object());
}

// Reading does not fail: a key that is missing or of the wrong type takes its default. The font
// and size keep the values a new report starts with, and an unknown key is ignored.
// ProyectoReporte also calls this for each page of a project.
ReporteBandas ReporteBandas::desde_objeto(const QJsonObject &o)
{
    ReporteBandas r;
    r.titulo = o.value(QLatin1String("titulo")).toString();
    for (const auto &s : o.value(QLatin1String("subtitulos")).toArray()) r.subtitulos << s.toString();
    r.fuente = o.value(QLatin1String("fuente")).toString(r.fuente);
    r.tamano = o.value(QLatin1String("tamano")).toDouble(r.tamano);
    r.grupo = o.value(QLatin1String("grupo")).toString();
    r.titulo_grupo = o.value(QLatin1String("titulo_grupo")).toString();
    r.pie = o.value(QLatin1String("pie")).toString();
    for (const auto &cv : o.value(QLatin1String("columnas")).toArray()) {
        const QJsonObject c = cv.toObject();
        ColumnaBanda col;
        col.titulo = c.value(QLatin1String("titulo")).toString();
        col.nombre = c.value(QLatin1String("nombre")).toString();
        col.campo = c.value(QLatin1String("campo")).toString();
        col.ancho = c.value(QLatin1String("ancho")).toDouble(1.0);
        col.derecha = c.value(QLatin1String("alineacion")).toString() == QLatin1String("derecha");
        // -1 marks a column without a number format, which valor prints as plain text; 0 is a real
        // format with no decimals.
        col.decimales = c.value(QLatin1String("decimales")).toInt(-1);
        col.suma = c.value(QLatin1String("suma")).toBool();
        col.memo = c.value(QLatin1String("memo")).toBool();
        r.columnas << col;
    }
    r.horizontal = o.value(QLatin1String("horizontal")).toBool();
    const QJsonObject cruce = o.value(QLatin1String("cruce")).toObject();
    // An absent or empty object leaves the cross table as a new report has it.
    if (!cruce.isEmpty()) {
        r.cruce.filas = cruce.value(QLatin1String("filas")).toString();
        r.cruce.columnas = cruce.value(QLatin1String("columnas")).toString();
        r.cruce.titulo_filas = cruce.value(QLatin1String("titulo_filas")).toString();
        r.cruce.decimales = cruce.value(QLatin1String("decimales")).toInt(0);
        r.cruce.ancho_filas = cruce.value(QLatin1String("ancho_filas")).toDouble(2.5);
        // The cell width and decimals must be read before the cells, because each cell copies
        // them.
        r.cruce.ancho_celda = cruce.value(QLatin1String("ancho_celda")).toDouble(0.75);
        for (const auto &cv : cruce.value(QLatin1String("celdas")).toArray()) {
            ColumnaBanda col;
            col.campo = cv.toObject().value(QLatin1String("campo")).toString();
            // The field name serves as the title only when the title is missing; an explicit empty
            // title stays empty. The field must therefore be read first.
            col.titulo = cv.toObject().value(QLatin1String("titulo")).toString(col.campo);
            col.ancho = r.cruce.ancho_celda;
            col.derecha = true;
            col.decimales = r.cruce.decimales;
            r.cruce.celdas << col;
        }
    }
    const QJsonObject textos = o.value(QLatin1String("textos")).toObject();
    for (auto it = textos.begin(); it != textos.end(); ++it) r.textos.insert(it.key(), it.value().toString());
    // The order of the list is the nesting order, outermost band first, and dibuje relies on it to
    // decide which groups close together.
    for (const auto &bv : o.value(QLatin1String("bandas")).toArray()) {
        const QJsonObject b = bv.toObject();
        r.bandas << BandaGrupo{b.value(QLatin1String("nombre")).toString(), b.value(QLatin1String("clave")).toString(),
                               b.value(QLatin1String("encabezado")).toString(), b.value(QLatin1String("pie")).toString(),
                               b.value(QLatin1String("hoja")).toBool()};
    }
    return r;
}

// A text cut to the width it has, so neighbouring cells never overlap.
static QString corte_texto(const ReportCanvas &c, const QString &t, double ancho)
{
    // The width is measured with the font set at the time, so the caller must set the drawing font
    // first.
    if (c.textWidth(t) <= ancho) return t;
    QString s = t;
    while (!s.isEmpty() && c.textWidth(s + QStringLiteral("…")) > ancho) s.chop(1);
    // When not even one character fits beside the ellipsis, the ellipsis alone is returned,
    // whatever the width.
    return s + QStringLiteral("…");
}

// A group key names a field, or several joined by "+" ("CODIGO+LOTE"): the band breaks when any changes.
static QString valor_clave(const QVariantMap &fila, const QString &clave)
{
    if (!clave.contains(QLatin1Char('+'))) return fila.value(clave).toString();
    QStringList partes;
    // A field the row lacks counts as an empty text, so it does not break the group by itself.
    for (const QString &c : clave.split(QLatin1Char('+'))) partes << fila.value(c.trimmed()).toString();
    // The control character keeps the parts apart: "AB" with "C" and "A" with "BC" would otherwise
    // give the same key and merge two groups.
    return partes.join(QChar(0x1f));
}

// Changes what a band groups by, matching its name without regard to case; the first match wins.
// An empty key switches the band off, because dibuje makes levels only of bands that have one.
bool ReporteBandas::fije_clave(const QString &banda, const QString &clave)
{
    for (BandaGrupo &b : bandas)
        if (b.nombre.compare(banda, Qt::CaseInsensitive) == 0) {
            b.clave = clave;
            return true;
        }
    return false;
}

// Points a named column at another field of the rows. Title, width and format stay, so the new
// field should suit the same format.
bool ReporteBandas::fije_campo(const QString &texto, const QString &campo)
{
    for (ColumnaBanda &c : columnas)
        if (c.nombre.compare(texto, Qt::CaseInsensitive) == 0) {
            c.campo = campo;
            return true;
        }
    return false;
}

// Replaces a text the template already has and does not add new ones. The name is matched without
// regard to case here, but placeholders in marque need the exact spelling of the template.
bool ReporteBandas::fije_texto(const QString &nombre, const QString &valor)
{
    for (auto it = textos.begin(); it != textos.end(); ++it)
        if (it.key().compare(nombre, Qt::CaseInsensitive) == 0) {
            it.value() = valor;
            return true;
        }
    return false;
}

// The pointer leads into the report's own list, so it must not be kept across a change to that
// list; null means no band has the name.
const BandaGrupo *ReporteBandas::banda(const QString &nombre) const
{
    for (const BandaGrupo &b : bandas)
        if (b.nombre.compare(nombre, Qt::CaseInsensitive) == 0) return &b;
    return nullptr;
}

// As with banda, the result is null when nothing matches and lasts only while the column list is
// unchanged.
const ColumnaBanda *ReporteBandas::columna(const QString &nombre) const
{
    for (const ColumnaBanda &c : columnas)
        if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// The text with its placeholders replaced, and for each inserted value the name, start and length
// within that text. Positions count characters of the result, not of the template.
struct ReporteBandas::Marcado
{
    QString texto;
    QList<TextField> campos;
};

QString ReporteBandas::texto_fila(const QString &plantilla, const QVariantMap &fila) const
{
    return marque(plantilla, &fila).texto;
}

// Scans the template once and resolves each {name} as a named text, then a parameter, then a field
// of the row. With LOTE as "A7", "Lote {LOTE}" gives "Lote A7" and one field starting at 5 with
// length 2. Without a row, field placeholders stay as written. nivel counts the nesting of named
// texts: from level 2 on they are inserted unexpanded, which ends a text that refers to itself.
ReporteBandas::Marcado ReporteBandas::marque(const QString &plantilla, const QVariantMap *fila, int nivel) const
{
    Marcado m;
    auto valor_de = [&](const QString &nombre, const QString &v) {
        // The start is the length so far, so it must be recorded before the value is appended.
        // Empty values leave no mark.
        if (!v.isEmpty()) m.campos << TextField{nombre, m.texto.size(), v.size()};
        m.texto += v;
    };
    qsizetype i = 0;
    while (i < plantilla.size()) {
        const qsizetype a = plantilla.indexOf(QLatin1Char('{'), i);
        const qsizetype b = a < 0 ? -1 : plantilla.indexOf(QLatin1Char('}'), a);
        // With no complete pair of braces ahead, the rest is plain text and the scan ends.
        if (b < 0) {
            m.texto += plantilla.mid(i);
            break;
        }
        m.texto += plantilla.mid(i, a - i);
        const QString nombre = plantilla.mid(a + 1, b - a - 1);
        if (textos.contains(nombre)) {
            // A named text may hold placeholders of its own.
            const Marcado dentro = nivel < 2 ? marque(textos.value(nombre), fila, nivel + 1) : Marcado{textos.value(nombre), {}};
            for (TextField f : dentro.campos) {
                // Nested positions count from the start of the inner text, so they are shifted by
                // what precedes it, before that text is appended.
                f.start += m.texto.size();
                m.campos << f;
            }
            m.texto += dentro.texto;
        } else if (parametros.contains(nombre)) {
            valor_de(nombre, parametros.value(nombre));
        } else if (fila && fila->contains(nombre)) {
            valor_de(nombre, valor(fila->value(nombre), -1));
        } else {
            // An unknown name keeps its brace and the scan resumes just after it, not after the
            // closing one, so in "{a{CODIGO}" the inner placeholder is still found.
            m.texto += QLatin1Char('{');
            i = a + 1;
            continue;
        }
        i = b + 1;
    }
    return m;
}

// A project is an object with a "reportes" array; anything else gives an empty project and a
// message. Each page is itself a complete report object, read by the same code as a single
// template.
ProyectoReporte ProyectoReporte::desde_json(const QByteArray &json, QString *error)
{
    ProyectoReporte p;
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (!doc.isObject() || !doc.object().value(QLatin1String("reportes")).isArray()) {
        if (error) *error = doc.isObject() ? QStringLiteral("no es un proyecto de reportes") : pe.errorString();
        return p;
    }
    for (const auto &iv : doc.object().value(QLatin1String("reportes")).toArray()) {
        const QJsonObject io = iv.toObject();
        Informe inf;
        inf.nombre = io.value(QLatin1String("nombre")).toString();
        for (const auto &pv : io.value(QLatin1String("paginas")).toArray()) {
            const QJsonObject po = pv.toObject();
            inf.paginas.append({po.value(QLatin1String("nombre")).toString(), ReporteBandas::desde_objeto(po)});
        }
        p.informes << inf;
    }
    return p;
}

// If the file does not open, p keeps its contents. If it opens but cannot be read as a project, p
// has already been replaced by an empty one when false is returned.
bool ProyectoReporte::cargue(const QString &archivo, ProyectoReporte &p, QString *error)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("No se encontró el archivo o la ruta ") + archivo;
        return false;
    }
    QString e;
    p = desde_json(f.readAll(), &e);
    if (!e.isEmpty()) {
        if (error) *error = QStringLiteral("El proyecto de reportes %1 no se puede leer: %2").arg(archivo, e);
        return false;
    }
    return true;
}

// Both names are matched without regard to case. When a report of that name lacks the page, the
// search goes on to later reports with the same name. The pointer leads into this project, so
// changes made through it, such as fije_texto, affect later prints of the page.
ReporteBandas *ProyectoReporte::pagina(const QString &informe, const QString &pagina)
{
    for (Informe &i : informes) {
        if (i.nombre.compare(informe, Qt::CaseInsensitive) != 0) continue;
        for (auto &p : i.paginas)
            if (p.first.compare(pagina, Qt::CaseInsensitive) == 0) return &p.second;
    }
    return nullptr;
}

QString ReporteBandas::texto(const QString &plantilla) const
{
    return marque(plantilla, nullptr).texto;
}

// A null gives an empty text, not 0, so missing figures print blank. With decimals of 0 or more
// the value is first written with four decimals and then formatted: 2.5 with 2 goes in as
// "2.5000". With -1, dates and times get fixed layouts and other types their own text.
QString ReporteBandas::valor(const QVariant &v, int decimales)
{
    if (!v.isValid() || v.isNull()) return {};
    if (decimales >= 0) return MotorImpresion::numero(QString::number(v.toDouble(), 'f', 4), QString::number(decimales), Valor::Numero);
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    if (v.metaType().id() == QMetaType::QTime) return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    return v.toString();
}

void ReporteBandas::dibuje(ReportCanvas &c, const QList<QVariantMap> &filas) const
{
    dibuje(c, filas, nullptr);
}

int ReporteBandas::dibuje_partes(ReportCanvas &c, const QList<Parte> &partes)
{
    // Parts without rows are dropped before numbering, so the last mark falls on a part that
    // really draws; otherwise an empty final part would leave the print without its closing date
    // and page footer.
    QList<const Parte *> con_filas;
    for (const Parte &p : partes)
        if (p.pagina && !p.filas.isEmpty()) con_filas << &p;
    // One continuation travels through the parts: each reads the height and page where the one
    // before stopped and leaves its own for the next.
    Continuacion cont;
    for (int i = 0; i < con_filas.size(); ++i) {
        cont.ultima = i == con_filas.size() - 1;
        con_filas[i]->pagina->dibuje(c, con_filas[i]->filas, &cont);
    }
    return cont.pagina;
}

// Draws the title, headers, rows, group footers, grand total and closing lines in one pass. The
// lambdas share y and pagina, so the order of their calls is the layout. With a continuation it
// starts where the previous part ended; without one, at the top margin of page 1.
void ReporteBandas::dibuje(ReportCanvas &c, const QList<QVariantMap> &filas, Continuacion *cont) const
{
    if (cruce.activo()) {
        dibuje_cruce(c, filas);
        if (cont) cont->pagina = m_paginas;
        return;
    }
    const double izq = margen, abajo = c.pageHeight() - margen;
    double y = cont && cont->y > 0 ? cont->y : margen;
    int pagina = cont ? cont->pagina : 1;
    auto lh = [&] { return c.lineHeight(); };
    // A text of fixed words and values, each value marked with its parameter or field.
    auto marcado = [&](double x, double yy, const Marcado &m, bool derecha = false) {
        // The marks apply to what is drawn next and are cleared after it, so lines without a field
        // do not inherit them.
        c.setOrigin(m.campos);
        if (derecha) c.textRight(x, yy, m.texto);
        else c.textLeft(x, yy, m.texto);
        c.setOrigin(QString());
    };
    c.setOrigin(QString());
    // Leaves the small footer font set, so whatever is drawn next must set its own.
    auto pie_pagina = [&] {
        c.setOrigin(QString());
        c.setFont(fuente, tamano - 1);
        c.textRight(c.pageWidth() - margen, c.pageHeight() - margen + 0.1, QStringLiteral("Página %1").arg(pagina));
    };
    // The rule below the titles ends at the sum of the column widths, not at the right margin.
    auto cabeceras = [&] {
        c.setFont(fuente, tamano, false);
        double x = izq;
        for (const ColumnaBanda &col : columnas) {
            if (col.derecha) marcado(x + col.ancho - 0.05, y, marque(col.titulo, nullptr), true);
            else marcado(x, y, marque(col.titulo, nullptr));
            x += col.ancho;
        }
        y += lh();
        c.setPen(1);
        c.line(izq, y, x, y);
        y += 0.05;
    };
    auto titulo_banda = [&] {
        c.setFont(fuente, tamano + 5);
        marcado(izq, y, marque(titulo, nullptr));
        y += lh();
        c.setFont(fuente, tamano + 1);
        for (const QString &s : subtitulos) {
            marcado(izq, y, marque(s, nullptr));
            y += lh();
        }
        y += 0.1;
    };
    // The footer comes before the page change and the count, so it lands on the page being closed
    // and carries that page's number.
    auto hoja_nueva = [&] {
        pie_pagina();
        c.newPage();
        ++pagina;
        y = margen;
    };
    // Call this before drawing, with the height about to be used. A break repeats the column
    // headers but not the title band; y then points below them.
    auto salto = [&](double necesita) {
        if (y + necesita <= abajo) return;
        hoja_nueva();
        cabeceras();
    };
    // A part that follows another starts on a new page when its title and headers do not fit.
    if (y > margen && y + lh() * (3 + subtitulos.size()) > abajo) hoja_nueva();
    titulo_banda();
    cabeceras();
    QHash<QString, double> totales;
    // A footer line: its caption, then each summed column's sum (a group's as "KEY/FIELD").
    auto suma_banda = [&](const QHash<QString, double> &s, const Marcado &rotulo, const QString &clave) {
        bool alguna = false;
        for (const auto &col : columnas) alguna |= col.suma;
        if (!alguna && rotulo.texto.isEmpty()) return;
        c.setFont(fuente, tamano);
        // Room is checked before the caption is drawn, so caption and sums stay on one line of the
        // same page.
        salto(lh());
        double x = izq;
        marcado(izq, y, rotulo);
        for (const ColumnaBanda &col : columnas) {
            if (col.suma) {
                c.setOrigin(clave.isEmpty() ? col.campo : clave + QLatin1Char('/') + col.campo);
                // A summed column without a number format has -1, which would print the raw sum;
                // it is raised to 0 and prints as a whole number.
                c.textRight(x + col.ancho - 0.05, y, valor(s.value(col.campo), std::max(0, col.decimales)));
            }
            x += col.ancho;
        }
        c.setOrigin(QString());
        y += lh() * 1.3;
    };
    // The breaking levels, outermost first: the single group of the plain template, then the
    // named bands that have a key.
    struct Nivel
    {
        BandaGrupo banda;
        // The key value of the group now open, compared with each new row to find a break.
        QString actual;
        QVariantMap fila; // the last row of the open group, for the footer's fields
        QHash<QString, double> sumas;
    };
    QList<Nivel> niveles;
    // The plain group is turned into a band like the others: with grupo CIUDAD and the title
    // "Ciudad: " its header is "Ciudad: {CIUDAD}" and its footer "Total {CIUDAD}".
    if (!grupo.isEmpty())
        niveles << Nivel{{QString(), grupo, titulo_grupo + QLatin1Char('{') + grupo + QLatin1Char('}'),
                          QStringLiteral("Total {") + grupo + QLatin1Char('}')}, {}, {}, {}};
    for (const BandaGrupo &b : bandas)
        if (!b.clave.isEmpty()) niveles << Nivel{b, {}, {}, {}};
    // False until the first row has opened its groups; it keeps footers from being printed for
    // groups that never began.
    bool abierto = false;
    // Runs from the innermost level outwards, so a subtotal appears before the total that contains
    // it. The footer's fields come from the group's last row, because the current row already
    // belongs to the next group.
    auto cierre_desde = [&](int desde) {
        for (int k = int(niveles.size()) - 1; k >= desde; --k)
            if (!niveles[k].banda.pie.isEmpty())
                suma_banda(niveles[k].sumas, marque(niveles[k].banda.pie, &niveles[k].fila), niveles[k].banda.clave);
    };
    for (int nf = 0; nf < filas.size(); ++nf) {
        const QVariantMap &f = filas.at(nf);
        // rompe is the outermost level whose key changed, and that level and those inside it
        // restart. With city and customer as levels, a new customer gives 1 and leaves the city
        // open; a new city gives 0 and restarts both, even if the customer is the same. The first
        // row gives 0 and opens everything.
        int rompe = abierto ? -1 : 0;
        for (int k = 0; k < niveles.size() && rompe < 0; ++k)
            if (valor_clave(f, niveles[k].banda.clave) != niveles[k].actual) rompe = k;
        if (rompe >= 0 && !niveles.isEmpty()) {
            // Footers must be printed before the loop below clears the sums and replaces the keys.
            if (abierto) cierre_desde(rompe);
            for (int k = rompe; k < niveles.size(); ++k) {
                Nivel &n = niveles[k];
                n.actual = valor_clave(f, n.banda.clave);
                n.sumas.clear();
                // The first row's groups follow the title already drawn, so only later groups
                // force a new page, this time with the title band as well.
                if (n.banda.hoja && abierto) {
                    hoja_nueva();
                    titulo_banda();
                    cabeceras();
                }
                if (n.banda.encabezado.isEmpty()) continue;
                c.setFont(fuente, tamano + 1);
                const QStringList lineas = n.banda.encabezado.split(QLatin1Char('\n'));
                // Asks for one line more than the header has, so it is not left at the foot of a
                // page without a row: two header lines reserve three.
                salto(lh() * (1 + lineas.size()));
                for (const QString &l : lineas) {
                    marcado(izq, y, marque(l, &f));
                    y += lh();
                }
            }
        }
        abierto = true;
        // Stored after the footers of closed groups are out, so each open level holds its latest
        // row when it closes in turn.
        for (Nivel &n : niveles) n.fila = f;
        // The wrapping and cutting below measure text, so the row's font must be set first.
        c.setFont(fuente, tamano);
        // Height of the band: the tallest memo column.
        QList<QStringList> celdas;
        QList<double> xs;
        int alto = 1;
        double x = izq;
        for (const ColumnaBanda &col : columnas) {
            // A column without a field draws nothing but still takes its width.
            const QString t = col.campo.isEmpty() ? QString() : valor(f.value(col.campo), col.decimales);
            QStringList l = col.memo ? c.wrap(t, x, x + col.ancho - 0.08) : QStringList{t};
            alto = std::max<int>(alto, int(l.size()));
            celdas << l;
            xs << x;
            x += col.ancho;
        }
        // A left-aligned text may use the room its neighbours leave blank on its first line; where
        // it would reach the next text drawn there it is cut (a number keeps every digit).
        for (int i = 0; i < columnas.size(); ++i) {
            const ColumnaBanda &col = columnas.at(i);
            if (col.memo || col.derecha || col.decimales >= 0 || celdas.at(i).value(0).isEmpty()) continue;
            // With no text further right on the first line, the room extends to the page margin,
            // past the last column.
            double limite = c.pageWidth() - margen;
            for (int j = i + 1; j < columnas.size(); ++j) {
                const QString &otro = celdas.at(j).value(0);
                if (otro.isEmpty()) continue;
                const ColumnaBanda &o = columnas.at(j);
                // A right-aligned neighbour limits the text where its own text begins, not where
                // its column does. Take a text at 1.0, an empty column, then a right-aligned one
                // at 3.0, 1.0 wide, holding text 0.4 wide: the limit is 3.0 + 1.0 - 0.05 - 0.4 -
                // 0.05 = 3.5, which leaves 2.5 inches.
                limite = (o.derecha ? xs.at(j) + o.ancho - 0.05 - c.textWidth(otro) : xs.at(j)) - 0.05;
                break;
            }
            // The width of its own column is the minimum, so a wide number to the right cannot
            // squeeze the text below it.
            celdas[i][0] = corte_texto(c, celdas.at(i).at(0), std::max(limite - xs.at(i), col.ancho - 0.08));
        }
        // The request is capped at four lines less than a page holds, and is at least one. With 50
        // lines to a page, a 60-line memo asks for 46, which fits under fresh headers; asking for
        // 60 would force a break even there.
        salto(lh() * std::min(alto, std::max(1, int((abajo - margen) / lh()) - 4)));
        x = izq;
        for (int i = 0; i < columnas.size(); ++i) {
            const ColumnaBanda &col = columnas.at(i);
            c.setOrigin(col.campo, nf);
            for (int k = 0; k < celdas.at(i).size(); ++k) {
                const double yy = y + k * lh();
                if (col.derecha) c.textRight(x + col.ancho - 0.05, yy, celdas.at(i).at(k));
                else c.textLeft(x, yy, celdas.at(i).at(k));
            }
            if (col.suma && !col.campo.isEmpty()) {
                // Sums add the stored value, not the printed one, so a total may differ from the
                // sum of the rounded figures. A null adds 0. Each open level gets the amount, so
                // an outer sum does not depend on inner footers.
                const double v = f.value(col.campo).toDouble();
                totales[col.campo] += v;
                for (Nivel &n : niveles) n.sumas[col.campo] += v;
            }
            x += col.ancho;
        }
        c.setOrigin(QString());
        y += lh() * alto + 0.03;
    }
    // The last groups have no following row to close them. With no rows, no group was opened and
    // no group footer is due.
    if (abierto) cierre_desde(0);
    // A report that sums no column has no grand total to print.
    if (std::any_of(columnas.cbegin(), columnas.cend(), [](const ColumnaBanda &col) { return col.suma; }))
        suma_banda(totales, Marcado{QStringLiteral("Total general"), {}}, QString());
    c.setFont(fuente, tamano);
    // Reserves the closing text and the print date together, so a page break cannot separate them.
    salto(lh() * 2);
    if (!pie.isEmpty()) {
        marcado(izq, y, marque(pie, nullptr));
        y += lh();
    }
    // A part that is not the last leaves its page open: the next one starts a line lower on it,
    // and the page footer is written when that page is closed.
    if (cont && !cont->ultima) {
        cont->y = y + lh();
        cont->pagina = pagina;
        m_paginas = pagina;
        return;
    }
    c.textLeft(izq, y, QStringLiteral("Impreso: ") + QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    pie_pagina();
    if (cont) cont->pagina = pagina;
    m_paginas = pagina;
}

// Pivots the rows into one row axis, one column axis and the configured measures, then draws a
// line per row value with a total column and a final total line. It first works out the page count
// and then draws, so both halves must agree on the heights. The column headers repeat on later
// pages; the title does not.
void ReporteBandas::dibuje_cruce(ReportCanvas &c, const QList<QVariantMap> &filas) const
{
    c.setOrigin(QString());
    Pivote p;
    p.cargue(filas);
    Pivote::Diseno d;
    d.filas = {Pivote::Eje{cruce.filas}};
    d.columnas = {Pivote::Eje{cruce.columnas}};
    for (const ColumnaBanda &m : cruce.celdas) d.medidas << Pivote::Medida{m.campo};
    const Pivote::Resultado r = p.calcule(d);
    const int nm = int(cruce.celdas.size());
    // The extra 0.25 keeps rows clear of the footer, which is drawn at the margin itself here. ac
    // is one cell's width and grupo the width of the measures under one column value.
    const double izq = margen, abajo = c.pageHeight() - margen - 0.25, ac = cruce.ancho_celda;
    const double grupo = ac * nm;
    c.setFont(fuente, tamano);
    const double lh = c.lineHeight();
    // Lines left for rows: the first page also holds the title band.
    const double cabecera = lh * 2 + 0.1;
    c.setFont(fuente, tamano + 5);
    // Each height is measured with the font its text will use, so the font changes here mirror
    // those of the title band further down.
    double primera = margen + c.lineHeight() + 0.1 + cabecera;
    c.setFont(fuente, tamano + 1);
    primera += c.lineHeight() * subtitulos.size();
    c.setFont(fuente, tamano);
    const int por_primera = std::max(1, int((abajo - primera) / lh));
    const int por_otra = std::max(1, int((abajo - margen - cabecera) / lh));
    const int lineas = int(r.filas.size()) + 1; // and the total line
    // The footer prints the page total from the first page on, so it is computed before drawing.
    // The division rounds up: with 40 lines on the first page, 45 on the others and 100 in all,
    // the remaining 60 need (60 + 44) / 45 = 2 pages, which makes 3.
    const int total_paginas = lineas <= por_primera ? 1 : 1 + (lineas - por_primera + por_otra - 1) / por_otra;
    int pagina = 1;
    double y = margen;
    // Taken once, so the pages carry the same time even if drawing passes into another minute.
    const QString impreso = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral("  ") +
                            QTime::currentTime().toString(QStringLiteral("HH:mm"));
    auto pie_pagina = [&] {
        c.setFont(fuente, tamano - 1);
        c.textLeft(izq, c.pageHeight() - margen, impreso);
        c.textRight(c.pageWidth() - margen, c.pageHeight() - margen, QStringLiteral("Página %1 de %2").arg(pagina).arg(total_paginas));
    };
    auto corte = [&](const QString &t, double ancho) { return corte_texto(c, t, ancho); };
    // The extra group is the total column, which has a cell for each measure like the others.
    const double derecha = izq + cruce.ancho_filas + grupo * (r.columnas.size() + 1);
    // Two header lines: the column values, then the measure titles repeated under each. Three
    // values with two measures make four groups with the total, so eight titles.
    auto cabeceras = [&] {
        c.setFont(fuente, tamano, false);
        double x = izq + cruce.ancho_filas;
        QStringList claves;
        for (const QStringList &k : r.columnas) claves << k.value(0);
        claves << QStringLiteral("Total");
        for (const QString &k : std::as_const(claves)) {
            c.textLeft(x + 0.03, y, corte(k, grupo - 0.06));
            x += grupo;
        }
        y += lh;
        if (!cruce.titulo_filas.isEmpty()) c.textLeft(izq, y, texto(cruce.titulo_filas));
        x = izq + cruce.ancho_filas;
        for (int k = 0; k < claves.size(); ++k)
            for (const ColumnaBanda &m : cruce.celdas) {
                c.textRight(x + ac - 0.05, y, corte(texto(m.titulo), ac - 0.08));
                x += ac;
            }
        y += lh;
        c.setPen(1);
        c.line(izq, y, derecha, y);
        y += 0.1;
    };
    auto marcado = [&](double yy, const Marcado &m) {
        c.setOrigin(m.campos);
        c.textLeft(izq, yy, m.texto);
        c.setOrigin(QString());
    };
    c.setFont(fuente, tamano + 5);
    marcado(y, marque(titulo, nullptr));
    y += c.lineHeight();
    c.setFont(fuente, tamano + 1);
    for (const QString &s : subtitulos) {
        marcado(y, marque(s, nullptr));
        y += c.lineHeight();
    }
    y += 0.1;
    cabeceras();
    // An empty cell draws nothing. A cell is its measure's field on its row (-1: the total line);
    // the total column sums the measure over the column field ("COLUMN/FIELD").
    int fila_actual = -1;
    auto celda = [&](double x, double v, const QString &item) {
        c.setOrigin(item, fila_actual);
        if (v != 0) c.textRight(x + ac - 0.05, y, valor(v, cruce.decimales));
        c.setOrigin(QString());
    };
    // Rows and the total line share this layout; only the source of the cell values differs, so it
    // is passed as a function of column and measure. totales holds one figure per measure for the
    // right-hand column.
    auto linea = [&](const QString &rotulo, const std::function<double(int, int)> &valor_celda, const QVector<double> &totales) {
        // Each line takes one text line, so the check is for a single one. Column headers are
        // redrawn after a break, as cells are read by position.
        if (y + lh > abajo) {
            pie_pagina();
            c.newPage();
            ++pagina;
            y = margen;
            cabeceras();
        }
        // Set again for each line, because a page break leaves the header font and the title band
        // uses others.
        c.setFont(fuente, tamano);
        c.setOrigin(fila_actual >= 0 ? cruce.filas : QString(), fila_actual);
        c.textLeft(izq, y, corte(rotulo, cruce.ancho_filas - 0.05));
        double x = izq + cruce.ancho_filas;
        for (int k = 0; k < r.columnas.size(); ++k)
            for (int m = 0; m < nm; ++m) {
                celda(x, valor_celda(k, m), cruce.celdas.at(m).campo);
                x += ac;
            }
        for (int m = 0; m < nm; ++m) {
            celda(x, totales.value(m), cruce.columnas + QLatin1Char('/') + cruce.celdas.at(m).campo);
            x += ac;
        }
        y += lh;
    };
    for (int i = 0; i < r.filas.size(); ++i) {
        fila_actual = i;
        // The row axis has a single field, so value(0) is the whole caption.
        linea(r.filas[i].value(0), [&](int k, int m) { return r.celda(i, k, m); }, r.total_filas.value(i));
    }
    // The total line belongs to no source row; with -1 its caption gets no origin either.
    fila_actual = -1;
    c.setPen(1);
    c.line(izq, y, derecha, y);
    y += 0.03;
    linea(QStringLiteral("Total"), [&](int k, int m) { return r.total_columnas.value(k).value(m); }, r.total);
    // Page breaks write the footer of the page they close, so the last page needs its own here.
    pie_pagina();
    m_paginas = pagina;
}
