#include "OfflineStripFixture.h"

#include "mixer/AuxMasterModel.h"
#include "mixer/ChorusFxModel.h"
#include "mixer/DelayFxModel.h"
#include "mixer/FxModel.h"
#include "mixer/GlobalFXModel.h"
#include "mixer/LineInChannel.h"
#include "mixer/MasterChModel.h"
#include "mixer/MediaPlayer.h"
#include "mixer/MixerChModel.h"
#include "mixer/PairModel.h"
#include "mixer/ReverbFxModel.h"
#include "mixer/RoomFxModel.h"
#include "mixer/ViewGroupModel.h"
#include "mixerlink/MixerValueTable.h"

#include <QtCore/QMetaProperty>
#include <QtCore/QSet>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Vorp;

namespace {

using ModelDefaultsTest = MixerChannelsTest::OfflineStripFixture;

const MixerValueDescription* describedProperty(const char* name)
{
    for (const MixerValueDescription& value : MixerValueTable::all())
        if (value.property != nullptr && qstrcmp(value.property, name) == 0)
            return &value;
    return nullptr;
}

} // namespace

// A model made fresh holds, in every property the value table describes, the
// table's initial value: a new system starts where the table says.
TEST_F(ModelDefaultsTest, AFreshModelHoldsTheTablesInitialValueInEveryDescribedProperty)
{
    std::vector<std::unique_ptr<QObject>> made;
    made.push_back(std::make_unique<MixerChModel>(&model));
    made.push_back(std::make_unique<LineInChannel>(&model));
    made.push_back(std::make_unique<AuxMasterModel>(&model));
    made.push_back(std::make_unique<GlobalFXModel>(&model));
    made.push_back(std::make_unique<MasterChModel>());
    made.push_back(std::make_unique<MediaPlayer>());
    made.push_back(std::make_unique<ViewGroupModel>(&model, nullptr));
    made.push_back(std::make_unique<PairModel>(&model));
    made.push_back(std::make_unique<ReverbFxModel>(&model));
    made.push_back(std::make_unique<DelayFxModel>(&model));
    made.push_back(std::make_unique<ChorusFxModel>(&model));
    made.push_back(std::make_unique<RoomFxModel>(&model));
    made.push_back(std::make_unique<FxModel>(&model, MixerEffect::Delay));
    std::vector<const QObject*> models = { &model };
    for (const auto& one : made)
        models.push_back(one.get());

    QSet<QByteArray> compared;
    for (const QObject* one : models) {
        const QMetaObject* meta = one->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            const MixerValueDescription* described = describedProperty(property.name());
            // A text's initial value is no number: an empty name, or the
            // words a strip shows for none.
            if (described == nullptr || described->kind == MixerValueKind::Text)
                continue;
            const QVariant held = property.read(one);
            ASSERT_TRUE(held.canConvert<double>()) << meta->className() << "::" << property.name();
            EXPECT_EQ(held.toDouble(), described->initial) << meta->className() << "::" << property.name();
            compared.insert(property.name());
        }
    }
    // Among them a pair's balance and a channel's pan, the dynamics and the
    // gate of a channel, and an effect's parameters.
    EXPECT_TRUE(compared.contains("pan"));
    EXPECT_TRUE(compared.contains("dynRatio"));
    EXPECT_TRUE(compared.contains("gateHold"));
    EXPECT_TRUE(compared.contains("delayBPM"));
}

// A reset of a strip's equaliser and dynamics sends each value the table's
// factory value for its path, every value of them: a wm24 input whose mixer
// reported other values for all.
TEST_F(ModelDefaultsTest, AResetSendsTheTablesFactoryValueForEveryPath)
{
    model.setWmModelString(QStringLiteral("wm24"));
    auto* channel = new MixerChModel(&model);
    channel->setChannelIndex(3);
    const double other = 0.2;
    for (int band = 0; band <= ChModel::lowPassBand; ++band) {
        channel->setEqFreq(band, other, true);
        channel->setEqGain(band, other, true);
        channel->setEqQ(band, other, true);
    }
    channel->setEqBypass(true, true);
    for (auto set : { &ChModel::setDynThreshold, &ChModel::setDynRatio, &ChModel::setDynAttack, &ChModel::setDynRelease,
             &ChModel::setDynGain, &ChModel::setGateThreshold, &ChModel::setGateDepth, &ChModel::setGateAttack,
             &ChModel::setGateRelease, &ChModel::setGateHold })
        (channel->*set)(other, true, false);
    channel->setDynSoftKnee(true, true);
    channel->setGateBypass(true, true);
    sent();

    channel->resetEq();
    channel->resetDynamics();
    QSet<QByteArray> paths;
    for (const QByteArray& line : sent()) {
        const QList<QByteArray> fields = line.split('^');
        ASSERT_EQ(fields.size(), 3) << line.constData();
        paths.insert(fields.at(1));
        EXPECT_NEAR(fields.at(2).toDouble(), MixerValueTable::factory(fields.at(1).toStdString()), 1e-5)
            << line.constData();
    }
    // Six band frequencies, four gains and Qs, the bypass; six values each
    // of the dynamics and the gate.
    EXPECT_EQ(paths.size(), 6 + 4 + 4 + 1 + 6 + 6);
}
