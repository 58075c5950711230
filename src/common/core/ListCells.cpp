/*
 * Writes size and date cell texts and reads them back without regard to the user's locale. Dates
 * are parsed by hand into fields that ParseDateCell and DateCellKey share. Numbers are read as
 * integers first, then in the C locale, then in the system locale.
 */
#include "ListCells.h"

#include <QLocale>

#include <cmath>

namespace ardl {

namespace {

struct DateFields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Reads 1 to `maxDigits` digits at `pos`.
bool readNumber(QStringView text, qsizetype &pos, int maxDigits, int &value)
{
    value = 0;
    int digits = 0;
    // Only ASCII digits count, so a digit from another script ends the number. "2024-1-5" reads as
    // year 2024, month 1, day 5.
    while (pos < text.size() && digits < maxDigits && text[pos].isDigit() && text[pos].unicode() < 128) {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++digits;
    }
    return digits > 0;
}

bool expect(QStringView text, qsizetype &pos, char16_t c)
{
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

std::optional<DateFields> parseDateFields(QStringView text)
{
    text = text.trimmed();
    DateFields f;
    qsizetype pos = 0;
    if (!readNumber(text, pos, 4, f.year) || !expect(text, pos, u'-')
        || !readNumber(text, pos, 2, f.month) || !expect(text, pos, u'-')
        || !readNumber(text, pos, 2, f.day))
        return std::nullopt;
    // Anything after the date must be a full time: a separator, hour and minute, optional seconds
    // and nothing left over. "2024-01-05" alone is a date at midnight.
    if (pos < text.size()) {
        if (!expect(text, pos, u' ') && !expect(text, pos, u'T'))
            return std::nullopt;
        if (!readNumber(text, pos, 2, f.hour) || !expect(text, pos, u':')
            || !readNumber(text, pos, 2, f.minute))
            return std::nullopt;
        if (expect(text, pos, u':') && !readNumber(text, pos, 2, f.second))
            return std::nullopt;
        if (pos != text.size())
            return std::nullopt;
    }
    // Field ranges are checked only here, so "2024-02-30" or an hour of 24 is refused.
    if (!QDate::isValid(f.year, f.month, f.day) || !QTime::isValid(f.hour, f.minute, f.second))
        return std::nullopt;
    return f;
}

} // namespace

QString FormatSizeCell(qint64 size)
{
    return QString::number(size);
}

QString FormatSizeCell(quint64 size)
{
    return QString::number(size);
}

qint64 ParseSizeCell(QStringView text)
{
    bool ok = false;
    const qint64 size = text.trimmed().toLongLong(&ok);
    return ok ? size : 0;
}

QString FormatDateCell(const QDateTime &date)
{
    if (!date.isValid())
        return QString();
    const QDate d = date.date();
    const QTime t = date.time();
    // Lists fill a cell per row, so the digits are set by hand.
    const int year = d.year();
    // Years outside 0 to 9999 do not fit the fixed four digits, so snprintf writes them wider or
    // with a minus sign.
    if (year < 0 || year > 9999) {
        char buf[40];
        const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, d.month(), d.day(),
                                    t.hour(), t.minute(), t.second());
        return QString::fromLatin1(buf, n);
    }
    // 4+1+2+1+2+1+2+1+2+1+2 gives 19 characters. Each put fills its digits from the right,
    // zero-padding, then advances.
    QString text(19, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto put = [&out](int value, int digits) {
        for (int i = digits - 1; i >= 0; --i) {
            out[i] = char16_t(u'0' + value % 10);
            value /= 10;
        }
        out += digits;
    };
    const auto sep = [&out](char16_t c) { *out++ = c; };
    put(year, 4);
    sep(u'-');
    put(d.month(), 2);
    sep(u'-');
    put(d.day(), 2);
    sep(u' ');
    put(t.hour(), 2);
    sep(u':');
    put(t.minute(), 2);
    sep(u':');
    put(t.second(), 2);
    return text;
}

QDateTime ParseDateCell(QStringView text)
{
    const std::optional<DateFields> f = parseDateFields(text);
    if (!f)
        return QDateTime();
    return QDateTime(QDate(f->year, f->month, f->day), QTime(f->hour, f->minute, f->second));
}

std::optional<qint64> DateCellKey(QStringView text)
{
    const std::optional<DateFields> f = parseDateFields(text);
    if (!f)
        return std::nullopt;
    // Every field below the year is under 100, so packing in base 100 keeps date order:
    // "2024-03-05 07:08:09" becomes 20240305070809.
    return ((((qint64(f->year) * 100 + f->month) * 100 + f->day) * 100 + f->hour) * 100 + f->minute) * 100
         + f->second;
}

std::optional<long double> ParseNumberCell(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    // Whole numbers are taken as integers first, without a trip through double.
    const qint64 whole = text.toLongLong(&ok);
    if (ok)
        return static_cast<long double>(whole);
    // Text the C locale rejects is tried in the user's locale. A value that is still unreadable or
    // is not finite gives nullopt.
    double value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        value = QLocale::system().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return static_cast<long double>(value);
}

} // namespace ardl
