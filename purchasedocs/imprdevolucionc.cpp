/*
 * Feeds a purchase return's rows to the purchase layouts and answers questions about them. The
 * constructor only registers header items under type 24 and reads no rows. cargue() has to run
 * before factura(), codigo_factura() or codigo(), because these look at the first row held in
 * m_filas.
 */
#include "purchasedocs/imprdevolucionc.h"
#include "shell/tipodocumento.h"

namespace {
// The purchase return's print window completes its kind's row.
const bool fila_imprdevolucionc = [] {
    TipoDocumento t;
    t.tipo = 24;
    t.ventana_impresion = QStringLiteral("Tfimprdevolucionc");
    TipoDocumento::registre(std::move(t));
    return true;
}();
} // namespace

ImprDevolucionc::ImprDevolucionc(FbConnection &conn, qint64 id) : ImprCompra(conn, 24, id)
{
    const auto T = Valor::Texto;
    // Both item names read the same FACTURA field, so a layout may use either one.
    cabeceras({{"FACTURA", "FACTURA", T}, {"DOCUMENTO SOPORTE", "FACTURA", T}});
    cabecera(QStringLiteral("TIPO NOTA"),
             [](const FilaImpresion &) { return Valor::txt(QString::fromUtf8("Devolución parcial de los bienes y/o servicios")); });
}

QString ImprDevolucionc::consulta_anulado() const
{
    return QStringLiteral("SELECT DVCO_ANULADO FROM DEVOLUCIONES_COMPRAS WHERE DVCO_ID = ?");
}

QString ImprDevolucionc::titulo() const
{
    return QStringLiteral("Devolucion proveedor No. ") + prefijo() + numero_documento();
}

void ImprDevolucionc::cargue()
{
    lea_anulado();
    lea_documento(QStringLiteral("SELECT * FROM IMPR_DEVOLPROV(?)"), {m_id});
}

QString ImprDevolucionc::factura() const
{
    // QList::value(0) yields an empty row when nothing was read, so this needs no index check.
    return texto(m_filas.value(0).value(QStringLiteral("FACTURA")));
}

QString ImprDevolucionc::codigo_factura() const
{
    return texto(m_filas.value(0).value(QStringLiteral("CUDSFAC")));
}

QString ImprDevolucionc::codigo() const
{
    return texto(m_filas.value(0).value(QStringLiteral("CUDS")));
}
