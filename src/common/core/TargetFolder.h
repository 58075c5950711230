#pragma once

#include "FileDescriptor.h"

#include <QSet>
#include <QString>

#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace ardl {

// A folder that files are copied or written into, or read from, never left:
// a relative name is taken one folder at a time, each opened by name
// relative to the one above it without following links, so a link on the
// way (to a folder elsewhere) stops the copy instead of leading it out.
// Every file is written unnamed or under a hidden temporary name beside its
// target and given its name only when complete; a failure leaves the target
// as it was. Errors are errno values (0 for success); a link or a file on
// the way gives ENOTDIR, a link in the place of a file read gives ELOOP.
//
// The folder opened last is kept open, so files of one folder in a row cost
// no walk each. The first write into a folder that was there before removes
// the temporaries that runs cut short left in it (SweepTemporaries).
class TargetFolder {
public:
    // The folders below one root that a run has written into or made,
    // shared by the TargetFolders of the run's threads, so that each folder
    // is swept of leftovers once per run.
    class WrittenFolders {
    public:
        // True for the first writer into `folder`, which sweeps it.
        bool claim(const QString &folder);
        // `folder` was just made: there is nothing to sweep.
        void made(const QString &folder);

    private:
        std::mutex m_mutex;
        QSet<QString> m_folders;
    };

    // `root` is the folder chosen by the user; it may itself be reached
    // through a link. It is opened on first use. `written` is shared with
    // the other TargetFolders of the run on the same root, if any.
    explicit TargetFolder(const QString &root, std::shared_ptr<WrittenFolders> written = {});

    const std::shared_ptr<WrittenFolders> &writtenFolders() const { return m_written; }
    TargetFolder(const TargetFolder &) = delete;
    TargetFolder &operator=(const TargetFolder &) = delete;

    const QString &root() const { return m_root; }

    enum class Entry { Missing, File, Folder, Other };
    // What `relative` ("sub/a.txt") names now. A link counts as a file: it is
    // what a copy would replace. Missing also when a folder on the way is; a
    // folder found missing is taken to stay so (a write that finds a file
    // there after all fails, see Write::New).
    Entry entry(const QString &relative, int *error = nullptr);

    // Opens the file `relative` for reading. The folders on the way are never
    // reached through a link; a link in the file's own place is read as the
    // file it points to, as a folder scan lists it, when that is a regular
    // file (else ELOOP). Anything but a regular file is refused (EINVAL).
    FileDescriptor openFile(const QString &relative, int &error);

    enum class Write {
        New,     // the name must be free when the file takes it, else EEXIST
        Replace, // the file takes the place of whatever file has the name
    };
    // Copies the open regular file `source` to `relative`, creating missing
    // folders. The copy keeps the source's modification time; it takes the
    // permissions of the file it replaces, or the source's (less the umask)
    // when new.
    int copyFile(int source, const QString &relative, Write how);

    // Writes `relative` with what `fill` writes into the open temporary file
    // (it returns 0 or an errno value), creating missing folders. `modified`,
    // when given, becomes the file's modification time.
    using FillFn = std::function<int(int fd)>;
    int writeFile(const QString &relative, const FillFn &fill, Write how,
                  const std::optional<timespec> &modified = std::nullopt);

private:
    // The open folder holding `relative`'s last step, made when missing;
    // -1 with the error set when it cannot be had.
    int folderOf(const QString &relative, bool create, int &error);
    int openRoot(int &error);
    // The folder kept open: the root, or the folder below it.
    int openFolder() const;
    void forgetFolder();
    // Writes `relative`, a new file with `mode` less the umask.
    int writeEntry(const QString &relative, int mode, const FillFn &fill, Write how,
                   const std::optional<timespec> &modified);

    QString m_root;
    FileDescriptor m_rootFd;
    QString m_folder;          // relative path of the folder kept open below the root
    FileDescriptor m_folderFd; // none when the folder kept open is the root
    bool m_folderOpen = false;
    bool m_folderClaimed = false; // the folder kept open was swept or needs no sweep
    QSet<QString> m_missing;      // folders found missing by entry()
    std::shared_ptr<WrittenFolders> m_written;
};

} // namespace ardl
