#include "printing/notaelectronica.h"

#include "shell/dm.h"

namespace NotaElectronica {

QString sitio_consulta(bool pruebas)
{
    const QString clave = pruebas ? QStringLiteral("SITIO DE CONSULTA DE DOCUMENTOS ELECTRONICOS EN PRUEBAS")
                                  : QStringLiteral("SITIO DE CONSULTA DE DOCUMENTOS ELECTRONICOS");
    QString sitio = fdm ? fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"), clave).trimmed() : QString();
    if (sitio.isEmpty())
        sitio = pruebas ? QStringLiteral("https://catalogo-vpfe-hab.dian.gov.co") : QStringLiteral("https://catalogo-vpfe.dian.gov.co");
    while (sitio.endsWith(QLatin1Char('/'))) sitio.chop(1);
    return sitio;
}

bool modo_pruebas()
{
    return fdm && fdm->configuracion(QStringLiteral("FACTURACION"), QStringLiteral("FACTURAS"),
                                     QStringLiteral("HABILITAR MODO DEBUG ENVIO FACTURA ELECTRONICA"))
                          .trimmed() == QLatin1String("SI");
}

QString texto_qr(const DatosQr &d)
{
    const QString fin = QStringLiteral("\r\n");
    QString numero = d.numero.trimmed();
    bool ok = false;
    const qlonglong n = numero.toLongLong(&ok);
    if (ok) numero = QString::number(n);
    // The amount as its plain decimal text: point, no thousands separators, no trailing zeros.
    QString monto = QString::number(d.monto, 'f', 2);
    if (monto.contains(QLatin1Char('.'))) {
        while (monto.endsWith(QLatin1Char('0'))) monto.chop(1);
        if (monto.endsWith(QLatin1Char('.'))) monto.chop(1);
    }
    QString t;
    t += QStringLiteral("NroFactura=") + d.prefijo.trimmed() + numero + fin;
    t += QStringLiteral("NitFacturador=") + d.nit_facturador.trimmed() + fin;
    t += QStringLiteral("NitAdquiriente=") + d.nit_adquiriente.trimmed() + fin;
    t += QStringLiteral("FechaFactura=") + (d.fecha.isValid() ? d.fecha.toString(QStringLiteral("yyyy/MM/dd")) : QString()) +
         d.hora.trimmed() + fin;
    t += QStringLiteral("ValorTotalFactura=") + monto + fin;
    t += QStringLiteral("CUFE=") + d.codigo + fin;
    t += QStringLiteral("URL=") + sitio_consulta(d.pruebas) + QStringLiteral("/document/searchqr?documentkey=") + d.codigo;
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
