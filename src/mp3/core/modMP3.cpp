/*
 * Reads and writes the fixed-size ID3 tag block at the end of a file through POSIX descriptors.
 * Both directions open the file, then locateTag runs fstat on that descriptor to record device and
 * inode, rejects non-regular or too-short files and computes the tag offset. Reading fills the tag
 * from those bytes. Writing first checks the file identity and that a tag header is already
 * present, then overwrites it. Faults travel in TagIoResult, which TagFaultText turns into
 * messages.
 */
#include "modMP3.h"

#include "common/core/FileDescriptor.h"
#include "common/core/FileIo.h"
#include "common/core/FileRenamer.h"
#include "common/core/StringTable.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ardl {

namespace {

// Opens the file, never waiting on a pipe or device put in place of it.
FileDescriptor openTagFile(const QString &fileName, int flags, int &error)
{
    // O_NONBLOCK keeps open from blocking on a FIFO; O_CLOEXEC and O_NOCTTY keep the descriptor
    // out of child processes and stop it from becoming a controlling terminal.
    FileDescriptor file(::open(QFile::encodeName(fileName).constData(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    error = file ? 0 : errno;
    return file;
}

TagIoResult systemFault(int error)
{
    return {TagFault::System, error, {}};
}

// Finds where the tag of the file just opened would start.
TagIoResult locateTag(const FileDescriptor &file, int openError, off_t &tagOffset)
{
    if (!file)
        return systemFault(openError);
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        return systemFault(errno);
    TagIoResult located;
    located.file = {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
    if (!S_ISREG(st.st_mode))
        located.fault = TagFault::NotRegular;
    else if (st.st_size < off_t(ID3Tag::Size))
        located.fault = TagFault::TooShort;
    // A file of exactly ID3Tag::Size bytes gives offset 0.
    tagOffset = st.st_size - off_t(ID3Tag::Size);
    return located;
}

} // namespace

QString TagFaultText(const TagIoResult &result)
{
    switch (result.fault) {
    case TagFault::None: return QString();
    case TagFault::System: return ErrorText(result.error);
    case TagFault::NotRegular: return LoadResString(Text::TagNotRegularFile);
    case TagFault::TooShort: return LoadResString(Text::TagFileTooShort);
    case TagFault::NoTag: return LoadResString(Text::TagMissing);
    case TagFault::Replaced: return LoadResString(Text::TagFileReplaced);
    }
    return QString();
}

TagIoResult ReadID3Tag(const QString &fileName, ID3Tag &tag)
{
    int openError = 0;
    const FileDescriptor file = openTagFile(fileName, O_RDONLY, openError);
    off_t offset = 0;
    TagIoResult result = locateTag(file, openError, offset);
    if (!result)
        return result;
    ID3Tag::Bytes bytes;
    if (const int error = ReadAllAt(file.get(), bytes.data(), qint64(bytes.size()), offset))
        return systemFault(error);
    tag = ID3Tag::FromBytes(bytes);
    if (!tag.HasHeader())
        result.fault = TagFault::NoTag;
    return result;
}

TagIoResult WriteID3Tag(const QString &fileName, ID3Tag &tag, const TagFileId *expected)
{
    tag.SetHeader();
    int openError = 0;
    FileDescriptor file = openTagFile(fileName, O_RDWR, openError);
    off_t offset = 0;
    TagIoResult result = locateTag(file, openError, offset);
    // A file whose device or inode no longer matches the loaded one counts as replaced, even
    // though the name is the same.
    if (result && expected && result.file != *expected)
        result.fault = TagFault::Replaced;
    if (!result)
        return result;
    // The check and the write go through one open file, so nothing can put
    // another file under the name between them.
    ID3Tag present;
    // Only the header bytes are read, which is enough to see whether a tag is there to overwrite;
    // a file without one is not written.
    if (const int error = ReadAllAt(file.get(), present.Header.data(), qint64(present.Header.size()), offset))
        return systemFault(error);
    if (!present.HasHeader()) {
        result.fault = TagFault::NoTag;
        return result;
    }
    const ID3Tag::Bytes bytes = tag.ToBytes();
    int error = WriteAllAt(file.get(), bytes.data(), qint64(bytes.size()), offset);
    // close can report a deferred write error, so its error is kept when the write itself
    // succeeded.
    const int closeError = file.close();
    if (error == 0)
        error = closeError;
    if (error != 0)
        return systemFault(error);
    return result;
}

} // namespace ardl
