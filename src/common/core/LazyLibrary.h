#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <mutex>

namespace ardl {

// A shared library that is loaded at the first call into it instead of at
// start-up. libcurl and libzip bring in TLS, Kerberos, LDAP and libcrypto,
// some 6 MB that a session which never opens an FTP folder or an archive
// does not need. The program is linked without them; a file of entry points
// in each layer that uses one (ARDL_LAZY_FUNCTION) gives every function it
// calls, each resolving its address in the library on its first call.
class LazyLibrary {
public:
    // `soname` is the name the dynamic loader knows the library by
    // ("libcurl.so.4"), taken from the library the build found.
    explicit LazyLibrary(const char *soname);

    // Loads the library unless it is loaded: "" when it is there, else the
    // loader's reason ("libcurl.so.4 cannot be loaded: ..."). A failure is
    // tried again at the next call: it is mostly memory running short. A
    // layer calls this where a run first needs the library, so that the run
    // fails with the reason while the program goes on.
    QString load();

    // The address of the function `name`, the library loaded first. A
    // library or function that cannot be had here ends the program with the
    // loader's reason, as the loader would have done at start-up: a run
    // loads the library first (load()), so only a build whose entry points
    // do not match the library gets this far.
    QFunctionPointer resolve(const char *name);

    // Tests: every load() fails as a loader out of memory would, until
    // called again with false.
    static void SetLoadFailureForTests(bool fail);

private:
    QString open();

    const char *const m_soname;
    std::mutex m_mutex;
    std::atomic<void *> m_handle{nullptr};
};

} // namespace ardl

// Defines the C function `name` of `library` with its return type and its
// parameter list (types with names), forwarding the arguments (the names
// in parentheses) to the library's own function. The declaration of the
// library's header must match, so a wrong list does not build.
#define ARDL_LAZY_FUNCTION(library, ret, name, params, args)                                                           \
    extern "C" ret name params                                                                                         \
    {                                                                                                                  \
        static const auto real = reinterpret_cast<decltype(&name)>(library.resolve(#name));                            \
        return real args;                                                                                              \
    }
