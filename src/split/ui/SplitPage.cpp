/*
 * Builds the Split page: the source list, the destination box, the options, the size band and the
 * information panel. All of these are laid out in twips turned into pixels and placed again on
 * every resize. Each control that affects the split either writes into Options or is read by
 * settings(). Every change ends in CalculateInfo, which collects the list count, destination,
 * selection and settings, asks ardl::CalculateInfo for the panel texts, and sets only the texts it
 * returns. cmdSplit_Click sends the same settings, with the sources and destination, to RunSplit
 * while a BusyPage is in place, then shows the end text. LoadCaptions sets the captions, then
 * places the panel rows from their widths.
 */
#include "SplitPage.h"

#include "ChoiceLabel.h"
#include "PathLabel.h"

#include "common/core/FileDialogs.h"
#include "common/core/AppInfo.h"
#include "common/core/Prompter.h"
#include "common/core/StringTable.h"
#include "common/core/LeftOutNames.h"
#include "common/core/colFile.h"
#include "common/core/modFile.h"
#include "common/core/modFindFile.h"
#include "common/core/modString.h"
#include "common/ui/AccessibleName.h"
#include "common/ui/BusyPage.h"
#include "common/ui/PathBox.h"
#include "common/ui/ControlLibrary.h"
#include "common/ui/FileDrag.h"
#include "common/ui/HoverHelp.h"
#include "common/ui/LateBound.h"
#include "common/ui/modListView.h"
#include "common/ui/RadioGroups.h"
#include "common/units/Twips.h"
#include "platform/settings/modRegistry.h"
#include "platform/shell/modShell32.h"
#include "platform/splitlib/SplitLayout.h"
#include "split/core/SplitInfo.h"
#include "split/core/SplitRun.h"
#include "split/core/SplitSizes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace ardl {

namespace {

// Design sizes in twips. The band of size settings keeps to the bottom
// edge, the information panel and the options to the right edge.
constexpr int Margin = 120;
constexpr int BandHeight = 2370;  // from fraSplitSize's top to the page's bottom
constexpr int ByLabelBelow = 270; // lblBy below fraSplitSize's top
constexpr int OptionHeight = 255;
constexpr int ChoiceWidth = 1680; // optSize, lblBy, optPart, fraSplitPart
constexpr int PartFrameTop = 840; // fraSplitPart below fraSplitSize's top
constexpr int SizeFrameWidth = 4560;
constexpr int InfoWidth = 4800; // fraInfo and fraOption
constexpr int OptionFrameHeight = 1000;
constexpr int DestFrameHeight = 750;
constexpr int SplitFromRight = 1425; // cmdSplit's left edge from the page's right edge
constexpr int ButtonWidth = 1305;
constexpr int ButtonHeight = 375;
constexpr int InfoFirstRow = 300;
constexpr int InfoRowPitch = 300;
constexpr int InfoValueGap = 45; // a value label's left edge after its caption
constexpr int SpeedBoxWidth = 900;
constexpr int UnitCaptionPad = 300; // optSize: its caption's width and this

// Digits the size box allows for each unit: 9 for bytes, 6 for Kb, 3 for Mb. The largest sizes are
// therefore 999,999,999 bytes, 999,999 Kb and 999 Mb.
constexpr int UnitBytesLength = 9;
constexpr int UnitKbLength = 6;
constexpr int UnitMbLength = 3;
constexpr int TimeBoxLength = 9;
// The spinner's range and first value for the number of parts. PartsMin is also used as the count
// when the spinner could not be made.
constexpr int PartsMin = 1;
constexpr int PartsMax = 999;
constexpr int PartsStart = 2;
constexpr int DefaultRecentCount = 10;

// The start value of both speed boxes, and what either box goes back to when it is emptied.
const QString DefaultSpeed = QStringLiteral("44000");

int px(int twips)
{
    return TwipsToPixels(twips);
}

template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLineEdit *numberBox(QWidget *parent, const char *name, int maxLength)
{
    QLineEdit *box = named(new QLineEdit(parent), name);
    // Only digits can be typed in, but an empty text still passes; the textChanged handlers turn
    // it back into a number.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    box->setMaxLength(maxLength);
    return box;
}

void tighten(QLayout *layout)
{
    layout->setContentsMargins(6, 2, 6, 4);
    layout->setSpacing(4);
}

} // namespace

SplitPage::SplitPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picSplit"));
    // All controls are created before GroupRadioButtons and connectHandlers, which need them to
    // exist.
    createSourceControls();
    createSizeControls();
    createInfoControls();
    GroupRadioButtons(this);
    connectHandlers();
    SetHoverHelp(cmdOpenFile, Text::HoverAddSplitFile);
    SetHoverHelp(cmdRemoveFile, Text::HoverRemoveSplitFile);
    SetHoverHelp(cmdRemoveAll, Text::HoverRemoveAllSplitFiles);
    SetHoverHelp(cmdBrowseFolder, Text::HoverSplitDestination);
    SetHoverHelp(cmdSplit, Text::HoverSplit);
}

SplitPage::~SplitPage() = default;

void SplitPage::createSourceControls()
{
    fraSplitSourceFile = named(new QGroupBox(this), "fraSplitSourceFile");
    lstSourceFile = named(new QListWidget(fraSplitSourceFile), "lstSourceFile");
    cmdOpenFile = named(new QPushButton(fraSplitSourceFile), "cmdOpenFile");
    cmdRemoveFile = named(new QPushButton(fraSplitSourceFile), "cmdRemoveFile");
    cmdRemoveAll = named(new QPushButton(fraSplitSourceFile), "cmdRemoveAll");
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {cmdOpenFile, cmdRemoveFile, cmdRemoveAll}) {
        button->setFixedWidth(px(ButtonWidth));
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto *source = new QHBoxLayout(fraSplitSourceFile);
    tighten(source);
    source->addWidget(lstSourceFile, 1);
    source->addLayout(buttons);
    lstSourceFile->setSelectionMode(QAbstractItemView::SingleSelection);
    // Dropped items go to lstSourceFile_OLEDragDrop together with the names that could not be kept
    // exactly. Dragging out offers only the selected entry.
    AcceptFileDrops(lstSourceFile,
                    [this](const DroppedFiles &files) { lstSourceFile_OLEDragDrop(files.paths, files.leftOut); });
    AllowFileDragOut(lstSourceFile, [this] { return lstSourceFile_OLESetData(); });

    fraSplitDestFolder = named(new QGroupBox(this), "fraSplitDestFolder");
    txtDstFile = named(new QComboBox(fraSplitDestFolder), "txtDstFile");
    MakePathBox(txtDstFile);
    AcceptPathDrops(txtDstFile);
    cmdBrowseFolder = named(new QPushButton(fraSplitDestFolder), "cmdBrowseFolder");
    cmdBrowseFolder->setFixedWidth(px(ButtonWidth));
    auto *dest = new QHBoxLayout(fraSplitDestFolder);
    tighten(dest);
    dest->addWidget(txtDstFile, 1);
    dest->addWidget(cmdBrowseFolder);

    fraOption = named(new QGroupBox(this), "fraOption");
    chkDeleteFileAfterSplit = named(new QCheckBox(fraOption), "chkDeleteFileAfterSplit");
    chkExe = named(new QCheckBox(fraOption), "chkExe");
    auto *options = new QVBoxLayout(fraOption);
    tighten(options);
    options->addWidget(chkDeleteFileAfterSplit);
    options->addWidget(chkExe);

    cmdSplit = named(new QPushButton(this), "cmdSplit");
    // The list starts empty, so Remove, Remove all and Split start disabled. cmdSplit must already
    // exist here, because this call touches it.
    updateListButtons();
}

void SplitPage::createSizeControls()
{
    optSize = named(new QRadioButton(this), "optSize");
    lblBy = named(new QLabel(this), "lblBy");
    optPart = named(new QRadioButton(this), "optPart");

    fraSplitSize = named(new QGroupBox(this), "fraSplitSize");
    opt720 = named(new QRadioButton(QStringLiteral("720 Kb"), fraSplitSize), "opt720");
    opt144 = named(new QRadioButton(QStringLiteral("1.44 Kb"), fraSplitSize), "opt144");
    opt288 = named(new QRadioButton(QStringLiteral("2.88 Kb"), fraSplitSize), "opt288");
    optOthers = named(new QRadioButton(fraSplitSize), "optOthers");
    txtSize = numberBox(fraSplitSize, "txtSize", UnitBytesLength);
    lblBytes = named(new ChoiceLabel(QStringLiteral("Bytes"), fraSplitSize), "lblBytes");
    lblKb = named(new ChoiceLabel(QStringLiteral("Kb"), fraSplitSize), "lblKb");
    lblMb = named(new ChoiceLabel(QStringLiteral("Mb"), fraSplitSize), "lblMb");
    // The three unit labels form one set, so the arrow keys move the choice among them and wrap
    // round.
    ChoiceLabel::MakeSet({lblBytes, lblKb, lblMb});
    optDownload = named(new QRadioButton(fraSplitSize), "optDownload");
    txtH = numberBox(fraSplitSize, "txtH", TimeBoxLength);
    lblH = named(new QLabel(fraSplitSize), "lblH");
    txtM = numberBox(fraSplitSize, "txtM", TimeBoxLength);
    lblM = named(new QLabel(QStringLiteral("Min"), fraSplitSize), "lblM");
    txtS = numberBox(fraSplitSize, "txtS", TimeBoxLength);
    lblS = named(new QLabel(QStringLiteral("Sec"), fraSplitSize), "lblS");
    txtBps = numberBox(fraSplitSize, "txtBps", TimeBoxLength);
    lblBps = named(new QLabel(QStringLiteral("Bps"), fraSplitSize), "lblBps");

    auto *grid = new QGridLayout(fraSplitSize);
    tighten(grid);
    auto *presets = new QHBoxLayout;
    for (QRadioButton *preset : {opt720, opt144, opt288})
        presets->addWidget(preset);
    presets->addStretch();
    auto *custom = new QHBoxLayout;
    custom->addWidget(optOthers);
    custom->addWidget(txtSize, 1);
    for (ChoiceLabel *unit : {lblBytes, lblKb, lblMb})
        custom->addWidget(unit);
    auto *time = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{txtH, lblH, txtM, lblM, txtS, lblS, txtBps, lblBps})
        time->addWidget(w, qobject_cast<QLineEdit *>(w) ? (w == txtBps ? 3 : 2) : 0);
    grid->addLayout(presets, 0, 0);
    grid->addLayout(custom, 1, 0);
    grid->addWidget(optDownload, 2, 0);
    grid->addLayout(time, 3, 0);

    fraSplitPart = named(new QGroupBox(this), "fraSplitPart");
    createSpinner();
    auto *part = new QVBoxLayout(fraSplitPart);
    tighten(part);
    part->addWidget(UDSPart);
    part->addStretch();
}

void SplitPage::createSpinner()
{
    UDSPart = CreateControl(QStringLiteral("Vostrane.UpDownSlide"), fraSplitPart);
    // CreateControl gives null when the control cannot be made. A plain empty widget then takes
    // its place, so the layout, the name and the accessible caption still work. m_spinnerMade
    // keeps every property call and the event filter away from that widget.
    m_spinnerMade = UDSPart != nullptr;
    if (!m_spinnerMade)
        UDSPart = new QWidget(fraSplitPart); // the failure has been reported
    UDSPart->setObjectName(QStringLiteral("UDSPart"));
    if (!m_spinnerMade)
        return;
    SetProp(UDSPart, "Min", PartsMin);
    SetProp(UDSPart, "Max", PartsMax);
    SetProp(UDSPart, "Value", PartsStart);
    // The panel follows the spinner whenever it takes or leaves the focus,
    // and after each click, key or slide within it.
    UDSPart->installEventFilter(this);
    // Only the child widgets that exist at this point get the filter.
    for (QWidget *inner : UDSPart->findChildren<QWidget *>())
        inner->installEventFilter(this);
}

void SplitPage::createInfoControls()
{
    fraInfo = named(new QGroupBox(this), "fraInfo");
    lblNumberFileSplit = named(new QLabel(fraInfo), "lblNumberFileSplit");
    lblDestPath = named(new QLabel(fraInfo), "lblDestPath");
    lblSelectedFile = named(new QLabel(fraInfo), "lblSelectedFile");
    lblFileOrgSize = named(new QLabel(fraInfo), "lblFileOrgSize");
    lblSizePart = named(new QLabel(fraInfo), "lblSizePart");
    lblNumberPart = named(new QLabel(fraInfo), "lblNumberPart");
    lblInfo1 = named(new PathLabel(fraInfo), "lblInfo1");
    lblInfo2 = named(new PathLabel(fraInfo), "lblInfo2");
    lblInfo3 = named(new PathLabel(fraInfo), "lblInfo3");
    lblInfo4 = named(new PathLabel(fraInfo), "lblInfo4");
    lblInfo5 = named(new PathLabel(fraInfo), "lblInfo5");
    lblInfo6 = named(new PathLabel(fraInfo), "lblInfo6");
    lblInfo7 = named(new PathLabel(fraInfo), "lblInfo7");
    lblTimeDown = named(new QLabel(fraInfo), "lblTimeDown");
    lblat = named(new QLabel(fraInfo), "lblat");
    txtDown = numberBox(fraInfo, "txtDown", TimeBoxLength);
}

void SplitPage::connectHandlers()
{
    // Each radio button is paired with its handler. toggled fires for the button turned off as
    // well as the one turned on; the lambda runs only for the one turned on, so each switch calls
    // one handler once.
    const std::pair<QRadioButton *, void (SplitPage::*)()> options[] = {
        {opt720, &SplitPage::opt720_Click},           {opt144, &SplitPage::opt144_Click},
        {opt288, &SplitPage::opt288_Click},           {optOthers, &SplitPage::optOthers_Click},
        {optDownload, &SplitPage::optDownload_Click}, {optPart, &SplitPage::optPart_Click},
        {optSize, &SplitPage::optSize_Click},
    };
    for (const auto &[button, handler] : options) {
        connect(button, &QRadioButton::toggled, this, [this, handler](bool on) {
            if (on)
                (this->*handler)();
        });
    }
    connect(txtSize, &QLineEdit::textChanged, this, [this] { txtSize_Change(); });
    for (QLineEdit *box : {txtH, txtM, txtS})
        connect(box, &QLineEdit::textChanged, this, [this, box] { numberBoxChanged(box, QStringLiteral("0")); });
    for (QLineEdit *box : {txtBps, txtDown})
        connect(box, &QLineEdit::textChanged, this, [this, box] { numberBoxChanged(box, DefaultSpeed); });
    // Including the merge program changes the overhead in part 0, and with it the figures shown.
    connect(chkExe, &QCheckBox::toggled, this, [this] { CalculateInfo(); });

    connect(lblBytes, &ChoiceLabel::clicked, this, [this] { lblBytes_Click(); });
    connect(lblKb, &ChoiceLabel::clicked, this, [this] { lblKb_Click(); });
    connect(lblMb, &ChoiceLabel::clicked, this, [this] { lblMb_Click(); });

    connect(cmdOpenFile, &QPushButton::clicked, this, [this] { cmdOpenFile_Click(); });
    connect(cmdRemoveFile, &QPushButton::clicked, this, [this] { cmdRemoveFile_Click(); });
    connect(cmdRemoveAll, &QPushButton::clicked, this, [this] { cmdRemoveAll_Click(); });
    connect(lstSourceFile, &QListWidget::currentRowChanged, this, [this] { lstSourceFile_Click(); });
    connect(cmdBrowseFolder, &QPushButton::clicked, this, [this] { cmdBrowseFolder_Click(); });
    // Every change to the destination, typed or picked from the list, refreshes the panel.
    connect(txtDstFile, &QComboBox::currentTextChanged, this, [this] { CalculateInfo(); });
    connect(cmdSplit, &QPushButton::clicked, this, [this] { cmdSplit_Click(); });
}

void SplitPage::LoadCaptions()
{
    optSize->setText(LoadResString(Text::SplitBySize));
    // The width is fixed to the caption's width plus UnitCaptionPad, worked out again each time
    // the captions are loaded.
    optSize->setFixedWidth(optSize->fontMetrics().horizontalAdvance(optSize->text()) + px(UnitCaptionPad));
    lblBy->setText(LoadResString(Text::OrBy));
    optPart->setText(LoadResString(Text::NumOfPart));
    fraSplitSize->setTitle(LoadResString(Text::SizeOfEachPart));
    optOthers->setText(LoadResString(Text::Other));
    optDownload->setText(LoadResString(Text::TimeToDownload));
    lblH->setText(LoadResString(Text::Hour));
    fraSplitPart->setTitle(LoadResString(Text::NumberOfParts));
    fraInfo->setTitle(LoadResString(Text::Information));
    lblTimeDown->setText(LoadResString(Text::TimeToDownload));
    lblat->setText(LoadResString(Text::At));
    fraOption->setTitle(LoadResString(Text::Options));
    chkDeleteFileAfterSplit->setText(LoadResString(Text::DeleteSourceAfterSplit));
    chkExe->setText(LoadResString(Text::IncludeMergeProgram));
    cmdSplit->setText(LoadResString(Text::SplitFile));

    lblNumberFileSplit->setText(LoadResString(Text::NumberOfFilesToSplit));
    lblDestPath->setText(LoadResString(Text::DestinationPath));
    lblSelectedFile->setText(LoadResString(Text::SelectedFile));
    lblFileOrgSize->setText(LoadResString(Text::OriginalFileSize));
    lblSizePart->setText(LoadResString(Text::SizeOfParts));
    lblNumberPart->setText(LoadResString(Text::NumberOfPartsLabel));

    fraSplitSourceFile->setTitle(LoadResString(Text::SourceFiles));
    cmdRemoveAll->setText(LoadResString(Text::RemoveAll));
    cmdRemoveFile->setText(LoadResString(Text::RemoveFile));
    cmdOpenFile->setText(LoadResString(Text::AddFile));
    fraSplitDestFolder->setTitle(LoadResString(Text::DestinationFolder));
    cmdBrowseFolder->setText(LoadResString(Text::Browse));
    // The value labels are placed from the widths of their captions, so this must come after the
    // caption texts are set.
    placeInfoValues();

    // For screen readers, each box by the caption or label beside it.
    SetAccessibleCaptions({
        {lstSourceFile, fraSplitSourceFile->title()}, {txtSize, optOthers->text()},
        {txtH, lblH->text()},                         {txtM, lblM->text()},
        {txtS, lblS->text()},                         {txtBps, lblBps->text()},
        {UDSPart, fraSplitPart->title()},             {txtDown, lblTimeDown->text() + u' ' + lblat->text()},
        {txtDstFile, fraSplitDestFolder->title()},
    });
}

// Each value label stands right of its caption, which is as wide as its text.
void SplitPage::placeInfoValues()
{
    // Caption and value pairs, in the order they stand from top to bottom. The value labels are
    // not in number order: lblInfo6 stands beside lblFileOrgSize, ahead of lblInfo4 and lblInfo5.
    const std::pair<QLabel *, PathLabel *> rows[] = {
        {lblNumberFileSplit, lblInfo1}, {lblDestPath, lblInfo2}, {lblSelectedFile, lblInfo3},
        {lblFileOrgSize, lblInfo6},     {lblSizePart, lblInfo4}, {lblNumberPart, lblInfo5},
    };
    const int rowHeight = px(InfoRowPitch);
    int top = px(InfoFirstRow);
    for (const auto &[caption, value] : rows) {
        caption->adjustSize();
        caption->move(px(Margin), top);
        // The value label takes the rest of the frame's width, less the right margin, and never
        // less than zero when the frame is narrow.
        value->setGeometry(caption->x() + caption->width() + px(InfoValueGap), top,
                           qMax(0, fraInfo->width() - caption->x() - caption->width() - px(InfoValueGap + Margin)),
                           caption->height());
        top += rowHeight;
    }
    // A small extra gap separates the download-time row from the rows above it.
    top += px(60);
    lblTimeDown->adjustSize();
    lblTimeDown->move(px(Margin), top);
    lblat->adjustSize();
    lblat->move(lblTimeDown->x() + lblTimeDown->width() + px(InfoValueGap), top);
    // The box is 6 pixels taller than the label and raised by 3, so the label's text sits centred
    // against it.
    txtDown->setGeometry(lblat->x() + lblat->width() + px(InfoValueGap), top - 3, px(SpeedBoxWidth),
                         lblat->height() + 6);
    const int timeLeft = txtDown->x() + txtDown->width() + px(InfoValueGap);
    // lblInfo7 fills the rest of the row after the speed box, with the same floor of zero.
    lblInfo7->setGeometry(timeLeft, top, qMax(0, fraInfo->width() - timeLeft - px(Margin)), lblat->height());
}

void SplitPage::SetDefaults()
{
    Options = SplitOptions();
    // Each setText here goes through the textChanged handlers connected in the constructor, so the
    // panel is recalculated along the way.
    txtSize->setText(QStringLiteral("0"));
    for (QLineEdit *box : {txtH, txtM, txtS})
        box->setText(QStringLiteral("0"));
    txtBps->setText(DefaultSpeed);
    txtDown->setText(DefaultSpeed);
    // The size box returns to the byte unit's digit limit, to match showUnit(lblBytes) below.
    txtSize->setMaxLength(UnitBytesLength);
    showUnit(lblBytes);
    opt144->setChecked(true);
    // If optSize is already checked, setChecked emits no toggled and optSize_Click would not run,
    // which is why it is also called directly below.
    optSize->setChecked(true);
    optSize_Click(); // the frames' states, whatever was checked before
    CalculateInfo();
}

void SplitPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ResizePage();
}

void SplitPage::ResizePage()
{
    const int w = width();
    const int h = height();
    // The size band fills the bottom BandHeight twips, and the other frames are placed from
    // bandTop.
    const int bandTop = h - px(BandHeight);
    // The left column gets what the info column and two margins leave, and never less than zero.
    const int leftWidth = qMax(0, w - px(InfoWidth) - 2 * px(Margin));
    const int infoLeft = leftWidth + px(Margin);

    // The destination frame is placed before the source frame because the source frame's height
    // runs down to its top. fraOption comes before fraInfo for the same reason.
    fraSplitDestFolder->setGeometry(0, bandTop - px(Margin + DestFrameHeight), leftWidth, px(DestFrameHeight));
    fraSplitSourceFile->setGeometry(0, 0, leftWidth, qMax(0, fraSplitDestFolder->y() - px(Margin)));
    fraOption->setGeometry(infoLeft, bandTop - px(Margin + OptionFrameHeight), px(InfoWidth), px(OptionFrameHeight));
    fraInfo->setGeometry(infoLeft, 0, px(InfoWidth), qMax(0, fraOption->y() - px(Margin)));
    // The value labels depend on fraInfo's new width.
    placeInfoValues();

    optSize->move(0, bandTop - px(15));
    optSize->resize(optSize->width(), px(OptionHeight) + 2);
    lblBy->setGeometry(px(240), bandTop + px(ByLabelBelow), px(ChoiceWidth - 240), px(OptionHeight));
    // optPart sits a further ByLabelBelow below lblBy, raised by the same 15 twips as optSize.
    optPart->setGeometry(0, bandTop + px(2 * ByLabelBelow - 15), px(ChoiceWidth), px(OptionHeight) + 2);
    fraSplitPart->setGeometry(0, bandTop + px(PartFrameTop), px(ChoiceWidth),
                              qMax(0, h - bandTop - px(PartFrameTop + Margin)));
    fraSplitSize->setGeometry(px(ChoiceWidth + Margin), bandTop, px(SizeFrameWidth), px(BandHeight - Margin));
    // Anchored to the bottom-right corner, whatever the page size.
    cmdSplit->setGeometry(w - px(SplitFromRight), h - px(Margin + ButtonHeight), px(ButtonWidth), px(ButtonHeight));
}

// ---- size settings ------------------------------------------------------

void SplitPage::setSizeMode(int32_t mode)
{
    // Only SizeMode changes here. SplitBy is left as it is, so a mode chosen while splitting by
    // number applies once splitting by size is chosen.
    Options.SizeMode = mode;
    CalculateInfo();
}

void SplitPage::opt720_Click()
{
    setSizeMode(SizeMode720);
}
void SplitPage::opt144_Click()
{
    setSizeMode(SizeMode144);
}
void SplitPage::opt288_Click()
{
    setSizeMode(SizeMode288);
}
void SplitPage::optOthers_Click()
{
    setSizeMode(SizeModeCustom);
}
void SplitPage::optDownload_Click()
{
    setSizeMode(SizeModeDownload);
}

void SplitPage::optPart_Click()
{
    // Splitting by number enables the spinner's frame and disables the size frame; optSize_Click
    // does the opposite.
    Options.SplitBy = SplitByParts;
    fraSplitPart->setEnabled(true);
    fraSplitSize->setEnabled(false);
    CalculateInfo();
}

void SplitPage::optSize_Click()
{
    Options.SplitBy = SplitBySize;
    fraSplitPart->setEnabled(false);
    fraSplitSize->setEnabled(true);
    CalculateInfo();
}

// A unit picks the custom size and cuts it to the digits that unit allows;
// the unit in use shows in bold.
void SplitPage::setUnit(int maxLength, int32_t unit, ChoiceLabel *label)
{
    // If optOthers was not already checked, checking it runs optOthers_Click, which sets
    // SizeModeCustom and recalculates. The assignment below covers the case where it was already
    // checked.
    optOthers->setChecked(true);
    txtSize->setMaxLength(maxLength);
    // Example: "1234567" in bytes becomes "123" when switched to Mb. The new text goes through
    // txtSize_Change, which recalculates before SizeUnit is set below. The CalculateInfo at the
    // end therefore produces the figures for the new unit.
    txtSize->setText(txtSize->text().left(maxLength));
    Options.SizeMode = SizeModeCustom;
    Options.SizeUnit = unit;
    showUnit(label);
    CalculateInfo();
}

void SplitPage::showUnit(ChoiceLabel *label)
{
    for (ChoiceLabel *each : {lblBytes, lblKb, lblMb})
        each->setChosen(each == label);
}

void SplitPage::lblBytes_Click()
{
    setUnit(UnitBytesLength, UnitBytes, lblBytes);
}
void SplitPage::lblKb_Click()
{
    setUnit(UnitKbLength, UnitKb, lblKb);
}
void SplitPage::lblMb_Click()
{
    setUnit(UnitMbLength, UnitMb, lblMb);
}

void SplitPage::txtSize_Change()
{
    const std::optional<qint64> size = NumberFromText(txtSize->text());
    // Typed text can only be digits, so an emptied box is what usually ends up here. It becomes
    // "0", and the re-entered call then sets CustomSize to 0 and recalculates.
    if (!size) {
        txtSize->setText(QStringLiteral("0")); // comes back here
        return;
    }
    Options.CustomSize = *size;
    CalculateInfo();
}

void SplitPage::numberBoxChanged(QLineEdit *box, const QString &empty)
{
    // The time and speed boxes follow the same pattern: an empty box takes the given default, and
    // the re-entered call recalculates.
    if (!NumberFromText(box->text())) {
        box->setText(empty); // comes back here
        return;
    }
    CalculateInfo();
}

SplitSettings SplitPage::settings() const
{
    SplitSettings s;
    s.options = Options;
    s.download = {txtH->text(), txtM->text(), txtS->text(), txtBps->text()};
    // The part count is the spinner's Value property read as a number; without the spinner it is
    // PartsMin, which is 1.
    s.partCount = m_spinnerMade ? GetProp(UDSPart, "Value").toLongLong() : PartsMin;
    s.includeExe = chkExe->isChecked();
    return s;
}

// ---- information panel --------------------------------------------------

void SplitPage::CalculateInfo()
{
    SplitInfoInput in;
    in.fileCount = lstSourceFile->count();
    in.destination = txtDstFile->currentText();
    const QListWidgetItem *selected = lstSourceFile->currentItem();
    // A file counts as selected only when the current item is also selected, so a current but
    // unselected row gives no selected file.
    in.selected = selected && selected->isSelected() ? selected->text() : QString();
    in.settings = settings();
    in.downloadSpeed = txtDown->text();
    const SplitInfo info = ardl::CalculateInfo(in);

    lblInfo1->setText(info.lblInfo1);
    lblInfo2->setText(info.lblInfo2);
    const std::pair<PathLabel *, const std::optional<QString> *> values[] = {
        {lblInfo3, &info.lblInfo3}, {lblInfo4, &info.lblInfo4}, {lblInfo5, &info.lblInfo5},
        {lblInfo6, &info.lblInfo6}, {lblInfo7, &info.lblInfo7},
    };
    for (const auto &[label, value] : values) {
        // A value left out by ardl::CalculateInfo keeps the last text of its label.
        if (value->has_value())
            label->setText(**value);
    }
}

// ---- source list and destination ----------------------------------------

QStringList SplitPage::sourceFiles() const
{
    QStringList paths;
    paths.reserve(lstSourceFile->count());
    for (int i = 0; i < lstSourceFile->count(); ++i)
        paths << lstSourceFile->item(i)->text();
    return paths;
}

void SplitPage::addEntry(const QString &path)
{
    // Nothing checks for duplicates here; RunSplit skips a source that is listed twice.
    lstSourceFile->addItem(path);
}

void SplitPage::updateListButtons()
{
    // Remove, Remove all and Split each need at least one entry in the list.
    const bool any = lstSourceFile->count() > 0;
    for (QPushButton *button : {cmdRemoveFile, cmdRemoveAll, cmdSplit})
        button->setEnabled(any);
}

void SplitPage::cmdOpenFile_Click()
{
    FileDialogRequest request;
    request.filter = QStringLiteral("All Files|*.*");
    request.filterIndex = 1;
    request.multiple = true;
    const QStringList chosen = AskOpenFileNames(QStringLiteral("Split\\AddFile"), request);
    if (chosen.isEmpty())
        return;
    for (const QString &path : chosen) {
        // Files returned by the dialog that no longer exist are left out.
        if (FileExists(path))
            addEntry(path);
    }
    // The first row becomes current after every add, even when the list already held entries.
    lstSourceFile->setCurrentRow(0);
    CalculateInfo();
    updateListButtons();
}

void SplitPage::cmdRemoveFile_Click()
{
    const int row = lstSourceFile->currentRow();
    const QListWidgetItem *item = lstSourceFile->currentItem();
    if (item && item->isSelected()) {
        // takeItem gives up ownership of the item, so it is deleted here.
        delete lstSourceFile->takeItem(row);
        // The entry that took its place, or the new last one, is selected.
        lstSourceFile->setCurrentRow(qMin(row, lstSourceFile->count() - 1));
    }
    // After the last entry is removed, qMin(row, -1) is -1, so no row is current and the panel
    // shows no selected file.
    CalculateInfo();
    updateListButtons();
}

void SplitPage::cmdRemoveAll_Click()
{
    lstSourceFile->clear();
    CalculateInfo();
    updateListButtons();
}

void SplitPage::lstSourceFile_Click()
{
    CalculateInfo();
}

void SplitPage::lstSourceFile_OLEDragDrop(const QStringList &paths, const LeftOutNames &leftOut)
{
    // A name that is not valid UTF-8 cannot be listed as it is: its entry
    // would name no file, or another file that reads the same.
    LeftOutNames inexact = leftOut;
    for (const QString &path : paths) {
        // A dropped folder is searched recursively for every file, and only the names ExactNames
        // returns are listed. A dropped file is listed as it is, with no check that it exists.
        if (FolderExists(path)) {
            colFile found;
            ScanOptions options;
            options.Recursive = true;
            options.Path = path;
            options.Mask = QStringLiteral("*.*");
            SearchForFilesArray(found, options);
            for (const QString &name : ExactNames(found, inexact))
                addEntry(name);
        } else {
            addEntry(path);
        }
    }
    // Dropped files are ready to split at once, like added ones.
    if (lstSourceFile->currentRow() < 0 && lstSourceFile->count() > 0)
        lstSourceFile->setCurrentRow(0);
    CalculateInfo();
    updateListButtons();
    // Any names that could not be listed exactly are reported in the status bar, after the list
    // and the panel have been updated.
    if (!inexact.isEmpty())
        showStatus(inexact.message(NamesNotExactText));
}

QStringList SplitPage::lstSourceFile_OLESetData() const
{
    const QListWidgetItem *item = lstSourceFile->currentItem();
    return item && item->isSelected() ? QStringList{item->text()} : QStringList();
}

void SplitPage::cmdBrowseFolder_Click()
{
    // An empty result from the folder dialog leaves the box's text as it was.
    const QString chosen = BrowseForFolder(txtDstFile->currentText());
    if (!chosen.isEmpty())
        txtDstFile->setEditText(chosen);
    // An empty box names no folder: recording it would push the oldest
    // folder out of the recent list for a blank entry.
    if (!txtDstFile->currentText().isEmpty())
        SaveDirectory(txtDstFile, ProgramKey + QStringLiteral("Split\\Dir"));
    // The panel is refreshed whether or not a folder was picked.
    CalculateInfo();
}

// ---- split run ----------------------------------------------------------

void SplitPage::showStatus(const QString &text)
{
    // The page only emits the text; it shows it nowhere itself.
    Q_EMIT StatusTextChanged(text);
}

void SplitPage::cmdSplit_Click()
{
    SplitRequest request;
    request.sources = sourceFiles();
    request.destination = txtDstFile->currentText();
    request.settings = settings();
    request.deleteSource = chkDeleteFileAfterSplit->isChecked();
    request.mergeProgram = MergeProgramPath();

    SplitRunResult result;
    {
        // BusyPage lives only within this block, so it is gone before the message box appears.
        BusyPage busy(this);
        result = RunSplit(request, [this](const QString &text) {
            showStatus(text);
            // Processing events in the callback lets the status text repaint while RunSplit works
            // on this thread.
            QCoreApplication::processEvents();
        });
    }
    const QString text = SplitEndText(result);
    if (text != result.stopText)   // a report, whose first line counts the files split
        showStatus(text.section(QStringLiteral("\r\n"), 0, 0));
    // An empty end text means there is nothing to say, and no message box is shown. Otherwise the
    // icon is an exclamation when anyProblem() is true.
    if (!text.isEmpty())
        prompter().message(text, AppInfo::Title(), result.anyProblem() ? MsgIcon::Exclamation : MsgIcon::Information,
                           MsgButtons::Ok);
    // Recalculated because the run may have deleted sources or written files into the destination.
    CalculateInfo();
}

bool SplitPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only events of the spinner, or of a widget inside it, start a recalculation.
    if (m_spinnerMade && watched->isWidgetType()
        && (watched == UDSPart || UDSPart->isAncestorOf(static_cast<QWidget *>(watched)))) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::MouseButtonRelease:
        case QEvent::KeyRelease:
            // After the control itself has handled the event.
            QMetaObject::invokeMethod(
                this, [this] { CalculateInfo(); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    // The event is never consumed, so the spinner still receives all of its events.
    return QWidget::eventFilter(watched, event);
}

} // namespace ardl
