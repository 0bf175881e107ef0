/*
 * Saves the venue's loudspeakers to speakers.json in a temporary folder, loads them back and
 * compares groups, names, links or the file's very bytes. A save or load that names a folder makes
 * it the system's path, and later saves without an argument go there. Some tests feed the loader
 * damaged, oversized or crafted files. Others put units on the network at the saved keys before
 * the load and settle them with doAutomatch, to tell what belongs to the saved system from what a
 * unit merely reports.
 */
#include "../core/TestFiles.h"
#include "SavedSpeakerSettings.h"
#include "SpeakerSystemFixture.h"

#include "mixer/MixOutChannel.h"
#include "mixer/MixOutsModel.h"
#include "shell/ApplicationState.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

namespace QuillonAppTest {
namespace {

using Vorp::QmlEnums;
using Vorp::SpeakerModel;
using Vorp::SpeakersModeModel;

class SpeakerFileTest : public SpeakerSystemFixture
{
protected:
    QString filePath() const { return m_folder.filePath(QStringLiteral("speakers.json")); }
    QByteArray fileBytes() const { return readFile(filePath()); }
    void writeFileMap(const QVariantMap& map) { writeFile(filePath(), QJsonDocument::fromVariant(map).toJson()); }

    // Two mains, two subs and a monitor, placed out of group order.
    void planVenue()
    {
        planned(SpeakerModel::KWD312, QmlEnums::Monitor1)->setEditableName(QStringLiteral("Wedge"));
        planned(SpeakerModel::KWD315, QmlEnums::RightMain)->setEditableName(QStringLiteral("Right"));
        planned(SpeakerModel::KWD318SB_W, QmlEnums::LeftSubs)->setEditableName(QStringLiteral("Sub left"));
        planned(SpeakerModel::KWD315, QmlEnums::LeftMain)->setEditableName(QStringLiteral("Left"));
        planned(SpeakerModel::KWD318SB_W, QmlEnums::LeftSubs)->setEditableName(QStringLiteral("Sub left 2"));
    }

    // The maps of each placement group's loudspeakers, in slot order.
    QList<QVariantList> groupMaps()
    {
        // Each placement group has its own list, an empty one included, so a loudspeaker that
        // comes back in another group or slot makes the comparison fail even if its own map is
        // unchanged.
        QList<QVariantList> maps;
        for (Group* placement : speakers.placementGroups()) {
            QVariantList own;
            for (Speaker* speaker : placement->speakers()->deviceList())
                own.append(speaker->toVariant());
            maps.append(own);
        }
        return maps;
    }

    // One restorable entry: a placed KWD312 named name.
    QVariantMap goodEntry(const QString& name)
    {
        // Builds the entry from a real loudspeaker, so it has the fields a save would write. The
        // map is taken before the venue is cleared. Call this before planning a venue of the
        // test's own, since it empties whatever is there.
        Speaker* speaker = planned(SpeakerModel::KWD312, QmlEnums::LeftMain);
        speaker->setEditableName(name);
        QVariantMap map = speaker->toVariant().toMap();
        speakers.clearVenue();
        return map;
    }

    QStringList venueNames() const
    {
        QStringList names;
        for (const Speaker* speaker : const_cast<SpeakerFileTest*>(this)->speakers.venueDevices()->deviceList())
            names << speaker->name();
        return names;
    }

    // A unit's report of what its XLR 1 input hears on LanBus.
    static void reportLink(TQ2::Device* unit, const char* link)
    {
        sv(unit, "Back Panel", "LanBusXLR1").setText(link, TQ2::internalRequester, true);
    }

    // A KWD312 unit on the network at the key and node address.
    Speaker* unitAt(const QUuid& key, int address)
    {
        Speaker* unit = found("KWD312", true, key);
        unit->device()->getNode().setNodeAddress(static_cast<std::uint16_t>(address));
        return unit;
    }

    // The units at the keys go, and the venue closes.
    void closeVenue(const QList<QUuid>& keys)
    {
        // The keys leave the directory too, not only the venue, so that the next round of a loop
        // can bring units in at the same keys as if for the first time.
        for (const QUuid& key : keys)
            speakers.speakerDirectory()->lost(key);
        speakers.clearVenue();
        deleteDisposed();
    }

    // Google Test makes a new fixture object for each test, so each starts with an empty folder,
    // which is removed together with the fixture.
    QTemporaryDir m_folder;
};

TEST_F(SpeakerFileTest, SavedVenueLoadsBackInGroupAndSlotOrder)
{
    planVenue();
    const QList<QVariantList> before = groupMaps();
    // Set by hand, so that the check for a clean state at the end cannot pass merely because
    // nothing had ever marked the system as changed.
    state.setDirty(true);
    speakers.saveSystemData(m_folder.path());

    const QJsonObject file = QJsonDocument::fromJson(fileBytes()).object();
    EXPECT_EQ(file.value("FileVersion").toString(), QStringLiteral("1.0"));
    QStringList written;
    for (const QJsonValue& entry : file.value("Speakers").toArray())
        written << entry.toObject().value("name").toString();
    // They were planned as Wedge, Right, Sub left, Left, Sub left 2. The file goes by group
    // instead: left main, right main, left subs, monitor. Within the left subs the slot order
    // decides, so "Sub left" stays ahead of "Sub left 2".
    EXPECT_EQ(written, (QStringList { "Left", "Right", "Sub left", "Sub left 2", "Wedge" }));
    // Qt keeps the keys of a JSON object sorted, which puts "FileVersion" ahead of "Speakers", and
    // its indented form uses four spaces.
    EXPECT_TRUE(fileBytes().startsWith("{\n    \"FileVersion\""));

    speakers.clearVenue();
    speakers.loadSystemData(m_folder.path());
    EXPECT_EQ(groupMaps(), before);
    EXPECT_EQ(speakers.venueDevices()->count(), 5);
    for (Speaker* speaker : speakers.venueDevices()->deviceList()) {
        // No unit is on the network here: a loudspeaker restored from the file needs a device of
        // its own all the same.
        EXPECT_NE(speaker->device(), nullptr);
        EXPECT_TRUE(speaker->inGroup());
    }
    EXPECT_FALSE(state.modelDirty());
    EXPECT_EQ(speakers.systemPath(), m_folder.path());
}

// Loudspeakers the user removed stay removed: an emptied venue is saved
// empty. Before any venue was loaded there is no file to write.
TEST_F(SpeakerFileTest, AnEmptiedVenueIsSavedEmpty)
{
    planVenue();
    // No folder has been named yet, so this save has no path to write to and must leave the folder
    // alone.
    speakers.saveSystemData();
    EXPECT_FALSE(QFileInfo::exists(filePath()));
    speakers.saveSystemData(m_folder.path());
    speakers.clearVenue();
    // The folder named two steps earlier is still the system's path, so this save replaces the
    // five entries there with an empty list.
    speakers.saveSystemData();
    EXPECT_TRUE(QJsonDocument::fromJson(fileBytes()).object().value("Speakers").toArray().isEmpty());
    // Five loudspeakers stand in the venue when the empty file is loaded. A count of 0 afterwards
    // shows that a load replaces the venue and does not add to it.
    planVenue();
    speakers.loadSystemData(m_folder.path());
    EXPECT_EQ(speakers.venueDevices()->count(), 0);
}

// A damaged file is kept aside under its own name, the user is told, the
// venue opens empty and the next save writes a new file.
TEST_F(SpeakerFileTest, ADamagedFileIsSetAsideAndReported)
{
    QSignalSpy told(&speakers, &Vorp::SpeakersModeModel::systemFileProblem);
    // The first text breaks off in the middle of the JSON; the second is well-formed, but its top
    // level is an array where an object is needed. Both must be refused.
    for (const char* damaged : { "{\"Speakers\": [", "[]" }) {
        SCOPED_TRACE(damaged);
        writeFile(filePath(), damaged);
        planVenue();
        speakers.loadSystemData(m_folder.path());
        EXPECT_EQ(speakers.venueDevices()->count(), 0);
        EXPECT_FALSE(QFileInfo::exists(filePath()));
    }
    EXPECT_EQ(readFile(filePath() + ".damaged"), "{\"Speakers\": [");
    // In the second round the name ending in ".damaged" is already taken. The new file gets
    // ".damaged.1" and the one set aside earlier keeps its content.
    EXPECT_EQ(readFile(filePath() + ".damaged.1"), "[]");
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told.last().at(0).toString(),
        QStringLiteral("The loudspeaker file of this system is damaged (not an object). It was kept as "
                       "\"speakers.json.damaged.1\" and the venue opens empty."));
    planVenue();
    // The refused load has still set the system's path, so a save without an argument writes a new
    // speakers.json in the same folder.
    speakers.saveSystemData();
    EXPECT_EQ(QJsonDocument::fromJson(fileBytes()).object().value("Speakers").toArray().size(), 5);
}

TEST_F(SpeakerFileTest, AFileWithoutVersionLoadsAsTheFirst)
{
    // The map has only "Speakers", where a saved file also carries "FileVersion" with "1.0".
    writeFileMap({ { "Speakers", QVariantList { goodEntry("Only") } } });
    speakers.loadSystemData(m_folder.path());
    EXPECT_EQ(venueNames(), QStringList { "Only" });
}

TEST_F(SpeakerFileTest, ANonAsciiNameIsWrittenAsUtf8)
{
    const QString name = QStringLiteral("B\u00fchne \u00e9t\u00e9 \u821e\u53f0");
    planned(SpeakerModel::KWD315, QmlEnums::LeftMain)->setEditableName(name);
    speakers.saveSystemData(m_folder.path());
    EXPECT_TRUE(fileBytes().contains(name.toUtf8()));
    speakers.loadSystemData(m_folder.path());
    EXPECT_EQ(venueNames(), QStringList { name });
}

TEST_F(SpeakerFileTest, DamagedFilesLeaveTheVenueEmptyAndBadEntriesAreDropped)
{
    const QVariantMap good = goodEntry("Good");
    QVariantMap unknownModel = good;
    unknownModel.insert("modelname", "KWD999");
    unknownModel.insert("name", "Unknown");
    QVariantMap noGroup = good;
    noGroup.insert("group", int(QmlEnums::None));
    noGroup.insert("name", "Nowhere");
    // A new idString keeps this entry from sharing the good one's, which leaves the missing group
    // as the reason to drop it.
    noGroup.insert("idString", QUuid::createUuid().toString());
    const QByteArray whole = QJsonDocument::fromVariant(QVariantMap { { "Speakers", QVariantList { good } } }).toJson();
    // Complete JSON that lists no loudspeakers; the padding alone is 17 * 1024 * 1024 = 17825792
    // bytes, so only the size is out of the ordinary.
    QByteArray huge = "{\"Speakers\": [], \"pad\": \"";
    huge += QByteArray(17 * 1024 * 1024, 'x') + "\"}";

    const struct
    {
        const char* what;
        QByteArray bytes;
        QStringList kept;
    } cases[] = {
        { "truncated", whole.left(whole.size() / 2), {} },
        { "array at top", "[" + whole + "]", {} },
        { "17 MiB", huge, {} },
        { "empty", "", {} },
        { "bad entries",
            QJsonDocument::fromVariant(QVariantMap { { "Speakers", QVariantList { unknownModel, good, noGroup } } })
                .toJson(),
            { "Good" } },
    };
    // goodEntry has cleared a venue with one loudspeaker in it. That model has to be gone before
    // the count below, or the baseline would be one too high for the cases that follow.
    deleteDisposed();
    // The product list's own models.
    const int products = speakers.findChildren<Speaker*>().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts with five loudspeakers in the venue, so an empty result means that the
        // load removed them.
        planVenue();
        writeFile(filePath(), c.bytes);
        speakers.loadSystemData(m_folder.path());
        deleteDisposed();
        // Neither the previous venue nor a refused entry leaves a model behind.
        EXPECT_EQ(speakers.findChildren<Speaker*>().size(), products + c.kept.size());
        EXPECT_EQ(venueNames(), c.kept);
        for (Group* placement : speakers.placementGroups())
            for (Speaker* speaker : placement->speakers()->deviceList())
                EXPECT_TRUE(c.kept.contains(speaker->name()));
        speakers.clearVenue();
    }
}

// A crafted file of 10,000 loudspeakers once made a model and a device for
// each; now each group takes what its limit allows and the rest are dropped
// with one log line.
TEST_F(SpeakerFileTest, ACraftedFileRestoresNoMoreThanTheGroupsHold)
{
    QList<int> types;
    int places = 0;
    for (Group* placement : speakers.placementGroups()) {
        types.append(placement->group());
        // The sum of the groups' own limits is the number of loudspeakers the venue can take, so
        // the test needs no fixed figure and follows a change of a limit.
        places += placement->maxDevices();
    }
    QVariantList entries;
    for (int i = 0; i < 10000; ++i) {
        // The entries are dealt out in turn, entry i going to group i modulo the number of groups.
        // With ten groups, say, each would be offered 1000. For the checks below, every group must
        // be offered at least as many as its limit.
        entries.append(QVariantMap { { "modelname", "KWD312" }, { "type", int(SpeakerModel::KWD312) },
            { "group", types.at(i % types.size()) }, { "name", QStringLiteral("S%1").arg(i) } });
    }
    writeFile(filePath(), QJsonDocument::fromVariant(QVariantMap { { "Speakers", entries } }).toJson());
    deleteDisposed();
    const int products = speakers.findChildren<Speaker*>().size();
    QStringList warnings;
    // Qt's message handler is a plain function pointer, so the lambda cannot capture the local
    // list. It reaches it through this static pointer, which a lambda may use without a capture.
    static QStringList* captured = nullptr;
    captured = &warnings;
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
              if (type == QtWarningMsg)
                  captured->append(text);
          });
    speakers.loadSystemData(m_folder.path());
    // The former handler goes back in before the pointer is cleared; the other way round, a
    // warning in between would go through a null pointer.
    qInstallMessageHandler(previous);
    captured = nullptr;
    deleteDisposed();
    EXPECT_EQ(venueNames().size(), places);
    EXPECT_EQ(speakers.findChildren<Speaker*>().size(), products + places);
    for (Group* placement : speakers.placementGroups())
        EXPECT_EQ(placement->count(), placement->maxDevices()) << placement->group();
    // One line for the whole file, however many entries were dropped: a line for each would mean
    // thousands here. The assertion also guards the call of front() on the next line.
    ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings.front().contains(QString::number(10000 - places)));
}

TEST_F(SpeakerFileTest, AMissingFileLeavesTheVenueEmpty)
{
    // The venue is filled first, so that the load of a folder that does not exist has something to
    // clear.
    planVenue();
    speakers.loadSystemData(m_folder.filePath(QStringLiteral("absent")));
    EXPECT_EQ(speakers.venueDevices()->count(), 0);
}

TEST_F(SpeakerFileTest, AFailedWriteLeavesTheOldFileWhole)
{
    planVenue();
    speakers.saveSystemData(m_folder.path());
    const QByteArray older = fileBytes();
    // One more loudspeaker makes the venue differ from the file, so a second save that did get
    // through would change the bytes compared below.
    planned(SpeakerModel::KWD315, QmlEnums::RightMain);
    {
        // The limit lasts for this block only. The save has far more than 16 bytes to write, and a
        // file written in place would be left cut short, where the older content must survive in
        // full.
        FileSizeLimit limit(16);
        speakers.saveSystemData();
    }
    EXPECT_EQ(fileBytes(), older);
}

// Units at their defaults found at the saved keys: until the user answers
// (here: keep the units' settings) the places and the file keep what was
// saved, delay, equaliser and tuning included.
TEST_F(SpeakerFileTest, DiscoveredLoudspeakersWithTheSavedKeysTakeTheirPlaces)
{
    const QUuid leftKey = QUuid::createUuid();
    const QUuid wedgeKey = QUuid::createUuid();
    Speaker* left = planned(SpeakerModel::KWD315, QmlEnums::LeftMain);
    left->setEditableName(QStringLiteral("Left"));
    left->setKey(leftKey);
    // These values are moved away from what a newly found unit reports, so that a place taken over
    // too early by the unit's settings would show in the checks and in the file.
    left->setDelayBypass(false);
    left->setDelayAmount(0.25);
    left->setTuning(true);
    left->eqModel()->setIsBypassed(false);
    Speaker* wedge = planned(SpeakerModel::KWD312, QmlEnums::Monitor1);
    wedge->setEditableName(QStringLiteral("Wedge"));
    wedge->setKey(wedgeKey);
    wedge->setMute(true);
    planned(SpeakerModel::KWD315, QmlEnums::LeftMain)->setEditableName(QStringLiteral("Left 2"));
    speakers.saveSystemData(m_folder.path());
    const QByteArray saved = fileBytes();
    speakers.clearVenue();

    Speaker* leftUnit = found("KWD315", false, leftKey);
    Speaker* wedgeUnit = found("KWD312", false, wedgeKey);
    // Marked as changed before the load, so that the clean state at the end has to come from the
    // load and what follows it.
    state.setDirty(true);
    speakers.loadSystemData(m_folder.path());

    Speaker* leftPlace = group(QmlEnums::LeftMain)->groupDeviceAt(0);
    // Until the user answers, the place holds the model restored from the file, and the unit found
    // at the same key stays a separate object beside it.
    EXPECT_NE(leftPlace, leftUnit);
    EXPECT_FALSE(leftPlace->delayBypass());
    EXPECT_TRUE(leftPlace->tuning());
    EXPECT_TRUE(speakers.canAutomatch());
    speakers.saveSystemData();
    // The saved bytes cannot be compared directly: the units are on the network now, which changes
    // "deviceStatus" and none of the settings.
    EXPECT_EQ(savedSpeakerSettings(fileBytes()), savedSpeakerSettings(saved));

    speakers.doAutomatch(false);
    deleteDisposed();
    // After the answer the place holds the unit's own model, with the name taken over from the
    // file. The second slot was saved without a unit's key given to it, so it stays the planned
    // loudspeaker it was.
    EXPECT_EQ(group(QmlEnums::LeftMain)->groupDeviceAt(0), leftUnit);
    EXPECT_EQ(group(QmlEnums::LeftMain)->groupDeviceAt(1)->name(), QStringLiteral("Left 2"));
    EXPECT_EQ(group(QmlEnums::Monitor1)->groupDeviceAt(0), wedgeUnit);
    EXPECT_EQ(leftUnit->name(), QStringLiteral("Left"));
    EXPECT_EQ(wedgeUnit->name(), QStringLiteral("Wedge"));
    EXPECT_TRUE(leftUnit->wasMatched());
    // Still three: the two units have replaced the models in their places and were not added next
    // to them.
    EXPECT_EQ(speakers.venueDevices()->count(), 3);
    EXPECT_FALSE(state.modelDirty());
}

TEST_F(SpeakerFileTest, AConnectionCheckConnectionsFoundComesBackWithItsLoudspeaker)
{
    // Whichever way the user settles the units found again with the saved places.
    for (const bool push : { false, true }) {
        SCOPED_TRACE(push ? "push" : "pull");
        // Made anew in each round, so that an output connected in the first round cannot make the
        // second one pass.
        Vorp::MixOutsModel mainOutputs(nullptr, &speakers);
        const QUuid wedgeKey = QUuid::createUuid();
        const QUuid leftKey = QUuid::createUuid();
        Speaker* wedge = planned(SpeakerModel::KWD312, QmlEnums::RightMain);
        wedge->setEditableName(QStringLiteral("Wedge"));
        wedge->setKey(wedgeKey);
        // Where "Check Connections" left it: fed by the right main output (port 1).
        wedge->setLanBusXLR1(QStringLiteral("Wm24:1"));
        wedge->setAuxPort(1);
        // Never connected: its port 0 is no connection.
        planned(SpeakerModel::KWD315, QmlEnums::LeftMain)->setKey(leftKey);
        speakers.saveSystemData(m_folder.path());
        speakers.clearVenue();

        // Found again, before they have said anything about their LanBus inputs.
        found("KWD312", false, wedgeKey);
        found("KWD315", false, leftKey);
        // Listens from here on, so it counts what the load and the match announce and not the
        // setting of the port above.
        QSignalSpy connections(&speakers, &Vorp::SpeakersModeModel::lanbusSpeakerValueChanged);
        speakers.loadSystemData(m_folder.path());
        speakers.doAutomatch(push);
        deleteDisposed();

        Speaker* wedgePlace = group(QmlEnums::RightMain)->groupDeviceAt(0);
        ASSERT_NE(wedgePlace, nullptr);
        EXPECT_TRUE(wedgePlace->wasMatched());
        EXPECT_EQ(wedgePlace->auxPort(), 1);
        // Two loudspeakers came back but only one connection is announced: port 1 for the wedge,
        // nothing for the left main with its port 0.
        ASSERT_EQ(connections.count(), 1);
        EXPECT_EQ(connections.at(0).at(0).toString(), QStringLiteral("Wedge"));
        EXPECT_TRUE(mainOutputs.mixOutChannelAt(1)->speakerConnected());
        EXPECT_EQ(mainOutputs.mixOutChannelAt(1)->connectedSpeakerName(), QStringLiteral("Wedge"));
        EXPECT_FALSE(mainOutputs.mixOutChannelAt(0)->speakerConnected());
        EXPECT_EQ(group(QmlEnums::LeftMain)->groupDeviceAt(0)->auxPort(), 0);

        speakers.saveSystemData();
        // Without this flag the loop would pass in silence if the file had no entry named "Wedge"
        // at all.
        bool wedgeSaved = false;
        for (const QVariant& entry :
            QJsonDocument::fromJson(fileBytes()).object().toVariantMap().value(QStringLiteral("Speakers")).toList())
            if (entry.toMap().value(QStringLiteral("name")).toString() == QStringLiteral("Wedge")) {
                wedgeSaved = true;
                EXPECT_EQ(entry.toMap().value(QStringLiteral("auxPort")).toInt(), 1);
            }
        EXPECT_TRUE(wedgeSaved) << fileBytes().constData();
        speakers.clearVenue();
    }
}

// What Check Connections found is the system's until it runs again: a
// restarted mixer or unit reports the input empty, a unit comes back on a
// new device, a round may pass an input that hears nothing, and a unit may
// report a link between runs. Only a link heard in a round replaces it.
TEST_F(SpeakerFileTest, ASavedLinkStaysUntilCheckConnectionsHearsAnother)
{
    const QUuid key = QUuid::createUuid();
    // Saves first and then reads the link from the file, so it shows what would be kept and not
    // what the model says at the moment. The "?" for any number of entries but one makes a lost or
    // doubled loudspeaker fail the comparison.
    const auto savedLink = [this] {
        speakers.saveSystemData();
        const QJsonArray entries = QJsonDocument::fromJson(fileBytes()).object().value("Speakers").toArray();
        return entries.size() == 1 ? entries[0].toObject().value("lanBusXLR1").toString().toStdString() : "?";
    };
    Speaker* unit = unitAt(key, 0x21);
    reportLink(unit->device(), "Wm16:3");
    // This round both places the unit, with "Wm16:3" leading to the second monitor group, and
    // makes the link it hears part of the system.
    speakers.updateFromLanbus();
    ASSERT_EQ(group(QmlEnums::Monitor2)->groupDeviceAt(0), unit);
    speakers.saveSystemData(m_folder.path());
    const QByteArray saved = fileBytes();
    closeVenue({ key });

    for (const SpeakersModeModel::MatchMode answer : { SpeakersModeModel::Push, SpeakersModeModel::Pull }) {
        SCOPED_TRACE(testing::Message() << "answer " << answer);
        // The first round ends with "Wm16:5" in the file, so the second needs the original bytes
        // back.
        writeFile(filePath(), saved);
        // At its defaults, it hears nothing.
        TQ2::Device* back = unitAt(key, 0x31)->device();
        speakers.loadSystemData(m_folder.path());
        speakers.setMatchMode(answer);
        speakers.doAutomatch(answer == SpeakersModeModel::Push);
        deleteDisposed();
        Speaker* place = group(QmlEnums::Monitor2)->groupDeviceAt(0);
        ASSERT_NE(place, nullptr);
        ASSERT_EQ(place->device(), back);
        EXPECT_EQ(savedLink(), "Wm16:3");

        reportLink(place->device(), "Wm16:3");
        reportLink(place->device(), "");
        // The live value follows the unit's report and is empty by now, while the file goes on
        // naming the link from the last round that heard one.
        EXPECT_TRUE(place->lanBusXLR1().isEmpty());
        EXPECT_EQ(savedLink(), "Wm16:3");
        // A round in which the input hears nothing counts as no answer: it must not wipe the saved
        // link.
        speakers.updateFromLanbus();
        EXPECT_EQ(savedLink(), "Wm16:3");

        speakers.speakerDirectory()->lost(key);
        TQ2::Device* again = createDevice("KWD312");
        goOnline(again);
        // The key is the same but the device object is new. The place must move over to it, and
        // the empty report from the new device must not reach the file.
        speakers.speakerDirectory()->refound(key, again, { QStringLiteral("10.0.0.7"), QString(), QString() });
        ASSERT_EQ(place->device(), again);
        reportLink(again, "");
        EXPECT_EQ(savedLink(), "Wm16:3");

        reportLink(again, "Wm16:5");
        EXPECT_EQ(savedLink(), "Wm16:3");
        // Cleared just before the round, so that the changed state can only come from the round's
        // new link and not from earlier steps.
        state.clearDirty();
        speakers.updateFromLanbus();
        EXPECT_TRUE(state.modelDirty());
        EXPECT_EQ(savedLink(), "Wm16:5");
        closeVenue({ key });
    }
}

// An open and a close with no edit write nothing: what the units report
// while the system is open (present or not, at another node address, with
// no LanBus link heard yet) is not the system's, and sending the system to
// them changes none of it either.
TEST_F(SpeakerFileTest, OpeningAndClosingWithNoEditWritesNothing)
{
    const QUuid leftKey = QUuid::createUuid();
    const QUuid rightKey = QUuid::createUuid();
    // Made on the LAN: two units placed by Check Connections, and a planned sub.
    reportLink(unitAt(leftKey, 0x21)->device(), "Wm16:0");
    reportLink(unitAt(rightKey, 0x22)->device(), "Wm16:1");
    speakers.updateFromLanbus();
    planned(SpeakerModel::KWD318SB_W, QmlEnums::LeftSubs);
    ASSERT_EQ(group(QmlEnums::LeftMain)->count(), 1);
    ASSERT_EQ(group(QmlEnums::RightMain)->count(), 1);
    speakers.saveSystemData(m_folder.path());
    const QByteArray saved = fileBytes();
    // The node address 0x21 is 33 in decimal. The check makes sure that the file really records
    // the address; otherwise bringing the units back at 0x31 and 0x32 would test nothing.
    ASSERT_TRUE(saved.contains("\"vexlinkAddress\": 33")) << saved.constData();
    closeVenue({ leftKey, rightKey });

    const struct
    {
        const char* name;
        bool unitsThere;
        SpeakersModeModel::MatchMode answer;
    } cases[] = { { "offline", false, SpeakersModeModel::Unknown },
        { "units there, no answer", true, SpeakersModeModel::Unknown },
        { "units there, system sent", true, SpeakersModeModel::Push } };
    // A date far in the past shows up a rewrite even if the bytes are the same, as writing would
    // set the current time. It is in whole seconds, so a file system that stores no fractions
    // returns it unchanged.
    const QDateTime written = QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(filePath(), saved);
        {
            // The block closes the file before the load, so that nothing of this handle is still
            // open or pending when the system reads it.
            QFile file(filePath());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
        }
        if (c.unitsThere) {
            unitAt(leftKey, 0x31);
            unitAt(rightKey, 0x32);
        }
        speakers.loadSystemData(m_folder.path());
        if (c.answer == SpeakersModeModel::Push) {
            speakers.setMatchMode(c.answer);
            speakers.doAutomatch(true);
            deleteDisposed();
            ASSERT_NE(group(QmlEnums::LeftMain)->groupDeviceAt(0)->device(), nullptr);
            // The place shows the unit's present address, 0x31 or 49, while the save that follows
            // must still write the 33 from the file.
            EXPECT_EQ(group(QmlEnums::LeftMain)->groupDeviceAt(0)->address(), 0x31);
        }
        speakers.saveSystemData();
        // Compared as std::string, which Google Test prints as readable text when the two differ.
        EXPECT_EQ(fileBytes().toStdString(), saved.toStdString());
        EXPECT_EQ(QFileInfo(filePath()).lastModified(), written);
        // In the offline case neither key is in the directory at this point, so lost() is also
        // called for keys that have no unit.
        closeVenue({ leftKey, rightKey });
    }
}

// Offline a subwoofer's polarity is the user's to save; a full-range
// loudspeaker has no polarity switch, so setting one changes nothing.
TEST_F(SpeakerFileTest, AnOfflineSubwoofersPolarityIsSavedAndComesBack)
{
    Speaker* sub = planned(SpeakerModel::KWD318SB_W, QmlEnums::LeftSubs);
    Speaker* main = planned(SpeakerModel::KWD312, QmlEnums::LeftMain);
    // Planning the two may have marked the system as changed. With the mark removed, the refused
    // polarity of the main must leave it clean and the accepted one of the subwoofer must set it.
    state.setDirty(false);
    main->setPolarity(true);
    EXPECT_FALSE(main->polarity());
    EXPECT_FALSE(state.modelDirty());
    sub->setPolarity(true);
    EXPECT_TRUE(state.modelDirty());
    speakers.saveSystemData(m_folder.path());

    speakers.clearVenue();
    speakers.loadSystemData(m_folder.path());
    ASSERT_EQ(group(QmlEnums::LeftSubs)->count(), 1);
    // The two are told apart again after the load: the subwoofer's reversed polarity has gone
    // through the file, and the main has not picked up the value it refused.
    EXPECT_TRUE(group(QmlEnums::LeftSubs)->groupDeviceAt(0)->polarity());
    EXPECT_FALSE(group(QmlEnums::LeftMain)->groupDeviceAt(0)->polarity());
}

} // namespace
} // namespace QuillonAppTest
