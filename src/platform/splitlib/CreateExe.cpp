/*
 * Builds the self-merging program from four pieces in order: the merge program padded to its
 * reserved size, an encoded kos_record, the encoded base name and extension, and then a byte copy
 * of part 0. sumParts first reads every part once, checks its size and that it is still the file
 * SplitFile wrote, and fills the record's count, sizes and checksum. Only after that is the head
 * written through a NewFile and part 0 copied after it. Each failure fills out.problem through
 * failed() and returns at once.
 */
#include "CreateExe.h"

#include "NewFile.h"
#include "ReadOnlyFile.h"
#include "merge/kos.h"

#include "common/core/modFile.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace ardl {

namespace {

CreateExeOutput &failed(CreateExeOutput &out, SplitFault fault, int error, const QString &path)
{
    out.problem = {fault, error, path};
    return out;
}

// The merge program's bytes, padded with zeros to the room kept for it.
bool readProgram(const QString &path, QByteArray &bytes, CreateExeOutput &out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failed(out, SplitFault::System, ENOENT, path);
        return false;
    }
    // An empty program, or one larger than MergeProgramReserve, is refused, because the padding
    // below needs the reserve to be at least the file's size.
    if (file.size() <= 0 || file.size() > MergeProgramReserve) {
        failed(out, SplitFault::ProgramSize, 0, path);
        return false;
    }
    bytes = file.readAll();
    if (bytes.size() != file.size()) {
        failed(out, SplitFault::System, EIO, path);
        return false;
    }
    // The padding fixes where the record starts: always at offset MergeProgramReserve, whatever
    // the program's real length.
    bytes.resize(MergeProgramReserve, '\0');
    return true;
}

// Whether the part `k` opened is the one written, when that is known.
bool isWritten(const ReadOnlyFile &part, qint64 k, const std::vector<FileVersion> &parts)
{
    // Without recorded parts there is nothing to compare, so every part counts as written. With
    // them, a k past the end of the list fails.
    return parts.empty() || (qint64(parts.size()) > k && part.opened().isSameFile(parts[size_t(k)]));
}

// Checks that the parts have the sizes of a split of one file and sums them.
bool sumParts(const QString &folder, const QString &base, qint64 count, qint64 firstSize, qint64 partSize,
              const std::vector<FileVersion> &parts, kos_record &record, CreateExeOutput &out)
{
    qint64 sizes[2] = {0, 0};   // part 0, and all the parts
    kos_sum sum;
    kos_sum_init(&sum);
    for (qint64 k = 0; k < count; ++k) {
        const QString path = folder + PartFileName(base, k);
        const ReadOnlyFile part(path);
        // A part that failed to open skips this check and fails just below instead, because its
        // length stays -1.
        if (!part.error() && !isWritten(part, k, parts)) {
            failed(out, SplitFault::Replaced, 0, path);
            return false;
        }
        const qint64 length = part.length();
        const bool last = k == count - 1;
        const qint64 limit = k == 0 ? firstSize : partSize;
        // Example: count 3, firstSize 100 and partSize 50 accept lengths 100, 50 and anything from
        // 1 to 50. A part 1 of 49 bytes fails, since only the last part may be short.
        if (length <= 0 || length > limit || (!last && length != limit)) {
            failed(out, SplitFault::PartSize, 0, path);
            return false;
        }
        if (const int error = kos_sum_file(&sum, part.fd(), 0, quint64(length))) {
            failed(out, SplitFault::System, error, path);
            return false;
        }
        sizes[k == 0 ? 0 : 1] += length;
    }
    record.part_count = quint32(count);
    record.first_size = quint64(sizes[0]);
    record.part_size = quint64(partSize);
    record.total_size = quint64(sizes[0] + sizes[1]);
    record.checksum = kos_sum_final(&sum);
    return true;
}

} // namespace

CreateExeOutput CreateExe(const QString &mergeProgram, const QString &destFolder, const SplitName &name,
                          qint64 partCount, qint64 firstSize, qint64 partSize, bool durable,
                          const std::vector<FileVersion> &parts)
{
    CreateExeOutput out;
    const QString folder = AddBackslash(destFolder);
    const QByteArray base = QFile::encodeName(name.base);
    const QByteArray extension = QFile::encodeName(name.extension);
    // Counts above 32 bits and names longer than 0xffff encoded bytes are refused before anything
    // is read. The fault is reported on part 0's path.
    if (partCount <= 0 || partCount > 0xffffffffLL || firstSize <= 0 || partSize <= 0 || base.isEmpty()
        || base.size() > 0xffff || extension.size() > 0xffff)
        return failed(out, SplitFault::PartSize, 0, folder + PartFileName(name.base, 0));

    QByteArray program;
    if (!readProgram(mergeProgram, program, out))
        return out;
    kos_record record {};
    record.flags = name.hasDot ? KOS_FLAG_DOT : 0;
    record.base_len = quint32(base.size());
    record.ext_len = quint32(extension.size());
    if (!sumParts(folder, name.base, partCount, firstSize, partSize, parts, record, out))
        return out;

    unsigned char raw[KOS_RECORD_SIZE];
    kos_record_encode(&record, raw);
    const QByteArray head = program + QByteArray(reinterpret_cast<const char *>(raw), KOS_RECORD_SIZE) + base
                          + extension;

    const QString part0 = folder + PartFileName(name.base, 0);
    const ReadOnlyFile first(part0);
    // Part 0 is opened again for the copy, so it is checked once more against the version
    // SplitFile wrote.
    if (!first.error() && !isWritten(first, 0, parts))
        return failed(out, SplitFault::Replaced, 0, part0);
    const QString target = folder + MergeProgramName(name.base);
    NewFile file(folder, 0777);
    int error = file.error();
    if (!error)
        error = file.write(head, 0);
    if (!error)
        error = kos_copy(first.fd(), 0, file.fd(), quint64(head.size()), record.first_size);
    struct stat st {};
    // The finished size must equal the head plus part 0's length. A short copy turns into EIO
    // before the file takes its name.
    if (!error && ::fstat(file.fd(), &st) != 0)
        error = errno;
    if (!error && st.st_size != head.size() + qint64(record.first_size))
        error = EIO;
    if (!error)
        error = file.finish(target, durable);
    if (error)
        return failed(out, SplitFault::System, error, target);

    out.program = target;
    out.programFile = file.written();
    out.size = st.st_size;
    out.total = qint64(record.total_size);
    out.checksum = record.checksum;
    return out;
}

} // namespace ardl
