#include "FileDescriptor.h"

#include <cerrno>
#include <unistd.h>

namespace ardl {

FileDescriptor::~FileDescriptor()
{
    reset();
}

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept
{
    if (this != &other)
        reset(other.release());
    return *this;
}

int FileDescriptor::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

void FileDescriptor::reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd); // the outcome is wanted only from close()
    m_fd = fd;
}

int FileDescriptor::close()
{
    if (m_fd < 0)
        return 0;
    // The descriptor is gone after close() whatever it returns, EINTR included.
    const int rc = ::close(release());
    return rc == 0 ? 0 : errno;
}

} // namespace ardl
