/*
 * Checks one saved-system entry: its date text, its way to JSON and back, and the venue and genre
 * lists that entries share. An entry made from nothing counts as new and carries a date, while one
 * read from JSON takes just what the object holds.
 */
#include "shell/LobbySystemDataModel.h"

#include "QtCommaDecimalLocale.h"

#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using Vorp::LobbySystemDataModel;

TEST(LobbySystemDataModelTest, DateTextIsEnglishWhateverTheLocale)
{
    // Makes a comma-decimal locale Qt's default, so a date text that followed the locale would
    // differ from the English one expected below.
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    const QDateTime time(QDate(2024, 3, 5), QTime(14, 7, 0, 9));
    EXPECT_EQ(LobbySystemDataModel::dateText(time), QStringLiteral("Mar-05-2024, 02:07:009 PM"));
}

TEST(LobbySystemDataModelTest, IndexEntryRoundTripsAndMissingKeysGiveDefaults)
{
    LobbySystemDataModel item;
    EXPECT_TRUE(item.isNew());
    EXPECT_FALSE(item.date().isEmpty());
    item.setSystemName("Band");
    item.setSystemType("TESSALY Wm24");
    item.setSystemTypeIndex(3);
    item.setVenueType("NONE");
    item.setVenueTypeIndex(1);
    item.setVenueLoaded(true);
    item.setGenre("JAZZ");
    const QJsonObject json = item.toJsonObject();
    // Being new is a state of the object and is not stored, which is why the copy read back is no
    // longer new.
    EXPECT_FALSE(json.contains("isNew"));

    std::unique_ptr<LobbySystemDataModel> copy(LobbySystemDataModel::fromJsonObject(json));
    EXPECT_FALSE(copy->isNew());
    EXPECT_EQ(copy->toJsonObject(), json);

    // Missing keys give empty or zero values. The date stays empty instead of taking the current
    // time as a new entry does.
    std::unique_ptr<LobbySystemDataModel> empty(LobbySystemDataModel::fromJsonObject({}));
    EXPECT_EQ(empty->systemName(), QString());
    EXPECT_EQ(empty->systemTypeIndex(), 0);
    EXPECT_FALSE(empty->venueLoaded());
    EXPECT_EQ(empty->date(), QString());
}

TEST(LobbySystemDataModelTest, VenueAndGenreListsAreSharedAndAnnouncedOnlyOnChange)
{
    LobbySystemDataModel first;
    ASSERT_EQ(first.venueList().size(), 4);
    EXPECT_EQ(first.venueList().at(2), QStringLiteral("MEDIUM VENUE\n100 - 200 Occupancy"));
    ASSERT_EQ(first.genreList().size(), 13);
    EXPECT_EQ(first.genreList().last(), QStringLiteral("METAL"));

    QSignalSpy changed(&first, &LobbySystemDataModel::venueListChanged);
    first.setVenueList({ "ONE" });
    // Making a second entry fills the shared list with its four defaults again, without a signal
    // from the first. The change made through the second entry then shows in the first.
    LobbySystemDataModel second;
    EXPECT_EQ(first.venueList().size(), 4);
    EXPECT_EQ(changed.size(), 1);
    second.setVenueList({ "TWO" });
    EXPECT_EQ(first.venueList(), QStringList { "TWO" });
}
