// The functions of libcurl this layer calls, loaded at the first call (see
// LazyLibrary): a session that never opens an FTP folder never loads libcurl
// and the TLS, Kerberos and LDAP libraries behind it. A libcurl function
// used anywhere in the program needs its line here (or in
// CurlVariadicEntryPoints.c), or the link fails.
#define CURL_DISABLE_TYPECHECK // curl_easy_setopt and curl_easy_getinfo as plain functions
#include <curl/curl.h>

#include "CurlLibrary.h"

#include "common/core/LazyLibrary.h"

namespace {

ardl::LazyLibrary &library()
{
    static ardl::LazyLibrary library(ARDL_CURL_SONAME);
    return library;
}

} // namespace

QString ardl::LoadCurlLibrary()
{
    return library().load();
}

ARDL_LAZY_FUNCTION(library(), CURLcode, curl_global_init, (long flags), (flags))
ARDL_LAZY_FUNCTION(library(), CURL *, curl_easy_init, (void), ())
ARDL_LAZY_FUNCTION(library(), void, curl_easy_cleanup, (CURL * easy), (easy))
ARDL_LAZY_FUNCTION(library(), const char *, curl_easy_strerror, (CURLcode code), (code))
ARDL_LAZY_FUNCTION(library(), struct curl_slist *, curl_slist_append, (struct curl_slist * list, const char *text),
                   (list, text))
ARDL_LAZY_FUNCTION(library(), void, curl_slist_free_all, (struct curl_slist * list), (list))
ARDL_LAZY_FUNCTION(library(), CURLM *, curl_multi_init, (void), ())
ARDL_LAZY_FUNCTION(library(), CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi))
ARDL_LAZY_FUNCTION(library(), CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL *easy), (multi, easy))
ARDL_LAZY_FUNCTION(library(), CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL *easy), (multi, easy))
ARDL_LAZY_FUNCTION(library(), CURLMcode, curl_multi_perform, (CURLM * multi, int *running), (multi, running))
ARDL_LAZY_FUNCTION(library(), CURLMcode, curl_multi_poll,
                   (CURLM * multi, struct curl_waitfd extra[], unsigned extraCount, int timeoutMs, int *count),
                   (multi, extra, extraCount, timeoutMs, count))
ARDL_LAZY_FUNCTION(library(), CURLMcode, curl_multi_timeout, (CURLM * multi, long *timeoutMs), (multi, timeoutMs))
ARDL_LAZY_FUNCTION(library(), CURLMsg *, curl_multi_info_read, (CURLM * multi, int *left), (multi, left))
ARDL_LAZY_FUNCTION(library(), CURLMcode, curl_multi_fdset,
                   (CURLM * multi, fd_set *read, fd_set *write, fd_set *except, int *maxFd),
                   (multi, read, write, except, maxFd))

// The address of a libcurl function, for the entry points written in C
// (CurlVariadicEntryPoints.c).
extern "C" void *ArdlCurlFunction(const char *name)
{
    return reinterpret_cast<void *>(library().resolve(name));
}
