/*
 * Asks whether an existing file should be replaced, with Yes, No, All and Cancel buttons under a
 * word-wrapped message. Each button goes through answerWith, which stores its answer code in
 * m_answer and accepts the dialog. Because of this, exec() returns Accepted for every button, and
 * the caller reads the choice from m_answer. Escape or the close box reject the dialog without
 * touching m_answer.
 */
#include "frmOverwrite.h"

#include "common/core/Prompter.h"
#include "common/core/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ardl {

frmOverwrite::frmOverwrite(const QString &message, QWidget *parent)
    : QDialog(parent)
    , lblText(new QLabel(message))
    , cmdYes(new QPushButton)
    , cmdNo(new QPushButton)
    , cmdALL(new QPushButton)
    , cmdCancel(new QPushButton)
{
    setObjectName(QStringLiteral("frmOverwrite"));
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setWordWrap(true);
    // Plain text keeps a message such as a file name containing "<b>" from being read as rich
    // text.
    lblText->setTextFormat(Qt::PlainText);
    cmdYes->setObjectName(QStringLiteral("cmdYes"));
    cmdNo->setObjectName(QStringLiteral("cmdNo"));
    cmdALL->setObjectName(QStringLiteral("cmdALL"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *buttons = new QHBoxLayout;
    // The stretch before the buttons pushes them to the right edge.
    buttons->addStretch();
    for (QPushButton *b : {cmdYes, cmdNo, cmdALL, cmdCancel})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblText);
    layout->addLayout(buttons);

    connect(cmdYes, &QPushButton::clicked, this, [this] { answerWith(OverwriteYes); });
    connect(cmdNo, &QPushButton::clicked, this, [this] { answerWith(OverwriteNo); });
    connect(cmdALL, &QPushButton::clicked, this, [this] { answerWith(OverwriteAll); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { answerWith(OverwriteCancel); });
    // Runs after every child exists, because it sets the texts of all four buttons.
    Form_Load();
}

void frmOverwrite::Form_Load()
{
    setWindowTitle(LoadResString(Text::OverwriteTitle));
    cmdYes->setText(LoadResString(Text::Yes));
    cmdNo->setText(LoadResString(Text::No));
    cmdALL->setText(LoadResString(Text::All));
    cmdCancel->setText(LoadResString(Text::Cancel));
    // Enter keeps the existing file: replacing it takes a deliberate Yes or All.
    cmdNo->setDefault(true);
}

void frmOverwrite::answerWith(int answer)
{
    // The code is stored before accept() so that it is in place when exec() returns.
    m_answer = answer;
    accept();
}

} // namespace ardl
