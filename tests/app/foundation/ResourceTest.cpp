/*
 * Compares files embedded in the program with their sources on disk and checks that the
 * description folders hold files, so a resource left out of the build is noticed.
 */
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

// Every embedded file is there at run time, byte for byte as in the tree.
TEST(ResourceTest, EmbeddedFilesResolveByteForByte)
{
    // The directory macro is a string literal joined at compile time. The scene's main file lies
    // outside that directory, hence the step up.
    const struct
    {
        const char* resource;
        const char* source;
    } rows[] = {
        { ":/Device Xml/ConfigurationFiles/KWD312Config.xml",
            QUILLON_RESOURCES_DIR "/Device Xml/ConfigurationFiles/KWD312Config.xml" },
        { ":/Device Xml/ConfigurationFiles/KWD318SBWConfig.xml",
            QUILLON_RESOURCES_DIR "/Device Xml/ConfigurationFiles/KWD318SBWConfig.xml" },
        { ":/qml/main.qml", QUILLON_RESOURCES_DIR "/../app/qml/main.qml" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.resource);
        QFile embedded(QString::fromUtf8(row.resource));
        QFile source(QString::fromUtf8(row.source));
        // Fatal on purpose: two files that failed to open would both read as empty and compare
        // equal.
        ASSERT_TRUE(embedded.open(QIODevice::ReadOnly));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        EXPECT_EQ(embedded.readAll(), source.readAll());
    }
}

TEST(ResourceTest, DescriptionFolderIsNeverEmpty)
{
    // A missing folder also lists no files, so this catches a wrong path as well as an empty
    // folder.
    EXPECT_FALSE(QDir(QStringLiteral(":/Device Xml/ConfigurationFiles")).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QDir(QStringLiteral(":/Device Xml/DeviceAbstractions")).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QDir(QStringLiteral(":/Device Xml/ProcessingObjects")).entryList(QDir::Files).isEmpty());
}
