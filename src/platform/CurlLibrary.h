#pragma once
// libcurl's entry points as the HTTP transport calls them. Where the build opens the
// library on first use (VQR_LAZY_CURL), a start does not wait for libcurl and the TLS,
// Kerberos and directory libraries it pulls in: they load on the job thread that makes
// the first request, well after the window is up. Elsewhere the table holds the
// linked functions.

#include <curl/curl.h>

#include <QString>

struct CurlApi {
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_strerror) multi_strerror;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
};

// The library, initialised once for the whole program (thread-safe), or null when it
// cannot be opened; then *why (if given) says what is missing.
const CurlApi* Curl(QString* why = nullptr);
