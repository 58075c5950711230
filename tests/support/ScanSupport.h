#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <ctime>
#include <functional>

namespace ardl::test {

// Writes a file named by its exact bytes (`name`, relative to `folder`) with
// last-write time `when`; returns its full path as bytes.
QByteArray WriteRawFile(const QString &folder, const QByteArray &name, const QByteArray &content, time_t when);
// Makes a folder named by its exact bytes; returns its full path as bytes.
QByteArray MakeRawFolder(const QString &folder, const QByteArray &name);

// Runs `action` with each folder's path as a folder scan is about to open
// it, for as long as this lives: how a test changes the tree in mid-scan.
// The action may run on any of the scan's threads.
class OnFolderOpen {
public:
    explicit OnFolderOpen(std::function<void(const QByteArray &nativePath)> action);
    ~OnFolderOpen();
    OnFolderOpen(const OnFolderOpen &) = delete;
    OnFolderOpen &operator=(const OnFolderOpen &) = delete;
};

// The files below `folder` (hidden ones too), relative to it, in the order
// of one plain depth-first walk: a folder's files, then each sub-folder's,
// names compared as a folder scan does (letters without case, ties by code).
QStringList FilesInWalkOrder(const QString &folder);

// A run of one test of this test program in a child process.
struct ChildTestRun {
    bool finished = false;   // it ended by itself (no crash, no time-out)
    int exitCode = -1;
    QString output;          // what it wrote, errors included
};

// Runs the disabled test `name` ("Suite.DISABLED_Case") of this program in a
// child process with the variables `environment` ("NAME=value") added to its
// own: a test that must run apart, such as one that limits its memory.
ChildTestRun RunTestInChild(const QString &name, const QStringList &environment);

// Lowers this process's limit of data (heap and private writable mappings,
// thread stacks among them) to what it uses now plus `headroom` bytes, so
// that an allocation beyond fails; false when the limit cannot be set. Only
// for a test running in a child process.
bool LimitDataSize(size_t headroom);

// Sanitizers map far more memory than such a limit leaves.
bool MemoryLimitsWork();

} // namespace ardl::test
