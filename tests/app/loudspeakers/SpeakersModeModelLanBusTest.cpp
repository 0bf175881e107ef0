#include "SpeakerSystemFixture.h"
#include "core/SystemFileWriter.h"

#include "mixer/AuxMasterModel.h"
#include "mixer/MasterAux.h"
#include "mixer/MixOutChannel.h"
#include "mixer/MixOutsModel.h"
#include "mixer/MixerModel.h"

using namespace QuillonAppTest;
using Vorp::QmlEnums;

namespace {

// The system model's LanBus slots, with the signals the device view follows
// recorded in one ordered list.
class SpeakersModeModelLanBusTest : public SpeakerSystemFixture
{
protected:
    void SetUp() override
    {
        SpeakerSystemFixture::SetUp();
        QObject::connect(&speakers, &Vorp::SpeakersModeModel::lanbusSpeakerValueChanged,
            [this](const QString& name, bool status, int port, const QString&, const QString& key) {
                events << QStringLiteral("lanbus %1 %2 %3 %4").arg(name).arg(status).arg(port).arg(key);
            });
        QObject::connect(&speakers, &Vorp::SpeakersModeModel::speakerValueChanged,
            [this](const QString& name, bool status, int port, const QString&, const QString& key) {
                events << QStringLiteral("speaker %1 %2 %3 %4").arg(name).arg(status).arg(port).arg(key);
            });
    }

    QStringList events;
};

} // namespace

TEST_F(SpeakersModeModelLanBusTest, AFoundLoudspeakerTakesItsPlaceAndALostOneReportsItselfGone)
{
    QObject stranger;
    speakers.onLanbusSvValuesChanged(&stranger);
    speakers.onLanbusSvValuesChanged(nullptr);
    EXPECT_TRUE(events.isEmpty());

    Speaker* speaker = found("KWD312");
    speaker->setLanBusXLR1(QStringLiteral("Wm16:3"));
    events.clear();
    speakers.onLanbusSvValuesChanged(speaker);
    const QString tail = speaker->name() + QStringLiteral(" %1 3 ") + speaker->keyString();
    EXPECT_EQ(
        events, QStringList({ QStringLiteral("lanbus ") + tail.arg(1), QStringLiteral("speaker ") + tail.arg(1) }));
    EXPECT_EQ(speaker->group(), int(QmlEnums::Monitor2));

    Speaker* plannedOne = planned(Speaker::KWD315, QmlEnums::Monitor1);
    plannedOne->setAuxPort(5);
    events.clear();
    speakers.onLanbusSvValuesChanged(plannedOne);
    EXPECT_EQ(
        events, QStringList({ QStringLiteral("speaker %1 0 5 %2").arg(plannedOne->name(), plannedOne->keyString()) }));
}

TEST_F(SpeakersModeModelLanBusTest, ARefreshGoesThroughTheFoundLoudspeakersInRowOrder)
{
    speakers.updateFromLanbus();
    EXPECT_TRUE(events.isEmpty());

    Speaker* first = found("KWD312");
    Speaker* second = found("KWD315SBW");
    first->setLanBusXLR1(QStringLiteral("Wm12:1"));
    second->setLanBusXLR1(QStringLiteral("Wm12:0"));
    events.clear();
    speakers.updateFromLanbus();
    EXPECT_EQ(events.filter(QStringLiteral("speaker ")),
        QStringList({ QStringLiteral("speaker %1 1 1 %2").arg(first->name(), first->keyString()),
            QStringLiteral("speaker %1 1 0 %2").arg(second->name(), second->keyString()) }));
    EXPECT_EQ(first->group(), int(QmlEnums::RightMain));
    EXPECT_EQ(second->group(), int(QmlEnums::LeftSubs));

    // Emptied LanBus inputs place nothing any more.
    speakers.clearAllLanbusSVs();
    EXPECT_TRUE(first->lanBusXLR1().isEmpty());
    EXPECT_TRUE(second->lanBusXLR1().isEmpty());
}

// A loudspeaker taking output 3 of a wm16 on its first input lands in the
// second monitor group and lights the second aux output of the device view.
TEST_F(SpeakersModeModelLanBusTest, ALoudspeakerOnAnAuxBusShowsOnItsAuxOutput)
{
    Vorp::SystemFileWriter mixerFiles;
    Vorp::MixerModel mixer { mixerFiles };
    Vorp::MasterAux auxes(&mixer, &speakers);
    Vorp::MixOutsModel mains(&mixer, &speakers);
    auxes.updateAuxes(QStringLiteral("wm16"));
    Speaker* speaker = found("KWD312");
    speaker->setLanBusXLR1(QStringLiteral("Wm16:3"));
    speakers.onLanbusSvValuesChanged(speaker);
    EXPECT_EQ(speaker->group(), int(QmlEnums::Monitor2));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(auxes.auxChannelAt(k)->speakerConnected(), k == 1) << k;
    EXPECT_EQ(auxes.auxChannelAt(1)->connectedSpeakerName(), speaker->name());
    for (int port : { 0, 1 })
        EXPECT_FALSE(mains.mixOutChannelAt(port)->speakerConnected()) << port;

    // On to the left main output: the aux output goes dark.
    speaker->setLanBusXLR1(QStringLiteral("Wm16:0"));
    speakers.updateFromLanbus();
    EXPECT_TRUE(mains.mixOutChannelAt(0)->speakerConnected());
    EXPECT_FALSE(auxes.auxChannelAt(1)->speakerConnected());
}

// Check Connections finding the output that feeds a placed loudspeaker is a
// change of the system, written with it, also when the loudspeaker already
// sits in that output's group; finding the output it already has, or hearing
// from a loudspeaker that is gone, is not.
TEST_F(SpeakersModeModelLanBusTest, AnOutputFoundMarksTheSystemChanged)
{
    Speaker* speaker = found("KWD312");
    speakers.dropFoundSpeaker(speaker, group(QmlEnums::Monitor3), 0);
    Speaker* gone = found("KWD315");
    speakers.dropFoundSpeaker(gone, group(QmlEnums::LeftMain), 0);
    speakers.lostSpeaker(gone);
    const struct
    {
        const char* heard;
        Speaker* from;
        bool changes;
        int port;
    } cases[] = {
        { "Wm16:4", speaker, true, 4 },
        { "Wm16:4", speaker, false, 4 },
        { "Wm16:1", gone, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heard << " from " << c.from->name().toStdString());
        c.from->setLanBusXLR1(QString::fromLatin1(c.heard));
        state.clearDirty();
        speakers.onLanbusSvValuesChanged(c.from);
        EXPECT_EQ(state.modelDirty(), c.changes);
        EXPECT_EQ(c.from->auxPort(), c.port);
        EXPECT_EQ(c.from->toVariant().toMap().value(QStringLiteral("auxPort")).toInt(), c.port);
    }
    EXPECT_EQ(speaker->group(), int(QmlEnums::Monitor3));
}
