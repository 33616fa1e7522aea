#ifndef __EMSCRIPTEN__  // the browser sends through fetch (AnalyticsUploadWeb.cpp)
// libcurl, loaded the first time an upload calls into it. The uploader is the only user of HTTP and
// uploads are off by default, while linking libcurl made every start of the game (a one-frame headless
// run included) load and relocate some 25 libraries behind it (TLS, Kerberos, LDAP, SSH). These are
// the libcurl functions the engine calls, with libcurl's own signatures, forwarding to the library.
// Without libcurl on the machine they fail the way libcurl itself reports failures (a null handle,
// CURLE_FAILED_INIT), so an upload is simply not made and the queue stays as it is.
// The definitions below are the functions themselves, not calls for curl.h's checking macros.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <mutex>

namespace {

struct Curl {
    CURLcode (*global_init)(long) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
    void (*slist_free_all)(curl_slist*) = nullptr;
    CURLU* (*url)() = nullptr;
    void (*url_cleanup)(CURLU*) = nullptr;
    CURLUcode (*url_get)(CURLU*, CURLUPart, char**, unsigned int) = nullptr;
    CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int) = nullptr;
    void (*free)(void*) = nullptr;
};

template <class F>
void Bind(void* library, F& fn, const char* name) {
    fn = reinterpret_cast<F>(dlsym(library, name));
}

// Every function or none: a library missing one of them counts as no library.
const Curl& Library() {
    static Curl curl;
    static std::once_flag once;
    std::call_once(once, [] {
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) return;
        Curl c;
        Bind(library, c.global_init, "curl_global_init");
        Bind(library, c.easy_init, "curl_easy_init");
        Bind(library, c.easy_setopt, "curl_easy_setopt");
        Bind(library, c.easy_perform, "curl_easy_perform");
        Bind(library, c.easy_getinfo, "curl_easy_getinfo");
        Bind(library, c.easy_cleanup, "curl_easy_cleanup");
        Bind(library, c.easy_strerror, "curl_easy_strerror");
        Bind(library, c.slist_append, "curl_slist_append");
        Bind(library, c.slist_free_all, "curl_slist_free_all");
        Bind(library, c.url, "curl_url");
        Bind(library, c.url_cleanup, "curl_url_cleanup");
        Bind(library, c.url_get, "curl_url_get");
        Bind(library, c.url_set, "curl_url_set");
        Bind(library, c.free, "curl_free");
        if (c.global_init && c.easy_init && c.easy_setopt && c.easy_perform && c.easy_getinfo &&
            c.easy_cleanup && c.easy_strerror && c.slist_append && c.slist_free_all && c.url &&
            c.url_cleanup && c.url_get && c.url_set && c.free)
            curl = c;
        else
            dlclose(library);
    });
    return curl;
}

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
    const Curl& c = Library();
    return c.global_init ? c.global_init(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init(void) {
    const Curl& c = Library();
    return c.easy_init ? c.easy_init() : nullptr;
}

// libcurl's own declarations put an enum before the "...", which clang warns of: the enum is an int
// passed as one on every ABI the game is built for, and libcurl reads its arguments the same way.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif

// The one argument after the option is a long, an object pointer, a function pointer or a curl_off_t,
// as the option's number says (libcurl reads it the same way).
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    const Curl& c = Library();
    if (!c.easy_setopt || !handle) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode code;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        code = c.easy_setopt(handle, option, va_arg(args, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        code = c.easy_setopt(handle, option, va_arg(args, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        code = c.easy_setopt(handle, option, va_arg(args, void (*)()));
    } else if (option < CURLOPTTYPE_BLOB) {
        code = c.easy_setopt(handle, option, va_arg(args, curl_off_t));
    } else {
        code = c.easy_setopt(handle, option, va_arg(args, void*));
    }
    va_end(args);
    return code;
}

CURLcode curl_easy_perform(CURL* handle) {
    const Curl& c = Library();
    return c.easy_perform ? c.easy_perform(handle) : CURLE_FAILED_INIT;
}

// Every CURLINFO takes a pointer to where the answer goes.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    const Curl& c = Library();
    if (!c.easy_getinfo || !handle) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    const CURLcode code = c.easy_getinfo(handle, info, va_arg(args, void*));
    va_end(args);
    return code;
}

#if defined(__clang__)
#pragma clang diagnostic pop
#endif

void curl_easy_cleanup(CURL* handle) {
    const Curl& c = Library();
    if (c.easy_cleanup) c.easy_cleanup(handle);
}

const char* curl_easy_strerror(CURLcode code) {
    const Curl& c = Library();
    return c.easy_strerror ? c.easy_strerror(code) : "libcurl (libcurl.so.4) is not installed";
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    const Curl& c = Library();
    return c.slist_append ? c.slist_append(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
    const Curl& c = Library();
    if (c.slist_free_all) c.slist_free_all(list);
}

CURLU* curl_url(void) {
    const Curl& c = Library();
    return c.url ? c.url() : nullptr;
}

void curl_url_cleanup(CURLU* handle) {
    const Curl& c = Library();
    if (c.url_cleanup) c.url_cleanup(handle);
}

CURLUcode curl_url_get(CURLU* handle, CURLUPart what, char** part, unsigned int flags) {
    const Curl& c = Library();
    return c.url_get ? c.url_get(handle, what, part, flags) : CURLUE_BAD_HANDLE;
}

CURLUcode curl_url_set(CURLU* handle, CURLUPart what, const char* part, unsigned int flags) {
    const Curl& c = Library();
    return c.url_set ? c.url_set(handle, what, part, flags) : CURLUE_BAD_HANDLE;
}

void curl_free(void* p) {
    const Curl& c = Library();
    if (c.free) c.free(p);
}

}  // extern "C"
#endif
