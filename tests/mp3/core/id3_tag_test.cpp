/*
 * Exercises the ID3v1 reader and writer on real files. ReadID3Tag takes the last 128 bytes as a
 * tag only when they start with TAG. WriteID3Tag overwrites those bytes in place and does not
 * append, and both report a TagFault with an errno rather than throwing. The tests also pin the
 * Windows-1252 field encoding, the space padding and width cutting of SetField and FieldText, and
 * the numbered genre items the combo boxes use.
 */
#include "Mp3TestFiles.h"

#include "mp3/core/GenreList.h"
#include "mp3/core/modMP3.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <sys/syscall.h>

using namespace ardl;
using test::AudioBody;
using test::MakeTag;
using test::TagBytes;

namespace {

class ID3TagTest : public test::TempDirTest {
protected:
    // Builds a file of `audio` body bytes followed by the 128-byte tag, and returns its path.
    QString tagged(const QString &name, const ID3Tag &tag, int audio = 4096)
    {
        return writeFile(name, AudioBody(audio) + TagBytes(tag));
    }
};

// Expects text no longer than width, and fills the rest with pad.
QByteArray padded(const QByteArray &text, int width, char pad)
{
    return text + QByteArray(width - text.size(), pad);
}

} // namespace

TEST_F(ID3TagTest, ReadsTheLastBlockFieldByFieldKeepingPaddingAndTheWholeComment)
{
    // A title padded with NULs and a v1.1 comment: 28 characters, a zero
    // byte and track 7.
    const QByteArray block = "TAG" + padded("Song", 30, '\0') + padded("Blue Lake", 30, ' ')
                           + padded("Album", 30, ' ') + "1999" + padded("comment", 28, ' ') + '\0' + '\7'
                           + char(17);
    // The sizes add up as 3 + 30 + 30 + 30 + 4 + 28 + 1 + 1 + 1, for header, title, artist, album,
    // year, comment, zero byte, track and genre.
    ASSERT_EQ(block.size(), 128);
    const QString file = writeFile("a.mp3", AudioBody(1000) + block);

    ID3Tag tag;
    const TagIoResult read = ReadID3Tag(file, tag);
    ASSERT_TRUE(read);
    // Reading keeps every byte, so the record turns back into the same block.
    EXPECT_EQ(TagBytes(tag), block);
    // FieldText does not trim, so the 26 NULs stay.
    EXPECT_EQ(FieldText(tag.Title), QStringLiteral("Song") + QString(26, QChar(0)));
    EXPECT_EQ(FieldText(tag.Comment).size(), 30);
    EXPECT_EQ(FieldText(tag.Comment).right(2), QString(QChar(0)) + QChar(7));
    EXPECT_EQ(tag.Genre, 17);

    // Writing the title alone leaves the NUL-padded bytes of the others,
    // and writing a comment drops the track number for spaces.
    SetField(tag.Title, u"Song");
    SetField(tag.Comment, u"new");
    ASSERT_TRUE(WriteID3Tag(file, tag));
    const QByteArray tail = readFile("a.mp3").right(128);
    // The title starts at byte 3 and the comment at 97. SetField pads with spaces, so the zero
    // byte and track of the old comment are gone.
    EXPECT_EQ(tail.mid(3, 30), padded("Song", 30, ' '));
    EXPECT_EQ(tail.mid(97, 30), padded("new", 30, ' '));
    // Bytes 33 to 93, covering artist, album and the first year byte, are written back unchanged.
    EXPECT_EQ(tail.mid(33, 94 - 33), block.mid(33, 94 - 33));
}

TEST_F(ID3TagTest, OnlyAnExactUpperCaseHeaderIsATag)
{
    ID3Tag tag = MakeTag("t", "a");
    // Lower case, mixed case and a NUL in the header all fail.
    for (const char *header : {"tag", "TAg", "TA\0"}) {
        QByteArray block = TagBytes(tag);
        block.replace(0, 3, QByteArray(header, 3));
        const QString file = writeFile("h.mp3", AudioBody(500) + block);
        EXPECT_FALSE(ReadID3Tag(file, tag)) << header;
        // The result converts to false and names NoTag as its cause.
        EXPECT_EQ(ReadID3Tag(file, tag).fault, TagFault::NoTag);
    }
}

TEST_F(ID3TagTest, A128ByteFileIsAllTagAndAShorterOneIsNeverTouched)
{
    const ID3Tag original = MakeTag("Old", "Artist");
    const QString whole = writeFile("128.mp3", TagBytes(original));
    ID3Tag tag;
    ASSERT_TRUE(ReadID3Tag(whole, tag));
    EXPECT_EQ(tag, original);
    SetField(tag.Title, u"New");
    ASSERT_TRUE(WriteID3Tag(whole, tag));
    EXPECT_EQ(readFile("128.mp3"), TagBytes(tag));

    // One byte short of a tag, both calls report TooShort and the file keeps its bytes.
    const QByteArray shortBytes = TagBytes(original).left(127);
    const QString shortFile = writeFile("127.mp3", shortBytes);
    EXPECT_EQ(ReadID3Tag(shortFile, tag).fault, TagFault::TooShort);
    EXPECT_EQ(WriteID3Tag(shortFile, tag).fault, TagFault::TooShort);
    EXPECT_EQ(readFile("127.mp3"), shortBytes);
    const QString empty = writeFile("0.mp3", {});
    EXPECT_FALSE(ReadID3Tag(empty, tag));
    EXPECT_FALSE(WriteID3Tag(empty, tag));
    // The failed write does not grow an empty file.
    EXPECT_EQ(QFileInfo(empty).size(), 0);
}

TEST_F(ID3TagTest, WritingChangesOnlyTheTagBytesAndNeverGivesAFileATag)
{
    const QString file = tagged("t.mp3", MakeTag("Title", "Artist"), 200000);
    // Hash of the 200000 body bytes, used to prove the write leaves the audio alone.
    const QByteArray audioBefore = test::HeadHash(file, 200000);
    ID3Tag tag = MakeTag("Other", "Other", "Album", "2001", "c", 3);
    tag.Header = {'x', 'y', 'z'};
    ASSERT_TRUE(WriteID3Tag(file, tag));
    EXPECT_TRUE(tag.HasHeader());   // the caller's record gets the header
    EXPECT_EQ(test::HeadHash(file, 200000), audioBefore);
    // The size is 200000 + 128 because the tag is overwritten in place, not appended.
    EXPECT_EQ(QFileInfo(file).size(), 200128);
    EXPECT_EQ(readFile("t.mp3").right(128), TagBytes(tag));

    const QByteArray plain = AudioBody(5000, 9);
    const QString untagged = writeFile("plain.mp3", plain);
    const TagIoResult written = WriteID3Tag(untagged, tag);
    // A file whose last 128 bytes are no tag is refused rather than given one.
    EXPECT_EQ(written.fault, TagFault::NoTag);
    EXPECT_EQ(readFile("plain.mp3"), plain);
}

TEST_F(ID3TagTest, FailuresAreReportedNeverRaisedAndNameTheirCause)
{
    ID3Tag tag = MakeTag("a", "b");
    const TagIoResult missing = ReadID3Tag(path("gone.mp3"), tag);
    EXPECT_EQ(missing.fault, TagFault::System);
    // The errno of the failed open is passed on in the result.
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_FALSE(TagFaultText(missing).isEmpty());
    EXPECT_EQ(WriteID3Tag(path("gone.mp3"), tag).error, ENOENT);
    EXPECT_FALSE(QFileInfo::exists(path("gone.mp3")));   // never created

    // A directory under an .mp3 name gives NotRegular.
    EXPECT_EQ(ReadID3Tag(makeDir("folder.mp3"), tag).fault, TagFault::NotRegular);
    // A pipe under the name: no wait for a writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.mp3")).constData(), 0600), 0);
    EXPECT_EQ(ReadID3Tag(path("pipe.mp3"), tag).fault, TagFault::NotRegular);
    EXPECT_EQ(WriteID3Tag(path("pipe.mp3"), tag).fault, TagFault::NotRegular);

    const QString readOnly = tagged("ro.mp3", MakeTag("x", "y"));
    const QByteArray before = readFile("ro.mp3");
    QFile::setPermissions(readOnly, QFile::ReadOwner);
    if (::geteuid() != 0) {   // root writes whatever the permissions say
        const TagIoResult refused = WriteID3Tag(readOnly, tag);
        EXPECT_EQ(refused.fault, TagFault::System);
        EXPECT_EQ(refused.error, EACCES);
        EXPECT_EQ(readFile("ro.mp3"), before);
    }
    // Reading needs only read permission, so the read-only file still reads.
    EXPECT_TRUE(ReadID3Tag(readOnly, tag));
}

TEST_F(ID3TagTest, AWriteThatMakesNoProgressFailsInsteadOfTryingForEver)
{
    if (!test::ChildProcess::Supported())
        GTEST_SKIP() << "no system call filters here";
    const QString file = tagged("a.mp3", MakeTag("Old", "Tag"));
    const QByteArray before = readFile("a.mp3");
    ID3Tag tag = MakeTag("New", "Tag");
    // Every positioned write in the child moves no byte.
    test::ChildProcess child({{SYS_pwrite64, test::SyscallRule::Action::Return, 0}}, [&] {
        // Runs in the child. Success means the write gave up with EIO instead of repeating writes
        // that move nothing.
        const TagIoResult written = WriteID3Tag(file, tag);
        return written.fault == TagFault::System && written.error == EIO ? 0 : 1;
    });
    // end.ended is false when the child did not finish, which is the case of a write that keeps
    // trying.
    const test::ChildProcess::End end = child.wait();
    EXPECT_TRUE(end.ended) << "the write went on for ever";
    EXPECT_EQ(end.exitCode, 0);
    // No byte was written, so the file is as before.
    EXPECT_EQ(readFile("a.mp3"), before);
}

TEST_F(ID3TagTest, OnlyTheFileReadIsWrittenWhenOneIsExpected)
{
    const QString file = tagged("a.mp3", MakeTag("A", "A"));
    ID3Tag tag;
    const TagIoResult read = ReadID3Tag(file, tag);
    ASSERT_TRUE(read);
    // Another tagged file takes the name.
    const QString other = tagged("b.mp3", MakeTag("B", "B"));
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(other, file));
    const QByteArray before = readFile("a.mp3");
    // Passing the file that was read makes the write check that the name still refers to it. Here
    // the name holds another file, so the write gives Replaced and changes nothing.
    EXPECT_EQ(WriteID3Tag(file, tag, &read.file).fault, TagFault::Replaced);
    EXPECT_EQ(readFile("a.mp3"), before);
}

TEST(Windows1252Test, EveryByteComesBackAndTextsMapAsTheCodePageSays)
{
    QByteArray all(256, '\0');
    // All 256 byte values are decoded and then encoded back.
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    const QString text = DecodeWindows1252(all.constData(), 256);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC));   // euro sign
    EXPECT_EQ(text[0x92], QChar(0x2019));
    EXPECT_EQ(text[0xE9], QChar(0xE9));
    EXPECT_EQ(text[0x81], QChar(0x81));     // undefined: kept as itself
    QByteArray back(256, '\0');
    // Encoding back gives the same 256 bytes, the undefined ones included.
    EncodeWindows1252Padded(text, back.data(), 256);
    EXPECT_EQ(back, all);

    // Outside the set: one "?" per character, a surrogate pair included.
    std::array<char, 6> field{};
    // In a field six wide, the two unmappable characters become "?", then "ab" follows, then two
    // pad spaces.
    SetField(field, QStringView(u"\u4E2D\U0001F600ab"));
    EXPECT_EQ(QByteArray(field.data(), 6), QByteArray("??ab  "));
}

TEST(ID3TagFieldsTest, TextsArePaddedWithSpacesAndCutToTheirWidth)
{
    ID3Tag tag;
    // Year is four wide, so the fifth character is cut.
    SetField(tag.Year, u"20011");
    EXPECT_EQ(FieldText(tag.Year), QStringLiteral("2001"));
    SetField(tag.Title, u"");
    // An empty text leaves the field all spaces.
    EXPECT_EQ(FieldText(tag.Title), QString(30, u' '));
    SetField(tag.Title, u"Caf\u00e9 \u20ac");
    // é and € map to their Windows-1252 bytes 0xE9 and 0x80, and the rest is space padding.
    EXPECT_EQ(QByteArray(tag.Title.data(), 7), QByteArray("Caf\xE9 \x80 "));
}

TEST(GenreListTest, ItemsHoldNameGapAndNumberAndParseBack)
{
    const QStringList names = ID3GenreList();
    ASSERT_EQ(names.size(), 148);
    EXPECT_EQ(names.front(), QStringLiteral("Blues"));
    EXPECT_EQ(names[17], QStringLiteral("Rock"));
    EXPECT_EQ(names.back(), QStringLiteral("Synthpop"));
    // An item is the name, 50 spaces, a bar and the number. ParseGenreItem reads the number after
    // the bar.
    EXPECT_EQ(GenreItem(0), QStringLiteral("Blues") + QString(50, u' ') + QStringLiteral("|0"));
    EXPECT_EQ(GenreItem(147), QStringLiteral("Synthpop") + QString(50, u' ') + QStringLiteral("|147"));
    for (int genre : {0, 17, 62, 147})
        EXPECT_EQ(ParseGenreItem(GenreItem(genre)), std::optional<std::uint8_t>(genre));
    EXPECT_EQ(ParseGenreItem(QString()), std::nullopt);   // nothing chosen
    // A non-numeric part after the bar gives no genre.
    EXPECT_EQ(ParseGenreItem(QStringLiteral("Rock|x")), std::nullopt);
    EXPECT_EQ(GenreName(148), QString());
    EXPECT_EQ(GenreName(255), QString());
    // GenreItemIndex turns a genre with no name into index 0, the first item.
    EXPECT_EQ(GenreItemIndex(255), 0);
    EXPECT_EQ(GenreItemIndex(147), 147);
}
