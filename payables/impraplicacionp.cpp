/*
 * Prints a supplier application from one query whose rows carry both the header and the applied
 * documents. The constructor ties layout names to columns, cargue loads the rows, and opciones
 * tells the engine which sections to run and how the lines behave. cargue has to run before
 * printing, because the mappings hold no data themselves.
 */
#include "payables/impraplicacionp.h"

#include "platform/fbconnection.h"
#include "printing/variantesmotor.h"

ImprAplicacionP::ImprAplicacionP(FbConnection &conn, qint64 id) : ImpresionCompras(conn, 53, id)
{
    // The logo step draws the logo once; the options dialog keeps the report system's own caption.
    logo_solo_en_paso = true;
    titulo_opciones = QStringLiteral("Output Options");
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    cabeceras({
        {"PREFIJO", "PREFIJO", T}, {"NIT", "NIT", T}, {"TERC NOMBRE", "NOMBRE", T}, {"CONCEPTO", "CONCEPTO", T},
        {"TERC DIRECCION", "DIR", T}, {"TERC CIUDAD", "CIU", T}, {"TERC TELEFONO", "TEL", T}, {"TERC CONTACTO", "CONTACTO", T},
        {"TERC FAX", "FAX", T}, {"COD PROVEEDOR", "PROV_COD", T}, {"CARTERA", "PROV_CARTERA", T},
        {"COD INTERNO", "PROV_CODIGOINT", T}, {"OBSERVACION", "OBS", T},
    });
    cabecera(QStringLiteral("NUMERO BARRAS"), [](const FilaImpresion &f) {
        return Valor::txt(QLatin1Char('*') + texto(f.value(QStringLiteral("NUMERO"))) + QLatin1Char('*'));
    });
    // These columns come from the same IMPR_APLIPROV rows as the header items, so a column renamed
    // in the procedure must be changed here too.
    lineas({
        {"TIPODOC", "TIPODOC", T}, {"PREFDOC", "PREFDOC", T}, {"NUMDOC", "NUMDOC", T}, {"NUMERO PROVEEDOR", "NUMPRV", T},
        {"ITEM", "ITEM", N}, {"ABONO", "ABONO", M}, {"RETEFUENTE", "RTFTEMONTO", M}, {"RETEIVA", "RTIVAMONTO", M},
        {"RETEICA", "RTICAMONTO", M}, {"DOCUMENTO SALDO", "SALDODOC", M}, {"DOCUMENTO ANTERIOR", "ANTERDOC", M},
    });
}

void ImprAplicacionP::cargue()
{
    lea_anulado();
    // ITEM is the column handed over for the lines; the supplier advance, which has no lines,
    // passes an empty name in its place.
    lea_filas(QStringLiteral("SELECT * FROM IMPR_APLIPROV(?)"), {m_id}, QStringLiteral("ITEM"));
    prefijo_de_columna();
}

QString ImprAplicacionP::consulta_anulado() const
{
    return QStringLiteral("SELECT APPR_ANULADO FROM APLICACION_PROVEDOR WHERE APPR_ID = ?");
}

QString ImprAplicacionP::titulo() const
{
    return QString::fromUtf8("Aplicación de crédito No. ") + prefijo() + numero_documento();
}

// The report's own title as it prints, beside the job's.
QString ImprAplicacionP::titulo_informe() const
{
    return QString::fromUtf8("Aplicación Proveedor No. ") + prefijo() + numero_documento();
}

OpcionesMotor ImprAplicacionP::opciones() const
{
    OpcionesMotor o = VariantesMotor::documentos();
    // Unlike the advance, this list includes Detalle for the applied documents and Cierre for the
    // closing.
    o.secciones = {Seccion::Logo, Seccion::Encabezado, Seccion::Detalle, Seccion::Cierre};
    // Gives the one-step offset of the first page's lines.
    o.detalle_desde = 1;
    o.repetir_elementos = false;
    o.detalle_ignora_liquida = true;
    o.extension_con_desplazamiento = true;
    return o;
}

