/*
 * Shared helpers on libzip for the reader and the writer. Names and comments become text by
 * testing the bytes first as plain ASCII, then as UTF-8, and only then reading each byte through
 * the code page 437 table below. Error codes become messages through libzip's own text, except the
 * archive changed meanwhile. DirectoryAgrees compares an archive libzip has opened with the
 * entries ArchiveDirectory listed, entry by entry at the same indexes.
 */
#include "ZipListing.h"

#include "common/core/StringTable.h"

#include <zip.h>

#include <QAnyStringView>
#include <QUtf8StringView>

#include <algorithm>

namespace ardl {

namespace {

constexpr int MsgChangedMeanwhile = Text::ZipChangedMeanwhile;

// Code page 437, bytes 128 to 255, as unzip on DOS archives reads them.
const char16_t Cp437High[128] = {
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'¢', u'£', u'¥', u'₧', u'ƒ',
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'⌐', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    u'α', u'ß', u'Γ', u'π', u'Σ', u'σ', u'µ', u'τ', u'Φ', u'Θ', u'Ω', u'δ', u'∞', u'φ', u'ε', u'∩',
    u'≡', u'±', u'≥', u'≤', u'⌠', u'⌡', u'÷', u'≈', u'°', u'∙', u'·', u'√', u'ⁿ', u'²', u'■', u'\u00a0',
};

} // namespace

qint32 ZipEntry::ratio() const
{
    if (size == 0)
        return 0;
    // An archive may claim any sizes: a packed size far above the size
    // gives a large negative figure, kept within reason.
    const double saved = std::clamp((double(size) - double(compressedSize)) * 100.0 / double(size), -9999.0, 100.0);
    // Rounds half away from zero: size 1000, packed 333 gives 66.7, so 67; packed 1005 gives -0.5,
    // so -1.
    return qint32(saved < 0 ? saved - 0.5 : saved + 0.5);
}

QString DecodeArchiveText(QByteArrayView raw, bool *utf8)
{
    if (utf8)
        *utf8 = true;
    // The OR of all bytes stays below 0x80 only when every byte is ASCII, which reads the same in
    // Latin-1, UTF-8 and code page 437; empty input also takes this path and counts as UTF-8.
    unsigned char any = 0;
    for (char c : raw)
        any |= static_cast<unsigned char>(c);
    if (any < 0x80)
        return QString::fromLatin1(raw);
    if (QUtf8StringView(raw).isValidUtf8())
        return QString::fromUtf8(raw);
    if (utf8)
        *utf8 = false;
    // Each byte maps to exactly one UTF-16 unit, so the text has as many characters as there are
    // bytes.
    QString text(raw.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char c : raw) {
        const unsigned char b = static_cast<unsigned char>(c);
        *out++ = b < 128 ? QChar(b) : QChar(Cp437High[b - 128]);
    }
    return text;
}

QString ZipErrorText(const zip_error *error)
{
    return ZipErrorText(zip_error_code_zip(error), zip_error_code_system(error));
}

QString ZipErrorText(int zipCode, int systemCode)
{
    // The archive file refuses to take the place of one another program
    // changed meanwhile; libzip's own text for that code would not say so.
    if (zipCode == ZIP_ER_CHANGED)
        return LoadResString(MsgChangedMeanwhile);
    // A local error carries both codes so zip_error_strerror can add the system's reason; the text
    // is copied into a QString before zip_error_fini releases what strerror built.
    zip_error_t error;
    zip_error_init_with_code(&error, zipCode);
    error.sys_err = systemCode;
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString ArchiveErrorText(zip *za)
{
    return ZipErrorText(zip_get_error(za));
}

bool DirectoryAgrees(zip *za, const std::vector<ZipEntry> &entries)
{
    if (zip_get_num_entries(za, 0) != zip_int64_t(entries.size()))
        return false;
    constexpr zip_uint64_t Needed = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_CRC;
    zip_stat_t st;
    for (const ZipEntry &entry : entries) {
        // ZIP_FL_ENC_RAW gives the name bytes unconverted; a missing name, size or CRC in the stat
        // counts as disagreement.
        if (zip_stat_index(za, zip_uint64_t(entry.index), ZIP_FL_ENC_RAW, &st) != 0 || (st.valid & Needed) != Needed
            || st.size != entry.size || st.crc != entry.crc)
            return false;
        if (entry.nameIsExact()) {
            if (!QAnyStringView::equal(entry.name, QUtf8StringView(st.name)))
                return false;
        } else if (QByteArrayView(st.name) != QByteArray(entry.rawName).replace('\0', ' ')) {
            return false; // (libzip reads a NUL byte of a name as a space)
        }
    }
    return true;
}

qint64 SourceCommands(std::initializer_list<int> commands)
{
    zip_int64_t bitmap = 0;
    // Each command sets its own bit; repeats set it again, and an empty list gives 0.
    for (const int command : commands)
        bitmap |= ZIP_SOURCE_MAKE_COMMAND_BITMASK(command);
    return bitmap;
}

} // namespace ardl
