/*
 * Opens a file read-only and records its length and FileVersion from fstat. It later compares both
 * the open descriptor and the path against that record.
 */
#include "ReadOnlyFile.h"

#include "common/core/FileVersion.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace ardl {

ReadOnlyFile::ReadOnlyFile(const QString &path)
    : m_path(path)
    , m_file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
{
    struct stat st {};
    if (!m_file || ::fstat(m_file.get(), &st) != 0)
        m_error = errno;
    else if (!S_ISREG(st.st_mode))
        m_error = EINVAL;
    else {
        m_length = st.st_size;
        m_opened = FileVersion::Of(st);
    }
}

bool ReadOnlyFile::changed() const
{
    struct stat st {};
    if (!m_file || ::fstat(m_file.get(), &st) != 0)
        return true;
    // Comparing the descriptor catches writes to the same file. Comparing the path catches another
    // file saved under the name.
    return FileVersion::Of(st) != m_opened || FileVersion::Of(m_path) != m_opened;
}

} // namespace ardl
