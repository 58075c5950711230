/*
 * A dialog that asks for a zip password and stores it in the zip module's shared ZipPassword. The
 * constructor builds the widgets and calls Form_Load, which clears ZipPassword, so a cancelled or
 * closed dialog leaves it empty. Only OK copies the typed text into it. The mask check box
 * switches the field between hidden and plain echo.
 */
#include "frmPassword.h"

#include "common/ui/AccessibleName.h"
#include "common/core/StringTable.h"
#include "zip/core/modVbZip.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace ardl {

frmPassword::frmPassword(QWidget *parent)
    : QDialog(parent)
    , Image1(new QLabel(this))
    , lblTitle(new QLabel(this))
    , txtPassword(new QLineEdit(this))
    , chkMask(new QCheckBox(this))
    , cmdOk(new QPushButton(this))
    , cmdCancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("frmPassword"));
    Image1->setObjectName(QStringLiteral("Image1"));
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    chkMask->setObjectName(QStringLiteral("chkMask"));
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // The theme's password icon is used when the desktop theme has one; otherwise the style's
    // question icon is shown.
    const QIcon key = QIcon::fromTheme(QStringLiteral("dialog-password"),
                                       style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    Image1->setPixmap(key.pixmap(32, 32));

    auto *layout = new QGridLayout(this);
    // The icon spans rows 0 and 1 of column 0, beside the label and the field; the button row at 3
    // spans both columns.
    layout->addWidget(Image1, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(lblTitle, 0, 1);
    layout->addWidget(txtPassword, 1, 1);
    layout->addWidget(chkMask, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons, 3, 0, 1, 2);
    cmdOk->setDefault(true);

    connect(chkMask, &QCheckBox::clicked, this, [this] { chkMask_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    Form_Load();
}

void frmPassword::Form_Load()
{
    ZipPassword.clear();
    setWindowTitle(LoadResString(Text::Password));
    lblTitle->setText(LoadResString(Text::EnterPassword));
    SetAccessibleCaption(txtPassword, lblTitle->text());
    chkMask->setText(LoadResString(Text::MaskPassword));
    cmdOk->setText(LoadResString(Text::Yes));
    cmdCancel->setText(LoadResString(Text::Cancel));
    chkMask->setChecked(true);
    // setChecked does not emit clicked, so the handler is called directly to apply the masked echo
    // mode when the dialog opens.
    chkMask_Click();
}

void frmPassword::chkMask_Click()
{
    txtPassword->setEchoMode(chkMask->isChecked() ? QLineEdit::Password : QLineEdit::Normal);
    // Focus goes back to the field so typing can go on after the box is toggled.
    txtPassword->setFocus();
}

void frmPassword::cmdOk_Click()
{
    ZipPassword = txtPassword->text();
    accept();
}

void frmPassword::cmdCancel_Click()
{
    reject();
}

} // namespace ardl
