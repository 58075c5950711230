// The three panels under the Mp3 page's tab strip and their captions.
#include "Mp3Page.h"

#include "common/core/StringTable.h"
#include "common/ui/AccessibleName.h"
#include "common/units/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ardl {

namespace {

// Longest text accepted by the tag boxes; the year box keeps the line edit's default limit.
constexpr int FieldChars = 30;
// The run buttons stand this far from their panel's right edge (twips).
constexpr int RunButtonFromRight = 1470;
constexpr int RunButtonWidth = 1215;

// Sets the object name and hands the widget back, so creating and naming a widget fit in one
// expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Each panel is a styled frame that fills its own background, so the page beneath does not show
// through.
QWidget *panel(QWidget *parent, const char *name)
{
    auto *frame = named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    return frame;
}

// A maxLength of 0 or less leaves the box's own limit in place.
QLineEdit *textBox(QWidget *parent, const char *name, int maxLength = 0)
{
    QLineEdit *box = named(new QLineEdit(parent), name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

// Non-editable, so only listed genres can be chosen; at most 20 entries show before the list
// scrolls.
QComboBox *genreList(QWidget *parent, const char *name)
{
    QComboBox *list = named(new QComboBox(parent), name);
    list->setEditable(false);
    list->setMaxVisibleItems(20);
    return list;
}

// Small margins and spacing shared by the panels' layouts and group boxes.
void tighten(QLayout *layout)
{
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
}

// A run button at the bottom right of its panel, as far from the right
// edge as the design puts it.
QHBoxLayout *runButtonRow(QPushButton *button)
{
    button->setFixedWidth(TwipsToPixels(RunButtonWidth));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(button);
    // The spacing after the button is the gap from its right edge to the panel's edge: 1470 - 1215
    // = 255 twips.
    row->addSpacing(TwipsToPixels(RunButtonFromRight - RunButtonWidth));
    return row;
}

} // namespace

// Builds the panel that names files from tags: the format choice, space handling, case options and
// a grid of format-code captions, with the rename button at the bottom right. Each widget is
// parented to p or to one of its group boxes.
QWidget *Mp3Page::createID3ToFilePanel()
{
    QWidget *p = panel(this, "picID3ToFile");
    optIDToFileDefault = named(new QRadioButton(p), "optIDToFileDefault");
    optIDToFileAdvanced = named(new QRadioButton(p), "optIDToFileAdvanced");
    txtIDToFileAdvanced = textBox(p, "txtIDToFileAdvanced");
    chkIDToFileSpace = named(new QCheckBox(p), "chkIDToFileSpace");
    fraSpace = named(new QGroupBox(p), "fraSpace");
    optIDToFileSpaceReplace = named(new QRadioButton(fraSpace), "optIDToFileSpaceReplace");
    optIDToFileSpaceDelete = named(new QRadioButton(fraSpace), "optIDToFileSpaceDelete");
    txtIDToFileSpaceReplace = textBox(fraSpace, "txtIDToFileSpaceReplace");
    fraIDToFileCase = named(new QGroupBox(p), "fraIDToFileCase");
    optIDToFileCaseCap = named(new QRadioButton(fraIDToFileCase), "optIDToFileCaseCap");
    optIDToFileCaseLower = named(new QRadioButton(fraIDToFileCase), "optIDToFileCaseLower");
    optIDToFileCaseUpper = named(new QRadioButton(fraIDToFileCase), "optIDToFileCaseUpper");
    optIDToFileCaseNone = named(new QRadioButton(fraIDToFileCase), "optIDToFileCaseNone");
    fraIDToFileAdvFormat = named(new QGroupBox(p), "fraIDToFileAdvFormat");
    // Pointers to the seven label members, so that one loop can create and name lbl1 to lbl7.
    QLabel **codes[] = {&lbl1, &lbl2, &lbl3, &lbl4, &lbl5, &lbl6, &lbl7};
    for (int i = 0; i < 7; ++i)
        *codes[i] = named(new QLabel(fraIDToFileAdvFormat), qPrintable(QStringLiteral("lbl%1").arg(i + 1)));
    lblIDToFileText1 = named(new QLabel(fraIDToFileAdvFormat), "lblIDToFileText1");
    lblIDToFileText1->setWordWrap(true);
    cmdID3ToFile = named(new QPushButton(p), "cmdID3ToFile");

    // Starting state: the default format, replace chosen but the whole space group off until its
    // box is ticked, and no case change.
    optIDToFileDefault->setChecked(true);
    txtIDToFileAdvanced->setEnabled(false);
    optIDToFileSpaceReplace->setChecked(true);
    // connectID3ToFileHandlers turns the group and its text box on when the space box is ticked.
    fraSpace->setEnabled(false);
    txtIDToFileSpaceReplace->setEnabled(false);
    optIDToFileCaseNone->setChecked(true);

    auto *advanced = new QHBoxLayout;
    advanced->addWidget(optIDToFileAdvanced);
    advanced->addWidget(txtIDToFileAdvanced, 1);
    auto *space = new QGridLayout(fraSpace);
    tighten(space);
    space->addWidget(optIDToFileSpaceReplace, 0, 0);
    space->addWidget(txtIDToFileSpaceReplace, 0, 1);
    // The delete option spans both columns, under the replace option and its text box.
    space->addWidget(optIDToFileSpaceDelete, 1, 0, 1, 2);
    auto *format = new QVBoxLayout;
    format->addWidget(optIDToFileDefault);
    format->addLayout(advanced);
    format->addWidget(chkIDToFileSpace);
    format->addWidget(fraSpace);
    // The stretch keeps the format options packed at the top.
    format->addStretch(1);

    auto *cases = new QVBoxLayout(fraIDToFileCase);
    tighten(cases);
    for (QRadioButton *option : {optIDToFileCaseCap, optIDToFileCaseLower, optIDToFileCaseUpper, optIDToFileCaseNone})
        cases->addWidget(option);
    cases->addStretch(1);

    auto *codeGrid = new QGridLayout(fraIDToFileAdvFormat);
    tighten(codeGrid);
    // The seven codes fill four rows, then move to the next column: i = 5 lands at row 1, column
    // 1.
    for (int i = 0; i < 7; ++i)
        codeGrid->addWidget(*codes[i], i % 4, i / 4);
    // The help text runs below the codes across both columns; the stretch in row 5 keeps the rows
    // packed at the top.
    codeGrid->addWidget(lblIDToFileText1, 4, 0, 1, 2);
    codeGrid->setRowStretch(5, 1);

    auto *columns = new QHBoxLayout;
    // Extra width is shared 3:1:3, so the case box takes the smallest share.
    columns->addLayout(format, 3);
    columns->addWidget(fraIDToFileCase, 1);
    columns->addWidget(fraIDToFileAdvFormat, 3);
    auto *whole = new QVBoxLayout(p);
    tighten(whole);
    whole->addLayout(columns, 1);
    whole->addLayout(runButtonRow(cmdID3ToFile));
    return p;
}

// Builds the mass-tag panel: six tick boxes, each beside the input it switches on, in two columns
// of three, with the save button at the bottom right.
QWidget *Mp3Page::createMassTagPanel()
{
    QWidget *p = panel(this, "picMassID3");
    chkMassID3Title = named(new QCheckBox(p), "chkMassID3Title");
    chkMassID3Artist = named(new QCheckBox(p), "chkMassID3Artist");
    chkMassID3Album = named(new QCheckBox(p), "chkMassID3Album");
    chkMassID3Year = named(new QCheckBox(p), "chkMassID3Year");
    chkMassID3Genre = named(new QCheckBox(p), "chkMassID3Genre");
    chkMassID3Comment = named(new QCheckBox(p), "chkMassID3Comment");
    txtMassID3Title = textBox(p, "txtMassID3Title", FieldChars);
    txtMassID3Artist = textBox(p, "txtMassID3Artist", FieldChars);
    txtMassID3Album = textBox(p, "txtMassID3Album", FieldChars);
    txtMassID3Year = textBox(p, "txtMassID3Year");
    cboMassID3Genre = genreList(p, "cboMassID3Genre");
    txtMassID3Comment = textBox(p, "txtMassID3Comment", FieldChars);
    cmdSaveTags = named(new QPushButton(p), "cmdSaveTags");

    const std::pair<QCheckBox *, QWidget *> rows[] = {
        {chkMassID3Title, txtMassID3Title}, {chkMassID3Artist, txtMassID3Artist},
        {chkMassID3Album, txtMassID3Album}, {chkMassID3Year, txtMassID3Year},
        {chkMassID3Genre, cboMassID3Genre}, {chkMassID3Comment, txtMassID3Comment},
    };
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    for (int i = 0; i < 6; ++i) {
        const auto &[box, input] = rows[i];
        // Row i % 3 and column pair i / 3: Year (i = 3) lands in row 0 of the second pair, columns
        // 2 and 3.
        grid->addWidget(box, i % 3, (i / 3) * 2);
        grid->addWidget(input, i % 3, (i / 3) * 2 + 1);
        // Inputs start disabled; chkMassID3_Click enables one when its box is ticked.
        input->setEnabled(false);
    }
    // Only the input columns, 1 and 3, grow with the panel.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    auto *whole = new QVBoxLayout(p);
    tighten(whole);
    whole->addLayout(grid);
    whole->addStretch(1);
    whole->addLayout(runButtonRow(cmdSaveTags));
    return p;
}

// Builds the tag editor panel in the same two-by-three grid as the mass-tag panel, with a save
// button pushed to the right but without the run buttons' right spacing.
QWidget *Mp3Page::createEditTagPanel()
{
    QWidget *p = panel(this, "picEditTag");
    lblEditTagTitle = named(new QLabel(p), "lblEditTagTitle");
    lblEditTagArtist = named(new QLabel(p), "lblEditTagArtist");
    lblEditTagAlbum = named(new QLabel(p), "lblEditTagAlbum");
    lblEditTagYear = named(new QLabel(p), "lblEditTagYear");
    lblEditTagGenre = named(new QLabel(p), "lblEditTagGenre");
    lblEditTagComment = named(new QLabel(p), "lblEditTagComment");
    txtEditTagTitle = textBox(p, "txtEditTagTitle", FieldChars);
    txtEditTagArtist = textBox(p, "txtEditTagArtist", FieldChars);
    txtEditTagAlbum = textBox(p, "txtEditTagAlbum", FieldChars);
    txtEditTagYear = textBox(p, "txtEditTagYear");
    cboEditTagGenre = genreList(p, "cboEditTagGenre");
    txtEditTagComment = textBox(p, "txtEditTagComment", FieldChars);
    cmdEditTagSave = named(new QPushButton(p), "cmdEditTagSave");

    const std::pair<QLabel *, QWidget *> rows[] = {
        {lblEditTagTitle, txtEditTagTitle}, {lblEditTagArtist, txtEditTagArtist},
        {lblEditTagAlbum, txtEditTagAlbum}, {lblEditTagYear, txtEditTagYear},
        {lblEditTagGenre, cboEditTagGenre}, {lblEditTagComment, txtEditTagComment},
    };
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    for (int i = 0; i < 6; ++i) {
        const auto &[label, input] = rows[i];
        // setBuddy lets a label's mnemonic move the focus to its input.
        label->setBuddy(input);
        grid->addWidget(label, i % 3, (i / 3) * 2);
        grid->addWidget(input, i % 3, (i / 3) * 2 + 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    auto *save = new QHBoxLayout;
    save->addStretch(1);
    save->addWidget(cmdEditTagSave);
    auto *whole = new QVBoxLayout(p);
    tighten(whole);
    whole->addLayout(grid);
    whole->addStretch(1);
    whole->addLayout(save);
    return p;
}

// Sets every caption of the three panels from the string table; LoadCaptions calls it.
void Mp3Page::loadPanelCaptions()
{
    optIDToFileDefault->setText(LoadResString(Text::DefaultArtistTitle));
    optIDToFileAdvanced->setText(LoadResString(Text::Advanced));
    chkIDToFileSpace->setText(LoadResString(Text::Space));
    optIDToFileSpaceReplace->setText(LoadResString(Text::ReplaceSpacesBy));
    optIDToFileSpaceDelete->setText(LoadResString(Text::DeleteSpaces));
    fraIDToFileCase->setTitle(LoadResString(Text::ChangeCase));
    optIDToFileCaseCap->setText(LoadResString(Text::Capitalize));
    optIDToFileCaseLower->setText(LoadResString(Text::Lower));
    optIDToFileCaseUpper->setText(LoadResString(Text::Upper));
    optIDToFileCaseNone->setText(LoadResString(Text::NoneOption));
    fraIDToFileAdvFormat->setTitle(LoadResString(Text::AdvancedFormat));
    lbl1->setText(LoadResString(Text::FormatCodeArtist));
    lbl2->setText(LoadResString(Text::FormatCodeTitle));
    lbl3->setText(LoadResString(Text::FormatCodeAlbum));
    lbl4->setText(LoadResString(Text::FormatCodeYear));
    lbl5->setText(LoadResString(Text::FormatCodeGenre));
    lbl6->setText(LoadResString(Text::FormatCodeComment));
    lbl7->setText(LoadResString(Text::FormatCodeFileName));
    lblIDToFileText1->setText(LoadResString(Text::FormatHelp) + u'\n' + LoadResString(Text::NoTagNotRenamed));
    cmdID3ToFile->setText(LoadResString(Text::Rename));

    chkMassID3Title->setText(LoadResString(Text::TagTitleBox));
    chkMassID3Artist->setText(LoadResString(Text::TagArtistBox));
    chkMassID3Album->setText(LoadResString(Text::TagAlbumBox));
    chkMassID3Year->setText(LoadResString(Text::TagYearBox));
    chkMassID3Genre->setText(LoadResString(Text::TagGenreBox));
    chkMassID3Comment->setText(LoadResString(Text::TagCommentBox));
    cmdSaveTags->setText(LoadResString(Text::SaveTags));

    lblEditTagTitle->setText(LoadResString(Text::TagTitle));
    lblEditTagArtist->setText(LoadResString(Text::TagArtist));
    lblEditTagAlbum->setText(LoadResString(Text::TagAlbum));
    lblEditTagYear->setText(LoadResString(Text::TagYear));
    lblEditTagGenre->setText(LoadResString(Text::TagGenre));
    lblEditTagComment->setText(LoadResString(Text::TagComment));
    // The accessible names below copy the texts just set, so they must come after these captions.
    cmdEditTagSave->setText(LoadResString(Text::SaveTag));

    // For screen readers, each box by the caption or label beside it (a
    // drop-down list would otherwise be known by its current entry).
    SetAccessibleCaptions({
        {txtIDToFileAdvanced, optIDToFileAdvanced->text()},
        {txtIDToFileSpaceReplace, optIDToFileSpaceReplace->text()},
        {txtMassID3Title, chkMassID3Title->text()},
        {txtMassID3Artist, chkMassID3Artist->text()},
        {txtMassID3Album, chkMassID3Album->text()},
        {txtMassID3Year, chkMassID3Year->text()},
        {cboMassID3Genre, chkMassID3Genre->text()},
        {txtMassID3Comment, chkMassID3Comment->text()},
        {cboEditTagGenre, lblEditTagGenre->text()},
    });
}

} // namespace ardl
