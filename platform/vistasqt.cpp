/*
 * Hands out the single VistasQt that a separately loaded module builds. The module's path is
 * settled once, its factory is looked up by name, and each successful call returns what the
 * factory gives.
 */
#include "platform/vistasqt.h"
#include "platform/bibliotecadiferida.h"
#include "sonames.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {
// The module beside the program, else where the build wrote it.
BibliotecaDiferida &modulo()
{
    static BibliotecaDiferida m([] {
        const QString nombre = QStringLiteral("/libvelmora_vistas.so");
        const QString junto = QCoreApplication::applicationDirPath() + nombre;
        return QFile::encodeName(QFileInfo::exists(junto) ? junto : QStringLiteral(VELMORA_CARPETA_MODULOS) + nombre);
    }());
    return m;
}
} // namespace

VistasQt *vistas_qt(QString *error)
{
    // Static, so the address the loader callback resolves is still there for later calls.
    static VistasQt *(*fabrica)() = nullptr;
    BibliotecaDiferida &m = modulo();
    if (!m.cargue([&m] { return m.tome(fabrica, "velmora_vistas_qt"); })) {
        if (error) *error = m.error();
        return nullptr;
    }
    return fabrica();
}
