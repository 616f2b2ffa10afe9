/*
 * Binds the receipt's layout names to query columns and feeds them from two row sources, the
 * documents paid and then the means of payment. The constructor only declares the names and where
 * each value comes from; cargue() reads the rows, so it has to run before printing or mailing.
 * Mailing goes through the same print: correo() builds the message and hands over a callback that
 * prints into the PDF path. The type number 65 ties together the base class, the means of payment
 * query and the layout.
 */
#include "payables/imprreciprov.h"

#include "payables/dmcja.h"
#include "platform/apppath.h"
#include "platform/fbconnection.h"
#include "platform/mailsender.h"
#include "printing/variantesmotor.h"
#include "shell/dm.h"
#include "shell/principal.h"

ImprReciprov::ImprReciprov(FbConnection &conn, qint64 id) : ImpresionCompras(conn, 65, id)
{
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    // Each entry gives the name the layout asks for, the query column behind it and the type of
    // the value. A column renamed in IMPR_RECIPROV has to be renamed here too, while the first
    // name must stay as the layouts have it.
    cabeceras({
        {"PREFIJO", "PREFIJO", T}, {"CAJA", "NOMCAJA", T}, {"COBRADOR CODIGO", "CODCOBR", T}, {"COBRADOR NOMBRE", "NOMCOBR", T},
        {"NIT", "NIT", T}, {"TERCERO NOMBRE", "NOMBRE", T}, {"TERCERO DIRECCION", "DIR", T}, {"TERCERO CIUDAD", "CIU", T},
        {"TERCERO TELEFONO", "TEL", T}, {"OBSERVACIONES", "OBS", T}, {"CONCEPTO", "CONCEPTO", T},
        {"TOTAL RECIBIDO", "MONTO", M}, {"TOTAL DESCUENTO", "DSCTO", M}, {"TOTAL RETEFUENTE", "RTFTE", M},
        {"TOTAL RETENCION IVA", "RTIVA", M}, {"TOTAL RETENCION ICA", "RTICA", M}, {"TOTAL RETENCION CREE", "RCREE", M},
    });
    // The number goes between asterisks, the start and stop marks of a Code 39 bar code: receipt
    // 1250 gives *1250*.
    cabecera(QStringLiteral("NUMERO BARRAS"), [](const FilaImpresion &f) {
        return Valor::txt(QLatin1Char('*') + texto(f.value(QStringLiteral("NUMERO"))) + QLatin1Char('*'));
    });
    cabecera(QStringLiteral("TOTAL LETRAS"), en_letras(QStringLiteral("MONTO")));
    lineas({
        {"DOCUMENTO ITEM", "ITEMDOC", N}, {"DOCUMENTO TIPO", "TIPODOC", T}, {"DOCUMENTO PREFIJO", "PREFDOC", T},
        {"DOCUMENTO NUMERO", "NUMDOC", T}, {"DOCUMENTO SUCURSAL", "SUCURSAL", T}, {"DOCUMENTO ABONO", "ABONODOC", N},
        {"DOCUMENTO RETEFUENTE", "RTFTEDOC", N}, {"DOCUMENTO RETEIVA", "RTIVADOC", N}, {"DOCUMENTO RETEICA", "RTICADOC", N},
        {"DOCUMENTO RETECREE", "RCREEDOC", N}, {"DOCUMENTO DESCUENTO", "DSCTODOC", N}, {"DOCUMENTO SALDO", "SALDODOC", N},
        {"DOCUMENTO ANTERIOR", "ANTERDOC", N},
    });
    // The means of payment: the second source, printed after the documents.
    const int pagos = agregue_fuente();
    // The source index comes first in linea(), which ties these names to the means of payment and
    // not to the documents. Only the amount is numeric; the item and the date are handled as text.
    for (const Columna &c : {Columna{"PAGO ITEM", "ITEMPAGO", T}, Columna{"PAGO FORMA", "FORPAGO", T}, Columna{"PAGO BANCO", "BCOPAGO", T},
                             Columna{"PAGO CUENTA", "CTAPAGO", T}, Columna{"PAGO NUMERO", "NUMPAGO", T},
                             Columna{"PAGO FECHA", "FECPAGO", T}, Columna{"PAGO MONTO", "MONTOPAGO", N}})
        linea(pagos, QString::fromLatin1(c.nombre), c.tipo, QString::fromLatin1(c.columna));
}

void ImprReciprov::cargue()
{
    lea_anulado();
    lea_filas(QStringLiteral("SELECT * FROM IMPR_RECIPROV(?)"), {m_id}, QStringLiteral("ITEMDOC"));
    prefijo_de_columna();
    // Index 1 is the source the constructor added for the means of payment, and 65 is the same
    // document type it passed to the base class.
    filas_fuente(1, lea(m_conn, QStringLiteral("SELECT * FROM IMPR_FORMAPAGO(65, ?)"), {m_id}));
}

QString ImprReciprov::consulta_anulado() const
{
    return QStringLiteral("SELECT RCPR_ANULADO FROM RECIBO_PROVISIONAL WHERE RCPR_ID = ?");
}

QString ImprReciprov::titulo() const
{
    return QStringLiteral("Recibo provisional No. ") + prefijo() + numero_documento();
}

OpcionesMotor ImprReciprov::opciones() const
{
    // Documents, then means of payment, each from the items' layout position; no drawing is
    // repeated on the item lines.
    OpcionesMotor o = VariantesMotor::documentos();
    o.fuentes_en_serie = true;
    o.repetir_elementos = false;
    return o;
}

bool ImprReciprov::esperar()
{
    // Without the data module the answer is no, as it is for any setting other than the exact text
    // SI.
    return fdm && fdm->configuracion(QStringLiteral("CAJA"), QStringLiteral("DOCUMENTOS"),
                                     QStringLiteral("ESPERAR PARA IMPRIMIR VARIAS COPIAS DEL DOCUMENTO")) == QLatin1String("SI");
}

QString ImprReciprov::archivo_correo() const
{
    // The name depends only on prefix and number, so mailing the same receipt again leads to the
    // same path.
    return AppPath::joinCreating(carpeta, QStringLiteral("\\Tesoreria\\Recibo provisional") + prefijo() + numero_documento() +
                                              QStringLiteral(".PDF"));
}

EntregaDocumento::Resultado ImprReciprov::correo()
{
    // The header data are taken from the first row, so the rows must have been read by cargue()
    // before this.
    const FilaImpresion &f = fila_de(m_filas, 0);
    DocumentoEntrega d;
    d.pie = false; // the body is the document's own, with no program footer
    d.para = MailSender::splitAddresses(
        m_conn.scalar(QStringLiteral("SELECT TERC_EMAIL FROM TERCEROS WHERE TERC_NIT = ?"), {f.value(QStringLiteral("NIT"))}).toString());
    // The copy address is optional; the recipients go along with it so that the copy list is
    // worked out against them.
    const QString copia = EntregaDocumento::direccion_copia();
    if (!copia.isEmpty()) d.copias = EntregaDocumento::copia_para(copia, d.para);
    // The name shown in the main window wins, and the stored company name stands in when it is
    // blank. Without a main window the subject begins at the hyphen.
    QString compania = principal ? principal->texto_nombre_compania.trimmed() : QString();
    if (compania.isEmpty() && principal) compania = principal->nombre_compania;
    d.asunto = compania + QStringLiteral("-RECIBO PROVISIONAL");
    d.texto = QStringLiteral("Adjunto recibo provisional No. ") + prefijo() + numero_documento() + QStringLiteral(" expedido a su nombre.");
    d.pdf = archivo_correo();
    // The mail's PDF is printed as a copy of the receipt, counted like every printed copy.
    d.imprima = [this](const QString &pdf) {
        // The path is set only while this print runs. It is cleared on an exception as well,
        // before the error goes on to the caller, so that a later print does not inherit the file.
        archivo_pdf = pdf;
        try {
            imprima();
        } catch (...) {
            archivo_pdf.clear();
            throw;
        }
        archivo_pdf.clear();
    };
    return EntregaDocumento::por_correo(d);
}
