/*
 * Cuts a source into parts and then writes the merge script, each file through a NewFile so that
 * it appears under its name only when complete. As each part is named, its path and FileVersion
 * are collected in the output, and failed() uses them to remove exactly those files, leaving any
 * file that has since taken one of the names. The source is checked for changes only after all
 * parts are copied, and the script is written last.
 */
#include "SplitFile.h"

#include "MergeScript.h"
#include "NewFile.h"
#include "ReadOnlyFile.h"
#include "SplitLayout.h"
#include "merge/kos.h"

#include "common/core/TemporaryFile.h"
#include "common/core/modFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ardl {

namespace {

// Removes `path` while it is still the file `written` this run made: a file
// put under its name since stays.
void removeWritten(const QString &path, const FileVersion &written)
{
    if (FileVersion::OfEntry(path).isSameFile(written))
        ::unlink(QFile::encodeName(path).constData()); // ours, and of no use: a failure leaves it to the user
}

SplitFileOutput &failed(SplitFileOutput &out, int error, const QString &path, SplitFault fault = SplitFault::System)
{
    // parts and partFiles grow together in SplitFile, so index k pairs each path with its version.
    for (qsizetype k = 0; k < out.parts.size(); ++k)
        removeWritten(out.parts[k], out.partFiles[size_t(k)]);
    out.parts.clear();
    out.partFiles.clear();
    out.partSizes.clear();
    out.problem = {fault, error, path};
    return out;
}

int writePart(const ReadOnlyFile &source, qint64 offset, qint64 length, const QString &folder, const QString &target,
              bool durable, FileVersion &written)
{
    NewFile part(folder, 0666);
    if (part.error())
        return part.error();
    int error = kos_copy(source.fd(), quint64(offset), part.fd(), 0, quint64(length));
    if (!error)
        error = part.finish(target, durable);
    // The version is copied even on error. The caller then drops it, because a failed part never
    // enters the output.
    written = part.written();
    return error;
}

} // namespace

SplitFileOutput SplitFile(const QString &sourcePath, const QString &fileName, const QString &destFolder,
                          const QString &baseName, qint64 firstSize, qint64 partSize,
                          const SplitFileOptions &options)
{
    SplitFileOutput out;
    if (firstSize <= 0 || partSize <= 0)
        return failed(out, EINVAL, sourcePath);
    const ReadOnlyFile source(sourcePath);
    if (source.error())
        return failed(out, source.error(), sourcePath);

    const QString folder = AddBackslash(destFolder);
    // What runs cut short left in the destination goes first.
    if (const FileDescriptor dest(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        dest)
        SweepTemporaries(dest.get());
    out.total = source.length();
    const qint64 count = PartCount(out.total, firstSize, partSize);
    QStringList names;
    qint64 offset = 0;
    for (qint64 k = 0; k < count; ++k) {
        const QString name = PartFileName(baseName, k);
        const qint64 length = PartLength(out.total, firstSize, partSize, k);
        FileVersion written;
        const int error = writePart(source, offset, length, folder, folder + name, options.durable, written);
        if (error)
            return failed(out, error, folder + name);
        names << name;
        out.parts << folder + name;
        out.partFiles.push_back(written);
        out.partSizes.push_back(length);
        // offset advances by each part's length, so part k starts where part k-1 ended.
        offset += length;
        if (options.progress)
            options.progress(k + 1, count);
    }
    // An empty source gives a count of 0 and returns here with no parts, no script and no change
    // check.
    if (count == 0)
        return out;
    // Parts cut from a file that grew, shrank or was rewritten meanwhile
    // would rebuild something the user never had.
    if (source.changed())
        return failed(out, 0, sourcePath, SplitFault::SourceChanged);

    const QString script = folder + MergeScriptName(baseName);
    NewFile file(folder, 0777);
    int error = file.error();
    if (!error)
        error = file.write(MergeScriptText(fileName, names, out.partSizes, out.total), 0);
    if (!error)
        error = file.finish(script, options.durable);
    if (error)
        return failed(out, error, script);
    // When the folder sync fails, the script already has its name, so it is removed here. failed()
    // then removes the parts.
    if (options.durable && (error = SyncFolder(folder)) != 0) {
        removeWritten(script, file.written());
        return failed(out, error, folder);
    }
    out.script = script;
    out.scriptFile = file.written();
    return out;
}

} // namespace ardl
