/*
 * Maps ID3v1 genre numbers to names and to the list items that carry them. Genre n's name is
 * string FirstGenreString + n of the string table, so the genre strings must sit there in genre
 * order. An item is the name, ItemGap spaces, "|" and the number, and ParseGenreItem reads that
 * number back.
 */
#include "GenreList.h"

#include "common/core/StringTable.h"
#include "common/core/modGlobal.h"

namespace ardl {

namespace {

constexpr int FirstGenreString = Text::GenreBlues;
constexpr int ItemGap = 50;

} // namespace

QStringList ID3GenreList()
{
    QStringList names;
    names.reserve(GenreCount);
    for (int genre = 0; genre < GenreCount; ++genre)
        names << GenreName(genre);
    return names;
}

QString GenreName(int genre)
{
    // An out-of-range number, negative or GenreCount and above, gives an empty name rather than
    // reading past the genre strings.
    return genre >= 0 && genre < GenreCount ? LoadResString(FirstGenreString + genre) : QString();
}

QString GenreItem(int genre)
{
    // For example, GenreItem(3) is the name of genre 3, then 50 spaces, then "|3".
    return GenreName(genre) + QString(ItemGap, u' ') + u'|' + QString::number(genre);
}

std::optional<std::uint8_t> ParseGenreItem(const QString &item)
{
    bool ok = false;
    // The number is taken from the text after the "|", with spaces trimmed. Any byte value 0 to
    // 255 passes, including genres beyond GenreCount that have no name.
    const int genre = TrimSpaces(sListPos(item, QStringLiteral("|"), 2)).toInt(&ok);
    if (!ok || genre < 0 || genre > 255)
        return std::nullopt;
    return std::uint8_t(genre);
}

int GenreItemIndex(int genre)
{
    // A genre without a name in the list selects item 0.
    return genre >= 0 && genre < GenreCount ? genre : 0;
}

} // namespace ardl
