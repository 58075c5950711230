#include "CompareRun.h"

#include "RelativeNames.h"
#include "SyncFile.h"
#include "SyncPlan.h"
#include "modClass.h"

#include "common/core/ErrorReport.h"
#include "common/core/FileRenamer.h"
#include "common/core/LeftOutNames.h"
#include "common/core/modFile.h"
#include "common/core/modFindFile.h"

#include "common/core/FolderReader.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

namespace ardl {

namespace {

const QString KindDir = QStringLiteral("Dir");
const QString KindFile = QStringLiteral("File");
const QString KindFtp = QStringLiteral("Ftp");

SyncMessage info(int id)
{
    return MakeSyncMessage(id, MsgIcon::Information);
}

// The first failed check of the left side, in the order the page's fields are read.
std::optional<SyncMessage> checkLeft(const CompareRequest &r)
{
    if (r.Kind == KindFtp) {
        if (r.RootLeft.isEmpty())
            return info(SyncText::FtpServerEmpty);
        if (RemoteSiteOf(r).User.isEmpty())
            return info(SyncText::LoginEmpty);
        if (!PortNumber(r.Port))
            return info(SyncText::PortInvalid);
    } else if (r.Kind == KindFile) {
        if (r.RootLeft.isEmpty())
            return info(SyncText::SyncFileEmpty);
        if (!FileExists(r.RootLeft))
            return info(SyncText::SyncFileInvalid);
    } else if (r.Kind == KindDir) {
        if (r.RootLeft.isEmpty())
            return info(SyncText::LeftRootEmpty);
        if (!FolderExists(r.RootLeft))
            return info(SyncText::LeftRootInvalid);
    }
    return std::nullopt;
}

std::optional<SyncMessage> checkRight(const CompareRequest &r)
{
    if (r.RootRight.isEmpty())
        return info(SyncText::RightRootEmpty);
    if (!FolderExists(r.RootRight))
        return info(SyncText::RightRootInvalid);
    return std::nullopt;
}

// "N things, for example <first>" when there are any.
void reportList(CompareResult &result, int id, const QStringList &names)
{
    if (!names.isEmpty())
        result.messages.push_back(
            MakeSyncMessage(id, MsgIcon::Exclamation, {QString::number(names.size()), names.front()}));
}

void reportList(CompareResult &result, int id, const LeftOutNames &names)
{
    if (!names.isEmpty())
        result.messages.push_back(
            MakeSyncMessage(id, MsgIcon::Exclamation, {QString::number(names.count()), names.example()}));
}

// One folder of a scan, on its way from the thread that scans to the
// compare set.
struct ScannedFolder {
    QString path; // relative to the scanned root, with its trailing "/"; "" for the root
    FolderListing files;
};

// The folders of one side's scan, handed from the thread that scans it to
// the thread that files them, in walk order. The scan waits while many files
// wait to be filed, so a side that is listed faster never piles up in memory.
class FolderQueue {
public:
    // Files waiting before the scan waits; a larger folder still passes alone.
    static constexpr size_t MaxWaitingFiles = 64 * 1024;

    // From the scanning thread. False when the filing side gave up: the
    // scan stops.
    bool push(ScannedFolder &&folder)
    {
        std::unique_lock lock(m_mutex);
        m_room.wait(lock, [this] { return m_cancelled || m_waitingFiles < MaxWaitingFiles || m_folders.empty(); });
        if (m_cancelled)
            return false;
        m_waitingFiles += folder.files.files.size();
        m_folders.push_back(std::move(folder));
        m_ready.notify_one();
        return true;
    }

    // From the scanning thread, last: what the scan could not read, or the
    // failure that ended it.
    void finish(ScanReport report, std::exception_ptr failure)
    {
        const std::lock_guard lock(m_mutex);
        m_report = std::move(report);
        m_failure = failure;
        m_finished = true;
        m_ready.notify_one();
    }

    // The next folder, waiting for it; none once the scan is over. The
    // scan's failure is thrown here.
    ScannedFolder *front()
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return !m_folders.empty() || m_finished; });
        if (!m_folders.empty())
            return &m_folders.front();
        if (m_failure)
            std::rethrow_exception(m_failure);
        return nullptr;
    }

    void pop()
    {
        ScannedFolder done;
        {
            const std::lock_guard lock(m_mutex);
            done = std::move(m_folders.front());
            m_folders.pop_front();
            m_waitingFiles -= done.files.files.size();
        }
        m_room.notify_one();
    }

    // The filing side gives up: the scan stops at its next folder.
    void cancel()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_cancelled = true;
            m_folders.clear();
        }
        m_room.notify_one();
    }

    const ScanReport &report() const { return m_report; } // once front() gave none

private:
    std::mutex m_mutex;
    std::condition_variable m_ready; // a folder came, or the scan is over
    std::condition_variable m_room;  // files were taken, or the filing side gave up
    std::deque<ScannedFolder> m_folders;
    size_t m_waitingFiles = 0;
    bool m_cancelled = false;
    bool m_finished = false;
    ScanReport m_report;
    std::exception_ptr m_failure;
};

// Thrown into a scan whose folders nobody takes any more.
struct ScanStopped {};

ScanOptions scanOptions(const CompareRequest &r, const QString &root)
{
    ScanOptions options;
    options.Recursive = r.Recursive;
    options.Path = NormalizedRoot(root);
    options.Mask = r.Filter;
    return options;
}

// One side's folder scanned on a thread of its own into a queue. Shows
// nothing; a failure reaches the queue.
class SideScan {
public:
    SideScan(const CompareRequest &r, const QString &root)
        : m_options(scanOptions(r, root))
    {
    }
    ~SideScan() { stop(); }
    SideScan(const SideScan &) = delete;
    SideScan &operator=(const SideScan &) = delete;

    // False when no thread can be had.
    bool start()
    {
        try {
            m_thread = std::thread(&SideScan::scan, this);
            return true;
        } catch (const std::system_error &) {
            return false;
        }
    }
    FolderQueue &queue() { return m_queue; }
    // Stops the scan where it still runs, and waits for its thread.
    void stop()
    {
        if (!m_thread.joinable())
            return;
        m_queue.cancel();
        m_thread.join();
    }

private:
    void scan()
    {
        const qsizetype base = m_options.Path.size();
        try {
            ScanReport report = WalkFolderTree(m_options, [&](const ListedFolder &folder, FolderListing &files) {
                if (!m_queue.push(ScannedFolder{folder.path.mid(base), std::move(files)}))
                    throw ScanStopped();
            });
            m_queue.finish(std::move(report), nullptr);
        } catch (const ScanStopped &) {
            m_queue.finish({}, nullptr);
        } catch (...) {
            m_queue.finish({}, std::current_exception());
        }
    }

    ScanOptions m_options;
    FolderQueue m_queue;
    std::thread m_thread;
};

// A folder of either side that could not be read stops the compare: its
// files would pass for missing, and a later run copy over files it never
// compared.
std::optional<SyncMessage> unreadableFolder(const ScanReport &report)
{
    if (report.unreadable.empty())
        return std::nullopt;
    const UnreadableFolder &f = report.unreadable.front();
    return MakeSyncMessage(SyncText::FolderUnreadable, MsgIcon::Exclamation, {f.path, UnreadableReason(f)});
}

const QString ScanLocation = QStringLiteral("in modFindFile.SearchForFilesArray.");

// Files a folder of one side into the compare set. A name that is not valid
// UTF-8 shows alike with others and names no file on disk, so it never
// becomes a row: it is left out and counted in `inexact`.
void fileFolder(const ScannedFolder &folder, bool left, const QString &base, qsizetype &count, LeftOutNames &inexact)
{
    SyncItemSet &items = SyncItems();
    if (left)
        items.addLeftFolder(folder.path, folder.files);
    else
        items.addRightFolder(folder.path, folder.files);
    count += qsizetype(folder.files.files.size());
    for (const ListedFile &f : folder.files.files)
        if (!f.raw.isEmpty())
            inexact.add(RelativeName(ShownName(f.raw), base));
}

// Files the folders of one side as its scan hands them over; what the scan
// could not read is in its queue's report.
void fileSide(FolderQueue &side, bool left, const QString &base, qsizetype &count, LeftOutNames &inexact)
{
    while (ScannedFolder *folder = side.front()) {
        fileFolder(*folder, left, base, count, inexact);
        side.pop();
    }
}

// Files both sides' folders as they come, in walk order, so that a right
// folder is filed after the left folder of its path (if any), and neither
// listing is ever held whole.
void fileBothSides(FolderQueue &leftSide, const QString &leftBase, FolderQueue &rightSide, const QString &rightBase,
                   CompareResult &result, LeftOutNames &inexact)
{
    for (;;) {
        ScannedFolder *left = leftSide.front();
        ScannedFolder *right = rightSide.front();
        if (!left && !right)
            return;
        if (left && (!right || !WalkOrderLess(right->path, left->path))) {
            fileFolder(*left, true, leftBase, result.leftFiles, inexact);
            leftSide.pop();
        } else {
            fileFolder(*right, false, rightBase, result.rightFiles, inexact);
            rightSide.pop();
        }
    }
}

// Scans one side's folder on this thread and files it as it goes: for a
// run that can have no thread for it.
ScanReport scanAndFile(const CompareRequest &r, const QString &root, bool left, qsizetype &count, LeftOutNames &inexact)
{
    ScanOptions options = scanOptions(r, root);
    const QString base = options.Path;
    return WalkFolderTree(options, [&](const ListedFolder &folder, FolderListing &files) {
        fileFolder(ScannedFolder{folder.path.mid(base.size()), std::move(files)}, left, base, count, inexact);
    });
}

// False when the file cannot be read; its message is then in `result`.
bool listLeftSyncFile(const CompareRequest &r, CompareResult &result)
{
    const SyncFileLoadReport report = LoadSyncFile(r.RootLeft);
    const SyncFileContents &c = report.contents;
    if (!c.ok) {
        result.messages.push_back(info(SyncText::SyncFileInvalid));
        return false;
    }
    result.leftFiles = qsizetype(c.entries.size());
    if (c.malformedLines > 0)
        result.messages.push_back(MakeSyncMessage(SyncText::SyncFileLinesUnreadable, MsgIcon::Exclamation,
                                                  {QString::number(c.malformedLines)}));
    reportList(result, SyncText::NamesRejected, c.rejectedNames);
    reportList(result, SyncText::DatesUnreadable, c.undatedNames);
    reportList(result, SyncText::NamesListedTwice, report.duplicateNames);
    return true;
}

// False when the listing failed; its message is then in `result`.
bool listLeftRemote(const CompareRequest &r, CompareResult &result, const SyncStatusFn &status)
{
    FtpSite site = RemoteSiteOf(r);
    const RemoteScan scan = FtpListRemoteFolder(site, status);
    if (!scan.ok) {
        result.messages.push_back(scan.failure);
        return false;
    }
    SyncItemSet &items = SyncItems();
    items.reserve(qsizetype(scan.files.size()));
    QStringList duplicates;
    for (const RemoteFile &f : scan.files)
        if (!items.addLeft(f.Name, f.Size, f.Date, f.Precision))
            duplicates.push_back(f.Name);
    result.leftFiles = qsizetype(scan.files.size());
    reportList(result, SyncText::NamesRejected, scan.rejectedNames);
    reportList(result, SyncText::DatesUnreadable, scan.undatedNames);
    reportList(result, SyncText::ListingLinesUnreadable, scan.unreadableLines);
    reportList(result, SyncText::LinksLeftOut, scan.linkNames);
    reportList(result, SyncText::NamesListedTwice, duplicates);
    return true;
}

CompareResult stopped(CompareResult result, const SyncMessage &why)
{
    SyncItems().clear();
    result.messages.push_back(why);
    result.completed = false;
    return result;
}

// Lists both sides into the emptied compare set and classifies it. Memory
// running out is thrown to the caller, once every thread of the run is done.
CompareResult compareSides(const CompareRequest &request, const SyncStatusFn &status, CompareResult result)
{
    // The right folder is scanned on a thread of its own while the left side
    // is listed: a left folder on another thread, the two filed in step, a
    // sync file or a remote folder here. Only the scans run there (they show
    // nothing); the compare set and every report stay on this thread. A scan
    // that fails stops the compare: half a listing would pass for files
    // missing on one side.
    const bool leftFolder = request.Kind == KindDir;
    std::optional<SideScan> leftScan;
    SideScan rightScan(request, request.RootRight);
    bool threads = rightScan.start();
    if (threads && leftFolder) {
        leftScan.emplace(request, request.RootLeft);
        threads = leftScan->start();
    }
    if (!threads)
        rightScan.stop(); // one side after the other, on this thread
    const QString leftBase = NormalizedRoot(request.RootLeft);
    const QString rightBase = NormalizedRoot(request.RootRight);
    LeftOutNames inexact;
    ScanReport leftReport;
    ScanReport rightReport;
    bool listed = true;
    try {
        if (request.Kind == KindFtp)
            listed = listLeftRemote(request, result, status);
        else if (request.Kind == KindFile)
            listed = listLeftSyncFile(request, result);
        if (listed && threads) {
            if (leftFolder)
                fileBothSides(leftScan->queue(), leftBase, rightScan.queue(), rightBase, result, inexact);
            else
                fileSide(rightScan.queue(), false, rightBase, result.rightFiles, inexact);
            if (leftFolder)
                leftReport = leftScan->queue().report();
            rightReport = rightScan.queue().report();
        } else if (listed) {
            if (leftFolder)
                leftReport = scanAndFile(request, request.RootLeft, true, result.leftFiles, inexact);
            rightReport = scanAndFile(request, request.RootRight, false, result.rightFiles, inexact);
        }
    } catch (const std::bad_alloc &) {
        throw; // the scans stop and their threads end as this unwinds
    } catch (const std::exception &e) {
        ReportException(e, ScanLocation);
        listed = false;
    }
    if (!listed) {
        SyncItems().clear();
        result.completed = false;
        return result;
    }
    for (const ScanReport *report : {&leftReport, &rightReport})
        if (const auto failed = unreadableFolder(*report))
            return stopped(result, *failed);
    reportList(result, SyncText::NamesNotExact, inexact);
    SyncItems().classify(request.IgnoreDate);
    result.completed = true;
    return result;
}

} // namespace

CompareResult RunCompare(const CompareRequest &request, const SyncStatusFn &status)
{
    CompareResult result;
    SyncItems().clear();
    if (const auto failed = checkLeft(request))
        return stopped(result, *failed);
    if (const auto failed = checkRight(request))
        return stopped(result, *failed);
    result.rememberLeftRoot = true;
    try {
        return compareSides(request, status, result);
    } catch (const std::bad_alloc &) {
        // What the run listed is let go of before the message is made.
        SyncItems().clear();
        CompareResult outOfMemory;
        outOfMemory.rememberLeftRoot = true;
        outOfMemory.messages.push_back(MakeSyncMessage(SyncText::OutOfMemory, MsgIcon::Exclamation));
        return outOfMemory;
    }
}

} // namespace ardl
