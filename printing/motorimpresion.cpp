/*
 * Prints a document by walking a layout of fixed elements and data items over a canvas and asking
 * a vocabulary for the values. imprima() sets the scale, orders and resolves the items, then runs
 * the sections in the order the options give. The sections share the page number, the line counter
 * m_linea and the context m_ctx; nueva_pagina() resets the line and redraws the heading in the
 * middle of a section. Values end in imprima_dato(), which draws by type and passes memos to
 * imprima_memo(), where a single value can break the page and push the following lines down.
 */
#include "printing/motorimpresion.h"
#include "platform/rounding.h"

#include "platform/canvas.h"
#include "printing/codigos.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

ItemDetalle VocabularioDocumento::resuelva_detalle(const QString &nombre)
{
    // The default asks detalle() again for each row. The closure holds this, so the vocabulary
    // must live as long as the closure is used.
    return [this, nombre](const ContextoImpresion &c) { return detalle(nombre, c); };
}

MotorImpresion::MotorImpresion(const Formato &formato, VocabularioDocumento &vocabulario, OpcionesMotor opciones)
    : m_f(formato), m_v(vocabulario), m_o(std::move(opciones))
{
}

double MotorImpresion::escala(double pulgadas, int unidades)
{
    // Rounding the factor shifts the positions: a width of 8.5 gives 8.5 / 1500 = 0.00567, kept as
    // 0.0057, so unit 1000 falls at 5.7 and not at 5.67. Changing the rounding would move what the
    // layouts print.
    return std::round(pulgadas / unidades * 10000.0) / 10000.0;
}

int MotorImpresion::decimales(const QString &formato)
{
    // An optional sign and one to nine digits; anything else prints two decimals.
    qsizetype i = formato.startsWith(QLatin1Char('+')) || formato.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype cifras = formato.size() - i;
    // Nine digits keep toInt() within the range of an int. "3" and "+3" give 3, "-5" is raised to
    // 0, "12" is lowered to 10, and an empty text or "2.0" gives 2.
    if (cifras < 1 || cifras > 9) return 2;
    for (; i < formato.size(); ++i)
        if (formato.at(i) < QLatin1Char('0') || formato.at(i) > QLatin1Char('9')) return 2;
    return std::clamp(formato.toInt(), 0, 10);
}

namespace {
// A plain decimal text ("-1234.5", "12.5000") of at most 15 significant digits and at most d
// decimals after its trailing zeros: the rounding leaves it as it is, and its digits print as
// they stand. Gives the integer digits without leading zeros and the decimals without the
// trailing zeros (the caller pads them to d).
bool decimal_exacto(QStringView t, int d, QStringView &entero, QStringView &fraccion, bool &negativo)
{
    qsizetype i = 0;
    negativo = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negativo = t[i++] == u'-';
    const qsizetype ini = i;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') ++i;
    QStringView e = t.mid(ini, i - ini), f;
    if (i < t.size() && t[i] == u'.') {
        const qsizetype fi = ++i;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') ++i;
        f = t.mid(fi, i - fi);
    }
    // Anything left after the number, or no digit at all, sends the value to the conversion in
    // numero(): "1e5", "12,5" and "-" all stop here.
    if (i != t.size() || (e.isEmpty() && f.isEmpty())) return false;
    while (!f.isEmpty() && f.back() == u'0') f.chop(1);
    // With two decimals asked for, "12.5000" is down to "5" by now and fits, while "12.345" needs
    // rounding and is refused.
    if (f.size() > d) return false;
    while (e.size() > 1 && e.front() == u'0') e = e.mid(1);
    if (e.isEmpty()) e = u"0";
    // A lone 0 before the point is not a significant digit. A double keeps 15 decimal digits, so
    // up to that length the text and its converted value print alike; longer texts take the
    // conversion.
    const qsizetype significativas = (e == u"0" ? 0 : e.size()) + f.size();
    if (significativas > 15) return false;
    // The views point into the caller's text, or at the literal "0", and copy nothing, so that
    // text must outlive them.
    entero = e;
    fraccion = f;
    return true;
}

// Whether a number text is below 0.00005 in magnitude. A plain decimal with a figure other than
// 0 among its integer digits or first four decimals is not, one of zeros only is; anything else
// is converted.
bool es_cero(const QString &texto)
{
    const QStringView t(texto);
    qsizetype i = t.startsWith(u'-') || t.startsWith(u'+') ? 1 : 0;
    const qsizetype ini = i;
    bool cifra = false;
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i)
        if (t[i] != u'0') cifra = true;
    bool plano = i > ini;
    if (plano && i < t.size() && t[i] == u'.') {
        const qsizetype fi = ++i;
        bool lejana = false; // a figure past the fourth decimal
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') {
            // The figure is noted as near or far by its place: "0.0001" sets cifra, "0.00001" sets
            // lejana.
            if (t[i] != u'0') (i - fi < 4 ? cifra : lejana) = true;
            ++i;
        }
        // With far figures alone the text does not settle the question, so the number is converted
        // below: "0.00004" then counts as zero and "0.00007" does not. A text that is no number
        // converts to 0 and counts as zero.
        plano = i > fi && !(lejana && !cifra);
    }
    if (plano && i == t.size()) return !cifra;
    return std::fabs(texto.toDouble()) < 0.00005;
}
} // namespace

QString MotorImpresion::numero(const QString &valor, const QString &formato, Valor::Tipo tipo)
{
    const int d = decimales(formato);
    QStringView entero, fraccion;
    bool negativo = false;
    // The shortcut formats the digits as text, without a conversion. Percentages do not take it
    // because they print without thousands separators.
    if (tipo != Valor::Porcentaje && decimal_exacto(QStringView(valor).trimmed(), d, entero, fraccion, negativo)) {
        // Thousands grouped with commas and a point before the decimals, as the US locale prints;
        // the minus sign only when a figure is not zero.
        const auto no_cero = [](QStringView v) { return std::any_of(v.cbegin(), v.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; }); };
        QString n;
        n.reserve(entero.size() + entero.size() / 3 + d + 4);
        if (negativo && (no_cero(entero) || no_cero(fraccion))) n += QLatin1Char('-');
        if (tipo == Valor::Moneda) n += QLatin1Char('$');
        for (qsizetype k = 0; k < entero.size(); ++k) {
            // A comma goes in wherever a multiple of three digits is still to come: in "1234567"
            // before the 2 and the 5, which gives 1,234,567.
            if (k > 0 && (entero.size() - k) % 3 == 0) n += QLatin1Char(',');
            n += entero.at(k);
        }
        if (d > 0) {
            n += QLatin1Char('.');
            n += fraccion;
            for (qsizetype k = fraccion.size(); k < d; ++k) n += QLatin1Char('0');
        }
        return n;
    }
    // Half away from zero at the printed decimals, on the decimal value.
    const double v = Rounding::round(valor.trimmed().toDouble(), d, Rounding::Half::AwayFromZero);
    // The value is already a percentage figure and is not multiplied: 19 with two decimals prints
    // "19.00%".
    if (tipo == Valor::Porcentaje) return QString::number(v, 'f', d) + QLatin1Char('%');
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QString n = us.toString(std::fabs(v), 'f', d);
    const bool cifra = std::any_of(n.cbegin(), n.cend(), [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    const QString signo = v < 0 && cifra ? QStringLiteral("-") : QString();
    if (tipo == Valor::Moneda) return signo + QLatin1Char('$') + n;
    return signo + n;
}

QString MotorImpresion::corte(const QString &S, const DatoFormato &d, const OpcionesMotor &o)
{
    // An item without a length prints its whole text or nothing, as the option says.
    if (!d.lon || *d.lon == 0) return o.sin_longitud_nada ? QString() : S;
    const int L = std::max(0, *d.lon);
    // The start counts from 1, so start 3 and length 4 take "CDEF" from "ABCDEFGH". A start below
    // 1 is raised to 1, and a negative length gives an empty text.
    const int I = std::max(1, d.ini.value_or(1));
    QString R;
    if (!o.cortar_y_justificar || d.cortar != QLatin1String("N")) {
        R = S.mid(I - 1, L);
    } else {
        // Word cut: start at a blank shortly before I, end at the last blank near the length.
        int s = I;
        if (I > 1) {
            // The search goes back at most a fifth of the length: with start 11 and length 20 it
            // looks at positions 11 down to 8. Without a blank there the cut starts at 11, even
            // inside a word.
            const int a = int(std::floor(I - 0.2 * L));
            if (a >= 1)
                for (int p = std::min<int>(I, S.size()); p > a; --p)
                    if (S.at(p - 1) == QLatin1Char(' ')) {
                        s = p;
                        break;
                    }
        }
        if (L < S.size()) {
            // With start 1 and length 20 the limit is 17, so positions 20 down to 18 are searched.
            // A blank at 19 ends the text at 18; without one the full length is taken.
            const int b = int(std::floor(s + 0.8 * L));
            int corte = 0;
            for (int p = std::min<int>(L, S.size()); p > b; --p)
                if (S.at(p - 1) == QLatin1Char(' ')) {
                    corte = p;
                    break;
                }
            R = corte ? S.mid(s - 1, corte - s) : S.mid(s - 1, L);
        } else {
            R = S.mid(s - 1, L);
        }
    }
    // Text filling more than 80% of the length is stretched to it by widening its first gap: at
    // length 20, the 19 characters of "PAGO FACTURA VENTAS" get one more blank after PAGO. Shorter
    // text stays as it is.
    if (o.cortar_y_justificar && d.justifica == QLatin1String("A") && R.size() > 0.8 * L) {
        const int sp = R.indexOf(QLatin1Char(' '));
        if (sp >= 0)
            while (R.size() < L) R.insert(sp, QLatin1Char(' '));
    }
    return R;
}

bool MotorImpresion::pasa(const QString &liquida, int pasada) const
{
    // Without the split everything belongs to pass 0 and the closing pass prints nothing. With it,
    // what is marked "S" waits for pass 1, so nothing prints in both passes.
    if (!m_o.por_liquidacion) return pasada == 0;
    const bool cierre = liquida == QLatin1String("S");
    return pasada == 0 ? !cierre : cierre;
}

QList<const DatoFormato *> MotorImpresion::ordene_datos() const
{
    QList<const DatoFormato *> out;
    // The pointers refer to the layout's own list, which must not change while a print is running.
    for (const DatoFormato &d : m_f.datos) out.append(&d);
    // The stable sort keeps the layout's order among items at the same height; an item without a
    // height sorts as 0.
    if (m_o.datos_por_posy)
        std::stable_sort(out.begin(), out.end(), [](auto a, auto b) { return a->posy.value_or(0) < b->posy.value_or(0); });
    return out;
}

void MotorImpresion::fuente(const QString &font, const std::optional<int> &size, bool forzar)
{
    QString nombre = font.isEmpty() ? m_f.font : font;
    if (nombre.isEmpty()) nombre = QStringLiteral("Arial");
    // A missing, zero or negative size falls back to the layout's and, failing that, to 10, just
    // as the name falls back to Arial.
    const int tam = size && *size > 0 ? *size : m_f.fsize.value_or(10);
    m_fuente = nombre;
    m_tamano = tam > 0 ? tam : 10;
    // The font is set again only when it differs or when forced. The two members are kept because
    // imprima_dato() needs them to switch italics on and off.
    if (forzar || !m_c->fontIs(m_fuente, m_tamano, false)) m_c->setFont(m_fuente, m_tamano, false);
}

void MotorImpresion::imprima(ReportCanvas &canvas)
{
    m_c = &canvas;
    m_ex = escala(canvas.pageWidth(), 1500);
    m_ey = escala(canvas.pageHeight(), 2000);
    m_pagina = 1;
    m_linea = 0;
    m_filasImpresas = 0;
    m_ordenados = ordene_datos();
    m_resueltos.clear();
    m_resueltos.reserve(m_ordenados.size());
    // m_resueltos runs parallel to m_ordenados: entry k of one belongs to entry k of the other,
    // and the sections rely on it. Resolving here saves looking up each name on every row.
    for (const DatoFormato *d : m_ordenados) m_resueltos.append({m_v.resuelva_detalle(d->dato), m_v.fuente_de(d->dato)});
    fuente(QString(), std::nullopt, true);
    for (Seccion s : m_o.secciones) {
        // Each section starts with a clean context, so the row, source or book of the previous one
        // does not leak into it. m_linea is not reset: the closing needs the lines the detail
        // used.
        m_ctx = ContextoImpresion();
        m_ctx.seccion = s;
        switch (s) {
        case Seccion::Encabezado: encabezado(0); break;
        case Seccion::Detalle: detalle(); break;
        case Seccion::ContableC: contable(QStringLiteral("C")); break;
        case Seccion::ContableN: contable(QStringLiteral("N")); break;
        case Seccion::ContableA: contable(QStringLiteral("A")); break;
        case Seccion::Cierre: encabezado(1); break;
        case Seccion::Logo: logo(); break;
        case Seccion::Rotulos: rotulos(); break;
        case Seccion::Cruces: cruces(); break;
        }
    }
    m_c->setOrigin(QString());
}

void MotorImpresion::dibuje_elemento(const LineaFormato &l, double off, bool textos, double offX)
{
    const double x = l.posx.value_or(0) * m_ex + offX, y = l.posy.value_or(0) * m_ey + off;
    const double w = l.x.value_or(0) * m_ex;
    double h = l.y.value_or(0) * m_ey;
    // With this option the shift also lengthens the element: one 100 units high that moves down
    // 150 becomes 250 high.
    if (m_o.extension_con_desplazamiento && (m_ctx.seccion == Seccion::Encabezado || m_ctx.seccion == Seccion::Cierre)) h += off;
    if (textos) {
        // Callers make two rounds over the elements, drawings first and texts second, so that a
        // box or an image does not cover a text.
        if (l.tipo != QLatin1String("T")) return;
        fuente(l.font, l.fsize);
        m_c->setOrigin(QString());
        m_c->textLeft(x, y, l.cadena);
        return;
    }
    if (l.tipo == QLatin1String("L")) {
        if (m_o.pluma_lineas > 0) m_c->setPen(m_o.pluma_lineas, Qt::SolidLine, Qt::black);
        m_c->line(x, y, x + w, y + h);
    } else if (l.tipo == QLatin1String("C")) {
        m_c->rectangle(x, y, x + w, y + h);
    } else if (l.tipo == QLatin1String("G")) {
        QImage img;
        if (!l.imagen.isEmpty() && img.loadFromData(l.imagen)) m_c->image(QRectF(QPointF(x, y), QPointF(x + w, y + h)), img);
    }
}

void MotorImpresion::encabezado(int pasada)
{
    // This also runs from nueva_pagina() in the middle of another section, so the section is put
    // back at the end.
    const Seccion antes = m_ctx.seccion;
    m_ctx.seccion = pasada == 0 ? Seccion::Encabezado : Seccion::Cierre;
    m_ctx.pagina = m_pagina;
    m_ctx.linea = m_linea;
    m_ctx.filas_impresas = m_filasImpresas;
    if (pasada == 0 && (!m_o.marcas_agua.isEmpty() || !m_o.marcas_imagen.isEmpty())) {
        // The watermarks go first so that the rest prints over them. A negative option means the
        // default: the extent the layout reports downwards, and the page width across.
        const int alcance = m_o.alcance_marcas >= 0 ? m_o.alcance_marcas : m_f.max_posy_impresos();
        const double derecha = m_o.ancho_marcas >= 0 ? m_o.ancho_marcas * m_ex : m_c->pageWidth();
        const QRectF zona(QPointF(1, 1), QPointF(derecha, alcance * m_ey));
        for (const QString &archivo : m_o.marcas_agua) {
            QImage img(archivo);
            if (!img.isNull()) m_c->image(zona, img);
        }
        for (const QImage &img : m_o.marcas_imagen)
            if (!img.isNull()) m_c->image(zona, img);
    }
    m_c->setPen(2, Qt::SolidLine, Qt::black);
    // The closing follows the length of the detail: with 30 units between lines and 5 lines used
    // it moves down 150. nueva_pagina() sets m_linea to 0 beforehand, so a heading it redraws is
    // not shifted.
    const double off = m_o.por_liquidacion ? m_f.entrelinea.value_or(0) * m_linea * m_ey : 0.0;
    for (const LineaFormato &l : m_f.lineas)
        if (pasa(l.liquida, pasada)) dibuje_elemento(l, off, false);
    for (const LineaFormato &l : m_f.lineas)
        if (pasa(l.liquida, pasada)) dibuje_elemento(l, off, true);
    for (const DatoFormato *d : datos_ordenados()) {
        if (d->imprime != QLatin1String("S") || d->repite != QLatin1String("N") || !pasa(d->liquida, pasada)) continue;
        const double x = d->posx.value_or(0) * m_ex;
        double y = d->posy.value_or(0) * m_ey;
        if (d->posyvar == QLatin1String("S")) y += off;
        if (m_o.siguen_lineas.contains(d->dato)) y += off;
        fuente(d->font, d->fsize);
        const Valor v = m_v.encabezado(d->dato, m_ctx);
        // Without this skip, the heading redrawn for a continued memo would start the same memo
        // again, which would break the page again without end.
        if (m_enMemo && v.tipo == Valor::Memo) continue; // the memo being continued
        imprima_dato(*d, x, y, v);
    }
    m_ctx.seccion = antes;
}

void MotorImpresion::logo()
{
    for (const DatoFormato *d : datos_ordenados()) {
        // This section picks its item by name alone; the repeat and closing marks are not looked
        // at.
        if (d->imprime != QLatin1String("S") || d->dato != QLatin1String("LOGO COMPANIA")) continue;
        imprima_dato(*d, d->posx.value_or(0) * m_ex, d->posy.value_or(0) * m_ey, m_v.encabezado(d->dato, m_ctx));
    }
}

void MotorImpresion::rotulos()
{
    // A sheet of labels: each detail row is one label, FORM_NROITEMS across, FORM_ENTRELINEA
    // units apart across and FORM_FSIZE units apart down; the first label goes to the start row
    // and column, and a label that would reach below the page starts a new page at the top.
    const int across = std::max(1, m_f.nroitems.value_or(1));
    const double pasoX = m_f.entrelinea.value_or(0) * m_ex, pasoY = m_f.fsize.value_or(0) * m_ey;
    int s = std::max(0, m_o.fila_inicio - 1);
    int c = std::max(0, m_o.col_inicio - 1);
    // With three labels across, start column 5 becomes c = 4, which is row 1, column 1: the second
    // label of the second row.
    int r = c / across; // a start column beyond the labels across goes on in the next rows
    c %= across;
    const int n = m_v.filas(0);
    auto posicion_y = [&](int Y) { return Y * m_ey + pasoY * (s + r); };
    // The lowest element of a label, to decide its page.
    int bajo = 0;
    for (const LineaFormato &l : m_f.lineas)
        if (l.liquida != QLatin1String("S")) bajo = std::max(bajo, l.posy.value_or(0));
    for (const DatoFormato &d : m_f.datos)
        if (d.imprime == QLatin1String("S") && d.repite == QLatin1String("N") && d.liquida != QLatin1String("S") &&
            d.dato != QLatin1String("LOGO COMPANIA"))
            bajo = std::max(bajo, d.posy.value_or(0));
    for (int i = 0; i < n; ++i) {
        if (c >= across) {
            c = 0;
            ++r;
        }
        // The test on s + r lets a label that is too tall print at the top of a page; otherwise
        // each such label would first throw an empty page.
        if (posicion_y(bajo) > m_c->pageHeight() && (s + r) > 0) {
            m_c->newPage();
            ++m_pagina;
            if (m_o.al_nueva_pagina) m_o.al_nueva_pagina(m_pagina);
            s = 0;
            r = 0;
        }
        const double offX = pasoX * c, offY = pasoY * (s + r);
        m_c->setPen(2, Qt::SolidLine, Qt::black);
        for (const LineaFormato &l : m_f.lineas)
            if (l.liquida != QLatin1String("S")) dibuje_elemento(l, offY, false, offX);
        for (const LineaFormato &l : m_f.lineas)
            if (l.liquida != QLatin1String("S")) dibuje_elemento(l, offY, true, offX);
        m_ctx = ContextoImpresion();
        m_ctx.seccion = Seccion::Rotulos;
        m_ctx.pagina = m_pagina;
        // The label's row index goes into the context, and detalle() answers from that row.
        m_ctx.fila = i;
        m_ctx.linea = r;
        for (const DatoFormato *d : datos_ordenados()) {
            if (d->imprime != QLatin1String("S") || d->repite != QLatin1String("N") || d->liquida == QLatin1String("S") ||
                d->dato == QLatin1String("LOGO COMPANIA"))
                continue;
            fuente(d->font, d->fsize);
            imprima_dato(*d, d->posx.value_or(0) * m_ex + offX, posicion_y(d->posy.value_or(0)), m_v.detalle(d->dato, m_ctx));
        }
        ++c;
    }
}

void MotorImpresion::nueva_pagina()
{
    m_c->newPage();
    ++m_pagina;
    // The line is cleared before the heading is drawn, because encabezado() takes its shift and
    // the context's line from it.
    m_linea = 0;
    // encabezado() overwrites the page, line and printed rows of the context. The interrupted
    // section gets its row, source and book back, then the new page and line.
    const ContextoImpresion guardado = m_ctx;
    encabezado(0);
    m_ctx = guardado;
    m_ctx.pagina = m_pagina;
    m_ctx.linea = 0;
    if (m_o.al_nueva_pagina) m_o.al_nueva_pagina(m_pagina);
}

void MotorImpresion::pasan(int lineas)
{
    for (const QString &ancla : m_o.anclas_pasan) {
        const DatoFormato *d = m_f.dato(ancla);
        if (!d) continue;
        if (d->imprime == QLatin1String("S")) {
            double y = d->posy.value_or(0) * m_ey;
            // The word moves to the last line used: with 20 lines and 30 units between them, that
            // is 19 x 30 = 570 units below the anchor.
            if (m_o.pasan_con_posyvar && d->posyvar == QLatin1String("S"))
                y += m_f.entrelinea.value_or(0) * std::max(0, lineas - 1) * m_ey;
            // The word is cut by the anchor's own start and length, as if it were that item's
            // value, and is placed 100 units to its left.
            const QString t = corte(m_o.texto_pasan, *d, m_o);
            m_c->setOrigin(QString());
            if (!t.isEmpty()) m_c->textLeft((d->posx.value_or(0) - 100) * m_ex, y, t);
        }
        // The search ends at the first anchor the layout holds, even when that item is marked not
        // to print and no word was drawn.
        if (!m_o.pasan_en_todas) return;
    }
}

void MotorImpresion::pasan_memo()
{
    // A memo's carry word goes at the first anchor only, without the line shift.
    OpcionesMotor sinY = m_o;
    // pasan() reads its settings from m_o, so a changed copy is swapped in for this one call and
    // swapped out again.
    sinY.pasan_con_posyvar = false;
    if (!m_o.anclas_pasan.isEmpty()) sinY.anclas_pasan = {m_o.anclas_pasan.first()};
    std::swap(m_o, sinY);
    pasan(m_linea);
    std::swap(m_o, sinY);
}

void MotorImpresion::detalle()
{
    // With -1 the sources advance together, row by row. In series each one is printed to its end
    // before the next begins.
    if (!m_o.fuentes_en_serie || m_v.fuentes() < 2) {
        detalle(-1);
        return;
    }
    for (int f = 0; f < m_v.fuentes(); ++f)
        if (f != m_o.fuente_aparte) detalle(f);
}

void MotorImpresion::detalle(int solo)
{
    // The configured start line applies to the joint walk and to source 0; a later source counts
    // its lines from 0 again.
    m_linea = solo > 0 ? 0 : std::max(0, m_o.detalle_desde);
    const int items = m_f.nroitems.value_or(0);
    if (items < 1) return; // a page that holds no line would break pages without end
    const bool varias = m_f.paginas == QLatin1String("S");
    int filas = 0;
    // The longest source decides how many lines there are. The source set apart is left to
    // cruces().
    for (int f = 0; f < m_v.fuentes(); ++f)
        if ((solo < 0 || f == solo) && f != m_o.fuente_aparte) filas = std::max(filas, m_v.filas(f));
    const double paso = m_f.entrelinea.value_or(0) * m_ey;
    for (int fila = 0; fila < filas; ++fila) {
        m_filasImpresas = fila;
        // The break comes before a line and not after one, so 20 rows on a 20-line page leave no
        // empty page behind. Without continuation pages the remaining rows are not printed.
        if (m_linea >= items) {
            if (!varias) break;
            pasan(m_linea);
            nueva_pagina();
        }
        const double off = paso * m_linea;
        for (const LineaFormato &l : m_f.lineas) {
            if (!m_o.repetir_elementos) break;
            if (l.repite != QLatin1String("S") || l.liquida == QLatin1String("S") || l.tipo == QLatin1String("G")) continue;
            dibuje_elemento(l, off, false);
            dibuje_elemento(l, off, true);
        }
        // A memo changes m_linea while it prints, so the line is fixed here and all values of the
        // row see the same number.
        const int linea = m_linea;
        // Memo items go after the line's other items: they may break the page, and the line's
        // items stay on it. Items placed below a memo follow it, moved down by its extra lines.
        QList<QPair<const DatoFormato *, Valor>> items;
        std::optional<int> arriba_memo; // the highest memo of the line
        for (qsizetype k = 0; k < m_ordenados.size(); ++k) {
            const DatoFormato *d = m_ordenados.at(k);
            if (d->imprime != QLatin1String("S") || d->repite != QLatin1String("S")) continue;
            if (!m_o.detalle_ignora_liquida && d->liquida == QLatin1String("S")) continue;
            const int fuente_dato = m_resueltos.at(k).fuente;
            // A shorter source just runs out: with 2 rows it has no items on the third line, while
            // the longer ones go on.
            if ((solo >= 0 && fuente_dato != solo) || fuente_dato == m_o.fuente_aparte || fila >= m_v.filas(fuente_dato)) continue;
            m_ctx.seccion = Seccion::Detalle;
            m_ctx.pagina = m_pagina;
            m_ctx.linea = linea;
            m_ctx.fila = fila;
            m_ctx.filas_impresas = fila;
            m_ctx.fuente = fuente_dato;
            Valor v = m_resueltos.at(k).detalle(m_ctx);
            if (v.tipo == Valor::Memo && m_o.memo)
                arriba_memo = std::min(arriba_memo.value_or(d->posy.value_or(0)), d->posy.value_or(0));
            // The values of the row are all collected before any is drawn, because the order of
            // drawing depends on whether and where the row has a memo.
            items.append({d, std::move(v)});
        }
        const auto es_memo = [&](const Valor &v) { return v.tipo == Valor::Memo && m_o.memo; };
        const auto bajo_memo = [&](const DatoFormato *d) { return arriba_memo && d->posy.value_or(0) > *arriba_memo; };
        // 0: the line's items; 1: its memos; 2: the items below a memo, after its extra lines.
        for (int tanda = 0; tanda < 3; ++tanda)
            for (const auto &[d, v] : items) {
                const int t = es_memo(v) ? 1 : bajo_memo(d) ? 2 : 0;
                if (t != tanda) continue;
                m_ctx.seccion = Seccion::Detalle;
                m_ctx.pagina = m_pagina;
                m_ctx.fila = fila;
                fuente(d->font, d->fsize);
                imprima_dato(*d, d->posx.value_or(0) * m_ex, d->posy.value_or(0) * m_ey + (t == 0 ? off : paso * m_linea), v);
            }
        ++m_linea;
    }
    // Inside the loop this was the index of the current row; now it is the row count, which the
    // closing reads from the context.
    m_filasImpresas = filas;
}

void MotorImpresion::cruces()
{
    const int fuente_cruce = m_o.fuente_aparte;
    const int items = m_f.nroitems.value_or(0);
    // Counted from 1: a page holds no line below 2 items.
    if (fuente_cruce < 0 || items < 2) return;
    const bool varias = m_f.paginas == QLatin1String("S");
    const double paso = m_f.entrelinea.value_or(0) * m_ey;
    int contador = 1;
    for (int fila = 0; fila < m_v.filas(fuente_cruce); ++fila) {
        if (contador >= items) {
            if (!varias) break;
            nueva_pagina();
            contador = 1;
        }
        for (qsizetype k = 0; k < m_ordenados.size(); ++k) {
            const DatoFormato *d = m_ordenados.at(k);
            // Here the items not marked as repeating are printed once per row, the reverse of the
            // detail's rule; the source decides which belong to this block.
            if (d->imprime != QLatin1String("S") || d->repite == QLatin1String("S") || m_resueltos.at(k).fuente != fuente_cruce)
                continue;
            m_ctx.seccion = Seccion::Cruces;
            m_ctx.pagina = m_pagina;
            m_ctx.linea = contador;
            m_ctx.fila = fila;
            m_ctx.fuente = fuente_cruce;
            const Valor v = m_resueltos.at(k).detalle(m_ctx);
            fuente(d->font, d->fsize);
            imprima_dato(*d, d->posx.value_or(0) * m_ex, d->posy.value_or(0) * m_ey + paso * contador, v);
        }
        ++contador;
    }
}

void MotorImpresion::contable(const QString &libro)
{
    const bool varias = m_f.paginas == QLatin1String("S");
    // The block counts from 1: a layout that continues on new pages prints at least one posting
    // line a page, so a line count of 1 or less neither pages without end nor loses the lines.
    const int items = varias ? std::max(2, m_f.nroitems.value_or(0)) : m_f.nroitems.value_or(0);
    if (items < 2) return;
    const int filas = m_v.filas_contables(libro);
    const double paso = m_f.entrelinea.value_or(0) * m_ey;
    int contador = 1;
    for (int fila = 0; fila < filas; ++fila) {
        if (contador >= items) {
            if (!varias) break;
            nueva_pagina();
            contador = 1;
        }
        for (const DatoFormato *d : datos_ordenados()) {
            if (d->imprime != QLatin1String("S") || d->repite != QLatin1String("S") || d->liquida == QLatin1String("S"))
                continue;
            // A book other than "N" and "A" runs under the section of "C"; the vocabulary tells
            // the books apart by libro.
            m_ctx.seccion = libro == QLatin1String("N") ? Seccion::ContableN
                            : libro == QLatin1String("A") ? Seccion::ContableA
                                                          : Seccion::ContableC;
            m_ctx.libro = libro;
            m_ctx.pagina = m_pagina;
            m_ctx.linea = contador;
            m_ctx.fila = fila;
            const Valor v = m_v.contable(d->dato, m_ctx);
            // The block goes through all repeating items of the layout, and those without an
            // accounting value are passed over before the font is touched.
            if (v.tipo == Valor::Nada) continue;
            fuente(d->font, d->fsize);
            imprima_dato(*d, d->posx.value_or(0) * m_ex, d->posy.value_or(0) * m_ey + paso * contador, v);
        }
        ++contador;
    }
}

void MotorImpresion::imprima_dato(const DatoFormato &d, double x, double y, const Valor &v)
{
    // Row -1 marks output that belongs to no row, as in the heading, the closing, the cross rows
    // and the accounting blocks.
    m_c->setOrigin(d.dato, m_ctx.seccion == Seccion::Detalle || m_ctx.seccion == Seccion::Rotulos ? m_ctx.fila : -1);
    if (!v.serie.isEmpty()) {
        // One value per line, FORM_ENTRELINEA apart.
        const double paso = m_f.entrelinea.value_or(0) * m_ey;
        // The copy keeps type and style but loses the list; with the list still in it the call
        // below would never end. Three values print at y, one step down and two steps down.
        Valor uno = v;
        uno.serie.clear();
        for (int k = 0; k < v.serie.size(); ++k) {
            uno.texto = v.serie.at(k);
            imprima_dato(d, x, y + paso * k, uno);
        }
        return;
    }
    if (v.negrita || v.subrayado) {
        m_c->setStyle(v.negrita, v.subrayado);
        Valor plano = v;
        // Each style is switched on, the value is drawn again without its flag and the style is
        // switched off, so the next item starts plain. Bold and underline are handled before
        // italics, and a value may carry both kinds.
        plano.negrita = plano.subrayado = false;
        imprima_dato(d, x, y, plano);
        m_c->setStyle(false, false);
        return;
    }
    if (v.cursiva) {
        m_c->setFont(m_fuente, m_tamano, true);
        Valor recto = v;
        recto.cursiva = false;
        imprima_dato(d, x, y, recto);
        m_c->setFont(m_fuente, m_tamano, false);
        return;
    }
    switch (v.tipo) {
    case Valor::Nada: return;
    case Valor::Texto: {
        const QString s = corte(v.texto, d, m_o);
        if (s.isEmpty()) return;
        // For right-aligned text x is the right edge and not the left one; numbers below use it
        // the same way.
        if (m_o.cortar_y_justificar && d.justifica == QLatin1String("D")) m_c->textRight(x, y, s);
        else m_c->textLeft(x, y, s);
        return;
    }
    case Valor::Numero:
    case Valor::Moneda:
    case Valor::Porcentaje: {
        if (v.texto.trimmed().isEmpty()) return;
        // A zero is left blank unless the option asks for it. The test works on the value and not
        // on the printed text, so 0.004 with two decimals still prints 0.00.
        if (!m_o.imprimir_ceros && es_cero(v.texto)) return;
        m_c->textRight(x, y, numero(v.texto, d.formato, v.tipo));
        return;
    }
    case Valor::Imagen: {
        if (v.imagen.isNull()) return;
        const int w = v.ancho ? v.ancho : d.lon.value_or(0);
        // Without a height of its own an image takes the item's size field when the value asks for
        // it, else the same number of units as its length. A measure in inches overrides either
        // side.
        const int h = v.alto ? v.alto : v.alto_del_tamano ? d.fsize.value_or(0) : d.lon.value_or(0);
        m_c->image(QRectF(x, y, v.ancho_pulgadas > 0 ? v.ancho_pulgadas : w * m_ex,
                          v.alto_pulgadas > 0 ? v.alto_pulgadas : h * m_ey),
                   v.imagen);
        return;
    }
    case Valor::Barras: {
        if (v.texto.isEmpty()) return;
        // The modules are worked out before drawing because their number can set the width: 100
        // modules of 0.01 inch make 1 inch. A text that gives no modules prints nothing.
        const Codigos::Matriz m = Codigos::modulosBarras(v.texto, v.code39);
        if (m.vacia()) return;
        const int w = v.ancho ? v.ancho : (d.lon.value_or(0) > 0 ? *d.lon : 300);
        const int h = v.alto ? v.alto : 60;
        const double ancho = v.modulo_pulgadas > 0 ? m.ancho * v.modulo_pulgadas : v.ancho_pulgadas > 0 ? v.ancho_pulgadas : w * m_ex;
        const double alto = v.alto_pulgadas > 0 ? v.alto_pulgadas : h * m_ey;
        Codigos::dibujeBarras(*m_c, QRectF(v.centrar ? x - ancho / 2 : x, y, ancho, alto), v.texto, v.code39);
        return;
    }
    case Valor::QR: {
        if (v.texto.isEmpty()) return;
        // Width and default height both use the horizontal factor. With m_ey for the height the
        // code would not come out square whenever the two factors differ.
        const int lado = v.ancho ? v.ancho : (d.lon.value_or(0) > 0 ? *d.lon : 150);
        if (v.ancho_pulgadas > 0) Codigos::dibujeQr(*m_c, QRectF(x, y, v.ancho_pulgadas, v.alto_pulgadas > 0 ? v.alto_pulgadas : v.ancho_pulgadas), v.texto);
        // A height of its own (layout units down) when the value brings one; else a square.
        else Codigos::dibujeQr(*m_c, QRectF(x, y, lado * m_ex, v.alto > 0 ? v.alto * m_ey : lado * m_ex), v.texto);
        return;
    }
    case Valor::Memo:
        if (!m_o.memo) {
            // With memos switched off the text prints as an ordinary item, on one line and cut to
            // the item's length.
            imprima_dato(d, x, y, Valor::txt(v.texto));
            return;
        }
        imprima_memo(d, x, y, v.texto);
        return;
    }
}

void MotorImpresion::imprima_memo(const DatoFormato &d, double x, double y, const QString &texto)
{
    const int lon = d.lon.value_or(0);
    // The length counts tens of units here: 60 gives a column 600 units wide. Without a length the
    // text runs to the right edge of the page.
    const double x2 = lon > 0 ? x + lon * 10 * m_ex : m_c->pageWidth();
    QStringList lineas = m_c->wrap(texto, x, x2);
    while (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    if (lineas.isEmpty()) return;
    const bool encabezado = m_ctx.seccion == Seccion::Encabezado || m_ctx.seccion == Seccion::Cierre;
    const double alto = m_c->lineHeight();
    if (m_ctx.seccion == Seccion::Detalle) {
        // A line memo takes the lines left on the page (FORM_NROITEMS) and goes on at the top of
        // the detail of the next page; the lines it used move the following lines down.
        const int items = m_f.nroitems.value_or(0);
        const double paso = m_f.entrelinea.value_or(0) * m_ey;
        const bool hasta_pie = m_o.memos_hasta_pie.contains(d.dato);
        const double alto_linea = paso > 0 && !hasta_pie ? paso : alto;
        while ((m_o.memo_siempre_pagina || m_f.paginas == QLatin1String("S")) && !lineas.isEmpty()) {
            // An item named in memos_hasta_pie is limited by the paper left below y; the others
            // are limited by the lines the layout still has on this page.
            const int caben = hasta_pie ? m_c->linesLeft(y) : items - m_linea;
            // With 20 lines a page, 15 used, no reserve and 8 memo lines, 5 fit: they print here
            // and 3 go to the next page. With no room at all the loop ends, since breaking on
            // would not use up any text.
            if (caben <= 0 || lineas.size() <= caben - (hasta_pie ? 0 : m_o.memo_reserva)) break;
            for (int i = 0; i < caben && i < lineas.size(); ++i) m_c->textLeft(x, y + i * alto_linea, lineas.at(i));
            lineas = lineas.mid(caben);
            m_linea = items;
            // The carry word belongs on the page being left, so it must be printed before
            // nueva_pagina().
            pasan_memo();
            nueva_pagina();
            y = d.posy.value_or(0) * m_ey;
            // Drawing the heading of the new page may have changed the font, so the memo's own is
            // set again.
            fuente(d.font, d.fsize);
        }
        for (int i = 0; i < lineas.size(); ++i) m_c->textLeft(x, y + i * alto_linea, lineas.at(i));
        // A memo that ended exactly at the break leaves the new page's first line empty.
        if (!lineas.isEmpty()) m_linea += int(lineas.size()) - 1;
        return;
    }
    while (true) {
        const int quedan = m_c->linesLeft(y);
        // With 30 lines and room for 12, the first 12 print here and 18 go on. A layout without
        // continuation pages prints all of them from y, whatever the room.
        if (encabezado && lineas.size() > quedan && m_f.paginas == QLatin1String("S") && quedan >= 0) {
            for (int i = 0; i < quedan; ++i) m_c->textLeft(x, y + i * alto, lineas.at(i));
            lineas = lineas.mid(quedan);
            pasan_memo();
            const ContextoImpresion guardado = m_ctx;
            // The flag makes encabezado() leave out memo values while it redraws the heading,
            // which keeps this memo from being started again inside itself.
            m_enMemo = true;
            nueva_pagina();
            m_enMemo = false;
            m_ctx = guardado;
            m_ctx.pagina = m_pagina;
            y = d.posy.value_or(0) * m_ey;
            fuente(d.font, d.fsize);
            if (quedan == 0 && m_c->linesLeft(y) == 0) break; // the font does not fit any page
            continue;
        }
        for (int i = 0; i < lineas.size(); ++i) m_c->textLeft(x, y + i * alto, lineas.at(i));
        // The extra lines are counted, but the other items of this pass do not move, since
        // encabezado() worked out its shift before the memo was drawn.
        m_linea += int(lineas.size()) - 1;
        break;
    }
}
