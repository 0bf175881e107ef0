// GoogleTest main of the application's tests: one application object per
// process, made before any test, in user folders of the test's own. Built
// twice: with QUILLON_GUI_TEST_MAIN for suites that show QML, without it for
// suites that need only a QCoreApplication.
#include "UserFolders.h"

#include "QuillonResources.h"
#include "shell/ProcessWideState.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

#ifdef QUILLON_GUI_TEST_MAIN
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#endif

#ifdef QUILLON_GUI_TEST_MAIN
#include "QtLeakChecks.h"
#endif

namespace {

// Several cases share a process: each starts with empty user folders and
// with what the application keeps once per process forgotten, and what the
// last one deleted later is gone before the next begins.
class FreshCase : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override
    {
        Vorp::ProcessWideState::forget();
        QuillonAppTest::emptyUserFolders();
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QuillonAppTest::isolateUserFolders();
    testing::InitGoogleTest(&argc, argv);
    // ctest lists the cases at test time: no application object for that.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
#ifdef QUILLON_GUI_TEST_MAIN
    // Offscreen, Qt Quick needs the software scene graph ("Failed to create
    // OpenGL context" otherwise); a test under Xvfb chooses its own platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication application(argc, argv);
    // Platforms pick different default fonts; text metrics must not depend on it.
    QGuiApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 10));
#else
    QCoreApplication application(argc, argv);
#endif
    Vorp::initResources();
    testing::UnitTest::GetInstance()->listeners().Append(new FreshCase);
    return RUN_ALL_TESTS();
}
