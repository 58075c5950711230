/*
 * Checks that LazyLibrary maps a shared library only when a function is first resolved. A load
 * failure comes back as text that names the library, and a later load tries again. A library or
 * function that resolve cannot find ends the process with that reason. Whether the library is
 * mapped is read from the process's own memory map.
 */
#include "common/core/LazyLibrary.h"
#include "support/TestSupport.h"

#include <QFile>

using namespace ardl;

namespace {

// Searches /proc/self/maps, which lists the path of every mapped file, for the given text. If the
// map cannot be opened the answer is false.
bool mapped(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

// libbz2 stands for libcurl and libzip: a library this test program does not
// link, there on every machine that has libzip.
TEST(LazyLibrary, LoadsTheLibraryAtTheFirstCallAndNotBefore)
{
    LazyLibrary bz2("libbz2.so.1.0");
    // Checked before any resolve, so this shows that constructing the object maps nothing.
    ASSERT_FALSE(mapped("/libbz2.so"));
    const auto version = reinterpret_cast<const char *(*)()>(bz2.resolve("BZ2_bzlibVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(QByteArray(version()).startsWith("1."));
    EXPECT_TRUE(mapped("/libbz2.so"));
}

TEST(LazyLibrary, ALibraryThatCannotBeLoadedGivesTheReasonAndIsTriedAgain)
{
    LazyLibrary missing("libardl-missing.so.1");
    // An empty text means the load succeeded. The second call must fail again, so the first
    // failure did not leave the object in a loaded state.
    EXPECT_TRUE(missing.load().startsWith(QStringLiteral("libardl-missing.so.1 cannot be loaded: ")));
    EXPECT_FALSE(missing.load().isEmpty());
    LazyLibrary bz2("libbz2.so.1.0");
    // The forced failure makes a library that does load fail once. Clearing it and loading again
    // gives the empty text, so a failure is not remembered.
    LazyLibrary::SetLoadFailureForTests(true);
    EXPECT_FALSE(bz2.load().isEmpty());
    LazyLibrary::SetLoadFailureForTests(false);
    EXPECT_EQ(bz2.load(), QString());
}

TEST(LazyLibraryDeathTest, AMissingLibraryOrFunctionEndsTheProgramWithTheReason)
{
    // The threadsafe style runs each death statement in a freshly started copy of the test binary
    // rather than in a fork of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(LazyLibrary("libardl-missing.so.1").resolve("f"), "libardl-missing.so.1 cannot be loaded");
    EXPECT_DEATH(LazyLibrary("libbz2.so.1.0").resolve("no_such_function"),
                 "libbz2.so.1.0 has no function no_such_function");
}
