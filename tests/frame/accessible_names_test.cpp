// What a screen reader says of each control of the window: every control
// that takes input has a name, from its caption or the label beside it.
#include "frame/frmDirEvaVezi.h"
#include "frame/frmAbout.h"
#include "common/ui/frmOverwrite.h"
#include "sync/ui/frmBrowseFtpDir.h"
#include "sync/ui/frmCreateSyncFile.h"
#include "zip/ui/frmBrowseForZip.h"
#include "zip/ui/frmComment.h"
#include "zip/ui/frmDeleteZip.h"
#include "zip/ui/frmExtractZip.h"
#include "zip/ui/frmListZip.h"
#include "zip/ui/frmNewFolder.h"
#include "zip/ui/frmPassword.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <memory>

using namespace ardl;

namespace {

bool isLibraryControl(const QWidget *w)
{
    const QByteArray type = w->metaObject()->className();
    return type == "ardl::CheckBoxWeb" || type == "ardl::UpDownSlide";
}

// A part of another control, which speaks for it: the insides of a list
// (scroll bars, header, viewport), a drop-down list's own box and pop-up,
// the scroll buttons of a tab bar, the buttons of a spinner that take no
// focus (its text box does).
bool isPartOfAnother(const QWidget *w)
{
    for (const QWidget *up = w->parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(up) || qobject_cast<const QComboBox *>(up)
            || qobject_cast<const QTabBar *>(up) || (up->isWindow() && up->windowType() == Qt::Popup))
            return true;
        if (isLibraryControl(up) && !(w->focusPolicy() & Qt::TabFocus))
            return true;
    }
    return false;
}

bool takesInput(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) || qobject_cast<const QAbstractButton *>(w)
           || qobject_cast<const QAbstractItemView *>(w) || isLibraryControl(w);
}

QString spokenName(QWidget *w)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    if (!a)
        return QString();
    // A drop-down list is read by its current entry, and named on Linux by
    // the label its relation names; the keyboard of one that takes typing is
    // in its text box, which a screen reader reads by its own name.
    if (const auto *list = qobject_cast<const QComboBox *>(w)) {
        const auto labels = a->relations(QAccessible::Label);
        const QString label = labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name).trimmed();
        if (list->lineEdit() && spokenName(list->lineEdit()) != label)
            return QString();
        return label;
    }
    return a->text(QAccessible::Name).trimmed();
}

// "parent/name" of each control of `root` that takes input and has no name.
QStringList unnamedControls(QWidget *root)
{
    QStringList unnamed;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (w->window() != root->window() || !takesInput(w) || isPartOfAnother(w))
            continue;
        if (spokenName(w).isEmpty())
            unnamed << w->parentWidget()->objectName() + u'/' + w->objectName() + u' '
                           + QLatin1String(w->metaObject()->className());
    }
    return unnamed;
}

} // namespace

TEST(AccessibleNames, EveryControlOfEveryPageAndOfTheAboutBoxHasOne)
{
    auto window = std::make_unique<frmDirEvaVezi>();
    window->Form_Load();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Hidden pages and panels too: their controls are the same when shown.
    EXPECT_EQ(unnamedControls(window.get()), QStringList());

    // A few that tell the names come from the right captions.
    QAccessibleInterface *about = QAccessible::queryAccessibleInterface(window->CBWAbout);
    EXPECT_EQ(about->text(QAccessible::Name), QStringLiteral("About"));
    EXPECT_EQ(about->text(QAccessible::Description), QStringLiteral("About Ardelune"));
    QWidget *filter = window->findChild<QWidget *>(QStringLiteral("txtFilter"));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(spokenName(filter), QStringLiteral("Filter"));
    QWidget *parts = window->findChild<QWidget *>(QStringLiteral("UDSPart"));
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(spokenName(parts->findChild<QLineEdit *>()), QStringLiteral("Number of Parts"));

    // The Sync filter toggles by what each one shows, not by their frame.
    QWidget *same = window->findChild<QWidget *>(QStringLiteral("CBW_Egal"));
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(spokenName(same), QStringLiteral("Same"));
    EXPECT_EQ(spokenName(window->CBWRename), QStringLiteral("Rename"));

    frmAbout box(window.get());
    EXPECT_EQ(unnamedControls(&box), QStringList());
}

TEST(AccessibleNames, EveryControlOfEveryDialogHasOne)
{
    // The FTP folder browser opens no connection here: it says so.
    ScriptedPrompter answers;
    ScopedPrompter scoped{answers};
    // Some dialogs take their captions when shown by their caller.
    const auto unnamedIn = [](auto *dialog) {
        if constexpr (requires { dialog->Form_Load(); })
            dialog->Form_Load();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        return unnamedControls(dialog);
    };
    EXPECT_EQ(unnamedIn(std::make_unique<frmBrowseFtpDir>().get()), QStringList());
    EXPECT_EQ(unnamedIn(std::make_unique<frmCreateSyncFile>().get()), QStringList());
    EXPECT_EQ(unnamedIn(std::make_unique<frmBrowseForZip>().get()), QStringList());
    EXPECT_EQ(unnamedIn(std::make_unique<frmComment>().get()), QStringList());
    EXPECT_EQ(unnamedIn(std::make_unique<frmDeleteZip>().get()), QStringList());
    EXPECT_EQ(unnamedIn(std::make_unique<frmExtractZip>().get()), QStringList());
    EXPECT_EQ(unnamedIn(std::make_unique<frmListZip>().get()), QStringList());
    EXPECT_EQ(unnamedIn(std::make_unique<frmNewFolder>().get()), QStringList());
    EXPECT_EQ(unnamedIn(std::make_unique<frmPassword>().get()), QStringList());
}
