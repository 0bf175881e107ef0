#include "ChildEnvironment.h"
#include "ProgramRun.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>

#include <gtest/gtest.h>

namespace {

// Compiles Qt's controls that the scene uses into the cache folder, as a run
// with a run-time cache leaves them there.
void fillQmlCache(const QString& folder)
{
    const QByteArray before = qgetenv("QML_DISK_CACHE_PATH");
    qputenv("QML_DISK_CACHE_PATH", folder.toUtf8());
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick 2.15\nimport QtQuick.Controls 2.15\n"
                          "Item { Popup {} Slider {} TextField {} ProgressBar {} TabBar { TabButton {} } Drawer {} }",
            QUrl());
        EXPECT_EQ(component.status(), QQmlComponent::Ready) << component.errorString().toStdString();
    }
    qputenv("QML_DISK_CACHE_PATH", before);
}

// A full disk once cut the QML cache short: from then on the program crashed
// in the QML engine at every start, until the cache was deleted by hand.
TEST(DamagedQmlCacheTest, TheProgramStartsOverACacheCutShort)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString cache = home.path() + QStringLiteral("/.cache/Corvane/Quillon/qmlcache");
    fillQmlCache(cache);
    const QStringList files = QDir(cache).entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << "no cache was written";
    for (const QString& name : files) {
        QFile file(cache + QLatin1Char('/') + name);
        ASSERT_TRUE(file.resize(file.size() / 2)) << name.toStdString();
    }

    QProcessEnvironment environment = QuillonAppTest::childEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/.cache"));
    environment.remove(QStringLiteral("QML_DISK_CACHE_PATH"));
    QuillonAppTest::showsItsScene(environment);
}

} // namespace
