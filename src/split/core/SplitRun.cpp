/*
 * Splits each listed source file into numbered part files in a destination folder, joined either
 * by a merge script or by a merge program that carries part 0, and can delete the source once
 * every written file checks out. RunSplit builds a SplitRunner, whose run checks the request and
 * then calls splitOne for each source in order. splitOne skips unusable entries and plans the part
 * sizes; clearTheWay asks before deleting files that are in the way; write splits the file, builds
 * the program, verifies the result with checked and deletes the source. Three sets last for the
 * whole run: the identities of the listed sources, the canonical paths already taken up and the
 * identities of every file written, so no later entry splits or deletes this run's output.
 * SplitReportText and SplitEndText turn the result into the text shown at the end.
 */
#include "SplitRun.h"

#include "SplitSizes.h"

#include "common/core/AppInfo.h"
#include "common/core/FileRenamer.h"
#include "common/core/FileVersion.h"
#include "common/core/Prompter.h"
#include "common/core/StringTable.h"
#include "common/core/modFile.h"
#include "common/core/modString.h"
#include "platform/splitlib/CreateExe.h"
#include "platform/splitlib/ReadOnlyFile.h"
#include "platform/splitlib/SplitFile.h"
#include "platform/splitlib/SplitLayout.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <optional>
#include <set>
#include <unistd.h>

namespace ardl {

namespace {

// Texts of the run (string table).
constexpr int MsgSizeNotPositive = Text::SplitSizeNotPositive;
constexpr int MsgNoFile = Text::SplitNoFile;
constexpr int MsgNoDestination = Text::SplitNoDestination;
constexpr int MsgBadDestination = Text::SplitBadDestination;
constexpr int LineJoinWithScript = Text::SplitJoinWithScript;
constexpr int LineMergeProgram = Text::SplitMergeProgram;
constexpr int LineSourceDeleted = Text::SplitSourceDeleted;
constexpr int LineMissing = Text::SplitMissing;
constexpr int LineListedTwice = Text::SplitListedTwice;
constexpr int LineEmpty = Text::SplitEmpty;
constexpr int LineWouldReplace = Text::SplitWouldReplace;
constexpr int LineEarlierSplit = Text::SplitEarlierSplit;
constexpr int LineFailed = Text::SplitFailed;
constexpr int LineNoMergeProgram = Text::SplitNoMergeProgram;
constexpr int LineSourceKept = Text::SplitSourceKept;
constexpr int LineSourceNotDeleted = Text::SplitSourceNotDeleted;
constexpr int AskDeleteEarlierSplit = Text::SplitAskDeleteEarlier;
constexpr int MsgSizeTooLarge = Text::SplitSizeTooLarge;
constexpr int StatusSplitting = Text::SplitStatusSplitting;
constexpr int StatusPart = Text::SplitStatusPart;
constexpr int ReportHeading = Text::SplitReportHeading;
constexpr int LineNotReached = Text::SplitNotReached;
constexpr int ProblemPartSize = Text::SplitPartSizeWrong;
constexpr int ProblemProgramSize = Text::SplitProgramMissing;
constexpr int LineNotDeleted = Text::SplitNotDeleted;
constexpr int LineStopped = Text::SplitStopped;
constexpr int ProblemSourceChanged = Text::SplitSourceChanged;
constexpr int LineMadeByThisRun = Text::SplitMadeByThisRun;
constexpr int ProblemNameTaken = Text::NameTakenByAnother;
constexpr int LineSourceKeptNameTaken = Text::SplitSourceKeptNameTaken;

constexpr int LineMore = Text::AndMore;
constexpr int MsgNoRoomForProgram = Text::SplitSizeBelowMergeProgram;

// MaxNamesShown caps how many file names one question or report line lists. MaxReportLines caps
// the file lines of the final report before the rest are summed up in a single "more" line.
constexpr int MaxNamesShown = 10;
constexpr int MaxReportLines = 20;

// canonicalFilePath is empty for a path that does not exist, so such a path falls back to its
// absolute form. As the m_seen key, this lets two spellings of one existing path count as one
// entry.
QString canonical(const QString &path)
{
    const QFileInfo info(path);
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? info.absoluteFilePath() : real;
}

// Which file a path names, links followed: two names of one file (a hard
// link, or the same letters in another case where the file system ignores
// case) give one identity, as their paths need not say so.
using FileId = std::pair<quint64, quint64>;

// A missing path gives no identity, so it can never match an entry in m_listed or m_written.
std::optional<FileId> fileId(const QString &path)
{
    const FileVersion version = FileVersion::Of(path);
    if (!version.exists)
        return std::nullopt;
    return FileId{version.device, version.inode};
}

// exists() follows links and is false for a dangling symbolic link, yet its name is still
// occupied, so the link itself counts as taken too.
bool taken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Turns a fault from SplitFile or CreateExe into its reason text: a system fault gives the errno
// text, the others a string table line, and None gives an empty string.
QString problemText(const SplitProblem &problem)
{
    switch (problem.fault) {
    case SplitFault::System: return ErrorText(problem.sysError);
    case SplitFault::PartSize: return LoadResString(ProblemPartSize);
    case SplitFault::ProgramSize: return LoadResString(ProblemProgramSize);
    case SplitFault::SourceChanged: return LoadResString(ProblemSourceChanged);
    case SplitFault::Replaced:
        return LoadResString(ProblemNameTaken);
    case SplitFault::None: break;
    }
    return QString();
}

// Lists only file names, not folders. For example, 12 paths give the first 10 names followed by
// "...", joined with commas.
QString namesList(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths.mid(0, MaxNamesShown))
        names << GetFileName(path);
    if (paths.size() > MaxNamesShown)
        names << QStringLiteral("...");
    return names.join(QStringLiteral(", "));
}

// Removes a file; 0 or the errno value.
int removeFile(const QString &path)
{
    // unlink removes the directory entry itself, so a symbolic link is removed rather than its
    // target; errno is read straight after the failed call.
    return ::unlink(QFile::encodeName(path).constData()) == 0 ? 0 : errno;
}

// Holds references to the request and the status callback, so both must outlive the runner;
// RunSplit keeps them alive for one run() call.
class SplitRunner {
public:
    // m_dest ends with a separator, so names can be appended to it directly. m_listed is filled
    // before any split, so clearTheWay refuses to delete any listed source, even one not reached
    // yet.
    SplitRunner(const SplitRequest &request, const std::function<void(const QString &)> &status)
        : m_request(request)
        , m_status(status)
        , m_dest(AddBackslash(request.destination))
        , m_exe(request.settings.includeExe)
    {
        for (const QString &source : request.sources)
            remember(m_listed, source);
    }

    SplitRunResult run()
    {
        SplitRunResult result;
        // Request checks come before any file is touched, and the first one that fails wins. On
        // such a stop no file report is made, and files stays empty.
        if (m_request.sources.isEmpty())
            result.stopMessage = MsgNoFile;
        else if (m_request.destination.isEmpty())
            result.stopMessage = MsgNoDestination;
        else if (!FolderExists(m_request.destination))
            result.stopMessage = MsgBadDestination;
        if (result.stopMessage) {
            result.stopText = LoadResString(result.stopMessage);
            return result;
        }
        for (const QString &source : m_request.sources) {
            SplitFileReport report;
            report.source = source;
            // Once a stop message is set, no later source is split. The source that raised the
            // stop gets Skipped with the stop line.
            if (!result.stopMessage) {
                result.stopMessage = splitOne(report, result.stopText);
                if (result.stopMessage)
                    outcome(report, SplitFileReport::Skipped,
                            FormatString(LoadResString(LineStopped), source, result.stopText));
            }
            // Sources never passed to splitOne keep the outcome a fresh report starts with; when
            // that is NotReached, they get the not-reached line.
            if (report.outcome == SplitFileReport::NotReached)
                report.text = FormatString(LoadResString(LineNotReached), source);
            result.files.push_back(report);
        }
        return result;
    }

private:
    void tell(const QString &text) const
    {
        if (m_status)
            m_status(text);
    }

    static void outcome(SplitFileReport &report, SplitFileReport::Outcome outcome, const QString &text)
    {
        report.outcome = outcome;
        report.text = text;
    }

    // Splits one source; a message that stops the run (its text in
    // `stopText`), or 0.
    int splitOne(SplitFileReport &report, QString &stopText)
    {
        const QString &source = report.source;
        // A missing source is skipped without stopping the run.
        if (!FileExists(source)) {
            outcome(report, SplitFileReport::Skipped, FormatString(LoadResString(LineMissing), source));
            return 0;
        }
        // An entry naming a file that was not there when the run began and
        // is now one of its parts or scripts: splitting (and deleting) it
        // would break the split it belongs to.
        if (const std::optional<FileId> id = fileId(source); id && m_written.count(*id)) {
            outcome(report, SplitFileReport::Skipped, FormatString(LoadResString(LineMadeByThisRun), source));
            return 0;
        }
        // Same canonical path as an earlier entry: that file is split at most once.
        if (m_seen.contains(canonical(source))) {
            outcome(report, SplitFileReport::Skipped, FormatString(LoadResString(LineListedTwice), source));
            return 0;
        }
        // Recorded before splitting, so a later duplicate is skipped even when this split fails.
        m_seen.insert(canonical(source));

        const QString fileName = GetFileName(source);
        const SplitName name = SplitName::FromFileName(fileName);
        const qint64 length = QFileInfo(source).size();
        // With a merge program the first piece also holds the program, so the plan gets its size
        // and leaves room for it.
        const qint64 overhead = m_exe ? SelfMergeOverhead(name) : 0;
        const PartPlan plan = PlanParts(length, m_request.settings, overhead);
        // A planning fault stops the whole run rather than skipping just this file; its message id
        // is returned and stopText is filled in.
        switch (plan.status) {
        case PartPlan::Ok:
            break;
        case PartPlan::NotPositive:
            stopText = LoadResString(MsgSizeNotPositive);
            return MsgSizeNotPositive;
        case PartPlan::NoRoomForProgram:
            stopText = FormatString(LoadResString(MsgNoRoomForProgram), overhead);
            return MsgNoRoomForProgram;
        case PartPlan::Undefined:
            stopText = LoadResString(MsgSizeTooLarge);
            return MsgSizeTooLarge;
        }
        // A plan with no parts skips the file without stopping the run.
        if (plan.count == 0) {
            outcome(report, SplitFileReport::Skipped, FormatString(LoadResString(LineEmpty), source));
            return 0;
        }
        if (!clearTheWay(report, name.base, plan.count))
            return 0;
        write(report, fileName, name, plan);
        return 0;
    }

    // Files with the names this split will give, and further parts of an
    // earlier, longer split: deleted when the user agrees and they are
    // nothing of this run. False when the file is not to be split.
    bool clearTheWay(SplitFileReport &report, const QString &base, qint64 count)
    {
        QStringList inTheWay;
        // The script, the program and parts 0 to count-1 are every name this split can write.
        QStringList names{MergeScriptName(base), MergeProgramName(base)};
        for (qint64 k = 0; k < count; ++k)
            names << PartFileName(base, k);
        for (const QString &name : names) {
            if (taken(m_dest + name))
                inTheWay << m_dest + name;
        }
        // Goes on past count while consecutive part names exist, and stops at the first gap. For
        // example, with count 3 and parts 0 to 4 present, parts 3 and 4 are added as leftovers of
        // a longer split.
        for (qint64 k = count; taken(m_dest + PartFileName(base, k)); ++k)
            inTheWay << m_dest + PartFileName(base, k);
        if (inTheWay.isEmpty())
            return true;

        // A file of this run, or a folder (which no split leaves, and which
        // could only fail after other files were deleted), stops it here.
        for (const QString &path : inTheWay) {
            const std::optional<FileId> id = fileId(path);
            const QFileInfo info(path);
            if ((id && (m_listed.count(*id) || m_written.count(*id))) || (info.isDir() && !info.isSymLink())) {
                outcome(report, SplitFileReport::Skipped,
                        FormatString(LoadResString(LineWouldReplace), report.source, path));
                return false;
            }
        }
        const QString question = FormatString(LoadResString(AskDeleteEarlierSplit), GetFileName(report.source),
                                              m_request.destination, namesList(inTheWay));
        // No is the default, so Enter alone keeps the files and skips this source.
        if (prompter().message(question, AppInfo::Title(), MsgIcon::Question, MsgButtons::YesNoDefaultNo)
            != MsgAnswer::Yes) {
            outcome(report, SplitFileReport::Skipped,
                    FormatString(LoadResString(LineEarlierSplit), report.source, namesList(inTheWay)));
            return false;
        }
        // Deletes one file at a time; on a failure the files deleted before it stay deleted, and
        // the report names the path and the errno text.
        for (const QString &path : inTheWay) {
            if (const int error = removeFile(path)) {
                outcome(report, SplitFileReport::Failed,
                        FormatString(LoadResString(LineFailed), report.source, path, ErrorText(error)));
                return false;
            }
        }
        return true;
    }

    void write(SplitFileReport &report, const QString &fileName, const SplitName &name, const PartPlan &plan)
    {
        const QString &source = report.source;
        tell(FormatString(LoadResString(StatusSplitting), source));
        SplitFileOptions options;
        // Durable writing is asked for only when the source is to be deleted afterwards.
        options.durable = m_request.deleteSource;
        // Reports progress through the status callback while SplitFile runs; it refers to source,
        // which lives until write returns.
        options.progress = [&](qint64 done, qint64 count) {
            tell(FormatString(LoadResString(StatusPart), source, done, count));
        };
        // Held open to tell, before the source is deleted, that it is still
        // the file that was split.
        const ReadOnlyFile original(source);
        const SplitFileOutput parts =
            SplitFile(source, fileName, m_request.destination, name.base, plan.first, plan.part, options);
        // On failure nothing is added to m_written, and the report gives the path and the reason.
        if (!parts.ok()) {
            outcome(report, SplitFileReport::Failed,
                    FormatString(LoadResString(LineFailed), source, parts.problem.path, problemText(parts.problem)));
            return;
        }
        // Recorded so that later entries can neither be split from these files nor delete them in
        // clearTheWay.
        for (const FileVersion &file : parts.partFiles)
            m_written.insert(FileId{file.device, file.inode});
        m_written.insert(FileId{parts.scriptFile.device, parts.scriptFile.inode});

        // What stays, with the size each must have and the file it must be.
        QStringList files = parts.parts;
        std::vector<qint64> sizes = parts.partSizes;
        std::vector<FileVersion> written = parts.partFiles;
        QString line;
        // The program takes the place of part 0 in the check lists, with an expected size of the
        // program overhead plus part 0's size.
        if (m_exe) {
            const CreateExeOutput program = CreateExe(m_request.mergeProgram, m_request.destination, name,
                                                      parts.partCount(), plan.first, plan.part, options.durable,
                                                      parts.partFiles);
            // If the program cannot be made, the parts and the script stay and are listed in the
            // report, and the source is not deleted.
            if (!program.ok()) {
                report.files = parts.parts + QStringList{parts.script};
                outcome(report, SplitFileReport::Failed,
                        FormatString(LoadResString(LineNoMergeProgram), source, parts.partCount(),
                                     GetFileName(parts.script), program.problem.path, problemText(program.problem)));
                return;
            }
            m_written.insert(FileId{program.programFile.device, program.programFile.inode});
            files.front() = program.program;
            sizes.front() = SelfMergeOverhead(name) + parts.partSizes.front();
            written.front() = program.programFile;
            line = FormatString(LoadResString(LineMergeProgram), source, parts.partCount(),
                                GetFileName(program.program));
            // Checked before the spares are deleted, so when a written file was replaced, the
            // spares and the source all stay.
            if (!checked(report, files, sizes, written, line))
                return;
            // The program carries part 0, and the script is of no more use:
            // each goes while it is still the file this run wrote.
            const std::pair<QString, FileVersion> spares[] = {{parts.parts.front(), parts.partFiles.front()},
                                                              {parts.script, parts.scriptFile}};
            for (const auto &[spare, file] : spares) {
                // A spare whose name now holds another file is left alone. Failures here only
                // extend the line; the outcome is still Split.
                if (!FileVersion::OfEntry(spare).isSameFile(file))
                    line = FormatString(LoadResString(LineNotDeleted), line, spare, LoadResString(ProblemNameTaken));
                else if (const int error = removeFile(spare))
                    line = FormatString(LoadResString(LineNotDeleted), line, spare, ErrorText(error));
            }
        } else {
            files << parts.script;
            // -1 lets the script pass the check at any size.
            sizes.push_back(-1);
            written.push_back(parts.scriptFile);
            line = FormatString(LoadResString(LineJoinWithScript), source, parts.partCount(),
                                GetFileName(parts.script));
            if (!checked(report, files, sizes, written, line))
                return;
        }
        report.files = files;
        if (m_request.deleteSource) {
            // The source is deleted only if it is still the file that was split; otherwise it is
            // kept and the outcome is Failed.
            if (original.changed()) {
                outcome(report, SplitFileReport::Failed,
                        FormatString(LoadResString(LineSourceNotDeleted), line, LoadResString(ProblemSourceChanged)));
                return;
            }
            if (const int error = removeFile(source)) {
                outcome(report, SplitFileReport::Failed,
                        FormatString(LoadResString(LineSourceNotDeleted), line, ErrorText(error)));
                return;
            }
            // sourceDeleted is set only after a successful unlink.
            report.sourceDeleted = true;
            line = FormatString(LoadResString(LineSourceDeleted), line);
        }
        outcome(report, SplitFileReport::Split, line);
    }

    // Every file is there, the very file written, with its size (-1: any
    // size); else the report says which is not and the source is kept.
    bool checked(SplitFileReport &report, const QStringList &files, const std::vector<qint64> &sizes,
                 const std::vector<FileVersion> &written, const QString &line)
    {
        for (qsizetype i = 0; i < files.size(); ++i) {
            const QFileInfo file(files[i]);
            if (!FileVersion::OfEntry(files[i]).isSameFile(written[size_t(i)])) {
                report.files = files;
                outcome(report, SplitFileReport::Failed,
                        FormatString(LoadResString(LineSourceKeptNameTaken), line, files[i]));
                return false;
            }
            if (!file.isFile() || (sizes[size_t(i)] >= 0 && file.size() != sizes[size_t(i)])) {
                report.files = files;
                outcome(report, SplitFileReport::Failed,
                        FormatString(LoadResString(LineSourceKept), line, files[i]));
                return false;
            }
        }
        return true;
    }

    // Reference members: the caller's request and callback are read in place, not copied.
    const SplitRequest &m_request;
    const std::function<void(const QString &)> &m_status;
    const QString m_dest;
    const bool m_exe;
    // A path that does not exist adds nothing.
    static void remember(std::set<FileId> &files, const QString &path)
    {
        if (const std::optional<FileId> id = fileId(path))
            files.insert(*id);
    }

    std::set<FileId> m_listed;    // every source of the list
    QSet<QString> m_seen;         // sources split or being split
    std::set<FileId> m_written;   // files this run wrote
};

} // namespace

// True when the run stopped or any file was not split. A result with no stop and no file reports
// has no problem.
bool SplitRunResult::anyProblem() const
{
    if (stopMessage)
        return true;
    for (const SplitFileReport &file : files) {
        if (file.outcome != SplitFileReport::Split)
            return true;
    }
    return false;
}

SplitRunResult RunSplit(const SplitRequest &request, const std::function<void(const QString &)> &status)
{
    // The temporary runner lives until the end of this full expression, so its references stay
    // valid during run().
    return SplitRunner(request, status).run();
}

QString SplitReportText(const SplitRunResult &result)
{
    qsizetype split = 0;
    QStringList lines, problems, done;
    for (const SplitFileReport &file : result.files) {
        const bool ok = file.outcome == SplitFileReport::Split;
        if (ok)
            ++split;
        // Each line also goes to problems or done, so a report that is too long can put problems
        // first.
        lines << file.text;
        (ok ? done : problems) << file.text;
    }
    // A box taller than the screen hides its own button: a long report
    // names the files with a problem first and leaves out the rest.
    if (lines.size() > MaxReportLines) {
        // For example, 25 files with 3 problems give the 3 problem lines, the first 17 done lines
        // and a "more" line counting 25 - 20 = 5.
        lines = (problems + done).mid(0, MaxReportLines);
        lines << FormatString(LoadResString(LineMore), result.files.size() - MaxReportLines);
    }
    lines.prepend(QString());
    // The heading counts the split files out of all reported files, followed by a blank line.
    lines.prepend(FormatString(LoadResString(ReportHeading), split, result.files.size()));
    return lines.join(QStringLiteral("\r\n"));
}

QString SplitEndText(const SplitRunResult &result)
{
    // The file it stopped at is the last one reached; every later one is
    // NotReached.
    const bool stoppedAtFirst = result.stopMessage
        && (result.files.size() < 2 || result.files[1].outcome == SplitFileReport::NotReached);
    // Also true for a stop in the request checks, where files is empty, so the user sees only the
    // reason and no report of zero files.
    if (stoppedAtFirst)
        return result.stopText;
    // With no stop and no file reports there is nothing to show, so the text is empty.
    return result.files.empty() ? QString() : SplitReportText(result);
}

} // namespace ardl
