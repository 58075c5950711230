/*
 * Tests that single lines of Unix-style LIST, DOS-style and MLSD output become FtpEntry values or
 * are classed as Skip or Unreadable. They also test that ParseListing splits a raw byte listing
 * into entries plus the lines it could not read, and that FtpErrorCode::FromCurl picks a code from
 * a curl result and the server's last reply. Every Unix line is read against the fixed time Now,
 * so dates without a year give the same result whatever the machine's clock says.
 */
#include "platform/ftp/FtpErrorCodes.h"
#include "platform/ftp/FtpListParser.h"
#include "support/TestSupport.h"

#include <curl/curl.h>

#include <optional>

using namespace ardl;
using namespace ardl::FtpListParser;

namespace {

// Reference time, 2024-05-20 12:00 UTC. Each year-less Unix date below is placed in a year by
// comparing it with this moment.
const QDateTime Now(QDate(2024, 5, 20), QTime(12, 0), Qt::UTC);

// Hours, minutes and seconds default to zero, so a day-precision date compares against midnight
// UTC.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// Checks the LineKind and returns the entry even when the kind differs, so callers can still look
// at its fields. The line is streamed into the failure message so a failing case names its input.
FtpEntry unixLine(const char *line, LineKind expected = LineKind::Entry)
{
    FtpEntry e;
    EXPECT_EQ(ParseUnixListLine(QString::fromUtf8(line), Now, e), expected) << line;
    return e;
}

// DOS lines take no reference time because each one carries its own year. Every caller here
// expects an Entry.
FtpEntry dosLine(const char *line)
{
    FtpEntry e;
    EXPECT_EQ(ParseDosListLine(QString::fromUtf8(line), e), LineKind::Entry) << line;
    return e;
}

} // namespace

TEST(FtpListParser, UnixLinesGiveNameTypeSizeAndDate)
{
    // The double space inside the name is kept, so the name is the rest of the line after the time
    // column and is not split on whitespace. May 6 lies before Now, so the year-less date falls in
    // 2024, with minute precision.
    FtpEntry e = unixLine("-rw-r--r--   1 owner    group        1234 May  6 07:08 name with  spaces.txt");
    EXPECT_EQ(e.name, QStringLiteral("name with  spaces.txt"));
    EXPECT_EQ(e.type, FtpEntry::Type::File);
    EXPECT_EQ(e.size, 1234);
    EXPECT_EQ(e.modified, utc(2024, 5, 6, 7, 8));
    EXPECT_EQ(e.precision, DatePrecision::Minute);

    // A year in the time column gives day precision at midnight. Numeric owner and group columns
    // are accepted.
    e = unixLine("drwxr-xr-x 2 0 0 4096 Mar 04  2019 old folder");
    EXPECT_EQ(e.type, FtpEntry::Type::Folder);
    EXPECT_EQ(e.name, QStringLiteral("old folder"));
    EXPECT_EQ(e.modified, utc(2019, 3, 4));
    EXPECT_EQ(e.precision, DatePrecision::Day);

    // For a link only the text before " -> " becomes the name.
    e = unixLine("lrwxrwxrwx   1 root     root           10 Dec 09 04:40 my link -> a file.txt");
    EXPECT_EQ(e.type, FtpEntry::Type::Link);
    EXPECT_EQ(e.name, QStringLiteral("my link"));

    // No group column, a size above 4 GiB, and a name that looks like a date.
    e = unixLine("-rw-r--r-- 1 ftp 5000000000 Jan 1 2020 Feb 3 10:00");
    // 5000000000 needs more than 32 bits. With the group column missing, the parser must still
    // find the date after the size and treat "Feb 3 10:00" as the name, not as a second date.
    EXPECT_EQ(e.size, 5000000000LL);
    EXPECT_EQ(e.name, QStringLiteral("Feb 3 10:00"));
    EXPECT_EQ(e.modified, utc(2020, 1, 1));

    // An ISO-style date with a time is read to the minute, like the month-name form.
    e = unixLine("-rw-r--r-- 1 u g 7 2024-05-06 07:08 iso style");
    EXPECT_EQ(e.modified, utc(2024, 5, 6, 7, 8));
    EXPECT_EQ(e.name, QStringLiteral("iso style"));

    // These lines give neither an entry nor a complaint: the "total" header, the ".." parent
    // entry, and a character device whose "4, 0" number pair sits where a size would be.
    unixLine("total 48", LineKind::Skip);
    unixLine("drwxr-xr-x 2 u g 4096 May  6 07:08 ..", LineKind::Skip);
    unixLine("crw-rw---- 1 root tty 4, 0 May  6 07:08 tty0", LineKind::Skip);
    // Unreadable, unlike Skip, is the kind that ParseListing collects into unreadableLines.
    unixLine("this is no listing", LineKind::Unreadable);
    unixLine("-rw-r--r-- 1 u g 12 May  6 07:08", LineKind::Unreadable);   // no name
}

TEST(FtpListParser, UnixTimesWithoutYearFallInTheLastTwelveMonths)
{
    // Earlier this year, today, tomorrow (clock skew): this year.
    EXPECT_EQ(unixLine("-rw-r--r-- 1 u g 1 Jan  2 03:04 a").modified, utc(2024, 1, 2, 3, 4));
    // One minute before Now, so it is today.
    EXPECT_EQ(unixLine("-rw-r--r-- 1 u g 1 May 20 11:59 a").modified, utc(2024, 5, 20, 11, 59));
    // This is 18 hours after Now and is still placed in this year, which tolerates a server clock
    // running ahead.
    EXPECT_EQ(unixLine("-rw-r--r-- 1 u g 1 May 21 06:00 a").modified, utc(2024, 5, 21, 6, 0));
    // Later in the calendar than now: last year.
    EXPECT_EQ(unixLine("-rw-r--r-- 1 u g 1 Dec 31 23:59 a").modified, utc(2023, 12, 31, 23, 59));
    // June 1 is twelve days past Now, beyond that tolerance, so it is placed in 2023.
    EXPECT_EQ(unixLine("-rw-r--r-- 1 u g 1 Jun  1 00:00 a").modified, utc(2023, 6, 1));
    // A day that does not exist is kept as an entry whose date is unknown.
    const FtpEntry e = unixLine("-rw-r--r-- 1 u g 1 Feb 31 10:00 a");
    // The helper's default expectation shows that the line is still an Entry, not Unreadable; only
    // its date is left invalid.
    EXPECT_FALSE(e.modified.isValid());
}

TEST(FtpListParser, DosLines)
{
    // DOS dates read month-day-year, so 05-06-24 is May 6, 2024, and 07:08PM becomes 19:08. <DIR>
    // in the size column marks a folder.
    FtpEntry e = dosLine("05-06-24  07:08PM       <DIR>          My Documents");
    EXPECT_EQ(e.type, FtpEntry::Type::Folder);
    EXPECT_EQ(e.name, QStringLiteral("My Documents"));
    EXPECT_EQ(e.modified, utc(2024, 5, 6, 19, 8));

    // The two-digit year 99 becomes 1999 while 24 became 2024. 12:05AM is 00:05, the midnight
    // hour.
    e = dosLine("12-31-99  12:05AM                 1234 report  final.doc");
    EXPECT_EQ(e.type, FtpEntry::Type::File);
    EXPECT_EQ(e.size, 1234);
    EXPECT_EQ(e.name, QStringLiteral("report  final.doc"));
    EXPECT_EQ(e.modified, utc(1999, 12, 31, 0, 5));
    EXPECT_EQ(e.precision, DatePrecision::Minute);

    // A four-digit year, a 24-hour clock without AM/PM, and a single space before the name are
    // also read.
    e = dosLine("05-06-2024  19:08  42 b.txt");
    EXPECT_EQ(e.modified, utc(2024, 5, 6, 19, 8));

    FtpEntry any;
    // ParseListLine accepts either style. Here it recognises the DOS form by itself.
    EXPECT_EQ(ParseListLine(u"05-06-24  07:08AM  <DIR>  x", Now, any), LineKind::Entry);
    EXPECT_EQ(any.type, FtpEntry::Type::Folder);
}

TEST(FtpListParser, MachineListingLines)
{
    FtpEntry e;
    // Facts up to the first space are split on ';', and everything after that space is the name,
    // so the semicolon and space inside "a;b c.txt" survive. The fractional .123 is dropped and
    // the time is kept to the second.
    ASSERT_EQ(ParseMlsdLine(u"type=file;size=12;modify=20240506070809.123;unique=7a; a;b c.txt", e),
              LineKind::Entry);
    EXPECT_EQ(e.name, QStringLiteral("a;b c.txt"));
    EXPECT_EQ(e.size, 12);
    EXPECT_EQ(e.modified, utc(2024, 5, 6, 7, 8, 9));
    EXPECT_EQ(e.precision, DatePrecision::Second);
    EXPECT_EQ(e.unique, QStringLiteral("7a"));

    // Fact names and the type value match regardless of case.
    ASSERT_EQ(ParseMlsdLine(u"Type=DIR;Modify=20240506070809; sub", e), LineKind::Entry);
    EXPECT_EQ(e.type, FtpEntry::Type::Folder);
    // A type value that carries its own '=' and ':' after OS.unix=slink still marks a link.
    ASSERT_EQ(ParseMlsdLine(u"type=OS.unix=slink:/x;size=3; l", e), LineKind::Entry);
    EXPECT_EQ(e.type, FtpEntry::Type::Link);
    // cdir (the listed folder itself) and pdir (its parent) are skipped, as ".." is in Unix
    // listings.
    EXPECT_EQ(ParseMlsdLine(u"type=cdir;modify=20240506070809; /pub", e), LineKind::Skip);
    EXPECT_EQ(ParseMlsdLine(u"type=pdir; ..", e), LineKind::Skip);

    // A time that cannot be read leaves the entry, with no date.
    ASSERT_EQ(ParseMlsdLine(u"type=file;size=1;modify=2024; nodate", e), LineKind::Entry);
    // "2024" alone is too short to be a modify time.
    EXPECT_FALSE(e.modified.isValid());
    // A line with no fact list and no space-separated name cannot be read.
    EXPECT_EQ(ParseMlsdLine(u"garbage", e), LineKind::Unreadable);
}

TEST(FtpListParser, WholeListingsKeepUnreadableLinesAndDecodeNames)
{
    // The listing uses CRLF line ends and has a "total" line and a blank last line, neither of
    // which should yield an entry or an unreadable line. The two names differ in byte encoding.
    QByteArray data = "total 3\r\n"
                      "-rw-r--r-- 1 u g 1 May  6 07:08 caf\xc3\xa9.txt\r\n"
                      "-rw-r--r-- 1 u g 1 May  6 07:08 na\xefve.txt\r\n"   // Latin-1
                      "?? what is this\r\n"
                      "\r\n";
    // false selects LIST parsing.
    const FtpListing listing = ParseListing(data, false, Now);
    ASSERT_EQ(listing.entries.size(), 2u);
    EXPECT_EQ(listing.entries[0].name, QString::fromUtf8("caf\xc3\xa9.txt"));
    // The lone byte that is not valid UTF-8 must come out as a single character, so a name that
    // fails UTF-8 is decoded another way rather than dropped.
    EXPECT_EQ(listing.entries[1].name, QString::fromUtf8("na\xc3\xafve.txt"));
    // Only the line no format reads is kept, as text and without its line end.
    EXPECT_EQ(listing.unreadableLines, QStringList{QStringLiteral("?? what is this")});

    // true selects MLSD parsing. A bare \n line end is accepted as well.
    const FtpListing machine = ParseListing("type=file;size=5;modify=20240101000000; x\n", true, Now);
    ASSERT_EQ(machine.entries.size(), 1u);
    EXPECT_EQ(machine.entries[0].size, 5);
}

TEST(FtpListParser, SizesUpToTwoToTheSixtyFourAreRead)
{
    // The first size is 2^64 − 1, the largest unsigned 64-bit value. The second is 2^63, one past
    // the largest signed value, so sizes are held unsigned. The DOS line sits inside a LIST
    // listing, so each line may be read in either style. The last size is 2^64, which overflows.
    const QByteArray data = "-rw-r--r-- 1 u g 18446744073709551615 May  6 07:08 largest.img\r\n"
                            "-rw-r--r-- 1 u g 9223372036854775808 May  6 07:08 half.img\r\n"
                            "05-06-24  07:08AM  18446744073709551615 dos.img\r\n"
                            "-rw-r--r-- 1 u g 18446744073709551616 May  6 07:08 beyond.img\r\n";
    const FtpListing listing = ParseListing(data, false, Now);
    // Three of the four lines become entries.
    ASSERT_EQ(listing.entries.size(), 3u);
    EXPECT_EQ(listing.entries[0].size, std::optional<quint64>(18446744073709551615u));
    EXPECT_EQ(listing.entries[1].size, std::optional<quint64>(9223372036854775808u));
    EXPECT_EQ(listing.entries[2].size, std::optional<quint64>(18446744073709551615u));
    // No 64-bit size: a line not understood, and said so.
    EXPECT_EQ(listing.unreadableLines.size(), 1);

    FtpEntry e;
    // MLSD size facts reach the same top value.
    ASSERT_EQ(ParseMlsdLine(u"type=file;size=18446744073709551615; m.img", e), LineKind::Entry);
    EXPECT_EQ(e.size, std::optional<quint64>(18446744073709551615u));
    // Without a size fact the size stays empty rather than becoming zero.
    ASSERT_EQ(ParseMlsdLine(u"type=file; unsized", e), LineKind::Entry);
    EXPECT_FALSE(e.size.has_value());
}

TEST(FtpErrorCode, ServerRefusalsCarryTheReplyOtherFailuresAStandingCode)
{
    using namespace FtpErrorCode;
    // A login denial that comes with a server reply maps to ExtendedError, so the reply text can
    // be shown. Without a reply it maps to LoginFailure.
    EXPECT_EQ(FromCurl(CURLE_LOGIN_DENIED, QStringLiteral("530 Login incorrect.")), ExtendedError);
    EXPECT_EQ(FromCurl(CURLE_LOGIN_DENIED, QString()), LoginFailure);
    EXPECT_EQ(FromCurl(CURLE_COULDNT_CONNECT, QString()), CannotConnect);
    EXPECT_EQ(FromCurl(CURLE_COULDNT_RESOLVE_HOST, QString()), NameNotResolved);
    // A timeout stays Timeout even though a reply is present, so a reply alone does not turn every
    // failure into ExtendedError.
    EXPECT_EQ(FromCurl(CURLE_OPERATION_TIMEDOUT, QStringLiteral("150 ok")), Timeout);
    EXPECT_EQ(FromCurl(CURLE_RECV_ERROR, QString()), ConnectionReset);
    // Out of memory on the curl side is reported as InternalError.
    EXPECT_EQ(FromCurl(CURLE_OUT_OF_MEMORY, QString()), InternalError);
}
