/*
 * Loads the electronic invoice library at run time and passes calls to it as C argument arrays.
 * The constructor settles once whether the library is usable and keeps the reason if not; the four
 * public calls then share one helper that looks up the function by name and converts the texts.
 * The folder guard changes the current folder of the whole process, which the library uses for its
 * files, so it must be alive around the calls.
 */
#include "einvoice/bibliotecafe.h"
#include "platform/appsettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <vector>

namespace {
using Llamada = int (*)(int, const char *const *);

// Falls back to Latin-1 when Qt offers no such codec; the two agree on accented Spanish letters
// but not on signs such as the euro.
QByteArray ansi(const QString &texto)
{
    QStringEncoder e("Windows-1252");
    return e.isValid() ? QByteArray(e(texto)) : texto.toLatin1();
}
} // namespace

BibliotecaFE::BibliotecaFE()
{
    QString nombre = AppSettings::value(claveAjuste()).toString().trimmed();
    if (nombre.isEmpty()) nombre = nombrePredeterminado();
    QString ruta = nombre;
    if (QFileInfo(nombre).isRelative()) {
        // A bare name is sought in the program's folder first, with or without the system's suffix.
        const QString dir = QCoreApplication::applicationDirPath();
        // For a name x it tries x, libx.so and x.so, and the first that exists wins. With none,
        // the bare name is left to the system's search.
        for (const QString &c : {dir + QLatin1Char('/') + nombre, dir + QStringLiteral("/lib") + nombre + QStringLiteral(".so"),
                                 dir + QLatin1Char('/') + nombre + QStringLiteral(".so")})
            if (QFileInfo::exists(c)) {
                ruta = c;
                break;
            }
    }
    m_lib.setFileName(ruta);
    m_cargada = m_lib.load();
    // A library that loads but lacks this function is treated as not loaded, so callers need only
    // one check.
    if (m_cargada && !m_lib.resolve("EnviarCustom")) {
        m_cargada = false;
        m_lib.unload();
    }
    if (!m_cargada)
        m_error = QStringLiteral("No se encontró la librería del proveedor de factura electrónica (") + nombre +
                  QStringLiteral("). No se envió el documento.");
}

int BibliotecaFE::llame(const char *funcion, const QStringList &argumentos)
{
    if (!m_cargada) return -1;
    auto f = reinterpret_cast<Llamada>(m_lib.resolve(funcion));
    if (!f) return -1;
    // Owns the converted bytes; the pointers below are taken only once it is complete, and it
    // outlives the call.
    std::vector<QByteArray> textos;
    textos.reserve(argumentos.size());
    for (const QString &a : argumentos) textos.push_back(ansi(a));
    std::vector<const char *> argv;
    for (const QByteArray &t : textos) argv.push_back(t.constData());
    // The closing null is not counted in the first argument.
    argv.push_back(nullptr);
    return f(int(textos.size()), argv.data());
}

int BibliotecaFE::Enviar(const QStringList &a) { return llame("Enviar", a); }
int BibliotecaFE::EnviarCustom(const QStringList &a) { return llame("EnviarCustom", a); }
int BibliotecaFE::EnviarArchivo(const QStringList &a) { return llame("EnviarArchivo", a); }
int BibliotecaFE::DescargarPDF(const QStringList &a) { return llame("DescargarPDF", a); }

// The old folder is saved in the initialiser list, before cambie moves away from it.
CarpetaActual::CarpetaActual(const QString &carpeta) : m_anterior(QDir::currentPath())
{
    m_ok = cambie(carpeta);
}

CarpetaActual::~CarpetaActual()
{
    QDir::setCurrent(m_anterior);
}

// When the move fails the current folder stays as it was, and ok() tells the result of the latest
// move.
bool CarpetaActual::cambie(const QString &carpeta)
{
    QDir().mkpath(carpeta);
    m_ok = QDir::setCurrent(carpeta);
    return m_ok;
}
