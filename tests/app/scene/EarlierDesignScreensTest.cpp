/*
 * Loads QML components from the "Unplaced" import into a bare item and checks that they work
 * there. The parameterised half wraps a snippet of QML in a small scene and looks for its expected
 * texts. The other half places a real speaker model, selects it, shows the back panel flyout for
 * it and clicks the switches, comparing speaker properties and warning dialog after each step.
 * Both halves take the scene, the speaker models and the lookup helpers from SpeakerScreenFixture.
 */
#include "SceneInput.h"
#include "SpeakerScreenFixture.h"

#include <ostream>

using Vorp::QmlEnums;
using Vorp::SpeakerModel;

namespace {

// The scene's files of an earlier strip design, which no screen places:
// each loads, with stand-ins for its models, and shows its texts.
struct EarlierScreen
{
    // Becomes the last part of the test's name, so it has to be unique in the list and made of
    // letters and digits, as GoogleTest requires.
    const char* name;
    const char* qml;
    std::vector<const char*> texts;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EarlierScreen; otherwise failures would print the struct as raw bytes.
void PrintTo(const EarlierScreen& s, std::ostream* os)
{
    *os << s.name;
}

class EarlierDesignTest : public QuillonAppTest::SpeakerScreenFixture, public testing::WithParamInterface<EarlierScreen>
{
protected:
    // The qualified name is needed: a plain shownTexts would find this member itself and not the
    // free function.
    QStringList shownTexts() { return QuillonAppTest::shownTexts(qobject_cast<QQuickItem*>(window.scene().root())); }
};

TEST_P(EarlierDesignTest, LoadsAndShowsItsTexts)
{
    const EarlierScreen& s = GetParam();
    // The snippet is pasted in as the child of a 900 by 700 item, so it must be complete QML, but
    // needs no import for the components themselves.
    ASSERT_NE(load(QByteArray("import \"Unplaced\"\nItem { width: 900; height: 700\n") + s.qml + "\n}"), nullptr);
    const QStringList texts = shownTexts();
    // contains() compares whole strings, so "AUX 1" is not satisfied by a longer label. An entry
    // without texts, such as "Markers", tests the loading alone.
    for (const char* expected : s.texts)
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected)))
            << expected << " not in " << texts.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, EarlierDesignTest,
    testing::Values(EarlierScreen { "SpeakerMasterSubs",
                        "SpeakerMaster { channelType: QmlEnums.Subs; width: 157; height: 600 }", { "SUBS", "PRESET" } },
        EarlierScreen { "SpeakerMasterSystem", "SpeakerMaster { width: 157; height: 600 }", { "SYSTEM" } },
        EarlierScreen { "Flyout", "SpeakerBackPanelFlyout { }",
            { "TUNING", "NORMAL", "BOOST", "MIX", "TRUE", "50/50", "FRONT LED", "SUB FILTER" } },
        EarlierScreen { "Switch", "BackPanelToggleSwitch { title: 'HI PASS'; offText: 'OFF'; onText: 'ON' }",
            { "HI PASS", "OFF", "ON" } },
        EarlierScreen { "Markers", "Item { width: 50; height: 50; SpeakerIcon { } VKTIcon { } }", {} },
        EarlierScreen { "AuxPair",
            "AuxChannelPair { height: 500\n"
            "  leftAux: QtObject { property int auxIndex: 0; property bool mute: false\n"
            "    property bool speakerConnected: true; property string connectedSpeakerName: 'Wedge' }\n"
            "  rightAux: QtObject { property int auxIndex: 1; property bool mute: true\n"
            "    property bool speakerConnected: false; property string connectedSpeakerName: '' } }",
            { "AUX 1", "AUX 2", "Wedge", "LINK" } },
        EarlierScreen { "Feedback", "ZVFPanel { }",
            { "BYPASS", "MODE", "FIXED", "LIVE", "LOCK", "SENSITIVITY", "CLEAR FIXED", "CLEAR ALL", "CLEAR LIVE" } },
        EarlierScreen { "Input",
            "InputPanel { channel: QtObject { property real inputGain: 0.5; property string inputGaininDb: '24 dB'\n"
            "  property bool hiZ: true; property bool phantom: false; property bool invert: false } }",
            { "24 dB", "HI Z", "48V" } },
        EarlierScreen { "PanLeft", "PanPanel { channel: QtObject { property real pan: 0.25 } }", { "LEFT 50" } },
        EarlierScreen { "PanRight", "PanPanel { channel: QtObject { property real pan: 0.9 } }", { "RIGHT 80" } },
        EarlierScreen { "Dynamics",
            "DynamicsButton { dynModel: QtObject { property bool gated: true; property real gainReduction: 0.4 } }",
            { "DYNAMICS" } },
        EarlierScreen { "PrePost", "Column { PrePostSwitch { } PrePostSwitch { isPost: true } }", { "PRE", "POST" } },
        EarlierScreen {
            "InputGain", "Item { width: 120; height: 500; InputSignalGainControl { } }", { "MIC", "LINE" } }),
    [](const testing::TestParamInfo<EarlierScreen>& info) { return info.param.name; });

class FlyoutTest : public QuillonAppTest::SpeakerScreenFixture
{
protected:
    // The speaker is placed and selected before loading, so the flyout finds its speaker as it is
    // created. ASSERT macros cannot be used in a constructor, which is why a test checks the
    // pointer instead.
    FlyoutTest()
    {
        speaker = placed(SpeakerModel::KWD312, QmlEnums::LeftMain);
        model().setEditSpeakers(false);
        model().setSelectedSpeaker(speaker);
        load("import \"Unplaced\"\nItem { width: 900; height: 700; SpeakerBackPanelFlyout { anchors.fill: parent } }");
    }

    // Clicks the box inside the named switch, so the value travels the same way as with a user's
    // click instead of being set on the model.
    void clickSwitch(const char* name) { click(item(object(name), "switchBox")); }

    SpeakerModel* speaker = nullptr;
};

// 50/50 may raise the gain a lot: it is asked for first; back to TRUE is not.
TEST_F(FlyoutTest, FiftyFiftyAsksFirst)
{
    ASSERT_NE(speaker, nullptr);
    // A mix value of false is the TRUE position and true is 50/50, so the first click asks for
    // 50/50.
    speaker->setMix(false);
    QObject* warning = object("mixWarning");
    clickSwitch("flyoutMix");
    EXPECT_TRUE(warning->property("visible").toBool());
    EXPECT_FALSE(speaker->mix());
    EXPECT_TRUE(text(warning).contains(QStringLiteral("Switching to 50/50 mode may significantly increase the gain.")));

    // Closing without OK counts as a refusal, and the speaker keeps its setting. The next click
    // has to ask again.
    QMetaObject::invokeMethod(warning, "close");
    EXPECT_FALSE(speaker->mix());
    clickSwitch("flyoutMix");
    click(warning->property("okButton").value<QQuickItem*>());
    EXPECT_TRUE(speaker->mix());

    clickSwitch("flyoutMix");
    EXPECT_FALSE(speaker->mix());
    EXPECT_FALSE(warning->property("visible").toBool());
}

TEST_F(FlyoutTest, TuningTextsOfFullRangeAndSubFilterInverse)
{
    // A KWD312 tunes between main and monitor.
    EXPECT_EQ(item("flyoutTuning")->property("offText").toString(), QStringLiteral("MAIN"));
    EXPECT_EQ(item("flyoutTuning")->property("onText").toString(), QStringLiteral("MONITOR"));
    // The polarity switch exists in the flyout but stays hidden for this speaker.
    EXPECT_FALSE(item("flyoutPolarity")->isVisible());

    // The switch shows the opposite of the property: with the bypass off the filter is on, so the
    // switch is checked, and clicking it off sets the bypass to true.
    speaker->setCrossoverBypass(false);
    EXPECT_TRUE(item("flyoutSubFilter")->property("checked").toBool());
    clickSwitch("flyoutSubFilter");
    EXPECT_TRUE(speaker->crossoverBypass());
}

} // namespace
