#include "FileDialogs.h"

#include "modFile.h"

#include <QDir>
#include <QHash>

namespace ardl {

namespace {

// Dialog name -> folder of the file last chosen in it. The dialogs are asked
// from the window's thread only.
QHash<QString, QString> &lastFolders()
{
    static QHash<QString, QString> folders;
    return folders;
}

QString absoluteIn(const QString &folder, const QString &chosen)
{
    if (chosen.isEmpty() || QDir::isAbsolutePath(chosen))
        return chosen;
    return AddBackslash(folder) + chosen;
}

// Fills in where the dialog opens and says where that is.
QString prepare(const QString &dialog, FileDialogRequest &request)
{
    if (request.initialFolder.isEmpty())
        request.initialFolder = FileDialogFolder(dialog);
    return request.initialFolder;
}

// "syn" for the filter "Synchronize File|*.syn" at `index` (1-based): the
// extension of its first pattern; "" for "*.*", "*" or no such filter.
QString filterSuffix(const QString &filter, int index)
{
    const QStringList parts = filter.split(u'|');
    const qsizetype at = 2 * qsizetype(index - 1) + 1;
    if (index < 1 || at >= parts.size())
        return QString();
    const QString first = parts[at].section(u';', 0, 0).trimmed();
    if (!first.startsWith(QLatin1String("*.")))
        return QString();
    const QString suffix = first.mid(2);
    return suffix.contains(u'*') || suffix.contains(u'?') || suffix.isEmpty() ? QString() : suffix;
}

// `path` with the suffix when its file name has no "." at all.
QString withSuffix(const QString &path, const QString &suffix)
{
    if (path.isEmpty() || suffix.isEmpty() || GetFileName(path).contains(u'.'))
        return path;
    return path + u'.' + suffix;
}

void remember(const QString &dialog, const QString &chosen)
{
    if (!chosen.isEmpty())
        lastFolders().insert(dialog, PathWithOutFile(chosen));
}

} // namespace

QString FileDialogFolder(const QString &dialog)
{
    const QString last = lastFolders().value(dialog);
    return !last.isEmpty() && FolderExists(last) ? last : AddBackslash(QDir::homePath());
}

QStringList AskOpenFileNames(const QString &dialog, FileDialogRequest request)
{
    const QString folder = prepare(dialog, request);
    QStringList chosen = prompter().openFileNames(request);
    for (QString &file : chosen)
        file = absoluteIn(folder, file);
    if (!chosen.isEmpty())
        remember(dialog, chosen.front());
    return chosen;
}

QString AskSaveFileName(const QString &dialog, FileDialogRequest request)
{
    const QString folder = prepare(dialog, request);
    if (request.defaultSuffix.isEmpty())
        request.defaultSuffix = filterSuffix(request.filter, request.filterIndex);
    // The dialog adds it itself where it can; a name handed back without
    // it gets it here, before the caller looks whether the file exists.
    const QString chosen = withSuffix(absoluteIn(folder, prompter().saveFileName(request)), request.defaultSuffix);
    remember(dialog, chosen);
    return chosen;
}

void ForgetFileDialogFolders()
{
    lastFolders().clear();
}

} // namespace ardl
