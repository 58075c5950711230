/*
 * Checks how file names are built from ID3v1 tags. FormatID3FileName replaces each %-code in a
 * format with a tag field or with the old name. BuildID3FileName then applies the space and case
 * options to the whole built name. ID3FileNameFault refuses names that cannot be created in a
 * folder. Each test feeds fixed tags and compares the exact text returned.
 */
#include "Mp3TestFiles.h"

#include "mp3/core/ID3FileName.h"
#include "support/TestSupport.h"

#include <QDir>

using namespace ardl;
using test::MakeTag;

namespace {

// Fixture tag with title, artist, album, year and comment, then genre 17, which %5 shows as Rock.
const ID3Tag Song = MakeTag("Morning Song", "Blue Lake", "Shore", "2001", "fine", 17);

// The default old name has an upper-case extension, and %7 still drops it, giving "old name".
QString build(const QString &format, const ID3Tag &tag = Song, const QString &old = "old name.MP3")
{
    return FormatID3FileName(old, format, tag);
}

} // namespace

TEST(FormatID3FileNameTest, CodesTakeTheTrimmedFieldsAndOtherTextStays)
{
    // %1 takes the artist and %2 the title, so the artist comes first here.
    EXPECT_EQ(build("%1 - %2"), QStringLiteral("Blue Lake - Morning Song"));
    EXPECT_EQ(build("%3 (%4) %5, %6: %7"), QStringLiteral("Shore (2001) Rock, fine: old name"));
    // %% writes one percent sign and the 1 after it stays plain text. An unknown code such as %x
    // or %9 keeps its percent sign but loses its character.
    EXPECT_EQ(build("%%1"), QStringLiteral("%1"));
    EXPECT_EQ(build("%x%9"), QStringLiteral("%%"));
    // A code character written as a surrogate pair goes whole.
    EXPECT_EQ(build(QStringLiteral("%\U0001F3B5%2")), QStringLiteral("%Morning Song"));
    // A percent sign at the end, with no code after it, is kept.
    EXPECT_EQ(build("100%"), QStringLiteral("100%"));
    EXPECT_EQ(build(""), QString());
    EXPECT_EQ(build("%7", Song, "Song.MP3"), QStringLiteral("Song"));
    // A name that starts with a dot and has nothing else before its only dot is kept whole by %7.
    EXPECT_EQ(build("%7", Song, ".hidden"), QStringLiteral(".hidden"));
}

TEST(FormatID3FileNameTest, FieldsAreCutAtNulThenTrimmed)
{
    // Blanks before the NULs, as taggers pad: the name takes the text the
    // editor shows, without them.
    ID3Tag padded = Song;
    // Nine characters and 21 NULs make the 30 bytes of the title field.
    const QByteArray blanksThenNuls = "A song   " + QByteArray(21, '\0');
    std::copy(blanksThenNuls.begin(), blanksThenNuls.end(), padded.Title.begin());
    EXPECT_EQ(build("%2", padded), QStringLiteral("A song"));
    // The name uses the same trimmed text the editor shows for the field.
    EXPECT_EQ(build("%2", padded), ShownFieldText(FieldText(padded.Title)));

    ID3Tag tag = Song;
    const QByteArray nulPadded = "AB" + QByteArray(28, '\0');
    std::copy(nulPadded.begin(), nulPadded.end(), tag.Artist.begin());
    EXPECT_EQ(build("%1", tag), QStringLiteral("AB"));
    SetField(tag.Artist, u" AB ");
    EXPECT_EQ(build("[%1]", tag), QStringLiteral("[AB]"));
    const QByteArray junk = "Keep" + QByteArray(1, '\0') + "junk after the NUL";
    // Spaces are filled in first, so everything after the first NUL is ignored rather than read as
    // text.
    tag.Title.fill(' ');
    std::copy(junk.begin(), junk.end(), tag.Title.begin());
    EXPECT_EQ(build("%2", tag), QStringLiteral("Keep"));
}

TEST(FormatID3FileNameTest, TagTextNeverLeavesTheFolder)
{
    ID3Tag tag = MakeTag("Back\\In/Black", "AC/DC");
    tag.Album.fill(' ');
    // An escape and a tab around x and y: control characters are dropped from the name.
    const char controls[] = "\x1bx\ty";
    std::copy(controls, controls + 4, tag.Album.begin());
    EXPECT_EQ(build("%3", tag), QStringLiteral("xy"));
    tag.Genre = 62;   // "Pop/Funk"
    EXPECT_EQ(build("%5", tag), QStringLiteral("Pop-Funk"));
    // Numbers past the last named genre give an empty %5.
    for (int genre : {148, 200, 255}) {
        tag.Genre = quint8(genre);
        EXPECT_EQ(build("<%5>", tag), QStringLiteral("<>")) << genre;
    }
}

TEST(BuildID3FileNameTest, SpacesAndCaseApplyToTheWholeBuiltName)
{
    ID3ToFileOptions o;
    o.ChangeSpaces = true;
    o.SpaceReplacement = "_";
    o.Case = NameCase::Upper;
    // Format is left at its default, which yields artist, a dash, then title here.
    EXPECT_EQ(BuildID3FileName("x.mp3", o, Song), QStringLiteral("BLUE_LAKE_-_MORNING_SONG"));
    // ChangeSpaces stays on but ReplaceSpaces is off, so spaces are removed rather than replaced,
    // and "My File" becomes "myfile".
    o.ReplaceSpaces = false;
    o.Case = NameCase::Lower;
    o.Format = "%2 by %7";
    EXPECT_EQ(BuildID3FileName("My File.mp3", o, Song), QStringLiteral("morningsongbymyfile"));
    o.ChangeSpaces = false;
    // Capitalize raises each word's first letter and lowers the rest. The letter after an
    // apostrophe counts as a word start.
    o.Case = NameCase::Capitalize;
    o.Format = "%1 - %2";
    EXPECT_EQ(BuildID3FileName("x.mp3", o, MakeTag("o'neil song", "BLUE lake")),
              QStringLiteral("Blue Lake - O'Neil Song"));
    o.Case = NameCase::None;
    EXPECT_EQ(BuildID3FileName("x.mp3", o, Song), QStringLiteral("Blue Lake - Morning Song"));
}

TEST(ID3FileNameFaultTest, NamesThatCannotBeUsedAreRefused)
{
    FileNameCheck names;
    const QString folder = QDir::tempPath() + u'/';
    const auto fault = [&](const QString &base) {
        return !ID3FileNameFault(names, folder, base, base + ".mp3").isEmpty();
    };
    EXPECT_FALSE(fault("Blue Lake - Morning Song"));
    EXPECT_TRUE(fault(""));
    EXPECT_TRUE(fault("."));
    EXPECT_TRUE(fault(".."));
    EXPECT_TRUE(fault("a/b"));   // from the format's own text
    EXPECT_TRUE(fault(QStringLiteral("a") + QChar(0) + "b"));
    // The limit counts UTF-8 bytes of the whole name. 251 plus 4 is 255 and passes, while 252 plus
    // 4 is 256 and fails. 126 two-byte é characters make 252 bytes, which is also 256 with the
    // extension.
    EXPECT_FALSE(fault(QString(251, u'x')));   // 255 bytes with ".mp3"
    EXPECT_TRUE(fault(QString(252, u'x')));
    EXPECT_TRUE(fault(QString(126, u'\u00e9')));   // 252 bytes in UTF-8
}
