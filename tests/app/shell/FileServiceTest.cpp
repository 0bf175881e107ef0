/*
 * Runs the file service against real files on disk and checks how a show gets its name, when it is
 * written and what survives a failed read or write. A typical test changes the venue, calls a
 * save, read or newVenue, and then compares the bytes on disk, the current name and the dirty
 * flag. The name and the flag live in separate objects, the service and the application state, so
 * a save has to keep the two in step. Failures are looked up in one shared FileProblems store by
 * file path. The list model and the name splitting are tested without the fixture, since they need
 * no venue.
 */
#include "LogCapture.h"
#include "TestFiles.h"

#include "core/FileProblems.h"
#include "core/FileStamp.h"
#include "core/SystemFileWriter.h"
#include "loudspeakers/SpeakerModel.h"
#include "loudspeakers/SpeakersModeModel.h"
#include "shell/ApplicationState.h"
#include "shell/FileService.h"
#include "shell/ServiceLocator.h"
#include "shell/VenueNameListModel.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonParseError>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace {

using QuillonAppTest::readFile;
using QuillonAppTest::writeFile;
using Vorp::FileService;
using Vorp::VenueNameListModel;

// The file service with the loudspeaker model, the application state and the
// locator it reaches them through; the venue folder is the test's own.
class FileServiceTest : public testing::Test
{
protected:
    // Puts a loudspeaker in the device list without placing it in a group. That is enough for a
    // save to count the venue as non-empty, but it neither sets the dirty flag nor changes the
    // text that is written.
    void addLoudspeaker() { speakers.venueDevices()->add(new Vorp::SpeakerModel(&speakers, &state)); }

    // A venue the user has changed.
    void changedVenue()
    {
        addLoudspeaker();
        // Set by hand because adding to the device list leaves the flag alone; without it the save
        // would write nothing.
        state.setModelDirty();
    }

    // Takes the file name with its extension and joins it unchecked, so tests can also place files
    // the service would not make itself.
    static QString show(const QString& name) { return FileService::venueFolder() + QLatin1Char('/') + name; }

    // Hidden files are included so that a temporary file left behind by a save would show up in
    // the counts and comparisons.
    static QStringList showFiles()
    {
        return QDir(FileService::venueFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // The exact bytes a save is expected to write for the venue as it is now: the same variant, in
    // Qt's default indented JSON.
    QByteArray venueText() const { return QJsonDocument::fromVariant(speakers.toVariant()).toJson(); }

    // Members are built in this order and destroyed in reverse: the writer comes first because the
    // others are handed a reference to it, and the locator last because it takes pointers to the
    // rest.
    Vorp::SystemFileWriter fileWriter;
    Vorp::SpeakersModeModel speakers { nullptr, fileWriter };
    FileService files { &speakers, fileWriter };
    Vorp::ApplicationState state { &speakers, &files };
    // The first two places stay null because these tests run without a mixer. The file service
    // finds the dirty flag through this object.
    Vorp::ServiceLocator locator { nullptr, nullptr, &speakers, &state, &files, fileWriter };
};

// Reads the names in row order, so a comparison checks the sorting as well as the content. The
// names carry no extension.
QStringList listed(const VenueNameListModel& list)
{
    QStringList names;
    for (int row = 0; row < list.rowCount(); ++row)
        names.append(list.data(list.index(row, 0), VenueNameListModel::FileNameRole).toString());
    return names;
}

} // namespace

TEST_F(FileServiceTest, UnnamedShowIsSavedUnderTheFirstFreeName)
{
    // With the plain name and number 1 both taken, the first free number is 2.
    writeFile(show("New Show.js"), "{}");
    writeFile(show("New Show 1.js"), "{}");
    // The second argument is the number to start from. With 0 the bare name is tried first, then
    // 1, then 2; with 5 the search starts at "New Show 5" and never tries the bare name.
    EXPECT_EQ(FileService::uniqueVenueName("New Show", 0), QStringLiteral("New Show 2"));
    EXPECT_EQ(FileService::uniqueVenueName("Fresh", 0), QStringLiteral("Fresh"));
    EXPECT_EQ(FileService::uniqueVenueName("New Show", 5), QStringLiteral("New Show 5"));
    // An unnamed show reports the default name even though a file of that name exists. The free
    // name is chosen at the save.
    EXPECT_EQ(files.fileName(), QStringLiteral("New Show"));

    changedVenue();
    // Created just before the save, so the single signal counted below is the rename the save
    // makes.
    QSignalSpy named(&files, &FileService::fileNameChanged);
    files.save();
    EXPECT_EQ(readFile(show("New Show 2.js")), venueText());
    EXPECT_EQ(files.fileName(), QStringLiteral("New Show 2"));
    EXPECT_EQ(named.size(), 1);
    EXPECT_FALSE(state.modelDirty());
    // Sorted by file name: " 1.js" comes before ".js".
    EXPECT_EQ(listed(*files.savedVenueNames()), (QStringList { "New Show 1", "New Show 2", "New Show" }));
}

TEST_F(FileServiceTest, SavingNeedsLoudspeakersAndAChange)
{
    // All four combinations of the two conditions; a file may appear just for the last one.
    const struct
    {
        bool loudspeaker;
        bool dirty;
    } cases[] = { { false, false }, { false, true }, { true, false }, { true, true } };
    for (const auto& c : cases) {
        // Resets what the previous round left. The flag is cleared after the venue, so nothing
        // that clearing the venue does can leave it set.
        speakers.clearVenue();
        state.clearDirty();
        // With the old file gone, its existence after the save tells whether this round wrote it.
        QFile::remove(show("New Show.js"));
        if (c.loudspeaker)
            addLoudspeaker();
        if (c.dirty)
            state.setModelDirty();
        files.save();
        EXPECT_EQ(QFileInfo::exists(show("New Show.js")), c.loudspeaker && c.dirty) << c.loudspeaker << " " << c.dirty;
    }
}

TEST_F(FileServiceTest, ChangedVenueIsKeptAsANumberedCopyBeforeANewOne)
{
    // A trailing number in the current name is where the search starts. "Gig 3" with 3 and 4 on
    // disk becomes "Gig 5"; "Gig" has no number, so the bare name is tried and then "Gig 1". An
    // empty current name stands for an unnamed show, which is kept under "New Show" or the next
    // free number.
    const struct
    {
        const char* current;
        QStringList existing;
        const char* copy;
    } cases[] = {
        { "Gig 3", {}, "Gig 3.js" },
        { "Gig 3", { "Gig 3.js", "Gig 4.js" }, "Gig 5.js" },
        { "Gig", {}, "Gig.js" },
        { "Gig", { "Gig.js" }, "Gig 1.js" },
        { "", { "New Show.js" }, "New Show 1.js" },
    };
    for (const auto& c : cases) {
        // Files left from the previous round would take names and shift the expected numbers.
        for (const QString& file : showFiles())
            QFile::remove(show(file));
        // Brings the name back to "New Show", which is what the row with an empty name relies on.
        files.newVenue();
        if (*c.current != '\0')
            files.setFileName(c.current);
        // These files must come after setFileName, because a name that another show file already
        // has is refused.
        for (const QString& file : c.existing)
            writeFile(show(file), "old");
        changedVenue();
        files.newVenue();
        // The venue has already been cleared here, yet the text still matches: a loudspeaker that
        // is just in the device list is not part of the written show.
        EXPECT_EQ(readFile(show(c.copy)), venueText()) << c.current;
        // One file more than before means the copy was added and none of the existing shows was
        // replaced or removed.
        EXPECT_EQ(showFiles().size(), c.existing.size() + 1) << c.current;
        EXPECT_EQ(speakers.venueDevices()->count(), 0);
        EXPECT_EQ(files.fileName(), QStringLiteral("New Show"));
        EXPECT_FALSE(state.modelDirty());
    }
}

TEST_F(FileServiceTest, TheLastDotStartsTheFileExtension)
{
    // What follows the last dot is cut off as an extension and ".js" is put in its place, so "Hall
    // 2.5" loses its ".5" and becomes "Hall 2.js".
    EXPECT_EQ(FileService::showFilePath("Hall 2.5"), show("Hall 2.js"));
    EXPECT_EQ(FileService::showFilePath("Main Hall.json"), show("Main Hall.js"));
    EXPECT_EQ(FileService::showFilePath("Main Hall"), show("Main Hall.js"));
    files.setFileName("Hall 2.5");
    changedVenue();
    files.save();
    EXPECT_TRUE(QFileInfo::exists(show("Hall 2.js")));
    // The current name ends up equal to the name on disk, so a further save goes to the same file.
    EXPECT_EQ(files.fileName(), QStringLiteral("Hall 2"));
}

TEST_F(FileServiceTest, ShowFileIsReadIntoTheVenue)
{
    // Written before the loudspeaker is added. The count of zero after reading shows that the file
    // replaces the venue instead of adding to it.
    writeFile(show("Gig.js"), venueText());
    addLoudspeaker();
    QSignalSpy loaded(&files, &FileService::venueChanged);
    files.readVenue("Gig");
    EXPECT_EQ(loaded.size(), 1);
    EXPECT_EQ(files.fileName(), QStringLiteral("Gig"));
    EXPECT_EQ(speakers.venueDevices()->count(), 0);

    // An empty file ends the reading silently, the name already taken.
    writeFile(show("Blank.js"), {});
    files.readVenue("Blank");
    EXPECT_EQ(files.fileName(), QStringLiteral("Blank"));
    EXPECT_TRUE(Vorp::FileProblems::shared()->notices().isEmpty());
    // Still the one signal from "Gig": the blank file did not announce a new venue.
    EXPECT_EQ(loaded.size(), 1);
}

TEST_F(FileServiceTest, FailuresReachTheUserInTheirOwnWords)
{
    Vorp::FileProblems* problems = Vorp::FileProblems::shared();

    files.readVenue("Nowhere");
    // A read problem is filed under the path followed by " (read)" and a write problem under the
    // bare path, so both can be open for the same file at once.
    EXPECT_EQ(
        problems->message(show("Nowhere.js") + " (read)"), QStringLiteral("Could not open ") + show("Nowhere.js"));
    // A missing file takes the name all the same.
    EXPECT_EQ(files.fileName(), QStringLiteral("Nowhere"));

    const QByteArray damaged = "{\"Speakers\": [";
    // The same damaged text is parsed here to get Qt's own error wording, which the notice is
    // expected to repeat.
    QJsonParseError error;
    QJsonDocument::fromJson(damaged, &error);
    writeFile(show("Damaged.js"), damaged);
    files.readVenue("Damaged");
    EXPECT_EQ(problems->message(show("Damaged.js") + " (read)"),
        QStringLiteral("Error parsing venue ") + error.errorString());

    // The venue folder has gone since it was made, and a file stands in its
    // place: the save cannot make it again.
    files.setFileName("Gig");
    changedVenue();
    // Asserted, because the plain file can take this path only once the folder is gone.
    ASSERT_TRUE(QDir(FileService::venueFolder()).removeRecursively());
    writeFile(FileService::venueFolder(), "not a folder");
    files.save();
    // Just the start is compared; the rest is the system's reason, which is printed if the check
    // fails.
    EXPECT_TRUE(problems->message(show("Gig.js")).startsWith(QStringLiteral("Could not write ") + show("Gig.js")))
        << problems->message(show("Gig.js")).toStdString();
    // One notice for the missing file, one for the damaged one and one for the failed save.
    EXPECT_EQ(problems->notices().size(), 3);
    // A failed save must leave the venue marked as changed, or the user's work would pass for
    // saved.
    EXPECT_TRUE(state.modelDirty());
}

// A damaged file keeps its name to itself, so no later save can replace it.
TEST_F(FileServiceTest, DamagedShowFileLeavesTheNameAndIsNeverOverwritten)
{
    // Three ways to be unusable: JSON cut short, valid JSON whose top level is an array instead of
    // an object, and a file of 16777217 spaces, one byte more than 16 MiB.
    const QByteArray cases[] = { "{\"Speakers\": [", "[1, 2]", QByteArray(16 * 1024 * 1024 + 1, ' ') };
    for (const QByteArray& damaged : cases) {
        // The previous round saved this file, and while it exists setFileName would refuse
        // "Current" as taken.
        QFile::remove(show("Current.js"));
        writeFile(show("Damaged.js"), damaged);
        files.newVenue();
        files.setFileName("Current");
        QSignalSpy loaded(&files, &FileService::venueChanged);
        // The key is the same in each round, so the old notice is cleared first; otherwise its
        // message could pass for this round's.
        Vorp::FileProblems::shared()->resolve(show("Damaged.js") + " (read)");
        files.readVenue("Damaged");
        EXPECT_EQ(files.fileName(), QStringLiteral("Current"));
        EXPECT_TRUE(loaded.isEmpty());
        const QString notice = Vorp::FileProblems::shared()->message(show("Damaged.js") + " (read)");
        EXPECT_TRUE(notice.startsWith("Error parsing venue ")) << notice.toStdString();

        // The save after the failed reading goes to "Current", and the damaged file must keep its
        // bytes unchanged.
        changedVenue();
        files.save();
        EXPECT_EQ(readFile(show("Damaged.js")), damaged);
        EXPECT_TRUE(QFileInfo::exists(show("Current.js")));
    }
}

TEST_F(FileServiceTest, FailedWriteLeavesTheOldShowFileWhole)
{
    files.setFileName("Gig");
    changedVenue();
    files.save();
    const QByteArray before = readFile(show("Gig.js"));
    // If nothing had been written, the comparison after the failed save would hold without proving
    // anything.
    ASSERT_FALSE(before.isEmpty());

    // A change the file shows (a loudspeaker placed): the same bytes would
    // not be written at all.
    speakers.addToVenue(new Vorp::SpeakerModel(&speakers, &state), speakers.mainsLeftGroup(), -1);
    state.setModelDirty();
    // Confirms that the next save really has different bytes to write and so will run into the
    // limit.
    ASSERT_NE(venueText(), before);
    {
        // The limit ends with this block, so the save at the end of the test can succeed.
        QuillonAppTest::FileSizeLimit limit(8);
        files.save();
    }
    EXPECT_EQ(readFile(show("Gig.js")), before);
    // Hidden files count here, so this also shows that the failed write left no partial file
    // behind.
    EXPECT_EQ(showFiles(), QStringList { "Gig.js" });
    EXPECT_TRUE(state.modelDirty());
    // The main window's notice names the file and the system's reason, until
    // the show is saved again.
    EXPECT_EQ(Vorp::FileProblems::shared()->message(show("Gig.js")),
        QStringLiteral("Could not write %1: File too large").arg(show("Gig.js")));
    // No new change is needed: the flag is still set from the failed save, so this call tries
    // again and clears the notice once it succeeds.
    files.save();
    EXPECT_TRUE(Vorp::FileProblems::shared()->message(show("Gig.js")).isEmpty());
}

TEST_F(FileServiceTest, NamesOutsideTheVenueFolderAreRefused)
{
    // A file next to the venue folder, where "../outside" would lead. It holds a readable venue,
    // so a name that slipped through would load and be noticed.
    const QString outside = QFileInfo(FileService::venueFolder()).path() + "/outside.js";
    writeFile(outside, venueText());
    files.setFileName("Current");
    QSignalSpy loaded(&files, &FileService::venueChanged);
    // Steps out of the folder, a path with a subfolder, the two dot names, the empty name, a
    // control character and a backslash.
    const QStringList refused = { "../outside", "a/b", "..", ".", "", "tab\tname", "back\\slash" };
    QuillonAppTest::LogCapture log;
    for (const QString& name : refused) {
        // A refused name gives an empty path, and naming or reading with it leaves the current
        // name as it was.
        EXPECT_EQ(FileService::showFilePath(name), QString()) << name.toStdString();
        EXPECT_FALSE(files.isAvailableName(name)) << name.toStdString();
        files.setFileName(name);
        files.readVenue(name);
        EXPECT_EQ(files.fileName(), QStringLiteral("Current")) << name.toStdString();
    }
    files.removeFiles(refused);
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(log.contains("Refused show name"));
}

TEST_F(FileServiceTest, NamesAreAvailableUnlessAnotherShowHasThem)
{
    writeFile(show("Taken.js"), "{}");
    files.setFileName("Mine");
    // The show's own current name counts as available. "Taken.json" does not, because it loses its
    // extension and meets the existing "Taken.js".
    EXPECT_TRUE(files.isAvailableName("Mine"));
    EXPECT_TRUE(files.isAvailableName("Free"));
    EXPECT_FALSE(files.isAvailableName("Taken"));
    EXPECT_FALSE(files.isAvailableName("Taken.json"));

    QSignalSpy named(&files, &FileService::fileNameChanged);
    // None of these three calls may signal: the first name belongs to another file, the second is
    // already current and the third is empty.
    files.setFileName("Taken");
    files.setFileName("Mine");
    files.setFileName("");
    EXPECT_TRUE(named.isEmpty());
    EXPECT_EQ(files.fileName(), QStringLiteral("Mine"));
}

TEST_F(FileServiceTest, OnlyShowFilesAreListedAndRemoved)
{
    writeFile(show("b.js"), "{}");
    writeFile(show("a.js"), "{}");
    writeFile(show("notes.txt"), "x");
    // A folder with a show file's extension is neither listed nor removed, just like the text
    // file.
    QDir(FileService::venueFolder()).mkdir("Folder.js");
    QSignalSpy refreshed(&files, &FileService::savedVenueNamesChanged);
    files.refreshSavedVenueNames();
    EXPECT_EQ(refreshed.size(), 1);
    EXPECT_EQ(listed(*files.savedVenueNames()), (QStringList { "a", "b" }));
    EXPECT_EQ(files.savedVenueNames()->count(), 2);

    // The missing name and the folder are skipped without stopping the removal of "a". The list is
    // up to date afterwards with no separate refresh.
    files.removeFiles({ "a", "missing", "Folder" });
    EXPECT_EQ(listed(*files.savedVenueNames()), QStringList { "b" });
    EXPECT_TRUE(QFileInfo(show("Folder.js")).isDir());
}

// Uses the list model on its own: selecting here touches no files.
TEST(VenueNameListModelTest, SelectionMarksTheFirstEntryOfAName)
{
    VenueNameListModel list;
    QSignalSpy rows(&list, &VenueNameListModel::rowCountChanged);
    list.setNames({ "a", "b", "c" });
    EXPECT_EQ(rows.size(), 1);
    EXPECT_EQ(list.getSelected(), QStringLiteral(""));

    QSignalSpy changed(&list, &VenueNameListModel::dataChanged);
    // Four calls but two changes: "x" is not in the list and the second "c" is already selected,
    // which leaves the first "c" and "b".
    list.setSelected("x", true);
    list.setSelected("c", true);
    list.setSelected("c", true);
    list.setSelected("b", true);
    EXPECT_EQ(changed.size(), 2);
    // Both "b" and "c" are selected now; the answer is the one in the earlier row, not the one
    // selected last.
    EXPECT_EQ(list.getSelected(), QStringLiteral("b"));
    EXPECT_EQ(list.data(list.index(2, 0), VenueNameListModel::IsSelectedRole), QVariant(true));

    // Selects "a" and takes the mark off "b" and "c", so the rows checked below are both false.
    list.setOnlySelected("a", true);
    EXPECT_EQ(list.getSelected(), QStringLiteral("a"));
    EXPECT_EQ(list.data(list.index(1, 0), VenueNameListModel::IsSelectedRole), QVariant(false));
    EXPECT_EQ(list.data(list.index(2, 0), VenueNameListModel::IsSelectedRole), QVariant(false));
    // Row 3 is one past the end and gives an invalid value.
    EXPECT_FALSE(list.data(list.index(3, 0), VenueNameListModel::FileNameRole).isValid());
    EXPECT_EQ(list.roleNames().value(VenueNameListModel::IsSelectedRole), QByteArray("isSelected"));
}

TEST_F(FileServiceTest, DeletingTheSelectedEntriesDeletesTheirFiles)
{
    for (const char* name : { "a.js", "b.js", "c.js" })
        writeFile(show(name), "{}");
    // The files were written behind the service's back, so the list has to be read again before
    // its entries can be selected.
    files.refreshSavedVenueNames();
    VenueNameListModel* list = files.savedVenueNames();
    list->setSelected("a", true);
    list->setSelected("c", true);
    // Called on the list, yet the files go too: the service's own list passes the deletion on to
    // the service.
    list->deleteSelected();
    EXPECT_EQ(showFiles(), QStringList { "b.js" });
    EXPECT_EQ(listed(*list), QStringList { "b" });
}

// The application state keeps the current show's name in its settings when
// networking goes offline, and opens that show again at the next start.
TEST_F(FileServiceTest, CurrentShowIsRememberedOfflineAndOpenedAgain)
{
    changedVenue();
    files.setFileName("Gig");
    QSignalSpy online(&state, &Vorp::ApplicationState::onlineStateChanged);
    // Going offline saves the changed show as well as storing its name, so the stored name has a
    // file to open later.
    state.setAppOffline();
    EXPECT_TRUE(QFileInfo::exists(show("Gig.js")));
    EXPECT_EQ(QSettings("CorvanePro", "KWDConnect").value("Venue/Filename").toString(), QStringLiteral("Gig"));
    EXPECT_EQ(state.onlineState(), Vorp::ApplicationState::Offline);
    EXPECT_EQ(online.size(), 1);

    // Sets the name back to "New Show", so the name read from the settings can be told apart.
    files.newVenue();
    QSignalSpy loaded(&files, &FileService::venueChanged);
    state.readCurrentFile();
    EXPECT_EQ(loaded.size(), 1);
    EXPECT_EQ(files.fileName(), QStringLiteral("Gig"));

    // A stored name whose file has gone opens nothing.
    state.clearDirty();
    // With the flag just cleared, this resets the name without writing a copy of the venue.
    files.newVenue();
    QFile::remove(show("Gig.js"));
    state.readCurrentFile();
    EXPECT_EQ(loaded.size(), 1);
    // Unlike readVenue with a missing file, this raises no notice and does not take the stored
    // name.
    EXPECT_TRUE(Vorp::FileProblems::shared()->notices().isEmpty());
    EXPECT_EQ(files.fileName(), QStringLiteral("New Show"));
}

// Each run that changes the venue saves its show on quitting: the next run
// goes on with the same show instead of starting "New Show 1", "New Show 2"...
TEST_F(FileServiceTest, TheNextRunWritesTheSameShowAgain)
{
    changedVenue();
    locator.saveSystem();
    EXPECT_EQ(QSettings("CorvanePro", "KWDConnect").value("Venue/Filename").toString(), QStringLiteral("New Show"));
    // A save of the same show leaves the settings file as it is.
    const QString settingsFile = QSettings("CorvanePro", "KWDConnect").fileName();
    // Equal stamps before and after the second save show that the settings file was not written
    // again.
    const Vorp::FileStamp saved = Vorp::FileStamp::of(settingsFile);
    locator.saveSystem();
    EXPECT_EQ(Vorp::FileStamp::of(settingsFile), saved);

    // A second service and state over the same folder and settings stand for the next start of the
    // program.
    FileService nextFiles { &speakers, fileWriter };
    Vorp::ApplicationState nextState { &speakers, &nextFiles };
    nextState.resumeCurrentFile();
    // The name alone proves little, since an unnamed show reports the same one. The proof is the
    // save below, which reuses "New Show.js" instead of picking "New Show 1".
    EXPECT_EQ(nextFiles.fileName(), QStringLiteral("New Show"));
    // (The file service reaches the application state through the locator.)
    changedVenue();
    nextFiles.save();
    EXPECT_EQ(readFile(show("New Show.js")), venueText());
    EXPECT_EQ(listed(*nextFiles.savedVenueNames()), QStringList { "New Show" });

    // A stored name whose file has gone starts an unnamed show.
    QFile::remove(show("New Show.js"));
    FileService afterFiles { &speakers, fileWriter };
    Vorp::ApplicationState afterState { &speakers, &afterFiles };
    afterState.resumeCurrentFile();
    // The file appears after the resume, so this show is still unnamed and its save has to go
    // around the taken name to "New Show 1".
    writeFile(show("New Show.js"), "{}");
    EXPECT_EQ(afterFiles.fileName(), QStringLiteral("New Show"));
    changedVenue();
    afterFiles.save();
    EXPECT_TRUE(QFileInfo::exists(show("New Show 1.js")));
}

TEST_F(FileServiceTest, TheStatesVenueNameIsTheShowNameAndAlwaysAnnounced)
{
    QSignalSpy changed(&state, &Vorp::ApplicationState::venueNameChanged);
    EXPECT_EQ(state.venueName(), QStringLiteral("New Show"));
    state.setVenueName("Gig");
    EXPECT_EQ(files.fileName(), QStringLiteral("Gig"));
    // A name another show file has is refused by the file service.
    writeFile(show("Taken.js"), "{}");
    state.setVenueName("Taken");
    EXPECT_EQ(state.venueName(), QStringLiteral("Gig"));
    // Two calls, two signals: the refused "Taken" is announced as well, although the name stays
    // "Gig".
    EXPECT_EQ(changed.size(), 2);
}

// The download folder is made on first use; the show files' folder by the
// file owner, with the first save of a show.
TEST(FileServiceFolderTest, FoldersAreMadeOnFirstUse)
{
    EXPECT_EQ(FileService::appDataPath(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    EXPECT_TRUE(QFileInfo(FileService::appDataPath()).isDir());
    EXPECT_EQ(FileService::venueFolder(),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/KWD"));
    // Asking for the path does not make the folder. This check needs a documents folder where no
    // show has been saved yet.
    EXPECT_FALSE(QFileInfo::exists(FileService::venueFolder()));
    EXPECT_EQ(FileService::fileVersion(), QStringLiteral("1.0"));
}

TEST(FileServiceNameTest, TrailingNumbersSplitOffOnlyAfterAnotherWord)
{
    // The number is split off when it is a whole word with another word before it, and runs of
    // spaces shrink to one: "Big  Gig   12" gives "Big Gig" and 12. "3" has no word before it and
    // "3a" is not a number, so both stay whole. A result of 0 means no number, which
    // uniqueVenueName takes as "try the bare name first".
    const struct
    {
        const char* name;
        const char* base;
        int number;
    } cases[] = {
        { "Gig 3", "Gig", 3 },
        { "Big  Gig   12", "Big Gig", 12 },
        { "Gig", "Gig", 0 },
        { "3", "3", 0 },
        { "Gig 3a", "Gig 3a", 0 },
        { "", "", 0 },
    };
    for (const auto& c : cases) {
        const FileService::NumberedName split = FileService::splitTrailingNumber(c.name);
        EXPECT_EQ(split.base, QString(c.base)) << c.name;
        EXPECT_EQ(split.number, c.number) << c.name;
    }
}
