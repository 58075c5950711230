/*
 * Implements NewFile on top of a TemporaryFile created in an opened folder descriptor, so that
 * finish can name the file within that folder. Also provides SyncFolder, which flushes a folder's
 * entries.
 */
#include "NewFile.h"

#include "common/core/FileIo.h"
#include "common/core/modFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ardl {

NewFile::NewFile(const QString &folder, int mode)
    : m_folder(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    // If the folder could not be opened, its errno becomes the error and no file is created.
    m_error = m_folder ? m_file.create(m_folder.get(), mode) : errno;
}

int NewFile::write(const QByteArray &bytes, qint64 offset)
{
    return WriteAllAt(m_file.fd(), bytes.constData(), bytes.size(), offset);
}

int NewFile::finish(const QString &target, bool durable)
{
    if (m_error)
        return m_error;
    if (durable && ::fsync(m_file.fd()) != 0)
        return errno;
    struct stat st {};
    if (::fstat(m_file.fd(), &st) != 0)
        return errno;
    // The version is taken before naming, so written() describes exactly the file this object
    // wrote.
    m_written = FileVersion::Of(st);
    return m_file.placeAsNew(QFile::encodeName(GetFileName(target)));
}

int SyncFolder(const QString &folder)
{
    const FileDescriptor fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        return errno;
    return ::fsync(fd.get()) == 0 ? 0 : errno;
}

} // namespace ardl
