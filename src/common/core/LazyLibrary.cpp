/*
 * Opens a shared library with dlopen on first use and hands out its function addresses. load()
 * returns a failure as text for the caller to show, while resolve() ends the program instead. Both
 * share one handle that is set once.
 */
#include "LazyLibrary.h"

#include <dlfcn.h>

namespace ardl {

namespace {

std::atomic<bool> g_failLoads{false};

} // namespace

LazyLibrary::LazyLibrary(const char *soname)
    : m_soname(soname)
{
}

void LazyLibrary::SetLoadFailureForTests(bool fail)
{
    g_failLoads = fail;
}

QString LazyLibrary::load()
{
    if (g_failLoads)
        return QStringLiteral("%1 cannot be loaded: cannot allocate memory (a test)").arg(QLatin1String(m_soname));
    return open();
}

QString LazyLibrary::open()
{
    // This is a lock-free fast path once a handle is published. The check is repeated under the
    // mutex so that two threads racing here open the library only once.
    if (m_handle.load(std::memory_order_acquire))
        return QString();
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_handle.load(std::memory_order_relaxed))
        return QString();
    void *handle = ::dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return QStringLiteral("%1 cannot be loaded: %2").arg(QLatin1String(m_soname), QString::fromLocal8Bit(::dlerror()));
    m_handle.store(handle, std::memory_order_release);
    return QString();
}

QFunctionPointer LazyLibrary::resolve(const char *name)
{
    if (const QString why = open(); !why.isEmpty())
        qFatal("%s", qPrintable(why));
    void *address = ::dlsym(m_handle.load(std::memory_order_acquire), name);
    if (!address)
        qFatal("%s has no function %s: %s", m_soname, name, ::dlerror());
    return reinterpret_cast<QFunctionPointer>(address);
}

} // namespace ardl
