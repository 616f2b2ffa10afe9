/*
 * Copies a sales document into the stock company and supplies the figures and sums behind a sales
 * consult window. CopiaVenta turns a kind's tables and column stems into a map, and both the first
 * copy by replique and the later retry by reenvie go through that map and valores. The totals are
 * plain passes over m_figuras and the lines of m_reglas, so those must be filled before they are
 * asked for.
 */
#include "invoicing/consventa.h"

#include "catalog/dmart.h"
#include "platform/dberror.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "shell/dm.h"

#include <stdexcept>

namespace {
TConsultaTipo::Definicion de_venta(TConsultaTipo::Definicion d)
{
    d.operaciones_registro = {QStringLiteral("I"), QStringLiteral("U")};
    return d;
}
} // namespace

// The base is built first, and the kind is then read from m_def because definicion has already
// been moved from. The stems come from tipo_documento(), which likewise needs the finished base.
TConsVenta::TConsVenta(Definicion definicion, QObject *parent)
    : TConsultaTipo(de_venta(std::move(definicion)), parent), m_tipo(m_def.tipo), m_enc(tipo_documento().raiz),
      m_lin(tipo_documento().raiz_detalle)
{
    encabezado.setObjectName(QStringLiteral("CFactura"));
    lineas.setObjectName(QStringLiteral("CDetalle"));
}

TConsVenta::~TConsVenta() = default;

TReplica::MapaDocumento CopiaVenta::mapa() const
{
    TReplica::MapaDocumento m = destino;
    TReplica::MapaDocumento::Origen o;
    o.encabezado = encabezado;
    o.detalle = detalle;
    o.col_id = raiz + QStringLiteral("_ID");
    o.col_item = raiz_detalle + QStringLiteral("_ITEM");
    const auto e = [this](const char *s) { return raiz + QLatin1Char('_') + QLatin1String(s); };
    const auto d = [this](const char *s) { return raiz_detalle + QLatin1Char('_') + QLatin1String(s); };
    // Position carries the meaning here: each entry feeds the destination column at the same
    // place, so moving one means moving its partner in destino too.
    o.columnas_encabezado = {QStringLiteral("PREF_PRE"), QStringLiteral("BODE_COD"), e("NUMERO"), e("FECHA"), e("IVAINC"),
                             e("NOMTERC"),              e("OBS"),                   QStringLiteral("TERC_NIT"), e("USUARIO")};
    // The cost needs the document's date, which is fetched from the header through the id column
    // that both tables must carry under the same name. With the stems PEDI and PEDE, X.PEDI_FECHA
    // is read where X.PEDI_ID equals the line's PEDI_ID. A missing cost becomes 0.
    const QString costo = QStringLiteral("COALESCE((SELECT C.COSTO FROM COSTO_PROMEDIO_UNIDAD(%1.ARTI_COD, (SELECT X.%2 FROM %3 X "
                                         "WHERE X.%4 = %1.%4), %1.%5) C), 0)")
                              .arg(detalle, e("FECHA"), encabezado, o.col_id, d("UNIDAD"));
    // The last two entries are the unit cost and the line's cost, the latter at two decimals:
    // 1250.333 for 3 units gives 3751.00.
    o.columnas_detalle = {d("ITEM"),     QStringLiteral("ARTI_COD"), QStringLiteral("BODE_COD"), d("CANT"),    d("UNIDAD"),
                          d("LOTE"),     d("FACTOR"),                d("DESC"),                  d("OBS"),     d("IVAPORC"),
                          d("IVAMONTO"), d("CONSUMO"),               d("CODBAR"),                costo,
                          QStringLiteral("CAST(") + costo + QStringLiteral(" * ") + d("CANT") + QStringLiteral(" AS NUMERIC(15,2))")};
    m.origen = o;
    return m;
}

QVariantMap CopiaVenta::valores(qint64 id, const QString &prefijo, const QString &numero, const QString &cliente) const
{
    bool copiar = false;
    const TReplica::MapaDocumento m = mapa();
    QVariantMap v = TReplica::valores_existencias(m, tipo, id, prefijo, numero, QString(), false, &copiar);
    // The concept's column takes the first four characters of the destination's id column, so that
    // stem must be four long: ABCD_ID gives ABCD_CONC.
    v.insert(m.col_id.left(4) + QStringLiteral("_CONC"), texto_concepto(prefijo, numero, cliente));
    return v;
}

// False means the document is gone, the copy failed or the database raised an error; a copy that
// already exists counts as success.
bool CopiaVenta::reenvie(const TReplica::FilaCola &f) const
{
    return FbConnection::guarded([&] {
        const QVariantList r = fdm->Velmora.selectRow(QStringLiteral("SELECT PREF_PRE, %1, %2 FROM %3 WHERE %4 = ?")
                                                          .arg(raiz + QStringLiteral("_NUMERO"), raiz + QStringLiteral("_NOMTERC"),
                                                               encabezado, raiz + QStringLiteral("_ID")),
                                                      {f.id});
        if (r.isEmpty()) {
            dialogs().info(no_encontrado + f.codigo);
            return false;
        }
        const auto t = [&](int i) { return r.value(i).toString().trimmed(); };
        return TReplica::copie_conectado(mapa(), tipo, f.id, valores(f.id, t(0), t(1), t(2)), true) != TReplica::Copia::Fallo;
    }).value_or(false);
}

TConsVenta::Replica TConsVenta::replique(const CopiaVenta &copia, const QString &cliente)
{
    const QString base = TReplica::base_existencias();
    if (base.isEmpty()) return Replica::SinCompania;
    if (!TReplica::conecte(base)) {
        TReplica::encole(m_id, prefijo() + numero(), QStringLiteral("INV"), copia.cola, base);
        dialogs().info(QStringLiteral("No se pudo entablar la conexión con ") + base);
        return Replica::Encolada;
    }
    const TReplica::Copia c = TReplica::copie_conectado(copia.mapa(), m_tipo, m_id, copia.valores(m_id, prefijo(), numero(), cliente), true);
    // Disconnecting comes before the switch because two of its cases return at once.
    fdm->ConReplica.disconnect();
    switch (c) {
    case TReplica::Copia::Escrita: return Replica::Copiada;
    case TReplica::Copia::Existente: return Replica::Existente;
    case TReplica::Copia::Fallo: break;
    }
    return Replica::Fallo;
}

TConsVenta::Apertura TConsVenta::protegida(const std::function<Apertura()> &paso)
{
    return FbConnection::guarded(paso).value_or(Apertura::Error);
}

// A line still lacking article or unit keeps its net price, while its cost, profit, weight and
// volume stay 0.
TConsVenta::Figuras TConsVenta::figure(const LineaVenta &l, const QString &iva) const
{
    Figuras f;
    f.prneto = l.prneto;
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
        // dtomonto is per unit and is multiplied here, whereas dtom1 to dtom3 are added as they
        // stand: 150 on 4 units adds 600.
        s.dtos += l.dtomonto * l.cantidad;
        d1 += l.dtom1;
        d2 += l.dtom2;
        d3 += l.dtom3;
        inalc += l.inalcm;
    }
    // True as soon as there is one line, even when its discounts are 0. Without lines the separate
    // discounts and inalc are not handed over at all.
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
    // A row outside the list, such as -1, yields zero figures instead of an invalid access.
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
    fdm->tipo_doc_consulta = QString::number(m_tipo);
    fdm->id_doc_consulta = QString::number(m_id);
}
