#pragma once

#include "common/core/FileDescriptor.h"
#include "common/core/FileVersion.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

namespace ardl {

// The default rename log: "Log.log" in the program's data folder.
QString DefaultRenameLogPath();

// True when a path can stand in a log line and be read back: no "->" and
// no line break.
bool IsLoggablePath(const QString &path);

// "old -> new" CR LF, in UTF-8.
QByteArray RenameLogLine(const QString &oldPath, const QString &newPath);

// Writes a rename log ahead of the renames it records.
//
// The new log is made under a temporary name beside the target before the
// first rename, so a log that cannot be made stops the run before it starts.
// It takes the place of the old log with the first line that records a
// change of name, which is written before that file moves: at every moment
// of a run each file away from its name has its line, under the log's name.
// The old log is kept aside meanwhile; a run that ends with no line that
// records a change of name (nothing moved, or every move failed) puts it
// back as it was.
//
// Lines go into a shared memory map of the file, so each one is in the
// system's hands the moment it is written (a run cut short, even by a kill
// of the program, keeps every line written so far) without a system call per
// line. Where the file cannot be mapped they are written with a system call
// each. Room is taken on disk ahead of the lines in both ways (reserved, or
// written as zeros where the file system cannot reserve), so a full disk is
// an error before the rename that needs the room, and before the run for what
// reserve() covers. Until close() the file ends in unused zero bytes, which
// readers of the log ignore.
//
// Each line's arrow is written last, and taken back first, so a line cut in
// the middle of being written or taken back has no arrow and names no file.
class RenameLogWriter {
public:
    // Where a line lies in the file, to take it back.
    struct Line {
        qint64 offset = -1;
        qint32 size = 0;     // CR LF included
        qint32 arrow = 0;    // where its "-" lies, from the start of the line
        bool change = false; // its two paths differ

        bool isValid() const { return offset >= 0; }
    };

    RenameLogWriter() = default;
    ~RenameLogWriter();
    RenameLogWriter(const RenameLogWriter &) = delete;
    RenameLogWriter &operator=(const RenameLogWriter &) = delete;

    bool open(const QString &path);
    // Makes sure `bytes` more bytes of lines fit without asking the disk again.
    bool reserve(qint64 bytes);
    // Refuses a path that IsLoggablePath rejects. A line whose paths differ
    // first puts the log in place of the old one. `line` (may be null) is set
    // to where the line lies.
    bool writeLine(const QString &oldPath, const QString &newPath, Line *line = nullptr);
    // Takes back a line written ahead of a move that did not happen or whose
    // file has moved on: at the end of the log it is cut off, elsewhere it
    // becomes blanks, which readers pass over and close() leaves out.
    bool eraseLine(const Line &line);
    // Cuts the file to the lines written, flushes it to disk and closes it;
    // a log that records no change of name is removed instead, and the old
    // log is back as it was.
    bool close();

    // Whether `path` is the log's own path, however its folder is spelt: the
    // log takes that name with a rename that replaces whatever is there.
    bool isNamed(QStringView path) const;

    bool isOpen() const { return m_fd.isOpen(); }
    // Whether this log has taken the place of the old one.
    bool wasPutInPlace() const { return m_placed; }
    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

    // For tests: the next open() finds that the file system can neither
    // reserve room (posix_fallocate) nor map the file, as some cannot.
    void failAllocationAndMappingForTests() { m_noAllocate = m_noMap = true; }

private:
    bool fail(int error);
    bool putInPlace();
    int takeRoom(qint64 capacity);
    bool grow(qint64 capacity);
    int writeAt(qint64 offset, const char *data, qint64 length);
    int fillAt(qint64 offset, char byte, qint64 length);
    int writeLinePlain(const QString &oldPath, const QString &newPath, Line &line);
    bool compactInto(const QByteArray &target);
    void release();

    FileDescriptor m_fd;
    char *m_map = nullptr; // null: lines are written with pwrite()
    bool m_noAllocate = false;
    bool m_noMap = false;
    bool m_placed = false; // the file has the log's name
    int m_changes = 0;     // lines not taken back that record a change of name
    int m_blanks = 0;      // lines taken back in the middle of the log
    qint64 m_capacity = 0; // room taken on disk
    qint64 m_used = 0;
    QString m_path;
    QString m_temp;      // where the log is written until it takes its name
    QByteArray m_target; // the log's path, and where the old log waits, as given to the system
    QByteArray m_aside;
    QString m_leaf;       // the log's file name
    FileVersion m_folder; // the log's folder, to know it by any spelling
    QString m_error;
    // Each path on its own: half a surrogate pair at the end of one is never
    // joined to what follows.
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
};

} // namespace ardl
