/*
 * Builds the Rename page: a folder tree and filter to search with, a tab strip that swaps the file
 * list for the preview list, and the panel picRen along the bottom. The constructor makes the
 * controls, then connects them, and sets hover help last. LoadCaptions and SetListHeaders fill in
 * the texts, and ResizePage lays everything out in twips converted to pixels. Files come in by
 * search or by drop and go into m_files, which holds LVFile's rows. Any change that adds, removes
 * or reorders files resets m_preview, so Apply then needs a new Preview.
 */
#include "RenamePage.h"

#include "RowIcons.h"

#include "common/core/ErrorReport.h"
#include "common/core/StringTable.h"
#include "common/units/Twips.h"
#include "common/core/colFile.h"
#include "common/core/modFile.h"
#include "common/core/modString.h"
#include "common/ui/AccessibleName.h"
#include "common/ui/FileDrag.h"
#include "common/ui/HoverHelp.h"
#include "common/ui/ListView.h"
#include "common/ui/TabStripKeys.h"
#include "common/ui/WaitCursor.h"
#include "common/ui/modListView.h"
#include "platform/foldertree/FolderTree.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace ardl {

namespace {

// Design sizes in twips; the heights tied to the bottom panel are those the
// window layout prescribes.
constexpr int TreeWidth = 3600;
// The lists start 120 twips to the right of the tree.
constexpr int ListLeft = TreeWidth + 120;
constexpr int TabHeight = 375;
constexpr int ListRightMargin = 380;
constexpr int PanelHeight = 3135;
constexpr int ButtonWidth = 1200;
constexpr int ButtonHeight = 375;
constexpr int ButtonGap = 120;
constexpr int RecursiveWidth = 2280;
constexpr int FilterLabelWidth = 450;
constexpr int FilterBoxWidth = 870;

constexpr const char *FileTab = "FILE";
constexpr const char *PreviewTab = "PREVIEW";

// All geometry on this page is written in twips and turned into pixels here, at the point of use.
int px(int twips)
{
    return TwipsToPixels(twips);
}

} // namespace

// m_files is built on LVFile's rows, so it relies on LVFile being initialised before it.
RenamePage::RenamePage(QWidget *parent)
    : QWidget(parent)
    , LVFile(new ListView(this))
    , LVPreview(new ListView(this))
    , m_files(LVFile->rows(), RowIcons())
{
    setObjectName(QStringLiteral("picRename"));
    createFileListControls();
    createRuleControls();
    // The connections come after both create steps, because connectListHandlers also wires
    // cmdApply, chkLog and cmdBrowse, which createFileListControls does not make.
    connectListHandlers();
    connectRuleHandlers();
    // Hover help is attached only once every control it names exists.
    SetHoverHelp(cmdSearch, Text::HoverAddRenameFiles);
    SetHoverHelp(cmdDelete, Text::HoverDeleteRenameFiles);
    SetHoverHelp(cmdClear, Text::HoverClearRenameFiles);
    SetHoverHelp(cmdPreview, Text::HoverPreview);
    SetHoverHelp(cmdApply, Text::HoverApply);
    SetHoverHelp(picRen, Text::PressF1);
}

RenamePage::~RenamePage() = default;

void RenamePage::createFileListControls()
{
    FolderTreeview = new FolderTree(this);
    chkRecursive = new QCheckBox(this);
    lblFilter = new QLabel(this);
    txtFilter = new QLineEdit(QStringLiteral("*.*"), this);
    cmdSearch = new QPushButton(this);
    cmdDelete = new QPushButton(this);
    cmdClear = new QPushButton(this);
    cmdPreview = new QPushButton(this);
    TabStripFile = new QTabBar(this);

    const std::pair<QWidget *, const char *> names[] = {
        {FolderTreeview, "FolderTreeview"}, {chkRecursive, "chkRecursive"}, {lblFilter, "lblFilter"},
        {txtFilter, "txtFilter"},           {cmdSearch, "cmdSearch"},       {cmdDelete, "cmdDelete"},
        {cmdClear, "cmdClear"},             {cmdPreview, "cmdPreview"},     {TabStripFile, "TabStripFile"},
        {LVFile, "LVFile"},                 {LVPreview, "LVPreview"},
    };
    // Each widget's object name is the name of the member that holds it.
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));

    // The tabs are told apart by these keys, not by their place; LoadCaptions sets the captions by
    // index, so the FILE tab must be added first.
    AddKeyedTab(TabStripFile, FileTab);
    AddKeyedTab(TabStripFile, PreviewTab);
    TabStripFile->setExpanding(false);
    TabStripFile->setDrawBase(false);

    // The column counts are set here with empty columns; SetListHeaders later replaces them with
    // captions, and the preview has one more column, the status.
    LVFile->setColumns(QList<ListColumn>(3));
    LVPreview->setColumns(QList<ListColumn>(4));
    // The file list is shown first; TabStripFile_Click swaps the two lists.
    LVPreview->hide();
    // A dropped folder is scanned and a dropped file is added, both through LVFile_OLEDragDrop.
    AcceptFileDrops(LVFile, [this](const DroppedFiles &files) {
        LVFile_OLEDragDrop(files.paths);
        // A dropped file whose path is not UTF-8 has no text that names it:
        // it is left out, and the status says so.
        if (!files.leftOut.isEmpty())
            showStatus(files.leftOut.message(NamesNotExactText));
    });
    // Dragging out hands over the paths of the selected rows.
    AllowFileDragOut(LVFile, [this] { return LVFile_OLESetData(); });

    // The list starts empty, so these stay off until updateListButtons finds files.
    for (QPushButton *button : {cmdDelete, cmdClear, cmdPreview})
        button->setEnabled(false);
    FolderTreeview->setSelectedFolder(QDir::homePath());
}

void RenamePage::connectListHandlers()
{
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(chkLog, &QCheckBox::clicked, this, [this] { chkLog_Click(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(TabStripFile, &QTabBar::currentChanged, this, [this] { TabStripFile_Click(); });
    connect(LVFile, &ListView::ColumnClick, this, [this](int column) { LVFile_ColumnClick(column); });
    connect(LVPreview, &ListView::ColumnClick, this, [this](int column) { LVPreview_ColumnClick(column); });
    // Moving the current row of the preview puts that row's problem, taken from its tooltip, into
    // the status.
    connect(LVPreview->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { showRowProblem(current.row()); });
}

void RenamePage::LoadCaptions()
{
    chkRecursive->setText(LoadResString(Text::RecursiveSearch));
    lblFilter->setText(LoadResString(Text::Filter));
    cmdSearch->setText(LoadResString(Text::Add));
    cmdDelete->setText(LoadResString(Text::Delete));
    cmdClear->setText(LoadResString(Text::Clear));
    cmdPreview->setText(LoadResString(Text::Preview));
    cmdApply->setText(LoadResString(Text::Apply));
    chkLog->setText(LoadResString(Text::LogFile));
    cmdBrowse->setText(QStringLiteral("..."));
    TabStripFile->setTabText(0, LoadResString(Text::FilesTab));
    TabStripFile->setTabText(1, LoadResString(Text::PreviewTab));

    fraChangeFileName->setTitle(LoadResString(Text::ChangeFileName));
    opt1None->setText(LoadResString(Text::NoneOption));
    opt1Remove->setText(LoadResString(Text::Remove));
    opt1Replace->setText(LoadResString(Text::Replace));
    // opt1Insert's caption joins "Insert" and "Before", since its box takes the text that goes in
    // front and lblAfter labels the second box.
    opt1Insert->setText(LoadResString(Text::Insert) + u' ' + LoadResString(Text::Before));
    lblAfter->setText(LoadResString(Text::After));
    opt1DirName->setText(LoadResString(Text::UseFolderName));

    fraNumber->setTitle(LoadResString(Text::Number));
    opt2None->setText(LoadResString(Text::NoneOption));
    opt2Before->setText(LoadResString(Text::Before));
    opt2After->setText(LoadResString(Text::After));
    fraOpt2->setTitle(LoadResString(Text::Options));
    lblStart->setText(LoadResString(Text::Start));
    lblIncrement->setText(LoadResString(Text::Increment));
    lblZeroFill->setText(LoadResString(Text::ZeroFill));
    chkInitDir->setText(LoadResString(Text::InitForEachFolder));

    fraExtention->setTitle(LoadResString(Text::Extension));
    opt3None->setText(LoadResString(Text::NoneOption));
    opt3Remove->setText(LoadResString(Text::Remove));
    opt3Fixed->setText(LoadResString(Text::Fixed));

    fraCase->setTitle(LoadResString(Text::ChangeCase));
    opt4None->setText(LoadResString(Text::NoneOption));
    opt4First->setText(LoadResString(Text::Capitalize));
    opt4Lower->setText(LoadResString(Text::Lower));
    opt4Upper->setText(LoadResString(Text::Upper));

    fraSub->setTitle(LoadResString(Text::Substitution));
    chkSub->setText(LoadResString(Text::StringSubstitution));
    lbl4Replace->setText(LoadResString(Text::Replace));
    lbl4With->setText(LoadResString(Text::With));
    chkMatchCase->setText(LoadResString(Text::MatchCase));

    // For screen readers, each box by the caption or label beside it.
    SetAccessibleCaptions({
        {FolderTreeview, LoadResString(Text::Folders)}, {LVFile, TabStripFile->tabText(0)},
        {LVPreview, TabStripFile->tabText(1)}, {txtFilter, lblFilter->text()},
        {txt1Replace, opt1Replace->text()},    {txt1Before, opt1Insert->text()},
        {txt1After, lblAfter->text()},         {UDSStart, lblStart->text()},
        {UDSIncrement, lblIncrement->text()},  {UDSZeroFill, lblZeroFill->text()},
        {txt3Fixed, opt3Fixed->text()},        {txt4Replace, lbl4Replace->text()},
        {txt4With, lbl4With->text()},          {txtLog, chkLog->text()},
    });
}

void RenamePage::SetListHeaders()
{
    LVFile->setColumns({{LoadResString(Text::Files)}, {LoadResString(Text::Ext)}, {LoadResString(Text::Path)}});
    // The status column is centred so that "Ok" and "Err" line up.
    LVPreview->setColumns({{LoadResString(Text::Files)}, {LoadResString(Text::Ext)}, {LoadResString(Text::StatusColumn), {}, Qt::AlignHCenter},
                           {LoadResString(Text::Path)}});
}

void RenamePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ResizePage();
}

// The bottom panel keeps to the bottom edge; the tree, the lists and the
// controls between them follow its top.
void RenamePage::ResizePage()
{
    // The panel keeps its design height unless its contents need more; everything else is measured
    // up from panelTop. For example, with px(PanelHeight) at 209 in a window 600 high, panelTop is
    // 391.
    const int panelHeight = qMax(px(PanelHeight), picRen->minimumSizeHint().height());
    const int panelTop = height() - panelHeight;
    picRen->setGeometry(0, panelTop, width(), panelHeight);

    // qMax keeps heights from going negative when the window is shorter than the panel plus the
    // space above it.
    FolderTreeview->setGeometry(0, 0, px(TreeWidth), qMax(0, panelTop - px(615)));
    chkRecursive->setGeometry(0, panelTop - px(405), px(RecursiveWidth), px(300));
    lblFilter->setGeometry(px(RecursiveWidth), panelTop - px(380), px(FilterLabelWidth), px(300));
    txtFilter->setGeometry(px(RecursiveWidth + FilterLabelWidth), panelTop - px(435), px(FilterBoxWidth),
                           px(345));

    const int listWidth = qMax(0, width() - px(ListLeft) - px(ListRightMargin));
    TabStripFile->setGeometry(px(ListLeft), 0, listWidth, px(TabHeight));
    // Both lists share one rectangle, and only the one for the current tab is visible.
    for (ListView *list : {LVFile, LVPreview})
        list->setGeometry(px(ListLeft), px(TabHeight), listWidth, qMax(0, panelTop - px(990)));
    // left is counted in twips and converted per button, so the buttons sit at 3720, 5040, 6360
    // and 7680 twips.
    int left = ListLeft;
    for (QPushButton *button : {cmdSearch, cmdDelete, cmdClear, cmdPreview}) {
        button->setGeometry(px(left), panelTop - px(585), px(ButtonWidth), px(ButtonHeight));
        left += ButtonWidth + ButtonGap;
    }
}

void RenamePage::showStatus(const QString &text)
{
    // The page does not show status text itself; it sends it on as a signal.
    Q_EMIT StatusTextChanged(text);
}

void RenamePage::selectTab(const char *key)
{
    SelectTabByKey(TabStripFile, key);
    // QTabBar emits currentChanged only when the tab really changes, so the direct call makes sure
    // the right list shows even when that tab was already selected.
    TabStripFile_Click();
}

void RenamePage::TabStripFile_Click()
{
    const QString key = SelectedTabKey(TabStripFile);
    if (key == QLatin1String(FileTab)) {
        LVFile->show();
        LVPreview->hide();
    } else if (key == QLatin1String(PreviewTab)) {
        LVPreview->show();
        LVFile->hide();
    }
}

void RenamePage::updateListButtons()
{
    // Preview, Delete and Clear need files to act on; Apply is enabled only by a Preview.
    const bool any = m_files.count() > 0;
    for (QPushButton *button : {cmdPreview, cmdDelete, cmdClear})
        button->setEnabled(any);
}

void RenamePage::previewIsOutOfDate()
{
    // Dropping the stored preview is enough to block Apply, because previewIsCurrent requires one.
    m_preview.reset();
}

void RenamePage::cmdSearch_Click()
{
    AfterFillList(AddBackslash(FolderTreeview->selectedFolder()));
}

void RenamePage::AfterFillList(const QString &folder)
{
    // The file tab comes forward so that the list is seen as it grows.
    selectTab(FileTab);
    ScanOptions options;
    options.Recursive = chkRecursive->isChecked();
    options.Path = folder;
    // An empty filter falls back to "*.*", the mask the box starts with.
    options.Mask = txtFilter->text().isEmpty() ? QStringLiteral("*.*") : txtFilter->text();
    FillListFile(options);
}

void RenamePage::FillListFile(ScanOptions &options)
{
    WaitCursor wait;
    // done is what Guarded returns, which is the lambda's true when the search finishes; the count
    // of files is reported only then.
    const bool done = Guarded(QStringLiteral("in DirEvaVezi.modDirEvaVezi.FillListFile."), false, [&] {
        colFile found;
        SearchForFilesArray(found, options);
        // Only files that were really added make the preview stale; a search that finds nothing
        // new leaves it as it is.
        if (m_files.addFiles(found) > 0)
            previewIsOutOfDate();
        return true;
    });
    // The buttons are brought up to date whether or not the search finished.
    updateListButtons();
    if (done)
        showStatus(FormatString(LoadResString(Text::FilesAdded), m_files.count()));
}

void RenamePage::cmdDelete_Click()
{
    // The status reports the count even when it is zero.
    const int removed = m_files.removeRows(LVFile->selectedRows());
    if (removed > 0)
        previewIsOutOfDate();
    updateListButtons();
    // Apply goes off after any Delete, even one that removed nothing.
    cmdApply->setEnabled(false);
    showStatus(FormatString(LoadResString(Text::FilesDeleted), removed));
}

void RenamePage::cmdClear_Click()
{
    showStatus(LoadResString(Text::ListCleared));
    m_files.clear();
    // The preview rows are cleared as well, since they describe files that are no longer listed.
    LVPreview->rows().clear();
    previewIsOutOfDate();
    for (QPushButton *button : {cmdDelete, cmdClear, cmdPreview, cmdApply})
        button->setEnabled(false);
}

void RenamePage::LVFile_ColumnClick(int column)
{
    // The new order is the order numbering follows.
    SortListView(LVFile, LastSortFile, column, 2, QString(), QStringLiteral("L|L|L"));
    previewIsOutOfDate();
}

void RenamePage::LVPreview_ColumnClick(int column)
{
    // Sorting the preview changes only what is shown; Apply carries out the stored plan, so the
    // preview stays current.
    SortListView(LVPreview, LastSortPreview, column, 3, QString(), QStringLiteral("L|L|C|L"));
}

void RenamePage::LVFile_OLEDragDrop(const QStringList &paths)
{
    // A dropped folder is always scanned recursively with "*.*", whatever chkRecursive and the
    // filter say; a dropped file is added on its own; a path that is neither is passed over.
    for (const QString &path : paths) {
        if (FolderExists(path)) {
            ScanOptions options;
            options.Recursive = true;
            options.Path = path;
            options.Mask = QStringLiteral("*.*");
            // FillListFile resets the preview itself when it adds anything.
            FillListFile(options);
        } else if (FileExists(path) && m_files.addFiles({path}) > 0) {
            previewIsOutOfDate();
        }
    }
    // One update after all the paths covers the dropped files, which FillListFile does not handle.
    updateListButtons();
}

QStringList RenamePage::LVFile_OLESetData() const
{
    // The paths of the selected rows are what a drag out of the list carries.
    return m_files.paths(LVFile->selectedRows());
}

} // namespace ardl
