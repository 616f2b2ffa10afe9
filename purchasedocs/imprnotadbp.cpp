/*
 * Supplies the supplier debit note's items, queries and subtotal to the flow in ImprNotaProv. The
 * base's cargue() calls subtotal() for each row and stores the rounded result as a field of that
 * row. The numbering authorisation is instead worked out when its header item is evaluated, with
 * queries of its own. It shares the fallback lookup with the purchase documents through
 * ImprCompra.
 */
#include "purchasedocs/imprnotadbp.h"

#include "platform/fbconnection.h"
#include "printing/itemscomunes.h"
#include "purchasedocs/imprcompra.h"
#include "shell/tipodocumento.h"

namespace {
// The supplier debit note's print window completes its kind's row.
const bool fila_imprnotadbp = [] {
    TipoDocumento t;
    t.tipo = 51;
    t.ventana_impresion = QStringLiteral("Tfimprnotadbp");
    TipoDocumento::registre(std::move(t));
    return true;
}();
} // namespace

ImprNotadbp::ImprNotadbp(FbConnection &conn, qint64 id) : ImprNotaProv(conn, 51, id)
{
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    cabeceras({
        {"CARTERA", "PROV_CARTERA", T}, {"NUMERO PLANILLA", "NROCTR", T}, {"VENCE", "VENCE", T}, {"DIAS VENCE", "VENCE", T},
        {"DTO FECHA", "DTOFECHA", T}, {"ACUMULADO", "ACUMULADO", T},
        {"DESCUENTO 1 MONTO", "DTO1M", M}, {"DESCUENTO 2 MONTO", "DTO2M", M}, {"DESCUENTO 3 MONTO", "DTO3M", M},
        {"DESCUENTO 4 MONTO", "DTO4M", M}, {"DTO FECHA MONTO", "DTOFMONTO", M},
        {"DESCUENTO 1 PORC", "DTO1P", N}, {"DESCUENTO 2 PORC", "DTO2P", N}, {"DESCUENTO 3 PORC", "DTO3P", N},
        {"DESCUENTO 4 PORC", "DTO4P", N}, {"DTO FECHA PORC", "DTOFPORC", N},
    });
    cabecera(QStringLiteral("NUMERO SIN CEROS"), [](const FilaImpresion &f) {
        bool ok = false;
        const qlonglong n = texto(f.value(QStringLiteral("NUMERO"))).toLongLong(&ok);
        // "00045" prints as "45"; text that does not convert to an integer is kept unchanged.
        return Valor::txt(ok ? QString::number(n) : texto(f.value(QStringLiteral("NUMERO"))));
    });
    cabecera(QStringLiteral("VENCE LETRAS"), [](const FilaImpresion &f) {
        return ItemsComunes::fecha_letras(f.value(QStringLiteral("VENCE")).toDate());
    });
    // The lambda captures this because the lookup needs the connection and the note's id as well
    // as the row.
    cabecera(QStringLiteral("NUMERO AUTORIZACION"), [this](const FilaImpresion &f) { return autorizacion(f); });
}

QString ImprNotadbp::consulta_anulado() const
{
    return QStringLiteral("SELECT NDPR_ANULADO FROM NOTAS_DEBITO_PROVEEDOR WHERE NDPR_ID = ?");
}

QString ImprNotadbp::titulo() const
{
    return QStringLiteral("Cargo acreedor No. ") + prefijo() + numero_documento();
}

double ImprNotadbp::subtotal(const FilaImpresion &f) const
{
    // Takes out the additional amount and adds back the four discounts. MONTO 900, ADICIONAL 50
    // and discounts of 100, 30, 20 and 0 give 1000. DTOFMONTO, the date discount, takes no part.
    return numero(f, QStringLiteral("MONTO")) - numero(f, QStringLiteral("ADICIONAL")) + numero(f, QStringLiteral("DTO1M")) +
           numero(f, QStringLiteral("DTO2M")) + numero(f, QStringLiteral("DTO3M")) + numero(f, QStringLiteral("DTO4M"));
}

Valor ImprNotadbp::autorizacion(const FilaImpresion &f)
{
    // One text: the note's own authorisation; without one, the authorisation whose range holds
    // the note's number (compared as integers), with its validity when configured.
    const Valor propia = busque(
        QStringLiteral("SELECT A.AUTO_NUMERO || ' de ' || A.AUTO_FECHA || ' del ' || A.PREF_PRE || "
                       "CAST(CAST(A.AUTO_INICIAL AS BIGINT) AS VARCHAR(20)) || ' al ' || A.PREF_PRE || "
                       "CAST(CAST(A.AUTO_FINAL AS BIGINT) AS VARCHAR(20)) FROM AUTORIZACIONES A, NOTAS_DEBITO_PROVEEDOR N "
                       "WHERE N.PREF_PRE = A.PREF_PRE AND N.NDPR_AUTO = A.AUTO_NUMERO AND A.TIDO_COD = 51 AND N.NDPR_ID = ?"),
        {m_id});
    // The authorisation stored on the note wins over the range search. Its bounds are cast to
    // BIGINT in the query, so prefix "ND" with 0001 and 0500 reads "del ND1 al ND500". In SQL a
    // NULL in any of the joined parts makes the whole text NULL.
    if (propia.tipo != Valor::Nada) return propia;
    // These are the row's prefix and number, with type 51 fixed, so ranges of other document types
    // are not considered.
    const QString t = ImprCompra::texto_autorizacion(m_conn, 51, texto(f.value(QStringLiteral("PREFIJO"))),
                                                     texto(f.value(QStringLiteral("NUMERO"))));
    // Empty text means that no range matched, and it becomes no value instead of a blank text.
    return t.isEmpty() ? Valor::nada() : Valor::txt(t);
}
