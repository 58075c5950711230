#include "NewFile.h"

#include "common/core/FileIo.h"
#include "common/core/FileRenamer.h"
#include "common/core/TemporaryFile.h"
#include "common/core/modFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ardl {

NewFile::NewFile(const QString &folder, int mode)
    : m_file(CreateTemporaryFile(AddBackslash(folder), m_temp, mode))
    , m_error(m_file ? 0 : errno)
{
}

NewFile::~NewFile()
{
    m_file.reset();
    if (!m_temp.isEmpty() && m_error == 0)
        ::unlink(QFile::encodeName(m_temp).constData());
}

int NewFile::write(const QByteArray &bytes, qint64 offset)
{
    return WriteAllAt(m_file.get(), bytes.constData(), bytes.size(), offset);
}

int NewFile::finish(const QString &target, bool durable)
{
    if (m_error)
        return m_error;
    if (durable && ::fsync(m_file.get()) != 0)
        return errno;
    if (const int closed = m_file.close())
        return closed;
    const int error = RenameNoReplace(m_temp, target);
    if (error == 0)
        m_temp.clear();
    return error;
}

int SyncFolder(const QString &folder)
{
    const FileDescriptor fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        return errno;
    return ::fsync(fd.get()) == 0 ? 0 : errno;
}

} // namespace ardl
