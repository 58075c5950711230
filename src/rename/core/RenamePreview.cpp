/*
 * Turns a list of files into a checked rename preview. ApplyRulesToList copies the items and runs
 * one NumberingRun over them in list order. PreviewRenames then pairs each original item with its
 * renamed copy as a PlanRow and hands all the rows to PlanRenames to be checked and ordered.
 * StatusText and ProblemText word a row's state for the preview list, and ItemFromPath splits a
 * path into the folder, base name and extension that an item holds.
 */
#include "RenamePreview.h"

#include "RenameRules.h"

#include "common/core/FileNameCheck.h"
#include "common/core/StringTable.h"
#include "common/core/modFile.h"

namespace ardl {

std::vector<RenameItem> ApplyRulesToList(const std::vector<RenameItem> &files, RenameOptions &options)
{
    // The copy leaves the caller's list with its old names, and each item is renamed in place in
    // list order, so the order of `files` decides what numbering gives each one.
    std::vector<RenameItem> items = files;
    // A single run serves the whole list, so whatever it keeps goes on from one item to the next
    // instead of starting over for each.
    NumberingRun numbering(options);
    for (RenameItem &item : items)
        numbering.apply(item);
    return items;
}

RenamePreview PreviewRenames(const std::vector<RenameItem> &files, RenameOptions &options)
{
    RenamePreview preview;
    preview.items = ApplyRulesToList(files, options);
    std::vector<PlanRow> rows;
    rows.reserve(files.size());
    // preview.items has one entry per file in the same order, so index i pairs a file's old name
    // with its new one.
    for (size_t i = 0; i < files.size(); ++i) {
        const RenameItem &item = preview.items[i];
        PlanRow row;
        row.oldPath = files[i].FullName();
        // The raw bytes travel with the row so that PlanRenames can tell apart and mark a path
        // that is not valid UTF-8.
        row.oldRaw = files[i].RawPath;
        row.newFolder = item.Path;
        row.newPath = item.FullName();
        rows.push_back(std::move(row));
    }
    preview.plan = PlanRenames(std::move(rows));
    return preview;
}

QString StatusText(const PlanRow &row)
{
    return row.ok() ? QStringLiteral("Ok") : QStringLiteral("Err");
}

QString ProblemText(RowProblem problem)
{
    // Each enum value returns its own text; the return after the switch covers a value outside the
    // enum.
    switch (problem) {
    case RowProblem::None:
        return QString();
    case RowProblem::NotUtf8:
        return LoadResString(Text::NameNotUtf8ForRename);
    case RowProblem::NotLoggable:
        return LoadResString(Text::NameBreaksLogLine);
    case RowProblem::BadName:
        return NameFaultText(NameFault::Bad);
    case RowProblem::NameTooLong:
        return NameFaultText(NameFault::TooLong);
    case RowProblem::NotWritable:
        return NameFaultText(NameFault::NotWritable);
    case RowProblem::SourceMissing:
        return LoadResString(Text::FileGone);
    case RowProblem::DuplicateSource:
        return LoadResString(Text::FileListedTwice);
    case RowProblem::DuplicateTarget:
        return LoadResString(Text::NewNameTakenByEarlierRow);
    case RowProblem::TargetExists:
        return LoadResString(Text::NewNameExists);
    }
    return QString();
}

RenameItem ItemFromPath(const QString &fullPath, const QString &folder)
{
    // The parts of GetFileName, GetFileExtension and GetFileBaseName, cut
    // once from the path: this runs for every listed file.
    const qsizetype nameStart = fullPath.lastIndexOf(u'/') + 1;
    // This is the last dot anywhere in the path, so it may lie in a folder name: for "/a.b/file",
    // nameStart is 5 and dot is 2, and the check below finds no extension.
    const qsizetype dot = fullPath.lastIndexOf(u'.');
    // When the path's folder text equals `folder`, that string is reused instead of cutting a new
    // one for each file.
    const QString path = QStringView(fullPath).left(nameStart) == folder ? folder : fullPath.left(nameStart);
    // A name without an extension is kept whole, trailing dots and all
    // ("name.", "..."), so that the item's full name is the path it came from.
    const bool hasExtension = dot > nameStart && dot + 1 < fullPath.size();
    // A leading dot does not count either: "/h/.rc" has nameStart 3 and dot 3, so ".rc" stays
    // whole; "x.tar.gz" gives base "x.tar" and extension "gz".
    if (!hasExtension)
        return {path, fullPath.mid(nameStart), QString()};
    return {path, fullPath.mid(nameStart, dot - nameStart), fullPath.mid(dot + 1)};
}

RenameItem ItemFromPath(const QString &fullPath)
{
    return ItemFromPath(fullPath, QString());
}

} // namespace ardl
