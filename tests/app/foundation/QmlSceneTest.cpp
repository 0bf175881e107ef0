/*
 * Checks the QML test scene from both sides: components that warn or do not load must fail the
 * test, while a clean one must render, give its image and leave no warnings. Text is loaded first,
 * then the first frame is awaited, and only then is the picture taken. A root that is itself a
 * window is shown directly.
 */
#include "QmlScene.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using QuillonAppTest::QmlScene;

// Each kind of QML warning fails the test that loaded the component.
TEST(QmlSceneTest, AnyQmlWarningFailsTheTest)
{
    const struct
    {
        const char* what;
        const char* qml;
    } rows[] = {
        { "unknown name in a binding", "import QtQuick 2.15\nItem { width: noSuchName }" },
        { "type error in a handler", "import QtQuick 2.15\nItem { Component.onCompleted: { var o = null; o.x = 1 } }" },
        { "console.warn", "import QtQuick 2.15\nItem { Component.onCompleted: console.warn('careful') }" },
        { "component that does not load", "import QtQuick 2.15\nItem { noSuchProperty: 1 }" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Expects exactly one non-fatal failure whose text contains "QML". The scene lives inside
        // the block, so failures raised while it is destroyed are caught as well.
        EXPECT_NONFATAL_FAILURE(
            {
                QmlScene scene;
                scene.loadText(row.qml);
            },
            "QML");
    }
}

TEST(QmlSceneTest, CleanComponentRendersAndGrabs)
{
    QmlScene scene;
    QObject* root = scene.loadText("import QtQuick 2.15\n"
                                   "Rectangle { width: 64; height: 48; color: 'red'\n"
                                   "  Text { text: 'Quillon' } }");
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(scene.waitForFirstFrame());

    const QImage image = scene.grab();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(64, 48));
    // Four pixels from the right and bottom edges, away from the text in the top left corner, so
    // this is plain background.
    EXPECT_EQ(QColor(image.pixel(60, 44)), QColor(Qt::red));
    EXPECT_TRUE(scene.warnings().isEmpty());
}

TEST(QmlSceneTest, WindowRootIsShownAsItIs)
{
    QmlScene scene;
    QObject* root = scene.loadText("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                                   "Window { width: 120; height: 90; visible: true }");
    ASSERT_NE(root, nullptr);
    // The same object, not a second window wrapped around the root.
    EXPECT_EQ(static_cast<QObject*>(scene.window()), root);
    EXPECT_TRUE(scene.waitForFirstFrame());
}
