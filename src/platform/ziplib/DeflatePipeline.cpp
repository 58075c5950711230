/*
 * Deflates a set of files for an archive writer. prepare() visits every job on a pool of threads,
 * records its size, time and mode, and deflates its first part to choose between storing and
 * deflating. start() cuts each file still to be deflated into ChunkSize parts, queued as tasks in
 * the writer's read order. Workers deflate tasks ahead of the reader, but never more than a window
 * past the last part consumed. open(), read() and close() then hand out each file's bytes in turn:
 * stored files straight from disk, deflated ones part by part, with the parts' CRCs joined into
 * one.
 */
#include "DeflatePipeline.h"

#include "common/core/FileDescriptor.h"
#include "common/core/FileIo.h"
#include "common/core/FileRenamer.h"
#include "common/core/StringTable.h"

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace ardl {

namespace {

// The size of deflate's window. A part primed with this much of the data before it can refer back
// as if the stream had never been cut, so the parts join into one stream.
constexpr qint64 DictionarySize = 32 * 1024;
// Deflated first parts kept from prepare() for the writer, at most.
constexpr qint64 KeptBudget = qint64(256) << 20;

QString ShrankText()
{
    return LoadResString(Text::FileGotShorter);
}

// Reads exactly `length` bytes at `offset`.
bool ReadFully(int fd, unsigned char *buffer, qint64 length, qint64 offset, QString *error)
{
    // A count below `length` without an error means the file ended sooner than its size said, so
    // it shrank since it was measured.
    qint64 got = 0;
    if (const int failed = ReadUpToAt(fd, reinterpret_cast<char *>(buffer), length, offset, got)) {
        *error = ErrorText(failed);
        return false;
    }
    if (got < length) {
        *error = ShrankText();
        return false;
    }
    return true;
}

// One deflate state per thread, kept from part to part: setting one up
// costs more than deflating a small file.
class Deflater {
public:
    // m_level is non-negative only while m_z holds an initialised stream.
    ~Deflater()
    {
        if (m_level >= 0)
            deflateEnd(&m_z);
    }
    // The same level reuses the stream through deflateReset. Another level ends it and starts a
    // raw deflate stream (negative window bits: no zlib header or trailer). After a failed init
    // m_level is -1 and null is returned, so the next call tries again.
    z_stream *start(int level)
    {
        if (m_level == level) {
            deflateReset(&m_z);
            return &m_z;
        }
        if (m_level >= 0)
            deflateEnd(&m_z);
        m_z = z_stream {};
        m_level = deflateInit2(&m_z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK ? level : -1;
        return m_level >= 0 ? &m_z : nullptr;
    }

private:
    z_stream m_z {};
    int m_level = -1;
};

// Deflates `length` bytes of the file at `offset`, primed with the bytes
// before them; the last part finishes the stream, the others end on a byte
// boundary with an empty stored block so that the next part can follow.
bool DeflatePart(int fd, int level, qint64 offset, qint64 length, bool last, Bytes &out, uLong &crc,
                 QString *error)
{
    // Each thread keeps its own stream and input buffer. The buffer grows to the largest
    // dictionary plus part it has read and is reused after that.
    thread_local Deflater deflater;
    thread_local Bytes in;
    // Offset 0 gets no priming. A part at 1 MiB reads 32 KiB more, starting 32 KiB earlier, and
    // uses those bytes as its dictionary.
    const qint64 dictionary = std::min(offset, DictionarySize);
    in.resize(size_t(dictionary + length));
    if (!ReadFully(fd, in.data(), qint64(in.size()), offset - dictionary, error))
        return false;
    unsigned char *data = in.data() + dictionary;
    // The CRC covers only the part's own bytes, not the dictionary. readDeflated joins the CRCs in
    // order with crc32_combine.
    crc = crc32(0L, data, uInt(length));

    z_stream *z = deflater.start(level);
    if (!z) {
        *error = LoadResString(Text::OutOfMemory);
        return false;
    }
    if (dictionary > 0)
        deflateSetDictionary(z, in.data(), uInt(dictionary));
    // A first guess with some room for the flush. The loop below doubles it if deflate still runs
    // short.
    out.resize(size_t(deflateBound(z, uLong(length)) + 64));
    z->next_in = data;
    z->avail_in = uInt(length);
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        z->next_out = out.data() + z->total_out;
        z->avail_out = uInt(out.size() - z->total_out);
        const int rc = deflate(z, flush);
        // Z_FINISH is done at Z_STREAM_END. A sync flush is done once all input is taken and
        // deflate left output space unused; with no space left, more flush output may still be
        // pending.
        if (rc == Z_STREAM_END || (rc == Z_OK && z->avail_in == 0 && z->avail_out > 0 && !last))
            break;
        // Z_BUF_ERROR only means no progress was possible for lack of room, so it takes the same
        // path as running short.
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            *error = LoadResString(Text::CompressionFailed);
            return false;
        }
        // total_out keeps the count already written, so next_out resumes after it in the larger
        // buffer.
        out.resize(out.size() * 2);
    }
    out.resize(z->total_out);
    // Kept first parts and queued parts then hold only their own bytes in memory.
    out.shrink_to_fit();
    return true;
}

// Opens a file to be read without waiting: opening a named pipe (a FIFO)
// waits until some program writes into it, which may be never. Reads of a
// regular file are the same either way; anything else is refused once it is
// open.
FileDescriptor OpenToRead(const QByteArray &path)
{
    return FileDescriptor(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
}

} // namespace

struct DeflatePipeline::Job {
    QString path;
    QByteArray nativePath;
    int level = 0;
    bool failed = false;
    QString error;
    // True until prepareJob finds that deflating pays.
    bool stored = true;
    qint64 size = 0;
    qint64 modifiedSecs = 0;
    quint32 mode = 0;
    // The first part as prepare() deflated it, while the budget allowed.
    Bytes firstOut;
    uLong firstCrc = 0;
    bool firstKept = false;
    // firstTask and taskCount locate the job's parts in m_tasks. They are set only for jobs that
    // start() queues.
    size_t firstTask = 0;
    size_t taskCount = 0;
    // Reading.
    FileDescriptor file;
    qint64 position = 0;
    size_t current = 0;       // part being read
    // Byte offset within the output of the current part.
    size_t outPosition = 0;
    uLong crc = 0;
    qint64 compressedSize = 0;
};

struct DeflatePipeline::Task {
    // The state moves Pending, then Running, then Done, and changes only under m_mutex. Either a
    // worker or the reader may run a task.
    enum State { Pending, Running, Done };
    Job *job = nullptr;
    qint64 offset = 0;
    qint64 length = 0;
    bool last = false;
    State state = Pending;
    Bytes out;
    uLong crc = 0;
    bool failed = false;
    QString error;
};

// A count of zero or less uses the hardware thread count, and at least 1 when that is unknown.
DeflatePipeline::DeflatePipeline(int threads)
    : m_threads(threads > 0 ? threads : std::max(1, int(std::thread::hardware_concurrency())))
{
}

DeflatePipeline::~DeflatePipeline()
{
    stop();
}

int DeflatePipeline::addJob(const QString &path, int level)
{
    auto job = std::make_unique<Job>();
    job->path = path;
    job->nativePath = path.toLocal8Bit();
    job->level = std::clamp(level, 0, 9);
    m_jobs.push_back(std::move(job));
    // The returned index identifies the job in every other call.
    return int(m_jobs.size()) - 1;
}

void DeflatePipeline::prepareJob(Job &job)
{
    const FileDescriptor file = OpenToRead(job.nativePath);
    struct stat st {};
    if (!file || ::fstat(file.get(), &st) != 0) {
        job.failed = true;
        // Without a descriptor or its stat, errno names the failure.
        job.error = ErrorText(errno);
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        job.failed = true;
        job.error = LoadResString(S_ISDIR(st.st_mode) ? Text::SourceIsFolder : Text::SourceNotRegularFile);
        return;
    }
    job.size = qint64(st.st_size);
    job.modifiedSecs = qint64(st.st_mtim.tv_sec);
    job.mode = quint32(st.st_mode);
    // Level 0 and empty files are stored without a trial.
    job.stored = job.level == 0 || job.size == 0;
    if (job.stored)
        return;

    // A file of at most ChunkSize is deflated here as its only and last part, which finishes its
    // stream.
    const qint64 length = std::min(job.size, ChunkSize);
    Bytes out;
    uLong crc = 0;
    if (!DeflatePart(file.get(), job.level, 0, length, length == job.size, out, crc, &job.error)) {
        job.failed = true;
        return;
    }
    // Deflate pays only when the data shrinks; otherwise the file is stored.
    job.stored = qint64(out.size()) >= length;
    if (job.stored)
        return;
    // Small files are then done; a large one gives its first part again.
    if (m_keptBytes.fetch_add(qint64(out.size())) + qint64(out.size()) <= KeptBudget) {
        job.firstOut = std::move(out);
        job.firstCrc = crc;
        job.firstKept = true;
    }
}

void DeflatePipeline::prepare()
{
    std::atomic<size_t> next {0};
    // Each thread claims the next job index from the atomic counter until none are left.
    auto work = [&] {
        for (size_t i = next++; i < m_jobs.size(); i = next++)
            prepareJob(*m_jobs[i]);
    };
    // The calling thread works too, hence one fewer helper. With no jobs this is negative and no
    // helper starts.
    const int helpers = std::min<int>(m_threads, int(m_jobs.size())) - 1;
    std::vector<std::thread> threads;
    for (int i = 0; i < helpers; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread &t : threads)
        t.join();
}

bool DeflatePipeline::failed(int job) const { return m_jobs[size_t(job)]->failed; }
QString DeflatePipeline::error(int job) const { return m_jobs[size_t(job)]->error; }
bool DeflatePipeline::stored(int job) const { return m_jobs[size_t(job)]->stored; }
qint64 DeflatePipeline::size(int job) const { return m_jobs[size_t(job)]->size; }
qint64 DeflatePipeline::modifiedSecs(int job) const { return m_jobs[size_t(job)]->modifiedSecs; }
quint32 DeflatePipeline::mode(int job) const { return m_jobs[size_t(job)]->mode; }
quint32 DeflatePipeline::crc(int job) const { return quint32(m_jobs[size_t(job)]->crc); }
qint64 DeflatePipeline::compressedSize(int job) const { return m_jobs[size_t(job)]->compressedSize; }

void DeflatePipeline::start(const std::vector<int> &readOrder)
{
    for (int jobIndex : readOrder) {
        Job &job = *m_jobs[size_t(jobIndex)];
        if (job.failed || job.stored)
            continue;
        job.firstTask = m_tasks.size();
        // Rounds up: a file of two and a half chunks gives 3 tasks, the last one half a chunk
        // long.
        job.taskCount = size_t((job.size + ChunkSize - 1) / ChunkSize);
        for (size_t k = 0; k < job.taskCount; ++k) {
            auto task = std::make_unique<Task>();
            task->job = &job;
            task->offset = qint64(k) * ChunkSize;
            task->length = std::min(ChunkSize, job.size - task->offset);
            task->last = k + 1 == job.taskCount;
            // The kept first part is already Done, so workers skip it.
            if (k == 0 && job.firstKept) {
                task->out = std::move(job.firstOut);
                task->crc = job.firstCrc;
                task->state = Task::Done;
            }
            m_tasks.push_back(std::move(task));
        }
    }
    // With 4 threads, workers may run at most 10 tasks past the last part consumed. This bounds
    // the deflated output held in memory.
    m_window = size_t(2 * m_threads + 2);
    if (m_tasks.empty())
        return;
    for (int i = 0; i < m_threads; ++i)
        m_workers.emplace_back([this] { workerLoop(); });
}

// Each task opens its own descriptor, so parts of one file are read concurrently at their own
// offsets.
void DeflatePipeline::runTask(Task &task)
{
    const FileDescriptor file = OpenToRead(task.job->nativePath);
    if (!file) {
        task.failed = true;
        task.error = ErrorText(errno);
        return;
    }
    task.failed = !DeflatePart(file.get(), task.job->level, task.offset, task.length, task.last, task.out,
                               task.crc, &task.error);
}

void DeflatePipeline::workerLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_workAvailable.wait(lock, [this] {
            // A task beyond the window waits until readDeflated advances m_consumed.
            return m_stopping || (m_nextTask < m_tasks.size() && m_nextTask < m_consumed + m_window);
        });
        if (m_stopping)
            return;
        Task &task = *m_tasks[m_nextTask++];
        // The reader may already have taken this task in waitForTask; the index still moves on
        // past it.
        if (task.state != Task::Pending)
            continue;
        task.state = Task::Running;
        // Deflating runs unlocked so other workers and the reader can proceed.
        lock.unlock();
        runTask(task);
        lock.lock();
        task.state = Task::Done;
        m_taskDone.notify_all();
    }
}

bool DeflatePipeline::waitForTask(int taskIndex, QString *error)
{
    Task &task = *m_tasks[size_t(taskIndex)];
    std::unique_lock lock(m_mutex);
    while (task.state != Task::Done) {
        // A Pending task has not been claimed by any worker, so the reader runs it now rather than
        // wait. A worker that reaches it later skips it.
        if (task.state == Task::Pending) {
            // The workers have not come to it: do it here rather than wait.
            task.state = Task::Running;
            lock.unlock();
            runTask(task);
            lock.lock();
            task.state = Task::Done;
            break;
        }
        m_taskDone.wait(lock);
    }
    if (task.failed)
        *error = task.error;
    return !task.failed;
}

bool DeflatePipeline::open(int jobIndex, QString *error)
{
    Job &job = *m_jobs[size_t(jobIndex)];
    job.current = 0;
    job.outPosition = 0;
    job.position = 0;
    // The CRC of no data, the base that readDeflated combines onto.
    job.crc = crc32(0L, Z_NULL, 0);
    job.compressedSize = 0;
    // Deflated jobs need no descriptor here, because their tasks open the file themselves.
    if (!job.stored)
        return true;
    job.file = OpenToRead(job.nativePath);
    if (!job.file) {
        *error = ErrorText(errno);
        return false;
    }
    return true;
}

qint64 DeflatePipeline::read(int jobIndex, char *buffer, qint64 max, QString *error)
{
    Job &job = *m_jobs[size_t(jobIndex)];
    return job.stored ? readStored(job, buffer, max, error) : readDeflated(job, buffer, max, error);
}

qint64 DeflatePipeline::readStored(Job &job, char *buffer, qint64 max, QString *error)
{
    // The size from prepare bounds the read: bytes the file gained since then are not read.
    const qint64 wanted = std::min(max, job.size - job.position);
    if (wanted <= 0)
        return 0;
    for (;;) {
        const ssize_t n = ::read(job.file.get(), buffer, size_t(wanted));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = ErrorText(errno);
            return -1;
        }
        // End of file before that size means the file shrank.
        if (n == 0) {
            *error = ShrankText();
            return -1;
        }
        job.position += n;
        return n;
    }
}

qint64 DeflatePipeline::readDeflated(Job &job, char *buffer, qint64 max, QString *error)
{
    qint64 copied = 0;
    while (copied < max && job.current < job.taskCount) {
        const size_t taskIndex = job.firstTask + job.current;
        if (!waitForTask(int(taskIndex), error))
            return -1;
        Task &task = *m_tasks[taskIndex];
        const size_t n = std::min(size_t(max - copied), task.out.size() - job.outPosition);
        std::memcpy(buffer + copied, task.out.data() + job.outPosition, n);
        copied += qint64(n);
        job.outPosition += n;
        // When a part is copied out in full, its CRC joins the job's using the part's input
        // length. Its buffer is freed, and m_consumed moves the window so one waiting worker may
        // take the next task.
        if (job.outPosition == task.out.size()) {
            job.crc = crc32_combine(job.crc, task.crc, z_off_t(task.length));
            job.compressedSize += qint64(task.out.size());
            Bytes().swap(task.out);
            ++job.current;
            job.outPosition = 0;
            std::lock_guard lock(m_mutex);
            m_consumed = std::max(m_consumed, taskIndex + 1);
            m_workAvailable.notify_one();
        }
    }
    return copied;
}

void DeflatePipeline::close(int jobIndex)
{
    m_jobs[size_t(jobIndex)]->file.reset();
}

void DeflatePipeline::stop()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so a worker between its check and its wait cannot miss it. Workers
        // leave any tasks not yet run; waitForTask can still run those itself.
        m_stopping = true;
    }
    m_workAvailable.notify_all();
    for (std::thread &t : m_workers)
        t.join();
    // Cleared so that a later call, such as the one from the destructor, joins nothing twice.
    m_workers.clear();
}

} // namespace ardl
