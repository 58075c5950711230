/*
 * Test helpers for folder scans: raw byte-named files and folders, a folder-open hook active for
 * an `OnFolderOpen` object's lifetime, a reference walk order, re-running a disabled test in a
 * child process, and lowering the data limit. The hook action lives in a global guarded by a
 * mutex, because scan threads may call it while the object installs or clears it.
 */
#include "ScanSupport.h"

#include "common/core/FolderReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace ardl::test {

namespace {

// Entry names in listing order: letters without case, ties by code.
void sortNames(QStringList &names)
{
    // "A" and "a" compare equal without case, so the tie goes by code: 0x41 < 0x61 puts "A" first.
    std::sort(names.begin(), names.end(), [](const QString &x, const QString &y) {
        const int c = QString::compare(x, y, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : x < y;
    });
}

void walkInOrder(const QString &folder, const QString &relative, QStringList &out)
{
    const QDir dir(folder);
    QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
    sortNames(files);
    sortNames(folders);
    // Files come before sub-folders, and each level adds its folder name and '/' to the prefix.
    for (const QString &f : files)
        out << relative + f;
    for (const QString &f : folders)
        walkInOrder(dir.filePath(f), relative + f + u'/', out);
}

std::mutex g_actionMutex;
std::function<void(const QByteArray &)> g_action;

void runAction(const QByteArray &nativePath)
{
    const std::lock_guard lock(g_actionMutex);
    if (g_action)
        g_action(nativePath);
}

} // namespace

QByteArray WriteRawFile(const QString &folder, const QByteArray &name, const QByteArray &content, time_t when)
{
    // The name bytes are appended unconverted, so names invalid in the locale encoding can be
    // made.
    const QByteArray p = QFile::encodeName(folder) + '/' + name;
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    EXPECT_GE(fd, 0) << p.constData();
    if (fd < 0)
        return p;
    EXPECT_EQ(::write(fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
    ::close(fd);
    // Sets both access and modification time to `when`, with zero microseconds.
    const timeval times[2] = {{when, 0}, {when, 0}};
    EXPECT_EQ(::utimes(p.constData(), times), 0);
    return p;
}

QByteArray MakeRawFolder(const QString &folder, const QByteArray &name)
{
    const QByteArray p = QFile::encodeName(folder) + '/' + name;
    EXPECT_EQ(::mkdir(p.constData(), 0700), 0) << p.constData();
    return p;
}

OnFolderOpen::OnFolderOpen(std::function<void(const QByteArray &nativePath)> action)
{
    {
        const std::lock_guard lock(g_actionMutex);
        // Stored before the hook is set, so the first call sees the action.
        g_action = std::move(action);
    }
    SetFolderOpenHook(runAction);
}

OnFolderOpen::~OnFolderOpen()
{
    // Unhooked first; a call already inside `runAction` holds the lock, so clearing waits for it.
    SetFolderOpenHook(nullptr);
    const std::lock_guard lock(g_actionMutex);
    g_action = {};
}

QStringList FilesInWalkOrder(const QString &folder)
{
    QStringList out;
    walkInOrder(folder, QString(), out);
    return out;
}

ChildTestRun RunTestInChild(const QString &name, const QStringList &environment)
{
    QProcess child;
    QStringList env = QProcess::systemEnvironment();
    env << environment;
    child.setEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Reruns this executable; the second flag is needed because the target test is named
    // DISABLED_.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + name, QStringLiteral("--gtest_also_run_disabled_tests")});
    ChildTestRun run;
    // After 300000 ms (five minutes) the child is killed and reaped.
    if (!child.waitForFinished(300000)) {
        child.kill();
        child.waitForFinished();
    }
    run.output = QString::fromLocal8Bit(child.readAll());
    run.finished = child.exitStatus() == QProcess::NormalExit && child.error() != QProcess::Timedout;
    run.exitCode = child.exitCode();
    return run;
}

bool LimitDataSize(size_t headroom)
{
    // What the heap keeps free would count as headroom too.
    ::malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    qulonglong kib = 0;
    // A line like "VmData:   12345 kB" gives 12345 after the first seven characters are dropped,
    // trimmed and split.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmData:"))
            kib = line.mid(7).trimmed().split(' ').value(0).toULongLong();
    rlimit limit{};
    if (kib == 0 || ::getrlimit(RLIMIT_DATA, &limit) != 0)
        return false;
    // Only the soft limit changes: 12345 KiB and 512 KiB of headroom give 12345·1024 + 524288
    // bytes.
    limit.rlim_cur = rlim_t(kib) * 1024 + headroom;
    return ::setrlimit(RLIMIT_DATA, &limit) == 0;
}

bool MemoryLimitsWork()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return false;
#else
    return true;
#endif
}

} // namespace ardl::test
