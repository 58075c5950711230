/*
 * Edits the archive comment held in ZipComment. Form_Load puts the comment in the editor. OK
 * writes the edited text back and sets CommentConfirmed, while Cancel clears CommentConfirmed and
 * leaves ZipComment unchanged.
 */
#include "frmComment.h"

#include "ZipRecords.h"

#include "common/ui/AccessibleName.h"
#include "common/core/StringTable.h"
#include "zip/core/modVbZip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ardl {

frmComment::frmComment(QWidget *parent)
    : QDialog(parent)
    , lblTitle(new QLabel(this))
    , txtComment(new QPlainTextEdit(this))
    , cmdOk(new QPushButton(this))
    , cmdCancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("frmComment"));
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    txtComment->setObjectName(QStringLiteral("txtComment"));
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Comment lines are shown unwrapped, one per row, with horizontal scrolling for long lines.
    txtComment->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle);
    layout->addWidget(txtComment, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    resize(480, 300);

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Form_Load reads ZipComment, so the comment must be set before the dialog is built.
    Form_Load();
}

void frmComment::Form_Load()
{
    setWindowTitle(LoadResString(Text::CommentTitle));
    lblTitle->setText(LoadResString(Text::CommentLabel));
    cmdOk->setText(LoadResString(Text::CommentOk));
    cmdCancel->setText(LoadResString(Text::Cancel));
    SetAccessibleCaption(txtComment, lblTitle->text());
    txtComment->setPlainText(ZipComment);
}

void frmComment::cmdOk_Click()
{
    // ZipComment is replaced only here; Cancel leaves the earlier text in place.
    ZipComment = txtComment->toPlainText();
    CommentConfirmed = true;
    accept();
}

void frmComment::cmdCancel_Click()
{
    CommentConfirmed = false;
    reject();
}

} // namespace ardl
