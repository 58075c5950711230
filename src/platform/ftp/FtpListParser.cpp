/*
 * Turns the bytes of an FTP folder listing into FtpEntry records. ParseListing cuts the data into
 * lines, decodes each one, and hands it to ParseMlsdLine for machine listings or to ParseListLine
 * otherwise; ParseListLine tries the Unix form first and then the DOS form. Every line parser
 * first resets the entry and then returns a LineKind: Entry is kept, Unreadable keeps the line's
 * text, and Skip drops it. For Unix lines that give no year, nowUtc supplies it.
 */
#include "FtpListParser.h"

#include <QStringDecoder>

#include <array>
#include <limits>
#include <optional>

namespace ardl::FtpListParser {

namespace {

// A word of a listing line and where it starts.
struct Token {
    // A view into the line given to tokenize, so it is only valid while that line lives.
    QStringView text;
    qsizetype start;
    qsizetype end() const { return start + text.size(); }
};

// Splits on runs of whitespace, so "a  b" gives "a" at 0 and "b" at 3; blanks at either end give
// no empty tokens.
std::vector<Token> tokenize(QStringView line)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < line.size() && !line[i].isSpace())
            ++i;
        if (i > start)
            tokens.push_back(Token{line.mid(start, i - start), start});
    }
    return tokens;
}

// The text after the one blank that follows `token`.
QStringView restAfter(QStringView line, const Token &token)
{
    // Only one blank is skipped, so any further blanks belong to the name. A token that ends the
    // line gives an empty view.
    return token.end() + 1 <= line.size() ? line.mid(token.end() + 1) : QStringView();
}

// A text of digits only, as a number: any size a file may have, up to
// 2^64 - 1.
std::optional<quint64> bigNumber(QStringView text)
{
    // The digit check keeps out signs and blanks before conversion; a value above 2^64 - 1 fails
    // ok and gives none.
    if (text.isEmpty())
        return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

std::optional<int> number(QStringView text)
{
    const std::optional<quint64> value = bigNumber(text);
    // A value above INT_MAX, such as "3000000000", gives none rather than wrapping.
    if (!value || *value > quint64(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(*value);
}

// 1-12 for an English month abbreviation, any case.
int monthNumber(QStringView text)
{
    static const std::array<const char *, 12> names = {"jan", "feb", "mar", "apr", "may", "jun",
                                                       "jul", "aug", "sep", "oct", "nov", "dec"};
    // Any text that is not three letters, such as "June", gives 0, which callers take as no month.
    if (text.size() != 3)
        return 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (text.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    return 0;
}

QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // Parts out of range, such as 31 April or hour 24, give an invalid QDateTime instead of a
    // shifted one.
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::UTC);
}

// "HH:MM" -> hour and minute.
std::optional<std::pair<int, int>> clockTime(QStringView text)
{
    const qsizetype colon = text.indexOf(u':');
    // The colon must be at index 1 or 2 with exactly two characters after it, so "7:08" and
    // "07:08" pass but "007:08" and "07:8" fail. The minute range is not checked here; utc rejects
    // 60.
    if (colon < 1 || colon > 2 || text.size() - colon != 3)
        return std::nullopt;
    const auto h = number(text.left(colon));
    const auto m = number(text.mid(colon + 1));
    if (!h || !m)
        return std::nullopt;
    return std::pair{*h, *m};
}

bool isDotName(QStringView name)
{
    return name == u"." || name == u"..";
}

// The date of a Unix line starting at token `i` ("May 6 07:08", "May 6 2019"
// or "2024-05-06 07:08"); the index of its last token in `last`.
bool unixDate(const std::vector<Token> &t, size_t i, const QDateTime &nowUtc, FtpEntry &entry,
              size_t &last)
{
    // A month token needs two more tokens after it: the day, then a time or a year.
    if (const int month = monthNumber(t[i].text); month && i + 2 < t.size()) {
        const auto day = number(t[i + 1].text);
        if (!day || *day < 1 || *day > 31)
            return false;
        last = i + 2;
        if (const auto hm = clockTime(t[i + 2].text)) {
            const int year = nowUtc.date().year();
            QDateTime when = utc(year, month, *day, hm->first, hm->second);
            // The time form has no year, so the current year is assumed, and a date more than a
            // day after nowUtc is taken as last year's. With now 2024-03-01, "Dec 25 10:00" gives
            // 2023-12-25. A date that is invalid this year, such as Feb 29, is also tried a year
            // earlier.
            if (!when.isValid() || when > nowUtc.addDays(1))
                when = utc(year - 1, month, *day, hm->first, hm->second);
            entry.modified = when;
            entry.precision = DatePrecision::Minute;
            return true;
        }
        // Only a four-digit year is accepted; the result is midnight UTC with Day precision.
        if (const auto year = number(t[i + 2].text); year && t[i + 2].text.size() == 4) {
            entry.modified = utc(*year, month, *day);
            entry.precision = DatePrecision::Day;
            return true;
        }
        return false;
    }
    // ISO form of some servers: 2024-05-06 07:08[:09]
    const QStringView d = t[i].text;
    if (d.size() == 10 && d[4] == u'-' && d[7] == u'-' && i + 1 < t.size()) {
        const auto y = number(d.left(4)), mo = number(d.mid(5, 2)), da = number(d.mid(8, 2));
        QStringView clock = t[i + 1].text;
        int seconds = 0;
        entry.precision = DatePrecision::Minute;
        // "07:08:09": the seconds are split off so that clockTime sees "07:08".
        if (clock.size() == 8 && clock[5] == u':') {
            const auto s = number(clock.mid(6));
            if (!s)
                return false;
            seconds = *s;
            clock = clock.left(5);
            entry.precision = DatePrecision::Second;
        }
        const auto hm = clockTime(clock);
        if (!y || !mo || !da || !hm)
            return false;
        entry.modified = utc(*y, *mo, *da, hm->first, hm->second, seconds);
        last = i + 1;
        return true;
    }
    return false;
}

QString decodeLine(QByteArrayView bytes)
{
    // Each line is decoded on its own. If any byte is invalid UTF-8, the whole line is read again
    // as Latin-1, which maps every byte to a character.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text;
}

} // namespace

LineKind ParseMlsdLine(QStringView line, FtpEntry &entry)
{
    // Reset so that a Skip or Unreadable result carries no facts over from an earlier line.
    entry = FtpEntry{};
    // The facts end at the first space and the name is everything after it, so "type=file;size=12;
    // a b" gives the name "a b".
    const qsizetype blank = line.indexOf(u' ');
    if (blank < 0)
        return LineKind::Unreadable;
    entry.name = line.mid(blank + 1).toString();
    if (entry.name.isEmpty())
        return LineKind::Unreadable;
    for (QStringView fact : line.left(blank).split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = fact.indexOf(u'=');
        // A fact with no "=" or with an empty key is ignored.
        if (eq <= 0)
            continue;
        const QStringView key = fact.left(eq);
        const QStringView value = fact.mid(eq + 1);
        if (key.compare(u"type", Qt::CaseInsensitive) == 0) {
            if (value.compare(u"file", Qt::CaseInsensitive) == 0)
                entry.type = FtpEntry::Type::File;
            else if (value.compare(u"dir", Qt::CaseInsensitive) == 0)
                entry.type = FtpEntry::Type::Folder;
            else if (value.startsWith(u"os.unix=slink", Qt::CaseInsensitive)
                     || value.startsWith(u"os.unix=symlink", Qt::CaseInsensitive))
                entry.type = FtpEntry::Type::Link;
            else
                return LineKind::Skip;   // cdir, pdir, devices and the like
        } else if (key.compare(u"size", Qt::CaseInsensitive) == 0
                   || key.compare(u"sizd", Qt::CaseInsensitive) == 0) {
            // A size that does not read leaves size empty.
            entry.size = bigNumber(value);
        } else if (key.compare(u"modify", Qt::CaseInsensitive) == 0) {
            // Any fraction after the '.' is dropped: "20240506070809.123" becomes
            // "20240506070809".
            const QStringView whole = value.left(value.indexOf(u'.') < 0 ? value.size()
                                                                         : value.indexOf(u'.'));
            // The two number checks make sure all 14 characters are digits. If they are not,
            // modified stays invalid but the line still counts as an entry.
            if (whole.size() == 14 && number(whole.left(8)) && number(whole.mid(8)))
                entry.modified = utc(whole.left(4).toInt(), whole.mid(4, 2).toInt(),
                                     whole.mid(6, 2).toInt(), whole.mid(8, 2).toInt(),
                                     whole.mid(10, 2).toInt(), whole.mid(12, 2).toInt());
        } else if (key.compare(u"unique", Qt::CaseInsensitive) == 0) {
            entry.unique = value.toString();
        }
    }
    // "." and ".." are skipped even when they are listed as folders.
    return isDotName(entry.name) ? LineKind::Skip : LineKind::Entry;
}

LineKind ParseUnixListLine(QStringView line, const QDateTime &nowUtc, FtpEntry &entry)
{
    entry = FtpEntry{};
    const std::vector<Token> t = tokenize(line);
    // A blank line is skipped.
    if (t.empty())
        return LineKind::Skip;
    // The "total 48" summary line.
    if (t.size() == 2 && t[0].text.compare(u"total", Qt::CaseInsensitive) == 0)
        return LineKind::Skip;
    const QStringView mode = t[0].text;
    // Needs a known type letter in a mode of at least 10 characters, such as "drwxr-xr-x", and at
    // least five tokens.
    if (mode.size() < 10 || !QStringView(u"-dlbcpsD").contains(mode[0]) || t.size() < 5)
        return LineKind::Unreadable;
    // The date follows the size, which follows the link count and owner
    // (and usually the group): find the first date preceded by a number.
    for (size_t i = 3; i + 1 < t.size(); ++i) {
        // For "-rw-r--r-- 1 u g 1234 May 6 07:08 a b", i = 5 finds size 1234 and a date ending at
        // 07:08. Without the group, i = 4 matches.
        const auto size = bigNumber(t[i - 1].text);
        size_t last = 0;
        FtpEntry candidate;
        // A date in the last token leaves no name, so the search goes on.
        if (!size || !unixDate(t, i, nowUtc, candidate, last) || last + 1 >= t.size())
            continue;
        entry.modified = candidate.modified;
        entry.precision = candidate.precision;
        entry.size = *size;
        // The name is taken from the raw line, which keeps the blanks inside it.
        QString name = restAfter(line, t[last]).toString();
        switch (mode[0].unicode()) {
        case '-': entry.type = FtpEntry::Type::File; break;
        case 'd': entry.type = FtpEntry::Type::Folder; break;
        case 'l': {
            entry.type = FtpEntry::Type::Link;
            // A link's " -> target" part is cut off, so only the link's own name remains.
            const qsizetype arrow = name.indexOf(QLatin1String(" -> "));
            if (arrow > 0)
                name.truncate(arrow);
            break;
        }
        default:
            // The header check accepted these type letters, but their entries are dropped here.
            return LineKind::Skip;   // devices, pipes, sockets
        }
        entry.name = name;
        if (entry.name.isEmpty())
            return LineKind::Unreadable;
        return isDotName(entry.name) ? LineKind::Skip : LineKind::Entry;
    }
    return LineKind::Unreadable;
}

LineKind ParseDosListLine(QStringView line, FtpEntry &entry)
{
    entry = FtpEntry{};
    const std::vector<Token> t = tokenize(line);
    // Expects lines such as "05-06-24  07:08PM  <DIR>  name".
    if (t.size() < 4)
        return LineKind::Unreadable;
    const QStringView d = t[0].text;
    // Accepts the forms MM-DD-YY and MM-DD-YYYY.
    if ((d.size() != 8 && d.size() != 10) || d[2] != u'-' || d[5] != u'-')
        return LineKind::Unreadable;
    const auto month = number(d.left(2)), day = number(d.mid(3, 2)), yy = number(d.mid(6));
    QStringView clock = t[1].text;
    int add = 0;
    if (clock.endsWith(u"AM", Qt::CaseInsensitive) || clock.endsWith(u"PM", Qt::CaseInsensitive)) {
        add = clock.endsWith(u"PM", Qt::CaseInsensitive) ? 12 : 0;
        clock.chop(2);
    }
    const auto hm = clockTime(clock);
    if (!month || !day || !yy || !hm)
        return LineKind::Unreadable;
    int year = *yy;
    if (d.size() == 8)
        year += year < 70 ? 2000 : 1900;
    int hour = hm->first;
    // The hour becomes hour % 12 plus 12 for PM: 07:08PM gives 19, 12:05PM gives 12.
    if (t[1].text.size() > clock.size())   // 12-hour clock: 12:05AM is 00:05
        hour = hour % 12 + add;
    if (t[2].text.compare(u"<DIR>", Qt::CaseInsensitive) == 0) {
        entry.type = FtpEntry::Type::Folder;
    } else if (const auto size = bigNumber(t[2].text)) {
        entry.type = FtpEntry::Type::File;
        entry.size = *size;
    } else {
        return LineKind::Unreadable;
    }
    // The DOS time is taken as UTC; a bad date leaves modified invalid.
    entry.modified = utc(year, *month, *day, hour, hm->second);
    entry.precision = DatePrecision::Minute;
    // The name starts at the first non-blank after the size column.
    entry.name = line.mid(t[3].start).toString();
    // The name runs to the end of the line, keeping its inner blanks.
    return isDotName(entry.name) ? LineKind::Skip : LineKind::Entry;
}

LineKind ParseListLine(QStringView line, const QDateTime &nowUtc, FtpEntry &entry)
{
    // Only Unreadable falls through to the DOS form, so a Skip from the Unix parser (blank line,
    // "total") is final.
    const LineKind unix = ParseUnixListLine(line, nowUtc, entry);
    if (unix != LineKind::Unreadable)
        return unix;
    return ParseDosListLine(line, entry);
}

FtpListing ParseListing(const QByteArray &data, bool machineListing, const QDateTime &nowUtc)
{
    FtpListing listing;
    qsizetype start = 0;
    while (start < data.size()) {
        // Each line ends at '\n', and a CR before it is stripped. A last line with no '\n' is
        // still read.
        qsizetype end = data.indexOf('\n', start);
        if (end < 0)
            end = data.size();
        QByteArrayView bytes(data.constData() + start, end - start);
        start = end + 1;
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        // Empty lines are dropped without being counted as unreadable.
        if (bytes.isEmpty())
            continue;
        const QString line = decodeLine(bytes);
        FtpEntry entry;
        const LineKind kind = machineListing ? ParseMlsdLine(line, entry)
                                             : ParseListLine(line, nowUtc, entry);
        if (kind == LineKind::Entry)
            listing.entries.push_back(std::move(entry));
        else if (kind == LineKind::Unreadable)
            listing.unreadableLines.push_back(line);
    }
    return listing;
}

} // namespace ardl::FtpListParser
