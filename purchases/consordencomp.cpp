/*
 * Consults one purchase order, adding to the base document its supplier, warehouse, minimum order
 * and the servers of a related company. From the loaded order it derives the amounts shown,
 * connects to another server to replicate it, and builds the SOAP message that sends it to the
 * WMS. abra must succeed before the rest has anything to work on. The replica connection belongs
 * to fdm and is shared, so m_conectada records whether this object opened it and conecte,
 * desconecte and the destructor keep to that.
 */
#include "purchases/consordencomp.h"

#include "catalog/replica.h"
#include "parties/dmter.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/rounding.h"
#include "platform/textwriters.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"

namespace {

// The order's kind row: its lines and windows.
const TipoDocumento &fila_orden = []() -> const TipoDocumento & {
    // t is local and moved into registre, so the reference returned must be to the row the
    // registry keeps; fila_orden stays bound to it for the whole run.
    TipoDocumento t;
    t.tipo = TConsOrdenComp::kTipo;
    t.detalle = QStringLiteral("ORDENES_COMPRA_DETALLE");
    t.raiz_detalle = QStringLiteral("OCDE");
    t.ventana_impresion = QStringLiteral("Tfimprorden");
    t.ventana_consulta = QStringLiteral("Tfconsordencomp");
    return TipoDocumento::registre(std::move(t));
}();

QString clave_compras(const char *categoria, const char *propiedad)
{
    return fdm->configuracion(QStringLiteral("COMPRAS"), QLatin1String(categoria), QString::fromUtf8(propiedad)).trimmed();
}

} // namespace

TConsOrdenComp::TConsOrdenComp(QObject *parent)
    : TConsultaTipo(
          [] {
              (void)fila_orden;
              return Definicion{kTipo, QStringLiteral("COMPRAS"), 61, QStringLiteral("No se encontró la órden de compra indicada."),
                                [](const QString &) { return 0; }};
          }(),
          parent)
{
    fdm->ConfigurarProviders(this);
}

TConsOrdenComp::~TConsOrdenComp()
{
    // ConReplica outlives this object, so a connection opened here has to be closed here.
    desconecte();
}

TConsOrdenComp::Apertura TConsOrdenComp::abra(qint64 id)
{
    // Emptied before the base opens the order, so a failed opening does not leave the previous
    // order's supplier, minimum or servers behind.
    m_proveedor.clear();
    m_bodega.clear();
    m_minimo = 0;
    m_servidores.clear();
    m_relacionada = false;
    const Apertura a = TConsultaTipo::abra(id);
    if (a != Apertura::Abierta) return a;
    // These are additions to an order already open: if a query fails, the members not yet reached
    // keep their empty values and the result is still Abierta.
    FbConnection::guarded([&] {
        const QString nit = texto(QStringLiteral("TERC_NIT"));
        m_proveedor = fdmter ? fdmter->nombre_proveedor(nit) : QString();
        m_bodega = fdm->Velmora.scalar(QStringLiteral("SELECT BODE_NOM FROM BODEGA WHERE BODE_COD = ?"), {texto(QStringLiteral("BODE_COD"))})
                       .toString()
                       .trimmed();
        m_minimo = fdm->Velmora.scalar(QStringLiteral("SELECT PROV_ORDMIN FROM PROVEEDORES WHERE TERC_NIT = ?"), {nit}).toDouble();
        const QString relacionado = clave_compras("ORDENES", "TERCERO PARA REPLICAR ORDEN DE COMPRA COMO PEDIDO EN COMPANIA RELACIONADA");
        // Without the setting no server is listed and m_relacionada stays false. With it, the
        // servers are those of the configured third party, whoever supplies this order;
        // m_relacionada tells whether both are the same.
        if (!relacionado.isEmpty()) {
            for (const auto &f : fdm->Velmora.select(QStringLiteral("SELECT PROV_SERVIDOR FROM PROVEEDORES WHERE TERC_NIT = ?"), {relacionado}))
                m_servidores << f.value(0).toString().trimmed();
            m_relacionada = nit == relacionado;
        }
    });
    return a;
}

double TConsOrdenComp::subtotal(int fila) const
{
    if (fila < 0 || fila >= lineas.recordCount()) return 0;
    const auto v = [&](const char *c) { return lineas.rowValue(fila, lineas.fieldIndex(QString::fromLatin1(c))).toDouble(); };
    // OCDE_TOTAL includes both taxes, so they are taken off: 1270 with 190 of IVA and 80 of
    // consumption tax leaves 1000.
    return v("OCDE_TOTAL") - v("OCDE_IVAMONTO") - v("OCDE_CONSUMO");
}

double TConsOrdenComp::suma_mercancia() const
{
    // Mixes two sources: total and IVA are summed over the lines, while the other two taxes come
    // from the header. Lines of 1270 with 190 of IVA, and 50 and 30 in the header, give 1000.
    return suma(QStringLiteral("OCDE_TOTAL")) - suma(QStringLiteral("OCDE_IVAMONTO")) - numero(QStringLiteral("ORDC_IMPBA")) -
           numero(QStringLiteral("ORDC_IMPUP"));
}

double TConsOrdenComp::neto_pagar() const
{
    // The four withholdings are subtracted from the header's total: 1190 less 25, 28, 10 and 4
    // leaves 1123.
    return numero(QStringLiteral("ORDC_TOTAL")) - numero(QStringLiteral("ORDC_RTFTEMONTO")) - numero(QStringLiteral("ORDC_RTIVAMONTO")) -
           numero(QStringLiteral("ORDC_RTICAMONTO")) - numero(QStringLiteral("ORDC_RTCREEM"));
}

bool TConsOrdenComp::conecte(const QString &servidor)
{
    // There is a single replica connection, so the one to the former server is dropped before
    // trying the next.
    desconecte();
    if (TReplica::conecte(servidor)) {
        m_conectada = true;
        // Prefixes and sale points are those of the server just reached, so they are replaced at
        // each connection. A failed read here does not undo it: the method still returns true.
        FbConnection::guarded([&] {
            m_prefijos.clear();
            m_puntos.clear();
            for (const auto &f : fdm->ConReplica.select(QStringLiteral("SELECT PREF_PRE FROM PREFIJOS WHERE TIDO_COD = 34 ORDER BY PREF_PRE")))
                m_prefijos << f.value(0).toString().trimmed();
            for (const auto &f : fdm->ConReplica.select(QStringLiteral("SELECT PTVT_ID, PTVT_NOMBRE FROM PUNTO_VENTA ORDER BY PTVT_NOMBRE")))
                m_puntos << qMakePair(f.value(0).toInt(), f.value(1).toString().trimmed());
        });
        return true;
    }
    // The company queued is the one whose database the chosen server is.
    QString cia;
    FbConnection::guarded([&] {
        // The chosen server may match a company by its server name or by its database. The loop
        // does not stop at a match, so the last one counts, and cia stays empty when there is
        // none.
        for (const TReplica::Compania &c : TReplica::companias_activas())
            if (c.servidor == servidor || TReplica::base_compania(c) == servidor) cia = c.codigo;
    });
    // Not reaching the server does not lose the request: the order is queued for it, and false
    // tells the caller there is no open connection to go on with.
    TReplica::encole(m_id, prefijo() + numero_documento(), cia, QStringLiteral("O"), servidor, kTipo);
    dialogs().info(QStringLiteral("No se pudo entablar la conexión con ") + servidor);
    return false;
}

void TConsOrdenComp::desconecte()
{
    // Without this check, an object that never connected would cut a connection opened elsewhere
    // on the shared ConReplica.
    if (!m_conectada) return;
    fdm->ConReplica.disconnect();
    m_conectada = false;
}

TConsOrdenComp::DatosWms TConsOrdenComp::datos_wms() const
{
    // Copies what the message needs into a plain structure, so sobre_wms works from its arguments
    // alone and can build an envelope from made-up data.
    DatosWms d;
    d.prefijo = prefijo();
    d.numero = numero_documento();
    d.fecha = fecha();
    d.nit = texto(QStringLiteral("TERC_NIT"));
    d.contacto = m_proveedor;
    for (int i = 0; i < lineas.recordCount(); ++i)
        d.lineas << qMakePair(lineas.rowValue(i, lineas.fieldIndex(QStringLiteral("ARTI_COD"))).toString().trimmed(),
                              lineas.rowValue(i, lineas.fieldIndex(QStringLiteral("OCDE_CANT"))).toDouble());
    return d;
}

QString TConsOrdenComp::sobre_wms(const DatosWms &d, const QString &espacio)
{
    // Only the supplier's name drops "&", "+" and "#"; prefix, number, NIT and article codes go as they are.
    auto e = [](const QString &v) { return XmlWriter::escape(v); };
    auto w = [](const QString &v) { return XmlWriter::escape(Texportawms::wmsencode(v)); };
    auto el = [](const QString &n, const QString &v) { return QLatin1Char('<') + n + QLatin1Char('>') + v + QStringLiteral("</") + n + QLatin1Char('>'); };
    // The namespace is declared on CrearDocumentos as the default one, so the elements inside
    // inherit it without a prefix. It sits in an attribute, hence escapeAttribute and not escape.
    QString s = QStringLiteral("<Envelope xmlns=\"") + Soap::envelopeNamespace() + QStringLiteral("\"> <Body> <CrearDocumentos xmlns=\"") +
                XmlWriter::escapeAttribute(espacio) + QStringLiteral("\"> ");
    const QStringList elementos{el(QStringLiteral("punto"), QStringLiteral("CEDI")),
                                el(QStringLiteral("tipo_documento"), e(d.prefijo)),
                                el(QStringLiteral("documento"), e(d.numero)),
                                el(QStringLiteral("fecha_documento"), d.fecha.toString(QStringLiteral("yyyy-MM-dd"))),
                                el(QStringLiteral("proveedor"), e(d.nit)),
                                el(QStringLiteral("contacto"), w(d.contacto)),
                                el(QStringLiteral("moneda"), QStringLiteral("COP")),
                                el(QStringLiteral("porcentaje_descuento_global"), QStringLiteral("0")),
                                el(QStringLiteral("multiple_recepcion"), QStringLiteral("S"))};
    for (const QString &x : elementos) s += QLatin1Char(' ') + x;
    // The detail element is repeated once per order line, directly beside the header elements and
    // not inside a common wrapper. Commercial value, discount and IVA go as fixed zeros; only
    // article and quantity come from the order.
    for (const auto &l : d.lineas) {
        const QString t = QStringLiteral("   ");
        s += QStringLiteral(" <arreglo_detalles>") + t + el(QStringLiteral("articulo"), e(l.first)) + t +
             el(QStringLiteral("cantidad_esperada"), NumberMask::plain(l.second, 8)) + t + el(QStringLiteral("valor_comercial"), QStringLiteral("0")) +
             t + el(QStringLiteral("porcentaje_descuento_linea"), QStringLiteral("0")) + t +
             el(QStringLiteral("valor_porcentaje_iva"), QStringLiteral("0")) + t + el(QStringLiteral("es_bonificado"), QStringLiteral("N")) +
             QStringLiteral(" </arreglo_detalles>");
    }
    return s + QStringLiteral("</CrearDocumentos> </Body> </Envelope>");
}

Texportawms::Resultado TConsOrdenComp::envie_wms()
{
    Texportawms::Envio e;
    e.modulo = QStringLiteral("COMPRAS");
    e.categoria = QStringLiteral("ORDENES");
    e.log = archivo_log_wms();
    e.encabezado = QStringLiteral("Enviar ORDEN COMPRA ") + prefijo() + numero_documento();
    e.exito = QStringLiteral("Documento correctamente creado en WMS");
    const QString espacio = clave_compras("ORDENES", "NAMESPACE WEBSERVICE WMS");
    // The envelope is built only when envie calls the lambda. It captures espacio and this by
    // reference, so it must not be kept and run after envie returns.
    return Texportawms::envie(e, [&] { return sobre_wms(datos_wms(), espacio); });
}
