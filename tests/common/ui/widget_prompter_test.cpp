#include "common/core/Prompter.h"
#include "common/ui/WidgetPrompter.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace ardl;

namespace {

// Asks through the real message box and presses `key` on it once it is shown;
// `seen` gets the box's default button.
MsgAnswer askAndPress(MsgButtons buttons, Qt::Key key, QMessageBox::StandardButton *seen)
{
    WidgetPrompter widgets;
    bool acted = false;
    std::function<void()> poll = [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(5, poll);
            return;
        }
        acted = true;
        *seen = box->standardButton(box->defaultButton());
        QTest::keyClick(box, key);
    };
    QTimer::singleShot(0, poll);
    const MsgAnswer answer = widgets.message(QStringLiteral("Remove it all ?"), QStringLiteral("Ardelune"),
                                             MsgIcon::Question, buttons);
    EXPECT_TRUE(acted);
    return answer;
}

} // namespace

TEST(WidgetPrompter, EnterOnAQuestionWithNoAsDefaultSaysNo)
{
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    EXPECT_EQ(askAndPress(MsgButtons::YesNoDefaultNo, Qt::Key_Return, &defaultButton), MsgAnswer::No);
    EXPECT_EQ(defaultButton, QMessageBox::No);
    EXPECT_EQ(askAndPress(MsgButtons::YesNoDefaultNo, Qt::Key_Escape, &defaultButton), MsgAnswer::No);
    // The plain Yes/No question keeps Yes under Enter.
    EXPECT_EQ(askAndPress(MsgButtons::YesNo, Qt::Key_Return, &defaultButton), MsgAnswer::Yes);
}

TEST(WidgetPrompter, ASaveDialogLeavesTheQuestionOfReplacingToItsCaller)
{
    // Every caller asks in its own words before it replaces a file (or,
    // for the rename log, replaces it by design): the dialog asking too
    // would put the same question twice.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString existing = folder.filePath(QStringLiteral("kept.zip"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    WidgetPrompter widgets;
    bool chosen = false;
    bool askedToReplace = false;
    // Owned here, so that nothing of the test is called once it has ended.
    QTimer poll;
    poll.setInterval(5);
    poll.callOnTimeout([&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            askedToReplace = true;
            if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->accept();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal); dialog && !chosen) {
            chosen = true;
            dialog->selectFile(QStringLiteral("kept"));
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        }
    });
    poll.start();
    FileDialogRequest request;
    request.filter = QStringLiteral("Zip File|*.zip");
    request.initialFolder = folder.path();
    request.defaultSuffix = QStringLiteral("zip");
    EXPECT_EQ(widgets.saveFileName(request), existing);
    EXPECT_TRUE(chosen);
    EXPECT_FALSE(askedToReplace);
}
