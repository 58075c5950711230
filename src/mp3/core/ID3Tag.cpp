/*
 * Converts an ID3v1 tag to and from its 128-byte record. FromBytes and ToBytes walk the fields in
 * record order with take and put, each of which advances a pointer by the field's width. The same
 * order must be kept in both functions, or fields would land at the wrong offsets.
 */
#include "ID3Tag.h"

#include "common/core/modGlobal.h"

#include <algorithm>
#include <cstring>

namespace ardl {

namespace {

constexpr char Magic[] = {'T', 'A', 'G'};

// Field copies out of and into the record; each returns where the next
// field starts.
template <std::size_t N>
const char *take(std::array<char, N> &field, const char *from)
{
    std::memcpy(field.data(), from, N);
    return from + N;
}

template <std::size_t N>
char *put(const std::array<char, N> &field, char *to)
{
    std::memcpy(to, field.data(), N);
    return to + N;
}

} // namespace

ID3Tag ID3Tag::FromBytes(const Bytes &bytes)
{
    ID3Tag tag;
    const char *at = bytes.data();
    // The fields take 3 + 30 + 30 + 30 + 4 + 30 = 127 bytes, so the genre is the byte at offset
    // 127.
    at = take(tag.Header, at);
    at = take(tag.Title, at);
    at = take(tag.Artist, at);
    at = take(tag.Album, at);
    at = take(tag.Year, at);
    at = take(tag.Comment, at);
    tag.Genre = static_cast<std::uint8_t>(*at);
    return tag;
}

ID3Tag::Bytes ID3Tag::ToBytes() const
{
    // Indeterminate at first, but all 128 bytes are written below: 127 by the field copies and the
    // last by Genre.
    Bytes bytes;
    char *at = bytes.data();
    at = put(Header, at);
    at = put(Title, at);
    at = put(Artist, at);
    at = put(Album, at);
    at = put(Year, at);
    at = put(Comment, at);
    *at = static_cast<char>(Genre);
    return bytes;
}

bool ID3Tag::HasHeader() const
{
    // Compares the three header bytes only; the case of the letters must match.
    return std::equal(Header.begin(), Header.end(), std::begin(Magic));
}

void ID3Tag::SetHeader()
{
    std::copy(std::begin(Magic), std::end(Magic), Header.begin());
}

QString ShownFieldText(const QString &fieldText)
{
    // The text is cut at its first NUL before spaces are trimmed, so blanks in front of the NUL
    // padding are trimmed too.
    return TrimSpaces(TrimNull(fieldText));
}

} // namespace ardl
