/*
 * Builds the text that a printed electronic document carries in its QR and wraps it as a print
 * item. texto_qr turns a DatosQr into labelled lines and ends with the address from
 * sitio_consulta, so a change of that setting changes where the printed code leads; codigo_qr then
 * makes the item from the finished text. Settings are read through fdm on each call and not kept.
 * Without fdm the site falls back to a fixed address and test mode is off.
 */
#include "printing/notaelectronica.h"

#include "platform/rounding.h"
#include "shell/dm.h"

namespace NotaElectronica {

QString sitio_consulta(bool pruebas)
{
    const QString clave = pruebas ? QStringLiteral("SITIO DE CONSULTA DE DOCUMENTOS ELECTRONICOS EN PRUEBAS")
                                  : QStringLiteral("SITIO DE CONSULTA DE DOCUMENTOS ELECTRONICOS");
    QString sitio = fdm ? fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), clave).trimmed() : QString();
    // A blank setting and a missing fdm end alike, on the fixed site of the requested environment.
    if (sitio.isEmpty())
        sitio = pruebas ? QStringLiteral("https://catalogo-vpfe-hab.dian.gov.co") : QStringLiteral("https://catalogo-vpfe.dian.gov.co");
    while (sitio.endsWith(QLatin1Char('/'))) sitio.chop(1);
    // texto_qr appends a path that begins with a slash, so one left here would be doubled.
    return sitio;
}

bool modo_pruebas()
{
    // After trimming, the comparison is exact: " SI " turns test mode on, "si" does not.
    return fdm && fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"),
                                     QStringLiteral("HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA"))
                          .trimmed() == QLatin1String("SI");
}

namespace {

QString sin_digito(const QString &nit)
{
    // "900123456-8" is written 900123456: the QR names a party by its NIT alone.
    return nit.section(QLatin1Char('-'), 0, 0).trimmed();
}

} // namespace

QString texto_qr(const DatosQr &d)
{
    const QString fin = QStringLiteral("\n");
    const auto monto = [](double v) { return NumberMask::format(v, QStringLiteral("0.00")); };
    QString numero = d.numero.trimmed();
    bool ok = false;
    // Going through an integer drops the leading zeros, so "000123" becomes "123"; a number with
    // letters fails to convert and stays as trimmed.
    const qlonglong n = numero.toLongLong(&ok);
    if (ok) numero = QString::number(n);
    const QString fecha = d.fecha.isValid() ? d.fecha.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    // Cutting to eight characters removes fractions before the offset is added: "14:05:09.250"
    // gives "14:05:09-05:00". A blank time gets no offset.
    const QString h = d.hora.trimmed().left(8);
    const QString hora = h.isEmpty() ? QString() : h + QStringLiteral("-05:00");
    QString t;
    if (d.documento == DocumentoQr::Soporte) {
        t += QStringLiteral("NumDS: ") + d.prefijo.trimmed() + numero + fin;
        t += QStringLiteral("FecDS: ") + fecha + fin;
        t += QStringLiteral("HorDS: ") + hora + fin;
        t += QStringLiteral("NumSNO: ") + sin_digito(d.nit_emisor) + fin;
        t += QStringLiteral("DocABS: ") + sin_digito(d.nit_receptor) + fin;
        t += QStringLiteral("ValDS: ") + monto(d.valor) + fin;
        t += QStringLiteral("ValIva: ") + monto(d.iva) + fin;
        t += QStringLiteral("ValTolDS: ") + monto(d.total) + fin;
        t += QStringLiteral("CUDS: ") + d.codigo + fin;
    } else {
        // A note carries the invoice's keys with its own number, date and values and its CUDE.
        t += QStringLiteral("NumFac: ") + d.prefijo.trimmed() + numero + fin;
        t += QStringLiteral("FecFac: ") + fecha + fin;
        t += QStringLiteral("HorFac: ") + hora + fin;
        t += QStringLiteral("NitFac: ") + sin_digito(d.nit_emisor) + fin;
        t += QStringLiteral("DocAdq: ") + sin_digito(d.nit_receptor) + fin;
        t += QStringLiteral("ValFac: ") + monto(d.valor) + fin;
        t += QStringLiteral("ValIva: ") + monto(d.iva) + fin;
        t += QStringLiteral("ValOtroIm: ") + monto(d.otros) + fin;
        t += QStringLiteral("ValTolFac: ") + monto(d.total) + fin;
        t += (d.documento == DocumentoQr::Factura ? QStringLiteral("CUFE: ") : QStringLiteral("CUDE: ")) + d.codigo + fin;
    }
    t += sitio_consulta(d.pruebas) + QStringLiteral("/document/searchqr?documentkey=") + d.codigo;
    return t;
}

Valor codigo_qr(const QString &texto)
{
    if (texto.isEmpty()) return Valor::nada();
    Valor v = Valor::qr(texto);
    v.ancho_pulgadas = v.alto_pulgadas = 1.5;
    return v;
}

QString sin_codigo(const QString &documento)
{
    return QString::fromUtf8("La %1 no tiene todavía su código único (CUDE): se imprime sin el código ni el QR.").arg(documento);
}

} // namespace NotaElectronica
