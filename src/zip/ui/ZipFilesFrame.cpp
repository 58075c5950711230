/*
 * A group box that offers three choices of which files a run covers: the selected ones, all of
 * them, or a typed name in the text box. The button group makes the three options exclusive. Every
 * toggle enables the text box only while the third option is checked. SetChoice and Choice map the
 * options to the indexes 0, 1 and 2.
 */
#include "ZipFilesFrame.h"

#include "common/core/StringTable.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace ardl {

ZipFilesFrame::ZipFilesFrame(QWidget *parent)
    : QGroupBox(parent)
    , optSelectFiles(new QRadioButton(this))
    , optAllFiles(new QRadioButton(this))
    , optFiles(new QRadioButton(this))
    , txtFiles(new QLineEdit(this))
{
    setObjectName(QStringLiteral("fraFiles"));
    optSelectFiles->setObjectName(QStringLiteral("optSelectFiles"));
    optAllFiles->setObjectName(QStringLiteral("optAllFiles"));
    optFiles->setObjectName(QStringLiteral("optFiles"));
    txtFiles->setObjectName(QStringLiteral("txtFiles"));
    // Options in one group, so that "none chosen" can be shown too.
    auto *group = new QButtonGroup(this);
    for (QRadioButton *option : {optSelectFiles, optAllFiles, optFiles}) {
        group->addButton(option);
        // Toggled fires for the button being unchecked and for the one being checked, so the box
        // follows every change.
        connect(option, &QRadioButton::toggled, this, [this] { updateFileBox(); });
    }
    auto *layout = new QGridLayout(this);
    layout->addWidget(optSelectFiles, 0, 0, 1, 2);
    layout->addWidget(optAllFiles, 1, 0, 1, 2);
    layout->addWidget(optFiles, 2, 0);
    layout->addWidget(txtFiles, 2, 1);
    layout->setColumnStretch(1, 1);
    // No option is checked yet, so the text box starts disabled.
    updateFileBox();
}

void ZipFilesFrame::LoadCaptions()
{
    setTitle(LoadResString(Text::Files));
    optSelectFiles->setText(LoadResString(Text::SelectedFiles));
    optAllFiles->setText(LoadResString(Text::AllFiles));
    optFiles->setText(LoadResString(Text::Files));
}

void ZipFilesFrame::SetChoice(int whichFiles, bool noSelection)
{
    QRadioButton *options[] = {optSelectFiles, optAllFiles, optFiles};
    // An index outside 0 to 2, such as -1, leaves the current check as it is.
    if (whichFiles >= 0 && whichFiles <= 2)
        options[whichFiles]->setChecked(true);
    // This only changes whether the option is enabled; a checked first option stays checked.
    optSelectFiles->setEnabled(!noSelection);
    updateFileBox();
}

int ZipFilesFrame::Choice() const
{
    if (optSelectFiles->isChecked())
        return 0;
    if (optAllFiles->isChecked())
        return 1;
    // Returns -1 while no option is checked, such as before the first SetChoice.
    return optFiles->isChecked() ? 2 : -1;
}

void ZipFilesFrame::updateFileBox()
{
    txtFiles->setEnabled(optFiles->isChecked());
}

} // namespace ardl
