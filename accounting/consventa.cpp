/*
 * Reads one stored sales document for consultation and gives its header data, line figures and
 * totals. The document type fixes the tables, and lea loads the header and then the lines for an
 * id. The totals come from two sources: sumas adds the lines held by m_reglas, while the weight,
 * volume and profit totals add m_figuras. Both must be filled before their totals mean anything.
 */
#include "accounting/consventa.h"

#include "accounting/consultadocumento.h"
#include "catalog/dmart.h"
#include "platform/dberror.h"
#include "platform/dialogservice.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"

#include <stdexcept>

namespace {
QString txt(const QVariant &v)
{
    // Null and invalid values become an empty text, and padding is trimmed so that comparisons
    // such as the "S" in anulado hold.
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}
} // namespace

TConsVenta::TConsVenta(QObject *parent, int tipo)
    : QObject(parent), encabezado(this, &fdm->Velmora), lineas(this, &fdm->Velmora), m_tipo(tipo),
      m_enc(TipoDocumento::de(tipo).raiz), m_lin(TipoDocumento::de(tipo).raiz_detalle)
{
    encabezado.setObjectName(QStringLiteral("CFactura"));
    lineas.setObjectName(QStringLiteral("CDetalle"));
}

TConsVenta::~TConsVenta() = default;

QString TConsVenta::prefijo() const
{
    return encabezado.active() ? txt(encabezado.value(QStringLiteral("PREF_PRE"))) : QString();
}

QString TConsVenta::numero() const
{
    return encabezado.active() ? txt(encabezado.value(columna("NUMERO"))) : QString();
}

QDate TConsVenta::fecha() const
{
    return encabezado.active() ? encabezado.value(columna("FECHA")).toDate() : QDate();
}

bool TConsVenta::anulado() const
{
    return encabezado.active() && !encabezado.isEmpty() && txt(encabezado.value(columna("ANULADO"))) == QLatin1String("S");
}

TConsVenta::Apertura TConsVenta::lea(qint64 id, const QString &no_encontrado)
{
    const TipoDocumento &k = TipoDocumento::de(m_tipo);
    const QString &tabla = k.encabezado, &tabla_lineas = k.detalle;
    m_id = id;
    // What was derived from the previous document is cleared before the new one is read, so a
    // failed read leaves none of it behind.
    m_auditoria.clear();
    m_razon.clear();
    m_figuras.clear();
    encabezado.close();
    lineas.close();
    const QString clave = columna("ID");
    encabezado.setCommandText(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE ") + clave + QStringLiteral(" = ?"));
    encabezado.setParams({m_id});
    encabezado.open();
    // When the header is not found, the lines stay closed, but m_id already holds the id that was
    // asked for.
    if (m_id <= 0 || encabezado.isEmpty()) {
        dialogs().info(no_encontrado);
        return Apertura::NoEncontrada;
    }
    lineas.setCommandText(QStringLiteral("SELECT * FROM ") + tabla_lineas + QStringLiteral(" WHERE ") + clave +
                          QStringLiteral(" = ? ORDER BY ") + columna_linea("ITEM"));
    lineas.setParams({m_id});
    lineas.open();
    lineas.fetchAll();
    return Apertura::Abierta;
}

void TConsVenta::lea_auditoria(bool con_razon)
{
    // Uses the id left by lea: for document 25 the text starts with "ID:25 Registro: ".
    m_auditoria = QStringLiteral("ID:") + QString::number(m_id) + QStringLiteral(" Registro: ") +
                  ConsultaDocumento::registro(m_tipo, m_id, {QStringLiteral("I"), QStringLiteral("U")}, con_razon);
}

TConsVenta::Apertura TConsVenta::protegida(const std::function<Apertura()> &paso)
{
    // A step stopped by a database error yields no value, and that becomes Apertura::Error.
    return FbConnection::guarded(paso).value_or(Apertura::Error);
}

TConsVenta::Figuras TConsVenta::figure(const LineaVenta &l, const QString &iva) const
{
    Figuras f;
    f.prneto = l.prneto;
    // Without an article or a unit only prneto is filled; the other figures keep their initial
    // values. Cost and profit are worked out at the document's date, not today's.
    if (!l.articulo.isEmpty() && !l.unidad.isEmpty()) {
        fdmart->utilidad_doc(l.articulo, l.unidad, fecha(), l.cantidad, l.prneto, f.costo, f.utilidad, iva);
        fdmart->peso_y_volumen(l.articulo, l.unidad, l.cantidad, f.peso, f.volumen);
    }
    return f;
}

TotalesVenta::Sumas TConsVenta::sumas(bool con_consumo_nacional) const
{
    TotalesVenta::Sumas s;
    double d1 = 0, d2 = 0, d3 = 0, inalc = 0;
    for (const LineaVenta &l : m_reglas->lineas) {
        s.total += l.total;
        s.iva += l.ivamonto;
        s.consumo += l.consumo;
        // dtomonto is an amount per unit and is multiplied by the quantity, while the other
        // amounts are added as they stand. A line of 3 units with dtomonto 500 and dtom1 200 adds
        // 1500 to dtos and 200 to dto1.
        s.dtos += l.dtomonto * l.cantidad;
        d1 += l.dtom1;
        d2 += l.dtom2;
        d3 += l.dtom3;
        inalc += l.inalcm;
    }
    // Having lines is enough to set hay_dtos, even when their discounts are all zero.
    s.hay_dtos = !m_reglas->lineas.isEmpty();
    if (s.hay_dtos) {
        s.dto1 = d1;
        s.dto2 = d2;
        s.dto3 = d3;
        if (con_consumo_nacional) s.inalc = inalc;
    }
    return s;
}

TConsVenta::Figuras TConsVenta::figuras(int fila) const
{
    // A row outside the list gives a default Figuras, so prneto can be asked with no row selected.
    return fila >= 0 && fila < m_figuras.size() ? m_figuras[fila] : Figuras();
}

double TConsVenta::prneto(int fila) const
{
    return figuras(fila).prneto;
}

double TConsVenta::peso_total() const
{
    double s = 0;
    for (const Figuras &f : m_figuras) s += f.peso;
    return s;
}

double TConsVenta::volumen_total() const
{
    double s = 0;
    for (const Figuras &f : m_figuras) s += f.volumen;
    return s;
}

double TConsVenta::utilidad_total() const
{
    double s = 0;
    for (const Figuras &f : m_figuras) s += f.utilidad;
    return s;
}

void TConsVenta::prepare_consulta()
{
    // The document to consult is passed through fdm, which holds one type and one id at a time; a
    // later call replaces them.
    fdm->tipo_doc_consulta = QString::number(m_tipo);
    fdm->id_doc_consulta = QString::number(m_id);
}
