/*
 * Checks which names may stand for a single entry of a folder, and the absolute path built from
 * folder and name. Each row of the table goes through both functions, and accepted names are also
 * created on disk, so the rule is tested against the real file system too.
 */
#include "core/FlatName.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

TEST(FlatNameTest, OnlyOneEntryOfTheFolderIsAName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Made absolute because the function under test returns absolute paths.
    const QString root = QDir(folder.path()).absolutePath();
    // The length limit counts UTF-8 bytes, not characters. The character 0xfc takes two, so 127 of
    // them and an "a" make 255 and pass, while 128 make 256 and fail. In the last row the second
    // and third surrogates form a valid pair, but the first is left alone, so the name is refused.
    const struct
    {
        QString name;
        bool flat;
    } cases[] = {
        { QStringLiteral("Main Hall"), true },
        { QStringLiteral("Hall 2.5"), true },
        { QStringLiteral("...."), true },
        { QStringLiteral(".hidden"), true },
        { QStringLiteral("Bühne – groß"), true },
        { QString(), false },
        { QStringLiteral("."), false },
        { QStringLiteral(".."), false },
        { QStringLiteral("a/b"), false },
        { QStringLiteral("../x"), false },
        { QStringLiteral("/etc"), false },
        { QStringLiteral("a\\b"), false },
        { QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false },
        { QStringLiteral("line\nbreak"), false },
        { QStringLiteral("tab\tname"), false },
        { QStringLiteral("del") + QChar(0x7f), false },
        { QStringLiteral("c1") + QChar(0x85), false },
        // A name past the file system's bound fails every open of what it names.
        { QString(255, QLatin1Char('a')), true },
        { QString(256, QLatin1Char('a')), false },
        { QString(127, QChar(0xfc)) + QLatin1Char('a'), true },
        { QString(128, QChar(0xfc)), false },
        // Text that is no text: a lone surrogate becomes '?' as a file name.
        { QStringLiteral("\U0001F3B5 pair"), true },
        { QChar(0xd800) + QStringLiteral("z"), false },
        { QStringLiteral("z") + QChar(0xdc00), false },
        { QString(QChar(0xdc00)) + QChar(0xd800), false },
        { QStringLiteral("a") + QChar(0xdbff) + QChar(0xdbff) + QChar(0xdfff), false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Vorp::isFlatName(c.name), c.flat) << c.name.toStdString();
        const QString path = Vorp::flatNamePath(folder.path(), c.name);
        // A refused name gives an empty string, never a partial path.
        EXPECT_EQ(path, c.flat ? root + QLatin1Char('/') + c.name : QString()) << c.name.toStdString();
        if (c.flat) {
            // mkdir fails for a folder that exists, so accepted names in the table must differ.
            EXPECT_TRUE(QDir().mkdir(path)) << "a flat name can be made: " << c.name.toStdString();
        }
    }
}

TEST(FlatNameTest, ARelativeFolderGivesAnAbsoluteChild)
{
    // The ".." is resolved in the text alone; neither folder has to exist.
    const QString path = Vorp::flatNamePath(QStringLiteral("relative/../folder"), QStringLiteral("x"));
    EXPECT_EQ(path, QDir::current().absoluteFilePath(QStringLiteral("folder/x")));
}
