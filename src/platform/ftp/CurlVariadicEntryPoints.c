/* The two libcurl functions with a variable argument list, loaded at their
 * first call as those of CurlEntryPoints.cpp are. They are written in C:
 * their last named parameter is an enum, which va_start may read in C (an
 * enum there is its integer type) but not in C++ (where it is promoted).
 * Each takes exactly one more argument, whose type the option's number range
 * says (setopt) or which is always a pointer to the answer (getinfo): it is
 * passed on as that type. */
#define CURL_DISABLE_TYPECHECK /* curl_easy_setopt and curl_easy_getinfo as plain functions */
#include <curl/curl.h>

#include <stdarg.h>
#include <stdatomic.h>

void *ArdlCurlFunction(const char *name);

typedef CURLcode (*Setopt)(CURL *, CURLoption, ...);
typedef CURLcode (*Getinfo)(CURL *, CURLINFO, ...);

/* The library's function `name`, looked up once: any thread may store the
 * address, which is the same for all. */
static void *function(_Atomic(void *) *known, const char *name)
{
    void *address = atomic_load_explicit(known, memory_order_acquire);
    if (!address) {
        address = ArdlCurlFunction(name);
        atomic_store_explicit(known, address, memory_order_release);
    }
    return address;
}

CURLcode curl_easy_setopt(CURL *easy, CURLoption option, ...)
{
    static _Atomic(void *) known;
    const Setopt real = (Setopt)function(&known, "curl_easy_setopt");
    va_list args;
    va_start(args, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real(easy, option, va_arg(args, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = real(easy, option, va_arg(args, void *));
    else if (option < CURLOPTTYPE_OFF_T)
        result = real(easy, option, va_arg(args, void (*)(void)));
    else if (option < CURLOPTTYPE_BLOB)
        result = real(easy, option, va_arg(args, curl_off_t));
    else
        result = real(easy, option, va_arg(args, void *));
    va_end(args);
    return result;
}

CURLcode curl_easy_getinfo(CURL *easy, CURLINFO info, ...)
{
    static _Atomic(void *) known;
    const Getinfo real = (Getinfo)function(&known, "curl_easy_getinfo");
    va_list args;
    va_start(args, info);
    void *answer = va_arg(args, void *);
    va_end(args);
    return real(easy, info, answer);
}
