// Every print kind over every demo document of its kind, printed as its print form prints it and
// read back by the layout item that drew each text: the line figures add up to the header
// figures the kind declares, the subtotal less what is taken off plus what is added is the total,
// each printed figure is its database figure and the one its consult shows; and every demo layout
// reads: a title, labelled figures, no text running into the next, a layout for every prefix.
// A fault names the kind, the document, the item and both figures.

#include "tests/support/capturaimpresion.h"
#include "tests/support/entorno.h"
#include "tests/support/impresion.h"
#include "invoicing/dmfact.h"
#include "invoicing/imprfactura.h"
#include "printing/cifrasimpresion.h"
#include "printing/formato.h"
#include "accounting/imprcomproba.h"
#include "production/imprdesensamble.h"
#include "production/imprensamble.h"
#include "production/imprplanproduccion.h"
#include "payables/impranticipoprv.h"
#include "payables/impraplicacionp.h"
#include "payables/imprconsignabco.h"
#include "payables/impregreso.h"
#include "payables/imprreciprov.h"
#include "receivables/imprcartera.h"
#include "receivables/imprrecicaja.h"
#include "purchasedocs/imprdevolucionc.h"
#include "purchasedocs/imprfacturac.h"
#include "purchasedocs/imprnotacrp.h"
#include "purchasedocs/imprnotadbp.h"
#include "purchases/consfactpro.h"
#include "purchases/consultacompra.h"
#include "purchases/imprfactpro.h"
#include "purchases/improrden.h"
#include "purchases/imprremisionc.h"
#include "returns/consdevolucion.h"
#include "returns/imprdevolucion.h"
#include "sales/conspedido.h"
#include "sales/consremision.h"
#include "sales/imprpedido.h"
#include "sales/imprpendiente.h"
#include "sales/imprremision.h"
#include "salesforce/conscotizacion.h"
#include "salesforce/imprcotizacion.h"
#include "salesforce/puntos.h"
#include "shell/tipodocumento.h"
#include "stock/imprajuste.h"
#include "stock/imprcambcosto.h"
#include "stock/imprentrada.h"
#include "stock/imprordeninv.h"
#include "stock/imprreserva.h"
#include "stock/imprsalida.h"
#include "stock/imprtraslado.h"

#include <QRegularExpression>
#include <QtTest>
#include <cmath>
#include <map>

namespace {

using Captura = CapturaImpresion;

// One print of a document: its pages and the figures its kind declares.
struct Impreso
{
    bool hecho = false;
    QString motivo; // why nothing printed
    RecordingCanvas paginas;
    CifrasImpresion cifras;
};

// The figures of the document's consult, each with the print item that shows the same figure: its
// "T O T A L :" and "Neto a pagar:" ("Suma Mercancía:" counts the consumption taxes in, the
// printed subtotal does not).
using Consulta = QList<std::pair<QString, double>>;

struct Clase
{
    const char *nombre;
    int tipo;
    std::function<Impreso(FbConnection &, qint64, Captura &)> imprima;
    std::function<Consulta(qint64)> consulta = {};
    // The demo documents (ID, DOC) when the kind's table does not give them.
    const char *documentos = nullptr;
    // Prints by its report template, not by a stored layout of its prefix.
    bool plantilla = false;
};

template <class T>
Impreso de(T &p, bool hecho, Captura &cap, const QString &motivo = QString())
{
    Impreso r;
    r.hecho = hecho && !cap.corridas.isEmpty();
    r.motivo = r.hecho ? QString() : motivo.isEmpty() ? QStringLiteral("nada impreso") : motivo;
    if (r.hecho) r.paginas = cap.corridas.last();
    r.cifras = p.cifras();
    return r;
}

// A stock print: its rows, then F2 on the document's prefix.
template <class T>
Impreso inventario(FbConnection &c, qint64 id, Captura &cap)
{
    T p(c, id);
    p.cargue();
    p.preparar = Captura::a_vista;
    const auto r = p.imprima(false);
    return de(p, r == TrabajoImpresion::Impreso, cap, r == TrabajoImpresion::SinFormato ? QStringLiteral("sin formato") : QString());
}

// A purchase or payables print: its rows, then its command.
template <class T>
Impreso compras(T &p, Captura &cap)
{
    p.preparar = Captura::a_vista;
    p.cargue();
    const auto r = p.imprima();
    return de(p, r == TrabajoImpresion::Impreso, cap, r == TrabajoImpresion::SinFormato ? QStringLiteral("sin formato") : QString());
}

// A sales print (order, quote, remission, return): its opening, then one copy.
template <class T>
Impreso ventas(T &p, Captura &cap, const std::function<bool()> &imprima)
{
    p.preparar = Captura::a_vista;
    if (!p.abra()) return de(p, false, cap, QStringLiteral("no abre"));
    return de(p, imprima(), cap);
}

// A receivables print: its rows (without the electronic sending of the form's opening), then F2.
template <ImprCartera::Documento D>
Impreso cartera(FbConnection &c, qint64 id, Captura &cap)
{
    ImprCartera p(c, D, id);
    return compras(p, cap);
}

template <class T>
Consulta consulta_venta(qint64 id)
{
    T c;
    if (c.abra(id) != TConsultaTipo::Apertura::Abierta) return {};
    return {{QStringLiteral("TOTAL FACTURA"), c.TConsultaTipo::numero(c.tipo_documento().raiz + QStringLiteral("_TOTAL"))},
            {QStringLiteral("TOTAL A PAGAR"), c.neto_pagar()}};
}

// The import invoice's consult: its total, VAT and expenses.
Consulta consulta_importacion(qint64 id)
{
    TConsultaFactpro c;
    if (c.abra(id) != TConsultaTipo::Apertura::Abierta) return {};
    return {{QStringLiteral("TOTALFAC"), c.totales().total},
            {QStringLiteral("IVAMONTO"), c.totales().ivamonto},
            {QStringLiteral("TOTGASTOS"), c.totales().totgtos}};
}

// A voucher printed as its print form prints it.
Impreso comprobante(FbConnection &c, qint64 id, Captura &cap)
{
    ImpresionComprobante p(c, id, false);
    p.preparar = Captura::a_vista;
    p.cargue();
    const auto r = p.imprima();
    return de(p, r == ImpresionComprobante::Impreso, cap, r == ImpresionComprobante::SinFormato ? QStringLiteral("sin formato") : QString());
}

Consulta consulta_compra(const TConsultaTipo::Definicion &d, qint64 id)
{
    TConsultaCompra c(d);
    if (c.abra(id) != TConsultaTipo::Apertura::Abierta) return {};
    return {{QStringLiteral("TOTAL FACTURA"), c.TConsultaTipo::numero(c.tipo_documento().raiz + QStringLiteral("_TOTAL"))},
            {QStringLiteral("TOTAL A PAGAR"), c.neto_pagar()}, {QStringLiteral("SUBTOTAL"), c.suma_mercancia()}};
}

const QList<Clase> &clases()
{
    static const QList<Clase> t = {
        {"entrada", 11, inventario<ImprEntrada>},
        {"salida", 12, inventario<ImprSalida>},
        {"traslado", 13, inventario<ImprTraslado>},
        {"ajuste", 14, inventario<ImprAjuste>},
        {"cambio de costo", 10, inventario<ImprCambCosto>},
        {"reserva", 17, inventario<ImprReserva>},
        {"orden de inventario", 18,
         inventario<ImprOrdenInv>},
        {"ensamble", 15, inventario<ImprEnsamble>},
        {"desensamble", 16, inventario<ImprDesensamble>},
        {"plan de produccion", 27, inventario<ImprPlanProduccion>},
        {"egreso", 62, [](FbConnection &c, qint64 id, Captura &cap) {
             ImprEgreso p(c, id);
             return compras(p, cap);
         }},
        {"recibo provisional", 65, [](FbConnection &c, qint64 id, Captura &cap) {
             ImprReciprov p(c, id);
             return compras(p, cap);
         }},
        {"consignacion", 71, [](FbConnection &c, qint64 id, Captura &cap) {
             ImprConsignaBco p(c, id);
             return compras(p, cap);
         }},
        {"anticipo de proveedor", 55, [](FbConnection &c, qint64 id, Captura &cap) {
             ImprAnticipoPrv p(c, id);
             return compras(p, cap);
         }},
        {"aplicacion de proveedor", 53, [](FbConnection &c, qint64 id, Captura &cap) {
             ImprAplicacionP p(c, id);
             return compras(p, cap);
         }},
        {"recibo de caja", 61, [](FbConnection &c, qint64 id, Captura &cap) {
             ImprReciCaja p(c, id);
             return compras(p, cap);
         }},
        {"nota debito de cliente", 41, cartera<ImprCartera::Documento::NotaDebito>},
        {"nota credito de cliente", 42, cartera<ImprCartera::Documento::NotaCredito>},
        {"aplicacion de cliente", 43, cartera<ImprCartera::Documento::Aplicacion>},
        {"anticipo de cliente", 45, cartera<ImprCartera::Documento::Anticipo>},
        {"cheque devuelto", 77, cartera<ImprCartera::Documento::DevolucionCheque>},
        {"factura de compra", 21,
         [](FbConnection &c, qint64 id, Captura &cap) {
             ImprFacturac p(c, id);
             return compras(p, cap);
         },
         [](qint64 id) { return consulta_compra(TConsultaCompra::factura(), id); }},
        {"devolucion de compra", 24,
         [](FbConnection &c, qint64 id, Captura &cap) {
             ImprDevolucionc p(c, id);
             return compras(p, cap);
         },
         [](qint64 id) { return consulta_compra(TConsultaCompra::devolucion(), id); }},
        {"remision de proveedor", 22,
         [](FbConnection &c, qint64 id, Captura &cap) {
             ImprRemisionc p(c, id);
             return compras(p, cap);
         }},
        {"orden de compra", 23,
         [](FbConnection &c, qint64 id, Captura &cap) {
             ImprOrden p(c, id);
             return compras(p, cap);
         }},
        {"nota debito de proveedor", 51,
         [](FbConnection &c, qint64 id, Captura &cap) {
             ImprNotadbp p(c, id);
             return compras(p, cap);
         }},
        {"nota credito de proveedor", 52,
         [](FbConnection &c, qint64 id, Captura &cap) {
             ImprNotacrp p(c, id);
             return compras(p, cap);
         }},
        {"factura de venta", 31,
         [](FbConnection &c, qint64 id, Captura &cap) {
             ImprFactura p(c, id);
             p.cargue();
             if (!p.existe()) return de(p, false, cap, QStringLiteral("sin filas"));
             const auto r = p.imprima(p.prefijo_formato(false, false), QString(), false, Captura::a_vista);
             return de(p, r == TrabajoImpresion::Impreso, cap);
         }},
        {"remision", 32,
         [](FbConnection &c, qint64 id, Captura &cap) {
             ImprRemision p(c, id);
             return ventas(p, cap, [&] { return p.imprima(1, false).renderizaciones > 0; });
         },
         consulta_venta<TConsRemision>},
        {"devolucion de venta", 33,
         [](FbConnection &c, qint64 id, Captura &cap) {
             ImprDevolucion p(c, id);
             return ventas(p, cap, [&] { return p.imprima(1).renderizaciones > 0; });
         },
         consulta_venta<TConsDevolucion>},
        {"pendiente por entregar", 40,
         [](FbConnection &c, qint64 id, Captura &cap) {
             ImprPendiente p(c, id, QString(), false);
             return ventas(p, cap, [&] { return p.imprima(); });
         }},
        {"pedido", 34,
         [](FbConnection &c, qint64 id, Captura &cap) {
             ImprPedido p(c, id);
             return ventas(p, cap, [&] { return p.imprima(1).renderizaciones > 0; });
         },
         consulta_venta<TConsPedido>},
        {"cotizacion", 35,
         [](FbConnection &c, qint64 id, Captura &cap) {
             ImprCotizacion p(c, id);
             return ventas(p, cap, [&] { return p.imprima().renderizaciones > 0; });
         },
         consulta_venta<TConsCotizacion>},
        {"comprobante contable", 1, comprobante, {},
         // The vouchers whose type has a layout.
         "SELECT FIRST 8 ENCO_CONSEC AS ID, TRIM(TICO_COD) || ' ' || ENCO_NUMERO AS DOC FROM COMPROBANTE_ENCABEZADO "
         "WHERE TRIM(TICO_COD) IN (SELECT PREF_PRE FROM FORMATOS WHERE TIDO_COD = 1)"},
        {"comprobante por plantilla", 1, comprobante, {},
         // The vouchers whose type has none print by the report template.
         "SELECT FIRST 8 ENCO_CONSEC AS ID, TRIM(TICO_COD) || ' ' || ENCO_NUMERO AS DOC FROM COMPROBANTE_ENCABEZADO "
         "WHERE TRIM(TICO_COD) NOT IN (SELECT PREF_PRE FROM FORMATOS WHERE TIDO_COD = 1)",
         true},
        {"factura de importacion", 137,
         [](FbConnection &, qint64 id, Captura &cap) {
             // No template in the folder: the built-in one.
             TImprFactpro p(id, QDir::tempPath() + QStringLiteral("/cuadre-sin-plantillas"));
             Impreso r;
             r.hecho = p.imprima(Captura::a_vista) == SistemaReporte::Impreso && !cap.corridas.isEmpty();
             r.motivo = r.hecho ? QString() : QStringLiteral("nada impreso ") + p.error();
             if (r.hecho) r.paginas = cap.corridas.last();
             r.cifras = TImprFactpro::cifras();
             return r;
         },
         consulta_importacion, nullptr, true},
        {"redencion de puntos", 81,
         [](FbConnection &c, qint64 id, Captura &cap) {
             ImprRedencion p(c, Puntos::Quien::Cliente, id);
             p.preparar = Captura::a_vista;
             p.cargue();
             return de(p, p.imprima() == TrabajoImpresion::Impreso, cap);
         }},
    };
    return t;
}

// Faults the check still finds, each a kind and a part of the fault's text; an entry that no
// longer matches fails too, so the list only shrinks.
struct Conocida
{
    const char *clase, *texto;
};
// None at present.
const QList<Conocida> kConocidas = {};

// A printed number: "$1,234.50", "-3.00", "19.00%".
std::optional<double> cifra(const QString &texto, int *decimales = nullptr)
{
    QString t = texto.trimmed();
    t.remove(QLatin1Char('$')).remove(QLatin1Char(',')).remove(QLatin1Char('%'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    if (decimales) {
        const qsizetype p = t.indexOf(QLatin1Char('.'));
        *decimales = p < 0 ? 0 : int(t.size() - p - 1);
    }
    return v;
}

QString dinero(double v)
{
    return QString::number(v, 'f', 2);
}

bool iguales(double a, double b)
{
    return std::fabs(a - b) < 0.005;
}

// One document's print read back: the texts each item drew, with their extents.
struct Lectura
{
    struct Texto
    {
        RecordingCanvas::Text t;
        double x1 = 0, x2 = 0, alto = 0;
    };
    QList<Texto> textos;
    // Header figures: item -> the values drawn, page by page.
    std::map<QString, QList<std::pair<int, double>>> cabecera;
    // Detail figures: item -> row -> value.
    std::map<QString, std::map<int, double>> lineas;
    QList<QString> decimales_cabecera;
    // Horizontal rules drawn: a line across, or a box's top or bottom edge.
    struct Regla
    {
        int pagina = 0;
        double y = 0, x1 = 0, x2 = 0;
    };
    QList<Regla> reglas;

    explicit Lectura(const RecordingCanvas &c)
    {
        for (int p = 0; p < c.pages().size(); ++p)
            for (const CanvasOp &o : c.pages().at(p).ops) {
                const double x1 = std::min(o.x1, o.x2), x2 = std::max(o.x1, o.x2);
                if (o.kind == CanvasOp::Line && std::fabs(o.y1 - o.y2) < 0.001) reglas.append({p + 1, o.y1, x1, x2});
                else if (o.kind == CanvasOp::Rect) reglas << Regla{p + 1, o.y1, x1, x2} << Regla{p + 1, o.y2, x1, x2};
            }
        RecordingCanvas medida;
        for (const auto &t : c.pieces()) {
            medida.setFont(t.font, t.size, t.italic);
            medida.setStyle(t.bold, t.underline);
            const double w = medida.textWidth(t.text);
            textos.append({t, t.right ? t.x - w : t.x, t.right ? t.x : t.x + w, medida.lineHeight()});
            if (t.item.isEmpty()) continue;
            const auto v = cifra(t.text);
            if (!v) continue;
            if (t.row >= 0) lineas[t.item].emplace(t.row, *v);
            else cabecera[t.item].append({t.page, *v});
        }
    }
    std::optional<double> una(const QString &item) const
    {
        const auto i = cabecera.find(item);
        if (i == cabecera.end() || i->second.isEmpty()) return std::nullopt;
        return i->second.last().second;
    }
    bool impreso(const QString &item) const
    {
        for (const Texto &x : textos)
            if (x.t.item == item) return true;
        return false;
    }
};

} // namespace

class TstCuadre : public QObject, public EntornoDemo
{
    Q_OBJECT
    std::unique_ptr<Tfdmfact> fact;
    QStringList faltas;
    QString m_clase, m_doc;
    int m_tipo = 0;

    void falta(const QString &item, const QString &que)
    {
        faltas << QStringLiteral("%1 | %2 | %3 | %4").arg(m_clase, m_doc, item, que);
    }

    // Whether the layout of the document's prefix prints the item.
    bool en_formato(const QString &item) const
    {
        const QString pref = m_doc.section(QLatin1Char(' '), 0, 0);
        return !pref.isEmpty() && dm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM FORMATO_DATOS WHERE TIDO_COD = ? AND "
                                                                     "PREF_PRE = ? AND DAFO_DATO = ? AND DAFO_IMPRIME = 'S'"),
                                                      {m_tipo, pref, item}).toInt() > 0;
    }

    // The figures' identities the kind declares, on one print.
    void cuadre(const Lectura &l, const CifrasImpresion &c, qint64 id, const Consulta &consulta)
    {
        for (const auto &[linea, cab] : c.sumas) {
            const auto h = l.una(cab);
            const auto li = l.lineas.find(linea);
            // A header sum over lines that print none of it, where the layout has the line item.
            if (h && !iguales(*h, 0) && li == l.lineas.end() && !l.lineas.empty() && en_formato(linea))
                falta(cab, QStringLiteral("impreso %1, ninguna línea imprime %2").arg(dinero(*h), linea));
            if (!h || li == l.lineas.end()) continue;
            double s = 0;
            for (const auto &[fila, v] : li->second) s += v;
            if (!iguales(s, *h)) falta(cab, QStringLiteral("impreso %1, suma de %2 %3").arg(dinero(*h), linea, dinero(s)));
        }
        if (!c.total.isEmpty() && l.una(c.total) && l.una(c.subtotal)) {
            double t = *l.una(c.subtotal);
            QStringList partes{c.subtotal};
            for (const QString &m : c.menos) {
                t -= l.una(m).value_or(0);
                if (l.una(m)) partes << QStringLiteral("- ") + m;
            }
            for (const QString &m : c.mas) {
                t += l.una(m).value_or(0);
                if (l.una(m)) partes << QStringLiteral("+ ") + m;
            }
            if (!iguales(t, *l.una(c.total)))
                falta(c.total, QStringLiteral("impreso %1, %2 da %3").arg(dinero(*l.una(c.total)), partes.join(QLatin1Char(' ')), dinero(t)));
        }
        if (!c.neto.isEmpty() && l.una(c.neto) && l.una(c.total)) {
            double t = *l.una(c.total);
            QStringList partes{c.total};
            for (const QString &m : c.retenciones)
                if (const auto r = l.una(m)) {
                    t -= *r;
                    partes << QStringLiteral("- ") + m;
                }
            if (!iguales(t, *l.una(c.neto)))
                falta(c.neto, QStringLiteral("impreso %1, %2 da %3").arg(dinero(*l.una(c.neto)), partes.join(QLatin1Char(' ')), dinero(t)));
        }
        for (const auto &[item, sql] : c.columnas) {
            const auto v = l.una(item);
            if (!v) continue;
            const QVariant b = dm->Velmora.scalar(sql, {id});
            if (!iguales(*v, b.toDouble())) falta(item, QStringLiteral("impreso %1, base de datos %2").arg(dinero(*v), dinero(b.toDouble())));
        }
        for (const auto &[item, v] : consulta) {
            const auto p = l.una(item);
            if (p && !iguales(*p, v)) falta(item, QStringLiteral("impreso %1, consulta %2").arg(dinero(*p), dinero(v)));
        }
        // A figure drawn twice on one page.
        QStringList figuras{c.subtotal, c.total, c.neto};
        figuras << c.menos << c.mas << c.retenciones;
        for (const auto &s : c.sumas) figuras << s.second;
        for (const QString &f : std::as_const(figuras)) {
            const auto i = l.cabecera.find(f);
            if (f.isEmpty() || i == l.cabecera.end()) continue;
            QSet<int> paginas;
            for (const auto &[pagina, v] : i->second)
                if (paginas.contains(pagina)) {
                    falta(f, QStringLiteral("impreso dos veces en la página %1").arg(pagina));
                    break;
                } else paginas.insert(pagina);
        }
    }

    // The layout reads: a title, no text running into the next on its line, the figures labelled.
    void legible(const Lectura &l, const CifrasImpresion &c)
    {
        // A title: a fixed text on the first page as high as its top values (headings sit lower).
        double arriba = 2.5;
        for (const auto &x : l.textos)
            if (x.t.page == 1 && !x.t.item.isEmpty() && !x.t.text.trimmed().isEmpty()) arriba = std::min(arriba, x.t.y);
        bool titulo = false;
        for (const auto &x : l.textos)
            if (x.t.page == 1 && x.t.item.isEmpty() && !x.t.text.trimmed().isEmpty() && x.t.y <= arriba + 0.3) titulo = true;
        if (!titulo) falta(QString(), QStringLiteral("sin título"));
        // The title once: no other fixed text of the first page repeats it (accents aside).
        const auto sin_tildes = [](const QString &t) {
            QString r;
            for (const QChar ch : t.trimmed().normalized(QString::NormalizationForm_D))
                if (ch.category() != QChar::Mark_NonSpacing) r += ch;
            return r;
        };
        for (const auto &x : l.textos) {
            if (x.t.page != 1 || !x.t.item.isEmpty() || x.t.text.trimmed().isEmpty() || x.t.y > arriba + 0.3) continue;
            for (const auto &y : l.textos)
                if (&y != &x && y.t.page == 1 && y.t.item.isEmpty() && y.t.y > arriba + 0.3 &&
                    sin_tildes(y.t.text).compare(sin_tildes(x.t.text), Qt::CaseInsensitive) == 0)
                    falta(QString(), QStringLiteral("título repetido \"%1\"").arg(x.t.text.trimmed()));
        }
        for (int i = 0; i < l.textos.size(); ++i)
            for (int j = i + 1; j < l.textos.size(); ++j) {
                const auto &a = l.textos.at(i), &b = l.textos.at(j);
                if (a.t.page != b.t.page || std::fabs(a.t.y - b.t.y) > 0.5 * std::min(a.alto, b.alto)) continue;
                if (a.t.text.trimmed().isEmpty() || b.t.text.trimmed().isEmpty()) continue;
                if (a.x1 < b.x2 - 0.01 && b.x1 < a.x2 - 0.01)
                    falta(a.t.item + QStringLiteral(" / ") + b.t.item,
                          QStringLiteral("\"%1\" se monta sobre \"%2\"").arg(a.t.text, b.t.text));
            }
        // No rule of the layout runs through a text (it may sit above it or under it).
        for (const auto &x : l.textos) {
            if (x.t.text.trimmed().isEmpty()) continue;
            for (const auto &r : l.reglas)
                if (r.pagina == x.t.page && r.y > x.t.y + 0.2 * x.alto && r.y < x.t.y + 0.75 * x.alto && r.x1 < x.x2 && x.x1 < r.x2) {
                    falta(x.t.item, QStringLiteral("una raya cruza \"%1\"").arg(x.t.text));
                    break;
                }
        }
        // Header figures: a fixed text on their line to their left, or just above them.
        QStringList figuras{c.subtotal, c.total, c.neto};
        figuras << c.menos << c.mas << c.retenciones;
        for (const auto &s : c.sumas) figuras << s.second << s.first;
        for (const auto &col : c.columnas) figuras << col.first;
        figuras.removeDuplicates();
        for (const QString &f : std::as_const(figuras)) {
            if (f.isEmpty()) continue;
            for (const auto &x : l.textos) {
                if (x.t.item != f) continue;
                bool rotulo = false;
                for (const auto &r : l.textos) {
                    if (!r.t.item.isEmpty() || r.t.page != x.t.page || r.t.text.trimmed().isEmpty()) continue;
                    const bool izquierda = std::fabs(r.t.y - x.t.y) <= 0.5 * x.alto && r.x2 <= x.x1 + 0.01;
                    // Above it: a heading over its column, at most a few lines up.
                    const bool encima = r.t.y < x.t.y && x.t.y - r.t.y <= 4 * x.alto && r.x1 < x.x2 && x.x1 < r.x2;
                    if (izquierda || encima) rotulo = true;
                }
                if (!rotulo) falta(f, QStringLiteral("\"%1\" sin rótulo").arg(x.t.text));
                break;
            }
        }
    }

private slots:
    void initTestCase()
    {
        abra_entorno(20);
        fact = std::make_unique<Tfdmfact>();
        // The demo vouchers print by the report template; the voucher layout's copy under the
        // disbursement vouchers' type prints them by layout.
        for (const QString &tabla : {QStringLiteral("FORMATOS"), QStringLiteral("FORMATO_DATOS"), QStringLiteral("FORMATO_LINEAS")}) {
            const QStringList cols = dm->Velmora.columns(tabla);
            QStringList sel = cols;
            sel.replaceInStrings(QRegularExpression(QStringLiteral("^PREF_PRE$")), QStringLiteral("'CE'"));
            sql(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE TIDO_COD = 1 AND PREF_PRE = 'CI'")
                    .arg(tabla, cols.join(QLatin1Char(',')), sel.join(QLatin1Char(','))));
        }
        // A cost change of millions: its figures keep clear of each other on the line. Its
        // previous costs are the article's averages as the window stores them (two decimals, the
        // averages carry four) and its posting in both books is the program's: the two books'
        // rows print on the same lines.
        sql("INSERT INTO CAMBIO_COSTO (CACO_ID, PREF_PRE, CACO_NUMERO, CACO_FECHA, CACO_CONCEPTO) "
            "VALUES (702, '0000', '000702', DATE '2027-06-30', 'REVALUACION DE MAQUINARIA IMPORTADA')");
        sql("INSERT INTO CAMBIO_COSTOS_DET (CACO_ID, CACO_ITEM, ARTI_COD, CACD_COSTOANT, CACD_COSTONVO, CACD_COSTONANT, CACD_COSTONNVO) "
            "SELECT FIRST 1 702, 1, ARTI_COD, CAST(EXAR_COSPRO AS NUMERIC(15,2)), 1250000.75, CAST(EXAR_COSPRONIIF AS NUMERIC(15,2)), "
            "1249000.50 FROM EXISTENCIAS_ARTICULO WHERE ARTI_COD = 'A000002'");
        const QVariant interfaz =
            dm->Velmora.scalar("SELECT FIRST 1 ININ_ID FROM INTERFAZ_INVENTARIO WHERE TIDO_COD = 10 AND PREF_PRE = '0000'");
        const QVariantList local = dm->Velmora.selectRow("SELECT ERRORES, IDCNT FROM CONTABIL_CAMBCOSTO(702, ?)", {interfaz});
        QCOMPARE(local.value(0).toInt(), 0);
        const QVariant idcnt = local.value(1);
        QCOMPARE(dm->Velmora.selectRow("SELECT ERRORES FROM CONTABIL_CAMBCOSTO_NIIF(702, ?, ?)", {interfaz, idcnt}).value(0).toInt(), 0);
        sql("EXECUTE PROCEDURE CONTABILIZA_PENDIENTE(?)", {idcnt});
        QCOMPARE(dm->Velmora.scalar("SELECT COUNT(*) FROM COMPROBANTE_ENCABEZADO WHERE ENCO_TIPOREF = 10 AND ENCO_IDREF = 702").toInt(), 1);
        // An entry with VAT and consumption tax: 3 at 26,432.30, 19 % and 50 a unit.
        sql("INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO, ENTR_FECHA, BODE_COD, ENTR_IMPTOS, TERC_NIT) "
            "VALUES (701, 'EN00', '000701', '2026-03-11', '01', 'S', '900555111')");
        sql("INSERT INTO ENTRADAS_DETALLE (ENTR_ID, ENDE_ITEM, ARTI_COD, BODE_COD, ENDE_CANT, ENDE_UNIDAD, ENDE_FACTOR, ENDE_COSTO, "
            "ENDE_IVAPORC, ENDE_IVAMONTO, ENDE_CONSUMO, ENDE_TOTAL) SELECT 701, 1, ARTI_COD, '01', 3, ARTI_UNIDAD, 1, 26432.30, 19, "
            "12636.90, 50, 79296.90 FROM ARTICULO WHERE ARTI_COD = 'A000001'");
    }
    void cleanupTestCase()
    {
        fact.reset();
        cierre_entorno();
    }

    // The documents users found not adding up, written to PDF by the callers that write their
    // PDFs (the e-mail and messaging deliveries, PDF mode of the print forms) and read back with
    // pdftotext: each caption on one line with its amount, and those amounts add up.
    void papel_data()
    {
        QTest::addColumn<int>("documento");
        QTest::addColumn<QStringList>("lineas");
        QTest::newRow("entrada con impoconsumo") << 0 << QStringList{"Subtotal 66,510.00", "IVA 12,636.90", "IMPOCONSUMO 150.00", "TOTAL ENTRADA 79,296.90"};
        QTest::newRow("nota credito de venta") << 1 << QStringList{"Subtotal $53,500.00", "Descuento $500.00", "IVA $4,565.00",
                                                                 "Valor adicional $1,000.00", "Valor extra $2,000.00",
                                                                 "Impuesto a las bolsas $132.00", "Total $60,697.00"};
        QTest::newRow("factura de compra") << 2 << QStringList{"Subtotal $560,000.00", "Descuento $11,224.00", "Valor adicional $5,000.00",
                                                             "IVA $89,500.00", "Impoconsumo $1,200.00", "Total $644,476.00"};
        QTest::newRow("remision con flete") << 3 << QStringList{"Subtotal $782,000.00", "IVA $119,500.00", "Total $901,500.00", "Fletes $35,000.00", "Items: 3"};
        // The line's and the document's value are the inventory debit of the posting on the
        // same paper (the average replaced carries more decimals than the previous cost shown).
        QTest::newRow("cambio de costo") << 4 << QStringList{"126.60 $47,460.33 $1,250,000.75 $47,460.33 $1,249,000.50 $152,241,616.82",
                                                             "143505 MERCANCIAS EN EXIS 152,241,616.82 0.00",
                                                             "613505 COSTO DE MERCANCIA 0.00 152,241,616.82", "TOTAL $152,241,616.82"};
    }
    void papel()
    {
        QFETCH(int, documento);
        QFETCH(QStringList, lineas);
        const QString pdf = env->root() + QStringLiteral("/papel%1.pdf").arg(documento);
        QFile::remove(pdf);
        limpie_dialogos();
        if (documento == 0) {
            ImprEntrada p(dm->Velmora, 701);
            p.cargue();
            p.archivo_pdf = pdf;
            QCOMPARE(p.imprima(), TrabajoImpresion::Impreso);
        } else if (documento == 1) {
            ImprDevolucion p(dm->Velmora, 3321);
            QVERIFY(p.abra());
            QVERIFY(p.imprima_pdf(pdf));
        } else if (documento == 2) {
            ImprFacturac p(dm->Velmora, 8111);
            p.cargue();
            p.archivo_pdf = pdf;
            QCOMPARE(p.imprima(), TrabajoImpresion::Impreso);
        } else if (documento == 4) {
            ImprCambCosto p(dm->Velmora, 702);
            p.cargue();
            p.archivo_pdf = pdf;
            QCOMPARE(p.imprima(), TrabajoImpresion::Impreso);
        } else {
            ImprRemision p(dm->Velmora, 32001);
            QVERIFY(p.abra());
            QVERIFY(p.imprima_pdf(pdf));
        }
        const auto texto = texto_pdf(pdf);
        QVERIFY2(texto, qPrintable(pdf));
        // Each caption and its amount on one line, whatever the blanks between them.
        QStringList renglones;
        for (const QString &r : texto->split(QLatin1Char('\n'))) renglones << r.simplified();
        for (const QString &l : std::as_const(lineas)) {
            const bool hay = std::any_of(renglones.cbegin(), renglones.cend(), [&](const QString &r) { return r.contains(l); });
            if (!hay)
                for (const QString &r : std::as_const(renglones)) qInfo().noquote() << r;
            QVERIFY2(hay, qPrintable(l));
        }
    }

    // Every kind, every demo document.
    void cuadra_data()
    {
        QTest::addColumn<int>("clase");
        for (int i = 0; i < clases().size(); ++i) QTest::newRow(clases().at(i).nombre) << i;
    }
    void cuadra()
    {
        QFETCH(int, clase);
        const Clase &k = clases().at(clase);
        faltas.clear();
        m_clase = QString::fromLatin1(k.nombre);
        m_tipo = k.tipo;
        // The demo documents of the kind, by the kind's row.
        const TipoDocumento &t = TipoDocumento::de(k.tipo);
        QString sql = QStringLiteral("SELECT %1 AS ID, %2 || ' ' || %3 AS DOC FROM %4")
                          .arg(t.columna_id, t.prefijo().isEmpty() ? QStringLiteral("''") : t.prefijo(), t.columna_numero, t.encabezado);
        if (t.filtra_tipo) sql += QStringLiteral(" WHERE TIDO_COD = %1").arg(k.tipo);
        if (k.documentos) sql = QString::fromLatin1(k.documentos);
        const auto docs = ImpresionDocumento::lea(dm->Velmora, sql + QStringLiteral(" ORDER BY 1"), {});
        for (const auto &d : docs) {
            const qint64 id = d.value(QStringLiteral("ID")).toLongLong();
            m_doc = d.value(QStringLiteral("DOC")).toString().trimmed();
            limpie_dialogos();
            Captura cap;
            const Impreso p = k.imprima(dm->Velmora, id, cap);
            if (!p.hecho) {
                falta(QString(), p.motivo + QStringLiteral(" ") + dialogs->texts().join(QLatin1Char(';')));
                continue;
            }
            const Lectura l(p.paginas);
            // CUADRE_VOLCADO=kind: each text of its prints with the item that drew it.
            if (qEnvironmentVariable("CUADRE_VOLCADO") == m_clase)
                for (const auto &x : l.textos)
                    qInfo().noquote() << m_doc << x.t.page << QString::number(x.t.y, 'f', 2) << QString::number(x.x1, 'f', 2)
                                      << QString::number(x.x2, 'f', 2) << x.t.item << x.t.row << x.t.text;
            cuadre(l, p.cifras, id, k.consulta ? k.consulta(id) : Consulta());
            legible(l, p.cifras);
        }
        // Every numbering in use of the kind has its layout (a print by report template needs none).
        const auto sin = k.plantilla ? QList<FilaImpresion>() : ImpresionDocumento::lea(
            dm->Velmora,
            QStringLiteral("SELECT P.PREF_PRE FROM PREFIJOS P WHERE P.TIDO_COD = ? AND P.PREF_ACTIVO IS DISTINCT FROM 'N' AND NOT EXISTS "
                           "(SELECT 1 FROM FORMATOS F WHERE F.TIDO_COD = P.TIDO_COD AND F.PREF_PRE = P.PREF_PRE)"),
            {k.tipo});
        m_doc = QString();
        for (const auto &s : sin) falta(QString(), QStringLiteral("el prefijo %1 no tiene formato").arg(s.value(QStringLiteral("PREF_PRE")).toString().trimmed()));
        if (docs.isEmpty()) qWarning().noquote() << m_clase << "sin documentos de demostración";
        QStringList nuevas;
        for (const QString &f : std::as_const(faltas)) {
            bool conocida = false;
            for (const Conocida &c : kConocidas)
                conocida |= m_clase == QLatin1String(c.clase) && f.contains(QString::fromUtf8(c.texto));
            if (!conocida) nuevas << f;
            qWarning().noquote() << (conocida ? "conocida:" : "FALTA:") << f;
        }
        for (const Conocida &c : kConocidas)
            if (m_clase == QLatin1String(c.clase) &&
                std::none_of(faltas.cbegin(), faltas.cend(), [&](const QString &f) { return f.contains(QString::fromUtf8(c.texto)); }))
                nuevas << QStringLiteral("%1 | ya no se da: %2").arg(m_clase, QString::fromUtf8(c.texto));
        QVERIFY2(nuevas.isEmpty(), qPrintable(nuevas.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TstCuadre)
#include "tst_cuadre.moc"
