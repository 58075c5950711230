/*
 * Holds the zip driver's shared state and the helpers around it. InitZip resets the options
 * between runs, and ZipArchive passes the globals to RunZip, which fills ZipLastRun and
 * ZipMessage. WhatDeleteLeaves and EveryEntryName each open the archive only to list it, so both
 * answer questions about a delete run before it starts.
 */
#include "modVbZip.h"

#include "EntryNames.h"
#include "ZipRun.h"

#include "platform/ziplib/ZipReader.h"

#include <algorithm>

namespace ardl {

ZipOptionsRecord ZipOptions;
ZipNameList ZCL;
QString ZipMessage;
QString ZipPassword;
QString ZipComment;
ZipRunResult ZipLastRun;
std::function<void()> ZipKeepAlive;

void InitZip()
{
    ZCL.Names.clear();
    ZCL.RawNames.clear();
    ZipOptions.Date.clear();
    // Zeroes these twelve mode flags, so no earlier run's delete, move, freshen or comment mode
    // carries into the next run.
    for (int16_t *flag : {&ZipOptions.fEncrypt, &ZipOptions.fSystem, &ZipOptions.fExtra, &ZipOptions.fNoDirEntries,
                          &ZipOptions.fRecurse, &ZipOptions.fGrow, &ZipOptions.fForce, &ZipOptions.fMove,
                          &ZipOptions.fDeleteEntries, &ZipOptions.fUpdate, &ZipOptions.fFreshen, &ZipOptions.fComment})
        *flag = 0;
    ZipOptions.fJunkDir = 1;
    // Holds the character code of the digit, not the number 9.
    ZipOptions.fLevel = '9';
}

int ZipArchive()
{
    return RunZip(ZipOptions, ZCL, ZipPassword, ZipComment, ZipLastRun, ZipMessage);
}

DeleteLeaves WhatDeleteLeaves(const QString &archive, const QStringList &names, const QList<QByteArray> &rawNames)
{
    ZipReader reader;
    // An unreadable or empty archive has nothing to lose, so it counts as keeping files.
    if (!reader.open(archive, ZipReader::Use::List) || reader.entries().empty())
        return DeleteLeaves::Files;
    const std::vector<ZipEntry> &entries = reader.entries();
    const std::vector<const ZipEntry *> picked = SelectEntries(entries, names, nullptr, rawNames);
    if (picked.size() == entries.size())
        return DeleteLeaves::Nothing;
    const auto isFile = [](const ZipEntry *entry) { return !entry->isFolder; };
    const auto files = std::count_if(entries.begin(), entries.end(), [](const ZipEntry &e) { return !e.isFolder; });
    const auto pickedFiles = std::count_if(picked.begin(), picked.end(), isFile);
    // Example: two files and one folder, with both files picked, gives picked 2 of 3 entries but 2
    // of 2 files, so FoldersOnly. An archive of folders alone gives Files.
    return files > 0 && pickedFiles == files ? DeleteLeaves::FoldersOnly : DeleteLeaves::Files;
}

void EveryEntryName(const QString &archive, QStringList &names, QList<QByteArray> &rawNames)
{
    ZipReader reader;
    if (!reader.open(archive, ZipReader::Use::List))
        return;
    for (const ZipEntry &entry : reader.entries()) {
        // Names that survive as text go in names; the rest go by their raw bytes.
        if (entry.nameIsExact())
            names << entry.name;
        else
            rawNames << entry.rawName;
    }
}

} // namespace ardl
