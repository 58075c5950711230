/*
 * Tests RegistryFile, a settings store that keeps registry-style keys and typed values in one text
 * file. A value can be written only into a key that already exists. Names match without regard to
 * case, and typed values survive a reopen. The file is owner-only and readable as text. Several
 * RegistryFile objects, and another process driven through OtherCopy, share one file. A Batch
 * groups one store's changes while changes from other writers still reach the file and stay in
 * view. Failures are reported once through the prompter that ScopedPrompter installs, and
 * unwritten changes are kept for the next write; these failures are a path that cannot be opened,
 * a failed write, a held lock and unreadable content.
 */
#include "support/ScriptedPrompter.h"
#include "platform/settings/modRegistry.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include <limits>

#include <sys/stat.h>

using namespace ardl;

namespace {
// Every test writes under this subkey of ProgramKey, so createKey(Option) must also bring its
// parent into being (checked by KeysExistApartFromValuesAndWritesNeedTheKey).
const QString Option = ProgramKey + QStringLiteral("Option");
}

class RegistryFileTest : public test::TempDirTest {
protected:
    // path() resolves inside the test's temporary folder; "cfg" does not exist at first, so the
    // store has to create the folder on its first write.
    QString file() const { return path(QStringLiteral("cfg/settings.reg")); }
    // A value that is missing reads as an empty string, as RoutinesFollowTheRegistryRules shows,
    // so this helper cannot tell missing from empty.
    QString text(RegistryFile &store, const QString &name) { return store.value(Option, name).toString(); }
    void set(RegistryFile &store, const QString &name, const QString &value)
    {
        // The boolean that setValue returns, false when the key is missing, is dropped here; tests
        // that care read the value back with text().
        store.setValue(Option, name, RegValue::text(value));
    }
};

// Another running copy of the program working on the same settings file.
class OtherCopy {
public:
    // Starts the helper program named by ARDL_SETTINGS_COPY on the same file; its error output is
    // forwarded so its complaints appear in the test log.
    explicit OtherCopy(const QString &file)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(ARDL_SETTINGS_COPY), {file});
    }
    ~OtherCopy()
    {
        // Closing its input lets the helper end by itself; after 30 seconds it is killed so that a
        // stuck helper cannot hang the test run.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000))
            m_process.kill();
    }
    // Runs one command and waits until it is done.
    bool run(const QString &command)
    {
        // One command per line; the helper answers each with one line.
        m_process.write(command.toUtf8() + '\n');
        // waitForReadyRead can return with only part of a line, so it loops until a whole line is
        // there; each wait has its own 30-second limit, and a timeout returns false.
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(30000))
                return false;
        }
        // Any reply other than exactly "ok" counts as a failure, error text included.
        return m_process.readLine() == "ok\n";
    }

private:
    QProcess m_process;
};

// A write into a missing key fails and leaves nothing on disk, not even the file; after createKey
// the key exists while its values are still missing.
TEST_F(RegistryFileTest, KeysExistApartFromValuesAndWritesNeedTheKey)
{
    RegistryFile store(file());
    // setValue reports the refusal by returning false.
    EXPECT_FALSE(store.setValue(Option, QStringLiteral("MainLeft"), RegValue::text(QStringLiteral("1"))));
    EXPECT_FALSE(store.keyExists(Option));
    EXPECT_FALSE(QFileInfo::exists(file()));   // nothing to write yet

    store.createKey(Option);
    EXPECT_TRUE(store.keyExists(ProgramKey));   // parents come with it
    EXPECT_TRUE(store.keyExists(Option));
    EXPECT_TRUE(store.value(Option, QStringLiteral("MainLeft")).isMissing());
    EXPECT_TRUE(store.setValue(Option, QStringLiteral("MainLeft"), RegValue::text(QStringLiteral("1200"))));
    // Registry names do not care about case.
    EXPECT_EQ(store.value(QStringLiteral("software\\tolvern\\ardl\\OPTION"), QStringLiteral("mainleft")).toString(),
              QStringLiteral("1200"));
}

// Each value goes to disk and comes back through a fresh parse. The values cover a DWORD, text
// with quotes, a backslash, CR LF, a tab and a non-ASCII letter, an empty text, and the most
// negative 32-bit number.
TEST_F(RegistryFileTest, TypedValuesSurviveAReopen)
{
    {
        RegistryFile store(file());
        store.createKey(Option);
        // An empty name addresses the key's default value.
        store.setValue(Option, QString(), RegValue::dword(-5));
        store.setValue(Option, QStringLiteral("Text"), RegValue::text(QStringLiteral("a \"quoted\" \\ text\r\nline two\tand ü")));
        // Empty text must stay a REG_SZ value rather than read back as missing (checked by its
        // type on reopen).
        store.setValue(Option, QStringLiteral("Empty"), RegValue::text(QString()));
        store.setValue(Option, QStringLiteral("Big"), RegValue::dword(std::numeric_limits<qint32>::min()));
    }
    // The first store is gone once its block ends, so this object can only know what reached the
    // file.
    RegistryFile reopened(file());
    EXPECT_EQ(reopened.value(Option, QString()), RegValue::dword(-5));
    EXPECT_EQ(reopened.value(Option, QStringLiteral("Text")).toString(),
              QStringLiteral("a \"quoted\" \\ text\r\nline two\tand ü"));
    EXPECT_EQ(reopened.value(Option, QStringLiteral("Empty")).type(), REG_SZ);
    EXPECT_EQ(reopened.value(Option, QStringLiteral("Big")).toInt(), std::numeric_limits<qint32>::min());
}

// The store creates cfg/settings.reg itself and must give it mode 0600 because it can hold values
// such as passwords. The text must show a bracketed key header followed by one quoted name=value
// line.
TEST_F(RegistryFileTest, FileIsReadableTextAndPrivateToItsOwner)
{
    RegistryFile store(file());
    store.createKey(Option);
    store.setValue(Option, QStringLiteral("Pass"), RegValue::text(QStringLiteral("secret")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file()).constData(), &st), 0);
    // Masking with 0777 drops the file-type bits so only the permission bits are compared.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const QByteArray text = readFile(QStringLiteral("cfg/settings.reg"));
    EXPECT_TRUE(text.contains("[SOFTWARE\\Tolvern\\ARDL\\Option]\n\"Pass\"=\"secret\"\n")) << text.constData();
}

// Two stores on one file each write in their own key; neither may write back its older picture
// over what the other wrote.
TEST_F(RegistryFileTest, TwoRunningCopiesLoseNoSetting)
{
    RegistryFile first(file());
    RegistryFile second(file());
    first.createKey(Option);
    second.createKey(ProgramKey + QStringLiteral("Sync"));
    first.setValue(Option, QStringLiteral("A"), RegValue::text(QStringLiteral("1")));
    {
        // The second store holds a batch while the first still writes; all three values must reach
        // the file once the batch ends.
        RegistryFile::Batch batch(second);
        second.setValue(ProgramKey + QStringLiteral("Sync"), QStringLiteral("B"), RegValue::text(QStringLiteral("2")));
        first.setValue(Option, QStringLiteral("C"), RegValue::text(QStringLiteral("3")));
    }
    RegistryFile third(file());
    EXPECT_EQ(third.value(Option, QStringLiteral("A")).toString(), QStringLiteral("1"));
    EXPECT_EQ(third.value(ProgramKey + QStringLiteral("Sync"), QStringLiteral("B")).toString(), QStringLiteral("2"));
    EXPECT_EQ(third.value(Option, QStringLiteral("C")).toString(), QStringLiteral("3"));
    // And each copy sees what the other wrote.
    EXPECT_EQ(first.value(ProgramKey + QStringLiteral("Sync"), QStringLiteral("B")).toString(), QStringLiteral("2"));
}

// One copy changes settings inside a batch (as start-up and exit do) while
// the other writes: every change of both ends up in the file.
TEST_F(RegistryFileTest, ABatchKeepsItsChangesWhenAnotherCopyWritesMeanwhile)
{
    RegistryFile first(file());
    RegistryFile second(file());
    first.createKey(Option);
    {
        // Changes made inside the batch and changes the other store makes meanwhile must both
        // survive when the batch ends.
        RegistryFile::Batch batch(second);
        set(second, QStringLiteral("B"), QStringLiteral("2"));
        set(first, QStringLiteral("C"), QStringLiteral("3"));
        EXPECT_EQ(text(second, QStringLiteral("B")), QStringLiteral("2"));   // its own change stays in view
        EXPECT_EQ(text(second, QStringLiteral("C")), QStringLiteral("3"));   // and so does the other's
        set(second, QStringLiteral("D"), QStringLiteral("4"));
    }
    // A fresh store sees only the file, so all three values must have been written.
    RegistryFile reader(file());
    EXPECT_EQ(text(reader, QStringLiteral("B")), QStringLiteral("2"));
    EXPECT_EQ(text(reader, QStringLiteral("C")), QStringLiteral("3"));
    EXPECT_EQ(text(reader, QStringLiteral("D")), QStringLiteral("4"));
}

// Like ABatchKeepsItsChangesWhenAnotherCopyWritesMeanwhile, but with a real second process: first
// the helper holds a batch while this process writes, then the other way round.
TEST_F(RegistryFileTest, TwoProcessesInterleavingBatchesLoseNoSetting)
{
    RegistryFile mine(file());
    mine.createKey(Option);
    OtherCopy other(file());
    // Helper command prefix: "set", the key, then name and value separated by spaces.
    const QString key = QStringLiteral("set ") + Option + u' ';

    // The other process holds the batch.
    ASSERT_TRUE(other.run(QStringLiteral("begin")));
    ASSERT_TRUE(other.run(key + QStringLiteral("B 2")));
    set(mine, QStringLiteral("C"), QStringLiteral("3"));
    // run waits for the reply, so C from this process has been written between B and D.
    ASSERT_TRUE(other.run(key + QStringLiteral("D 4")));
    ASSERT_TRUE(other.run(QStringLiteral("end")));

    // This one holds it.
    {
        RegistryFile::Batch batch(mine);
        set(mine, QStringLiteral("E"), QStringLiteral("5"));
        // The helper writes F while this process's batch is open, and E and G from this batch must
        // not wipe it out.
        ASSERT_TRUE(other.run(key + QStringLiteral("F 6")));
        set(mine, QStringLiteral("G"), QStringLiteral("7"));
    }

    RegistryFile reader(file());
    // All six names, from both processes and both phases, must be in the file.
    for (const char *name : {"B", "C", "D", "E", "F", "G"})
        EXPECT_FALSE(reader.value(Option, QLatin1String(name)).isMissing()) << name;
}

TEST_F(RegistryFileTest, AFileThatCannotBeOpenedIsReportedAndLeftInPlace)
{
    // A folder where the file should be: it cannot be opened, whoever runs
    // the test.
    makeDir(QStringLiteral("cfg/settings.reg"));
    writeFile(QStringLiteral("cfg/settings.reg/inside.txt"), "keep");
    ScriptedPrompter answers;
    // With the scripted prompter installed, messages are recorded instead of shown, and tests
    // count them.
    ScopedPrompter using_(answers);
    RegistryFile store(file());
    EXPECT_FALSE(store.keyExists(Option));
    store.createKey(Option);
    set(store, QStringLiteral("A"), QStringLiteral("1"));

    // Unlike unreadable content (see UnreadableFileIsKeptAsideNotLost), a path that cannot be
    // opened is not moved aside: the folder and what it holds stay untouched.
    EXPECT_TRUE(store.setAsidePath().isEmpty());
    EXPECT_TRUE(QFileInfo(file()).isDir());
    EXPECT_EQ(readFile(QStringLiteral("cfg/settings.reg/inside.txt")), "keep");
    ASSERT_EQ(answers.messages().size(), 1) << answers.messages().join(u'|').toStdString();   // once, not per change
    EXPECT_TRUE(answers.messages()[0].contains(file())) << answers.messages()[0].toStdString();
    // The single report uses the exclamation icon.
    EXPECT_EQ(answers.asked[0].icon, MsgIcon::Exclamation);
}

TEST_F(RegistryFileTest, AWriteThatFailsIsReportedOnceAndKeptForTheNextChange)
{
    // A plain file named "cfg" makes the settings folder impossible to create; the error expected
    // below is ENOTDIR.
    writeFile(QStringLiteral("cfg"), "a file where the settings folder should be");
    ScriptedPrompter answers;
    ScopedPrompter using_(answers);
    RegistryFile store(file());
    store.createKey(Option);
    set(store, QStringLiteral("A"), QStringLiteral("1"));
    set(store, QStringLiteral("B"), QStringLiteral("2"));
    // A failed write keeps the change in memory, so later reads still see it.
    EXPECT_EQ(text(store, QStringLiteral("A")), QStringLiteral("1"));   // still in view

    ASSERT_EQ(answers.messages().size(), 1) << answers.messages().join(u'|').toStdString();
    const QString report = answers.messages()[0];
    EXPECT_TRUE(report.contains(file())) << report.toStdString();
    // The report carries the system's text for ENOTDIR, not only the path.
    EXPECT_TRUE(report.contains(QString::fromLocal8Bit(strerror(ENOTDIR)))) << report.toStdString();

    // Once the folder can be made, the next change writes the earlier ones too.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("cfg"))));
    set(store, QStringLiteral("C"), QStringLiteral("3"));
    // Only C was set after the folder could be made, yet A and B from the failed writes reach the
    // file too.
    RegistryFile reader(file());
    EXPECT_EQ(text(reader, QStringLiteral("A")), QStringLiteral("1"));
    EXPECT_EQ(text(reader, QStringLiteral("B")), QStringLiteral("2"));
    EXPECT_EQ(text(reader, QStringLiteral("C")), QStringLiteral("3"));
    // A write that succeeds adds no message.
    EXPECT_EQ(answers.messages().size(), 1);
}

// While another holder has the ".lock" file beside the settings file, a change leaves the file
// byte-for-byte as it was and is reported; after the lock is released the next change writes it
// too.
TEST_F(RegistryFileTest, NothingIsWrittenWithoutTheLock)
{
    RegistryFile store(file());
    store.createKey(Option);
    set(store, QStringLiteral("A"), QStringLiteral("1"));
    const QByteArray before = readFile(QStringLiteral("cfg/settings.reg"));

    ScriptedPrompter answers;
    ScopedPrompter using_(answers);
    QLockFile held(file() + QStringLiteral(".lock"));
    // tryLock(0) takes the lock at once or fails, so the test never waits here.
    ASSERT_TRUE(held.tryLock(0));
    // The store's wait for the lock is shortened so the failing write returns quickly.
    store.setLockWait(20);
    set(store, QStringLiteral("B"), QStringLiteral("2"));
    EXPECT_EQ(readFile(QStringLiteral("cfg/settings.reg")), before);
    ASSERT_EQ(answers.messages().size(), 1);
    EXPECT_TRUE(answers.messages()[0].contains(file())) << answers.messages()[0].toStdString();

    // With the lock free, setting C also writes the B that could not be written before.
    held.unlock();
    set(store, QStringLiteral("C"), QStringLiteral("3"));
    RegistryFile reader(file());
    EXPECT_EQ(text(reader, QStringLiteral("B")), QStringLiteral("2"));
    EXPECT_EQ(text(reader, QStringLiteral("C")), QStringLiteral("3"));
}

TEST_F(RegistryFileTest, UnreadableFileIsKeptAsideNotLost)
{
    // Ends with two bytes that are not valid UTF-8, so the content cannot be parsed as a settings
    // file.
    const QByteArray garbage = "this is not a settings file\n\xff\xfe";
    writeFile(QStringLiteral("cfg/settings.reg"), garbage);
    ScriptedPrompter answers;
    ScopedPrompter using_(answers);
    RegistryFile store(file());
    EXPECT_FALSE(store.keyExists(Option));
    // The unreadable file is moved aside instead of overwritten, byte for byte, and the report
    // names where it went.
    ASSERT_FALSE(store.setAsidePath().isEmpty());
    QFile aside(store.setAsidePath());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), garbage);
    ASSERT_EQ(answers.messages().size(), 1);
    EXPECT_TRUE(answers.messages()[0].contains(store.setAsidePath())) << answers.messages()[0].toStdString();

    // After the move the store starts from an empty file, and a new store reading from disk sees
    // the key.
    store.createKey(Option);   // the store works afresh
    EXPECT_TRUE(RegistryFile(file()).keyExists(Option));
}

// The free routines work on the store chosen by UseSettingsFile and keep its rules: no write into
// a missing key, and only REG_SZ and REG_DWORD written.
TEST_F(RegistryFileTest, RoutinesFollowTheRegistryRules)
{
    UseSettingsFile(file());
    SetKeyValue(Option, QStringLiteral("X"), QStringLiteral("lost"), REG_SZ);   // key missing: no write
    EXPECT_TRUE(QueryValue(Option, QStringLiteral("X")).isMissing());
    CreateNewKey(Option);
    SetKeyValue(Option, QStringLiteral("X"), QStringLiteral("True"), REG_SZ);
    SetKeyValue(Option, QStringLiteral("N"), 10, REG_DWORD);
    // Type 3 is neither REG_SZ nor REG_DWORD, so nothing is stored.
    SetKeyValue(Option, QStringLiteral("Z"), 1, 3);   // other types write nothing
    // Text is cut at the first NUL, so "ab", NUL, "cd" reads back as "ab".
    SetKeyValue(Option, QStringLiteral("Nul"), QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd"), REG_SZ);
    EXPECT_EQ(QueryValue(Option, QStringLiteral("X")).toString(), QStringLiteral("True"));
    EXPECT_EQ(QueryValue(Option, QStringLiteral("N")).type(), REG_DWORD);
    EXPECT_EQ(QueryValue(Option, QStringLiteral("N")).toInt(), 10);
    EXPECT_TRUE(QueryValue(Option, QStringLiteral("Z")).isMissing());
    EXPECT_EQ(QueryValue(Option, QStringLiteral("Nul")).toString(), QStringLiteral("ab"));
    // Missing reads as "" and 0.
    const RegValue missing = QueryValue(ProgramKey + QStringLiteral("Nope"), QStringLiteral("X"));
    // A value under a key that was never created reads as empty text and as 0.
    EXPECT_TRUE(missing.isEmpty());
    EXPECT_EQ(missing.toString(), QString());
    EXPECT_EQ(missing.toInt(), 0);
}
