/*
 * Carries the flow common to the supplier notes: reading the row, filling the layout items,
 * building the QR text and mailing the PDF. cargue() must come first, as nit(), codigo(), the QR
 * and the message take their data from the first row in m_filas. It also has to be called on a
 * finished object, because procedimiento() and subtotal() are pure virtual here. correo() joins
 * the parts: it builds the message, prints to the note's file and hands both to EntregaDocumento.
 */
#include "purchasedocs/imprnotaprov.h"

#include "platform/apppath.h"
#include "platform/dialogservice.h"
#include "platform/fbconnection.h"
#include "platform/mailsender.h"
#include "printing/itemscomunes.h"
#include "printing/notaelectronica.h"
#include "printing/variantesmotor.h"
#include "purchasedocs/imprcompra.h"
#include "shell/dm.h"
#include "shell/principal.h"

#include <QFile>
#include <cmath>

ImprNotaProv::ImprNotaProv(FbConnection &conn, int tipo, qint64 id) : ImpresionCompras(conn, tipo, id)
{
    vocabulario();
}

OpcionesMotor ImprNotaProv::opciones() const
{
    return VariantesMotor::notas_proveedor();
}

void ImprNotaProv::ajuste(TrabajoImpresion &t) const
{
    // Preview needs the exact value "SI"; a null fdm or any other setting leaves it off.
    t.previsualizar = fdm && fdm->configuracion(QStringLiteral("CXPAGAR"), QStringLiteral("GENERAL"),
                                                QStringLiteral("PREVISUALIZAR IMPRESION DE DOCUMENTOS")) == QLatin1String("SI");
}

void ImprNotaProv::cargue()
{
    lea_anulado();
    // The procedure name goes into the SQL text because a name cannot be a bound parameter; the id
    // is bound. The last argument names the prefix column of these rows.
    lea_filas(QStringLiteral("SELECT * FROM %1(?)").arg(procedimiento()), {m_id}, QStringLiteral("PREFIJO"));
    for (FilaImpresion &f : m_filas) {
        // The family reads the prefix as PREF.
        f.insert(QStringLiteral("PREF"), f.value(QStringLiteral("PREFIJO")));
        // Rounds to four decimals, halves away from zero, which also removes binary noise from the
        // sums: 10.12346 becomes 10.1235. The loop takes rows by reference so that the added
        // fields stay in m_filas.
        f.insert(QStringLiteral("Subtotal"), std::round(subtotal(f) * 10000.0) / 10000.0);
    }
    lea_contables();
}

QString ImprNotaProv::nit() const
{
    return texto(m_filas.value(0).value(QStringLiteral("NIT")));
}

QString ImprNotaProv::codigo() const
{
    return texto(m_filas.value(0).value(QStringLiteral("CUDS")));
}

QString ImprNotaProv::archivo_nota() const
{
    // The folder is made when missing: a note must not fail to print for want of it.
    return AppPath::joinCreating(carpeta, nombre_archivo() + prefijo() + numero_documento() + QStringLiteral(".PDF"));
}

QString ImprNotaProv::texto_qr() const
{
    const FilaImpresion &f = fila_de(m_filas, 0);
    NotaElectronica::DatosQr d;
    d.documento = NotaElectronica::DocumentoQr::Soporte;
    d.prefijo = texto(f.value(QStringLiteral("PREFIJO")));
    d.numero = texto(f.value(QStringLiteral("NUMERO")));
    d.fecha = f.value(QStringLiteral("FECHA")).toDate();
    // The time is taken from the creation record through the helper shared with the purchase
    // documents, while the date comes from the row.
    d.hora = ImprCompra::hora_registro(m_conn, m_tipo, m_id);
    d.valor = numero(f, QStringLiteral("MONTO"));
    d.iva = numero(f, QStringLiteral("IVAMONTO"));
    d.total = numero(f, QStringLiteral("TOTAL"));
    // In a support document the supplier stands as the issuer and the buying company as the
    // receiver, so the row's NIT goes here and the company's own goes below.
    d.nit_emisor = texto(f.value(QStringLiteral("NIT")));
    d.nit_receptor = principal ? principal->nit_compania : QString();
    d.codigo = texto(f.value(QStringLiteral("CUDS")));
    d.pruebas = NotaElectronica::modo_pruebas();
    return NotaElectronica::texto_qr(d);
}

Valor ImprNotaProv::encabezado(const QString &nombre, const ContextoImpresion &c)
{
    // The notes keep no page number.
    if (nombre == QLatin1String("NUMERO PAGINA") || nombre == QLatin1String("PAGINAS TOTALES")) return Valor::nada();
    return ImpresionCompras::encabezado(nombre, c);
}

Valor ImprNotaProv::contable(const QString &nombre, const ContextoImpresion &c)
{
    // The notes' layouts name the NIIF account's name "NOMBRE CUENTA NIIF".
    if (c.libro == QLatin1String("N")) {
        // In book "N" the family's item name gives nothing, and the name used by these layouts is
        // passed on under the family's name. In the other book both names go to the base class
        // unchanged.
        if (nombre == QLatin1String("NOMBRE CUENTA NIIT")) return Valor::nada();
        if (nombre == QLatin1String("NOMBRE CUENTA NIIF")) return ImpresionCompras::contable(QStringLiteral("NOMBRE CUENTA NIIT"), c);
    }
    return ImpresionCompras::contable(nombre, c);
}

DocumentoEntrega ImprNotaProv::mensaje()
{
    DocumentoEntrega d;
    // The address is read from the third-party table at this moment, not from the row's EMAIL
    // field, so a correction made after cargue() is used.
    const QString para = m_conn.scalar(QStringLiteral("SELECT TERC_EMAIL FROM TERCEROS WHERE TERC_NIT = ?"), {nit()}).toString().trimmed();
    d.para = MailSender::splitAddresses(para);
    const QString copia = EntregaDocumento::direccion_copia();
    if (!copia.isEmpty()) d.copias = MailSender::splitAddresses(copia);
    // The display name is preferred and the plain company name fills in when it is empty. Without
    // a main window the subject is just asunto(), with its leading dash.
    const QString compania = principal ? (principal->texto_nombre_compania.isEmpty() ? principal->nombre_compania
                                                                                      : principal->texto_nombre_compania)
                                       : QString();
    d.asunto = compania + asunto();
    d.texto = texto_correo();
    const QString nombre = texto(m_filas.value(0).value(QStringLiteral("NOMBRE")));
    // Prepared on every call, though it is the text for a supplier without an address; name and
    // NIT tell the user which record to complete.
    d.sin_destinatario = QString::fromUtf8("El proveedor %1 (%2) no tiene dirección de correo electrónico.").arg(nombre, nit());
    return d;
}

EntregaDocumento::Resultado ImprNotaProv::correo()
{
    DocumentoEntrega d = mensaje();
    // Set after mensaje(), which leaves the path empty. The same path serves the print and the
    // warning below.
    d.pdf = archivo_nota();
    // The press writes only this note's file; a file of an earlier print is removed first.
    d.imprima = [this](const QString &pdf) {
        archivo_pdf = pdf;
        imprima();
        // Clearing the path ends PDF mode, so a later ordinary print from this object does not go
        // into the note's file.
        archivo_pdf.clear();
    };
    const auto r = EntregaDocumento::por_correo(d);
    // Only a missing PDF is reported here; every result, this one included, goes back to the
    // caller.
    if (r == EntregaDocumento::Resultado::SinPdf)
        dialogs().warning(QString::fromUtf8("No se generó el archivo PDF de la nota: ") + d.pdf);
    return r;
}

void ImprNotaProv::vocabulario()
{
    const auto T = Valor::Texto, N = Valor::Numero, M = Valor::Moneda;
    cabeceras({
        {"NUMERO PROVEEDOR", "NUMPROV", T}, {"CONCEPTO", "CONCEPTO", T}, {"NIT", "NIT", T}, {"TERC NOMBRE", "NOMBRE", T},
        {"TERC DIRECCION", "DIR", T}, {"TERC CIUDAD", "CIU", T}, {"TERC TELEFONO", "TEL", T},
        {"TERC CONTACTO", "CONTACTO", T}, {"TERC FAX", "FAX", T}, {"CELULAR", "CEL", T}, {"EMAIL", "EMAIL", T},
        {"OBSERVACION", "OBS", T}, {"COD PROVEEDOR", "PROV_COD", T}, {"COD INTERNO", "PROV_CODIGOINT", T},
        {"APLICADO A", "DOCAPLICADO", T}, {"CUDS", "CUDS", T},
        {"SUBTOTAL", "Subtotal", M}, {"MONTO", "MONTO", M}, {"IVA MONTO", "IVAMONTO", M},
        {"IMP ULTRAPROCESADOS", "IMPUPMONTO", M}, {"IMP BEBIDAS", "IMPBAMONTO", M}, {"DESCUENTO MONTO", "DTOMONTO", M},
        {"VALOR ADICIONAL", "ADICIONAL", M}, {"VALOR EXTRA", "EXTRA", M}, {"RETEFUENTE MONTO", "RTFTEMONTO", M},
        {"RETEIVA MONTO", "RTIVAMONTO", M}, {"RETEICA MONTO", "RTICAMONTO", M}, {"RETENCION CREE MONTO", "RTCREEM", M},
        {"TOTAL", "TOTAL", M}, {"NETO", "TOTALPAGAR", M},
        {"DESCUENTO PORC", "DTOPORC", N}, {"IVA PORC", "IVAPORC", N}, {"IMP ULTRAPROCESADOS PORC", "IMPUPPORC", N},
        {"RETEFUENTE PORC", "RTFTEPORC", N}, {"RETEIVA PORC", "RTIVAPORC", N}, {"RETEICA PORC", "RTICAPORC", N},
        {"RETENCION CREE PORCENTAJE", "RTCREE", N},
    });
    cabecera(QStringLiteral("TOTAL LETRAS"), en_letras(QStringLiteral("TOTAL")));
    cabecera(QStringLiteral("NETO LETRAS"), en_letras(QStringLiteral("TOTALPAGAR")));
    // The QR is built when the item is evaluated, so registering it in the constructor is fine
    // although no row exists yet. The row passed in is ignored, since texto_qr() takes the first
    // one itself.
    cabecera_fija(QStringLiteral("CODIGO QR"), [this](const FilaImpresion &) { return ImprCompra::codigo_qr(texto_qr()); });
}
