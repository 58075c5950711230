/*
 * A small dialog that asks for a new folder's name and hands the answer back through the shared
 * NewFolderConfirmed and NewFolderName rather than through members. Form_Load runs from the
 * constructor and sets NewFolderConfirmed to false, so closing or cancelling leaves it false. Only
 * the OK button sets it and stores the name.
 */
#include "frmNewFolder.h"

#include "ZipRecords.h"

#include "common/ui/AccessibleName.h"
#include "common/core/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ardl {

frmNewFolder::frmNewFolder(QWidget *parent)
    : QDialog(parent)
    , lblTitle(new QLabel(this))
    , txtNewFolder(new QLineEdit(this))
    , cmdOk(new QPushButton(this))
    , cmdCancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("frmNewFolder"));
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    txtNewFolder->setObjectName(QStringLiteral("txtNewFolder"));
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle);
    layout->addWidget(txtNewFolder);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    // OK is the default button, so pressing Enter in the text box confirms.
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    Form_Load();
}

void frmNewFolder::Form_Load()
{
    NewFolderConfirmed = false;
    setWindowTitle(LoadResString(Text::NewFolderTitle));
    lblTitle->setText(LoadResString(Text::EnterNewFolder));
    SetAccessibleCaption(txtNewFolder, lblTitle->text());
    cmdOk->setText(LoadResString(Text::Yes));
    cmdCancel->setText(LoadResString(Text::Cancel));
}

void frmNewFolder::cmdOk_Click()
{
    NewFolderConfirmed = true;
    // The text is taken as typed, blank included, with no trimming done here.
    NewFolderName = txtNewFolder->text();
    accept();
}

void frmNewFolder::cmdCancel_Click()
{
    reject();
}

} // namespace ardl
