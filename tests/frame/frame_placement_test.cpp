#include "frame/frmDirEvaVezi.h"
#include "platform/settings/modRegistry.h"
#include "support/TestSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <memory>

#include <cstdlib>

using namespace ardl;

namespace {

const QString Option = ProgramKey + QStringLiteral("Option");

// The windows of these tests have a frame around their inside; the test main
// reads this before it starts the application.
const bool Framed = [] { return ::setenv("ARDL_TEST_WINDOW_FRAMES", "1", 1) == 0; }();

std::unique_ptr<frmDirEvaVezi> startWindow()
{
    auto w = std::make_unique<frmDirEvaVezi>();
    w->Form_Load();
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return w;
}

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

TEST(WindowPlacement, FirstStartShowsTheWholeFrameInTheMiddleOfTheScreen)
{
    auto w = startWindow();
    const QRect frame = w->frameGeometry();
    ASSERT_TRUE(Framed);
    ASSERT_NE(frame, w->geometry());   // the windows of this test have a frame
    EXPECT_TRUE(screenArea().contains(frame)) << frame.x() << "," << frame.y();
    EXPECT_LE((frame.center() - screenArea().center()).manhattanLength(), 8);
}

TEST(WindowPlacement, StoredLeftAndTopAreTheOuterCorner)
{
    CreateNewKey(Option);
    SetKeyValue(Option, QStringLiteral("MainLeft"), QString::number(100 * 15), REG_SZ);
    SetKeyValue(Option, QStringLiteral("MainTop"), QString::number(80 * 15), REG_SZ);
    auto w = startWindow();
    EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(100, 80));
    EXPECT_NE(w->geometry().topLeft(), QPoint(100, 80));

    w->move(300, 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->frameGeometry().topLeft() == QPoint(300, 200); }, 10000));
    w->close();
    EXPECT_EQ(QueryValue(Option, QStringLiteral("MainLeft")).toString(), QString::number(300 * 15));
    EXPECT_EQ(QueryValue(Option, QStringLiteral("MainTop")).toString(), QString::number(200 * 15));
}

TEST(WindowPlacement, AStoredPlaceAboveTheScreenKeepsTheTitleBarInView)
{
    CreateNewKey(Option);
    SetKeyValue(Option, QStringLiteral("MainLeft"), QStringLiteral("0"), REG_SZ);
    SetKeyValue(Option, QStringLiteral("MainTop"), QStringLiteral("-300"), REG_SZ);
    auto w = startWindow();
    EXPECT_GE(w->frameGeometry().top(), screenArea().top());
    EXPECT_GE(w->frameGeometry().left(), screenArea().left());
}

// A place stored partly below and right of the screen, or a size as large as
// the screen (as after a change of scale factor): the whole frame comes onto
// the available area, and what is stored at the end is where the window was,
// so a second start puts it at the same place (no drift by the frame).
TEST(WindowPlacement, AStoredPlacePartlyOffTheScreenBringsTheWholeFrameOntoIt)
{
    const QRect area = screenArea();
    const std::pair<QSize, QPoint> stored[] = {
        {QSize(900, 640), QPoint(area.right() - 300, area.bottom() - 200)},
        {area.size(), QPoint(area.left(), area.top() + 50)},
    };
    for (const auto &[size, corner] : stored) {
        CreateNewKey(Option);
        SetKeyValue(Option, QStringLiteral("MainLeft"), QString::number(corner.x() * 15), REG_SZ);
        SetKeyValue(Option, QStringLiteral("MainTop"), QString::number(corner.y() * 15), REG_SZ);
        SetKeyValue(Option, QStringLiteral("MainWidth"), QString::number(size.width() * 15), REG_SZ);
        SetKeyValue(Option, QStringLiteral("MainHeight"), QString::number(size.height() * 15), REG_SZ);
        QRect placed;
        for (int start = 1; start <= 2; ++start) {
            auto w = startWindow();
            ASSERT_TRUE(QTest::qWaitFor([&] { return area.contains(w->frameGeometry()); }, 10000))
                << "start " << start << ": frame at " << w->frameGeometry().x() << "," << w->frameGeometry().y()
                << " size " << w->frameGeometry().width() << "x" << w->frameGeometry().height();
            // Moved no further than the frame needs: it touches the bottom edge.
            EXPECT_EQ(w->frameGeometry().bottom(), area.bottom());
            if (start == 2) {
                EXPECT_EQ(w->geometry(), placed);
            }
            placed = w->geometry();
            const QPoint outer = w->frameGeometry().topLeft();
            w->close();
            EXPECT_EQ(QueryValue(Option, QStringLiteral("MainLeft")).toString(), QString::number(outer.x() * 15));
            EXPECT_EQ(QueryValue(Option, QStringLiteral("MainTop")).toString(), QString::number(outer.y() * 15));
            EXPECT_EQ(QueryValue(Option, QStringLiteral("MainHeight")).toString(),
                      QString::number(placed.height() * 15));
        }
    }
}
