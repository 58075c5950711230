// The Sync page: its controls, their layout, the settings they restore and
// save, and the handlers of the inputs. Compare and Synchronize are in
// SyncPageRun.cpp, the result list in SyncPageList.cpp.
#include "SyncPage.h"

#include "IconCellDelegate.h"
#include "SyncKeys.h"
#include "SyncPictures.h"
#include "frmBrowseFtpDir.h"
#include "frmCreateSyncFile.h"

#include "common/core/FileDialogs.h"
#include "common/core/AppInfo.h"
#include "common/core/Prompter.h"
#include "common/core/StringTable.h"
#include "common/core/modGlobal.h"
#include "common/units/Twips.h"
#include "common/ui/AccessibleName.h"
#include "common/ui/ControlLibrary.h"
#include "common/ui/LateBound.h"
#include "common/ui/ListView.h"
#include "common/ui/PathBox.h"
#include "common/ui/WidgetNames.h"
#include "common/ui/modListView.h"
#include "platform/settings/RecentList.h"
#include "platform/settings/modRegistry.h"
#include "platform/shell/modShell32.h"
#include "sync/core/CompareTypes.h"
#include "sync/core/SyncMessage.h"
#include "sync/core/modClass.h"
#include "sync/core/modFtp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ardl {

namespace {

// The most entries read from the "Sync\RootLeft" recent list, both into the left box and into
// ListRecent.
constexpr int RecentLeftCount = 10;
// The most recent filters that LoadFilterList puts into cboFilter.
constexpr int RecentFilterCount = 5;

// Layout, in twips.
constexpr int Gap = 60;
// One height for every control of the four input rows; the commands use CommandHeight instead.
constexpr int RowHeight = 330;
constexpr int Row1Top = 120;
constexpr int Row2Top = 540;
constexpr int Row3Top = 900;
constexpr int Row4Top = 1290;
constexpr int ListTop = 1980;
constexpr int ListBelow = 2130;    // the page's height less the list's
constexpr int ListWidthLess = 145; // the page's width less the list's
constexpr int RightEdge = 100;     // the commands keep this far from the right edge
constexpr int KindWidth = 900;
constexpr int RootLeftWidth = 2900;
constexpr int BrowseWidth = 375;
constexpr int FilterWidth = 1050;
// The least width the right root box keeps before ResizePage stops giving the left box its full
// RootLeftWidth; see the worked example there.
constexpr int MinRootRightWidth = 1500;
constexpr int CommandWidth = 1650;
constexpr int CommandHeight = 375;
constexpr int CommandPitch = 435;
constexpr int ShowWidth = 2490;
constexpr int ShowHeight = 840; // down to the FTP rows, not into them
constexpr int LoginWidth = 1800;
constexpr int RemoteDirWidth = 2700;
constexpr int PortWidth = 750;

// Each geometry converts its twips here at the moment it is placed, rather than converting the
// constants once.
int px(int twips)
{
    return TwipsToPixels(twips);
}

// A stored "Sync\RootLeft" entry (kind|root|...) as its ListRecent line
// (root|kind|...): seven fields for an FTP site, two for a folder or file.
QString listRecentLine(const QString &entry)
{
    // sListPos takes 1-based fields, so "Ftp|srv|/pub|bob|x|0|2121" becomes
    // "srv|Ftp|/pub|bob|x|0|2121", and "Dir|C:\a|…" becomes just "C:\a|Dir".
    const QString sep = QStringLiteral("|");
    const QString kind = sListPos(entry, sep, 1);
    QString line = sListPos(entry, sep, 2) + sep + kind;
    if (kind == QLatin1String("Ftp")) {
        for (int field = 3; field <= 7; ++field)
            line += sep + sListPos(entry, sep, field);
    }
    return line;
}

// Places the widgets of one row from `left`, each at its own width (the
// given one, or what it needs), `Gap` apart.
void placeRow(int top, int left, std::initializer_list<std::pair<QWidget *, int>> widgets)
{
    // A width of 0 asks for the widget's sizeHint, so a label fits its caption. In Row3, for
    // example, lblLogin takes its hint and txtLogin takes LoginWidth, each followed by one Gap.
    int x = px(left);
    for (const auto &[widget, width] : widgets) {
        const int w = width > 0 ? px(width) : widget->sizeHint().width();
        widget->setGeometry(x, px(top), w, px(RowHeight));
        x += w + px(Gap);
    }
}

// The action icon of a cell of the list, from the cell's own model and the
// compare set: never from the page, since the list asks for it also while the
// page around it is being destroyed.
QIcon actionIconOf(const QModelIndex &cell, const QPalette &palette)
{
    // A model that is not a ListViewModel gives icon 0, the value RowActionIcon also uses for no
    // action.
    const auto *rows = qobject_cast<const ListViewModel *>(cell.model());
    return SyncActionPicture(rows ? RowIcon(SyncItems(), *rows, cell.row()) : 0, palette);
}

} // namespace

// LVSync is built in the initialiser list before the create steps. connectHandlers runs only after
// every widget exists, because it connects to them all.
SyncPage::SyncPage(QWidget *parent)
    : QWidget(parent)
    , LVSync(new ListView(this))
{
    setObjectName(QStringLiteral("picSync"));
    createInputs();
    createFtpGroup();
    createFilterButtons();
    createCommands();

    LVSync->setObjectName(QStringLiteral("LVSync"));
    // Seven untitled columns, so the delegate's SyncIconCell column exists; LoadCaptions later
    // replaces them with titled ones.
    LVSync->setColumns(QList<ListColumn>(7));
    LVSync->setItemDelegateForColumn(SyncIconCell, new IconCellDelegate(actionIconOf, LVSync));
    LVSync->setSelectionMode(QAbstractItemView::SingleSelection);
    // eventFilter handles Enter and Space on the list, and repaints the rows when the list's
    // palette changes.
    LVSync->installEventFilter(this);

    // The default browser ignores its argument. The site reaches it through the shared
    // FtpBrowseSite(), which cmdBrowseLeft_Click fills before the call, and the folder is read
    // back from that site's Dir once the modal dialog closes.
    m_browseRemote = [this](const FtpSite &) {
        frmBrowseFtpDir dialog(window());
        dialog.Form_Load();
        dialog.exec();
        return FtpBrowseSite().Dir;
    };
    m_showSyncFileDialog = [this] {
        frmCreateSyncFile dialog(window());
        dialog.Form_Load();
        dialog.exec();
    };
    connectHandlers();
    // Starts with an empty list, Synchronize disabled and no plan. The list had no rows, so no
    // status text is sent.
    clearResults();
}

SyncPage::~SyncPage() = default;

void SyncPage::createInputs()
{
    cboDirFile = named(new QComboBox(this), "cboDirFile");
    txtRootLeft = named(new QComboBox(this), "txtRootLeft");
    MakePathBox(txtRootLeft);
    // The left box holds a folder, a sync file or a server, by the kind.
    AcceptPathDrops(txtRootLeft, [this] {
        const QString kind = cboDirFile->currentText();
        return kind == QLatin1String("Dir")    ? PathDrop::Folder
               : kind == QLatin1String("File") ? PathDrop::File
                                               : PathDrop::None;
    });
    cmdBrowseLeft = named(new QPushButton(QStringLiteral("..."), this), "cmdBrowseLeft");
    cboFilter = named(new QComboBox(this), "cboFilter");
    // Editable with NoInsert: a typed filter is used as it is but is not added to the drop-down by
    // Enter. The list comes from LoadFilterList.
    cboFilter->setEditable(true);
    cboFilter->setInsertPolicy(QComboBox::NoInsert);
    cboFilter->setEditText(QStringLiteral("*.*"));
    txtRootRight = named(new QLineEdit(this), "txtRootRight");
    AcceptPathDrops(txtRootRight);
    cmdBrowseRight = named(new QPushButton(QStringLiteral("..."), this), "cmdBrowseRight");
    chkSyncRecursive = named(new QCheckBox(this), "chkSyncRecursive");
    chkSyncDate = named(new QCheckBox(this), "chkSyncDate");
    chkSyncFileCreate = named(new QCheckBox(this), "chkSyncFileCreate");
    // Shown only for the File kind, by cboDirFile_Click.
    chkSyncFileCreate->hide();
}

void SyncPage::createFtpGroup()
{
    lblLogin = named(new QLabel(this), "lblLogin");
    txtLogin = named(new QLineEdit(this), "txtLogin");
    lblPasswd = named(new QLabel(this), "lblPasswd");
    txtPasswd = named(new QLineEdit(this), "txtPasswd");
    txtPasswd->setEchoMode(QLineEdit::Password);
    chkanonymous = named(new QCheckBox(this), "chkanonymous");
    lblRemoteDir = named(new QLabel(this), "lblRemoteDir");
    txtRemoteDir = named(new QLineEdit(this), "txtRemoteDir");
    lblPort = named(new QLabel(this), "lblPort");
    // The port starts at 21. cboDirFile_Click restores that value when a restored entry leaves the
    // box blank.
    txtPort = named(new QLineEdit(QStringLiteral("21"), this), "txtPort");
    showFtpGroup(false);
}

QWidget *SyncPage::createFilterButton(const char *name, int compareClass)
{
    // When the control cannot be created, a plain widget takes its place. Each CBW_* pointer is
    // therefore never null for SetProp, the layout and eventFilter.
    QWidget *button = CreateControl(QStringLiteral("Vostrane.CheckBoxWeb"), fraAfficher);
    if (!button)
        button = new QWidget(fraAfficher); // the failure has been reported
    button->setObjectName(QLatin1String(name));
    // Read back by drawFilterFaces to pick the faces of this toggle's compare class.
    button->setProperty("compareClass", compareClass);
    button->setFixedSize(SyncFilterFaceSize());
    // Each click redraws the list under the new set of toggles.
    ConnectEvent(button, "Click", this, [this] { CBW_Click(); });
    // Reached with Tab and set with Space, as a check box is.
    button->setFocusPolicy(Qt::StrongFocus);
    button->installEventFilter(this);
    return button;
}

// Drawing the faces takes half a megabyte that a session which never shows
// this page need not hold: they are drawn when it is first shown, each
// toggle then showing the face of its state.
void SyncPage::drawFilterFaces()
{
    // The flag is set before drawing, so showEvent draws the faces only once.
    m_facesDrawn = true;
    for (QWidget *button : {CBW_LR, CBW_Egal, CBW_Diff, CBW_RL}) {
        const ToggleFaces faces = SyncFilterFaces(button->property("compareClass").toInt());
        SetProp(button, "UnCheckedIn", faces.unCheckedIn);
        SetProp(button, "UnCheckedOut", faces.unCheckedOut);
        SetProp(button, "CheckedIn", faces.checkedIn);
        SetProp(button, "CheckedOut", faces.checkedOut);
        // Shows the face that matches the state; CheckFilterButtons may already have set "Checked"
        // before the first show.
        QMetaObject::invokeMethod(button, GetProp(button, "Checked").toBool() ? "CheckBoxOUT" : "UnCheckBoxOUT");
    }
}

void SyncPage::createFilterButtons()
{
    fraAfficher = named(new QGroupBox(this), "fraAfficher");
    CBW_LR = createFilterButton("CBW_LR", CompareType::LeftOnly);
    CBW_Egal = createFilterButton("CBW_Egal", CompareType::Same);
    CBW_Diff = createFilterButton("CBW_Diff", CompareType::Different);
    CBW_RL = createFilterButton("CBW_RL", CompareType::RightOnly);
    // Moved onto a toggle by eventFilter on FocusIn, and taken away on FocusOut.
    m_toggleFocus = new QFocusFrame(fraAfficher);
    auto *row = new QHBoxLayout(fraAfficher);
    row->setContentsMargins(6, 2, 6, 4);
    for (QWidget *button : {CBW_LR, CBW_Egal, CBW_Diff, CBW_RL})
        row->addWidget(button);
}

void SyncPage::createCommands()
{
    cmdCompare = named(new QPushButton(this), "cmdCompare");
    cmdSync = named(new QPushButton(this), "cmdSync");
    cmdSyncFile = named(new QPushButton(this), "cmdSyncFile");
}

void SyncPage::connectHandlers()
{
    // currentIndexChanged also fires on changes made in code, such as FillKinds, LoadSettings and
    // txtRootLeft_Click. Loading decides whether the handler clears the left root.
    connect(cboDirFile, &QComboBox::currentIndexChanged, this, [this] { cboDirFile_Click(); });
    // activated fires only on a user's pick, not on setCurrentIndex. This is why LoadSettings
    // calls txtRootLeft_Click itself.
    connect(txtRootLeft, &QComboBox::activated, this, [this] { txtRootLeft_Click(); });
    connect(txtRootRight, &QLineEdit::textChanged, this, [this] { txtRootRight_Change(); });
    connect(chkanonymous, &QCheckBox::clicked, this, [this] { chkanonymous_Click(); });
    connect(cmdBrowseLeft, &QPushButton::clicked, this, [this] { cmdBrowseLeft_Click(); });
    connect(cmdBrowseRight, &QPushButton::clicked, this, [this] { cmdBrowseRight_Click(); });
    connect(cmdSyncFile, &QPushButton::clicked, this, [this] { cmdSyncFile_Click(); });
    connect(cmdCompare, &QPushButton::clicked, this, [this] { cmdCompare_Click(); });
    connect(cmdSync, &QPushButton::clicked, this, [this] { cmdSync_Click(); });
    // The column arrives 1-based; LVSync_ColumnClick rejects 0 and anything past the last column.
    connect(LVSync, &ListView::ColumnClick, this, [this](int column) { LVSync_ColumnClick(column); });
    connect(LVSync, &ListView::doubleClicked, this, [this] { LVSync_DblClick(); });

    // Every input of a compare: a change means the list no longer shows
    // what the inputs say.
    for (QComboBox *box : {txtRootLeft, cboFilter})
        connect(box, &QComboBox::editTextChanged, this, [this] { InputsChanged(); });
    for (QLineEdit *box : {txtLogin, txtPasswd, txtRemoteDir, txtPort})
        connect(box, &QLineEdit::textChanged, this, [this] { InputsChanged(); });
    for (QCheckBox *box : {chkSyncRecursive, chkSyncDate, chkanonymous})
        connect(box, &QCheckBox::toggled, this, [this] { InputsChanged(); });
}

void SyncPage::setZipListHandler(ZipListFn handler)
{
    // Replaces nothing else; the handler is only stored here.
    m_zipList = std::move(handler);
}

void SyncPage::setRemoteFolderBrowser(RemoteFolderFn browse)
{
    // Replaces the dialog set up in the constructor. A null function makes the Ftp browse leave
    // the remote folder unchanged.
    m_browseRemote = std::move(browse);
}

void SyncPage::setSyncFileDialog(std::function<void()> show)
{
    // Replaces the default dialog. A null function makes Create Sync File do nothing.
    m_showSyncFileDialog = std::move(show);
}

void SyncPage::FillKinds()
{
    // Adding the first item moves the index from -1 to 0, so cboDirFile_Click runs once and puts
    // the page in its Dir state. Index 0 is also LoadSettings' fallback kind.
    cboDirFile->addItems({QStringLiteral("Dir"), QStringLiteral("File"), QStringLiteral("Ftp")});
}

void SyncPage::LoadCaptions()
{
    chkSyncRecursive->setText(LoadResString(Text::RecursiveSearch));
    chkSyncDate->setText(LoadResString(Text::IgnoreDate));
    chkSyncFileCreate->setText(LoadResString(Text::CreateZipForSync));
    lblLogin->setText(LoadResString(Text::Login));
    lblPasswd->setText(LoadResString(Text::Password));
    chkanonymous->setText(LoadResString(Text::ConnectAnonymous));
    lblRemoteDir->setText(LoadResString(Text::RemoteDirectory));
    lblPort->setText(QStringLiteral("Port"));
    fraAfficher->setTitle(LoadResString(Text::Show));
    cmdCompare->setText(LoadResString(Text::Compare));
    cmdSync->setText(LoadResString(Text::Synchronize));
    cmdSyncFile->setText(LoadResString(Text::CreateSyncFile));
    // For screen readers, each box by the caption or label beside it.
    SetAccessibleCaptions({
        {cboDirFile, LoadResString(Text::LeftSide)},
        {txtRootLeft, LoadResString(Text::LeftRootDir)},
        {cboFilter, LoadResString(Text::Filter)},
        {txtRootRight, LoadResString(Text::RightRootDir)},
        {txtLogin, lblLogin->text()},
        {txtPasswd, lblPasswd->text()},
        {txtRemoteDir, lblRemoteDir->text()},
        {txtPort, lblPort->text()},
        {LVSync, LoadResString(Text::ComparedFiles)},
        {CBW_LR, LoadResString(Text::LeftOnly)},
        {CBW_Egal, LoadResString(Text::Same)},
        {CBW_Diff, LoadResString(Text::Different)},
        {CBW_RL, LoadResString(Text::RightOnly)},
    });
    // The tags "NUMBER" and "DATE" go to SortListView by LVSync_ColumnClick, so size and date
    // columns sort by value. The untitled middle column holds the action icon.
    LVSync->setColumns({
        {LoadResString(Text::Files), QString(), Qt::AlignLeft},
        {LoadResString(Text::Size), QStringLiteral("NUMBER"), Qt::AlignRight},
        {LoadResString(Text::Date), QStringLiteral("DATE"), Qt::AlignRight},
        {QString(), QString(), Qt::AlignHCenter},
        {LoadResString(Text::Date), QStringLiteral("DATE"), Qt::AlignLeft},
        {LoadResString(Text::Size), QStringLiteral("NUMBER"), Qt::AlignRight},
        {LoadResString(Text::Files), QString(), Qt::AlignLeft},
    });
    // Widths until the stored ones are restored.
    const int widths[] = {2700, 1050, 2400, 450, 2400, 1050, 2700};
    // Exactly seven widths, one per column set above.
    for (int column = 0; column < 7; ++column)
        LVSync->setColumnWidth(column, px(widths[column]));
    // The captions just set change the size hints that placeRow uses for the checkboxes and
    // labels.
    ResizePage();
}

void SyncPage::LoadSettings()
{
    const QString kind = QueryValue(SyncKey(), QStringLiteral("DirFile")).toString();
    const int kindIndex = cboDirFile->findText(kind);
    // An empty stored kind, or one not in the box, creates the key and falls back to index 0
    // (Dir).
    if (kind.isEmpty() || kindIndex < 0) {
        CreateNewKey(SyncKey());
        cboDirFile->setCurrentIndex(0);
    } else {
        cboDirFile->setCurrentIndex(kindIndex);
    }

    const QString right = QueryValue(SyncKey(), QStringLiteral("RootRight")).toString();
    if (right.isEmpty())
        CreateNewKey(SyncKey());
    else
        txtRootRight->setText(right);

    // The kind list and ListRecent are filled in step, so the box item at index i has its line at
    // ListRecent[i]. txtRootLeft_Click depends on that pairing.
    Loading = true;
    for (const QString &entry : RecentListEntries(QStringLiteral("Sync\\RootLeft"), RecentLeftCount)) {
        txtRootLeft->addItem(sListPos(entry, QStringLiteral("|"), 2));
        ListRecent << listRecentLine(entry);
    }
    Loading = false;
    if (txtRootLeft->count() > 0) {
        // Restores the first entry's kind and FTP fields. This call is needed because
        // setCurrentIndex does not emit activated.
        txtRootLeft->setCurrentIndex(0);
        txtRootLeft_Click();
    }
}

void SyncPage::LoadFilterList()
{
    LoadRecentList(cboFilter, QStringLiteral("Sync\\Filter"), RecentFilterCount);
}

void SyncPage::CheckFilterButtons()
{
    // Only the property is set here. The faces follow the state when drawFilterFaces runs on the
    // first show.
    for (QWidget *button : {CBW_LR, CBW_Egal, CBW_Diff, CBW_RL})
        SetProp(button, "Checked", true);
}

void SyncPage::SaveSettings()
{
    // The key is created before the values are written. The kind is always written; a root is
    // written only when not empty, so an empty box keeps the stored value.
    CreateNewKey(SyncKey());
    SetKeyValue(SyncKey(), QStringLiteral("DirFile"), cboDirFile->currentText(), REG_SZ);
    if (!txtRootLeft->currentText().isEmpty())
        SetKeyValue(SyncKey(), QStringLiteral("RootLeft"), txtRootLeft->currentText(), REG_SZ);
    if (!txtRootRight->text().isEmpty())
        SetKeyValue(SyncKey(), QStringLiteral("RootRight"), txtRootRight->text(), REG_SZ);
}

void SyncPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ResizePage();
}

void SyncPage::showEvent(QShowEvent *event)
{
    // Faces are drawn before the base class shows the page, so the toggles never appear without
    // them.
    if (!m_facesDrawn)
        drawFilterFaces();
    QWidget::showEvent(event);
}

// The commands keep to the right edge, the filter frame beside them; the
// inputs fill the rest of the top, the list everything below.
void SyncPage::ResizePage()
{
    // In twips, ignoring px rounding: at width 9000, right is 8900, the commands start at 7250 and
    // the frame at 4700.
    const int right = width() - px(RightEdge);
    const int commandLeft = right - px(CommandWidth);
    int top = px(Row1Top);
    for (QPushButton *button : {cmdCompare, cmdSync, cmdSyncFile}) {
        button->setGeometry(commandLeft, top, px(CommandWidth), px(CommandHeight));
        top += px(CommandPitch);
    }
    const int showLeft = commandLeft - px(Gap) - px(ShowWidth);
    // The frame starts one Gap above row 1 so that its title sits above the first command.
    fraAfficher->setGeometry(showLeft, px(Row1Top) - px(Gap), px(ShowWidth), px(ShowHeight));

    // The two root boxes take what the row leaves beside the filter frame;
    // where that is less than the left box's width and the right box's least,
    // they share it evenly, so the row never runs under the frame.
    const int fixedWidth = px(Gap) + px(KindWidth) + px(Gap) + px(Gap) + px(BrowseWidth) + px(Gap) + px(FilterWidth)
                           + px(Gap) + px(Gap) + px(BrowseWidth) + px(Gap);
    // The fixed parts sum to 3120 twips. At width 9000 this leaves 1580, under 2900 + 1500, so
    // each root gets 790. At width 12000 it leaves 4580, so the left gets 2900 and the right 1680.
    const int rootsWidth = qMax(0, showLeft - fixedWidth);
    const int rootLeftWidth = rootsWidth >= px(RootLeftWidth) + px(MinRootRightWidth) ? px(RootLeftWidth)
                                                                                      : rootsWidth / 2;
    cboDirFile->setGeometry(px(Gap), px(Row1Top), px(KindWidth), px(RowHeight));
    int x = px(Gap) + px(KindWidth) + px(Gap);
    txtRootLeft->setGeometry(x, px(Row1Top), rootLeftWidth, px(RowHeight));
    x += rootLeftWidth + px(Gap);
    cmdBrowseLeft->setGeometry(x, px(Row1Top), px(BrowseWidth), px(RowHeight));
    x += px(BrowseWidth) + px(Gap);
    cboFilter->setGeometry(x, px(Row1Top), px(FilterWidth), px(RowHeight));
    const int rootRightLeft = x + px(FilterWidth) + px(Gap);
    const int rootRightWidth = rootsWidth - rootLeftWidth;
    txtRootRight->setGeometry(rootRightLeft, px(Row1Top), rootRightWidth, px(RowHeight));
    cmdBrowseRight->setGeometry(rootRightLeft + rootRightWidth + px(Gap), px(Row1Top), px(BrowseWidth), px(RowHeight));

    placeRow(Row2Top, Gap, {{chkSyncRecursive, 0}, {chkSyncDate, 0}, {chkSyncFileCreate, 0}});
    placeRow(Row3Top, Gap,
             {{lblLogin, 0}, {txtLogin, LoginWidth}, {lblPasswd, 0}, {txtPasswd, LoginWidth}, {chkanonymous, 0}});
    placeRow(Row4Top, Gap, {{lblRemoteDir, 0}, {txtRemoteDir, RemoteDirWidth}, {lblPort, 0}, {txtPort, PortWidth}});

    // qMax keeps the list's size from going negative when the page is smaller than the rows above
    // it.
    LVSync->setGeometry(px(Gap), px(ListTop), qMax(0, width() - px(ListWidthLess)), qMax(0, height() - px(ListBelow)));
}

void SyncPage::showFtpGroup(bool shown)
{
    // The nine controls of the two FTP rows, shown only for the Ftp kind.
    for (QWidget *w : std::initializer_list<QWidget *>{lblLogin, txtLogin, lblPasswd, txtPasswd, chkanonymous,
                                                       lblRemoteDir, txtRemoteDir, lblPort, txtPort})
        w->setVisible(shown);
}

void SyncPage::showStatus(const QString &text)
{
    Q_EMIT StatusTextChanged(text);
}

void SyncPage::InputsChanged()
{
    // m_updating counts the page's own edits during a command; these must not clear the list being
    // built.
    if (m_updating > 0)
        return;
    clearResults();
    // Records that the user edited an input during a run.
    if (m_running)
        m_editedWhileRunning = true;
}

void SyncPage::clearResults()
{
    // The status is sent only when rows were removed, so clearing an empty list leaves the status
    // bar's current text in place.
    const bool hadRows = LVSync->rows().rowCount() > 0;
    LVSync->rows().clear();
    cmdSync->setEnabled(false);
    // After this, plan() is empty until the next compare fills the list.
    m_plan.reset();
    if (hadRows)
        showRowCount();
}

void SyncPage::cboDirFile_Click()
{
    // A user's kind change empties the left root, whose text would not suit the new kind. When
    // txtRootLeft_Click sets the kind under Loading, the picked entry's text stays.
    if (!Loading) {
        txtRootLeft->setEditText(QString());
        clearResults();
    }
    const QString kind = cboDirFile->currentText();
    if (kind == QLatin1String("File")) {
        // A sync file is always taken recursively, so the box is forced on and locked.
        chkSyncRecursive->setEnabled(false);
        chkSyncRecursive->setChecked(true);
        chkSyncFileCreate->setChecked(true);
        chkSyncFileCreate->show();
        showFtpGroup(false);
    } else if (kind == QLatin1String("Dir")) {
        chkSyncRecursive->setEnabled(true);
        chkSyncFileCreate->setChecked(false);
        chkSyncFileCreate->hide();
        showFtpGroup(false);
    } else {
        chkSyncRecursive->setEnabled(true);
        chkSyncFileCreate->setChecked(false);
        chkSyncFileCreate->hide();
        showFtpGroup(true);
        // setChecked does not emit clicked, so chkanonymous_Click does not run here. The login is
        // locked directly instead.
        txtLogin->setText(QStringLiteral("anonymous"));
        txtLogin->setEnabled(false);
        txtPasswd->setText(QStringLiteral("Wren@"));
        chkanonymous->setChecked(true);
        // A folder entry picked before left the port empty.
        if (txtPort->text().trimmed().isEmpty())
            txtPort->setText(QStringLiteral("21"));
    }
}

void SyncPage::chkanonymous_Click()
{
    if (chkanonymous->isChecked()) {
        txtLogin->setText(QStringLiteral("anonymous"));
        txtLogin->setEnabled(false);
    } else {
        // Unchecking keeps "anonymous" in the login box; the user must type over it.
        txtLogin->setEnabled(true);
    }
}

void SyncPage::cmdBrowseLeft_Click()
{
    const QString kind = cboDirFile->currentText();
    if (kind == QLatin1String("File")) {
        FileDialogRequest request;
        request.filter = QStringLiteral("Synchronize File|*.syn");
        request.filterIndex = 1;
        const QStringList chosen = AskOpenFileNames(QStringLiteral("Sync\\File"), request);
        if (!chosen.isEmpty())
            txtRootLeft->setEditText(chosen.front());
    } else if (kind == QLatin1String("Dir")) {
        const QString folder = BrowseForFolder(txtRootLeft->currentText());
        if (!folder.isEmpty())
            txtRootLeft->setEditText(folder);
    } else if (kind == QLatin1String("Ftp")) {
        // An invalid port stops the browse before any dialog opens.
        const std::optional<int> port = PortNumber(txtPort->text());
        if (!port) {
            MsgBox(LoadResString(SyncText::PortInvalid), AppInfo::Title(), MsgIcon::Information);
            return;
        }
        FtpSite &site = FtpBrowseSite();
        // The shared site is reset first, so nothing from an earlier browse is carried into this
        // one.
        site = FtpSite{};
        site.Port = *port;
        site.Filter = QStringLiteral("*.*");
        site.Server = txtRootLeft->currentText();
        site.User = txtLogin->text();
        site.Password = txtPasswd->text();
        // A null browser, or an empty result on Cancel, leaves the remote folder unchanged.
        const QString folder = m_browseRemote ? m_browseRemote(site) : QString();
        if (!folder.isEmpty())
            txtRemoteDir->setText(folder);
    }
}

void SyncPage::cmdBrowseRight_Click()
{
    // The dialog starts from the current right root; an empty result keeps it.
    const QString folder = BrowseForFolder(txtRootRight->text());
    if (!folder.isEmpty())
        txtRootRight->setText(folder);
}

void SyncPage::cmdSyncFile_Click()
{
    // Guarded, since setSyncFileDialog may store a null function.
    if (m_showSyncFileDialog)
        m_showSyncFileDialog();
}

void SyncPage::txtRootLeft_Click()
{
    if (Loading)
        return;
    const int index = txtRootLeft->currentIndex();
    // An entry without its line (another list loaded into the box) has no
    // kind or site to restore.
    if (index < 0 || index >= ListRecent.size()) {
        clearResults();
        return;
    }
    const QString line = ListRecent.at(index);
    const auto field = [&line](int n) { return sListPos(line, QStringLiteral("|"), n); };

    // Loading stops cboDirFile_Click from emptying the left text, which is the entry just picked.
    // When the kind becomes Ftp, that handler's anonymous defaults are set first, and the lines
    // below then overwrite them.
    Loading = true;
    const int kindIndex = cboDirFile->findText(field(2));
    if (kindIndex >= 0)
        cboDirFile->setCurrentIndex(kindIndex);
    Loading = false;

    // For "srv|Ftp|/pub|bob|x|0|2121" these give login bob, password x, remote /pub and port 2121.
    txtLogin->setText(field(4));
    txtPasswd->setText(field(5));
    txtRemoteDir->setText(field(3));
    txtPort->setText(field(7));
    bool isNumber = false;
    // Field 6 changes the checkbox only when it parses as a number. With "0", a checked box is
    // unchecked and chkanonymous_Click unlocks the login. With "1", the handler replaces the
    // restored login with "anonymous".
    const int anonymous = field(6).toInt(&isNumber);
    if (isNumber) {
        const bool checked = anonymous != 0;
        if (chkanonymous->isChecked() != checked) {
            chkanonymous->setChecked(checked);
            // Called by hand because setChecked does not emit clicked.
            chkanonymous_Click();
        }
        txtLogin->setEnabled(!checked);
    }
    // Still needed when every restored field equals the text already there, since unchanged text
    // emits no change signal.
    clearResults();
}

void SyncPage::txtRootRight_Change()
{
    // Same effect as any other input change.
    InputsChanged();
}

} // namespace ardl
