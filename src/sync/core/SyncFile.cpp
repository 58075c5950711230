/*
 * Writes and reads sync files, which hold one "name|size|date" line per file below a header line
 * naming the root. Writing takes a colFile, from a scan or given directly, and skips names that a
 * line cannot hold. The whole text then goes through TargetFolder::writeFile with replace, and its
 * data is synced before the callback returns. Reading splits the raw bytes into lines and decodes
 * each line as UTF-8, or as Latin-1 when that fails. Each entry line is split at its last two "|",
 * and its size and date are parsed in the current or older forms. LoadSyncFile then feeds the
 * entries to the left side of the shared SyncItems set.
 */
#include "SyncFile.h"

#include "RelativeNames.h"
#include "SyncMessage.h"
#include "modClass.h"

#include "common/core/ErrorReport.h"
#include "common/core/FileRenamer.h"
#include "common/core/TargetFolder.h"
#include "common/core/FileIo.h"
#include "common/core/TemporaryFile.h"
#include "common/core/modFile.h"
#include "common/core/modFindFile.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <optional>
#include <unistd.h>

namespace ardl {

namespace {

// 2^32: adding it to a negative 32-bit size gives back that size's unsigned low bits.
constexpr qint64 Low32 = qint64(1) << 32;

// Only one to four digits are accepted, enough for years, days and clock fields. Empty, longer or
// non-digit text is refused.
std::optional<int> digits(QStringView text)
{
    if (text.isEmpty() || text.size() > 4)
        return std::nullopt;
    for (QChar c : text)
        if (!c.isDigit())
            return std::nullopt;
    return text.toInt();
}

struct ClockTime {
    QTime time;
    bool twelveHour = false;
};

// "07:08:09", "7:08", "07:08:09 PM", "7:08PM".
std::optional<ClockTime> parseClock(QString text)
{
    text = text.trimmed();
    // add stays -1 when there is no AM/PM; otherwise it holds the hours to add on a 12-hour clock.
    int add = -1;
    if (text.endsWith(QLatin1String("AM"), Qt::CaseInsensitive))
        add = 0;
    else if (text.endsWith(QLatin1String("PM"), Qt::CaseInsensitive))
        add = 12;
    if (add >= 0)
        text = text.chopped(2).trimmed();
    const QStringList parts = text.split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    const auto h = digits(parts[0]), m = digits(parts[1]);
    const auto s = parts.size() == 3 ? digits(parts[2]) : std::optional<int>(0);
    if (!h || !m || !s)
        return std::nullopt;
    // With AM/PM, 12 AM gives hour 0, 12 PM gives 12 and 7 PM gives 19. Without AM/PM the hour is
    // taken as written.
    const int hour = add < 0 ? *h : (*h == 12 ? 0 : *h) + add;
    const QTime time(hour, *m, *s);
    // QTime refuses hours above 23 and minutes or seconds above 59. With AM/PM the written hour
    // must also be 1 to 12, so "0:30 PM" and "13:00 AM" both fail.
    if (!time.isValid() || (add >= 0 && (*h < 1 || *h > 12)))
        return std::nullopt;
    return ClockTime{time, add >= 0};
}

QDate parseDay(const QString &text, bool monthFirstHint)
{
    QStringList parts;
    // The first separator that gives exactly three parts wins. "2020-03-05" gives one part for "/"
    // and for ".", then three for "-".
    for (QChar sep : {u'/', u'.', u'-'}) {
        parts = text.split(sep);
        if (parts.size() == 3)
            break;
    }
    if (parts.size() != 3)
        return QDate();
    const auto a = digits(parts[0]), b = digits(parts[1]), c = digits(parts[2]);
    if (!a || !b || !c)
        return QDate();
    // A four-digit first field means the order is year-month-day.
    if (parts[0].size() == 4)
        return QDate(*a, *b, *c);
    int year = *c;
    // Two-digit years: 29 becomes 2029 and 30 becomes 1930.
    if (parts[2].size() <= 2)
        year += year < 30 ? 2000 : 1900;
    // Month-first applies when the second number cannot be a month, as in "03/25/2020", or when
    // the AM/PM hint is set and the first number can be a month. Without the hint, "05/03/2020"
    // reads as 5 March.
    const bool monthFirst = (*b > 12) || (monthFirstHint && *a <= 12);
    return monthFirst ? QDate(year, *a, *b) : QDate(year, *b, *a);
}

// Size field: an unsigned 64-bit size, or an older file's negative
// low-32-bit value.
bool parseSize(QStringView text, quint64 &size, bool &low32)
{
    text = text.trimmed();
    bool ok = false;
    low32 = false;
    // A value with no minus sign is read as unsigned, so sizes above the signed 64-bit range still
    // parse.
    if (!text.startsWith(u'-')) {
        size = text.toULongLong(&ok);
        return ok;
    }
    const qint64 value = text.toLongLong(&ok);
    // Negative values below -2^31 cannot be a 32-bit size read as signed, so they are refused. For
    // example, -1 becomes 4294967295 with low32 set.
    if (!ok || value < -(Low32 / 2))
        return false;
    low32 = value < 0;
    size = quint64(low32 ? value + Low32 : value);
    return true;
}

QString decodeLine(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // One bad UTF-8 sequence makes the whole line Latin-1, which maps every byte to a character.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);   // an older file in a single-byte code page
    return text;
}

std::vector<QString> readLines(const QByteArray &data)
{
    std::vector<QString> lines;
    // A leading UTF-8 byte-order mark is skipped so that it does not become part of the header.
    qsizetype start = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        if (end < 0)
            end = data.size();
        QByteArrayView bytes(data.constData() + start, end - start);
        // Both LF and CR LF line endings are accepted. A last line without a break is still read,
        // and a final break adds no empty line.
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        lines.push_back(decodeLine(bytes));
        start = end + 1;
    }
    return lines;
}

// The name as stored, made into a relative "/" path.
QString storedName(const QString &text)
{
    QString name = text;
    name.replace(u'\\', u'/');
    // Leading slashes are removed so the name reads as relative. Whether the name stays inside its
    // folder is checked by the caller.
    while (name.startsWith(u'/'))
        name.remove(0, 1);
    return name;
}

} // namespace

QString SyncFileDateText(const QDateTime &date)
{
    // The date is written in local time to the second, and no UTC offset is written.
    return date.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QDateTime ParseSyncFileDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype split = 0;
    // The day part ends at the first space or "T". This splits "05/03/2020 07:08:09" and
    // "2020-03-05T07:08:09" alike.
    while (split < trimmed.size() && !trimmed[split].isSpace() && trimmed[split] != u'T')
        ++split;
    const QString dayText = trimmed.left(split);
    const QString clockText = trimmed.mid(split + 1).trimmed();
    // With no time part the time is midnight; a time that does not parse makes the whole date
    // invalid.
    std::optional<ClockTime> clock = ClockTime{QTime(0, 0), false};
    if (!clockText.isEmpty())
        clock = parseClock(clockText);
    if (!clock)
        return QDateTime();
    // The AM/PM flag is what tips an ambiguous day to month-first order.
    const QDate day = parseDay(dayText, clock->twelveHour);
    if (!day.isValid())
        return QDateTime();
    return QDateTime(day, clock->time, Qt::LocalTime);
}

QString SyncFileLine(const QString &relativeName, qint64 size, const QDateTime &date)
{
    return relativeName + u'|' + QString::number(size) + u'|' + SyncFileDateText(date);
}

SyncFileWriteResult WriteSyncFile(const QString &path, const QString &root, const colFile &files)
{
    SyncFileWriteResult result;
    // The header is the normalized root, and every name below it is made relative to that root.
    const QString base = NormalizedRoot(root);
    QByteArray text = base.toUtf8() + "\r\n";
    // About 64 bytes are reserved per file so the text grows in few steps.
    text.reserve(text.size() + files.Count() * 64);
    for (const clsFile &f : files) {
        const QString name = RelativeName(f.Name, base);
        // A line cannot hold a line break, "\" reads back as a folder
        // separator, and a name that is not valid UTF-8 would be written as
        // its look-alike: such names would come back as other files.
        if (!f.NameIsExact() || name.contains(u'\n') || name.contains(u'\r') || name.contains(u'\\')) {
            // A skipped file is listed by its ShownName, relative to the root, and gets no line.
            result.skipped.add(RelativeName(ShownName(f), base));
            continue;
        }
        text += SyncFileLine(name, f.Size, f.Date).toUtf8();
        text += "\r\n";
    }
    // The folder is the user's: it is not made when missing.
    const QString folder = GetDirPart(path);
    // A path with no folder part is written into the current directory.
    TargetFolder into(folder.isEmpty() ? QStringLiteral(".") : folder);
    const int error = into.writeFile(
        GetFileName(path),
        [&text](int fd) {
            if (const int failed = WriteAll(fd, text.constData(), text.size()))
                return failed;
            // writeFile reports the callback's errno, so a failed write or fdatasync fails the
            // whole write.
            return ::fdatasync(fd) == 0 ? 0 : errno;
        },
        TargetFolder::Write::Replace);
    if (error != 0) {
        result.error = path + QStringLiteral(": ") + ErrorText(error);
        return result;
    }
    result.ok = true;
    return result;
}

SyncFileWriteResult CreateSyncFile(const QString &path, const QString &folder, const QString &mask,
                                   bool recursive)
{
    colFile files;
    files.Root = folder;
    ScanOptions options;
    options.Recursive = recursive;
    options.Path = NormalizedRoot(folder);
    options.Mask = mask;
    // A folder left out of the snapshot would read on the other machine as
    // one without files, and all of them would be sent back over the ones
    // here: a folder that cannot be read stops the write.
    SyncFileWriteResult failed;
    try {
        const ScanReport scan = ScanFolderTree(files, options);
        // Only a scan with no unreadable folder is written. Otherwise the first unreadable folder
        // is named in the error.
        if (scan.unreadable.empty())
            return WriteSyncFile(path, folder, files);
        const UnreadableFolder &f = scan.unreadable.front();
        failed.error =
            MakeSyncMessage(SyncText::FolderUnreadable, MsgIcon::Exclamation, {f.path, UnreadableReason(f)}).text;
    } catch (const std::exception &e) {
        failed.error = NormalizedRoot(folder) + QStringLiteral(": ") + ExceptionText(e);
    }
    return failed;
}

SyncFileContents ReadSyncFile(const QString &path)
{
    SyncFileContents contents;
    QFile file(path);
    // ok stays false only when the file cannot be opened. An empty file reads as ok, with no
    // header and no entries.
    if (!file.open(QIODevice::ReadOnly)) {
        contents.error = file.errorString();
        return contents;
    }
    const std::vector<QString> lines = readLines(file.readAll());
    contents.ok = true;
    if (lines.empty())
        return contents;
    contents.header = lines.front();
    contents.entries.reserve(lines.size());
    for (size_t i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.trimmed().isEmpty())
            continue;
        // Splitting at the last two "|" lets names hold "|". For example, "a|b.txt|12|05/03/2020
        // 07:08:09" gives the name "a|b.txt" and the size 12.
        const qsizetype second = line.lastIndexOf(u'|');
        // first <= 0 catches a line with fewer than two "|" and a line whose name is empty; both
        // count as malformed.
        const qsizetype first = second > 0 ? line.lastIndexOf(u'|', second - 1) : -1;
        SyncFileEntry entry;
        if (first <= 0 || !parseSize(QStringView(line).mid(first + 1, second - first - 1),
                                     entry.size, entry.sizeLow32)) {
            ++contents.malformedLines;
            continue;
        }
        entry.name = storedName(line.left(first));
        // A name that would leave its folder is not loaded; it is listed by its text as stored.
        if (!IsSafeRelativePath(entry.name)) {
            contents.rejectedNames.push_back(line.left(first));
            continue;
        }
        entry.date = ParseSyncFileDate(line.mid(second + 1));
        // An unreadable date still keeps the entry, with an invalid date, and its name is listed.
        if (!entry.date.isValid())
            contents.undatedNames.push_back(entry.name);
        contents.entries.push_back(std::move(entry));
    }
    return contents;
}

SyncFileLoadReport LoadSyncFile(const QString &path)
{
    SyncFileLoadReport report;
    report.contents = ReadSyncFile(path);
    SyncItemSet &items = SyncItems();
    // Reserves room for every entry, even though duplicates are refused afterwards.
    items.reserve(items.Count() + qsizetype(report.contents.entries.size()));
    // addLeft refuses a name already in the set, so only the first of several equal lines is
    // loaded and the rest are listed. Dates carry LocalSecond precision because the file holds
    // local time to the second.
    for (const SyncFileEntry &e : report.contents.entries)
        if (!items.addLeft(e.name, e.size, e.date, DatePrecision::LocalSecond, e.sizeLow32))
            report.duplicateNames.push_back(e.name);
    return report;
}

} // namespace ardl
