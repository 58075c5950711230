#include "ZipReader.h"

#include "ArchiveDirectory.h"
#include "ZipLibrary.h"
#include "ZipListing.h"

#include "common/core/FileDescriptor.h"
#include "common/core/FileRenamer.h"
#include "common/core/StringTable.h"
#include "common/core/modString.h"

#include <zip.h>

#include <QFile>

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

namespace ardl {

namespace {

constexpr zip_uint64_t ReadBufferSize = 256 * 1024;
constexpr int MsgLongerThanListed = Text::ZipDataLongerThanListed;
constexpr int MsgDamaged = Text::ArchiveDamaged;
constexpr int MsgShorterThanListed = Text::ZipDataShorterThanListed;

// Errors of data that does not decode as it claims.
bool IsDataError(int zipCode)
{
    switch (zipCode) {
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
        return true;
    default:
        return false;
    }
}

} // namespace

ZipReader::ZipReader() = default;

ZipReader::~ZipReader()
{
    close();
}

bool ZipReader::open(const QString &path, Use use)
{
    close();
    // A named pipe without a writer would hold a plain open forever; the
    // flag does nothing to a regular file, and anything else is refused.
    FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        m_error = ErrorText(errno);
        return false;
    }
    ArchiveDirectory directory;
    if (!directory.read(fd.get(), use != Use::Read)) {
        m_error = directory.errorText();
        return false;
    }
    m_entries = directory.takeEntries();
    m_comment = directory.rawComment();
    if (use == Use::List)
        return true;
    if (const QString why = LoadZipLibrary(); !why.isEmpty()) {
        m_error = why;
        close();
        return false;
    }
    FILE *file = ::fdopen(fd.get(), "rb");
    if (!file) {
        m_error = ErrorText(errno);
        close();
        return false;
    }
    fd.release(); // the stream holds it now
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_filep_create(file, zip_uint64_t(directory.start()), -1, &error);
    if (!source) {
        ::fclose(file); // read only: nothing to lose
    } else {
        m_za = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (!m_za)
            zip_source_free(source); // closes the stream
    }
    if (!m_za) {
        m_error = ZipErrorText(&error);
        close();
    } else if (use == Use::ListAndRead && !DirectoryAgrees(m_za, m_entries)) {
        // Entries are read by their place in the directory listed.
        m_error = LoadResString(MsgDamaged);
        close();
    }
    zip_error_fini(&error);
    return m_za != nullptr;
}

void ZipReader::close()
{
    if (m_za)
        zip_discard(m_za);
    m_za = nullptr;
    m_entries.clear();
    m_comment.clear();
}

bool ZipReader::isEncrypted(qint64 index) const
{
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), index,
                                     [](const ZipEntry &e, qint64 i) { return e.index < i; });
    return it != m_entries.end() && it->index == index && it->encrypted;
}

ZipReader::ReadResult ZipReader::readEntry(qint64 index, const QByteArray &password, const Sink &sink, QString *error)
{
    if (!m_za || index < 0)
        return ReadResult::Failed;
    zip_error_clear(m_za);
    zip_file_t *file = zip_fopen_index_encrypted(m_za, zip_uint64_t(index), 0,
                                                 password.isEmpty() ? nullptr : password.constData());
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(m_za));
        *error = ArchiveErrorText(m_za);
        if (code == ZIP_ER_NOPASSWD)
            return ReadResult::NeedsPassword;
        if (code == ZIP_ER_WRONGPASSWD)
            return ReadResult::WrongPassword;
        return ReadResult::Failed;
    }
    // An entry gives no more than the size it lists, whatever its data
    // inflates to: the listing is what the user agreed to.
    zip_stat_t st;
    zip_uint64_t left = std::numeric_limits<zip_uint64_t>::max();
    const bool sizeKnown = zip_stat_index(m_za, zip_uint64_t(index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE);
    if (sizeKnown)
        left = st.size;
    if (!m_buffer)
        m_buffer.reset(new char[ReadBufferSize]);
    ReadResult result = ReadResult::Ok;
    for (;;) {
        // One byte more than may come, to see whether more comes.
        const zip_uint64_t want = left < ReadBufferSize ? left + 1 : ReadBufferSize;
        const zip_int64_t n = zip_fread(file, m_buffer.get(), want);
        if (n == 0)
            break;
        if (n < 0) {
            const zip_error_t *fileError = zip_file_get_error(file);
            *error = ZipErrorText(fileError);
            // The traditional password check holds one byte: a wrong password
            // passes it once in 256 times and then decrypts to noise, which
            // fails to inflate or fails the CRC check at the end.
            result = isEncrypted(index) && IsDataError(zip_error_code_zip(fileError)) ? ReadResult::WrongPassword
                                                                                      : ReadResult::Failed;
            break;
        }
        if (zip_uint64_t(n) > left) {
            *error = FormatString(LoadResString(MsgLongerThanListed), st.size);
            result = ReadResult::Failed;
            break;
        }
        left -= zip_uint64_t(n);
        if (!sink(m_buffer.get(), n)) {
            result = ReadResult::Stopped;
            break;
        }
    }
    // libzip gives an entry without packed data as empty, whatever size
    // and CRC its directory lists, unchecked: less data than listed, or
    // none where the CRC says there is some, is damaged.
    if (result == ReadResult::Ok && sizeKnown) {
        if (left != 0) {
            *error = FormatString(LoadResString(MsgShorterThanListed), st.size);
            result = ReadResult::Failed;
        } else if (st.size == 0 && (st.valid & ZIP_STAT_CRC) && st.crc != 0) {
            *error = ZipErrorText(ZIP_ER_CRC);
            result = ReadResult::Failed;
        }
    }
    zip_fclose(file);
    return result;
}

} // namespace ardl
