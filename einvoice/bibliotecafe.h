#pragma once
// The provider's client library, loaded by name at run time: the installation setting
// "BibliotecaFE" holds its file name or path (a bare name is sought in the program's folder,
// then by the system). One interface of four calls, each exported with C linkage as
//   int Enviar(int argc, const char *const *argv)
// and likewise EnviarCustom, EnviarArchivo and DescargarPDF: the arguments in the provider's
// order as 8-bit (Windows-1252) texts, numbers and switches as their text ("1", "0"). The
// library works in the process's current folder and answers through the files it writes there.

#include <QDir>
#include <QLibrary>
#include <QString>
#include <QStringList>

class BibliotecaFE
{
public:
    static QString claveAjuste() { return QStringLiteral("BibliotecaFE"); }
    static QString nombrePredeterminado() { return QStringLiteral("hkafact21"); }

    // Loads the library named by the setting; see cargada() and error().
    BibliotecaFE();
    bool cargada() const { return m_cargada; }
    // Why the library could not be used, in the system's words (empty when loaded).
    QString error() const { return m_error; }

    // Each call returns the library's result, or -1 when the library or the call is missing.
    int Enviar(const QStringList &argumentos);
    int EnviarCustom(const QStringList &argumentos);
    int EnviarArchivo(const QStringList &argumentos);
    int DescargarPDF(const QStringList &argumentos);

private:
    int llame(const char *funcion, const QStringList &argumentos);
    QLibrary m_lib;
    bool m_cargada = false;
    QString m_error;
};

// Makes a folder the process's current folder (creating it when missing) for the life of the
// object; the folder that was current before is restored however the scope ends.
class CarpetaActual
{
public:
    explicit CarpetaActual(const QString &carpeta);
    ~CarpetaActual();
    CarpetaActual(const CarpetaActual &) = delete;
    CarpetaActual &operator=(const CarpetaActual &) = delete;
    bool ok() const { return m_ok; }
    // Moves to another folder (created when missing) inside the same scope.
    bool cambie(const QString &carpeta);

private:
    QString m_anterior;
    bool m_ok = false;
};
