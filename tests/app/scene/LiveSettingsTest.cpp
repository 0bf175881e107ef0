// The loudspeaker settings panel over a loudspeaker on the network, the main
// window at the size the screens are laid out for.
#include "LiveWindowTest.h"

#include "core/QmlEnums.h"

#include <gtest/gtest.h>

#include <string>

// The program's Qt leak checks are defined once, in LanBusEndToEndTest.cpp.

namespace {

using QuillonAppTest::findItem;
using QuillonAppTest::waitUntil;
using Vorp::QmlEnums;

class LiveSettingsTest : public QuillonAppTest::LiveWindowTest
{
protected:
    void SetUpOnLan() override
    {
        startWindow();
        startSpeaker();
    }
};

} // namespace

// SETTINGS shows the input gains the loudspeaker's knobs stand at, in dB, as
// they turn, beside the input meters.
TEST_F(LiveSettingsTest, InputsShowTheGainsTheLoudspeakerReports)
{
    Vorp::SpeakerModel* found = placedSpeaker(QmlEnums::LeftMain);
    ASSERT_NE(found, nullptr) << "the loudspeaker was never found";
    QQuickItem* panel = openFromStrip("leftMain", "settingBtn", "settingsPanel");
    ASSERT_NE(panel, nullptr);
    QQuickItem* input1 = findItem(panel, "inputGainControlLeft");
    QQuickItem* input2 = findItem(panel, "inputGainControlRight");
    const auto shown = [&](QQuickItem* input) { return findItem(input, "dbText")->property("text").toString(); };
    // The simulated loudspeaker's knobs stand at -6 dB.
    EXPECT_TRUE(waitUntil([&] { return shown(input1) == QStringLiteral("-6.0 dB"); })) << shown(input1).toStdString();
    EXPECT_EQ(shown(input2), QStringLiteral("-6.0 dB"));
    EXPECT_TRUE(waitUntil([&] { return found->in1Meter() > 0 && found->in2Meter() > 0; }));

    const struct
    {
        const char* knob;
        const char* value;
        const char* input1;
        const char* input2;
    } turns[] = {
        { "XLR1InputGain", "-20dB", "-20.0 dB", "-6.0 dB" },
        { "XLR2RCAInputGain", "-0.3dB", "-20.0 dB", "-0.5 dB" },
        { "XLR2RCAInputGain", "0dB", "-20.0 dB", "0.0 dB" },
        { "XLR1InputGain", "-inf", "-120.0 dB", "0.0 dB" },
        { "XLR1InputGain", "-47.8dB", "-48.0 dB", "0.0 dB" },
    };
    for (const auto& turn : turns) {
        SCOPED_TRACE(std::string(turn.knob) + " " + turn.value);
        ASSERT_TRUE(speaker->SetOwnValue(std::string("/Node/Back Panel/") + turn.knob, turn.value));
        EXPECT_TRUE(waitUntil([&] {
            return shown(input1) == QLatin1String(turn.input1) && shown(input2) == QLatin1String(turn.input2);
        })) << shown(input1).toStdString()
            << " and " << shown(input2).toStdString();
    }
}
