/*
 * Asks where and how to extract a zip archive and records the answers in ExtractParam. The folder
 * box and the folder tree follow each other. A pick in the tree fills the box, and Enter or a pick
 * from the box's list moves the tree when that folder exists. Extract checks the typed folder and
 * creates it if missing, then copies the options, the file choice and the folder into ExtractParam
 * and sets ExtractConfirmed. The three check boxes are saved in Form_Unload, which done runs on
 * every close.
 */
#include "frmExtractZip.h"

#include "ZipFilesFrame.h"
#include "ZipRecords.h"
#include "frmNewFolder.h"

#include "common/ui/AccessibleName.h"
#include "common/core/AppInfo.h"
#include "common/core/Prompter.h"
#include "common/core/StringTable.h"
#include "common/core/modFile.h"
#include "common/core/modString.h"
#include "common/ui/PathBox.h"
#include "common/ui/modListView.h"
#include "platform/foldertree/FolderTree.h"
#include "platform/settings/modRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ardl {

namespace {

// Settings key of the three check boxes; RecentKey holds the history of extract folders.
const QString ExtractKey = QStringLiteral("Option\\Extract");
const QString RecentKey = QStringLiteral("UnZip\\Dir");
constexpr int RecentEntries = 10;

} // namespace

frmExtractZip::frmExtractZip(QWidget *parent)
    : QDialog(parent)
    , lblExtractTo(new QLabel(this))
    , cboFolder(new QComboBox(this))
    , FTZip(new FolderTree(this))
    , fraFiles(new ZipFilesFrame(this))
    , chkOverFile(new QCheckBox(this))
    , chkSkip(new QCheckBox(this))
    , chkUseName(new QCheckBox(this))
    , cmdExtract(new QPushButton(this))
    , cmdCancel(new QPushButton(this))
    , cmdNewFolder(new QPushButton(this))
{
    setObjectName(QStringLiteral("frmExtractZip"));
    const std::pair<QWidget *, const char *> names[] = {
        {lblExtractTo, "lblExtractTo"}, {cboFolder, "cboFolder"},   {FTZip, "FTZip"},
        {chkOverFile, "chkOverFile"},   {chkSkip, "chkSkip"},       {chkUseName, "chkUseName"},
        {cmdExtract, "cmdExtract"},     {cmdCancel, "cmdCancel"},   {cmdNewFolder, "cmdNewFolder"},
    };
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));
    MakePathBox(cboFolder);
    AcceptPathDrops(cboFolder);
    // Enter in the folder box looks the folder up; it must not extract.
    for (QPushButton *button : {cmdExtract, cmdCancel, cmdNewFolder})
        button->setAutoDefault(false);

    auto *right = new QVBoxLayout;
    right->addWidget(fraFiles);
    right->addWidget(chkOverFile);
    right->addWidget(chkSkip);
    right->addWidget(chkUseName);
    right->addStretch();
    right->addWidget(cmdExtract);
    right->addWidget(cmdNewFolder);
    right->addWidget(cmdCancel);
    auto *layout = new QGridLayout(this);
    layout->addWidget(lblExtractTo, 0, 0);
    layout->addWidget(cboFolder, 1, 0);
    layout->addWidget(FTZip, 2, 0);
    layout->addLayout(right, 0, 1, 3, 1);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(2, 1);
    resize(620, 420);

    ShowNewFolderDialog = [this] {
        frmNewFolder dialog(this);
        dialog.exec();
    };
    // A folder picked in the tree becomes the box text and goes into the history at once.
    connect(FTZip, &FolderTree::folderPicked, this, [this](const QString &folder) { FTZip_FolderChanged(folder); });
    // Choosing a remembered folder from the list and pressing Enter in the box both run cmdSelect.
    connect(cboFolder, &QComboBox::activated, this, [this] { cmdSelect(); });
    connect(cboFolder->lineEdit(), &QLineEdit::returnPressed, this, [this] { cmdSelect(); });
    connect(cmdNewFolder, &QPushButton::clicked, this, [this] { cmdNewFolder_Click(); });
    connect(cmdExtract, &QPushButton::clicked, this, [this] { cmdExtract_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    Form_Load();
}

void frmExtractZip::Form_Load()
{
    ExtractConfirmed = false;
    setWindowTitle(LoadResString(Text::ExtractTitle));
    lblExtractTo->setText(LoadResString(Text::ExtractTo));
    fraFiles->LoadCaptions();
    chkOverFile->setText(LoadResString(Text::OverwriteExisting));
    chkSkip->setText(LoadResString(Text::SkipOlder));
    chkUseName->setText(LoadResString(Text::UseFolderNames));
    cmdExtract->setText(LoadResString(Text::Extract));
    cmdCancel->setText(LoadResString(Text::Cancel));
    cmdNewFolder->setText(LoadResString(Text::NewFolderButton));
    SetAccessibleCaptions({{cboFolder, lblExtractTo->text()}, {FTZip, LoadResString(Text::Folders)}});
    LoadRecentList(cboFolder, RecentKey, RecentEntries);
    // The file choice starts where ExtractParam was last left, which the delete dialog also
    // writes.
    fraFiles->SetChoice(ExtractParam.WhichFiles, ExtractParam.NoSelection);
    LoadCheckOption(chkOverFile, QStringLiteral("Overwrite"), ExtractKey);
    LoadCheckOption(chkSkip, QStringLiteral("Skipolder"), ExtractKey);
    LoadCheckOption(chkUseName, QStringLiteral("UseFolder"), ExtractKey);
    // The last folder used is where the tree starts, else the home folder.
    QString start = cboFolder->count() > 0 ? cboFolder->itemText(0) : QString();
    // A remembered folder that no longer exists, or an empty history, falls back to the home
    // folder.
    if (!FolderExists(start))
        start = QDir::homePath();
    cboFolder->setEditText(start);
    FTZip->setSelectedFolder(start);
    // New Folder creates inside an existing folder, so it is enabled only when the start folder
    // exists.
    cmdNewFolder->setEnabled(FolderExists(start));
}

void frmExtractZip::FTZip_FolderChanged(const QString &folder)
{
    cboFolder->setEditText(folder);
    SaveDirectory(cboFolder, ProgramKey + RecentKey);
    // The check uses the box text the tree has just set, so a pick of a folder that has vanished
    // disables New Folder.
    cmdNewFolder->setEnabled(FolderExists(cboFolder->currentText()));
}

void frmExtractZip::cmdSelect()
{
    const QString folder = cboFolder->currentText();
    // Only an existing folder moves the tree; otherwise the typed text stays in the box and a
    // message names it.
    if (FolderExists(folder)) {
        FTZip->setSelectedFolder(folder);
        cmdNewFolder->setEnabled(true);
        return;
    }
    prompter().message(FormatString(LoadResString(Text::FolderNotFound), folder), AppInfo::Title(), MsgIcon::Exclamation,
                       MsgButtons::Ok);
}

void frmExtractZip::cmdNewFolder_Click()
{
    NewFolderConfirmed = false;
    ShowNewFolderDialog();
    // The new-folder dialog sets NewFolderConfirmed and NewFolderName; a cancel leaves the tree as
    // it is.
    if (!NewFolderConfirmed)
        return;
    // AddBackslash is applied twice so the name follows a separator and the whole path ends in
    // one; cleanPath later drops that trailing separator for the box text.
    const QString folder = AddBackslash(AddBackslash(FTZip->selectedFolder()) + NewFolderName);
    CreateFolderTree(folder);
    // The tree is refreshed first so the new folder is in it before being selected.
    FTZip->refresh();
    FTZip->setSelectedFolder(folder);
    FTZip_FolderChanged(QDir::cleanPath(folder));
}

void frmExtractZip::cmdExtract_Click()
{
    // The exact name: a folder picked in the tree may end in a blank, and
    // the one without it is another folder.
    const QString folder = cboFolder->currentText();
    // A blank, relative, uncreatable or still-missing folder keeps the dialog open with a message.
    // CreateFolderTree makes any missing folders along the path, so a new path typed here exists
    // before extraction.
    if (folder.trimmed().isEmpty() || !QDir::isAbsolutePath(folder) || !CreateFolderTree(AddBackslash(folder))
        || !FolderExists(folder)) {
        prompter().message(FormatString(LoadResString(Text::FolderNotFound), folder), AppInfo::Title(), MsgIcon::Exclamation,
                           MsgButtons::Ok);
        return;
    }
    ExtractParam.Overwrite = chkOverFile->isChecked();
    ExtractParam.SkipOlder = chkSkip->isChecked();
    ExtractParam.UseFolderNames = chkUseName->isChecked();
    ExtractParam.WhichFiles = fraFiles->Choice();
    // The pattern is copied whatever the file choice is.
    ExtractParam.FileSpec = fraFiles->txtFiles->text();
    ExtractParam.Folder = folder;
    // A folder enters the history only when it is picked in the tree or used for a confirmed
    // extract.
    SaveDirectory(cboFolder, ProgramKey + RecentKey);
    ExtractConfirmed = true;
    accept();
}

void frmExtractZip::cmdCancel_Click()
{
    ExtractConfirmed = false;
    reject();
}

// accept and reject both end here, so the check boxes are saved on Cancel too.
void frmExtractZip::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void frmExtractZip::Form_Unload()
{
    // Only the check boxes are saved here; the folder history is saved as folders are picked or
    // used.
    SaveCheckOption(chkOverFile, QStringLiteral("Overwrite"), ExtractKey);
    SaveCheckOption(chkSkip, QStringLiteral("Skipolder"), ExtractKey);
    SaveCheckOption(chkUseName, QStringLiteral("UseFolder"), ExtractKey);
}

} // namespace ardl
