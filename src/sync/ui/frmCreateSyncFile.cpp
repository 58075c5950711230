/*
 * A dialog that writes a .syn file describing a local folder. The user sets the folder, a filter
 * and whether sub-folders count. Form_Load recalls the last browsed folder from the registry and
 * the filter history. cmdCreate_Click saves the filter, asks where to save the file, checks the
 * folder and confirms any overwrite. It then calls CreateSyncFile under a wait cursor and reports
 * any names left out in one message. The dialog closes with accept only after a successful write;
 * every failure or refusal leaves it open.
 */
#include "frmCreateSyncFile.h"

#include "SyncKeys.h"

#include "common/ui/AccessibleName.h"
#include "common/core/FileDialogs.h"
#include "common/core/AppInfo.h"
#include "common/core/Prompter.h"
#include "common/core/StringTable.h"
#include "common/core/modFile.h"
#include "common/core/modString.h"
#include "common/ui/PathBox.h"
#include "common/ui/WaitCursor.h"
#include "common/ui/WidgetNames.h"
#include "common/ui/modListView.h"
#include "platform/settings/modRegistry.h"
#include "platform/shell/modShell32.h"
#include "sync/core/SyncFile.h"
#include "sync/core/SyncMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ardl {

namespace {

// How many filter entries the recent list loads into cboFilter.
constexpr int FilterCount = 5;

} // namespace

frmCreateSyncFile::frmCreateSyncFile(QWidget *parent)
    : QDialog(parent)
    , lblDir(named(new QLabel(this), "lblDir"))
    , txtDst(named(new QLineEdit(this), "txtDst"))
    , cmdBrowseFolder(named(new QPushButton(this), "cmdBrowseFolder"))
    , lblFilter(named(new QLabel(this), "lblFilter"))
    , cboFilter(named(new QComboBox(this), "cboFilter"))
    , chkRecursive(named(new QCheckBox(this), "chkRecursive"))
    , cmdCreate(named(new QPushButton(this), "cmdCreate"))
    , cmdAnnuler(named(new QPushButton(this), "cmdAnnuler"))
{
    setObjectName(QStringLiteral("frmCreateSyncFile"));
    AcceptPathDrops(txtDst);
    // The box is editable so any mask can be typed. NoInsert keeps typing out of the list, whose
    // entries come from the saved history, and "*.*" is the starting mask.
    cboFilter->setEditable(true);
    cboFilter->setInsertPolicy(QComboBox::NoInsert);
    cboFilter->setEditText(QStringLiteral("*.*"));
    // A compare against the file takes the other folder with its sub-folders:
    // a file of the top folder alone would make every file below it look
    // missing there.
    chkRecursive->setChecked(true);
    // Enter creates the file; without this the browse button, first in
    // the Tab order, would take Enter.
    cmdCreate->setDefault(true);

    auto *grid = new QGridLayout;
    grid->addWidget(lblDir, 0, 0);
    grid->addWidget(txtDst, 0, 1);
    grid->addWidget(cmdBrowseFolder, 0, 2);
    grid->addWidget(lblFilter, 1, 0);
    grid->addWidget(cboFilter, 1, 1);
    grid->addWidget(chkRecursive, 2, 1);
    grid->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCreate);
    buttons->addWidget(cmdAnnuler);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The width is fixed at 520 and the height comes from the layout.
    resize(520, sizeHint().height());

    connect(cmdBrowseFolder, &QPushButton::clicked, this, [this] { cmdBrowseFolder_Click(); });
    connect(cmdCreate, &QPushButton::clicked, this, [this] { cmdCreate_Click(); });
    connect(cmdAnnuler, &QPushButton::clicked, this, [this] { cmdAnnuler_Click(); });
}

void frmCreateSyncFile::Form_Load()
{
    const QString folder = QueryValue(SyncKey(), QStringLiteral("DirFileSync")).toString();
    // With no folder remembered, the box is left empty and the SyncKey key is created.
    if (!folder.isEmpty())
        txtDst->setText(folder);
    else
        CreateNewKey(SyncKey());
    setWindowTitle(LoadResString(Text::CreateSyncFileTitle));
    lblDir->setText(LoadResString(Text::Directory));
    cmdBrowseFolder->setText(LoadResString(Text::Browse));
    lblFilter->setText(LoadResString(Text::Filter));
    chkRecursive->setText(LoadResString(Text::RecursiveSearch));
    cmdCreate->setText(LoadResString(Text::CreateSyncFile));
    cmdAnnuler->setText(LoadResString(Text::Cancel));
    SetAccessibleCaptions({{txtDst, lblDir->text()}, {cboFilter, lblFilter->text()}});
    // Loads the filter history under Sync\Filter, the one cmdCreate_Click saves the current filter
    // to.
    LoadRecentList(cboFilter, QStringLiteral("Sync\\Filter"), FilterCount);
}

void frmCreateSyncFile::cmdBrowseFolder_Click()
{
    const QString folder = BrowseForFolder(txtDst->text());
    // An empty result means the folder dialog was cancelled, so the box and the registry stay as
    // they were.
    if (folder.isEmpty())
        return;
    txtDst->setText(folder);
    // Only a browsed folder is remembered; a folder typed into the box is not stored.
    SetKeyValue(SyncKey(), QStringLiteral("DirFileSync"), folder, REG_SZ);
}

void frmCreateSyncFile::cmdCreate_Click()
{
    // The filter is saved before the file name is asked, so it stays in the history even if the
    // save dialog is cancelled.
    SaveDirectory(cboFilter, ProgramKey + QStringLiteral("Sync\\Filter"));
    FileDialogRequest request;
    request.filter = QStringLiteral("Synchronize File|*.syn");
    request.filterIndex = 1;
    const QString path = AskSaveFileName(QStringLiteral("Sync\\CreateFile"), request);
    // Runs pending events, such as repaints after the save dialog closes, before the checks and
    // the possibly long write.
    QCoreApplication::processEvents();
    if (path.isEmpty())
        return;
    const QString folder = txtDst->text();
    // The folder is checked only after the file name was chosen; an empty or missing folder stops
    // the run with a message.
    if (folder.isEmpty() || !FolderExists(folder)) {
        MsgBox(FormatString(LoadResString(SyncText::FolderInvalid), folder), AppInfo::Title(), MsgIcon::Information);
        return;
    }
    // The question is asked only when the file exists. Any answer but Yes leaves the dialog open.
    if (FileExists(path)
        && prompter().message(FormatString(LoadResString(SyncText::OverwriteFile), path), AppInfo::Title(),
                              MsgIcon::Question, MsgButtons::YesNo)
               != MsgAnswer::Yes)
        return;
    SyncFileWriteResult written;
    {
        WaitCursor wait;
        written = CreateSyncFile(path, folder, cboFilter->currentText(), chkRecursive->isChecked());
    }
    // On a failed write the error is shown and the dialog stays open.
    if (!written.ok) {
        MsgBox(written.error, AppInfo::Title(), MsgIcon::Exclamation);
        return;
    }
    // The file holds every other name; one message tells of all those left out.
    if (!written.skipped.isEmpty())
        MsgBox(written.skipped.message(SyncText::NamesLeftOutOfSyncFile), AppInfo::Title(), MsgIcon::Exclamation);
    accept();
}

void frmCreateSyncFile::cmdAnnuler_Click()
{
    reject();
}

} // namespace ardl
