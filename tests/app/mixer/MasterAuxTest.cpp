/*
 * Drives the master strip and the aux strips against a simulated mixer, checking both the lines a
 * setter sends and the state that incoming lines leave behind. The fixture's model supplies the
 * master, while a MasterAux built on that model for each test supplies the aux strips and the rows
 * shown for them. Calls go in through setters, through signals emitted on the model or through
 * lines from the mixer. Results are read from the strips and from sent(), which hands over the
 * lines gathered since its last call, so the order of those calls matters throughout.
 */
#include "CapturedLog.h"
#include "MixerRootFixture.h"
#include "QtCommaDecimalLocale.h"

#include "mixer/AuxMasterModel.h"
#include "mixer/MasterAux.h"
#include "mixer/MasterChModel.h"

#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

using namespace Vorp;
using namespace MixerChannelsTest;
using MixerLinkTest::CapturedLog;

namespace {

class MasterAuxTest : public MixerRootFixture
{
protected:
    void SetUp() override
    {
        // Has to run first, because the next line needs the model to exist.
        MixerRootFixture::SetUp();
        auxes = std::make_unique<MasterAux>(model.get(), nullptr);
    }

    void TearDown() override
    {
        // Goes before the base teardown: the list was built on a raw pointer to the model and must
        // not outlive it.
        auxes.reset();
        MixerRootFixture::TearDown();
    }

    MasterChModel* master() const { return model->masterChModel(); }
    AuxMasterModel* aux(int k) const { return auxes->auxChannelAt(k); }

    // Takes the mixer's model word and the number of buses expected for it. The number must be at
    // least 2, since the check mutes aux 1 by hand and expects it to count as a real bus.
    void discoveryMutesTheBusesOf(const QString& word, int buses);

    std::unique_ptr<MasterAux> auxes;
};

} // namespace

// The mute has no flag of its own on the wire: it is read from a mask and holds only while the
// mask equals 8388608, which is bit 23 alone. Unmuting therefore sends a mask of 0.
TEST_F(MasterAuxTest, TheMasterMuteIsTheMuteGroupMaskAlone)
{
    connectTo(QStringLiteral("wm16"));
    QSignalSpy mute(master(), &MasterChModel::muteChanged);
    master()->setMute(true);
    EXPECT_TRUE(master()->mute());
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETD^mgmask^8388608" }));
    // The same value again is no change, so no second line goes out.
    master()->setMute(true);
    EXPECT_TRUE(sent().isEmpty());
    master()->setMute(false);
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETD^mgmask^0" }));
    EXPECT_FALSE(master()->mute());
    // At least two, one for each real change; whether the repeated call announces as well is left
    // open.
    EXPECT_GE(mute.count(), 2);

    // The mixer's masks: the master bit alone mutes, with any other bit it does not.
    const struct
    {
        QByteArray mask;
        bool muted;
        // The mask held after the report. For an ignored report it is the one from the row before,
        // so the rows depend on their order.
        quint64 stored;
    } reports[] = {
        { "8388608", true, 8388608 },
        { "8388609", false, 8388609 },
        { "8388608", true, 8388608 },
        { "0", false, 0 },
        { "8388608", true, 8388608 },
        // Not an unsigned 64-bit decimal: ignored, the master stays muted.
        { "-1", true, 8388608 },
        { "abc", true, 8388608 },
        { "18446744073709551616", true, 8388608 },
        { "", true, 8388608 },
        { "18446744073709551615", false, 18446744073709551615ULL },
    };
    // The mask 8388609 adds bit 0 to the master bit and so unmutes. 18446744073709551616 is 2^64,
    // one past the largest value, and is dropped; one less is accepted, but with every bit set it
    // does not mute.
    for (const auto& r : reports) {
        fromMixer({ "SETD^mgmask^" + r.mask });
        EXPECT_EQ(master()->mute(), r.muted) << r.mask.constData();
        EXPECT_EQ(master()->muteGroupMask(), r.stored) << r.mask.constData();
    }
    // Reports are not sent back.
    EXPECT_TRUE(linesWith(sent(), "mgmask").isEmpty());

    // A mute report from the device changes nothing.
    master()->setMute(true, true, false);
    // The last report left a mask with every bit set, so the master was unmuted before this call,
    // and a mute taken over from it would show here.
    EXPECT_FALSE(master()->mute());
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(MasterAuxTest, TheMasterFaderComparesFuzzilyAndAPushSendsAgain)
{
    // With a comma as the decimal sign, a number formatted by the locale would go out as 0,5. The
    // lines below must keep the point.
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    connectTo(QStringLiteral("wm16"));
    QSignalSpy gain(master(), &MasterChModel::gainChanged);
    master()->setGain(0.5);
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETD^m.mix^0.5" }));
    // Off by 1e-15, which the comparison takes as equal, so nothing is sent.
    master()->setGain(0.5 + 1e-15);
    EXPECT_TRUE(sent().isEmpty());
    // The third argument forces the line out although the value is the one already held.
    master()->setGain(0.5, false, true);
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETD^m.mix^0.5" }));
    // Three calls to setGain, but only two announcements.
    EXPECT_EQ(gain.count(), 2);
    fromMixer({ "SETD^m.mix^0.25" });
    EXPECT_EQ(master()->gain(), 0.25);
    EXPECT_TRUE(sent().isEmpty());
}

// Runs without connecting to a mixer: presets, flags and the saved form work on the model alone.
// Stepping wraps round, so from ROCK two steps in either direction lead back to ROCK.
TEST_F(MasterAuxTest, MasterPresetsStepBothWaysAndTheMasterRoundTrips)
{
    MasterChModel* m = master();
    EXPECT_EQ(m->presetName(), QStringLiteral("ROCK"));
    EXPECT_FALSE(m->showPrePost());
    EXPECT_FALSE(m->link());
    EXPECT_FALSE(m->showMenu());
    EXPECT_FALSE(m->showControls());
    QSignalSpy name(m, &MasterChModel::presetNameChanged);
    m->setNextPreset();
    EXPECT_EQ(m->presetName(), QStringLiteral("COUNTRY"));
    m->setNextPreset();
    EXPECT_EQ(m->presetName(), QStringLiteral("ROCK"));
    m->setPrevPreset();
    EXPECT_EQ(m->presetName(), QStringLiteral("COUNTRY"));
    m->setPrevPreset();
    EXPECT_EQ(m->presetName(), QStringLiteral("ROCK"));
    EXPECT_EQ(name.count(), 4);

    // The display flags announce every call.
    QSignalSpy link(m, &MasterChModel::linkChanged);
    m->setLink(true);
    m->setLink(true);
    // The second call changed nothing and is counted all the same.
    EXPECT_EQ(link.count(), 2);

    // Moves off the start preset, so that the copy below can only show COUNTRY by having loaded
    // it.
    m->setNextPreset();
    m->setGain(0.75);
    m->setMute(true);
    m->setShowMenu(true);
    const QVariantMap saved = m->toVariant().toMap();
    EXPECT_EQ(saved.value(QStringLiteral("presetName")).toString(), QStringLiteral("COUNTRY"));
    EXPECT_FALSE(saved.contains(QStringLiteral("objectName")));

    MasterChModel copy;
    copy.fromVariant(saved);
    EXPECT_EQ(copy.presetName(), QStringLiteral("COUNTRY"));
    EXPECT_EQ(copy.gain(), 0.75);
    EXPECT_TRUE(copy.mute());
    // The mute comes back as the full mask and not just as a flag, so a later mask comparison
    // still finds the master muted.
    EXPECT_EQ(copy.muteGroupMask(), MasterChModel::masterMuteMask);
    EXPECT_TRUE(copy.link());
    EXPECT_TRUE(copy.showMenu());
    // A name that is no master preset leaves the current one.
    QVariantMap unknown = saved;
    // Replaces the name in an otherwise valid map, so the name alone decides the outcome.
    unknown.insert(QStringLiteral("presetName"), QStringLiteral("JAZZ"));
    copy.fromVariant(unknown);
    EXPECT_EQ(copy.presetName(), QStringLiteral("COUNTRY"));
}

TEST_F(MasterAuxTest, AuxLinesLandOnTheirStripAndAFaderMoveOnlySends)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    connectTo(QStringLiteral("wm16"));
    QSignalSpy gain(aux(2), &ChModel::gainChanged);
    aux(2)->setGain(0.8);
    // Stored only when the report (here the link's echo) arrives.
    EXPECT_EQ(aux(2)->gain(), 0);
    // Fetching the sent lines also lets the echo in: the gain reads 0 before this call and 0.8
    // after it.
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETD^a.2.mix^0.8" }));
    EXPECT_EQ(aux(2)->gain(), 0.8);
    ASSERT_EQ(gain.count(), 1);
    // The second argument is true here, where the value was stored by the echo and not by the
    // setter itself.
    EXPECT_TRUE(gain.at(0).at(1).toBool());

    QSignalSpy mute(aux(0), &AuxMasterModel::muteChanged);
    // Unlike the gain, a mute is stored at once. The repeat is then dropped, and the call with the
    // third argument set sends again, which makes two lines and two announcements out of three
    // calls.
    aux(0)->setMute(true);
    EXPECT_TRUE(aux(0)->mute());
    aux(0)->setMute(true);
    aux(0)->setMute(true, false, true);
    aux(1)->setSolo(true);
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETD^a.0.mute^1", "SETD^a.0.mute^1", "SETD^a.1.solo^1" }));
    EXPECT_EQ(mute.count(), 2);

    // Reports for every strip, also those a wm16 does not show.
    fromMixer({ "SETD^a.7.mix^0.3", "SETD^a.5.mute^1", "SETD^a.6.solo^1", "SETD^a.3.solo^1", "SETD^a.3.solo^0",
        "SETD^a.4.mute^0.0", "SETD^a.8.mix^0.9", "SETD^a.1.level^0.9" });
    // Of two reports for one strip the later wins, so aux 3 ends without solo. Index 8 lies past
    // the last strip, and level is not the path of the gain, so aux 1 stays at 0.
    EXPECT_EQ(aux(7)->gain(), 0.3);
    EXPECT_TRUE(aux(5)->mute());
    EXPECT_TRUE(aux(6)->solo());
    EXPECT_FALSE(aux(3)->solo());
    EXPECT_FALSE(aux(4)->mute());
    EXPECT_EQ(aux(1)->gain(), 0);
    EXPECT_TRUE(sent().isEmpty());

    // Out of range: ignored.
    auxes->getAuxChannelCommands(-1, QStringLiteral("mix"), QStringLiteral("0.5"));
    // Called directly, so it is MasterAux itself that has to turn away indices outside 0 to 7.
    auxes->getAuxChannelCommands(8, QStringLiteral("mute"), QStringLiteral("1"));
    // An index out of range gives null, which callers have to check before they use the strip.
    EXPECT_EQ(auxes->auxChannelAt(8), nullptr);
    EXPECT_EQ(auxes->auxChannelAt(-1), nullptr);
    EXPECT_TRUE(aux(2)->userNames().isEmpty());
}

TEST_F(MasterAuxTest, TheRowsFollowTheMixerTypeWhileAllEightStripsRemain)
{
    // Watches the row signals for the whole test; in fatal mode a reset, insert or removal that
    // does not fit the row count aborts the run.
    QAbstractItemModelTester tester(auxes.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(auxes->rowCount(), 0);
    QSignalSpy names(auxes.get(), &MasterAux::auxNameListChanged);
    const struct
    {
        const char* word;
        QStringList names;
    } cases[] = {
        { "wm12", { "A1", "A2" } },
        { "wm24", { "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8" } },
        { "wm16", { "A1", "A2", "A3", "A4" } },
        { "wm20", { "A1", "A2", "A3", "A4" } },
    };
    // The counts go from 2 up to 8, down to 4 and stay there, so growing, shrinking and no change
    // are all covered.
    for (const auto& c : cases) {
        auxes->updateAuxes(QLatin1String(c.word));
        EXPECT_EQ(auxes->auxNameList(), c.names) << c.word;
        // Stops here on a wrong count, since the loop below reads that many rows.
        ASSERT_EQ(auxes->rowCount(), c.names.size());
        for (int row = 0; row < c.names.size(); ++row)
            EXPECT_EQ(auxes->data(auxes->index(row), MasterAux::auxChannelRole).value<QObject*>(), aux(row));
        EXPECT_FALSE(auxes->data(auxes->index(0), Qt::DisplayRole).isValid());
    }
    // Four words but three changes: wm16 and wm20 give the same four names.
    EXPECT_EQ(names.count(), 3);
    EXPECT_EQ(auxes->roleNames().value(MasterAux::auxChannelRole), QByteArray("auxChannel"));
    // The strips stay reachable by index even though the list now shows four rows.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(aux(k)->auxIndex(), k);
    // The mixer's model word comes through the link.
    connectTo(QStringLiteral("wm24"));
    // The word arrives over the connection, hence the wait. The last direct update left four rows,
    // so eight can only come from the link.
    EXPECT_TRUE(QTest::qWaitFor([&] { return auxes->rowCount() == 8; }));
}

// Each aux has seven bytes and its level is the second, at offset 7 * j + 1, times a fixed factor.
// For aux 2 that is byte 15, which holds 45 and gives about 0.1875.
TEST_F(MasterAuxTest, AuxMetersTakeEachEntrysSecondByteAndSkipAnEntryCutShort)
{
    // Seven bytes an aux, as in the meter frame.
    QByteArray block;
    for (int k = 0; k < 56; ++k)
        block.append(static_cast<char>(k * 3));
    // The bytes for aux 6 and 7 are 129 and 150, so reading them as signed would give negative
    // levels.
    auxes->getAuxMeterVal(8, block);
    for (int j = 0; j < 8; ++j)
        EXPECT_DOUBLE_EQ(aux(j)->vuPostFader(), (7 * j + 1) * 3 * 0.004167508166392142) << j;

    // Cut at every length: the entries whose second byte is present, no more.
    for (int length = 0; length <= 56; ++length) {
        // A new list for each length, as levels from the round before would otherwise hide a
        // skipped entry. With 8 bytes only aux 0 has its level byte; with 9 bytes aux 1 has it
        // too.
        MasterAux fresh(model.get(), nullptr);
        fresh.getAuxMeterVal(8, QByteArray(length, '\x60'));
        for (int j = 0; j < 8; ++j)
            EXPECT_EQ(fresh.auxChannelAt(j)->vuPostFader() > 0, 7 * j + 1 < length) << length << " " << j;
    }
    MasterAux fresh(model.get(), nullptr);
    fresh.getAuxMeterVal(0, block);
    fresh.getAuxMeterVal(-3, block);
    // The count limits the strips even when the block holds more: 2 fills aux 0 and 1. Aux 2
    // staying at 0 also shows that the counts 0 and -3 wrote nothing there.
    fresh.getAuxMeterVal(2, block);
    EXPECT_GT(fresh.auxChannelAt(1)->vuPostFader(), 0);
    EXPECT_EQ(fresh.auxChannelAt(2)->vuPostFader(), 0);
}

// LanBus discovery mutes every bus the connected mixer has, and only those:
// a strip past them has no path on the mixer to ask for.
void MasterAuxTest::discoveryMutesTheBusesOf(const QString& word, int buses)
{
    // Made before the connection, so that messages from every step below are caught for the check
    // at the end.
    const CapturedLog log;
    connectTo(word);
    // No save yet: nothing.
    emit model->restoreMutesForAllAux();
    EXPECT_TRUE(sent().isEmpty());

    // One bus is muted beforehand: the save has to remember it, so it gets no line now and stays
    // muted after the restore.
    aux(1)->setMute(true);
    sent();
    emit model->saveStateAndMuteAllAux();
    QList<QByteArray> expected;
    for (int k = 0; k < buses; ++k)
        if (k != 1)
            expected.append("SETD^a." + QByteArray::number(k) + ".mute^1");
    EXPECT_EQ(sent(), expected) << word.toStdString();
    // All eight strips exist for every mixer, so those past its buses must be seen to stay
    // unmuted.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(aux(k)->mute(), k < buses) << word.toStdString() << " " << k;

    emit model->restoreMutesForAllAux();
    expected.clear();
    for (int k = 0; k < buses; ++k)
        if (k != 1)
            expected.append("SETD^a." + QByteArray::number(k) + ".mute^0");
    EXPECT_EQ(sent(), expected) << word.toStdString();
    EXPECT_TRUE(aux(1)->mute());
    EXPECT_FALSE(aux(0)->mute());
    // The saved mutes stay for a second restore.
    aux(0)->setMute(true);
    emit model->restoreMutesForAllAux();
    EXPECT_EQ(linesWith(sent(), "a.0."), QList<QByteArray>({ "SETD^a.0.mute^1", "SETD^a.0.mute^0" }));
    for (const QString& message : log.messages())
        EXPECT_FALSE(message.contains(QLatin1String("no such path"))) << message.toStdString();
}

TEST_F(MasterAuxTest, LanBusDiscoveryMutesEveryAuxOfTheLargestMixerAndPutsTheMutesBack)
{
    // This model has a bus for each of the eight strips, so none is left out.
    discoveryMutesTheBusesOf(QStringLiteral("wm24"), 8);
}

TEST_F(MasterAuxTest, LanBusDiscoveryMutesOnlyTheAuxesASmallerMixerHas)
{
    // Strips 4 to 7 exist but have no bus here; they must get no line and keep their state.
    discoveryMutesTheBusesOf(QStringLiteral("wm16"), 4);
}

// Output ports 2 to 9 stand for aux 0 to 7, so port 3 shows on aux 1 and port 9 on aux 7. Ports 0,
// 1 and 10 belong to no aux.
TEST_F(MasterAuxTest, ALoudspeakerShowsOnTheAuxOutputItHangsOn)
{
    const QString uid = QStringLiteral("{kwd-1}");
    const QString img = QStringLiteral("qrc:/speaker.png");
    const struct
    {
        const char* name;
        bool status;
        int port;
        int shownOn;
    } steps[] = {
        { "Stage left", true, 3, 1 },
        // The main outputs take it off every aux.
        { "Stage left", true, 0, -1 },
        { "Stage left", true, 2, 0 },
        // A move between aux ports.
        { "Stage left", true, 9, 7 },
        { "Stage left", false, 9, -1 },
        { "Stage left", true, 5, 3 },
        { "Stage left", true, 1, -1 },
        { "Stage left", true, 10, -1 },
    };
    // The steps build on each other with one loudspeaker: each has to clear the strip that the
    // step before filled.
    for (const auto& s : steps) {
        auxes->updateSpeakerInfoOnAuxes(QLatin1String(s.name), s.status, s.port, img, uid);
        for (int k = 0; k < 8; ++k) {
            const bool shown = k == s.shownOn;
            EXPECT_EQ(aux(k)->speakerConnected(), shown) << s.port << " " << k;
            EXPECT_EQ(aux(k)->connectedSpeakerUID(), shown ? uid : QString()) << s.port << " " << k;
            EXPECT_EQ(aux(k)->connectedSpeakerName(), shown ? QLatin1String(s.name) : QString());
            EXPECT_EQ(aux(k)->connectedSpeakerImage(), shown ? img : QString());
        }
    }
    // Another loudspeaker leaves the first one where it is.
    auxes->updateSpeakerInfoOnAuxes(QStringLiteral("Stage left"), true, 4, img, uid);
    // Strips are cleared by the loudspeaker's id, so a second one on port 6, aux 4, does not touch
    // the first on port 4, aux 2.
    auxes->updateSpeakerInfoOnAuxes(QStringLiteral("Drums"), true, 6, img, QStringLiteral("{kwd-2}"));
    EXPECT_EQ(aux(2)->connectedSpeakerUID(), uid);
    EXPECT_EQ(aux(4)->connectedSpeakerName(), QStringLiteral("Drums"));
}
