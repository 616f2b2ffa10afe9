#include "platform/curldiferido.h"

#include <dlfcn.h>
#include <mutex>

namespace {
CurlDiferido g_curl;
bool g_cargada = false;
QString g_error;

template <class F> bool tome(void *lib, F &destino, const char *nombre)
{
    destino = reinterpret_cast<F>(dlsym(lib, nombre));
    if (!destino) g_error = QStringLiteral("libcurl: falta %1").arg(QLatin1String(nombre));
    return destino != nullptr;
}
} // namespace

const CurlDiferido *CurlDiferido::cargue()
{
    static std::once_flag una;
    std::call_once(una, [] {
        // The ABI the program was built against (libcurl's soname has been 4 since 2006).
        void *lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char *e = dlerror();
            g_error = QString::fromLocal8Bit(e ? e : "libcurl.so.4");
            return;
        }
        CURLcode (*global_init)(long) = nullptr;
        CurlDiferido &c = g_curl;
        if (!tome(lib, global_init, "curl_global_init") || !tome(lib, c.easy_init, "curl_easy_init") ||
            !tome(lib, c.easy_setopt, "curl_easy_setopt") || !tome(lib, c.easy_perform, "curl_easy_perform") ||
            !tome(lib, c.easy_getinfo, "curl_easy_getinfo") || !tome(lib, c.easy_cleanup, "curl_easy_cleanup") ||
            !tome(lib, c.easy_strerror, "curl_easy_strerror") || !tome(lib, c.slist_append, "curl_slist_append") ||
            !tome(lib, c.slist_free_all, "curl_slist_free_all"))
            return;
        global_init(CURL_GLOBAL_DEFAULT);
        g_cargada = true;
    });
    return g_cargada ? &g_curl : nullptr;
}

QString CurlDiferido::error()
{
    return g_error;
}
