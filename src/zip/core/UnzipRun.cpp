#include "UnzipRun.h"

#include "EntryNames.h"
#include "ExtractFolder.h"
#include "modVbZip.h"

#include "common/core/AppInfo.h"
#include "common/core/FileVersion.h"
#include "common/core/LeftOutNames.h"
#include "common/core/ProcessUmask.h"
#include "common/core/Prompter.h"
#include "common/core/StringTable.h"
#include "common/core/modString.h"
#include "platform/ziplib/KeepAlive.h"
#include "platform/ziplib/ZipReader.h"

#include <QDir>
#include <QHash>
#include <QMultiHash>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace ardl {

namespace {

constexpr int MsgPasswordPrompt = Text::EnterPassword;
constexpr int MsgOverwrite = Text::ZipOverwriteFile;
constexpr int MsgCannotOpen = Text::CannotOpen;
constexpr int MsgNoSuchEntry = Text::ZipNoSuchEntry;
constexpr int MsgLeadsOutside = Text::UnzipLeadsOutside;
constexpr int MsgSymlink = Text::UnzipSymlink;
constexpr int MsgNoPassword = Text::UnzipNoPassword;
constexpr int MsgNotExtracted = Text::UnzipNotExtracted;
constexpr int MsgNoFolder = Text::UnzipNoFolder;
constexpr int MsgWouldReplaceArchive = Text::UnzipWouldReplaceArchive;
constexpr int MsgReadsLikeAnother = Text::UnzipReadsLikeAnother;
constexpr int MsgNulInName = Text::UnzipNulInName;

// Entries from this size up are written on their own threads.
constexpr qint64 LargeEntry = qint64(1) << 20;

template <typename... Args>
void Say(QString &message, int id, const Args &...args)
{
    message += FormatString(LoadResString(id), args...) + u'\n';
}

// Read and write for everyone, less the umask.
quint32 DefaultFileMode()
{
    return 0666 & ~quint32(ProcessUmask());
}

// Permission bits for an extracted file: those the archive keeps for it,
// else the default.
quint32 FileMode(const ZipEntry &entry, quint32 defaultMode)
{
    const quint32 bits = entry.unixMode & 0777;
    return bits != 0 ? bits : defaultMode;
}

// A folder entry made of "." steps ("./", as bsdtar stores the folder it
// archived) is the target folder itself: there is nothing to make.
bool NamesTargetItself(const ZipEntry &entry)
{
    const QString name = EntryNameAsRead(entry.name);
    if (!entry.isFolder || name.startsWith(u'/'))
        return false;
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    return std::all_of(parts.cbegin(), parts.cend(), [](const QString &part) { return part == u'.'; });
}

// The files of a listing: folders left out, and an entry of the same name,
// size and date as one before it (the listing is keyed so) left out too.
std::vector<clsFile> ListedFiles(const std::vector<const ZipEntry *> &entries)
{
    std::vector<clsFile> files;
    files.reserve(entries.size());
    // Names of the files so far, made only once a name may repeat.
    QMultiHash<QString, size_t> byName;
    bool indexed = false;
    for (const ZipEntry *entry : entries) {
        if (entry->isFolder)
            continue;
        clsFile file;
        file.Name = entry->name;
        // The listing's sizes are signed: they keep the bits of sizes from
        // 2^63 up, which readers take back unsigned.
        file.Size = qint64(entry->size);
        file.Date = entry->modified;
        file.CompressedSize = qint64(entry->compressedSize);
        file.Ratio = entry->ratio();
        // An entry whose name text reads like another's keeps its bytes, so
        // the two stay two files.
        if (!entry->nameIsExact())
            file.RawName = entry->rawName;
        if (entry->nameMayRepeat && !indexed) {
            for (size_t i = 0; i < files.size(); ++i)
                byName.insert(files[i].Name, i);
            indexed = true;
        }
        if (indexed) {
            bool same = false;
            for (auto it = byName.constFind(file.Name); !same && it != byName.cend() && it.key() == file.Name; ++it) {
                const clsFile &other = files[*it];
                same = other.Size == file.Size && other.Date == file.Date && other.RawName == file.RawName;
            }
            if (same)
                continue;
            byName.insert(file.Name, files.size());
        }
        files.push_back(std::move(file));
    }
    return files;
}

// One extraction: every entry is first checked and its questions asked, in
// archive order; then the files are written, those without encryption on
// every core, the encrypted ones after them where a password can be asked.
class Extraction {
public:
    // `opened`: the archive's file as it was before `reader` opened it.
    Extraction(const UnzipOptionsRecord &options, ZipReader &reader, const FileVersion &opened, UnzipRunResult &result,
               QString &message)
        : o(options), reader(reader), archive(opened), result(result), message(message) {}

    bool openTarget();
    void plan(const ZipEntry &entry);
    void run();
    bool passwordRefused() const { return refused; }

private:
    enum class Overwrite { Ask, All, None };
    struct Job {
        const ZipEntry *entry;
        QStringList where;
        bool dropped = false;   // a later entry of the same name replaces it
        bool written = false;
        QString error;
    };
    // Whether to write over what is at `where`: a file there now, or one an
    // earlier entry of this run will put there.
    bool mayReplace(const QStringList &where, const ZipEntry &entry, const Job *earlier);
    bool ask(const QStringList &where);
    // Whether `where` is the archive being read, under this or another of
    // its names (a hard link). A symbolic link there is only replaced.
    bool isTheArchive(const QStringList &where) const;
    void writePlain(ZipReader &source, Job &job, bool onMainThread);
    void writeLocked(Job &job);
    bool askPassword();

    const UnzipOptionsRecord &o;
    ZipReader &reader;
    const FileVersion archive;
    UnzipRunResult &result;
    QString &message;
    const quint32 defaultMode = DefaultFileMode();
    ExtractFolder target;
    QString targetPath;
    Overwrite overwrite = Overwrite::Ask;
    QByteArray password;
    bool refused = false;
    KeepAlive keepAlive {ZipKeepAlive};
    std::vector<Job> jobs;
    QHash<QString, size_t> planned;   // target path -> its job
    QHash<QString, const ZipEntry *> firstFor;   // target path -> the first entry aimed at it
};

bool Extraction::openTarget()
{
    targetPath = QDir::cleanPath(o.ExtractDir);
    QString why;
    if (!target.open(targetPath, &why)) {
        Say(message, MsgNoFolder, o.ExtractDir, why);
        return false;
    }
    return true;
}

bool Extraction::isTheArchive(const QStringList &where) const
{
    return archive.exists && target.probe(where).version.isSameFile(archive);
}

void Extraction::plan(const ZipEntry &entry)
{
    // The list shows such a name up to its NUL, and so would the file be
    // named: another name than the archive's, perhaps another entry's.
    if (entry.nameHasNul()) {
        Say(message, MsgNulInName, ShownName(entry.rawName));
        ++result.failed;
        return;
    }
    QString why;
    const QStringList parts = SafeEntryParts(entry.name, &why);
    if (parts.isEmpty() && NamesTargetItself(entry))
        return;
    if (parts.isEmpty()) {
        Say(message, MsgLeadsOutside, entry.name, why);
        ++result.failed;
        return;
    }
    if (entry.isFolder) {
        if (o.ndflag && !target.makeFolders(parts, &why)) {
            Say(message, MsgNotExtracted, entry.name, why);
            ++result.failed;
        }
        return;
    }
    if (entry.isSymlink) {
        Say(message, MsgSymlink, entry.name);
        ++result.failed;
        return;
    }
    const QStringList where = o.ndflag ? parts : QStringList(parts.last());
    // The archive is the user's and is still being read: an entry never
    // takes its place, whatever the overwrite answer.
    if (isTheArchive(where)) {
        Say(message, MsgWouldReplaceArchive, entry.name);
        ++result.failed;
        return;
    }
    const QString key = where.join(u'/');
    // Two entries whose names read the same but are not the same bytes are
    // two rows of the listing: the file on disk can be only one of them, so
    // the later one is reported, never written over the first or in its
    // place.
    const ZipEntry *first = firstFor.value(key);
    if (first && first->name == entry.name && first->rawBytes() != entry.rawBytes()) {
        Say(message, MsgReadsLikeAnother, ShownName(entry.rawBytes()));
        ++result.failed;
        return;
    }
    if (!first)
        firstFor.insert(key, &entry);
    const auto earlier = planned.constFind(key);
    Job *earlierJob = earlier != planned.cend() ? &jobs[*earlier] : nullptr;
    if (!mayReplace(where, entry, earlierJob)) {
        ++result.skipped;
        return;
    }
    if (earlierJob)
        earlierJob->dropped = true;
    planned.insert(key, jobs.size());
    jobs.push_back({&entry, where, false, false, QString()});
}

bool Extraction::mayReplace(const QStringList &where, const ZipEntry &entry, const Job *earlier)
{
    if (!earlier && !o.PromptToOverwrite && !o.ExtractOnlyNewer)
        return true;
    ExtractFolder::Existing existing;
    if (earlier) {
        existing.exists = true;
        existing.modifiedSecs = earlier->entry->modifiedSecs;
    } else {
        existing = target.probe(where);
    }
    if (!existing.exists || existing.isFolder)
        return true;   // a folder in the way fails in the write, with its reason
    if (o.ExtractOnlyNewer && existing.modifiedSecs >= entry.modifiedSecs)
        return false;
    if (!o.PromptToOverwrite || overwrite == Overwrite::All)
        return true;
    if (overwrite == Overwrite::None)
        return false;
    return ask(where);
}

bool Extraction::ask(const QStringList &where)
{
    const QString file = targetPath + u'/' + where.join(u'/');
    switch (AskOverwrite(FormatString(LoadResString(MsgOverwrite), file))) {
    case OverwriteYes:
        return true;
    case OverwriteAll:
        overwrite = Overwrite::All;
        return true;
    case OverwriteCancel:
        overwrite = Overwrite::None;
        return false;
    default:   // No, or the question closed: keep this file, ask for the next
        return false;
    }
}

void Extraction::run()
{
    // Large files are written on every core. Small ones go one after the
    // other on this thread: many files created at once in one folder only
    // wait for each other, and reading them ahead on other threads costs
    // more than it saves.
    std::vector<Job *> small;
    std::vector<Job *> large;
    std::vector<Job *> locked;
    for (Job &job : jobs) {
        if (job.dropped)
            continue;
        if (job.entry->encrypted)
            locked.push_back(&job);
        else
            (job.entry->size >= LargeEntry ? large : small).push_back(&job);
    }

    std::atomic<size_t> next {0};
    auto writeLarge = [&](ZipReader &source, bool onMainThread) {
        for (size_t i = next++; i < large.size(); i = next++)
            writePlain(source, *large[i], onMainThread);
    };
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min(cores, large.size()) - (small.empty() && !large.empty() ? 1 : 0);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helpers; ++i) {
        threads.emplace_back([&] {
            // Its own handle reads what the run opened, or nothing: an
            // archive put under that name since (the questions take their
            // time) would give other data for the entries planned. What
            // this thread leaves, the interface thread writes.
            ZipReader own;
            if (archive.exists && FileVersion::Of(o.Zip) == archive && own.open(o.Zip, ZipReader::Use::Read)
                && FileVersion::Of(o.Zip) == archive)
                writeLarge(own, false);
        });
    }
    for (Job *job : small)
        writePlain(reader, *job, true);
    writeLarge(reader, true);
    for (std::thread &t : threads)
        t.join();
    for (Job *job : locked)
        writeLocked(*job);

    for (const Job &job : jobs) {
        if (job.dropped)
            continue;
        if (job.written) {
            ++result.extracted;
        } else {
            ++result.failed;
            message += job.error + u'\n';
        }
    }
}

void Extraction::writePlain(ZipReader &source, Job &job, bool onMainThread)
{
    const ZipEntry &entry = *job.entry;
    QString readError;
    QString writeError;
    job.written = target.writeFile(job.where, FileMode(entry, defaultMode), entry.modifiedSecs,
        [&](const ExtractFolder::Sink &sink) {
            const auto piece = [&](const char *data, qint64 length) {
                if (onMainThread)
                    keepAlive();
                return sink(data, length);
            };
            return source.readEntry(entry.index, {}, piece, &readError) == ZipReader::ReadResult::Ok;
        },
        &writeError);
    if (!job.written)
        job.error = FormatString(LoadResString(MsgNotExtracted), entry.name,
                                 writeError.isEmpty() ? readError : writeError);
}

bool Extraction::askPassword()
{
    if (refused)
        return false;
    const std::optional<QString> answer =
        prompter().password(LoadResString(MsgPasswordPrompt), AppInfo::Title());
    if (!answer || answer->isEmpty()) {
        refused = true;
        return false;
    }
    password = answer->toUtf8();
    return true;
}

void Extraction::writeLocked(Job &job)
{
    const ZipEntry &entry = *job.entry;
    if (password.isEmpty() && !askPassword()) {
        job.error = FormatString(LoadResString(MsgNoPassword), entry.name);
        return;
    }
    for (;;) {
        ZipReader::ReadResult outcome = ZipReader::ReadResult::Failed;
        QString readError;
        QString writeError;
        job.written = target.writeFile(job.where, FileMode(entry, defaultMode), entry.modifiedSecs,
            [&](const ExtractFolder::Sink &sink) {
                const auto piece = [&](const char *data, qint64 length) {
                    keepAlive();
                    return sink(data, length);
                };
                outcome = reader.readEntry(entry.index, password, piece, &readError);
                return outcome == ZipReader::ReadResult::Ok;
            },
            &writeError);
        if (job.written)
            return;
        const bool passwordProblem = outcome == ZipReader::ReadResult::NeedsPassword
            || outcome == ZipReader::ReadResult::WrongPassword;
        if (passwordProblem && askPassword())
            continue;
        job.error = passwordProblem
            ? FormatString(LoadResString(MsgNoPassword), entry.name)
            : FormatString(LoadResString(MsgNotExtracted), entry.name, writeError.isEmpty() ? readError : writeError);
        return;
    }
}

} // namespace

int RunUnzip(const UnzipOptionsRecord &options, const QStringList &include, const QList<QByteArray> &includeRaw,
             const QStringList &exclude, colFile *listing, UnzipRunResult &result, QString &message,
             bool *passwordRefused)
{
    result = {};
    if (passwordRefused)
        *passwordRefused = false;
    const FileVersion opened = FileVersion::Of(options.Zip);
    ZipReader reader;
    // A listing needs the directory alone.
    if (!reader.open(options.Zip, options.nvflag ? ZipReader::Use::List : ZipReader::Use::ListAndRead)) {
        Say(message, MsgCannotOpen, options.Zip, reader.errorText());
        return UnzipNotAnArchive;
    }
    result.opened = true;

    QStringList unmatched;
    std::vector<const ZipEntry *> entries;
    if (include.isEmpty() && includeRaw.isEmpty()) {
        for (const ZipEntry &entry : reader.entries())
            entries.push_back(&entry);
    } else {
        entries = SelectEntries(reader.entries(), include, &unmatched, includeRaw);
    }
    if (!exclude.isEmpty()) {
        const std::vector<const ZipEntry *> left = SelectEntries(reader.entries(), exclude);
        std::erase_if(entries, [&](const ZipEntry *e) { return std::find(left.begin(), left.end(), e) != left.end(); });
    }
    for (const QString &name : unmatched)
        Say(message, MsgNoSuchEntry, name);

    if (options.nvflag) {
        result.entries = int(entries.size());
        if (options.nzflag)
            message += DecodeArchiveText(reader.rawComment());
        if (listing) {
            std::vector<clsFile> files = ListedFiles(entries);
            result.listed = int(files.size());
            if (listing->Count() == 0) {
                listing->AppendDistinct(std::move(files));
            } else {
                result.listed = 0;
                for (clsFile &file : files)
                    result.listed += listing->Add(std::move(file)) ? 1 : 0;
            }
        }
        return unmatched.isEmpty() ? 0 : UnzipNoSuchEntry;
    }

    Extraction extraction(options, reader, opened, result, message);
    if (!extraction.openTarget())
        return UnzipCannotWrite;
    for (const ZipEntry *entry : entries)
        extraction.plan(*entry);
    extraction.run();
    if (passwordRefused)
        *passwordRefused = extraction.passwordRefused();
    if (!unmatched.isEmpty())
        return UnzipNoSuchEntry;
    return result.failed > 0 ? UnzipSomeFailed : 0;
}

} // namespace ardl
