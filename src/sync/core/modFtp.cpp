/*
 * Gives the Sync tool its remote side. It connects to an FTP site, checks and makes folders, turns
 * session errors into text and lists a remote folder tree. FtpListRemoteFolder logs in, checks the
 * start folder and makes it the root. It then hands over to FtpWalkFolders, which lists folders
 * depth-first from a stack. Each listing goes to FtpAddFolderFiles, which keeps the files matching
 * the site's filter as names relative to the root. It sorts unsafe names, links and undated files
 * into their own lists. The walk moves site.Dir to each folder as it lists it, and
 * FtpAddFolderFiles reads the current folder from there. FtpScanRemoteFolder puts the result into
 * a colFile and shows any failure.
 */
#include "modFtp.h"

#include "RelativeNames.h"

#include "common/core/AppInfo.h"
#include "common/core/FileMask.h"
#include "common/core/StringTable.h"
#include "common/core/modString.h"
#include "platform/ftp/FtpErrorCodes.h"

#include <limits>
#include <new>

namespace ardl {

namespace {

QString absolute(const QString &path)
{
    // For example, "pub" becomes "/pub" and "" becomes "/".
    return path.startsWith(u'/') ? path : u'/' + path;
}

// A folder to list, and the identities the server gave the folders above
// it, so that a link back up the tree is not walked round and round.
struct PendingFolder {
    QString folder;
    QStringList above;
};

// Why a listing failed. One that ran out of memory is given up whole, as a
// run that grows with its input does.
SyncMessage failureOf(const FtpSession &session)
{
    if (session.ranOutOfMemory())
        throw std::bad_alloc();
    return SyncMessage{session.lastError(), FtpErrorText(session), MsgIcon::Information};
}

// A refusal by the server (a 5xx reply) as opposed to a lost connection.
bool refused(const FtpSession &session)
{
    // Only an ExtendedError whose last reply starts with '5' counts; a lost connection or a 4xx
    // reply does not.
    return session.lastError() == FtpErrorCode::ExtendedError && session.lastReply().startsWith(u'5');
}

} // namespace

FtpSite &FtpBrowseSite()
{
    // One site shared by every caller of this function.
    static FtpSite site;
    return site;
}

QString AddSlash(const QString &path)
{
    if (path.isEmpty() || path.endsWith(u'/'))
        return path;
    return path + u'/';
}

QString StripLeadingSlash(const QString &path)
{
    return path.startsWith(u'/') ? path.mid(1) : path;
}

QString GetInternetErrorText(int code)
{
    if (code == FtpErrorCode::ExtendedError) {
        const QString reply = FtpLastResponseInfo();
        // The reply comes from FtpLastResponseInfo, not from any session passed in.
        return reply.isEmpty() ? LoadResString(code) : reply;
    }
    if (code >= FtpErrorCode::First && code <= FtpErrorCode::Last)
        return LoadResString(code);
    return QString();
}

QString FtpErrorText(const FtpSession &session)
{
    const int code = session.lastError();
    const QString detail = session.lastErrorDetail();
    // When the server replied, its reply alone is the text, without the detail.
    if (code == FtpErrorCode::ExtendedError && !session.lastReply().isEmpty())
        return session.lastReply();
    QString text = LoadResString(code);
    // An unknown code falls back to the InternalError text.
    if (text.isEmpty())
        text = LoadResString(FtpErrorCode::InternalError);
    if (!detail.isEmpty())
        text += QLatin1String("\r\n") + detail;
    return text;
}

std::unique_ptr<FtpSession> FtpConnect(const FtpSite &site)
{
    auto session = std::make_unique<FtpSession>();
    // Failure is not checked here: the caller must test isOpen() and read lastError().
    session->open(site.Server, site.Port, site.User, site.Password);
    return session;
}

bool FtpFileExists(FtpSession &connection, const QString &path)
{
    return connection.fileExists(absolute(path));
}

bool FtpSetDirectory(FtpSession &connection, const QString &folder)
{
    return connection.folderExists(absolute(folder));
}

void FtpMakeDir(FtpSession &connection, const QString &path)
{
    connection.makeDir(absolute(path));
}

bool FtpCreatePath(FtpSession &connection, const QString &path, QString *why)
{
    const QString full = absolute(path);
    bool made = false;
    // The search starts after the leading '/', so the root is never made. For example, "/pub/a/b"
    // visits "/pub/" and then "/pub/a/", and "b" is not made.
    for (qsizetype slash = full.indexOf(u'/', 1); slash >= 0; slash = full.indexOf(u'/', slash + 1)) {
        const QString folder = full.left(slash + 1);
        made = true;
        // An existing folder is looked for first, so MKD is sent only for missing ones.
        if (connection.folderExists(folder) || connection.makeDir(folder))
            continue;
        // The reply to MKD says why; the look that follows would replace it.
        const QString refusal = FtpErrorText(connection);
        if (connection.folderExists(folder))
            continue; // another session made it meanwhile
        if (why)
            *why = refusal;
        return false;
    }
    // A path with no folder step, such as "" or "x", only checks that the root exists.
    return made || connection.folderExists(QStringLiteral("/"));
}

void FtpAddFolderFiles(const FtpListing &listing, const FtpSite &site, RemoteScan &scan)
{
    const QString folder = AddSlash(absolute(site.Dir));
    // The root's length is cut off the folder. For example, with RootDir "/pub/" and Dir
    // "/pub/a/", the entry "f" becomes "a/f".
    const qsizetype rootLength = AddSlash(absolute(site.RootDir)).size();
    const FileMask mask(site.Filter);
    for (const QString &line : listing.unreadableLines)
        scan.unreadableLines.push_back(line);
    for (const FtpEntry &entry : listing.entries) {
        // Folders are left to FtpWalkFolders.
        if (entry.type == FtpEntry::Type::Folder)
            continue;
        const QString relative = folder.mid(rootLength) + entry.name;
        // Unsafe names are rejected before the mask test, so they are reported even when the
        // filter would not match them.
        if (!IsSafeEntryName(entry.name)) {
            scan.rejectedNames.push_back(relative);
            continue;
        }
        if (!mask.matches(entry.name))
            continue;
        // A link listed as a link carries its own size and time, not those
        // of what it points to, and may point to a folder.
        if (entry.type == FtpEntry::Type::Link) {
            scan.linkNames.push_back(relative);
            continue;
        }
        // An undated file is still kept, but its name is also listed so the caller can warn about
        // it.
        if (!entry.modified.isValid())
            scan.undatedNames.push_back(relative);
        scan.files.push_back(RemoteFile{relative, entry.size, entry.modified, entry.precision});
    }
}

bool FtpWalkFolders(FtpSession &connection, FtpSite &site, RemoteScan &scan, const SyncStatusFn &status)
{
    const qsizetype rootLength = AddSlash(absolute(site.RootDir)).size();
    std::vector<PendingFolder> stack;
    PendingFolder current{AddSlash(absolute(site.Dir)), {}};
    for (;;) {
        // FtpAddFolderFiles reads the current folder from site.Dir, so it must be set before that
        // call. After the walk it holds the last folder listed.
        site.Dir = current.folder;
        const QString scanning = FormatString(LoadResString(SyncText::ScanDirectory), current.folder);
        if (status)
            status(scanning);
        FtpListing listing;
        if (!connection.list(current.folder, listing)) {
            scan.failure = failureOf(connection);
            // The status line is added so the message says which folder could not be listed.
            scan.failure.text += QLatin1String("\r\n") + scanning;
            return false;
        }
        FtpAddFolderFiles(listing, site, scan);
        for (const FtpEntry &entry : listing.entries) {
            // Without Recursive, only the start folder is listed.
            if (!site.Recursive || entry.type != FtpEntry::Type::Folder)
                continue;
            if (!IsSafeEntryName(entry.name)) {
                scan.rejectedNames.push_back(current.folder.mid(rootLength) + entry.name);
                continue;
            }
            // A folder whose identity was seen above it is a way back up and is skipped. A folder
            // with no identity is always followed.
            if (!entry.unique.isEmpty() && current.above.contains(entry.unique))
                continue;
            PendingFolder next{current.folder + entry.name + u'/', current.above};
            if (!entry.unique.isEmpty())
                next.above.push_back(entry.unique);
            // The last folder pushed is listed next, so sub-folders are walked depth-first in
            // reverse listing order.
            stack.push_back(std::move(next));
        }
        if (stack.empty())
            return true;
        current = std::move(stack.back());
        stack.pop_back();
    }
}

RemoteScan FtpListRemoteFolder(FtpSite &site, const SyncStatusFn &status)
{
    RemoteScan scan;
    const std::unique_ptr<FtpSession> session = FtpConnect(site);
    if (!session->isOpen()) {
        scan.failure = failureOf(*session);
        return scan;
    }
    const QString start = absolute(site.Dir);
    if (!FtpSetDirectory(*session, start)) {
        // A 5xx refusal is taken to mean the folder is missing; any other failure keeps the
        // session's own message.
        scan.failure = refused(*session)
            ? MakeSyncMessage(SyncText::RemoteDirMissing, MsgIcon::Exclamation, {site.Dir})
            : failureOf(*session);
        return scan;
    }
    site.Dir = start;
    // The start folder with a trailing '/' becomes the root, so every relative name starts below
    // it.
    site.RootDir = AddSlash(start);
    scan.ok = FtpWalkFolders(*session, site, scan, status);
    if (!scan.ok)
        scan.files.clear();
    return scan;
}

bool FtpScanRemoteFolder(colFile &files, FtpSite &site, const SyncStatusFn &status)
{
    const RemoteScan scan = FtpListRemoteFolder(site, status);
    if (!scan.ok) {
        prompter().message(scan.failure.text, AppInfo::Title(), scan.failure.icon, MsgButtons::Ok);
        return false;
    }
    files.reserve(files.Count() + qsizetype(scan.files.size()));
    for (const RemoteFile &f : scan.files)
        files.Add(f.Name, f.Size && *f.Size <= quint64(std::numeric_limits<qint64>::max()) ? qint64(*f.Size) : -1,
                  f.Date.toLocalTime());
    return true;
}

} // namespace ardl
