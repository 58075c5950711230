#pragma once

#include "ZipEntry.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace ardl {

// The directory of a zip archive, read straight from its file as unzip reads
// it: the end record (and its Zip64 form), then the whole central directory
// in one read. It finds where the archive starts in its file: an archive
// with other data in front (a self-extracting program) may count its
// offsets from its own first byte, which libzip alone does not accept.
//
// Reading refuses what no sound archive holds: a directory that does not
// fit the file (an archive cut short or damaged), and entries that share
// their data (a "zip bomb", where a small archive claims many times its
// size; each entry's span is its local header with the name the directory
// gives and its stored data).
class ArchiveDirectory {
public:
    // Reads the archive open as `fd`. With `withEntries` false only the end
    // records are read: enough to know where the archive starts. False when
    // it cannot be read as an archive; errorText() says why.
    bool read(int fd, bool withEntries = true);
    QString errorText() const { return m_error; }

    // Bytes before the archive that its offsets do not count: 0 for a plain
    // archive, and for one whose offsets take its data in front into account.
    qint64 start() const { return m_start; }
    // Bytes of the file before the archive's first entry (or its directory,
    // when it has none), whether its offsets count them or not: what a
    // rewrite of the archive alone would lose.
    qint64 dataInFront() const { return m_dataInFront; }

    const std::vector<ZipEntry> &entries() const { return m_entries; }
    std::vector<ZipEntry> takeEntries() { return std::move(m_entries); }
    const QByteArray &rawComment() const { return m_comment; }

private:
    struct End;
    bool findEnd(int fd, qint64 fileSize, End &end);
    bool readEntries(int fd, const End &end);
    bool fail(const QString &why);

    QString m_error;
    qint64 m_start = 0;
    qint64 m_dataInFront = 0;
    std::vector<ZipEntry> m_entries;
    QByteArray m_comment;
};

} // namespace ardl
