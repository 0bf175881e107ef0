// The watch's answer to Qt's last word before its exit(1) on a lost display,
// at each stage of the program. Each case runs in a child process: the
// answer ends it.
#include "core/DisplayLossWatch.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt's xcb platform says this on the user-interface thread, then exits.
void loseTheDisplay()
{
    qWarning("The X11 connection broke (error 1). Did the X11 server die?");
    std::exit(1);
}

// A receiver of the quit, as the locator's save is one; a second quit ends
// the process with 9.
void saveOnQuit()
{
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
        static int quits = 0;
        if (++quits > 1)
            std::_Exit(9);
        std::fprintf(stderr, "saved on quitting\n");
    });
}

} // namespace

TEST(DisplayLossWatchTest, OnTheEventLoopTheLossQuitsWithItsSaveAndEndsWithItsCode)
{
    EXPECT_EXIT(
        {
            Vorp::DisplayLossWatch watch;
            saveOnQuit();
            watch.arm();
            loseTheDisplay();
        },
        ::testing::ExitedWithCode(Vorp::DisplayLossWatch::exitCode),
        "The display was lost: quitting.*saved on quitting");
}

// The system is still opening: saving it could write what it does not hold yet.
TEST(DisplayLossWatchTest, BeforeTheEventLoopTheLossEndsWithoutAQuit)
{
    EXPECT_EXIT(
        {
            Vorp::DisplayLossWatch watch;
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { std::_Exit(9); });
            loseTheDisplay();
        },
        ::testing::ExitedWithCode(Vorp::DisplayLossWatch::exitCode), "while starting: nothing to save");
}

// The event loop's own quit has saved; the loss in its teardown saves nothing again.
TEST(DisplayLossWatchTest, AfterTheQuitTheLossOnlyEndsTheProcess)
{
    EXPECT_EXIT(
        {
            Vorp::DisplayLossWatch watch;
            saveOnQuit();
            watch.arm();
            QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
            loseTheDisplay();
        },
        ::testing::ExitedWithCode(Vorp::DisplayLossWatch::exitCode), "saved on quitting");
}

// Other warnings pass through to the log and change nothing.
TEST(DisplayLossWatchTest, OtherWarningsAreOnlyLogged)
{
    EXPECT_EXIT(
        {
            Vorp::DisplayLossWatch watch;
            watch.arm();
            qWarning("The X11 server is fine");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "The X11 server is fine");
}
