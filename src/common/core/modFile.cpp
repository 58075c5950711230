/*
 * Provides path helpers for strings that use "/" as separator. extensionDot finds where the
 * extension starts by looking only at the file-name part, and the base-name and extension
 * functions split there. The other helpers cut at the last "/", and CreateFolderTree creates each
 * prefix that ends just before a "/".
 */
#include "modFile.h"

#include <QDir>
#include <QFileInfo>

namespace ardl {

namespace {

constexpr QChar Sep = u'/';

// Position of the "." that starts the extension of the file-name part, or -1:
// the last "." of the name, when a character of the name comes before it.
qsizetype extensionDot(QStringView path)
{
    // The loop stops before index 0, so a leading "." never counts: "x/b.c" gives 3, ".cfg" and
    // "x/.cfg" give -1.
    for (qsizetype i = path.size() - 1; i > 0; --i) {
        if (path[i] == Sep)
            return -1;
        if (path[i] == u'.')
            return path[i - 1] == Sep ? -1 : i;
    }
    return -1;
}

} // namespace

bool FileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool FolderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString GetFileBaseName(const QString &path)
{
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? path : path.left(dot);
}

QString GetFileExtension(const QString &path)
{
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? QString() : path.mid(dot + 1);
}

QStringView FileExtensionView(QStringView path)
{
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? QStringView() : path.mid(dot + 1);
}

QString GetFileName(const QString &path)
{
    // With no "/", lastIndexOf gives -1, and adding 1 takes the whole text from 0.
    return path.mid(path.lastIndexOf(Sep) + 1);
}

QString PathWithOutFile(const QString &path)
{
    return path.left(path.lastIndexOf(Sep) + 1);
}

QString GetDirPart(const QString &path)
{
    return PathWithOutFile(path);
}

QString AddBackslash(const QString &path)
{
    if (path.isEmpty() || path.endsWith(Sep))
        return path;
    return path + Sep;
}

QString LastPath(const QString &path)
{
    const qsizetype p = path.lastIndexOf(Sep);
    if (p < 0)
        return path;
    const QString folder = path.left(p);
    // "/a/b/f.txt": p is 4, folder is "/a/b", its last "/" is at 2, giving "b".
    return folder.mid(folder.lastIndexOf(Sep) + 1);
}

bool CreateFolderTree(const QString &path)
{
    // The search starts at 1 so a leading "/" does not yield an empty prefix: "/a/b/" tries "/a",
    // then "/a/b".
    for (qsizetype p = path.indexOf(Sep, 1); p >= 0; p = path.indexOf(Sep, p + 1)) {
        const QString prefix = path.left(p);
        if (prefix.isEmpty() || FolderExists(prefix))
            continue;
        // A folder made by someone else between the check and mkdir makes mkdir fail, so existence
        // is tested again before giving up.
        if (!QDir().mkdir(prefix) && !FolderExists(prefix))
            return false;
    }
    return true;
}

QString StripDriveRoot(const QString &path)
{
    // Only one leading "/" is removed: "//a" gives "/a".
    return path.startsWith(Sep) ? path.mid(1) : path;
}

} // namespace ardl
