/*
 * Opens and initialises libcurl once per process and hands out a single table of its functions.
 * The function-local static in Curl runs the Loaded constructor once, even when several threads
 * call at the same time. With VQR_LAZY_CURL each function is looked up in the shared library;
 * otherwise the linked functions are taken. A failed load leaves ok false and the reason in why,
 * so every later call returns null with that same reason. At program end the destructor calls
 * curl_global_cleanup only after a successful init.
 */
#include "CurlLibrary.h"

#ifdef VQR_LAZY_CURL
#include <QLibrary>
#endif

namespace {

struct Loaded {
    CurlApi api{};
    bool ok = false;
    QString why;
    decltype(&curl_global_cleanup) cleanup = nullptr;

    Loaded() {
#ifdef VQR_LAZY_CURL
        // libcurl's soname has been libcurl.so.4 since 7.16; the header this was built
        // with belongs to it. The library stays loaded until the program ends.
        QLibrary library(QStringLiteral("curl"), 4);
        if (!library.load()) {
            why = library.errorString();
            return;
        }
        bool all = true;
        // Resolves one symbol into the slot's own function-pointer type. A missing symbol clears
        // all and overwrites why, and the remaining lookups still run, so the text names the last
        // missing symbol.
        const auto take = [&](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(library.resolve(name));
            if (!slot) {
                all = false;
                why = QStringLiteral("libcurl has no %1").arg(QLatin1String(name));
            }
        };
        decltype(&curl_global_init) init = nullptr;
        take(init, "curl_global_init");
        take(cleanup, "curl_global_cleanup");
        take(api.easy_init, "curl_easy_init");
        take(api.easy_setopt, "curl_easy_setopt");
        take(api.easy_cleanup, "curl_easy_cleanup");
        take(api.easy_strerror, "curl_easy_strerror");
        take(api.multi_init, "curl_multi_init");
        take(api.multi_add_handle, "curl_multi_add_handle");
        take(api.multi_remove_handle, "curl_multi_remove_handle");
        take(api.multi_perform, "curl_multi_perform");
        take(api.multi_poll, "curl_multi_poll");
        take(api.multi_info_read, "curl_multi_info_read");
        take(api.multi_strerror, "curl_multi_strerror");
        take(api.multi_cleanup, "curl_multi_cleanup");
        take(api.slist_append, "curl_slist_append");
        take(api.slist_free_all, "curl_slist_free_all");
        if (!all) {
            // Clearing cleanup keeps the destructor from calling into a library that was never
            // initialised.
            cleanup = nullptr;
            return;
        }
#else
        api = CurlApi{&curl_easy_init,        &curl_easy_setopt,     &curl_easy_cleanup,
                      &curl_easy_strerror,    &curl_multi_init,      &curl_multi_add_handle,
                      &curl_multi_remove_handle, &curl_multi_perform, &curl_multi_poll,
                      &curl_multi_info_read,  &curl_multi_strerror,  &curl_multi_cleanup,
                      &curl_slist_append,     &curl_slist_free_all};
        const auto init = &curl_global_init;
        cleanup = &curl_global_cleanup;
#endif
        // Reached in both builds: init is either the resolved or the linked curl_global_init.
        if (init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            why = QStringLiteral("libcurl could not be initialised");
            cleanup = nullptr;
            return;
        }
        ok = true;
    }
    ~Loaded() {
        if (cleanup) cleanup();
    }
};

} // namespace

const CurlApi* Curl(QString* why) {
    static const Loaded loaded;
    // why is written only on failure, so a caller's text stays untouched when libcurl is
    // available.
    if (!loaded.ok && why) *why = loaded.why;
    return loaded.ok ? &loaded.api : nullptr;
}
