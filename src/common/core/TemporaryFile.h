#pragma once

#include "FileDescriptor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace ardl {

// A fresh hidden file name for a file that is written and then renamed into
// place: short (under 40 bytes) whatever the name of the file it stands in
// for, so it fits wherever that name fits, here or on a server. A file of
// such a name that no live run holds is left over from a run cut short, and
// the next run that writes into its folder removes it (SweepTemporaries).
QByteArray TemporaryLeafName();

// Whether `name` is one that TemporaryLeafName() gives.
bool IsTemporaryLeafName(QByteArrayView name);

// A fresh hidden name, as short, for what must outlive a run cut short: a
// user's file moved aside for a moment, a log not yet in its place. Nothing
// ever removes a file of such a name on its own.
QByteArray KeptLeafName();

enum class TemporaryUse {
    Scratch, // removed when a run cut short leaves it (TemporaryLeafName)
    Kept,    // stays (KeptLeafName)
};

// Creates a new file named `folder` + TemporaryLeafName() relative to the
// open folder `dirFd` (or AT_FDCWD), never over an existing entry, with
// `mode` (less the umask) and the open flags `flags` beside O_CREAT | O_EXCL
// | O_CLOEXEC. `folder` is a native path ending in "/", or empty. The file
// is held under an exclusive lock (flock) for as long as the descriptor is
// open, so that no sweep takes it while it is written. Returns the
// descriptor and sets `path`, or -1 with errno set and `path` empty.
int CreateTemporaryFileAt(int dirFd, const QByteArray &folder, QByteArray &path, int flags, int mode);

// Creates a new file in `folder` (a path ending in "/") under a fresh hidden
// name for `use`, never over an existing one, open for reading and writing
// with `mode` (less the umask); a Scratch file is held locked as above.
// Returns its descriptor and sets `tempPath`, or -1 with errno set.
int CreateTemporaryFile(const QString &folder, QString &tempPath, int mode = 0600,
                        TemporaryUse use = TemporaryUse::Scratch);

// Removes from the open folder `dirFd` the temporaries that runs cut short
// left there: regular files of this user named by TemporaryLeafName() whose
// lock no live run holds. Nothing else is touched, and what cannot be looked
// at stays. Returns how many were removed.
int SweepTemporaries(int dirFd);

// A new file written in an open folder and given its name only once it is
// whole: an unnamed file (O_TMPFILE) where the file system has them, else
// one under a hidden temporary name, held locked while it exists (see
// CreateTemporaryFileAt). Whatever is not placed is removed with the object.
// The folder's descriptor must stay open until then.
class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    // Makes the file in `dirFd` with `mode` less the umask: 0 or an errno value.
    int create(int dirFd, int mode);
    int fd() const { return m_file.get(); }

    // Gives the whole file the name `name` in its folder, never in the place
    // of anything there: EEXIST then. A file not placed is removed.
    int placeAsNew(const QByteArray &name);
    // Puts the whole file in the place of whatever `name` is, or gives it
    // that name when it is free.
    int placeOver(const QByteArray &name);

private:
    // Closes a named temporary file, its lock kept by a second descriptor
    // until `place` has moved it.
    template <typename Place>
    int closeThenPlace(Place place);
    // Links an unnamed file as `name`: 0 or an errno value, the file kept.
    int linkUnnamed(const QByteArray &name);
    int placeUnnamedOver(const QByteArray &name);
    void drop();

    int m_dirFd = -1;
    FileDescriptor m_file;
    QByteArray m_name; // the hidden name of a named file; "" for an unnamed one
};

} // namespace ardl
