// Archives read by the Zip page: each input is written as an archive, listed
// with its comment, and extracted with its folders into a folder of its own,
// as Open, Comment and Extract do. Besides crashes and sanitizer reports, it
// fails when anything appears outside the extraction folder, when a file
// comes out larger than the size its entry lists or with other data than
// its entry lists (its CRC), when the archive's start is found otherwise
// without its entries, and when the page's rows are not the files listed.
#include "FuzzSupport.h"

#include "common/core/FileDescriptor.h"
#include "common/core/colFile.h"
#include "platform/ziplib/ArchiveDirectory.h"
#include "platform/ziplib/ZipReader.h"
#include "zip/core/EntryNames.h"
#include "zip/core/UnzipRun.h"
#include "zip/core/ZipListRows.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QHash>
#include <QMultiHash>

#include <zlib.h>

#include <fcntl.h>

using namespace ardl;

namespace {

// <work>/archive.zip and <work>/a/b/out/, where entries go: an entry that
// climbed out of "out" would show up in "a", in "b" or beside the archive.
QString OutFolder()
{
    return fuzz::WorkFolder() + QStringLiteral("/a/b/out");
}

void CheckNothingEscaped(const QString &archive)
{
    const QString work = fuzz::WorkFolder();
    const QString out = OutFolder();
    QDirIterator it(work, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString found = it.next();
        if (found == archive || found == out || found.startsWith(out + u'/') || found == work + QStringLiteral("/a")
            || found == work + QStringLiteral("/a/b"))
            continue;
        fuzz::Fail("a file was written outside the extraction folder");
    }
}

// Each extracted file against the largest size listed for an entry that
// lands on its path: an entry may never write more than it claims.
void CheckNoFileOutgrewItsEntry(const colFile &listing)
{
    QHash<QString, quint64> listed;
    for (const clsFile &entry : listing) {
        const QString where = SafeEntryParts(entry.Name).join(u'/');
        if (!where.isEmpty())
            listed[where] = std::max(listed.value(where), quint64(entry.Size)); // sizes are unsigned
    }
    const QString out = OutFolder();
    const QDir base(out);
    QDirIterator it(out, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        const auto size = listed.constFind(base.relativeFilePath(file.filePath()));
        // A file no listed entry names is not judged here.
        if (size != listed.cend() && quint64(file.size()) > *size)
            fuzz::Fail("an extracted file is larger than its entry's listed size");
    }
}

// Each extracted file against the entries listed for its path: its bytes
// are those of one of them, never another entry's data.
void CheckFilesHoldTheirEntriesData(const QString &archive)
{
    ZipReader reader;
    QMultiHash<QString, quint32> listed;
    if (reader.open(archive, ZipReader::Use::List)) {
        for (const ZipEntry &entry : reader.entries())
            listed.insert(SafeEntryParts(entry.name).join(u'/'), entry.crc);
    }
    const QString out = OutFolder();
    const QDir base(out);
    QDirIterator it(out, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            fuzz::Fail("an extracted file cannot be read");
        const QByteArray data = file.readAll();
        const quint32 crc = quint32(
            ::crc32(::crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
        if (!listed.values(base.relativeFilePath(file.fileName())).contains(crc))
            fuzz::Fail("an extracted file holds other data than any entry listed under its name");
    }
}

// Where the archive starts, found from its end records alone (as a reader
// of data does), is where the whole directory puts it.
void CheckStartWithoutEntries(const QString &archive)
{
    FileDescriptor fd(::open(QFile::encodeName(archive).constData(), O_RDONLY | O_CLOEXEC));
    if (!fd)
        fuzz::Fail("cannot open the input file");
    ArchiveDirectory whole;
    ArchiveDirectory ends;
    const bool read = whole.read(fd.get());
    if (ends.read(fd.get(), false) != read && read)
        fuzz::Fail("an archive read whole has no end records");
    if (read && ends.start() != whole.start())
        fuzz::Fail("the archive starts elsewhere when read without its entries");
}

// The Zip page's rows of the listing, made on threads from two entries up
// (as the page does for long listings): one row per file, in its order.
void CheckRows(const colFile &listing)
{
    const std::vector<ListRow> rows = ZipListRows(
        listing, [](const QString &) { return QVariant(); }, 2);
    if (qsizetype(rows.size()) != listing.Count())
        fuzz::Fail("the rows are not one per file listed");
    for (qsizetype i = 0; i < listing.Count(); ++i) {
        const clsFile &file = listing.Item(i + 1);
        if (rows[size_t(i)].key != file.Name || rows[size_t(i)].rawKey != file.RawName
            || rows[size_t(i)].cells.size() != 6)
            fuzz::Fail("a row is not the file listed in its place");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString archive = fuzz::WriteInput(QStringLiteral("archive.zip"), fuzz::Bytes(data, size));
    QDir(OutFolder()).removeRecursively();
    QDir().mkpath(OutFolder());

    UnzipOptionsRecord options;
    options.Zip = archive;
    options.nvflag = 1;
    options.nzflag = 1;
    colFile listing;
    UnzipRunResult result;
    QString message;
    RunUnzip(options, {}, {}, {}, &listing, result, message);
    CheckRows(listing);

    options.nvflag = 0;
    options.nzflag = 0;
    options.ndflag = 1;
    options.PromptToOverwrite = 0;
    options.ExtractDir = OutFolder();
    message.clear();
    RunUnzip(options, {}, {}, {}, nullptr, result, message);
    CheckNothingEscaped(archive);
    CheckNoFileOutgrewItsEntry(listing);
    CheckFilesHoldTheirEntriesData(archive);
    CheckStartWithoutEntries(archive);
    fuzz::EmptyWorkFolder();
    return 0;
}
