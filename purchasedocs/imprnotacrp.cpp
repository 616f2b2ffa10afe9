/*
 * Supplies what is particular to the supplier credit note, while ImprNotaProv does the reading and
 * mailing. The constructor adds header items to those the base constructor has already registered.
 * Later the base's cargue() calls back into procedimiento() and subtotal() to fetch and complete
 * the rows.
 */
#include "purchasedocs/imprnotacrp.h"
#include "shell/tipodocumento.h"

namespace {
// The supplier credit note's print window completes its kind's row.
const bool fila_imprnotacrp = [] {
    TipoDocumento t;
    t.tipo = 52;
    t.ventana_impresion = QStringLiteral("Tfimprnotacrp");
    TipoDocumento::registre(std::move(t));
    return true;
}();
} // namespace

ImprNotacrp::ImprNotacrp(FbConnection &conn, qint64 id) : ImprNotaProv(conn, 52, id)
{
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    cabeceras({
        {"CARTERA PROV", "PROV_CARTERA", T}, {"DOCUMENTO SOPORTE", "DOCSOPORTE", T}, {"TIPO NOTA", "TIPONE", T},
        {"DESCUENTO FECHA MONTO", "DTOFMONTO", M}, {"DESCUENTO FECHA PORC", "DTOFPORC", N},
    });
    cabecera(QStringLiteral("TIPO DOC SOPORTE"), [](const FilaImpresion &f) {
        // Only the exact text "21" names a purchase invoice; any other value, an empty one
        // included, prints as the payable charge.
        return Valor::txt(texto(f.value(QStringLiteral("TIPODS"))) == QLatin1String("21") ? QStringLiteral("Factura compra")
                                                                                            : QStringLiteral("Cargo Cxpagar"));
    });
    titulo_opciones = QStringLiteral("Output Options");
    // The date in words is the debit note's item only.
    cabecera(QStringLiteral("FECHA LETRAS"), [](const FilaImpresion &) { return Valor::nada(); });
}

QString ImprNotacrp::consulta_anulado() const
{
    return QStringLiteral("SELECT NCPR_ANULADO FROM NOTAS_CREDITO_PROVEEDOR WHERE NCPR_ID = ?");
}

QString ImprNotacrp::titulo() const
{
    return QStringLiteral("Descuento acreedor No. ") + prefijo() + numero_documento();
}

double ImprNotacrp::subtotal(const FilaImpresion &f) const
{
    // Adds the discount back and takes the additional amount out: MONTO 950, DTOMONTO 100 and
    // ADICIONAL 50 give 1000. The caller rounds the result.
    return numero(f, QStringLiteral("MONTO")) + numero(f, QStringLiteral("DTOMONTO")) - numero(f, QStringLiteral("ADICIONAL"));
}

QString ImprNotacrp::documento_soporte() const
{
    return texto(m_filas.value(0).value(QStringLiteral("DOCSOPORTE")));
}
