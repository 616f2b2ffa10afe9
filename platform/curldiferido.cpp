/*
 * Fills one shared table of libcurl function pointers when it is first asked for. Callers go
 * through cargue, check for nullptr, and then call libcurl through the table; error passes on the
 * loader's message.
 */
#include "platform/curldiferido.h"
#include "platform/bibliotecadiferida.h"

namespace {
CurlDiferido g_curl;
// The ABI the program was built against (libcurl's soname has been 4 since 2006).
BibliotecaDiferida g_lib("libcurl.so.4");
} // namespace

const CurlDiferido *CurlDiferido::cargue()
{
    const bool lista = g_lib.cargue([] {
        CURLcode (*global_init)(long) = nullptr;
        CurlDiferido &c = g_curl;
        if (!g_lib.tome(global_init, "curl_global_init") || !g_lib.tome(c.easy_init, "curl_easy_init") ||
            !g_lib.tome(c.easy_setopt, "curl_easy_setopt") || !g_lib.tome(c.easy_perform, "curl_easy_perform") ||
            !g_lib.tome(c.easy_getinfo, "curl_easy_getinfo") || !g_lib.tome(c.easy_cleanup, "curl_easy_cleanup") ||
            !g_lib.tome(c.easy_strerror, "curl_easy_strerror") || !g_lib.tome(c.slist_append, "curl_slist_append") ||
            !g_lib.tome(c.slist_free_all, "curl_slist_free_all"))
            return false;
        // Runs only once every symbol has been found, since a missing one returns false above. No
        // easy handle can be made through the table before this.
        global_init(CURL_GLOBAL_DEFAULT);
        return true;
    });
    return lista ? &g_curl : nullptr;
}

QString CurlDiferido::error()
{
    return g_lib.error();
}
