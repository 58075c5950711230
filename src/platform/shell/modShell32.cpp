/*
 * Wraps three desktop actions: choosing a folder, opening a file or address with the desktop's
 * handler, and starting a program detached. RunShellExecute accepts only an empty or "open" verb
 * and resolves the name against the folder in targetOf. When the desktop cannot open the target,
 * the user is asked through the prompter for a program, and StartProgram launches it with the
 * target as its last argument.
 */
#include "modShell32.h"

#include "common/core/ErrorReport.h"
#include "common/core/modFile.h"
#include "common/core/Prompter.h"
#include "common/core/StringTable.h"
#include "common/core/modString.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace ardl {

namespace {

constexpr int kDestinationFolder = Text::DestinationFolder;   // "Destination Folder"

// Asks which program opens `target` and starts it with `target` appended to
// the program's own arguments.
bool openWithChosenProgram(const QString &target, const QString &folder)
{
    const std::optional<QString> command = prompter().inputBox(
        FormatString(LoadResString(Text::OpenWithWhichProgram), target), LoadResString(Text::OpenWith), QString());
    if (!command || command->trimmed().isEmpty())
        return false;
    // splitCommand honours quotes, so '"my editor" -n' gives the program "my editor" and the
    // argument -n, and the target goes after -n.
    QStringList arguments = QProcess::splitCommand(*command);
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return false;   // only quotes: no program named
    const QString program = arguments.takeFirst();
    arguments << target;
    if (StartProgram(program, arguments, folder))
        return true;
    MsgBox(FormatString(LoadResString(Text::ProgramNotStarted), program), LoadResString(Text::OpenWith),
           MsgIcon::Exclamation);
    return false;
}

// What to hand to the desktop: an existing local file or folder wins over a
// name that merely looks like an address ("notes:2024.txt").
QUrl targetOf(const QString &file, const QString &folder)
{
    // A relative name is taken against `folder`, or against the process's current folder when
    // `folder` is empty.
    const QString path = QDir(folder.isEmpty() ? QDir::currentPath() : folder).absoluteFilePath(file);
    if (QFileInfo::exists(path))
        return QUrl::fromLocalFile(path);
    const QUrl url(file, QUrl::StrictMode);
    if (url.isLocalFile())
        return QFileInfo::exists(url.toLocalFile()) ? url : QUrl();
    // A one-letter scheme, as in "c:notes.txt" when no such file exists, gives an empty URL and is
    // not treated as an address.
    return url.isValid() && url.scheme().size() > 1 ? url : QUrl();
}

bool shellOpen(const QString &file, const QString &folder)
{
    if (file.isEmpty())
        return false;
    const QUrl target = targetOf(file, folder);
    // An empty target means neither an existing file nor a usable address, so nothing is opened
    // and no program is asked for.
    if (target.isEmpty())
        return false;
    if (QDesktopServices::openUrl(target))
        return true;
    return openWithChosenProgram(target.isLocalFile() ? target.toLocalFile() : target.toString(), folder);
}

} // namespace

QString BrowseForFolder(const QString &startFolder)
{
    const QString chosen = prompter().browseForFolder(LoadResString(kDestinationFolder),
                                                      startFolder.isEmpty() ? QDir::homePath() : startFolder);
    // A cancelled dialog or a relative answer gives an empty string. Any other answer is cleaned
    // and passed through AddBackslash.
    if (chosen.isEmpty() || !QDir::isAbsolutePath(chosen))
        return QString();
    return AddBackslash(QDir::cleanPath(chosen));
}

bool RunShellExecute(const QString &operation, const QString &file, const QString &folder)
{
    return Guarded(QStringLiteral("in modShell32.RunShellExecute."), false, [&] {
        // Any other verb, such as "print", returns false without touching the file. Case is
        // ignored, so "OPEN" is accepted.
        if (!operation.isEmpty() && operation.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
            return false;
        return shellOpen(file, folder);
    });
}

bool StartProgram(const QString &program, const QStringList &arguments, const QString &folder)
{
    return !program.isEmpty() && QProcess::startDetached(program, arguments, folder);
}

} // namespace ardl
