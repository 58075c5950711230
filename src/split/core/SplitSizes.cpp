/*
 * Turns the Split page's settings into byte figures. Text from the digit-only boxes becomes
 * numbers, a download time and speed become bytes, and the size mode becomes a limit for each
 * part; the end product is a PartPlan with the size of part 0, the size of every other part, and a
 * count. PlanParts is the entry point. It runs planParts, which picks planBySize or planByNumber
 * according to SplitBy. It then runs planParts a second time without the merge program's overhead,
 * which tells a part size that fails on its own from one that only lacks room for that program.
 */
#include "SplitSizes.h"

#include "platform/splitlib/SplitLayout.h"

#include <cmath>
#include <limits>

namespace ardl {

namespace {

constexpr int MaxDigits = 18;   // every such number fits 64 bits
// Sizes beyond this are no sizes of files: 2^62 bytes.
constexpr double MaxSize = 4611686018427387904.0;

// Rounds up for positive operands: 10 and 4 give 2 + 1 = 3, while 8 and 4 give exactly 2. Its only
// caller passes a divisor of at least 1.
qint64 ceilDiv(qint64 a, qint64 b)
{
    return a / b + (a % b != 0 ? 1 : 0);
}

// Every file is at most the limit, so part 0 gives up the merge program's bytes. A limit of 1000
// with an overhead of 300 leaves 700 bytes of the file in part 0 and 1000 in each later part.
PartPlan planBySize(qint64 length, qint64 limit, qint64 overhead)
{
    PartPlan plan;
    plan.part = limit;
    plan.first = limit - overhead;
    if (plan.part <= 0 || plan.first <= 0)
        plan.status = PartPlan::NotPositive;
    else
        plan.count = PartCount(length, plan.first, plan.part);
    return plan;
}

PartPlan planByNumber(qint64 length, qint64 wanted, qint64 overhead)
{
    PartPlan plan;
    const qint64 total = length + overhead;   // what the files hold together
    // First try: files of equal size, ceil(total / wanted) bytes each. This fails when rounding up
    // leaves the last files with nothing: 5 bytes in 4 files, without overhead, gives parts of 2,
    // and 2 + 2 + 1 covers the 5 bytes in three files, not four.
    plan.part = ceilDiv(total, wanted);
    plan.first = plan.part - overhead;
    if (plan.part > 0 && plan.first > 0 && PartCount(length, plan.first, plan.part) == wanted) {
        plan.count = wanted;
        return plan;
    }
    // Fallback: the size is rounded down and part 0 takes the remainder. For the same 5 bytes,
    // part = 5 / 4 = 1 and first = 5 - 3 × 1 = 2, which gives 2, 1, 1, 1. Here first is worked out
    // from length, not total.
    plan.part = total / wanted;
    plan.first = length - (wanted - 1) * plan.part;
    if (plan.part <= 0 || plan.first <= 0) {
        plan.status = PartPlan::NotPositive;
        return plan;
    }
    plan.count = PartCount(length, plan.first, plan.part);
    return plan;
}

PartPlan planParts(qint64 length, const SplitSettings &settings, qint64 overhead)
{
    if (settings.options.SplitBy == SplitByParts) {
        // A count below one is refused here, which also keeps the divisions in planByNumber away
        // from zero.
        if (settings.partCount < 1) {
            PartPlan plan;
            plan.status = PartPlan::NotPositive;
            return plan;
        }
        return planByNumber(length, settings.partCount, overhead);
    }
    // A nullopt limit becomes Undefined rather than NotPositive. It comes from a negative or
    // oversized custom size, a download box without a number, or an unknown mode.
    const std::optional<qint64> limit = SizeLimit(settings.options, settings.download);
    if (!limit) {
        PartPlan plan;
        plan.status = PartPlan::Undefined;
        return plan;
    }
    return planBySize(length, *limit, overhead);
}

} // namespace

std::optional<qint64> NumberFromText(const QString &text)
{
    if (text.isEmpty() || text.size() > MaxDigits)
        return std::nullopt;
    qint64 n = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

qint64 RoundHalfEven(double value)
{
    // The default rounding mode rounds halves to even.
    return qint64(std::nearbyint(value));
}

std::optional<qint64> DownloadBytes(const DownloadTime &time)
{
    const auto h = NumberFromText(time.hours);
    const auto m = NumberFromText(time.minutes);
    const auto s = NumberFromText(time.seconds);
    const auto bps = NumberFromText(time.bps);
    if (!h || !m || !s || !bps)
        return std::nullopt;
    // Worked out in double, so large box values cannot overflow an integer product. Example: 1 h 0
    // min 0 s at 44000 bits per second is 3600 × 44000 / 8 = 19,800,000 bytes.
    const double seconds = double(*m) * 60 + double(*h) * 3600 + double(*s);
    const double bytes = seconds * double(*bps) / 8;
    // The test is negated, so any value not below the limit is refused, infinity included.
    if (!(bytes < MaxSize))
        return std::nullopt;
    return RoundHalfEven(bytes);
}

std::optional<qint64> SizeLimit(const SplitOptions &options, const DownloadTime &time)
{
    switch (options.SizeMode) {
    case SizeMode720: return Size720;
    case SizeMode144: return Size144;
    case SizeMode288: return Size288;
    case SizeModeCustom: {
        // Any unit other than Kb or Mb counts as bytes.
        const qint64 unit = options.SizeUnit == UnitKb ? 1024 : options.SizeUnit == UnitMb ? 1048576 : 1;
        // The product is checked in double first, so the integer multiplication below runs only
        // when it fits. For example, 999 Mb is 999 × 1048576 = 1,047,527,424 bytes.
        if (options.CustomSize < 0 || double(options.CustomSize) * double(unit) >= MaxSize)
            return std::nullopt;
        return options.CustomSize * unit;
    }
    case SizeModeDownload: return DownloadBytes(time);
    default: return std::nullopt;
    }
}

PartPlan PlanParts(qint64 length, const SplitSettings &settings, qint64 overhead)
{
    // Example: a limit of 1000 with an overhead of 1200 gives part 0 a size of -200, which is
    // NotPositive. Without the overhead part 0 holds 1000 bytes and the plan is Ok, so the status
    // becomes NoRoomForProgram. A plan that fails even without overhead stays NotPositive.
    PartPlan plan = planParts(length, settings, overhead);
    // Sizes that work for the file alone: the merge program is what does not fit.
    if (plan.status == PartPlan::NotPositive && overhead > 0 && planParts(length, settings, 0).status == PartPlan::Ok)
        plan.status = PartPlan::NoRoomForProgram;
    return plan;
}

} // namespace ardl
