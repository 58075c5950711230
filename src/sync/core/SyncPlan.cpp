/*
 * Turns a compare request into a frozen plan, and the compare's records for the shown rows into
 * copy tasks. FreezePlan normalises the roots by kind: both folders for "Dir", the right folder
 * and an absolute remote folder for "Ftp", while a "File" sync file is kept as typed. SyncTasksOf
 * walks the row keys in display order and picks each copy's direction from the record's action
 * icon.
 */
#include "SyncPlan.h"

#include "CompareTypes.h"
#include "RelativeNames.h"
#include "modFtp.h"

#include <limits>

namespace ardl {

std::optional<int> PortNumber(const QString &text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    // Surrounding spaces are ignored; "0", "70000" or "abc" give nothing.
    return ok && port >= 1 && port <= 65535 ? std::optional<int>(port) : std::nullopt;
}

FtpSite RemoteSiteOf(const CompareRequest &r)
{
    FtpSite site;
    site.Recursive = r.Recursive;
    site.Filter = r.Filter;
    site.Server = r.RootLeft;
    site.Dir = r.RemoteDir;
    // "anonymous" is used only when the login box is empty, so a typed login wins.
    site.User = r.Anonymous && r.Login.isEmpty() ? QStringLiteral("anonymous") : r.Login;
    site.Password = r.Password;
    // An empty or out-of-range port falls back to 21.
    site.Port = PortNumber(r.Port).value_or(21);
    return site;
}

SyncPlan FreezePlan(const CompareRequest &request)
{
    SyncPlan plan;
    plan.Kind = request.Kind;
    plan.RootRight = NormalizedRoot(request.RootRight);
    if (request.Kind == QLatin1String("Ftp")) {
        plan.Site = RemoteSiteOf(request);
        // For example, "pub" becomes "/pub", then "/pub/".
        const QString dir = plan.Site.Dir.startsWith(u'/') ? plan.Site.Dir : u'/' + plan.Site.Dir;
        plan.Site.Dir = AddSlash(dir);
        plan.Site.RootDir = plan.Site.Dir;
    } else if (request.Kind == QLatin1String("Dir")) {
        plan.RootLeft = NormalizedRoot(request.RootLeft);
    } else {
        plan.RootLeft = request.RootLeft;
    }
    return plan;
}

namespace {

// A listed size as a copy checks it: -1 when unknown or beyond any file.
qint64 sourceSize(std::optional<quint64> size)
{
    // A size above qint64's maximum becomes -1, the same as unknown.
    return size && *size <= quint64(std::numeric_limits<qint64>::max()) ? qint64(*size) : -1;
}

} // namespace

std::vector<SyncTask> SyncTasksOf(const SyncItemSet &items, const QStringList &rowKeys)
{
    std::vector<SyncTask> tasks;
    int position = 0;
    for (const QString &key : rowKeys) {
        // The count rises before the lookup, so a key with no record still takes its place and
        // later positions match their rows.
        ++position;
        const std::optional<clsList> item = items.find(key);
        if (!item)
            continue;
        const int icon = ActionIcon(item->iOrginalType, item->iType);
        if (CopiesLeftToRight(icon) && item->bLeft) {
            // Listings give exact sizes; a sync file only their low 32 bits.
            const bool exactSize = !item->L_SizeLow32;
            // A coarser time is passed as invalid rather than as a misleading exact one.
            const bool exactTime = item->L_DatePrecision == DatePrecision::Second;
            tasks.push_back({position, item->L_File, SyncDirection::LeftToRight,
                             exactSize ? sourceSize(item->L_Size) : -1, exactTime ? item->L_Date : QDateTime()});
        } else if (CopiesRightToLeft(icon) && item->bRight) {
            tasks.push_back({position, item->R_File, SyncDirection::RightToLeft, sourceSize(item->R_Size),
                             item->R_Date});
        }
    }
    return tasks;
}

} // namespace ardl
