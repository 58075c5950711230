#pragma once

#include "common/core/FileDescriptor.h"
#include "common/core/FileVersion.h"
#include "common/core/TemporaryFile.h"

#include <QString>

namespace ardl {

// A file made in its folder without a name of its own (or under a temporary
// one) and given its name only once it is complete, never in place of
// another file. Left unfinished, it is removed.
class NewFile {
public:
    // `mode` before the user's umask: 0666 for data, 0777 for programs.
    NewFile(const QString &folder, int mode);
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    // 0, or the errno value of the create.
    int error() const { return m_error; }
    int fd() const { return m_file.fd(); }
    // Writes `bytes` at `offset`; returns 0 or an errno value.
    int write(const QByteArray &bytes, qint64 offset);
    // Flushes the file to disk first when `durable`, then gives it the name
    // `target`, a path in its folder. Returns 0 or an errno value (EEXIST
    // when the name is taken).
    int finish(const QString &target, bool durable);
    // After finish(): the file as it took its name, to tell it later from
    // another file put under that name.
    const FileVersion &written() const { return m_written; }

private:
    FileDescriptor m_folder;
    TemporaryFile m_file;
    int m_error = 0;
    FileVersion m_written;
};

// Flushes a folder's entries to disk (after files got their names in it).
int SyncFolder(const QString &folder);

} // namespace ardl
