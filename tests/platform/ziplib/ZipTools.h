#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Debian's zip and unzip as the peers our archives must agree with, and
// test data that compresses or does not.
namespace ardl::test {

struct ToolRun {
    int exitCode = -1;
    QString output;   // standard output and error together
};

// Runs `program` with `arguments` in `folder`, feeding it `input`.
ToolRun RunTool(const QString &program, const QStringList &arguments, const QString &folder = QString(),
                const QByteArray &input = QByteArray());

// One stored entry of an archive written byte by byte, for what the zip
// tools do not write: odd dates, names and sizes.
struct HandMadeEntry {
    HandMadeEntry(const QByteArray &name, const QByteArray &data) : name(name), data(data) {}
    QByteArray name;
    QByteArray data;
    quint16 dosDate = 0x5267; // 2021-03-07
    quint16 dosTime = 0x7000; // 14:00:00
    // The size and CRC the headers claim, when not the data's own.
    std::optional<quint64> claimedSize;
    std::optional<quint32> claimedCrc;
    bool zip64Size = false; // the size in a Zip64 field (needed past 4 GiB)
};
// An archive of stored entries, ended by Zip64 records when `zip64End`,
// after `inFront` bytes its offsets do not count (as in a self-extracting
// program made by putting a program before an archive).
QByteArray HandMadeArchive(const QList<HandMadeEntry> &entries, bool zip64End = false,
                           const QByteArray &inFront = QByteArray());

// The records that end an archive: the end record, the Zip64 end record
// and the locator that says where the latter lies.
QByteArray EndRecord(quint64 count, quint64 directorySize, quint64 directoryAt, const QByteArray &comment = {});
QByteArray Zip64EndRecord(quint64 count, quint64 directorySize, quint64 directoryAt);
QByteArray Zip64Locator(quint64 recordAt);

// An archive that reads two ways: its entries "b.txt" (`b`, first in the
// file) and "a.txt" (`a`) each have a directory of their own; the end record
// lists "a.txt", and its comment is a second end record that lists "b.txt".
// Readers that take the last end record see "b.txt" first; libzip 1.7,
// given a larger `a`, sees "a.txt" alone.
QByteArray TwoWayArchive(const QByteArray &a, const QByteArray &b);

// `size` bytes that do not compress, the same for the same seed.
QByteArray RandomBytes(qsizetype size, quint32 seed = 1);
// `size` bytes of text that compress well, the same for the same seed.
QByteArray TextBytes(qsizetype size, quint32 seed = 1);

} // namespace ardl::test
