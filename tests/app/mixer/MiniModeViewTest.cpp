/*
 * Loads the compact mixer view in a QML scene and compares what its tiles show with the channels
 * behind them. The view draws from one of two lists, the mixer model or the aux sends, depending
 * on the send mode; a test finds a tile by looking up its channel in whichever list is shown.
 * Clicks on tiles are checked by the lines sent or by the channel's state. After a change to the
 * mode or the channels, settle() has to run before tiles are looked up or measured.
 */
#include "StripSceneFixture.h"

#include "mixer/AuxSendsModel.h"
#include "mixer/ChannelInfo.h"
#include "mixer/GlobalFXModel.h"
#include "mixer/LineInChannel.h"
#include "mixer/MixerChModel.h"

#include <QtTest/QTest>

using namespace Vorp;
using namespace MixerChannelsTest;

namespace {

// The compact view over the channel list, with the aux-send list of its own.
class MiniModeViewTest : public StripSceneFixture
{
protected:
    void SetUp() override
    {
        StripSceneFixture::SetUp();
        auxSends = std::make_unique<AuxSendsModel>(model.get());
        // Set before the view is loaded, because the QML refers to the list by this name.
        scene->setContextProperty(QStringLiteral("auxSendModel"), auxSends.get());
        // Channels 0 and 2 are filled and channel 1 stays empty, which the test for empty channels
        // relies on.
        place(0, InstrumentBase::Female, InstrumentBase::Vocal);
        place(2, InstrumentBase::Kick, InstrumentBase::Drums);
        ASSERT_TRUE(load(R"qml(
    MiniModeView {
        objectName: "miniView"
        anchors.fill: parent
        z: 10
    }
)qml"));
        // With aux 1 selected, the send lines in the tests carry the path aux.1.
        model->setSelectedAuxIndex(1);
        // Discards what the setup sent, so that a test sees only its own lines.
        sent();
    }

    void TearDown() override
    {
        // The scene goes first, as its items still refer to the aux-send list; the list goes
        // before the model it was built on.
        scene.reset();
        auxSends.reset();
        StripSceneFixture::TearDown();
    }

    QObject* repeater() const { return scene->root()->findChild<QObject*>(QStringLiteral("miniChannels")); }
    // The delegate of the shown list's row that holds a channel.
    QQuickItem* tileOf(QObject* channel) const
    {
        // Asks the repeater for its current list, so the lookup also holds after the send mode has
        // swapped it. A tile found earlier may belong to the other list and should be looked up
        // again.
        auto* rows = repeater()->property("model").value<QAbstractItemModel*>();
        const int role = rows->roleNames().key("mixerChannel");
        for (int row = 0; row < rows->rowCount(); ++row)
            if (rows->index(row, 0).data(role).value<QObject*>() == channel) {
                // Stays null if the repeater has no item for the row, so callers check the result.
                QQuickItem* item = nullptr;
                // Called by name through the meta-object, since the repeater is known here only as
                // a QObject.
                QMetaObject::invokeMethod(repeater(), "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, row));
                return item;
            }
        return nullptr;
    }
    QQuickItem* tilePart(QObject* channel, const char* name) const { return within(tileOf(channel), name); }
    MixerChModel* input(int i) const { return model->channelModelAt(i); }

    std::unique_ptr<AuxSendsModel> auxSends;
};

} // namespace

TEST_F(MiniModeViewTest, AuxSendModeSwapsTheFlowAndTheMarkers)
{
    MixerChModel* fx = model->fxChannelAt(0);
    MixerChModel* lineIn = model->lineInChannel();
    // The gain 0.8 and the send gain 0.3 differ, so the marker's position tells which of them is
    // shown.
    for (MixerChModel* channel : { input(0), fx, lineIn }) {
        channel->setGain(0.8, true);
        channel->setAuxSendGain(0.3, true);
    }
    player->setGain(0.8, true);
    // The player's send value comes as a mixer line for aux 1, the selected one.
    fromMixer({ "SETD^p.0.aux.1.value^0.3" });
    // A channel's send meter is its level as it reaches the send.
    input(0)->setVuPostFader(0.4);
    input(0)->setAuxSendVuPost(0.8);
    for (MixerChModel* channel : { fx, lineIn }) {
        channel->setVuPostFaderL(0.4);
        channel->setAuxSendVuPostL(0.8);
    }
    player->setVuPostFaderL(0.4);
    player->setAuxSendVuPostL(0.6);

    // The meter values are read after being set above, so a level that a channel has scaled for
    // its send is compared as it stands.
    const struct
    {
        MixerChModel* row;
        QString label;
        double sendMeter;
    } tiles[] = {
        { input(0), QStringLiteral("CH 1"), input(0)->auxSendVuPost() },
        { fx, QStringLiteral("FX 1"), fx->auxSendVuPostL() },
        { lineIn, QStringLiteral("LINE IN"), lineIn->auxSendVuPostL() },
        { model->playerChannel(), QStringLiteral("PLAYER"), 0.6 },
    };
    const struct
    {
        bool auxSendMode;
        QObject* list;
        const char* colour;
        double marker;
        bool fxRightMeter;
    } cases[] = {
        { false, model.get(), "#33b5e5", 0.8, true },
        { true, auxSends.get(), "#f5a623", 0.3, false },
    };
    // The mode is off first and then on, so the second round also tests the swap from one list to
    // the other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.auxSendMode);
        model->setAuxSendMode(c.auxSendMode);
        settle();
        EXPECT_EQ(repeater()->property("model").value<QObject*>(), c.list);
        for (const auto& t : tiles) {
            SCOPED_TRACE(t.label.toStdString());
            ASSERT_NE(tileOf(t.row), nullptr);
            QQuickItem* marker = tilePart(t.row, "miniFader");
            auto* tile = tileOf(t.row)->property("tile").value<QQuickItem*>();
            EXPECT_EQ(tile->property("channelNumber").value<QObject*>()->property("text").toString(), t.label);
            EXPECT_EQ(marker->property("markerColor").value<QColor>().name(), QLatin1String(c.colour));
            EXPECT_DOUBLE_EQ(marker->property("value").toDouble(), c.marker);
            // The mark is centred on the fader's height, measured from the bottom.
            QQuickItem* shape = within(marker, "markerShape");
            // The y axis runs downwards: a value of 0.8 puts the centre at 20 percent of the
            // height from the top, 0.3 at 70 percent.
            EXPECT_NEAR(shape->y() + shape->height() / 2, (1 - c.marker) * marker->height(), 1e-6);
            // Keeps the comparison below from passing with 0 on both sides.
            ASSERT_GT(t.sendMeter, 0);
            EXPECT_DOUBLE_EQ(
                tilePart(t.row, "miniMeterL")->property("level").toDouble(), c.auxSendMode ? t.sendMeter : 0.4);
        }
        // In send mode the effect return shows one meter, so the right one is hidden.
        EXPECT_EQ(tilePart(fx, "miniMeterR")->isVisible(), c.fxRightMeter);
        // An effect return's tile shows its picture, as its strip does.
        auto* fxTile = tileOf(fx)->property("tile").value<QQuickItem*>();
        const QString picture = fx->property("imageSource").toString();
        // Without this check two empty picture addresses would compare as equal.
        EXPECT_FALSE(picture.isEmpty());
        EXPECT_EQ(
            fxTile->property("channelInfoImgSrc").value<QObject*>()->property("source").toUrl().toString(), picture);
    }

    // Offline the meters rest.
    model->setInOfflineMode(true);
    // The channels still hold their levels from above; the tiles show 0 because of the offline
    // mode.
    for (const auto& t : tiles)
        EXPECT_DOUBLE_EQ(tilePart(t.row, "miniMeterL")->property("level").toDouble(), 0) << t.label.toStdString();
}

TEST_F(MiniModeViewTest, MuteWritesTheSendInAuxSendModeAndTheChannelOtherwise)
{
    const struct
    {
        bool auxSendMode;
        QByteArray inputLine, playerLine;
    } cases[] = {
        { false, "SETD^i.0.mute^1", "SETD^p.0.mute^1" },
        { true, "SETD^i.0.aux.1.mute^1", "SETD^p.0.aux.1.mute^1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.auxSendMode);
        model->setAuxSendMode(c.auxSendMode);
        // Lets the view take up the other list before its buttons are looked up and clicked.
        settle();
        click(tilePart(input(0), "miniMute"));
        click(tilePart(model->playerChannel(), "miniMute"));
        const QList<QByteArray> mutes = linesWith(sent(), "mute^");
        // Looks for the line among the others instead of comparing the whole list, because a mute
        // on the player writes to both of its channels.
        EXPECT_TRUE(mutes.contains(c.inputLine)) << mutes.join(' ').constData();
        EXPECT_TRUE(mutes.contains(c.playerLine)) << mutes.join(' ').constData();
    }
}

TEST_F(MiniModeViewTest, AnEmptyChannelTakesNoRoom)
{
    QQuickItem* first = tileOf(input(0));
    QQuickItem* empty = tileOf(input(1));
    QQuickItem* third = tileOf(input(2));
    // The empty channel keeps its row and its tile; only the width and the visibility go.
    EXPECT_EQ(empty->width(), 0);
    EXPECT_FALSE(empty->isVisible());
    // A tile is 70 wide with 10 between tiles, so the third starts 80 after the first and the
    // empty one leaves no double gap.
    EXPECT_EQ(third->x(), first->x() + 70 + 10);

    place(1, InstrumentBase::Female, InstrumentBase::Vocal);
    settle();
    EXPECT_EQ(empty->width(), 70);
    // Filled, the middle tile takes its 70 and its own gap, which moves the third to 160. The
    // tiles found before are still the same items.
    EXPECT_EQ(third->x(), first->x() + 2 * (70 + 10));
}

TEST_F(MiniModeViewTest, ASetIsAsWideAsItsMemberTilesAndItsMargin)
{
    // Together with 0 and 2 from the setup this fills channels 0 to 6: three for the group, 4 and
    // 5 for the pair, and 3 and 6 left single.
    for (int i : { 1, 3, 4, 5, 6 })
        place(i, InstrumentBase::Female, InstrumentBase::Vocal);
    for (int i : { 0, 1, 2 })
        input(i)->setSelectedforGrouping(true);
    model->group(-1, false, false);
    model->pair(4, 5);
    settle();

    const struct
    {
        ChannelInfo::ChannelState state;
        int members;
    } sets[] = {
        { ChannelInfo::GroupMaster, 3 },
        { ChannelInfo::Paired, 2 },
    };
    for (const auto& s : sets) {
        SCOPED_TRACE(s.state);
        QQuickItem* set = nullptr;
        // A set is found by the state of its channel, as its row in the list is not known
        // beforehand.
        for (int row = 0; row < model->rowCount(); ++row) {
            auto* channel = qobject_cast<MixerChModel*>(
                model->index(row).data(model->roleNames().key("mixerChannel")).value<QObject*>());
            if (channel->channelState() == s.state)
                set = tileOf(channel);
        }
        ASSERT_NE(set, nullptr);
        // A margin of 5, the tiles at 70 and gaps of 5 between them: 5 + 210 + 10 = 225 for three
        // members, 5 + 140 + 5 = 150 for two.
        EXPECT_EQ(set->width(), 5 + s.members * 70 + (s.members - 1) * 5);
        EXPECT_EQ(within(set, "miniMembers")->childItems().size(), s.members + 1) << "tiles and their repeater";

        // The set's button mutes the set, a member's button the member alone.
        QObject* members = set->property("tile").value<QObject*>()->property("members").value<QObject*>();
        click(within(set, "miniSetMute"));
        EXPECT_TRUE(members->property("mute").toBool());
        QQuickItem* memberTile = within(set, "miniMembers")->childItems().first();
        auto* member = memberTile->property("channel").value<MixerChModel*>();
        ASSERT_NE(member, nullptr);
        // Read after the set's mute, which may already have changed the member; the click only has
        // to turn it the other way.
        const bool before = member->mute();
        // The set's mute redraws its tiles: the member's button is pressed
        // where the next frame shows it.
        settle();
        click(within(memberTile, "miniMute"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return member->mute() != before; }, 5000));
    }
}
