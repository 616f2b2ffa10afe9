/*
 * Maps one advance row from IMPR_ANTIPROV to the item names of its layout and sets the print
 * engine to a single pass without item lines. The constructor only registers the mappings; cargue
 * reads the data they need, so it has to run before printing.
 */
#include "payables/impranticipoprv.h"

#include "platform/fbconnection.h"
#include "printing/variantesmotor.h"

ImprAnticipoPrv::ImprAnticipoPrv(FbConnection &conn, qint64 id) : ImpresionCompras(conn, 55, id)
{
    // The logo step draws the logo; the options dialog keeps the report system's own caption.
    logo_solo_en_paso = true;
    titulo_opciones = QStringLiteral("Output Options");
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    // Each entry gives the name used in the layout, the result column and the kind of value. The
    // names must match the layouts letter by letter, and the columns must match the procedure.
    cabeceras({
        {"PREFIJO", "PREFIJO", T}, {"CONCEPTO", "CONCEPTO", T}, {"NIT", "NIT", T}, {"TERC NOMBRE", "NOMBRE", T},
        {"TERC DIRECCION", "DIR", T}, {"TERC CIUDAD", "CIU", T}, {"TERC TELEFONO", "TEL", T}, {"TERC CONTACTO", "CONTACTO", T},
        {"TERC FAX", "FAX", T}, {"CELULAR", "CEL", T}, {"EMAIL", "EMAIL", T}, {"MONTO", "MONTO", M},
        {"IVA PORC", "IVAPORC", N}, {"IVA MONTO", "IVAMONTO", M}, {"RETEFUENTE PORC", "RTFTEPORC", N},
        {"RETEFUENTE MONTO", "RTFTEMONTO", M}, {"RETEIVA PORC", "RTIVAPORC", N}, {"RETEIVA MONTO", "RTIVAMONTO", M},
        {"RETEICA PORC", "RTICAPORC", N}, {"RETEICA MONTO", "RTICAMONTO", M}, {"RETENCION CREE PORC", "RTCREE", N},
        {"RETENCION CREE MONTO", "RTCREEM", M}, {"OBSERVACION", "OBS", T}, {"COD PROVEEDOR", "PROV_COD", T},
        {"CARTERA PROV", "PROV_CARTERA", T}, {"COD INTERNO", "PROV_CODIGOINT", T},
    });
    // The number goes between asterisks, so 123 becomes *123*.
    cabecera(QStringLiteral("NUMERO BARRAS"), [](const FilaImpresion &f) {
        return Valor::txt(QLatin1Char('*') + texto(f.value(QStringLiteral("NUMERO"))) + QLatin1Char('*'));
    });
}

void ImprAnticipoPrv::cargue()
{
    lea_anulado();
    lea_filas(QStringLiteral("SELECT * FROM IMPR_ANTIPROV(?)"), {m_id}, QString());
    prefijo_de_columna();
    // Has to follow lea_filas, which sets the line count from the rows it read; set earlier, the
    // zero would be lost.
    m_lineas = 0; // the advance has no item lines
}

QString ImprAnticipoPrv::consulta_anulado() const
{
    return QStringLiteral("SELECT ANPR_ANULADO FROM ANTICIPOS_PROVEEDOR WHERE ANPR_ID = ?");
}

QString ImprAnticipoPrv::titulo() const
{
    return QStringLiteral("Anticipo proveedor No. ") + prefijo() + numero_documento();
}

// Differs from titulo() only in the capital P of Proveedor.
QString ImprAnticipoPrv::titulo_informe() const
{
    return QStringLiteral("Anticipo Proveedor No. ") + prefijo() + numero_documento();
}

OpcionesMotor ImprAnticipoPrv::opciones() const
{
    // The logo step, then one pass of every document-level item and drawing at its layout place.
    OpcionesMotor o = VariantesMotor::documentos();
    // Without Detalle and Cierre in the list, neither item lines nor a closing section are part of
    // the run.
    o.secciones = {Seccion::Logo, Seccion::Encabezado};
    o.por_liquidacion = false;
    o.repetir_elementos = false;
    return o;
}

