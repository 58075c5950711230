/*
 * Lets the user pick files to add to a zip archive. A folder tree drives a file list, and the
 * options below it become ZipAddParam when the user confirms. Picking a folder rescans it into the
 * list and stores it in m_folder. Add takes the selected rows, while Add with wildcards searches
 * m_folder with the filter mask; both fill ZipFileList and ZipAddParam, set AddConfirmed and
 * close. Window size, column widths, check boxes and the filter history are read in Form_Load and
 * written back in Form_Unload, which done runs on every close, confirmed or cancelled.
 */
#include "frmBrowseForZip.h"

#include "ZipRecords.h"
#include "frmPassword.h"

#include "common/ui/AccessibleName.h"
#include "common/core/ListCells.h"
#include "common/core/StringTable.h"
#include "common/core/modFile.h"
#include "common/core/modFindFile.h"
#include "common/ui/ListView.h"
#include "common/ui/WaitCursor.h"
#include "common/ui/modListView.h"
#include "platform/foldertree/FolderTree.h"
#include "platform/settings/modRegistry.h"
#include "platform/shell/FileIcons.h"
#include "zip/core/modVBUnzBas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace ardl {

namespace {

// Settings key of the filter history: Form_Load reads it, and rememberFilter writes it under
// ProgramKey.
const QString FilterKey = QStringLiteral("AddZip\\Filter");
constexpr int RecentEntries = 10;
// Smallest dialog size in pixels; the starting size of 860 by 620 set in createControls sits above
// it.
constexpr int MinWidth = 563;
constexpr int MinHeight = 454;
// The levels of the compression list, in its order.
constexpr int Levels[] = {9, 6, 4, 2, 0};

// Pairs a check box, given as a pointer to the dialog's member, with its settings name, so one
// table drives both loading and saving.
struct CheckSetting {
    QCheckBox *frmBrowseForZip::*box;
    const char *name;
};

// Form_Load and Form_Unload walk this same table, so a box added here is loaded and saved under
// the same name.
const CheckSetting CheckSettings[] = {
    {&frmBrowseForZip::chkRecursive, "RecDir"},
    {&frmBrowseForZip::chkDosName, "DosFormatName"},
    {&frmBrowseForZip::chkIncludeSubDir, "IncSubDir"},
    {&frmBrowseForZip::chkSaveExtratDir, "SaveExtrat"},
    {&frmBrowseForZip::chkIncludeOnlyArchive, "IncOnlyArchiv"},
    {&frmBrowseForZip::chkSystemFile, "IncSysFile"},
};

} // namespace

frmBrowseForZip::frmBrowseForZip(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBrowseForZip"));
    // createControls must come before Form_Load, which fills the widgets it creates and relies on
    // the tree's connection already being made.
    createControls();
    // The password dialog is reached only through this function, so it can be swapped without
    // changing cmdPassword_Click.
    ShowPasswordDialog = [this] {
        frmPassword dialog(this);
        dialog.exec();
    };
    Form_Load();
}

void frmBrowseForZip::createControls()
{
    FTBrowseZip = new FolderTree(this);
    LVZipAdd = new ListView(this);
    lblFilter = new QLabel(this);
    cboFilter = new QComboBox(this);
    chkRecursive = new QCheckBox(this);
    lblAction = new QLabel(this);
    cboAction = new QComboBox(this);
    lblCompression = new QLabel(this);
    cboCompression = new QComboBox(this);
    fraFolder = new QGroupBox(this);
    // The folder and attribute check boxes are children of their group boxes, which lay them out
    // vertically.
    chkIncludeSubDir = new QCheckBox(fraFolder);
    chkSaveExtratDir = new QCheckBox(fraFolder);
    chkDosName = new QCheckBox(fraFolder);
    fraAttr = new QGroupBox(this);
    chkIncludeOnlyArchive = new QCheckBox(fraAttr);
    chkSystemFile = new QCheckBox(fraAttr);
    cmdAdd = new QPushButton(this);
    cmdAddWildcard = new QPushButton(this);
    cmdPassword = new QPushButton(this);
    cmdCancel = new QPushButton(this);

    const std::pair<QWidget *, const char *> names[] = {
        {FTBrowseZip, "FTBrowseZip"},     {LVZipAdd, "LVZipAdd"},           {lblFilter, "lblFilter"},
        {cboFilter, "cboFilter"},         {chkRecursive, "chkRecursive"},   {lblAction, "lblAction"},
        {cboAction, "cboAction"},         {lblCompression, "lblCompression"}, {cboCompression, "cboCompression"},
        {fraFolder, "fraFolder"},         {chkIncludeSubDir, "chkIncludeSubDir"},
        {chkSaveExtratDir, "chkSaveExtratDir"}, {chkDosName, "chkDosName"}, {fraAttr, "fraAttr"},
        {chkIncludeOnlyArchive, "chkIncludeOnlyArchive"}, {chkSystemFile, "chkSystemFile"},
        {cmdAdd, "cmdAdd"},               {cmdAddWildcard, "cmdAddWildcard"}, {cmdPassword, "cmdPassword"},
        {cmdCancel, "cmdCancel"},
    };
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));
    cboFilter->setEditable(true);
    cboFilter->setInsertPolicy(QComboBox::NoInsert);
    // Three blank columns are made first so that the section widths below have sections to apply
    // to; SetCaption later gives them titles and tags.
    LVZipAdd->setColumns(QList<ListColumn>(3));
    const int widths[] = {220, 90, 140};
    for (int i = 0; i < 3; ++i)
        LVZipAdd->header()->resizeSection(i, widths[i]);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(FTBrowseZip);
    splitter->addWidget(LVZipAdd);
    // Only the file list grows when the splitter widens; the tree keeps its stretch factor of 0.
    splitter->setStretchFactor(1, 1);

    auto *folderBox = new QVBoxLayout(fraFolder);
    folderBox->addWidget(chkIncludeSubDir);
    folderBox->addWidget(chkSaveExtratDir);
    folderBox->addWidget(chkDosName);
    auto *attrBox = new QVBoxLayout(fraAttr);
    attrBox->addWidget(chkIncludeOnlyArchive);
    attrBox->addWidget(chkSystemFile);

    auto *choices = new QGridLayout;
    choices->addWidget(lblFilter, 0, 0);
    choices->addWidget(cboFilter, 0, 1);
    choices->addWidget(chkRecursive, 0, 2);
    choices->addWidget(lblAction, 1, 0);
    choices->addWidget(cboAction, 1, 1, 1, 2);
    choices->addWidget(lblCompression, 2, 0);
    choices->addWidget(cboCompression, 2, 1, 1, 2);
    choices->setColumnStretch(1, 1);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {cmdAdd, cmdAddWildcard, cmdPassword, cmdCancel})
        buttons->addWidget(button);
    buttons->addStretch();

    auto *frames = new QVBoxLayout;
    frames->addWidget(fraFolder);
    frames->addWidget(fraAttr);

    auto *bottom = new QHBoxLayout;
    bottom->addLayout(choices, 1);
    bottom->addLayout(frames);
    bottom->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);
    setMinimumSize(MinWidth, MinHeight);
    resize(860, 620);

    // Picking a folder in the tree rescans that folder into the file list.
    connect(FTBrowseZip, &FolderTree::folderChanged, this,
            [this](const QString &folder) { FTBrowseZip_FolderChanged(folder); });
    connect(LVZipAdd, &ListView::ColumnClick, this, [this](int column) { LVZipAdd_ColumnClick(column); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdAddWildcard, &QPushButton::clicked, this, [this] { cmdAddWildcard_Click(); });
    connect(cmdPassword, &QPushButton::clicked, this, [this] { cmdPassword_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmBrowseForZip::SetCaption()
{
    // The Add caption carries an & mnemonic marker, which a window title would show literally, so
    // it is removed.
    setWindowTitle(LoadResString(Text::Add).remove(u'&'));
    chkRecursive->setText(LoadResString(Text::RecursiveSearch));
    lblFilter->setText(LoadResString(Text::Filter));
    lblAction->setText(LoadResString(Text::Action));
    lblCompression->setText(LoadResString(Text::Compression));
    fraFolder->setTitle(LoadResString(Text::Folder));
    fraAttr->setTitle(LoadResString(Text::Attributes));
    chkDosName->setText(LoadResString(Text::StoreDosNames));
    chkIncludeSubDir->setText(LoadResString(Text::IncludeSubFolder));
    chkSaveExtratDir->setText(LoadResString(Text::SaveExtraFolderInfo));
    chkIncludeOnlyArchive->setText(LoadResString(Text::IncludeOnlyArchiveAttribute));
    chkSystemFile->setText(LoadResString(Text::IncludeSystemHidden));
    cmdAdd->setText(LoadResString(Text::Add));
    cmdAddWildcard->setText(LoadResString(Text::AddWithWildcards));
    cmdCancel->setText(LoadResString(Text::Cancel));
    cmdPassword->setText(LoadResString(Text::PasswordButton));
    SetAccessibleCaptions({{cboFilter, lblFilter->text()},
                           {cboAction, lblAction->text()},
                           {cboCompression, lblCompression->text()},
                           {FTBrowseZip, LoadResString(Text::Folders)},
                           {LVZipAdd, LoadResString(Text::Files)}});
    // The Size column carries the NUMBER tag, which LVZipAdd_ColumnClick hands to the sort.
    LVZipAdd->setColumns({
        {LoadResString(Text::Files), QString(), Qt::AlignLeft},
        {LoadResString(Text::Size), QStringLiteral("NUMBER"), Qt::AlignRight},
        {LoadResString(Text::Date), QString(), Qt::AlignLeft},
    });
    cboAction->clear();
    // The position in this list is the index that GetZipAddParam stores in ZipAddParam.Action, so
    // reordering these entries changes the action sent.
    for (int id : {Text::ZipActionAdd, Text::ZipActionFreshen, Text::ZipActionMove, Text::ZipActionUpdate})
        cboAction->addItem(LoadResString(id));
    cboAction->setCurrentIndex(0);
    cboCompression->clear();
    // This order must match Levels: index 0 maps to level 9 and index 4 to level 0.
    for (int id : {Text::CompressionMaximum, Text::CompressionNormal, Text::CompressionFast, Text::CompressionSuperFast, Text::CompressionNone})
        cboCompression->addItem(LoadResString(id));
    cboCompression->setCurrentIndex(0);
}

void frmBrowseForZip::Form_Load()
{
    SetCaption();
    // Column numbers here are 1-based: 1 is the file name, 2 the size and 3 the date.
    LoadFormSize(this, QStringLiteral("AddZipWidth"), QStringLiteral("AddZipHeight"));
    LoadColumnWidth(LVZipAdd, 1, QStringLiteral("AddZipFile"));
    LoadColumnWidth(LVZipAdd, 2, QStringLiteral("AddZipSize"));
    LoadColumnWidth(LVZipAdd, 3, QStringLiteral("AddZipDate"));
    for (const CheckSetting &setting : CheckSettings)
        LoadCheckOption(this->*setting.box, QLatin1String(setting.name));
    LoadRecentList(cboFilter, FilterKey, RecentEntries);
    // The newest remembered filter starts in the box; with no history the box starts with *.*.
    cboFilter->setEditText(cboFilter->count() > 0 ? cboFilter->itemText(0) : QStringLiteral("*.*"));
    // The tree starts in the home folder each time the dialog opens.
    FTBrowseZip->setSelectedFolder(QDir::homePath());
}

void frmBrowseForZip::FTBrowseZip_FolderChanged(const QString &folder)
{
    WaitCursor wait;
    // m_folder is what cmdAddWildcard later searches, so it follows the tree even when the scan
    // finds no files.
    m_folder = folder;
    colFile files;
    ScanOptions scan;
    scan.Path = folder;
    GetFileInformation(files, scan);
    std::vector<ListRow> rows;
    rows.reserve(size_t(files.Count()));
    for (const clsFile &file : files) {
        ListRow row;
        // The cell shows only the file name. The key keeps the full path and rawKey the name's
        // bytes, and cmdAdd_Click copies these rather than the text.
        const QString name = GetFileName(file.Name);
        row.cells = QStringList({name, FormatSizeCell(file.Size), FormatDateCell(file.Date)});
        row.icon = vbAddFileItemIcon(name);
        row.key = file.Name;
        row.rawKey = file.RawName;
        rows.push_back(std::move(row));
    }
    // The old rows are cleared before the new ones are added, so a folder with no files leaves the
    // list empty.
    LVZipAdd->rows().clear();
    LVZipAdd->rows().addRows(std::move(rows));
}

void frmBrowseForZip::LVZipAdd_ColumnClick(int column)
{
    // column is 1-based here, so column - 1 picks the list column whose tag the sort uses; L|R|L
    // gives the alignments of the three columns.
    SortListView(LVZipAdd, LastSortAdd, column, 2, LVZipAdd->rows().column(column - 1).tag, QStringLiteral("L|R|L"));
}

void frmBrowseForZip::rememberFilter()
{
    // Called on both add paths but not on Cancel, so only a filter that was actually used enters
    // the history.
    SaveDirectory(cboFilter, ProgramKey + FilterKey);
}

void frmBrowseForZip::cmdAdd_Click()
{
    // With an empty list the dialog stays open. A non-empty list with no selected rows still
    // confirms, adding no files.
    if (LVZipAdd->rows().rowCount() == 0)
        return;
    rememberFilter();
    // ZipFileList is created on first use and added to, so entries already in it stay.
    if (!ZipFileList)
        ZipFileList = std::make_unique<colFile>();
    // A row keeps the file's exact path: its text may read like another
    // file's name; the page leaves out and reports a file it cannot name.
    for (int index : LVZipAdd->selectedRows()) {
        const ListRow &row = LVZipAdd->rows().row(index);
        // Size and date are parsed back from the cell texts, so they keep only the precision those
        // texts show.
        ZipFileList->Add(clsFile{row.key, ParseSizeCell(row.cells.value(1)), ParseDateCell(row.cells.value(2)), 0, 0,
                                 row.rawKey});
    }
    GetZipAddParam();
    // AddConfirmed marks a confirmed add; Cancel does not touch it.
    AddConfirmed = true;
    accept();
}

void frmBrowseForZip::cmdAddWildcard_Click()
{
    rememberFilter();
    if (!ZipFileList)
        ZipFileList = std::make_unique<colFile>();
    ScanOptions scan;
    // The search uses the folder last picked in the tree and the mask exactly as typed.
    scan.Recursive = chkRecursive->isChecked();
    scan.Path = m_folder;
    scan.Mask = cboFilter->currentText();
    {
        // The wait cursor covers only the search and ends before accept closes the dialog.
        WaitCursor wait;
        SearchForFilesArray(*ZipFileList, scan);
    }
    GetZipAddParam();
    AddConfirmed = true;
    accept();
}

void frmBrowseForZip::GetZipAddParam()
{
    // Copies the options into ZipAddParam. The compression index is mapped through Levels, so
    // Normal at index 1 becomes level 6.
    ZipAddParam.DosFormatName = chkDosName->isChecked();
    ZipAddParam.IncludeSubDir = chkIncludeSubDir->isChecked();
    ZipAddParam.SaveExtraDir = chkSaveExtratDir->isChecked();
    ZipAddParam.IncludeOnlyArchive = chkIncludeOnlyArchive->isChecked();
    ZipAddParam.SystemFiles = chkSystemFile->isChecked();
    ZipAddParam.Action = cboAction->currentIndex();
    const int level = cboCompression->currentIndex();
    // With no current item the index is -1, and Level keeps its previous value.
    if (level >= 0 && level < int(std::size(Levels)))
        ZipAddParam.Level = Levels[level];
}

void frmBrowseForZip::cmdPassword_Click()
{
    ShowPasswordDialog();
}

void frmBrowseForZip::cmdCancel_Click()
{
    // reject reaches done, so the settings are saved on Cancel too.
    reject();
}

// accept, reject and closing the window all pass through done, so Form_Unload runs on each close.
void frmBrowseForZip::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void frmBrowseForZip::Form_Unload()
{
    // Uses the same keys and 1-based column numbers as Form_Load, so the next opening restores
    // this layout.
    SaveFormSize(this, QStringLiteral("AddZipWidth"), QStringLiteral("AddZipHeight"));
    SaveColumnWidth(LVZipAdd, 1, QStringLiteral("AddZipFile"));
    SaveColumnWidth(LVZipAdd, 2, QStringLiteral("AddZipSize"));
    SaveColumnWidth(LVZipAdd, 3, QStringLiteral("AddZipDate"));
    for (const CheckSetting &setting : CheckSettings)
        SaveCheckOption(this->*setting.box, QLatin1String(setting.name));
}

} // namespace ardl
