/*
 * Helpers for the zip tests. RunTool runs an outside program through QProcess and captures its
 * output. The other functions build archives byte by byte or make repeatable test data.
 * HandMadeArchive writes each entry's local header and data, then the central directory, then the
 * end records built by EndRecord, Zip64EndRecord and Zip64Locator. Every field is written
 * little-endian by the Put helpers, and the checksums come from the local Crc32. TwoWayArchive
 * builds on HandMadeArchive and rewrites its tail, while RandomBytes and TextBytes seed a Mersenne
 * Twister, so the same seed gives the same bytes.
 */
#include "ZipTools.h"

#include <QProcess>

#include <random>

namespace ardl::test {

ToolRun RunTool(const QString &program, const QStringList &arguments, const QString &folder,
                const QByteArray &input)
{
    QProcess process;
    // Merged channels let one readAll take both standard output and error.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    ToolRun run;
    // When the program does not start within 10 s, exitCode keeps its default of -1 and output
    // holds Qt's error text.
    if (!process.waitForStarted(10000)) {
        run.output = process.errorString();
        return run;
    }
    process.write(input);
    // Closing the write channel gives the program end of input, which zip -z needs to finish
    // reading a comment.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    // A program that crashed reports -1 instead of the value exitCode() holds.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

namespace {

// Bitwise reflected CRC-32 as zip uses it. (0 - (crc & 1)) is all ones only when the low bit is
// set, so the polynomial is XORed in only then. Empty input gives ~0xFFFFFFFF, which is 0.
quint32 Crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFF;
    for (char c : data) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// Keeps only the low 16 bits, low byte first, so a count of 65537 is written as 1.
void Put16(QByteArray &out, quint64 value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

void Put32(QByteArray &out, quint64 value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, (value >> 16) & 0xFFFF);
}

// Each half is written low first, so fields of every width come out little-endian.
void Put64(QByteArray &out, quint64 value)
{
    Put32(out, value & 0xFFFFFFFF);
    Put32(out, value >> 32);
}

} // namespace

QByteArray HandMadeArchive(const QList<HandMadeEntry> &entries, bool zip64End, const QByteArray &inFront)
{
    QByteArray archive;
    QByteArray directory;
    for (const HandMadeEntry &e : entries) {
        // The data is always written in full and its real length becomes the compressed size. A
        // claimedSize therefore only changes the uncompressed size the headers state.
        const quint64 size = e.claimedSize.value_or(quint64(e.data.size()));
        // Taken before this entry's local header is appended, so it is relative to the archive's
        // start and never counts inFront.
        const quint64 offset = quint64(archive.size());
        QByteArray zip64;
        // The Zip64 extra field has id 1 and 16 bytes of payload: the uncompressed size, then the
        // compressed size. The 32-bit header fields then hold 0xFFFFFFFF.
        if (e.zip64Size) {
            Put16(zip64, 0x0001);
            Put16(zip64, 16);
            Put64(zip64, size);
            Put64(zip64, quint64(e.data.size()));
        }
        // Shared by the local header and the central record, so both always state the same CRC,
        // sizes and name length.
        const auto common = [&](QByteArray &out) {
            Put16(out, e.zip64Size ? 45 : 20); // version needed
            Put16(out, 0);                     // flags
            Put16(out, 0);                     // stored
            Put16(out, e.dosTime);
            Put16(out, e.dosDate);
            Put32(out, e.claimedCrc.value_or(Crc32(e.data)));
            Put32(out, e.zip64Size ? 0xFFFFFFFF : quint64(e.data.size()));
            Put32(out, e.zip64Size ? 0xFFFFFFFF : size);
            Put16(out, quint64(e.name.size()));
            Put16(out, quint64(zip64.size()));
        };
        Put32(archive, 0x04034b50);
        common(archive);
        archive += e.name + zip64 + e.data;

        Put32(directory, 0x02014b50);
        Put16(directory, 0x0314); // made on Unix
        common(directory);
        Put16(directory, 0); // comment
        Put16(directory, 0); // disk
        Put16(directory, 0); // internal attributes
        // The 3 in the high byte of 0x0314 marks the high 16 bits of these attributes as a Unix
        // mode, here a regular file with 0644.
        Put32(directory, quint64(0100644) << 16);
        Put32(directory, offset);
        directory += e.name + zip64;
    }
    const quint64 directoryAt = quint64(archive.size());
    archive += directory;
    const quint64 count = quint64(entries.size());
    if (zip64End) {
        const quint64 recordAt = quint64(archive.size());
        // The Zip64 end record (56 bytes), its locator (20) and a classic end record (22) follow
        // in that order. The classic record's all-ones fields send readers to the Zip64 values.
        archive += Zip64EndRecord(count, quint64(directory.size()), directoryAt) + Zip64Locator(recordAt)
                   + EndRecord(0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    } else {
        archive += EndRecord(count, quint64(directory.size()), directoryAt);
    }
    return inFront + archive;
}

QByteArray EndRecord(quint64 count, quint64 directorySize, quint64 directoryAt, const QByteArray &comment)
{
    QByteArray end;
    Put32(end, 0x06054b50);
    Put32(end, 0); // disks
    Put16(end, count);
    Put16(end, count);
    Put32(end, directorySize);
    Put32(end, directoryAt);
    Put16(end, quint64(comment.size()));
    return end + comment;
}

QByteArray Zip64EndRecord(quint64 count, quint64 directorySize, quint64 directoryAt)
{
    QByteArray record;
    Put32(record, 0x06064b50);
    Put64(record, 44);
    Put16(record, 45);
    Put16(record, 45);
    Put32(record, 0); // disks
    Put32(record, 0);
    Put64(record, count);
    Put64(record, count);
    Put64(record, directorySize);
    Put64(record, directoryAt);
    return record;
}

QByteArray Zip64Locator(quint64 recordAt)
{
    QByteArray locator;
    Put32(locator, 0x07064b50);
    Put32(locator, 0);
    Put64(locator, recordAt);
    Put32(locator, 1);
    return locator;
}

QByteArray TwoWayArchive(const QByteArray &a, const QByteArray &b)
{
    QByteArray archive = HandMadeArchive({{"b.txt", b}, {"a.txt", a}});
    // With no comment the end record is exactly 22 bytes, so chopping them leaves the entries and
    // the directory.
    archive.chop(22); // its end record
    const QByteArray central("PK\x01\x02", 4);
    // b.txt's central record comes first because the list puts it first. The second search starts
    // past it.
    const quint64 ofB = quint64(archive.indexOf(central));
    const quint64 ofA = quint64(archive.indexOf(central, qsizetype(ofB) + 1));
    const quint64 end = quint64(archive.size());
    // The outer end record covers only [ofA, end). Its comment is a 22-byte end record for [ofB,
    // ofA), which also sits at the very end of the file.
    return archive + EndRecord(1, end - ofA, ofA, EndRecord(1, ofA - ofB, ofB, {}));
}

QByteArray RandomBytes(qsizetype size, quint32 seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(random() & 0xFF);
    return bytes;
}

QByteArray TextBytes(qsizetype size, quint32 seed)
{
    static const char *const words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf",
                                        "hotel", "india", "juliet", "kilo", "lima", "mike", "november"};
    std::mt19937 random(seed);
    QByteArray text;
    // Each pass adds a word and a separator, so the text can run past size by a few bytes before
    // the truncate.
    text.reserve(size + 16);
    while (text.size() < size) {
        text += words[random() % 14];
        // About one separator in nine is a newline, so the text has lines as well as repeats.
        text += (random() % 9 == 0) ? '\n' : ' ';
    }
    text.truncate(size);
    return text;
}

} // namespace ardl::test
