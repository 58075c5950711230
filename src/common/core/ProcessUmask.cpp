/*
 * Reports the process's umask, preferring to parse the "Umask:" line of /proc/self/status and
 * falling back to setting and restoring it with umask(). UmaskFromStatus parses any status text,
 * and ProcessUmask feeds it the file's bytes.
 */
#include "ProcessUmask.h"

#include "FileDescriptor.h"
#include "FileIo.h"

#include <QByteArray>

#include <fcntl.h>
#include <sys/stat.h>

namespace ardl {

std::optional<mode_t> UmaskFromStatus(QByteArrayView status)
{
    // Never the first line: the first is the "Name:" of the program.
    constexpr QByteArrayView Label = "\nUmask:";
    const qsizetype at = status.indexOf(Label);
    if (at < 0)
        return std::nullopt;
    qsizetype i = at + Label.size();
    while (i < status.size() && (status[i] == ' ' || status[i] == '\t'))
        ++i;
    mode_t mask = 0;
    qsizetype digits = 0;
    for (; i < status.size() && status[i] >= '0' && status[i] <= '7'; ++i, ++digits)
        mask = mode_t(mask * 8 + mode_t(status[i] - '0'));
    // Rejects a line with no octal digits or with anything but a newline after them. For example,
    // "Umask:\t0022\n" gives 022.
    if (digits == 0 || (i < status.size() && status[i] != '\n'))
        return std::nullopt;
    return mask & 0777;
}

mode_t ProcessUmask()
{
    const FileDescriptor file(::open("/proc/self/status", O_RDONLY | O_CLOEXEC));
    if (file) {
        // Only the first 16 KiB are read and parsed.
        QByteArray status(16 * 1024, Qt::Uninitialized);
        qint64 got = 0;
        if (ReadUpToAt(file.get(), status.data(), status.size(), 0, got) == 0)
            if (const std::optional<mode_t> mask = UmaskFromStatus(QByteArrayView(status.constData(), got)))
                return *mask;
    }
    // Reached when the file cannot be opened or read, or has no valid Umask line. umask(0) returns
    // the old mask, and the next line puts it back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace ardl
