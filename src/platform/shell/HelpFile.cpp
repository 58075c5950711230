/*
 * Finds the help page in the program's folder and hands it to the desktop's browser. When the page
 * is missing, or no browser opened it, the user gets a message box with the path and the call
 * returns false.
 */
#include "HelpFile.h"

#include "common/core/modFile.h"
#include "common/core/ProgramFolders.h"
#include "common/core/Prompter.h"
#include "common/core/StringTable.h"
#include "common/core/modString.h"

#include <QDesktopServices>
#include <QUrl>

namespace ardl {

QString HelpFilePath()
{
    return ProgramFolder() + QStringLiteral("ardl.html");
}

bool ShowHelpFile(const QString &path)
{
    // Checked first so that a missing page gets its own message, not the one about the browser.
    if (!FileExists(path)) {
        MsgBox(FormatString(LoadResString(Text::HelpFileMissing), path), LoadResString(Text::HelpOfArdelune), MsgIcon::Exclamation);
        return false;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        MsgBox(FormatString(LoadResString(Text::HelpFileNoBrowser), path), LoadResString(Text::HelpOfArdelune), MsgIcon::Exclamation);
        return false;
    }
    return true;
}

} // namespace ardl
