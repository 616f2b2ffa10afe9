/*
 * Opens a shared library once per object and runs the caller's symbol loading inside the same
 * std::call_once, so later calls return the stored result without trying again.
 */
#include "platform/bibliotecadiferida.h"

#include <dlfcn.h>

bool BibliotecaDiferida::cargue(const std::function<bool()> &llene)
{
    std::call_once(m_una, [&] {
        m_lib = dlopen(m_soname.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!m_lib) {
            const char *e = dlerror();
            m_error = e ? QString::fromLocal8Bit(e) : QString::fromLocal8Bit(m_soname);
            return;
        }
        m_cargada = llene();
    });
    return m_cargada;
}

void *BibliotecaDiferida::simbolo(const char *nombre)
{
    void *s = m_lib ? dlsym(m_lib, nombre) : nullptr;
    // Keeps the first missing symbol's name; later ones do not replace it.
    if (!s && m_error.isEmpty())
        m_error = QString::fromLocal8Bit(m_soname) + QStringLiteral(": falta ") + QLatin1String(nombre);
    return s;
}
