#pragma once
// libcurl loaded on first use: the HTTPS client and the mail sender call it through this table,
// so starting the program maps neither libcurl nor the libraries it brings in (TLS, LDAP, SSH,
// IDN ...) and runs none of their start-up code.

#include <QString>
#include <curl/curl.h>

struct CurlDiferido
{
    CURL *(*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL *, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL *) = nullptr;
    CURLcode (*easy_getinfo)(CURL *, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL *) = nullptr;
    const char *(*easy_strerror)(CURLcode) = nullptr;
    curl_slist *(*slist_append)(curl_slist *, const char *) = nullptr;
    void (*slist_free_all)(curl_slist *) = nullptr;

    // The library, loaded and globally initialised once; nullptr when it cannot be loaded, with
    // the loader's reason in error().
    static const CurlDiferido *cargue();
    static QString error();
};
