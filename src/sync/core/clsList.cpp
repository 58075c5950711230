/*
 * Compares one side's size and date with the other's for the compare set. A left size kept only as
 * its low 32 bits, and a left time known only to the minute, the day or as a local clock reading,
 * still match the right side. For a local reading, the second instant of a repeated hour also
 * matches.
 */
#include "clsList.h"

namespace ardl {

bool SameSize(std::optional<quint64> left, bool leftLow32, std::optional<quint64> right)
{
    if (!left || !right)
        return false;
    if (leftLow32)
        return (*right & 0xFFFFFFFFu) == *left;
    return *left == *right;
}

bool SameDate(const QDateTime &left, DatePrecision precision, const QDateTime &right)
{
    if (!left.isValid() || !right.isValid())
        return false;
    const qint64 l = left.toSecsSinceEpoch();
    const qint64 r = right.toSecsSinceEpoch();
    if (precision != DatePrecision::LocalSecond)
        return SameInstant(l, precision, r);
    // The other instant of a repeated hour lies at most two hours away.
    if (l == r || qAbs(l - r) > 7200)
        return l == r;
    const QDateTime a = left.toLocalTime();
    const QDateTime b = right.toLocalTime();
    return a.date() == b.date() && a.time() == b.time();
}

bool SameInstant(qint64 left, DatePrecision precision, qint64 right)
{
    switch (precision) {
    case DatePrecision::Second:
    case DatePrecision::LocalSecond:
        return left == right;
    case DatePrecision::Minute:
        // For example, a left time of 600 s at minute precision matches any right time from 600 to
        // 659.
        return right >= left && right < left + 60;
    case DatePrecision::Day:
        return right >= left && right < left + 86400;
    }
    // Reached only for a value outside the listed precisions.
    return false;
}

} // namespace ardl
