/*
 * A simulated wm24 mixer is given setting lines and one meter frame, and a single connection
 * carries them through the link into the root model, the aux list and the media player. The test
 * then compares each model's settings with the lines sent and its meters with bytes of the same
 * frame. The byte offsets are chained, so a wrong size in one block shifts the expectations of the
 * blocks after it.
 */
#include "MixerRootFixture.h"

#include "mixer/AuxMasterModel.h"
#include "mixer/ChorusFxModel.h"
#include "mixer/DelayFxModel.h"
#include "mixer/GlobalFXModel.h"
#include "mixer/LineInChannel.h"
#include "mixer/MasterAux.h"
#include "mixer/MasterChModel.h"
#include "mixer/MediaPlayer.h"
#include "mixer/ReverbFxModel.h"
#include "mixer/RoomFxModel.h"

using namespace Vorp;
using namespace MixerChannelsTest;

namespace {

constexpr double k = 0.004167508166392142;

// Where the blocks of a Wm24 frame start: the header, 20 inputs and 2 player
// sides of six bytes, then 4 returns and 8 aux of seven, 2 masters of five.
constexpr int playerAt = 8 + 20 * 6;
constexpr int fxAt = playerAt + 2 * 6;
constexpr int auxAt = fxAt + 4 * 7;
constexpr int masterAt = auxAt + 8 * 7;
// With these sizes the player starts at byte 128, the returns at 140, the aux at 168, the masters
// at 224 and the line inputs at 234.
constexpr int lineAt = masterAt + 2 * 5;

class MixerOutputEndToEndTest : public MixerRootFixture
{
protected:
    void SetUp() override
    {
        MixerRootFixture::SetUp();
        auxes = std::make_unique<MasterAux>(model.get(), nullptr);
        player = std::make_unique<MediaPlayer>();
    }

    void TearDown() override
    {
        // Both go before the base class destroys the root model, since auxes was built on a plain
        // pointer to it.
        player.reset();
        auxes.reset();
        MixerRootFixture::TearDown();
    }

    // A char may be signed: without the cast a byte of 200 could read as -56 and give a negative
    // level.
    double level(int offset) const { return static_cast<quint8>(frame.at(offset)) * k; }

    QByteArray frame = SimMixer::SimulatedMixer::wm24MeterFrame(3);
    std::unique_ptr<MasterAux> auxes;
    std::unique_ptr<MediaPlayer> player;
};

} // namespace

TEST_F(MixerOutputEndToEndTest, TheMixersEffectsLevelsAndMetersReachEveryOutputModel)
{
    mixer.setLinesAfterModel({ "SETD^f.0.fxtype^0", "SETD^f.1.fxtype^1", "SETD^f.2.fxtype^2", "SETD^f.3.fxtype^3",
        "SETD^f.1.bpm^96", "SETD^a.5.mix^0.3", "SETD^a.2.mute^1", "SETD^m.mix^0.7", "SETD^mgmask^8388608",
        "SETD^p.0.mix^0.6", "SETD^l.1.mix^0.4", "SETS^f.3.name^Plate", "VU2^" + frame.toBase64() });
    connectTo(QStringLiteral("wm24"));
    // The frame is the last line queued, so a nonzero player meter means the settings before it
    // have arrived too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->vuPostFaderR() > 0 && model->fxModel4() != nullptr; }));

    EXPECT_NE(qobject_cast<ReverbFxModel*>(model->fxModel1()), nullptr);
    auto* delay = qobject_cast<DelayFxModel*>(model->fxModel2());
    ASSERT_NE(delay, nullptr);
    EXPECT_NE(qobject_cast<ChorusFxModel*>(model->fxModel3()), nullptr);
    EXPECT_EQ(model->fxModel4()->name(), QStringLiteral("Room"));
    EXPECT_EQ(delay->delayBPM(), 96);
    for (int j = 0; j < 4; ++j) {
        GlobalFXModel* r = model->fxChannelAt(j);
        EXPECT_EQ(r->fxType(), j) << j;
        // For j = 2 the left level is byte 140 + 14 = 154 and the right one byte 157.
        EXPECT_DOUBLE_EQ(r->vuPostL(), level(fxAt + 7 * j)) << j;
        EXPECT_DOUBLE_EQ(r->vuPostFaderR(), level(fxAt + 7 * j + 3)) << j;
    }
    EXPECT_EQ(model->fxChannelAt(1)->delayBPM(), 96);
    EXPECT_EQ(model->fxChannelAt(3)->userName(), QStringLiteral("Plate"));

    for (int j = 0; j < 8; ++j)
        EXPECT_DOUBLE_EQ(auxes->auxChannelAt(j)->vuPostFader(), level(auxAt + 7 * j + 1)) << j;
    EXPECT_EQ(auxes->auxChannelAt(5)->gain(), 0.3);
    EXPECT_TRUE(auxes->auxChannelAt(2)->mute());
    EXPECT_EQ(auxes->rowCount(), 8);

    MasterChModel* master = model->masterChModel();
    EXPECT_EQ(master->gain(), 0.7);
    // No line sends a mute for the master: its mute follows from mgmask, where 8388608 is bit 23
    // alone.
    EXPECT_TRUE(master->mute());
    EXPECT_DOUBLE_EQ(master->vuPostL(), level(masterAt));
    EXPECT_DOUBLE_EQ(master->vuPostR(), level(masterAt + 5));

    EXPECT_EQ(player->gain(), 0.6);
    EXPECT_DOUBLE_EQ(player->vuPostFaderL(), level(playerAt + 2));
    EXPECT_DOUBLE_EQ(player->vuPostFaderR(), level(playerAt + 6 + 2));

    LineInChannel* lineIn = model->lineInChannel();
    EXPECT_EQ(lineIn->gain(), 0.4);
    EXPECT_DOUBLE_EQ(lineIn->vuPostL(), level(lineAt + 1));
    EXPECT_DOUBLE_EQ(lineIn->vuPostR(), level(lineAt + 6 + 1));
}
