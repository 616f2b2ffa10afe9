#include "einvoice/representacionfe.h"
#include "einvoice/bibliotecafe.h"
#include "einvoice/caminobiblioteca.h"
#include "einvoice/compositoresfe.h"
#include "einvoice/proveedorfe.h"
#include "platform/appsettings.h"
#include "platform/apppath.h"
#include "platform/exchangelog.h"
#include "platform/outsideexchange.h"
#include "platform/textwriters.h"
#include "shell/dm.h"

#include <QFile>
#include <QProcess>
#include <QUrl>

namespace {

QString s_direccion;

bool si(const FamiliaFE &f, const QString &propiedad)
{
    return fdm->configuracion(f.modulo, f.categoria, propiedad) == QLatin1String("SI");
}

bool escriba(const QString &ruta, const QByteArray &datos)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(datos) == datos.size();
}

// Prints the file, or copies it to the PDF destination of a PDF-only press.
RepresentacionFE::Resultado entregue(const QString &ruta, const QString &destino)
{
    if (!destino.isEmpty()) {
        QFile::remove(destino);
        return QFile::copy(ruta, destino) ? RepresentacionFE::Resultado::Guardado : RepresentacionFE::Resultado::Error;
    }
    return RepresentacionFE::imprima_pdf(ruta) ? RepresentacionFE::Resultado::Impreso : RepresentacionFE::Resultado::Error;
}

void guarde(const FamiliaFE &f, const QString &id, const QByteArray &pdf)
{
    fdm->Velmora.execute(QStringLiteral("UPDATE ") + f.tabla + QStringLiteral(" SET ") + f.columna_repgra +
                             QStringLiteral(" = ? WHERE ") + f.columna_id + QStringLiteral(" = ?"),
                         {pdf, id.toLongLong()});
}

} // namespace

QString RepresentacionFE::ultima_direccion()
{
    return s_direccion;
}

bool RepresentacionFE::imprima_pdf(const QString &ruta)
{
    QStringList comando = QProcess::splitCommand(AppSettings::value(claveComando()).toString());
    if (comando.isEmpty()) comando << QStringLiteral("lp");
    const QString programa = comando.takeFirst();
    QProcess p;
    p.start(programa, comando << ruta);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(2000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString RepresentacionFE::direccion_pdf(const QString &respuesta)
{
    const QString d = AnswerReader::jsonString(respuesta, QStringLiteral("pdf_url")).trimmed();
    const QUrl u(d, QUrl::StrictMode);
    if (!u.isValid() || u.scheme() != QLatin1String("https") || u.host().isEmpty()) return {};
    return d;
}

RepresentacionFE::Resultado RepresentacionFE::imprima(const FamiliaFE &f, const QString &id, const QString &nombre_documento,
                                                      const QString &destino_pdf)
{
    s_direccion.clear();
    const QString archivo = AppPath::join(ProveedorFE::carpeta_aplicacion(), QStringLiteral("\\") + nombre_documento + QStringLiteral(".pdf"));
    const QVariantMap doc = fdm->Velmora
                                .selectMaps(QStringLiteral("SELECT ") + f.columna_prefijo + QStringLiteral(" AS PREF, ") +
                                                f.columna_numero + QStringLiteral(" AS NUMERO, ") + f.columna_repgra +
                                                QStringLiteral(" AS REPGRA, VEND_COD FROM ") + f.tabla + QStringLiteral(" WHERE ") +
                                                f.columna_id + QStringLiteral(" = ?"),
                                            {id.toLongLong()})
                                .value(0);
    // 1. The stored copy.
    const QByteArray guardada = doc.value(QStringLiteral("REPGRA")).toByteArray();
    if (!guardada.isEmpty()) {
        if (!escriba(archivo, guardada)) return Resultado::Error;
        return entregue(archivo, destino_pdf);
    }
    DocumentoFE d;
    d.familia = &f;
    d.id = id;
    d.prefijo = ComposicionFE::texto(doc.value(QStringLiteral("PREF")));
    d.numero = ComposicionFE::texto(doc.value(QStringLiteral("NUMERO")));
    d.vendedor = ComposicionFE::texto(doc.value(QStringLiteral("VEND_COD")));
    // 2. The numbering authorisation.
    const QVariantMap a = fdm->Velmora
                              .selectMaps(QStringLiteral("SELECT AUTO_TOKENEMP, AUTO_TOKENPSW, AUTO_ARCHFE, AUTO_URL, AUTO_REPGRA, "
                                                         "AUTO_RGPLAN FROM AUTORIZACIONES WHERE TIDO_COD = ? AND PREF_PRE = ? "
                                                         "AND CAST(AUTO_INICIAL AS INTEGER) <= CAST(? AS INTEGER) "
                                                         "AND CAST(AUTO_FINAL AS INTEGER) >= CAST(? AS INTEGER)"),
                                          {f.tipo_documento, d.prefijo, d.numero, d.numero})
                              .value(0);
    d.token_empresa = ComposicionFE::texto(a.value(QStringLiteral("AUTO_TOKENEMP")));
    d.token_clave = ComposicionFE::texto(a.value(QStringLiteral("AUTO_TOKENPSW")));
    d.url_proveedor = ComposicionFE::texto(a.value(QStringLiteral("AUTO_URL")));
    const QString clave = ComposicionFE::texto(a.value(QStringLiteral("AUTO_ARCHFE"))).trimmed();
    for (const QString &s : {d.token_empresa, d.token_clave})
        if (!s.isEmpty()) ExchangeLog::registerSecret(s);
    const bool guardar = si(f, QStringLiteral("GUARDAR REPRESENTACION GRAFICA EN BASE DE DATOS"));

    // 3. The provider library.
    if (ProveedorFE::es_biblioteca(clave)) {
        if (d.token_empresa.isEmpty() || d.token_clave.isEmpty()) return Resultado::NadaQueImprimir;
        BibliotecaFE lib;
        if (!lib.cargada()) {
            d.avise(lib.error());
            return Resultado::Error;
        }
        const QString trabajo = CaminoBibliotecaFE::carpeta_trabajo(d);
        CarpetaActual actual(trabajo);
        const QString documento = d.documento();
        QFile::remove(documento + QStringLiteral(".pdf"));
        if (lib.DescargarPDF({d.url_proveedor, d.token_empresa, d.token_clave, documento, QStringLiteral("1")}) != 1)
            return Resultado::NadaQueImprimir;
        const QString pdf = trabajo + QLatin1Char('/') + documento + QStringLiteral(".pdf");
        QFile fp(pdf);
        if (!fp.open(QIODevice::ReadOnly)) return Resultado::NadaQueImprimir;
        if (guardar) guarde(f, id, fp.readAll());
        fp.close();
        return entregue(pdf, destino_pdf);
    }

    // 4. The providers that name their PDF in a state answer.
    if (clave != QLatin1String("DATAICO") && clave != QLatin1String("DIANVELMORA")) return Resultado::NadaQueImprimir;
    if (d.url_proveedor.trimmed().isEmpty()) return Resultado::NadaQueImprimir;
    // The state query is the provider path's own side request.
    const std::unique_ptr<ProveedorFE> consulta = ProveedorFE::crear(f, clave);
    if (!consulta) return Resultado::NadaQueImprimir;
    const ExchangeResult r = consulta->consulta_estado(d);
    if (!r.ok()) {
        d.avise(Tfdm::Htmldecode(r.report()));
        return Resultado::Error;
    }
    const QString direccion = direccion_pdf(QString::fromUtf8(r.response.body));
    if (direccion.isEmpty()) {
        d.avise(QStringLiteral("El proveedor no informó una dirección https de la representación gráfica."));
        return Resultado::Error;
    }
    s_direccion = direccion;
    // The file is fetched by the program itself; no answer text reaches a command line.
    ExchangeCall c;
    c.log = f.archivo_log();
    c.title = QStringLiteral("Descarga PDF FACTURA ") + d.prefijo + d.numero;
    c.request.method = "GET";
    c.request.url = direccion;
    c.request.accept = "application/pdf, */*";
    c.request.maxRedirects = 5;
    const ExchangeResult pdf = OutsideExchange::send(c);
    if (!pdf.ok() || !pdf.response.body.startsWith("%PDF")) {
        d.avise(QStringLiteral("No se pudo descargar la representación gráfica: ") +
                (pdf.ok() ? QStringLiteral("la respuesta no es un PDF.") : pdf.report()));
        return Resultado::Error;
    }
    if (!escriba(archivo, pdf.response.body)) return Resultado::Error;
    if (guardar) guarde(f, id, pdf.response.body);
    return entregue(archivo, destino_pdf);
}

QString RepresentacionFE::formato(const FamiliaFE &familia, const QString &prefijo, bool extranjera)
{
    const int tipo = familia.tipo_documento;
    QString p = extranjera ? QStringLiteral("EXTR") : QString();
    if (p.isEmpty())
        p = fdm->Velmora
                .scalar(QStringLiteral("SELECT FIRST 1 PREF_PRE FROM FORMATOS WHERE TIDO_COD = ? AND FORM_PREFFE = ?"), {tipo, prefijo})
                .toString()
                .trimmed();
    if (p.isEmpty()) p = prefijo;
    const bool existe =
        fdm->Velmora.scalar(QStringLiteral("SELECT COUNT(*) FROM FORMATOS WHERE TIDO_COD = ? AND PREF_PRE = ?"), {tipo, p}).toInt() > 0;
    return existe ? p : QString();
}
