#pragma once

#include "RecordingLobbySystemModels.h"
#include "TestFiles.h"

#include "core/ApplicationFolders.h"
#include "core/SystemFileWriter.h"
#include "shell/LobbySystemListModel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace QuillonAppTest {

// A data folder of the test's own, the recording models, and helpers for the
// saved-systems index and folders.
class SavedSystemsFixture : public testing::Test
{
protected:
    using List = Vorp::LobbySystemListModel;

    // Outlives the lists, which write through it.
    Vorp::SystemFileWriter fileWriter;

    void SetUp() override
    {
        ASSERT_TRUE(m_data.isValid());
        Vorp::dataFolder = m_data.path();
    }

    // Writing through files, or through the fixture's own owner.
    std::unique_ptr<List> makeList(Vorp::SystemFileWriter* files = nullptr)
    {
        auto list = std::make_unique<List>(&models, files != nullptr ? *files : fileWriter);
        list->setRemovalWait(0);
        return list;
    }

    // Lets the queued report of a removal and the deferred deletions run.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QString systemsFolder() { return List::mySystemsFolder(); }
    static QString folder(const QString& name) { return systemsFolder() + QLatin1Char('/') + name; }
    static QString indexPath() { return folder(QStringLiteral("mySystems.json")); }

    // Adds a system as the lobby page does and returns its row.
    static int addSystem(List& list, const QString& name, int type = 0)
    {
        list.createNewSystem(name);
        list.editingLobbySystem()->setSystemTypeIndex(type);
        EXPECT_TRUE(list.addSystemToExistingList());
        return list.systemCount() - 1;
    }

    static QJsonObject index() { return QJsonDocument::fromJson(readFile(indexPath())).object(); }

    static QStringList indexNames()
    {
        QStringList names;
        for (const QJsonValue& system : index().value(QStringLiteral("lobbySystems")).toArray())
            names.append(system.toObject().value(QStringLiteral("systemName")).toString());
        return names;
    }

    static void writeFile(const QString& path, const QByteArray& bytes) { QuillonAppTest::writeFile(path, bytes); }
    static QByteArray readFile(const QString& path) { return QuillonAppTest::readFile(path); }

    static QStringList names(const List& list)
    {
        QStringList result;
        for (int row = 0; row < list.rowCount(); ++row)
            result.append(list.getIndexData(row).toString());
        return result;
    }

    static QStringList folders()
    {
        return QDir(systemsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir m_data;
    RecordingLobbySystemModels models;
};

} // namespace QuillonAppTest
