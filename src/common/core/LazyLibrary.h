#pragma once

#include <QtGlobal>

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

    // The address of the function `name`, the library loaded first. A
    // library or function that cannot be had ends the program with the
    // loader's reason, as the loader would have done at start-up.
    QFunctionPointer resolve(const char *name);

private:
    const char *const m_soname;
    std::once_flag m_once;
    void *m_handle = nullptr; // set once, under m_once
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
