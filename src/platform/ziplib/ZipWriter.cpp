/*
 * Gathers changes to one zip archive in libzip and writes them all when commit() calls zip_close.
 * open() first reads the archive's directory on its own and refuses it when it has data in front,
 * was swapped between the two reads, or libzip sees it differently. add() registers one Source per
 * file as a libzip function source, backed by a DeflatePipeline job. commit() lets the pipeline
 * prepare each job, drops files that failed, gives libzip each file's method, mode, encryption and
 * times, then starts the workers in archive order while zip_close pulls the bytes through
 * Source::callback. Sources borrow the writer's pipeline and keep-alive, so open() drops the
 * libzip handle before it clears them.
 */
#include "ZipWriter.h"

#include "ArchiveDirectory.h"
#include "ArchiveFile.h"
#include "DeflatePipeline.h"
#include "ZipLibrary.h"
#include "ZipListing.h"

#include "common/core/FileDescriptor.h"
#include "common/core/FileRenamer.h"
#include "common/core/FileVersion.h"
#include "common/core/StringTable.h"
#include "common/core/modString.h"

#include <zip.h>

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace ardl {

namespace {

constexpr int MsgDamaged = Text::ArchiveDamaged;
constexpr int MsgDataInFront = Text::ArchiveDataInFront;

constexpr zip_uint16_t ExtendedTimestampId = 0x5455;
// Extra fields that hold a file's times: the extended timestamp, the NTFS
// times and the older Unix times.
constexpr zip_uint16_t TimeFieldIds[] = {ExtendedTimestampId, 0x000A, 0x5855};

} // namespace

// One queued file: the libzip source that reads it through the pipeline.
struct ZipWriter::Source {
    explicit Source(const AddRequest &request)
        : request(request)
    {
        zip_error_init(&error);
    }
    // Borrowed from the writer; job stays -1 until add() has a libzip entry for the file.
    DeflatePipeline *pipeline = nullptr;
    KeepAlive *keepAlive = nullptr;
    int job = -1;
    // The libzip entry index; leaveOut() sets it back to -1.
    zip_int64_t index = -1;
    AddRequest request;
    // Set by settle(); until then ZIP_SOURCE_STAT answers with a stat that marks no field valid.
    bool prepared = false;
    // CRC and compressed size of a deflated file are only known once READ has returned 0, so STAT
    // reports them only after that.
    bool readToEnd = false;
    bool written = false;
    zip_error_t error;
    QString reason; // why reading the file failed during the write

    ~Source() { zip_error_fini(&error); }
    static zip_int64_t callback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command);
    // Stores EIO for ZIP_SOURCE_ERROR, and keeps the text so that commit() can name the file
    // instead of libzip's general read error.
    zip_int64_t fail(const QString &text)
    {
        zip_error_set(&error, ZIP_ER_READ, EIO);
        reason = text;
        return -1;
    }
};

zip_int64_t ZipWriter::Source::callback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *s = static_cast<Source *>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN: {
        // Cleared on every open, so a reopened source reports no CRC from an earlier read.
        s->readToEnd = false;
        QString why;
        if (!s->pipeline->open(s->job, &why))
            return s->fail(why);
        return 0;
    }
    case ZIP_SOURCE_READ: {
        (*s->keepAlive)();
        QString why;
        const qint64 n = s->pipeline->read(s->job, static_cast<char *>(data),
                                           qint64(std::min<zip_uint64_t>(length, zip_uint64_t(1) << 30)), &why);
        if (n < 0)
            return s->fail(why);
        if (n == 0)
            s->readToEnd = true;
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        s->pipeline->close(s->job);
        return 0;
    case ZIP_SOURCE_STAT: {
        auto *st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &s->error);
        if (!st)
            return -1;
        zip_stat_init(st);
        if (!s->prepared)
            return sizeof(*st);
        const bool stored = s->pipeline->stored(s->job);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME | ZIP_STAT_COMP_METHOD;
        st->size = zip_uint64_t(s->pipeline->size(s->job));
        st->mtime = time_t(s->pipeline->modifiedSecs(s->job));
        // A source whose stat names deflate is taken by libzip as already compressed, so the
        // pipeline's output is copied and not deflated again.
        st->comp_method = stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        if (!stored && s->readToEnd) {
            st->valid |= ZIP_STAT_CRC | ZIP_STAT_COMP_SIZE;
            st->crc = s->pipeline->crc(s->job);
            st->comp_size = zip_uint64_t(s->pipeline->compressedSize(s->job));
        }
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->error, data, length);
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // Only these commands are announced; any other reaches the default case and fails with
        // ZIP_ER_OPNOTSUPP.
        return SourceCommands(
            {ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE});
    default:
        zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

ZipWriter::ZipWriter(int threads)
    : m_threads(threads)
    , m_pipeline(std::make_unique<DeflatePipeline>(threads))
{
}

ZipWriter::~ZipWriter()
{
    discard();
}

bool ZipWriter::open(const QString &path, bool startEmpty)
{
    // The old handle goes before the sources are cleared, so libzip never calls back into a Source
    // that is already freed.
    discard();
    m_sources.clear();
    m_failures.clear();
    m_entries.clear();
    // A new pipeline, so no job of an earlier session is run.
    m_pipeline = std::make_unique<DeflatePipeline>(m_threads);
    m_startEmpty = startEmpty;
    m_otherChanges = false;
    m_dataInFront = 0;
    // The archive as it is, read before libzip opens it, so that what a
    // change would lose is refused first.
    ArchiveDirectory directory;
    FileVersion before;
    if (!startEmpty) {
        // Not held up by a named pipe (see ZipReader::open).
        FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        // A missing file is allowed: libzip creates it with ZIP_CREATE.
        if (!fd && errno != ENOENT) {
            m_error = ErrorText(errno);
            return false;
        }
        if (fd) {
            struct stat st {};
            if (::fstat(fd.get(), &st) == 0)
                before = FileVersion::Of(st);
            // Entries that share their data would be copied out for each.
            if (!directory.read(fd.get())) {
                m_error = directory.errorText();
                return false;
            }
            // libzip writes an archive from its first entry on: data in
            // front of it (a self-extracting program) would be lost.
            if (directory.dataInFront() > 0) {
                m_dataInFront = directory.dataInFront();
                m_error = FormatString(LoadResString(MsgDataInFront), m_dataInFront);
                return false;
            }
        }
    }
    if (const QString why = LoadZipLibrary(); !why.isEmpty()) {
        m_error = why;
        return false;
    }
    zip_error_t error;
    zip_error_init(&error);
    // With startEmpty, ZIP_TRUNCATE drops the old entries; nothing on disk changes until
    // zip_close.
    m_za = OpenArchiveFile(path, ZIP_CREATE | (startEmpty ? ZIP_TRUNCATE : 0), &error);
    if (!m_za) {
        m_error = ZipErrorText(&error);
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    if (!startEmpty) {
        // The entries are known by their place in the directory: libzip
        // must have read the very file that was listed, and read it as
        // listed.
        if (FileVersion::Of(path) != before) {
            discard();
            m_error = ZipErrorText(ZIP_ER_CHANGED);
            return false;
        }
        if (!DirectoryAgrees(m_za, directory.entries())) {
            discard();
            m_error = LoadResString(MsgDamaged);
            return false;
        }
        // Only filled when the old entries are kept; with startEmpty entries() stays empty.
        m_entries = directory.takeEntries();
    }
    return true;
}

QByteArray ZipWriter::rawComment() const
{
    if (!m_za)
        return {};
    int length = 0;
    // ZIP_FL_UNCHANGED gives the comment as stored on disk, even after setComment();
    // ZIP_FL_ENC_RAW leaves its bytes unconverted.
    const char *text = zip_get_archive_comment(m_za, &length, ZIP_FL_ENC_RAW | ZIP_FL_UNCHANGED);
    return text ? QByteArray(text, length) : QByteArray();
}

int ZipWriter::add(const AddRequest &request)
{
    if (!m_za)
        return -1;
    auto source = std::make_unique<Source>(request);
    source->pipeline = m_pipeline.get();
    source->keepAlive = &m_keepAlive;
    zip_error_t error;
    zip_error_init(&error);
    // Source::callback reaches the Source through this pointer, which stays valid because
    // m_sources owns it until the next open().
    zip_source_t *zs = zip_source_function_create(&Source::callback, source.get(), &error);
    if (!zs) {
        m_error = ZipErrorText(&error);
        zip_error_fini(&error);
        return -1;
    }
    zip_error_fini(&error);
    if (request.replaceIndex >= 0) {
        if (zip_file_replace(m_za, zip_uint64_t(request.replaceIndex), zs, 0) < 0) {
            m_error = ArchiveErrorText(m_za);
            // libzip takes ownership of a source only when add or replace succeeds, so here it
            // must be freed.
            zip_source_free(zs);
            return -1;
        }
        source->index = request.replaceIndex;
    } else {
        source->index = zip_file_add(m_za, request.entryName.toUtf8().constData(), zs, ZIP_FL_ENC_UTF_8);
        if (source->index < 0) {
            m_error = ArchiveErrorText(m_za);
            zip_source_free(zs);
            return -1;
        }
    }
    // The job is made only once libzip has accepted the entry, so a refused file never gets a job
    // and its number is never returned.
    source->job = m_pipeline->addJob(request.localPath, request.level);
    m_sources.push_back(std::move(source));
    return int(m_sources.size()) - 1;
}

bool ZipWriter::remove(qint64 index)
{
    if (!m_za || zip_delete(m_za, zip_uint64_t(index)) < 0) {
        m_error = m_za ? ArchiveErrorText(m_za) : QString();
        return false;
    }
    m_otherChanges = true;
    return true;
}

bool ZipWriter::setComment(const QByteArray &comment)
{
    if (!m_za)
        return false;
    // The archive comment length is a 16-bit field: 65535 bytes pass, 65536 are refused.
    if (comment.size() > 0xFFFF) {
        m_error = LoadResString(Text::ZipCommentTooLong);
        return false;
    }
    if (zip_set_archive_comment(m_za, comment.constData(), zip_uint16_t(comment.size())) < 0) {
        m_error = ArchiveErrorText(m_za);
        return false;
    }
    m_otherChanges = true;
    return true;
}

void ZipWriter::leaveOut(Source &source)
{
    m_failures.push_back({source.request.localPath, m_pipeline->error(source.job)});
    // A replaced entry goes back to its old data, and a new one is deleted, so the archive holds
    // no entry for the unreadable file.
    if (source.request.replaceIndex >= 0)
        zip_unchange(m_za, zip_uint64_t(source.index));
    else
        zip_delete(m_za, zip_uint64_t(source.index));
    source.index = -1;
}

// Gives libzip what it needs to know of a prepared file before it writes it.
bool ZipWriter::settle(Source &source)
{
    const zip_uint64_t index = zip_uint64_t(source.index);
    const int job = source.job;
    const bool stored = m_pipeline->stored(job);
    // Set first so that STAT, asked as libzip writes, reports what this step tells libzip.
    source.prepared = true;
    if (zip_set_file_compression(m_za, index, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 zip_uint32_t(stored ? 0 : source.request.level))
        < 0)
        return false;
    // The Unix mode goes in the upper half of the external attributes: 0100644 (0x81A4) becomes
    // 0x81A40000.
    const zip_uint32_t mode = m_pipeline->mode(job) & 0xFFFF;
    if (zip_file_set_external_attributes(m_za, index, 0, ZIP_OPSYS_UNIX, mode << 16) < 0)
        return false;
    // A replaced entry would keep its encryption too, and want a password
    // the run does not have: the new data is encrypted as this run says.
    if (!source.request.password.isEmpty()
            ? zip_file_set_encryption(m_za, index, ZIP_EM_TRAD_PKWARE, source.request.password.constData()) < 0
            : source.request.replaceIndex >= 0 && zip_file_set_encryption(m_za, index, ZIP_EM_NONE, nullptr) < 0)
        return false;
    // A replaced entry keeps its extra fields: the times they hold are those
    // of the file it held before, and readers take them over the DOS time.
    if (source.request.replaceIndex >= 0) {
        for (const zip_uint16_t id : TimeFieldIds) {
            if (zip_file_extra_fields_count_by_id(m_za, index, id, ZIP_FL_LOCAL | ZIP_FL_CENTRAL) > 0
                && zip_file_extra_field_delete_by_id(m_za, index, id, ZIP_EXTRA_FIELD_ALL,
                                                     ZIP_FL_LOCAL | ZIP_FL_CENTRAL)
                       < 0)
                return false;
        }
    }
    if (source.request.extendedTime) {
        const quint32 secs = quint32(m_pipeline->modifiedSecs(job));
        // A flag byte of 1 (modification time only) and then the seconds, lowest byte first:
        // 0x12345678 gives 1, 0x78, 0x56, 0x34, 0x12.
        const zip_uint8_t field[5] = {1, zip_uint8_t(secs), zip_uint8_t(secs >> 8), zip_uint8_t(secs >> 16),
                                      zip_uint8_t(secs >> 24)};
        if (zip_file_extra_field_set(m_za, index, ExtendedTimestampId, ZIP_EXTRA_FIELD_NEW, field, sizeof field,
                                     ZIP_FL_LOCAL | ZIP_FL_CENTRAL)
            < 0)
            return false;
    }
    return true;
}

bool ZipWriter::commit()
{
    if (!m_za)
        return false;
    // Must come before failed() and settle(), which read each job's outcome, method, mode and
    // time.
    m_pipeline->prepare();
    std::vector<Source *> order;
    for (auto &source : m_sources) {
        if (m_pipeline->failed(source->job)) {
            leaveOut(*source);
            continue;
        }
        if (!settle(*source)) {
            m_error = ArchiveErrorText(m_za);
            discard();
            return false;
        }
        order.push_back(source.get());
    }
    if (m_startEmpty && order.empty() && !m_otherChanges) {
        // Nothing to put in its place: the old archive stays.
        discard();
        return true;
    }
    // libzip writes the entries in archive order; the workers follow it.
    std::sort(order.begin(), order.end(), [](const Source *a, const Source *b) { return a->index < b->index; });
    std::vector<int> jobs;
    for (const Source *source : order)
        jobs.push_back(source->job);
    // The workers start only now, after every failed job has been left out and every job that
    // remains has been settled.
    m_pipeline->start(jobs);

    // The file data is read here: zip_close pulls every source through Source::callback.
    if (zip_close(m_za) < 0) {
        m_error = ArchiveErrorText(m_za);
        for (const auto &source : m_sources) {
            // The last file with a read failure gives the message in place of libzip's.
            if (!source->reason.isEmpty())
                m_error = source->request.localPath + QStringLiteral(": ") + source->reason;
        }
        discard();
        return false;
    }
    // zip_close freed the handle on success, so it must not reach zip_discard.
    m_za = nullptr;
    m_pipeline->stop();
    for (Source *source : order)
        source->written = true;
    return true;
}

bool ZipWriter::added(int number) const
{
    // False for a number never returned by add(), and for any file until a commit has written it.
    return number >= 0 && size_t(number) < m_sources.size() && m_sources[size_t(number)]->written;
}

void ZipWriter::discard()
{
    if (m_za)
        zip_discard(m_za);
    m_za = nullptr;
    m_pipeline->stop();
}

} // namespace ardl
