#include "LazyLibrary.h"

#include <dlfcn.h>

namespace ardl {

LazyLibrary::LazyLibrary(const char *soname)
    : m_soname(soname)
{
}

QFunctionPointer LazyLibrary::resolve(const char *name)
{
    std::call_once(m_once, [this] {
        m_handle = ::dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
        if (!m_handle)
            qFatal("%s cannot be loaded: %s", m_soname, ::dlerror());
    });
    void *address = ::dlsym(m_handle, name);
    if (!address)
        qFatal("%s has no function %s: %s", m_soname, name, ::dlerror());
    return reinterpret_cast<QFunctionPointer>(address);
}

} // namespace ardl
