#include "modFindFile.h"

#include "ErrorReport.h"
#include "FileRenamer.h"
#include "FolderReader.h"
#include "StringTable.h"
#include "modFile.h"

#include <cerrno>

namespace ardl {

namespace {
constexpr int ReplacedByLink = Text::ScanFolderIsALink;   // "it was replaced by a link, which is not followed"
}

QString UnreadableReason(const UnreadableFolder &folder)
{
    return folder.error == ELOOP ? LoadResString(ReplacedByLink) : ErrorText(folder.error);
}

void SearchForFilesArray(colFile &col, ScanOptions &opt)
{
    const QString location = QStringLiteral("in modFindFile.SearchForFilesArray.");
    try {
        ScanFolderTree(col, opt);   // a folder that cannot be read is skipped without a word
    } catch (const std::bad_alloc &e) {
        // The run ends with nothing listed, and the message has the room
        // the listing took.
        col.clear();
        ReportException(e, location);
    } catch (const std::exception &e) {
        ReportException(e, location);
    }
}

void GetFileInformation(colFile &col, const ScanOptions &opt)
{
    Guarded(QStringLiteral("in modFindFile.GetFileInformation."), false, [&] {
        if (opt.Path.isEmpty())
            return false;
        const QString folder = AddBackslash(opt.Path);
        FolderReader reader(opt.Mask);
        FolderListing listing;
        const ListedFolder listed{folder, folder.toUtf8(), true};
        if (reader.read(listed, -1, false, listing))
            for (clsFile &f : ListedFiles(listed, listing))
                col.Add(std::move(f));   // a file already there is simply skipped
        return true;
    });
}

} // namespace ardl
