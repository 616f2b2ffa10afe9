/*
 * Prints a purchase invoice either in one run over a warehouse range or in a run for each
 * warehouse. cargue() reads the invoice's own state first and then its rows through
 * cargue_rango(), which records the range in m_leido. corra_comando() compares that record with
 * the range now chosen and reads again only when they differ. The items registered by
 * vocabulario() are lambdas over the rows, and some of them query the database themselves when
 * they are evaluated.
 */
#include "purchasedocs/imprfacturac.h"

#include "platform/fbconnection.h"
#include "printing/itemscomunes.h"
#include "shell/dm.h"
#include "shell/tipodocumento.h"

namespace {
// The purchase invoice's print window completes its kind's row.
const bool fila_imprfacturac = [] {
    // The lambda runs during static initialisation, so no other code has to call it; the returned
    // true merely gives the constant a value.
    TipoDocumento t;
    t.tipo = 21;
    t.ventana_impresion = QStringLiteral("Tfimprfacturac");
    TipoDocumento::registre(std::move(t));
    return true;
}();
} // namespace

ImprFacturac::ImprFacturac(FbConnection &conn, qint64 id) : ImprCompra(conn, 21, id)
{
    vocabulario();
}

QString ImprFacturac::consulta_anulado() const
{
    return QStringLiteral("SELECT FACO_ANULADO FROM FACTURAS_COMPRA WHERE FACO_ID = ?");
}

QString ImprFacturac::titulo() const
{
    return QStringLiteral("Factura de compra No. ") + prefijo() + numero_documento();
}

QString ImprFacturac::prefijo_formato() const
{
    // Only the layout lookup is diverted to "0000"; titulo() still shows the invoice's own prefix.
    return prefijo_base ? QStringLiteral("0000") : prefijo();
}

QPair<QString, QString> ImprFacturac::rango() const
{
    // Bounds are trimmed first, so blanks count as empty. With desde "" and hasta " 05 " the
    // result is "0" to "05"; with both empty it is "0" to "zz".
    const QString a = desde.trimmed(), b = hasta.trimmed();
    // One bound left empty is open on its side, never an empty code.
    return {a.isEmpty() ? QStringLiteral("0") : a, b.isEmpty() ? QStringLiteral("zz") : b};
}

void ImprFacturac::cargue_rango(const QString &primera, const QString &ultima)
{
    lea_documento(QStringLiteral("SELECT * FROM IMPR_FACTCOMP(?, ?, ?)"), {m_id, primera, ultima});
    // Recorded after the read, so a read that throws does not leave the new range marked as
    // loaded.
    m_leido = QPair<QString, QString>(primera, ultima);
}

void ImprFacturac::cargue()
{
    FbTransaction lectura(m_conn, FbTransaction::KeptReadScope); // the invoice's reads in one transaction
    lea_anulado();
    const QVariantList e = m_conn.selectRow(
        QStringLiteral("SELECT FACO_TRM, FACO_NRONDE, FACO_IMPTOS FROM FACTURAS_COMPRA WHERE FACO_ID = ?"), {m_id});
    m_trm = e.value(0).isNull() ? 1 : e.value(0).toDouble();
    m_cuds = e.value(1).toString().trimmed();
    // Must be set before cargue_rango(), since lea_documento() adds the computed fields and the
    // flag says whether the row prices include taxes.
    m_impuestos = e.value(2).toString().trimmed() == QLatin1String("S");
    const auto [primera, ultima] = rango();
    cargue_rango(primera, ultima);
}

void ImprFacturac::corra_comando()
{
    const auto [primera, ultima] = rango();
    // An empty m_leido differs from every pair, so a command given before any read loads the rows
    // here. Changing desde or hasta after cargue() also leads to a new read.
    if (m_leido != QPair<QString, QString>(primera, ultima)) cargue_rango(primera, ultima);
    if (!por_bodega) {
        corra(archivo_pdf);
        return;
    }
    // One run per warehouse of the range in the order of the warehouse list (by name), each from
    // page 1; warehouses without lines of the invoice make no run.
    const QList<FilaImpresion> bodegas = ImpresionDocumento::lea(
        m_conn, QStringLiteral("SELECT BODE_COD FROM BODEGA WHERE BODE_COD >= ? AND BODE_COD <= ? ORDER BY BODE_NOM"),
        {primera, ultima});
    for (const FilaImpresion &b : bodegas) {
        const QString bodega = texto(b.value(QStringLiteral("BODE_COD")));
        cargue_rango(bodega, bodega);
        if (m_lineas == 0) continue;
        corra(archivo_pdf);
    }
    // The loop leaves the last warehouse's rows in memory, possibly none. Reading the whole range
    // again restores the rows and m_leido to what the next command and the header values expect.
    cargue_rango(primera, ultima);
}

void ImprFacturac::vocabulario()
{
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    cabeceras({
        {"VENCE", "VENCE", T}, {"DIAS VENCE", "DIASVENCE", T}, {"REGIMEN", "SIMPLIFICADO", T},
        {"COTIZACION", "COTIZACION", T}, {"COTIZACION PROVEEDOR", "NUMPROVCOT", T}, {"PEDIDO", "PEDIDO", T},
        {"PEDIDO PROVEEDOR", "NUMPROVPED", T}, {"REMISION", "REMISION", T}, {"DESCUENTO FINANCIERO FECHA", "FECHADTO", T},
        {"CONFIRMADA", "CONFIRMADO", T},
        {"DESCUENTO FINANCIERO MONTO", "DTOFMONTO", M}, {"TOTAL COSTO NEGOCIACION", "TOTCOSTONEG", M},
        {"DESCUENTO 1 ITEM", "DTOITEM1", M}, {"DESCUENTO 2 ITEM", "DTOITEM2", M}, {"DESCUENTO 3 ITEM", "DTOITEM3", M},
        {"DESCUENTO FINANCIERO PORC.", "DTOFPORC", N},
    });
    cabecera(QStringLiteral("NUMERO SIN CEROS"), [](const FilaImpresion &f) {
        bool ok = false;
        // "000123" prints as "123". A number that is not a plain integer, such as "A-12", fails
        // the conversion and is printed as it stands.
        const qlonglong n = texto(f.value(QStringLiteral("NUMERO"))).toLongLong(&ok);
        return ok ? Valor::txt(QString::number(n)) : Valor::txt(texto(f.value(QStringLiteral("NUMERO"))));
    });
    cabecera(QStringLiteral("VENCE LETRAS"), [](const FilaImpresion &f) {
        return ItemsComunes::fecha_letras(f.value(QStringLiteral("VENCE")).toDate());
    });
    cabecera_fija(QStringLiteral("FECHA DOCUMENTO"), [this](const FilaImpresion &) {
        // The date comes from the invoice table, not from the print row; a NULL or missing date
        // gives no value.
        const QDate d = m_conn.scalar(QStringLiteral("SELECT FACO_FECDOC FROM FACTURAS_COMPRA WHERE FACO_ID = ?"), {m_id}).toDate();
        return d.isValid() ? Valor::txt(d.toString(QStringLiteral("yyyy/MM/dd"))) : Valor::nada();
    });
    cabecera_fija(QStringLiteral("NUMERO AUTORIZACION"), [this](const FilaImpresion &f) {
        const QString t = texto_autorizacion(m_conn, 21, texto(f.value(QStringLiteral("PREF"))), texto(f.value(QStringLiteral("NUMERO"))));
        return t.isEmpty() ? Valor::nada() : Valor::txt(t);
    });

    lineas({
        {"ARTICULO COD PROVEEDOR", "ARTIPROV", T}, {"ARTICULO STAND", "STAND", T}, {"REFERENCIA ITEM", "REFITEM", T},
        {"COSTO NEGOCIACION", "COSTONEG", M}, {"SUBTOTAL ITEM CON IMPTOS", "SUBTOTITCON", M},
        {"DESCUENTO 1 PORCENTAJE", "DTOIT1", N}, {"DESCUENTO 2 PORCENTAJE", "DTOIT2", N}, {"DESCUENTO 3 PORCENTAJE", "DTOIT3", N},
        {"DESCUENTO 1 MONTO", "DTOIT1M", N}, {"DESCUENTO 2 MONTO", "DTOIT2M", N}, {"DESCUENTO 3 MONTO", "DTOIT3M", N},
        {"TOTAL ITEM COSTO NEGOCIACION", "TOTITCOSTONEG", N},
    });
    linea(QStringLiteral("PRECIO VENTA"), [this](const FilaImpresion &f) {
        const QString lista = fdm ? fdm->configuracion(QStringLiteral("COMPRAS"), QStringLiteral("DOCUMENTOS"),
                                                       QStringLiteral("CODIGO DE LISTA DE PRECIOS A IMPRIMIR EN DOCUMENTOS"))
                                        .trimmed()
                                  : QString();
        bool ok = false;
        // The setting must be a whole number, so "02" selects list 2. An empty or non-numeric
        // setting, or a null fdm, stops here before the price query.
        const int l = lista.toInt(&ok);
        if (!ok) return Valor::nada();
        const QVariantList r = m_conn.selectRow(QStringLiteral("SELECT FIRST 1 PRAR_FIJO FROM PRECIOS_ARTICULO WHERE ARTI_COD = ? AND "
                                                               "LIPR_COD = ?"),
                                                {f.value(QStringLiteral("ARTICULO")), l});
        // A missing or NULL price prints nothing, so it cannot be mistaken for a real price of
        // zero.
        return r.isEmpty() || r.value(0).isNull() ? Valor::nada() : Valor::moneda(r.value(0).toDouble());
    });
}
