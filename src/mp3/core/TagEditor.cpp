/*
 * Holds one file's tag between loading and saving. load reads the tag and keeps the path, the file
 * identity, the raw tag and the fields as shown. save writes back only the fields whose trimmed
 * text differs from what was shown, and always writes the genre; it then clears, so each load
 * allows one save. renamed keeps the path current when a run renames the loaded file.
 */
#include "TagEditor.h"

#include "common/core/modGlobal.h"

#include <cerrno>

namespace ardl {

namespace {

// Sets a field to its edited text, unless the text is still the one shown.
template <std::size_t N>
void setEdited(std::array<char, N> &field, const QString &edited, const QString &shownText)
{
    const QString text = TrimSpaces(edited);
    if (text != shownText)
        SetField(field, text);
}

} // namespace

bool TagEditor::load(const QString &path)
{
    clear();
    ID3Tag tag;
    const TagIoResult read = ReadID3Tag(path, tag);
    if (!read)
        return false;
    m_path = path;
    m_file = read.file;
    m_tag = tag;
    const auto shown = [](const auto &field) { return ShownFieldText(FieldText(field)); };
    m_loaded = TagFields{shown(tag.Title), shown(tag.Artist),  shown(tag.Album),
                         shown(tag.Year),  shown(tag.Comment), tag.Genre};
    return true;
}

void TagEditor::clear()
{
    m_path.clear();
    m_file = {};
    m_tag = {};
    m_loaded.reset();
}

void TagEditor::renamed(const QString &from, const QString &to)
{
    if (loaded() && m_path == from)
        m_path = to;
}

TagIoResult TagEditor::save(const TagFields &edited)
{
    // With nothing loaded, the call is reported as a system fault with EINVAL.
    if (!loaded())
        return {TagFault::System, EINVAL, {}};
    ID3Tag tag = m_tag;
    const TagFields &loaded = *m_loaded;
    setEdited(tag.Title, edited.Title, loaded.Title);
    setEdited(tag.Artist, edited.Artist, loaded.Artist);
    setEdited(tag.Album, edited.Album, loaded.Album);
    setEdited(tag.Year, edited.Year, loaded.Year);
    setEdited(tag.Comment, edited.Comment, loaded.Comment);
    tag.Genre = edited.Genre;
    // m_file lets the write refuse a different file that now sits under the same path.
    const TagIoResult written = WriteID3Tag(m_path, tag, &m_file);
    clear();
    return written;
}

} // namespace ardl
