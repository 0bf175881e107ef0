// GoogleTest main of the application's tests: one application object per
// process, made before any test, in user folders of the test's own. Built
// twice: with QUILLON_GUI_TEST_MAIN for suites that show QML, without it for
// suites that need only a QCoreApplication.
#include "QtLeakSuppressions.h"
#include "UserFolders.h"

#include "QuillonResources.h"

#include <gtest/gtest.h>

#ifdef QUILLON_GUI_TEST_MAIN
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#else
#include <QtCore/QCoreApplication>
#endif

#if defined(QUILLON_GUI_TEST_MAIN) && defined(__SANITIZE_ADDRESS__)
// An offscreen QGuiApplication leaks its platform screen, and the software
// scene graph its image textures, at exit. Both are Qt's own; qt-leaks.supp
// names them by function so that a leak of any object of ours still shows. Qt
// is built without frame pointers: only the slow unwinder sees those frames.
extern "C" const char* __lsan_default_suppressions()
{
    return QUILLON_QT_LEAK_SUPPRESSIONS;
}
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
#endif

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
    return RUN_ALL_TESTS();
}
