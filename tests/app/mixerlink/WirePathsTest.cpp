#include "RootModelLinkFixture.h"
#include "WirePathGrammar.h"

#include "equaliser/PEQCurvePlotter.h"
#include "equaliser/PEQGraphItem.h"
#include "mixer/GlobalFXModel.h"
#include "mixer/LineInChannel.h"
#include "mixer/MasterChModel.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"
#include "mixerlink/MixerPaths.h"
#include "mixerlink/MixerValueTable.h"
#include "presets/PresetCh.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Vorp;
using namespace MixerLinkTest;

namespace {

// A whole evening's work on a live mixer of each model, through the models
// as the screens drive them, and every setting line that reached the mixer
// checked against the protocol's grammar.
class WirePathsTest : public RootModelLinkFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    // Closed by a marker on the first strip, which every model has.
    QList<QByteArray> sentSoFar() { return sent(0); }

    // A high- or low-pass corner dragged across the graph, wired as the
    // equaliser panel wires the graph to the strip.
    void dragCorner(MixerChModel* channel, int band, PEQGraphItem::FilterType type)
    {
        PEQCurvePlotter plotter { nullptr, 10 };
        plotter.setBoundRectangle(QRectF(0, 0, 750, 350));
        plotter.initBands(band + 1);
        plotter.onValueChanged(band, QStringLiteral("type"), type, true);
        plotter.setCoalescingInterval(0);
        QObject::connect(&plotter, &PEQCurvePlotter::newFrequency, channel,
            [channel, band](double value) { channel->setEqFreq(band, value); });
        QObject::connect(&plotter, &PEQCurvePlotter::newGain, channel,
            [channel, band](double value) { channel->setEqGain(band, value); });
        for (int x = 40; x < 750; x += 90) {
            plotter.moveControlPoint(band, x, 60 + x / 10);
            QCoreApplication::processEvents();
        }
    }
};

} // namespace

TEST_P(WirePathsTest, AnEveningSendsOnlyPathsOfTheProtocol)
{
    const QByteArray word = GetParam();
    connectTo(QString::fromLatin1(word));
    const int inputs = model->numInputs();
    const int aux = model->numAux();

    // Instruments on the first inputs, a name, faders, sends.
    for (int i = 1; i < 6; ++i)
        model->addInstrumentAtChannelSlot(i, InstrumentBase::Male, InstrumentBase::Vocal);
    MixerChModel* lead = input(1);
    lead->setUserName(QStringLiteral("Lead"));
    lead->setGain(0.7);
    lead->setPan(0.3);
    lead->setMute(true);
    lead->setSolo(true);
    lead->setInputGain(0.4);
    lead->setPhantom(true);
    for (int k = 0; k < aux; ++k) {
        lead->setAuxSendGain(k, 0.5);
        lead->setAuxSendMute(k, true);
        lead->setAuxSendPrePost(k, true);
    }
    lead->setFxReverb(0.4);
    lead->setFxDelayMute(true);
    lead->setFxChorus(0.2);
    lead->setFxRoom(0.3);

    // The equaliser: every band as the sliders set it, the filters dragged
    // on the graph, the de-esser.
    for (int band = 0; band < 6; ++band) {
        lead->setEqFreq(band, 0.2 + band / 20.0);
        lead->setEqGain(band, 0.6);
        lead->setEqQ(band, 0.4);
    }
    dragCorner(lead, ChModel::highPassBand, PEQGraphItem::HighPass2);
    dragCorner(lead, ChModel::lowPassBand, PEQGraphItem::LowPass2);
    lead->setEqBypass(true);
    lead->setDSEnabled(true);
    lead->setDSFreq(0.5);
    lead->setDSThreshold(0.3);
    lead->setDSRatio(0.2);

    // Dynamics and gate.
    lead->setDynBypass(true);
    lead->setDynThreshold(0.4);
    lead->setDynRatio(0.5);
    lead->setDynAttack(0.2);
    lead->setDynRelease(0.3);
    lead->setDynGain(0.6);
    lead->setDynSoftKnee(true);
    lead->setGateBypass(true);
    lead->setGateThreshold(0.2);
    lead->setGateAttack(0.1);
    lead->setGateHold(0.35);
    lead->setGateRelease(0.4);
    lead->setGateDepth(0.5);

    // A channel preset recalled from the mixer.
    ASSERT_NE(input(2)->channelPreset(), nullptr);
    input(2)->channelPreset()->loadPreset(QStringLiteral("Kick Drum"));

    // Effect returns, the line input, the master.
    // The returns the model's strips show: three on a wm12.
    for (GlobalFXModel* fx : model->fxChannels().mid(0, word == "wm12" ? 3 : 4)) {
        fx->setGain(0.6);
        fx->setMute(true);
        fx->setUserName(QStringLiteral("Verb"));
        fx->setReverbTime(0.4);
        fx->setDelayFback(0.3);
        fx->setChorusDetune(0.2);
        fx->setRoomHF(0.5);
    }
    model->lineInChannel()->setGain(0.5);
    model->lineInChannel()->setPan(0.7);
    model->masterChModel()->setGain(0.8);

    // A group, a pair, and both undone.
    model->group(3, 4);
    model->pair(inputs - 2, inputs - 1);
    model->unGroup(3);
    model->unPair(input(inputs - 2)->getPairId());

    QList<QByteArray> evening = sentSoFar();

    // The mixer drops out and is back, holding names of its own on inputs
    // the show leaves empty, and the user takes its state (Receive).
    const QByteArray spare = QByteArray::number(inputs - 3);
    mixer.setParameter("SETS", "i." + spare + ".name", "Spare");
    mixer.setParameter("SETS", "i." + spare + ".instrument", "");
    mixer.closeConnections();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->inOfflineMode(); }));
    fire(QStringLiteral("reconnect delay"));
    fire(QStringLiteral("handshake delay"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->inOfflineMode() && !model->isDisconnected(); }));
    model->appendCommand("INIT");
    ASSERT_TRUE(QTest::qWaitFor([&] { return input(inputs - 3)->userName() == QStringLiteral("Spare"); }));
    const QList<QByteArray> reconnect = sentSoFar();
    for (const QByteArray& line : reconnect)
        EXPECT_FALSE(line.startsWith("SETS^i.") && line.contains(".name^")) << line.constData();
    evening += reconnect;

    const WirePathGrammar grammar(word);
    int settingLines = 0;
    for (const QByteArray& line : evening) {
        const bool setting = line.startsWith("SETD^") || line.startsWith("SETS^");
        settingLines += setting;
        const QString fault = grammar.fault(line);
        EXPECT_TRUE(fault.isEmpty()) << line.constData() << ": " << fault.toStdString();
        // Each value sent is described: the checks know its kind and range.
        const QByteArray path = line.split('^').value(1);
        const QByteArray lineWord = path.mid(path.lastIndexOf('.') + 1);
        if (setting) {
            EXPECT_NE(MixerValueTable::forWord(std::string_view(lineWord.constData(), lineWord.size())), nullptr)
                << "no description of the word of " << line.constData();
        }
    }
    // The evening reached the mixer at all.
    EXPECT_GT(settingLines, 100);
    // The dragged corners moved.
    for (const QByteArray corner : { "SETD^i.1.eq.hpf.freq^", "SETD^i.1.eq.lpf.freq^" })
        EXPECT_GT(
            std::count_if(evening.begin(), evening.end(), [&](const QByteArray& l) { return l.startsWith(corner); }), 2)
            << corner.constData();
}

INSTANTIATE_TEST_SUITE_P(EachModel, WirePathsTest, ::testing::Values("wm12", "wm16", "wm24"));

// The grammar itself: the faults it must catch, and lines it must take.
TEST(WirePathGrammarTest, TellsPathsOfTheProtocolFromOthers)
{
    const struct
    {
        const char* word;
        QByteArray line;
        bool sound;
    } cases[] = {
        { "wm16", "SETD^i.0.eq.hpf.freq^0.3", true },
        { "wm16", "SETD^i.0.eq.hpf.gain^0.6", false },
        { "wm16", "SETD^i.0.eq.lpf.q^0.6", false },
        { "wm16", "SETD^i.0.eq.b5.gain^0.6", false },
        { "wm16", "SETD^i.11.mix^0.5", true },
        { "wm16", "SETD^i.12.mix^0.5", false },
        { "wm12", "SETD^i.2.aux.1.value^0.5", true },
        { "wm12", "SETD^i.2.aux.2.value^0.5", false },
        { "wm12", "SETD^f.3.par1^0.5", false },
        { "wm24", "SETD^f.3.par1^0.5", true },
        { "wm24", "SETS^i.3.name^Lead", true },
        { "wm24", "SETD^i.3.name^Lead", false },
        { "wm24", "SETS^i.3.mix^0.5", false },
        { "wm24", "SETS^i.3.instrument^", true },
        { "wm24", "SETD^hw.19.gain^0.5", true },
        { "wm24", "SETD^m.mix^0.5", true },
        { "wm24", "SETD^mgmask^8", true },
        { "wm24", "SETD^settings.lanbus^1", true },
        { "wm24", "SETD^a.7.eq.peak.30^0.5", true },
        { "wm24", "SETD^a.8.mix^0.5", false },
        { "wm24", "SETD^i.3.dyn.outgain^0.5", true },
        { "wm24", "SETD^i.3.gate.threshold^0.5", false },
        { "wm24", "SETD^i.3.mix^0.5^x", false },
        { "wm24", "PRESETLIST^ch", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WirePathGrammar(c.word).fault(c.line).isEmpty(), c.sound) << c.word << " " << c.line.constData();
}

// A show saved beside a mixer of each model, then opened beside it (which
// sends it) and sent: every setting line is one of the protocol's, with the
// strips the model has.
TEST_P(WirePathsTest, AnOpenAndASendSendOnlyPathsOfTheProtocol)
{
    const QByteArray word = GetParam();
    const QString show = folder.path() + QStringLiteral("/MySystems/Show");
    ASSERT_TRUE(QDir().mkpath(show));
    connectTo(QString::fromLatin1(word));
    model->setFinishSendingInterval(0);
    model->finishLoading(show, MixerModel::wmModelFromString(QString::fromLatin1(word)));
    for (int i = 1; i < 4; ++i)
        model->addInstrumentAtChannelSlot(i, InstrumentBase::Male, InstrumentBase::Vocal);
    input(1)->setFxReverb(0.4);
    model->lineInChannel()->setGain(0.5);
    model->lineInChannel()->setUserName(QStringLiteral("Keys"));
    // The returns the model's strips show: three on a wm12.
    for (GlobalFXModel* fx : model->fxChannels().mid(0, word == "wm12" ? 3 : 4))
        fx->setUserName(QStringLiteral("Verb"));
    sentSoFar();
    model->saveSystemData();
    ASSERT_TRUE(QFile::exists(show + QStringLiteral("/fxChannelData")));
    ASSERT_TRUE(QFile::exists(show + QStringLiteral("/lineInData")));

    const struct
    {
        const char* name;
        std::function<void()> send;
    } ways[] = {
        { "open", [&] { model->loadSystemData(show); } },
        { "Send", [&] { model->sendSystemData(show); } },
    };
    const WirePathGrammar grammar(word);
    for (const auto& way : ways) {
        way.send();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->busy(); })) << way.name;
        const QList<QByteArray> lines = sentSoFar();
        int settingLines = 0;
        for (const QByteArray& line : lines) {
            settingLines += line.startsWith("SETD^") || line.startsWith("SETS^");
            const QString fault = grammar.fault(line);
            EXPECT_TRUE(fault.isEmpty()) << word.constData() << " " << way.name << ": " << line.constData() << ": "
                                         << fault.toStdString();
        }
        // The system reached the mixer at all: its inputs and returns.
        EXPECT_GT(settingLines, 50) << word.constData() << " " << way.name;
        EXPECT_TRUE(lines.contains("SETD^i.1.fx.0.value^0.4")) << word.constData() << " " << way.name;
    }
}

// The application's own rule of what it may send a model agrees with the
// protocol's grammar on the strips and on who has effect sends.
TEST(MixerPathsTest, SendsOnlyTheStripsAndEffectSendsAModelHas)
{
    const char* const lines[] = { "SETD^i.7.mix^0.5", "SETD^i.8.mix^0.5", "SETD^i.11.fx.3.mute^1",
        "SETD^i.12.fx.3.mute^1", "SETD^hw.19.gain^0.5", "SETD^hw.20.gain^0.5", "SETD^l.0.fx.0.value^0.5",
        "SETD^l.1.fx.2.mute^1", "SETD^l.1.mix^0.5", "SETD^l.2.mix^0.5", "SETD^f.0.fx.0.value^0.5",
        "SETD^f.3.fx.1.mute^0", "SETD^f.2.par1^0.5", "SETD^f.3.par1^0.5", "SETD^f.3.mix^0.5", "SETS^f.3.name^Verb",
        "SETD^f.4.mix^0.5", "SETD^a.1.mix^0.5", "SETD^a.2.mix^0.5", "SETD^a.7.mute^1", "SETD^a.8.mute^1",
        "SETD^s.5.mute^1", "SETD^s.6.mute^1", "SETD^p.1.mix^0.5", "SETD^m.mix^0.5", "SETD^mgmask^8",
        "SETD^settings.lanbus^1", "SETD^i.x.mix^0.5", "SETD^f^1", "PRESETLIST^fxrev" };
    for (const char* word : { "wm12", "wm16", "wm24" }) {
        const MixerPaths& paths = MixerPaths::of(word);
        for (const char* line : lines)
            EXPECT_EQ(paths.sends(line), WirePathGrammar(word).fault(line).isEmpty()) << word << " " << line;
    }
    // A mixer not known yet is taken as the largest.
    EXPECT_EQ(&MixerPaths::of(""), MixerPaths::find("wm24"));
    EXPECT_EQ(MixerPaths::find("wm20"), nullptr);
}
