/*
 * Checks what ServiceLocator::createComponent returns and what it leaves alive, using small QML
 * files written to a temporary folder and loaded by a real QML engine. Both tests build a locator,
 * give it the engine through setEngine and then ask for components by URL. Success is judged by
 * the item and the chain of contexts around it, failure by a null result.
 */
#include "core/SystemFileWriter.h"
#include "shell/ServiceLocator.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include <gtest/gtest.h>

namespace {

// The URL is built before file goes out of scope; its destructor then closes it and flushes the
// buffered text, so the caller can load the file straight away.
QUrl writeComponent(const QTemporaryDir& folder, const QString& name, const QByteArray& text)
{
    QFile file(folder.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return QUrl::fromLocalFile(file.fileName());
}

} // namespace

TEST(CreateComponentTest, TheItemsContextGoesWithTheItem)
{
    QTemporaryDir folder;
    const QUrl url
        = writeComponent(folder, QStringLiteral("Knob.qml"), "import QtQuick 2.12\nItem { property int index }\n");
    QQmlEngine engine;
    Vorp::SystemFileWriter fileWriter;
    Vorp::ServiceLocator locator(nullptr, nullptr, nullptr, nullptr, nullptr, fileWriter);
    // Until setEngine is called, even a valid file gives null.
    EXPECT_EQ(locator.createComponent(url, nullptr), nullptr);
    locator.setEngine(&engine);

    QObject graph;
    QQuickItem* item = locator.createComponent(url, &graph);
    ASSERT_NE(item, nullptr);
    // The component's own context sits in the one made for the item.
    QQmlContext* own = QQmlEngine::contextForObject(item);
    ASSERT_NE(own, nullptr);
    // A QPointer turns null when its object is destroyed, so the check after the delete can look
    // at the context without touching freed memory.
    QPointer<QQmlContext> context = own->parentContext();
    ASSERT_FALSE(context.isNull());
    EXPECT_NE(context.data(), engine.rootContext());
    EXPECT_EQ(context->parentContext(), engine.rootContext());
    delete item;
    EXPECT_TRUE(context.isNull());

    // Without a parent the component does not outlive the call either;
    // the leak check of the sanitizer build sees to both.
    delete locator.createComponent(url, nullptr);
}

TEST(CreateComponentTest, FailedCreationLeavesNothingBehind)
{
    QTemporaryDir folder;
    QQmlEngine engine;
    Vorp::SystemFileWriter fileWriter;
    Vorp::ServiceLocator locator(nullptr, nullptr, nullptr, nullptr, nullptr, fileWriter);
    locator.setEngine(&engine);
    const QUrl broken
        = writeComponent(folder, QStringLiteral("Broken.qml"), "import QtQuick 2.12\nItem { nonsense: 1 }\n");
    // This one loads as valid QML, but its root is a QtObject and so cannot be returned as a
    // QQuickItem.
    const QUrl notAnItem = writeComponent(folder, QStringLiteral("Plain.qml"), "import QtQml 2.12\nQtObject {}\n");
    EXPECT_EQ(locator.createComponent(broken, nullptr), nullptr);
    EXPECT_EQ(locator.createComponent(notAnItem, nullptr), nullptr);
    EXPECT_EQ(
        locator.createComponent(QUrl::fromLocalFile(folder.filePath(QStringLiteral("Missing.qml"))), nullptr), nullptr);
}
