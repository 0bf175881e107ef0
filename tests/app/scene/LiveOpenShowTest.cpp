// A show reopened beside its loudspeaker, through the screens: the "Open
// Show" question on the loudspeaker page, answered by clicking, and the
// unit's power cut while the show runs.
#include "LiveWindowTest.h"

#include "core/QmlEnums.h"
#include "loudspeakers/GroupModel.h"
#include "shell/ApplicationState.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// The program's Qt leak checks are defined once, in LanBusEndToEndTest.cpp.

namespace {

using QuillonAppTest::centreOf;
using QuillonAppTest::visible;
using QuillonAppTest::waitUntil;
using Vorp::QmlEnums;
using Vorp::SpeakerModel;

class LiveOpenShowTest : public QuillonAppTest::LiveWindowTest
{
protected:
    void SetUpOnLan() override { startWindow(); }

    void press(QObject* prompt, const char* button)
    {
        QuillonAppTest::click(quickWindow(), centreOf(prompt->findChild<QQuickItem*>(QString::fromLatin1(button))));
    }
};

} // namespace

// The show opens on the mixer page, the loudspeaker found meanwhile; the
// loudspeaker page, made when the user first opens it, asks "Open Show".
// AUTOMATCH, then OK: the saved place takes the unit, and the unit the
// show's settings. The unit then loses power and comes back at its
// defaults: it gets the show's settings again with no question, and the
// place shows them throughout.
TEST_F(LiveOpenShowTest, TheLoudspeakerPageAsksAndTheAnswerOutlivesAPowerCut)
{
    objects().applicationState().setInMixerMode(true);
    ASSERT_NE(window->load(), nullptr);
    quickWindow()->setGeometry(0, 0, 1366, 768);
    quickWindow()->showNormal();
    if (QObject* lobby = window->find("lobbyOverlay"))
        QMetaObject::invokeMethod(lobby, "close");

    SpeakerModel* product = nullptr;
    for (SpeakerModel* entry : speakers().speakerProducts()->deviceList())
        if (entry->modelName() == QLatin1String("KWD312"))
            product = entry;
    ASSERT_NE(product, nullptr);
    SpeakerModel* place = speakers().newDesignModeSpeaker(product, speakers().groupOfType(QmlEnums::LeftMain), -1);
    ASSERT_NE(place, nullptr);
    place->setKey(QUuid(QString::fromLatin1(speakerGuid)));
    place->setDelayBypass(false);
    place->setTuning(true);
    place->setGain(0.43);
    QTemporaryDir folder;
    speakers().saveSystemData(folder.path());
    speakers().loadSystemData(folder.path());
    place = speakers().groupOfType(QmlEnums::LeftMain)->groupDeviceAt(0);
    ASSERT_NE(place, nullptr);

    const std::vector<std::pair<std::string, std::string>> held
        = { { "/Node/Delay/Bypass", "\\\\Node\\Delay\\SV\\Bypass" },
              { "/Node/Back Panel/Tuning", "\\\\Node\\Back Panel\\SV\\Tuning" },
              { "/Node/Output Gain/Channel_1_Gain", "\\\\Node\\Output Gain\\SV\\Channel_1_Gain" } };
    std::vector<std::string> texts;
    for (const auto& entry : held)
        texts.push_back(place->deviceSV(entry.second)->valueString().toStdString());
    const auto unitHoldsTheShow = [&] {
        for (std::size_t i = 0; i < held.size(); ++i)
            if (speaker->GetValue(held[i].first) != texts[i])
                return false;
        return true;
    };
    const auto placeShowsTheShow = [&] {
        for (std::size_t i = 0; i < held.size(); ++i)
            if (place->deviceSV(held[i].second)->valueString().toStdString() != texts[i])
                return false;
        return true;
    };

    startSpeaker();
    (*application)->StartNetworking(0);
    ASSERT_TRUE(waitUntil([&] {
        const SpeakerModel* found = speakers().foundSpeakers()->deviceAt(0);
        return found && objects().locator()->connectionHandle(found->device()).IsValid();
    })) << "never found";
    EXPECT_NE(speakers().foundSpeakers()->deviceAt(0), place);
    EXPECT_TRUE(speakers().canAutomatch());
    EXPECT_FALSE(speaker->GetValue(held[0].first) == texts[0]) << "the unit stands at the show's settings already";

    objects().applicationState().setInMixerMode(false);
    QObject* question = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (question = window->find("pushpull1")) != nullptr && visible(question); }))
        << "no Open Show on the loudspeaker page";
    settle();
    press(question, "automatchButton");
    QObject* confirmation = window->find("pushpullmultiple");
    ASSERT_TRUE(waitUntil([&] { return visible(confirmation); }));
    settle();
    press(confirmation, "okButton");
    ASSERT_TRUE(waitUntil([&] { return !visible(confirmation); }));
    EXPECT_EQ(speakers().foundSpeakers()->deviceAt(0), place);
    EXPECT_TRUE(waitUntil(unitHoldsTheShow)) << "the show's settings never reached the unit";
    EXPECT_TRUE(placeShowsTheShow());

    speaker->Stop();
    ASSERT_TRUE(waitUntil([&] { return !place->isNodeOnline(); }));
    startSpeaker();
    ASSERT_TRUE(waitUntil([&] { return place->isNodeOnline(); })) << "never back";
    EXPECT_TRUE(waitUntil(unitHoldsTheShow)) << "the unit kept its defaults";
    EXPECT_TRUE(placeShowsTheShow());
    EXPECT_FALSE(visible(question));
}
