#pragma once

#include "FileDescriptor.h"
#include "FileMask.h"
#include "clsFile.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

namespace ardl {

// A folder as the scan names it.
struct ListedFolder {
    QString path;          // with its trailing "/"
    QByteArray native;     // the same, as the file system spells it (its parent's, its name, "/")
    bool exact = true;     // `path` gives `native` back (valid UTF-8 all along)
};

// A file found in a folder, before it becomes a clsFile.
struct ListedFile {
    qsizetype nameAt = 0;   // where its name starts in FolderListing::names
    qsizetype nameLength = 0;
    qint64 size = 0;
    qint64 mtime = 0;                 // seconds since the epoch
    std::optional<int> utcOffset;     // the local offset from UTC at mtime
    QByteArray raw;                   // the full path's bytes, when the name is not exact
};

// What one folder holds for a scan.
struct FolderListing {
    QString names;                       // the files' names, one after another
    std::vector<ListedFile> files;       // in name order
    std::vector<ListedFolder> folders;   // real sub-folders, in name order
    dev_t device = 0;                    // the folder's identity
    ino_t inode = 0;
    int error = 0;   // errno when the folder could not be read whole; nothing is listed then
    // The folder itself, kept open when it has sub-folders: they are opened
    // from it by name.
    FileDescriptor descriptor;
};

// Appends the file-system name `bytes` to `text`; false when the bytes are
// not valid UTF-8 (they then show as U+FFFD and cannot be given back).
bool AppendNativeName(QString &text, const char *bytes, size_t length);

// Entry names in the order users expect: without regard to ASCII case, ties
// broken by code, so the order never depends on the file system.
bool NameLess(QStringView a, QStringView b);

// The same order for names held in any form, given by their lengths and
// their UTF-16 code units (`unitA(i)`): negative, zero or positive.
template <typename UnitA, typename UnitB>
int NameOrder(qsizetype lengthA, UnitA unitA, qsizetype lengthB, UnitB unitB)
{
    const auto folded = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    const qsizetype n = lengthA < lengthB ? lengthA : lengthB;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t a = folded(unitA(i));
        const char16_t b = folded(unitB(i));
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (lengthA != lengthB)
        return lengthA < lengthB ? -1 : 1;
    for (qsizetype i = 0; i < n; ++i)
        if (unitA(i) != unitB(i))
            return unitA(i) < unitB(i) ? -1 : 1;
    return 0;
}

// The order in which a walk comes to folders, given by their paths relative
// to the folder it starts from, each with its trailing "/" ("" for that
// folder itself): a folder before the folders below it, folders side by side
// in name order.
bool WalkOrderLess(QStringView a, QStringView b);

// The files of a listing as a collection keeps them: full paths, local
// last-write times.
std::vector<clsFile> ListedFiles(const ListedFolder &folder, const FolderListing &listing);

// Reads one folder at a time: the regular files whose names match the mask
// (links to files included, as the file they point to) and the real
// sub-folders; links to folders, dangling links, sockets, pipes and devices
// are left out. One reader serves one thread.
class FolderReader {
public:
    explicit FolderReader(const QString &mask);
    ~FolderReader();
    FolderReader(const FolderReader &) = delete;
    FolderReader &operator=(const FolderReader &) = delete;

    // Lists `folder` into `out`; false (with out.error set) when it cannot
    // be opened or read. A sub-folder is opened by its name in `parent`, the
    // open folder it was listed in, and never through a link: one replaced
    // by a link since it was listed fails with ELOOP. The folder a scan
    // starts from (`parent` -1) is opened by its path, links and all.
    bool read(const ListedFolder &folder, int parent, bool wantFolders, FolderListing &out);

private:
    enum class Entry { Skip, File, Folder, Failed };
    static Entry classify(int dirFd, const char *name, unsigned char type, struct stat &st);
    bool readEntries(int fd, const ListedFolder &folder, bool wantFolders, FolderListing &out);

    FileMask m_mask;
    std::unique_ptr<char[]> m_buffer;   // raw directory entries
};

// Called with each folder's path just before a scan opens it, from whichever
// thread reads it; none in the program. Tests set one to change the tree at
// that moment, as another program might.
using FolderOpenHook = void (*)(const QByteArray &nativePath);
void SetFolderOpenHook(FolderOpenHook hook);

} // namespace ardl
