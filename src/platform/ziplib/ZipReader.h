#pragma once

#include "ZipEntry.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct zip;

namespace ardl {

// An archive opened for reading: its entries, its comment and the data of
// each entry. Never writes to the file. The directory is read by
// ArchiveDirectory; the data by libzip, through the same open file, over a
// window that starts where the archive starts (after any data in front).
class ZipReader {
public:
    ZipReader();
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    enum class Use {
        ListAndRead,
        List, // entries and comment only: readEntry() reads nothing
        Read, // entries() stays empty: for a reader told which entries to read
    };
    // False when the file is missing, unreadable, not an archive or a
    // damaged one (errorText() says which). Listed and read, an archive is
    // also damaged when libzip finds other entries than those listed.
    bool open(const QString &path, Use use = Use::ListAndRead);
    void close();
    QString errorText() const { return m_error; }

    const std::vector<ZipEntry> &entries() const { return m_entries; }
    QByteArray rawComment() const { return m_comment; }

    enum class ReadResult { Ok, NeedsPassword, WrongPassword, Failed, Stopped };
    // Takes each piece of an entry's data; false stops the reading.
    using Sink = std::function<bool(const char *data, qint64 length)>;
    // Hands the entry's data, decrypted, inflated and checked against its
    // CRC, to `sink` piece by piece. An empty password reads entries that
    // are not encrypted. On WrongPassword or Failed the sink may already
    // have taken part of the data.
    ReadResult readEntry(qint64 index, const QByteArray &password, const Sink &sink, QString *error);

private:
    bool isEncrypted(qint64 index) const;

    zip *m_za = nullptr;
    QString m_error;
    std::vector<ZipEntry> m_entries;
    QByteArray m_comment;
    std::unique_ptr<char[]> m_buffer;   // one for every entry read
};

} // namespace ardl
