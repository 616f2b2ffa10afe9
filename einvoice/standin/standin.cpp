// Stand-in of the provider's client library, for tests and demonstrations. It writes the answer
// files the real library writes, in the current folder. A test scripts it through the folder
// named by the environment variable VELMORA_FE_GUION:
//   respuesta.txt   the answer file of EnviarCustom / Enviar ("{DOC}" becomes the document name)
//   sin_respuesta   present: no answer file is written
//   adjunto.txt     the attachment answer ("hkafact21fresult.txt"), default "1|200|Archivo recibido"
//   documento.pdf   the PDF DescargarPDF writes (default a one-page PDF); sin_pdf: it fails
// and every call is appended to llamadas.jsonl there (function, current folder, arguments).
// Without the variable every document is accepted with a code made from its name.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace {

QString guion()
{
    return qEnvironmentVariable("VELMORA_FE_GUION");
}

QStringList textos(int argc, const char *const *argv)
{
    QStringList t;
    QStringDecoder d("Windows-1252");
    for (int i = 0; i < argc; ++i) t << (d.isValid() ? QString(d(QByteArray(argv[i]))) : QString::fromLatin1(argv[i]));
    return t;
}

void registre(const char *funcion, const QStringList &args)
{
    if (guion().isEmpty()) return;
    QJsonObject o;
    o[QStringLiteral("funcion")] = QString::fromLatin1(funcion);
    o[QStringLiteral("carpeta")] = QDir::currentPath();
    o[QStringLiteral("argumentos")] = QJsonArray::fromStringList(args);
    QFile f(guion() + QStringLiteral("/llamadas.jsonl"));
    if (f.open(QIODevice::Append)) f.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
}

bool hay(const QString &nombre)
{
    return !guion().isEmpty() && QFile::exists(guion() + QLatin1Char('/') + nombre);
}

QByteArray lea(const QString &nombre)
{
    QFile f(guion() + QLatin1Char('/') + nombre);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escriba(const QString &archivo, const QByteArray &datos)
{
    QFile f(archivo);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(datos);
}

// The answer of a document send: an accepted line, or the scripted one.
void responda(const QString &documento, const QString &archivo)
{
    if (hay(QStringLiteral("sin_respuesta"))) return;
    QByteArray texto;
    if (hay(QStringLiteral("respuesta.txt"))) {
        texto = lea(QStringLiteral("respuesta.txt"));
        texto.replace("{DOC}", documento.toLatin1());
    } else {
        const QByteArray cufe =
            QCryptographicHash::hash(documento.toUtf8() + QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8(),
                                     QCryptographicHash::Sha384)
                .toHex();
        const QByteArray fecha = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
        texto = "1|200|" + documento.toLatin1() + "|" + cufe + "|" + fecha + "|Procesado Correctamente.|0|0|0|1|" +
                documento.toLatin1() + "\r\n";
        escriba(documento + QStringLiteral("_QR.txt"), cufe);
    }
    escriba(archivo, texto);
}

QString sinExtension(QString nombre)
{
    const int p = nombre.lastIndexOf(QLatin1Char('.'));
    return p > 0 ? nombre.left(p) : nombre;
}

const char kPdf[] = "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                    "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                    "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]>>endobj\n"
                    "trailer<</Root 1 0 R>>\n%%EOF\n";

} // namespace

extern "C" {

// The credit-note send: 16 arguments; the answer goes to "hkafact21fresult.txt".
Q_DECL_EXPORT int Enviar(int argc, const char *const *argv)
{
    const QStringList a = textos(argc, argv);
    registre("Enviar", a);
    responda(a.value(4).section(QLatin1Char('|'), 0, 0), QStringLiteral("hkafact21fresult.txt"));
    return 1;
}

// The invoice send: 17 arguments; argument 16 names the answer file, whose name less ".txt" is
// the document.
Q_DECL_EXPORT int EnviarCustom(int argc, const char *const *argv)
{
    const QStringList a = textos(argc, argv);
    registre("EnviarCustom", a);
    const QString archivo = a.value(15);
    if (!archivo.isEmpty()) responda(sinExtension(archivo), archivo);
    return 1;
}

// An attachment: 11 arguments; the answer goes to "hkafact21fresult.txt".
Q_DECL_EXPORT int EnviarArchivo(int argc, const char *const *argv)
{
    const QStringList a = textos(argc, argv);
    registre("EnviarArchivo", a);
    if (hay(QStringLiteral("sin_respuesta_adjunto"))) return 0;
    escriba(QStringLiteral("hkafact21fresult.txt"),
            hay(QStringLiteral("adjunto.txt")) ? lea(QStringLiteral("adjunto.txt")) : QByteArray("1|200|Archivo recibido\r\n"));
    return 1;
}

// The provider's PDF of a document: 5 arguments; 1 when <document>.pdf was written.
Q_DECL_EXPORT int DescargarPDF(int argc, const char *const *argv)
{
    const QStringList a = textos(argc, argv);
    registre("DescargarPDF", a);
    if (hay(QStringLiteral("sin_pdf"))) return 0;
    escriba(a.value(3) + QStringLiteral(".pdf"),
            hay(QStringLiteral("documento.pdf")) ? lea(QStringLiteral("documento.pdf")) : QByteArray(kPdf));
    return 1;
}
}
