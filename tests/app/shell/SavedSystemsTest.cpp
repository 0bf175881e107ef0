/*
 * Checks that the rows of LobbySystemListModel, the index file mySystems.json and the folders of
 * the systems stay in step through creating, editing, copying, renaming, removing and restarting.
 * A list reads the index when makeList() constructs it, so tests of a damaged or oversized index
 * write the file first, and a second list on the same folder plays the restart. Row 0 is the
 * "Create New System" placeholder, which the index does not hold: entry 0 of the index is row 1 if
 * nothing was skipped. The recording models show which mixer and loudspeaker calls a change
 * causes. Removals finish in queued work, so tests call settle() before looking at their final
 * result.
 */
#include "LogCapture.h"
#include "SavedSystemsFixture.h"

#include "core/FileProblems.h"
#include "core/SystemFileWriter.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtTest/QSignalSpy>

#include <sys/stat.h>

namespace {

using QuillonAppTest::LogCapture;

class SavedSystemsTest : public QuillonAppTest::SavedSystemsFixture
{
};

} // namespace

TEST_F(SavedSystemsTest, CreatedSystemsComeBackFromTheIndex)
{
    {
        // As the program runs it: the genre, written with no edit of its
        // own, reaches the index with the save on quitting.
        Vorp::SystemFileWriter files;
        // This list gets a writer of its own, because quitSave() ends writing for good on the
        // writer it is called on. The writer is declared first, so it outlives the list.
        auto list = makeList(&files);
        EXPECT_EQ(names(*list), QStringList { "Create New System" });
        const int a = addSystem(*list, "A", 1);
        addSystem(*list, "B");
        list->setIndexData(a, "TESSALY Wm12", List::SystemTypeRole);
        list->setIndexData(a, "SMALL VENUE\nUp to 100 Occupancy", List::VenueTypeRole);
        list->setIndexData(a, 1, List::VenueTypeIndexRole);
        list->setIndexData(a, "JAZZ", List::GenreRole);
        // The count includes the placeholder: one plus A and B.
        EXPECT_EQ(list->systemCount(), 3);
        files.quitSave();
    }
    EXPECT_EQ(indexNames(), (QStringList { "A", "B" }));
    EXPECT_EQ(folders(), (QStringList { "A", "B" }));
    const QJsonObject a = index().value("lobbySystems").toArray().at(0).toObject();
    // QJsonObject returns its keys sorted, hence the alphabetical order here. A field added to or
    // dropped from a stored entry fails this comparison.
    EXPECT_EQ(a.keys(),
        (QStringList { "date", "genre", "systemName", "systemType", "systemTypeIndex", "venueLoaded", "venueType",
            "venueTypeIndex" }));

    // The second list has nothing but the files to go by, so each value checked below has made the
    // way through the index and back.
    auto list = makeList();
    ASSERT_EQ(names(*list), (QStringList { "Create New System", "A", "B" }));
    EXPECT_EQ(list->getIndexData(1, List::SystemTypeRole), QVariant("TESSALY Wm12"));
    EXPECT_EQ(list->getIndexData(1, List::SystemTypeIndexRole), QVariant(1));
    EXPECT_EQ(list->getIndexData(1, List::VenueTypeRole), QVariant("SMALL VENUE\nUp to 100 Occupancy"));
    EXPECT_EQ(list->getIndexData(1, List::VenueTypeIndexRole), QVariant(1));
    EXPECT_EQ(list->getIndexData(1, List::GenreRole), QVariant("JAZZ"));
    EXPECT_EQ(list->systemCount(), 3);
}

// The index is the writer's like every file of a system: each save writes
// what waited for it, and going away after the save on quitting writes
// nothing, whatever the list still holds.
TEST_F(SavedSystemsTest, TheIndexIsWrittenWithEverySaveAndNeverAfterQuitting)
{
    Vorp::SystemFileWriter files;
    auto list = makeList(&files);
    const int a = addSystem(*list, "A", 1);
    // Reads the file again at each call, so it shows what is on disk and not what the list holds
    // in memory.
    const auto genre = [] { return index().value("lobbySystems").toArray().at(0).toObject().value("genre"); };

    list->setIndexData(a, "ROCK", List::GenreRole);
    // The index still has the empty genre written when the system was added; the edit waits in the
    // list for the next save.
    EXPECT_EQ(genre(), QJsonValue(""));
    files.saveSystem();
    EXPECT_EQ(genre(), QJsonValue("ROCK"));

    list->setIndexData(a, "JAZZ", List::GenreRole);
    files.quitSave();
    EXPECT_EQ(genre(), QJsonValue("JAZZ"));
    const QByteArray quitSaved = readFile(indexPath());

    // Later saves, edits and the list's end reach the disk no more.
    list->setIndexData(a, "POP", List::GenreRole);
    files.saveSystem();
    files.quitSave();
    list->createNewSystem("C");
    // Adding still succeeds in memory after the writer has closed; it is the file that must not
    // change.
    EXPECT_TRUE(list->addSystemToExistingList());
    // The list is destroyed before the comparison, so a write from its destructor would be caught
    // as well.
    list.reset();
    EXPECT_EQ(readFile(indexPath()), quitSaved);
}

TEST_F(SavedSystemsTest, EachRoleEditsItsFieldAndDatesTheChange)
{
    auto list = makeList();
    const int row = addSystem(*list, "A");
    const struct
    {
        int role;
        QVariant value;
        // Whether the edit sets a new date. Such an edit emits dataChanged twice, while the genre,
        // which sets none, emits nothing.
        bool dated;
        // Whether the new value is in the index as soon as setIndexData() returns, with no save in
        // between.
        bool written;
    } cases[] = {
        { List::NameRole, "B", true, true },
        { List::SystemTypeRole, "TESSALY Wm16", true, true },
        { List::SystemTypeIndexRole, 2, true, true },
        { List::VenueTypeRole, "NONE", true, true },
        { List::VenueTypeIndexRole, 3, true, true },
        // A genre alone waits for the next write of the index.
        { List::GenreRole, "ROCK", false, false },
    };
    // The cases build on each other: the first renames the system to "B", and the later ones edit
    // that same row.
    for (const auto& c : cases) {
        // Mark the date so any change shows.
        const QString undated = QStringLiteral("never");
        // Making the row the edited system gives access to its data object, so a recognisable date
        // can be planted. This comes before the spy is made, so signals it causes are not counted.
        list->setEditingLobbySystem(row);
        list->editingLobbySystem()->setDate(undated);
        QSignalSpy changed(list.get(), &List::dataChanged);
        EXPECT_TRUE(list->setIndexData(row, c.value, c.role)) << c.role;
        EXPECT_EQ(list->getIndexData(row, c.role), c.value) << c.role;
        EXPECT_EQ(list->getIndexData(row, List::DateRole) != QVariant(undated), c.dated) << c.role;
        EXPECT_EQ(changed.size(), c.dated ? 2 : 0) << c.role;
        const QJsonObject stored = index().value("lobbySystems").toArray().at(0).toObject();
        // The role names double as the keys of the index, with one exception: the role "name" is
        // stored as "systemName". Reading the key from roleNames() ties the two together.
        const QString key = QString::fromLatin1(list->roleNames().value(c.role));
        const QString jsonKey = key == QLatin1String("name") ? QStringLiteral("systemName") : key;
        // For the genre the stored value is still the empty text and not "ROCK", so the comparison
        // is false, as the table expects.
        EXPECT_EQ(stored.value(jsonKey).toVariant() == c.value, c.written) << c.role;
        // An unchanged value is accepted and changes nothing.
        QSignalSpy again(list.get(), &List::dataChanged);
        EXPECT_TRUE(list->setIndexData(row, c.value, c.role));
        EXPECT_TRUE(again.isEmpty());
    }
    // The list has rows 0 and 1, so 7 and -1 lie outside on either end: edits are refused and
    // reads give an invalid QVariant. A role the list does not serve, such as Qt::DisplayRole,
    // also reads as invalid.
    EXPECT_FALSE(list->setIndexData(7, "X", List::NameRole));
    EXPECT_FALSE(list->setIndexData(-1, "X", List::NameRole));
    EXPECT_FALSE(list->getIndexData(7).isValid());
    EXPECT_FALSE(list->getIndexData(row, Qt::DisplayRole).isValid());
}

TEST_F(SavedSystemsTest, CopiesAreNumberedAndTakeTheFiles)
{
    auto list = makeList();
    const int a = addSystem(*list, "A", 2);
    // Takes the first name a copy of A would get, so the duplicates below have to move on to "A -
    // Copy (1)" and "A - Copy (2)".
    addSystem(*list, "A - Copy");
    list->setIndexData(a, "POP", List::GenreRole);
    writeFile(folder("A") + "/ch1", "channel");
    // A file one folder down shows that the copy descends into subfolders.
    writeFile(folder("A") + "/sub/deep", "deep");

    list->duplicateSystem(a);
    list->duplicateSystem(a);
    EXPECT_EQ(names(*list), (QStringList { "Create New System", "A", "A - Copy", "A - Copy (1)", "A - Copy (2)" }));
    // Row 3 is the first duplicate. It takes over the type and genre of its source, and not the
    // defaults of a new system.
    EXPECT_EQ(list->getIndexData(3, List::SystemTypeIndexRole), QVariant(2));
    EXPECT_EQ(list->getIndexData(3, List::GenreRole), QVariant("POP"));
    EXPECT_EQ(readFile(folder("A - Copy (2)") + "/ch1"), "channel");
    EXPECT_EQ(readFile(folder("A - Copy (2)") + "/sub/deep"), "deep");
    EXPECT_EQ(indexNames(), (QStringList { "A", "A - Copy", "A - Copy (1)", "A - Copy (2)" }));
    EXPECT_EQ(list->systemCount(), 5);
    // A row outside the list copies nothing.
    list->duplicateSystem(9);
    EXPECT_EQ(list->systemCount(), 5);
}

// A duplicate takes folders and regular files only, links not followed (a
// shared folder may link to anywhere); a copy that fails leaves no partial
// duplicate and says why.
TEST_F(SavedSystemsTest, DuplicatingTakesRegularFilesOnlyAndLeavesNothingWhenACopyFails)
{
    auto list = makeList();
    const int a = addSystem(*list, "A", 2);
    writeFile(folder("A") + "/ch1", "channel");
    // Stands for a place outside the data folder. One link leads to the folder and one to a file
    // in it, as either could be followed by a careless copy.
    QTemporaryDir home;
    writeFile(home.path() + "/private", "secret");
    ASSERT_TRUE(QFile::link(home.path(), folder("A") + "/home"));
    ASSERT_TRUE(QFile::link(home.path() + "/private", folder("A") + "/private"));
    // An empty text means success; otherwise duplicateSystem() returns the sentence to show the
    // user.
    EXPECT_EQ(list->duplicateSystem(a), QString());
    EXPECT_EQ(readFile(folder("A - Copy") + "/ch1"), "channel");
    // QDir::System makes the listing include dangling links, so a link copied in any form would
    // appear beside "ch1".
    EXPECT_EQ(QDir(folder("A - Copy")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
        QStringList { "ch1" });

    writeFile(folder("A") + "/sub/big", QByteArray(64 * 1024, 'x'));
    QString problem;
    {
        // The 7 bytes of "ch1" fit the limit of 1024, but the 65536 of "sub/big" do not, so the
        // copy fails when a part of it may already be there. The limit ends with the block, before
        // the checks.
        QuillonAppTest::FileSizeLimit limit(1024);
        problem = list->duplicateSystem(a);
    }
    EXPECT_EQ(problem, QStringLiteral("'A' could not be duplicated: 'sub/big' could not be copied."));
    // With "A - Copy" taken by the first duplicate, this is the folder the failed one was making;
    // it must be gone, along with its row and index entry.
    EXPECT_FALSE(QFileInfo::exists(folder("A - Copy (1)")));
    EXPECT_EQ(names(*list), (QStringList { "Create New System", "A", "A - Copy" }));
    EXPECT_EQ(indexNames(), (QStringList { "A", "A - Copy" }));
}

TEST_F(SavedSystemsTest, TheReasonANameCannotBeTaken)
{
    auto list = makeList();
    const int a = addSystem(*list, "A");
    addSystem(*list, "B");
    // The table keeps bare pointers into these strings, so they need names that live as long as it
    // does; a temporary would be gone before the loop.
    const std::string longest(255, 'x');
    const std::string tooLong = longest + "x";
    // The limit counts bytes of UTF-8, not letters. U+00FC takes two bytes, so 128 letters make
    // 256 bytes, one more than a name may have.
    const std::string tooLongAccented = QString(128, QChar(0xfc)).toStdString();
    const struct
    {
        const char* name;
        // The row being renamed, or -1 for a new system. A system may keep its own name, so "A" is
        // fine for row a but a clash for -1.
        int row;
        const char* problem;
    } cases[] = {
        { longest.c_str(), -1, "" },
        { tooLong.c_str(), a,
            "A system's name can be at most 255 bytes long, and this one is 256 (a letter outside A to Z takes two to "
            "four)." },
        { tooLongAccented.c_str(), -1,
            "A system's name can be at most 255 bytes long, and this one is 256 (a letter outside A to Z takes two to "
            "four)." },
        { "C", -1, "" },
        { "A", a, "" },
        { "A", -1, "'A' already exits." },
        { "B", a, "'B' already exits." },
        { "default", -1, "'default' is a name reserved by the application." },
        { "mySystems.json", a, "'mySystems.json' is a name reserved by the application." },
        { "a/b", -1, "A system's name cannot be '.' or '..' nor hold '/', '\\' or control characters." },
        { "..", a, "A system's name cannot be '.' or '..' nor hold '/', '\\' or control characters." },
        { "  ", -1, "Enter a name for the system." },
    };
    for (const auto& c : cases)
        EXPECT_EQ(list->systemNameProblem(QString::fromUtf8(c.name), c.row), QString::fromUtf8(c.problem)) << c.name;
}

TEST_F(SavedSystemsTest, CopyingOverridesExistingFilesOnlyWhenAsked)
{
    auto list = makeList();
    writeFile(folder("src") + "/a", "new");
    writeFile(folder("src") + "/b", "new");
    writeFile(folder("tgt") + "/a", "old");
    // The old file is made read-only, so overriding it has to work even where the target cannot
    // simply be opened for writing.
    QFile::setPermissions(folder("tgt") + "/a", QFileDevice::ReadOwner);

    // Without the third argument an existing file is left alone, but the copy goes on: "b",
    // missing in the target, still arrives.
    list->copyRecursively(folder("src"), folder("tgt"));
    EXPECT_EQ(readFile(folder("tgt") + "/a"), "old");
    EXPECT_EQ(readFile(folder("tgt") + "/b"), "new");
    list->copyRecursively(folder("src"), folder("tgt"), true);
    EXPECT_EQ(readFile(folder("tgt") + "/a"), "new");
}

TEST_F(SavedSystemsTest, RemovalTakesTheFolderAndMovesRememberedRows)
{
    auto list = makeList();
    addSystem(*list, "A");
    const int b = addSystem(*list, "B", 1);
    const int c = addSystem(*list, "C");
    // Type 1 is wm12, which matches B. C has type 0, a loudspeakers-only system, so choosing C and
    // then B fills two different remembered rows: 3 for the loudspeakers, 2 for wm12 and for the
    // last system overall.
    models.setConnected(1);
    list->setCurrentLobbySystem(c);
    list->setCurrentLobbySystem(b);
    ASSERT_EQ(list->lastLobbySystem(), 2);
    ASSERT_EQ(list->lastLobbySystemSpeaker(), 3);
    QSignalSpy removed(list.get(), &List::systemRemoved);

    list->removeSystemFromExistingList(1);
    // The signal comes at once, before settle() lets the queued part of the removal run.
    EXPECT_EQ(removed.size(), 1);
    settle();
    EXPECT_EQ(names(*list), (QStringList { "Create New System", "B", "C" }));
    EXPECT_EQ(folders(), (QStringList { "B", "C" }));
    // Each remembered row pointed past the removed row 1 and moves down by one, 2 to 1 and 3 to 2.
    // Left as they were, they would name C instead of B, or a row past the end.
    EXPECT_EQ(list->lastLobbySystem(), 1);
    EXPECT_EQ(list->lastLobbySystemWm12(), 1);
    EXPECT_EQ(list->lastLobbySystemSpeaker(), 2);
    EXPECT_EQ(list->currentSystemIndex(), 1);
    EXPECT_EQ(list->systemCount(), 3);
    EXPECT_EQ(indexNames(), (QStringList { "B", "C" }));
    // The moved rows must be in the file too, or the next start would remember the wrong systems.
    EXPECT_EQ(index().value("lastLobbySystemSpeaker").toInt(), 2);
    // The placeholder is no saved system.
    list->removeSystemFromExistingList(0);
    EXPECT_EQ(list->systemCount(), 3);
}

TEST_F(SavedSystemsTest, RemovingTheCurrentSystemClearsItAfterTheWait)
{
    auto list = makeList();
    const int a = addSystem(*list, "A", 3);
    models.setConnected(3);
    list->setIndexData(a, "ROCK", List::GenreRole);
    list->setCurrentLobbySystem(a);
    // Choosing the system has recorded calls of its own; they are cleared so that the last check
    // sees those of the removal alone.
    models.calls.clear();
    QSignalSpy current(list.get(), &List::currentLobbySystemChanged);

    list->removeSystemFromExistingList(a);
    // The row is given up immediately, but currentLobbySystemChanged waits for the event loop.
    // Between the two, the index is already -1 while listeners have not been told.
    EXPECT_EQ(list->currentSystemIndex(), -1);
    EXPECT_TRUE(current.isEmpty());
    settle();
    ASSERT_EQ(current.size(), 1);
    // The signal carries a null pointer, so its receivers must cope with there being no current
    // system. The getters below answer with empty texts and -1 in that state.
    EXPECT_EQ(current.at(0).at(0).value<Vorp::LobbySystemDataModel*>(), nullptr);
    EXPECT_EQ(list->currentLobbySystem(), nullptr);
    EXPECT_EQ(list->currentSystemName(), QString());
    EXPECT_EQ(list->currentSystemType(), QString());
    EXPECT_EQ(list->currentVenueType(), QString());
    EXPECT_EQ(list->currentGenre(), QString());
    EXPECT_EQ(list->currentSystemTypeIndex(), -1);
    EXPECT_EQ(list->currentVenueTypeIndex(), -1);
    // The data of a removed system are not saved.
    EXPECT_TRUE(models.calls.isEmpty()) << models.calls.join('\n').toStdString();
}

TEST_F(SavedSystemsTest, RemovedSystemsStayRemovedAfterARestart)
{
    {
        auto list = makeList();
        addSystem(*list, "A");
        list->removeSystemFromExistingList(1);
        // Lets the removal finish while the list is alive; the block then destroys the list before
        // the index is read.
        settle();
    }
    // The key stays, with an empty array. This tells an index whose last system was removed from
    // one that was not written at all.
    EXPECT_TRUE(index().contains("lobbySystems"));
    EXPECT_TRUE(indexNames().isEmpty());
    auto list = makeList();
    EXPECT_EQ(names(*list), QStringList { "Create New System" });
    EXPECT_FALSE(QFileInfo::exists(folder("A")));
}

TEST_F(SavedSystemsTest, DefaultNameTakesTheFirstFreeNumber)
{
    auto list = makeList();
    QSignalSpy changed(list.get(), &List::lobbySystemDefaultNameChanged);
    EXPECT_EQ(list->lobbySystemDefaultName(), QStringLiteral("New System 1"));
    addSystem(*list, "New System 1");
    addSystem(*list, "New System 3");
    // Numbers 1 and 3 are taken, so the gap at 2 is filled before 4 is tried.
    EXPECT_EQ(list->lobbySystemDefaultName(), QStringLiteral("New System 2"));
    EXPECT_EQ(list->lobbySystemDefaultName(), QStringLiteral("New System 2"));
    // The signal follows a change of the suggested name: once for number 1 and once for number 2.
    // Asking again with the same answer adds none.
    EXPECT_EQ(changed.size(), 2);
    // The placeholder's text counts as a name in use, and names are compared with upper and lower
    // case kept apart.
    EXPECT_TRUE(list->lobbySystemExists("Create New System"));
    EXPECT_FALSE(list->lobbySystemExists("new system 1"));
}

TEST_F(SavedSystemsTest, RememberedRowsThatDoNotFitAreResetAtLoad)
{
    // These become rows 1 (type 0, loudspeakers only), 2 (type 1, wm12) and 3 (type 2, wm16).
    const QJsonArray systems { QJsonObject { { "systemName", "S" }, { "systemTypeIndex", 0 } },
        QJsonObject { { "systemName", "M12" }, { "systemTypeIndex", 1 } },
        QJsonObject { { "systemName", "M16" }, { "systemTypeIndex", 2 } } };
    // A remembered row must lie in the list, and for the keys of one type the system there must
    // have that type; otherwise it loads as -1. So 4 is past the end, and lastLobbySystemSpeaker 2
    // is refused because row 2 is a wm12 system. For lastLobbySystem, the placeholder's row 0 is
    // accepted.
    const struct
    {
        const char* key;
        int stored;
        int loaded;
    } cases[] = {
        { "lastLobbySystem", 3, 3 },
        { "lastLobbySystem", 0, 0 },
        { "lastLobbySystem", 4, -1 },
        { "lastLobbySystem", -7, -1 },
        { "lastLobbySystemSpeaker", 1, 1 },
        { "lastLobbySystemSpeaker", 2, -1 },
        { "lastLobbySystemWm12", 2, 2 },
        { "lastLobbySystemWm12", 1, -1 },
        { "lastLobbySystemWm16", 1, -1 },
        { "lastLobbySystemWm16", 3, 3 },
        { "lastLobbySystemWm24", 3, -1 },
        { "lastLobbySystemWm24", 9, -1 },
    };
    for (const auto& c : cases) {
        // Each turn writes a fresh index with a single remembered row, so the other keys are
        // absent and cannot affect the result.
        writeFile(
            indexPath(), QJsonDocument(QJsonObject { { "lobbySystems", systems }, { c.key, c.stored } }).toJson());
        auto list = makeList();
        const int loaded = QString(c.key) == "lastLobbySystem" ? list->lastLobbySystem()
            : QString(c.key) == "lastLobbySystemSpeaker"       ? list->lastLobbySystemSpeaker()
            : QString(c.key) == "lastLobbySystemWm12"          ? list->lastLobbySystemWm12()
            : QString(c.key) == "lastLobbySystemWm16"          ? list->lastLobbySystemWm16()
                                                               : list->lastLobbySystemWm24();
        EXPECT_EQ(loaded, c.loaded) << c.key << " " << c.stored;
    }
}

TEST_F(SavedSystemsTest, ChangingAMixerTypeWipesTheFolderButLeavingLoudspeakersOnlyKeepsIt)
{
    auto list = makeList();
    const int mixer = addSystem(*list, "M", 1);
    const int speakers = addSystem(*list, "S", 0);
    writeFile(folder("M") + "/ch1", "x");
    writeFile(folder("S") + "/speakers.json", "{}");

    // M goes from one mixer type to another (1 to 3): its folder stays but is emptied. S goes from
    // loudspeakers only to a mixer (0 to 2) and keeps its loudspeaker file.
    EXPECT_TRUE(list->setIndexData(mixer, 3, List::SystemTypeIndexRole));
    EXPECT_TRUE(list->setIndexData(speakers, 2, List::SystemTypeIndexRole));
    EXPECT_TRUE(QFileInfo(folder("M")).isDir());
    EXPECT_TRUE(QDir(folder("M")).isEmpty());
    EXPECT_EQ(readFile(folder("S") + "/speakers.json"), "{}");
}

// A mixer system whose folder is a link starts its new type in a folder of
// its own; the files behind the link stay.
TEST_F(SavedSystemsTest, ChangingTheTypeOfALinkedSystemLeavesWhatTheLinkPointsTo)
{
    auto list = makeList();
    const int mixer = addSystem(*list, "M", 1);
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    writeFile(elsewhere.filePath("ch1"), "x");
    // Swaps the folder made for the system for a link of the same name that leads out of the data
    // folder.
    ASSERT_TRUE(QDir(folder("M")).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder("M")));

    EXPECT_TRUE(list->setIndexData(mixer, 3, List::SystemTypeIndexRole));
    // The link itself has to be replaced by a real, empty folder. Emptying the folder through the
    // link would delete "ch1" elsewhere, which the last check rules out.
    EXPECT_FALSE(QFileInfo(folder("M")).isSymLink());
    EXPECT_TRUE(QFileInfo(folder("M")).isDir());
    EXPECT_TRUE(QDir(folder("M")).isEmpty());
    EXPECT_EQ(readFile(elsewhere.filePath("ch1")), "x");
}

TEST_F(SavedSystemsTest, FirstEmptySystemPassesOverFoldersWithData)
{
    auto list = makeList();
    addSystem(*list, "Used", 2);
    const int presetsOnly = addSystem(*list, "PresetsOnly", 2);
    const int gone = addSystem(*list, "Gone", 3);
    writeFile(folder("Used") + "/ch1", "x");
    // These three files alone do not make a system used, whereas "ch1" in the folder of "Used"
    // does.
    writeFile(folder("PresetsOnly") + "/fxPreset", "x");
    writeFile(folder("PresetsOnly") + "/auxAndMaster", "x");
    writeFile(folder("PresetsOnly") + "/groupAndPair", "x");
    QDir(folder("Gone")).removeRecursively();

    // The edited system serves as a way to get the data object of a known row, to compare with the
    // pointer that firstEmptySystem() returns.
    list->setEditingLobbySystem(presetsOnly);
    EXPECT_EQ(list->firstEmptySystem(2), list->editingLobbySystem());
    list->setEditingLobbySystem(gone);
    EXPECT_EQ(list->firstEmptySystem(3), list->editingLobbySystem());
    // A system without a folder counts as empty, and the folder is there again once the system has
    // been handed out.
    EXPECT_TRUE(QFileInfo(folder("Gone")).isDir());
    // No system of type 1 was added, so there is nothing to return and callers must expect null.
    EXPECT_EQ(list->firstEmptySystem(1), nullptr);
}

// Names become folders only as one flat name of their own.
TEST_F(SavedSystemsTest, NamesThatAreNoFolderOfTheirOwnAreRefused)
{
    auto list = makeList();
    const int a = addSystem(*list, "A");
    // Covers names that are empty, lead to other folders, hold separators or control characters,
    // or are taken by the application. The zero character is appended as a QChar to make it part
    // of the string, and the last name is the placeholder's.
    const QStringList refused = { "", ".", "..", "../A", "a/b", "/tmp", "a\\b", "default", "mySystems.json",
        QStringLiteral("line\nbreak"), QStringLiteral("nul") + QChar(0), "Create New System" };
    LogCapture log;
    for (const QString& name : refused) {
        // Each name is tried both as a rename and as a new system, since both end in a folder of
        // that name.
        EXPECT_FALSE(list->setIndexData(a, name, List::NameRole)) << name.toStdString();
        EXPECT_FALSE(list->createNewSystemAndSync(name, "wm12")) << name.toStdString();
        // A refused creation must not leave a half-made system behind as the one being edited.
        EXPECT_EQ(list->editingLobbySystem(), nullptr);
    }
    EXPECT_EQ(names(*list), (QStringList { "Create New System", "A" }));
    EXPECT_EQ(folders(), QStringList { "A" });
    EXPECT_EQ(indexNames(), QStringList { "A" });
    EXPECT_TRUE(log.contains("Refused system name"));
}

TEST_F(SavedSystemsTest, EntriesOfInvalidMissingOrRepeatedNameAreSkipped)
{
    writeFile(folder("Other") + "/keep", "x");
    // Of the seven entries, the second ("A") and the seventh ("B") are kept. The others have no
    // name, repeat "A", or have a name that is "..", empty or a number. The first "A" wins, and
    // with it type 1, which lastLobbySystemWm12 needs to stay valid.
    const QJsonArray systems { QJsonObject { { "systemType", "no name" } },
        QJsonObject { { "systemName", "A" }, { "systemTypeIndex", 1 } }, QJsonObject { { "systemName", "A" } },
        QJsonObject { { "systemName", ".." } }, QJsonObject { { "systemName", "" } },
        QJsonObject { { "systemName", 5 } }, QJsonObject { { "systemName", "B" } } };
    writeFile(indexPath(),
        QJsonDocument(
            QJsonObject { { "lobbySystems", systems }, { "lastLobbySystem", 7 }, { "lastLobbySystemWm12", 2 } })
            .toJson());
    {
        LogCapture log;
        auto list = makeList();
        EXPECT_TRUE(log.contains("Skipped a saved system"));
        EXPECT_EQ(names(*list), (QStringList { "Create New System", "A", "B" }));
        // Remembered rows follow their entries past the skipped ones.
        EXPECT_EQ(list->lastLobbySystem(), 2);
        EXPECT_EQ(list->lastLobbySystemWm12(), 1);
        // Removed from the end, so row 1 is still "A" for the second call.
        list->removeSystemFromExistingList(2);
        list->removeSystemFromExistingList(1);
        settle();
    }
    EXPECT_TRUE(QFileInfo(indexPath()).isFile());
    // A folder that no entry names must survive the load with its odd entries and the removal of
    // all the systems.
    EXPECT_EQ(readFile(folder("Other") + "/keep"), "x");
    EXPECT_EQ(folders(), QStringList { "Other" });
}

// A lone surrogate becomes '?' as a file name: "\ud800z" and "?z" would
// share one folder. Such a name is skipped in the index and refused when typed.
TEST_F(SavedSystemsTest, NamesThatAreNoValidTextAreSkippedAndRefused)
{
    // Raw strings pass the escapes on to the JSON parser untouched. The entries are a lone high
    // surrogate, a real question mark, a lone low one, a pair in the wrong order and a proper
    // pair; the second and the last are valid text. The stored row 2 is "?z", which becomes row 1.
    writeFile(indexPath(),
        R"({"lobbySystems":[{"systemName":"\ud800z"},{"systemName":"?z"},{"systemName":"z\udc00"},)"
        R"({"systemName":"\udc00\ud800"},{"systemName":"\ud83c\udfb5"}],"lastLobbySystem":2})");
    LogCapture log;
    auto list = makeList();
    EXPECT_EQ(names(*list), (QStringList { "Create New System", "?z", QStringLiteral("\U0001F3B5") }));
    EXPECT_EQ(list->lastLobbySystem(), 1) << "the remembered row follows its entry past the skipped one";
    EXPECT_TRUE(log.contains("Skipped a saved system whose name holds a broken character (half of a surrogate pair)"));
    // Put together from a QChar, because a lone surrogate has no valid UTF-8 form that a string
    // literal could hold.
    const QString lone = QChar(0xd800) + QStringLiteral("z");
    EXPECT_EQ(
        list->systemNameProblem(lone), "A system's name cannot hold a broken character (half of a surrogate pair).");
    EXPECT_FALSE(list->createNewSystemAndSync(lone, "wm12"));
    EXPECT_FALSE(list->setIndexData(1, lone, List::NameRole));
    EXPECT_EQ(names(*list), (QStringList { "Create New System", "?z", QStringLiteral("\U0001F3B5") }));
}

// A name no folder can have was opened, and its loudspeaker file reported
// as damaged and impossible to set aside: the name is refused instead.
TEST_F(SavedSystemsTest, AnEntryNamedLongerThanAFolderCanBeIsSkippedAndTheUserTold)
{
    // 300 letters of one byte each, over the 255 bytes a folder's name can have.
    const QString tooLong(300, QLatin1Char('x'));
    writeFile(indexPath(),
        QJsonDocument(QJsonObject { { "lobbySystems",
                                        QJsonArray { QJsonObject { { "systemName", tooLong } },
                                            QJsonObject { { "systemName", "B" } } } },
                          { "lastLobbySystem", 1 } })
            .toJson());
    LogCapture log;
    auto list = makeList();
    EXPECT_EQ(names(*list), (QStringList { "Create New System", "B" }));
    // The row becomes -1 and does not slide on to "B", which would open a system the user had not
    // chosen last.
    EXPECT_EQ(list->lastLobbySystem(), -1) << "the remembered row named the skipped entry";
    EXPECT_TRUE(log.contains("Skipped a saved system whose name is longer than a folder's name can be (300 bytes"));
    EXPECT_FALSE(log.contains("Damaged"));
    // The notice is filed under the index path with " (names)" added, a key separate from the path
    // itself.
    EXPECT_EQ(Vorp::FileProblems::shared()->message(indexPath() + " (names)"),
        "The list of saved systems names 1 system(s) whose name is longer than a folder's name can be (at most 255 "
        "bytes); they are not listed.");
}

TEST_F(SavedSystemsTest, DamagedIndexIsSetAsideBeforeANewOneIsWritten)
{
    // The second text is valid JSON but has an array where an object must be; the third is a file
    // of no bytes. Both count as damaged, just like the text that breaks off.
    const struct
    {
        const char* name;
        QByteArray text;
    } cases[] = {
        { "not JSON", "{\"lobbySystems\": [" },
        { "array root", "[{\"systemName\": \"A\"}]" },
        { "empty", "" },
    };
    for (const auto& c : cases) {
        // Clears the ".damaged" file of the previous case, since an existing one would push the
        // next copy to a numbered name.
        QDir(systemsFolder()).removeRecursively();
        writeFile(indexPath(), c.text);
        LogCapture log;
        auto list = makeList();
        EXPECT_EQ(names(*list), QStringList { "Create New System" }) << c.name;
        // The copy is made while loading, byte for byte, before anything has been added to the
        // list.
        EXPECT_EQ(readFile(indexPath() + ".damaged"), c.text) << c.name;
        EXPECT_TRUE(log.contains("Damaged saved-systems index")) << c.name;
        addSystem(*list, "New");
        EXPECT_EQ(indexNames(), QStringList { "New" }) << c.name;
        // Checked again after a write of the index, which must leave the copy aside as it was.
        EXPECT_EQ(readFile(indexPath() + ".damaged"), c.text) << c.name;
    }
}

TEST_F(SavedSystemsTest, OversizedIndexIsRefusedLikeADamagedOne)
{
    writeFile(indexPath(), {});
    {
        QFile file(indexPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // One byte over 16 MiB. Resizing grows the file without writing out its contents, and the
        // block closes it before the list reads it.
        ASSERT_TRUE(file.resize(16 * 1024 * 1024 + 1));
    }
    writeFile(indexPath() + ".damaged", "earlier");
    auto list = makeList();
    EXPECT_EQ(list->systemCount(), 1);
    // An earlier copy is not overwritten; the new one gets the next free name, ".damaged.1". The
    // list itself starts with just the placeholder.
    EXPECT_EQ(readFile(indexPath() + ".damaged"), "earlier");
    EXPECT_EQ(QFileInfo(indexPath() + ".damaged.1").size(), 16 * 1024 * 1024 + 1);
}

// An index that cannot be read whole is kept aside and the user told, once;
// what can still be read of it is listed and becomes the index.
TEST_F(SavedSystemsTest, DamagedIndexIsSaidAndWhatCanBeReadIsOffered)
{
    // The byte 0xff cannot occur in UTF-8. It costs only the character it stands for: "B" is
    // listed with U+FFFD in its place, and A and C come through whole.
    const QByteArray badByteIndex = "{\"lobbySystems\": [{\"systemName\": \"A\"}, {\"systemName\": \"B\xff\"}, "
                                    "{\"systemName\": \"C\"}], \"lastLobbySystem\": 3}";
    const QByteArray deepIndex = QByteArray(200000, '[') + QByteArray(200000, ']');
    const struct
    {
        const char* name;
        QByteArray text;
        // Zero keeps the text as it is, a positive value stretches the file to that many bytes,
        // and a negative one makes a named pipe instead of a file.
        qint64 size;
        QStringList listed;
        const char* said;
    } cases[] = {
        { "one byte that is no UTF-8", badByteIndex, 0, { "Create New System", "A", QStringLiteral("B\uFFFD"), "C" },
            "What could still be read of it is listed (3 systems)" },
        { "200,000-deep nesting", deepIndex, 0, { "Create New System" }, "no system could be read" },
        { "100 MB", "{}", 100 * 1024 * 1024, { "Create New System" }, "no system could be read" },
        { "a named pipe", {}, -1, { "Create New System" }, "not a regular file" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(systemsFolder()).removeRecursively();
        QDir().mkpath(systemsFolder());
        if (c.size < 0) {
            // Opening a pipe for reading normally waits until someone writes to it. The list
            // therefore has to look at the kind of file first, or the start would hang here.
            ASSERT_EQ(::mkfifo(QFile::encodeName(indexPath()).constData(), 0600), 0);
        } else {
            writeFile(indexPath(), c.text);
            if (c.size > 0) {
                ASSERT_TRUE(QFile::resize(indexPath(), c.size));
            }
        }
        // Notices are shared by the whole process; dropping the earlier ones makes the count of
        // exactly one below belong to this case.
        Vorp::FileProblems::forgetShared();
        LogCapture log;
        auto list = makeList();
        EXPECT_EQ(names(*list), c.listed);
        const QVariantList notices = Vorp::FileProblems::shared()->notices();
        ASSERT_EQ(notices.size(), 1);
        const QString said = notices.at(0).toMap().value("message").toString();
        EXPECT_TRUE(said.contains(QLatin1String(c.said))) << said.toStdString();
        EXPECT_TRUE(said.contains("kept as \"mySystems.json.damaged\"")) << said.toStdString();
        // The pipe gets no check of its contents, as reading it would block.
        if (c.size == 0) {
            EXPECT_EQ(readFile(indexPath() + ".damaged"), c.text);
        } else if (c.size > 0) {
            EXPECT_EQ(QFileInfo(indexPath() + ".damaged").size(), c.size);
        }
        // What was offered is the index now; nothing else was written.
        EXPECT_EQ(indexNames(), c.listed.mid(1));
        if (c.listed.size() > 1) {
            // No entry was skipped in the first case, so the remembered row 3 still means "C".
            EXPECT_EQ(list->lastLobbySystem(), 3);
        }
    }
}

// Past the bound of the setting the rest of the index is kept aside whole,
// the user told, and the index holds what is listed; no folder is made for
// a system before it is first opened.
TEST_F(SavedSystemsTest, EntriesPastTheBoundAreKeptAsideAndNoFolderIsMadeAtStart)
{
    QJsonArray systems;
    for (int n = 1; n <= 5; ++n)
        systems.append(QJsonObject { { "systemName", QStringLiteral("S%1").arg(n) } });
    const QByteArray whole = QJsonDocument(QJsonObject { { "lobbySystems", systems } }).toJson();
    writeFile(indexPath(), whole);
    // Five entries against a bound of three. The setting is in force while makeList() reads the
    // index and is removed straight after, as QSettings would otherwise carry it over into other
    // tests.
    QSettings().setValue("Bounds/SavedSystems", 3);
    Vorp::FileProblems::forgetShared();
    auto list = makeList();
    QSettings().remove("Bounds/SavedSystems");
    EXPECT_EQ(names(*list), (QStringList { "Create New System", "S1", "S2", "S3" }));
    EXPECT_EQ(indexNames(), (QStringList { "S1", "S2", "S3" }));
    // The copy equals the original text, so S4 and S5 can still be found there although the index
    // has been cut to three.
    EXPECT_EQ(readFile(indexPath() + ".all"), whole);
    const QVariantList notices = Vorp::FileProblems::shared()->notices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.at(0).toMap().value("message").toString(),
        "The list of saved systems holds 5 systems; only the first 3 are listed. The whole list was kept as "
        "\"mySystems.json.all\".");
    EXPECT_EQ(folders(), QStringList {});
    // The next start reads the shortened index as it is.
    list.reset();
    Vorp::FileProblems::forgetShared();
    list = makeList();
    // The placeholder plus the three systems that were kept. A shortened index is an ordinary one:
    // it gives no second notice and no second copy.
    EXPECT_EQ(list->systemCount(), 4);
    EXPECT_TRUE(Vorp::FileProblems::shared()->notices().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(indexPath() + ".all.1"));
}

TEST_F(SavedSystemsTest, FailedRenameKeepsTheName)
{
    auto list = makeList();
    const int a = addSystem(*list, "A");
    // A folder that belongs to no entry stands in the way of the new name.
    QDir().mkpath(folder("Taken"));
    LogCapture log;
    EXPECT_FALSE(list->setIndexData(a, "Taken", List::NameRole));
    EXPECT_TRUE(log.contains("Failed to rename directory"));
    // The failed rename must leave list, folder and index all at "A"; a change in just one of them
    // would part the system from its files.
    EXPECT_EQ(list->getIndexData(a), QVariant("A"));
    EXPECT_TRUE(QFileInfo(folder("A")).isDir());
    EXPECT_EQ(indexNames(), QStringList { "A" });
}

TEST_F(SavedSystemsTest, RenamingTheCurrentSystemMovesItsDataWithoutReloadingOrSending)
{
    // Type 0 is loudspeakers only, so no mixer calls are expected; type 2 has both parts.
    for (const int type : { 0, 2 }) {
        QDir(systemsFolder()).removeRecursively();
        auto list = makeList();
        const int a = addSystem(*list, "A", type);
        models.setConnected(type);
        list->setCurrentLobbySystem(a);
        // Written by the test, as the recording models save nothing to disk; it shows later that
        // the folder's contents moved along.
        writeFile(folder("A") + "/speakers.json", "{}");
        models.calls.clear();

        ASSERT_TRUE(list->setIndexData(a, "B", List::NameRole));
        // The order matters: the data are saved first with no path given, and then both models are
        // pointed to the new folder. As the whole list is compared, any load, send or connect call
        // would fail the test too.
        QStringList expected;
        if (type != 0)
            expected << "mixer.saveSystemData()";
        expected << "speakers.saveSystemData()";
        if (type != 0)
            expected << "mixer.setSystemPath(" + folder("B") + ")";
        expected << "speakers.saveSystemData(" + folder("B") + ")";
        EXPECT_EQ(models.calls, expected) << type;
        EXPECT_EQ(list->systemPath(), folder("B"));
        EXPECT_EQ(list->currentSystemName(), QStringLiteral("B"));
        EXPECT_EQ(readFile(folder("B") + "/speakers.json"), "{}");
        EXPECT_FALSE(QFileInfo::exists(folder("A")));
        EXPECT_EQ(indexNames(), QStringList { "B" });
    }
}

TEST_F(SavedSystemsTest, CancelledSystemIsDroppedAndAddedOneLoads)
{
    auto list = makeList();
    QSignalSpy editing(list.get(), &List::editingLobbySystemChanged);
    list->createNewSystem("X");
    // One createNewSystem() announces the edited system twice, so a listener has to bear the
    // repetition.
    EXPECT_EQ(editing.size(), 2);
    ASSERT_NE(list->editingLobbySystem(), nullptr);
    EXPECT_TRUE(list->editingLobbySystem()->isNew());
    list->cancelCreatedSystem();
    EXPECT_EQ(list->editingLobbySystem(), nullptr);
    // After the cancel there is nothing to add, which is reported as false and leaves the list
    // unchanged.
    EXPECT_FALSE(list->addSystemToExistingList());

    models.setDisconnected();
    // The word "wm16" is turned into type index 2 and the name "TESSALY Wm16", with "NONE" as the
    // venue.
    ASSERT_TRUE(list->createNewSystemAndSync("Y", "wm16"));
    EXPECT_EQ(list->getIndexData(1, List::SystemTypeRole), QVariant("TESSALY Wm16"));
    EXPECT_EQ(list->getIndexData(1, List::SystemTypeIndexRole), QVariant(2));
    EXPECT_EQ(list->getIndexData(1, List::VenueTypeRole), QVariant("NONE"));
    // With no mixer connected, opening the new system simulates its type and makes no attempt to
    // connect. The calls were not cleared before, so this also shows that creating and cancelling
    // "X" made none.
    EXPECT_EQ(models.calls, QStringList { "mixer.simulateWmType(2)" });
    EXPECT_EQ(list->lastLobbySystemWm16(), 1);
    EXPECT_EQ(list->editingLobbySystem(), nullptr);
}

// A folder left in My Systems that no entry names holds someone's files: a
// new system of its name opened with the old loudspeakers placed. It is kept
// as it is, and its name is not given to a new system or a copy.
TEST_F(SavedSystemsTest, AFolderNoEntryNamesIsNeverTakenOver)
{
    auto list = makeList();
    addSystem(*list, "A");
    // One leftover has the name a new system would be offered, the other the name the first copy
    // of "A" would get.
    for (const char* leftover : { "New System 1", "A - Copy" })
        writeFile(folder(leftover) + "/speakers.json", "{\"kept\": true}");

    EXPECT_EQ(list->lobbySystemDefaultName(), QStringLiteral("New System 2"));
    EXPECT_TRUE(list->systemNameProblem("New System 1").contains("a folder named 'New System 1'"))
        << list->systemNameProblem("New System 1").toStdString();
    // Row 1 is "A" being renamed. The leftover folder bars this way to the name just as it bars a
    // new system.
    EXPECT_TRUE(list->systemNameProblem("New System 1", 1).contains("a folder named")) << "a rename to it";
    list->createNewSystem("New System 1");
    EXPECT_FALSE(list->addSystemToExistingList());
    list->cancelCreatedSystem();
    EXPECT_FALSE(list->createNewSystemAndSync("New System 1", "speakers"));
    // Duplicating still succeeds, as the empty text says, by passing over the taken folder to "A -
    // Copy (1)".
    EXPECT_EQ(list->duplicateSystem(1), QString());

    EXPECT_EQ(names(*list), (QStringList { "Create New System", "A", "A - Copy (1)" }));
    EXPECT_EQ(indexNames(), (QStringList { "A", "A - Copy (1)" }));
    for (const char* leftover : { "New System 1", "A - Copy" })
        EXPECT_EQ(readFile(folder(leftover) + "/speakers.json"), "{\"kept\": true}") << leftover;
}

// One running program holds the data folder: the index says what its list
// holds, and a system removed or renamed here does not come back from it.
TEST_F(SavedSystemsTest, TheIndexSaysWhatTheListHolds)
{
    auto list = makeList();
    addSystem(*list, "A");
    addSystem(*list, "B");
    addSystem(*list, "C");
    // The rows go from A, B, C to A, D, C, then to D, C by the removal, and to E, C by the second
    // rename. Row 1 thus means a different system before and after the removal.
    list->setIndexData(2, "D", List::NameRole);
    list->removeSystemFromExistingList(1);
    settle();
    list->setIndexData(1, "E", List::NameRole);
    list->setIndexData(2, "JAZZ", List::GenreRole);
    EXPECT_EQ(indexNames(), (QStringList { "E", "C" }));
    EXPECT_EQ(names(*list), (QStringList { "Create New System", "E", "C" }));
}

// 60,000 saved systems (a 20 MB index) were listed as none and called
// damaged: the index is past the read limit before the bound on systems.
TEST_F(SavedSystemsTest, AnIndexPastTheReadLimitIsKeptWholeAndItsSystemsCounted)
{
    QByteArray text = "{\n    \"lastLobbySystem\": 1,\n    \"lobbySystems\": [\n";
    // Padding brings each entry to about 350 bytes, so 60,000 of them make some 21 million bytes,
    // above the read limit of 16 MiB (16,777,216).
    const QByteArray padding(260, 'x');
    const int systems = 60000;
    for (int n = 1; n <= systems; ++n) {
        // A name that holds the key's text is one system, not two.
        const QByteArray name = n == 7 ? "{\\\"systemName\\\": \\\"y\\\"}" : "System " + QByteArray::number(n);
        text += "        { \"date\": \"" + padding + "\", \"genre\": \"POP\", \"systemName\": \"" + name
            + "\", \"systemTypeIndex\": 0 }" + (n < systems ? ",\n" : "\n");
    }
    text += "    ]\n}\n";
    // Guards the premise of the test: were the text to fit the limit, another path would be taken
    // and the checks below would prove nothing about this one.
    ASSERT_GT(text.size(), 19 * 1000 * 1000);
    writeFile(indexPath(), text);
    Vorp::FileProblems::forgetShared();
    auto list = makeList();
    // Just the placeholder: nothing from an index of this size is listed, though the notice still
    // gives the number of systems in it.
    EXPECT_EQ(list->systemCount(), 1);
    // The file is sound, merely too large, so it is kept under ".all" and the notice must not
    // speak of damage.
    EXPECT_FALSE(QFileInfo::exists(indexPath() + ".damaged"));
    EXPECT_EQ(readFile(indexPath() + ".all"), text);
    const QVariantList notices = Vorp::FileProblems::shared()->notices();
    ASSERT_EQ(notices.size(), 1);
    const QString said = notices.at(0).toMap().value("message").toString();
    EXPECT_TRUE(said.contains("holds 60000 saved systems")) << said.toStdString();
    EXPECT_TRUE(said.contains("kept as \"mySystems.json.all\"")) << said.toStdString();
    EXPECT_FALSE(said.contains("damaged")) << said.toStdString();

    // A new system starts a new index; the one kept aside stays whole.
    addSystem(*list, "New");
    EXPECT_EQ(indexNames(), QStringList { "New" });
    // The size is enough here, as the contents were compared in full before the new index was
    // written.
    EXPECT_EQ(QFileInfo(indexPath() + ".all").size(), text.size());
}
