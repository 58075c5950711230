/*
 * Asks which archive entries to delete through a ZipFilesFrame and records the answer in
 * ExtractParam, the same record the extract dialog uses. Form_Load clears DeleteConfirmed and
 * picks the starting choice from ExtractParam.NoSelection. Delete stores the choice, plus the file
 * pattern when choice 2 is taken, and then sets DeleteConfirmed.
 */
#include "frmDeleteZip.h"

#include "ZipFilesFrame.h"
#include "ZipRecords.h"

#include "common/core/StringTable.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ardl {

frmDeleteZip::frmDeleteZip(QWidget *parent)
    : QDialog(parent)
    , fraFiles(new ZipFilesFrame(this))
    , cmdDelete(new QPushButton(this))
    , cmdCancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("frmDeleteZip"));
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraFiles);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    Form_Load();
}

void frmDeleteZip::Form_Load()
{
    // Cleared first so that closing the window without pressing a button counts as not confirmed.
    DeleteConfirmed = false;
    setWindowTitle(LoadResString(Text::DeleteFilesTitle));
    fraFiles->LoadCaptions();
    cmdDelete->setText(LoadResString(Text::Delete));
    cmdCancel->setText(LoadResString(Text::Cancel));
    // Selected rows are what the user means to delete; every entry is offered
    // first only when no row is selected.
    fraFiles->SetChoice(ExtractParam.NoSelection ? 1 : 0, ExtractParam.NoSelection);
}

void frmDeleteZip::cmdDelete_Click()
{
    ExtractParam.WhichFiles = fraFiles->Choice();
    // Only choice 2 reads the pattern box; the other choices leave ExtractParam.FileSpec as it
    // was.
    if (ExtractParam.WhichFiles == 2)
        ExtractParam.FileSpec = fraFiles->txtFiles->text();
    DeleteConfirmed = true;
    accept();
}

void frmDeleteZip::cmdCancel_Click()
{
    DeleteConfirmed = false;
    reject();
}

} // namespace ardl
