/*
 * Drives the inputs of a mixer model over a live link to the simulated mixer, checking both what
 * an input shows and which lines go out. SetUp connects the link and empties the record of sent
 * lines. A test then changes an input, through a setter or by a line from the mixer, and compares
 * its properties and the result of sent(). Each call of sent() gives the lines since the one
 * before, so a test must call it at the point where it wants to cut.
 */
#include "MixerLinkFixture.h"
#include "QtCommaDecimalLocale.h"

#include "core/ApplicationFolders.h"
#include "core/SystemFileWriter.h"
#include "mixer/InstrumentCluster.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerLineDispatcher.h"
#include "mixer/MixerModel.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Vorp;
using namespace MixerLinkTest;

namespace {

// The inputs of a wm16 root model on a link connected to the simulated
// mixer, with the dispatcher as the link's sink and the catalogue filled.
class InputStripTest : public MixerLinkFixture
{
protected:
    // The order matters: the sink and the recorder are attached before the link starts, so no line
    // or event of the handshake can pass them by. The handshake delay is fired by hand instead of
    // being waited for.
    void SetUp() override
    {
        MixerLinkFixture::SetUp();
        dataFolder = folder.path();
        link = std::make_unique<MixerConnect>(QString(), &model, settings);
        dispatcher = std::make_unique<MixerLineDispatcher>(model, *link);
        link->setLineSink(dispatcher.get());
        recorder.watch(*link);
        link->start();
        link->connectToMixer(QStringLiteral("127.0.0.1"), QStringLiteral("wm16"));
        fire(QStringLiteral("handshake delay"));
        ASSERT_TRUE(recorder.waitFor(QStringLiteral("model wm16")));
        model.setWmModelString(QStringLiteral("wm16"));
        // The result is dropped on purpose: it clears away what connecting and setting the model
        // word sent, so that the first sent() of a test holds only that test's lines.
        sent();
    }

    void TearDown() override
    {
        // The fixture is torn down first, so whatever still runs during that sees the temporary
        // folder as the data folder.
        MixerLinkFixture::TearDown();
        dataFolder.clear();
    }

    // Closed by a marker on the wm16's last input.
    QList<QByteArray> sent() { return sentThrough(*link, input(11)); }

    // The index is the number used in the lines: input(4) sends and receives "i.4".
    MixerChModel* input(int i) const { return model.channelModelAt(i); }

    QTemporaryDir folder;
    // No test names it, but the static instrument lookup finds entries only while a cluster lives.
    InstrumentCluster cluster;
    SystemFileWriter modelFiles;
    // Built on modelFiles, so it must be declared after it; the dispatcher, built on the model,
    // comes later still and is destroyed first.
    MixerModel model { modelFiles };
    std::unique_ptr<MixerLineDispatcher> dispatcher;
};

} // namespace

// All cases run on input 4 without a reset, so each must replace the whole look of the one before.
// Bells shows this best: its empty preset has to clear the "Synthesizer" left by DI.
TEST_F(InputStripTest, AnInstrumentGivesItsLookInputNameAndDefaultPreset)
{
    const struct
    {
        int instrument;
        int type;
        QString typeName;
        QString inputName;
        QString preset;
        QByteArray line;
    } cases[] = {
        { InstrumentBase::Female, InstrumentBase::Vocal, "Female", "Microphone", "Female Vocal 1",
            "SETS^i.4.instrument^Vocal:Female" },
        { InstrumentBase::Mic, InstrumentBase::Others, "Mic", "Zog T7i Mic", "Male Vocal 1",
            "SETS^i.4.instrument^Others:Mic" },
        { InstrumentBase::RVBi, InstrumentBase::Others, "RVBi", "Zog RVBi Mic", "Male Vocal 1",
            "SETS^i.4.instrument^Others:RVBi" },
        { InstrumentBase::DI, InstrumentBase::Others, "DI", "vqm Tp4", "Synthesizer", "SETS^i.4.instrument^Others:DI" },
        { InstrumentBase::Bells, InstrumentBase::Percussion, "Bells", "Microphone", "",
            "SETS^i.4.instrument^Percussion:Bells" },
    };
    for (const auto& c : cases) {
        input(4)->setInstrument(c.instrument, c.type);
        EXPECT_EQ(input(4)->typeName(), c.typeName);
        EXPECT_EQ(input(4)->inputName(), c.inputName);
        EXPECT_EQ(input(4)->presetName(), c.preset);
        EXPECT_EQ(input(4)->channelView(), ChannelInfo::NormalView);
        EXPECT_EQ(sent(), QList<QByteArray>({ c.line })) << c.line.constData();
    }
    EXPECT_EQ(input(4)->colorCoding(), QStringLiteral("#815184"));
    EXPECT_EQ(input(4)->imageSource(), QStringLiteral("qrc:///Icons/Icon_Percussion-Bells.png"));
}

TEST_F(InputStripTest, AnInstrumentTheCatalogueLacksChangesNothingVisibleAndIsNotSent)
{
    QSignalSpy changed(input(2), &MixerChModel::instrumentChanged);
    input(2)->setInstrument(InstrumentBase::Kick, InstrumentBase::Vocal);
    // The signal comes even though the pair is unknown; only the look stays empty and the line is
    // held back.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(input(2)->typeName().isEmpty());
    EXPECT_EQ(input(2)->channelView(), ChannelInfo::EmptyView);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(InputStripTest, TheMixersInstrumentWordsReachTheirInput)
{
    // With true as the last argument the change is not sent, which the check after the loop relies
    // on. Starting from Male gives the first line something to replace.
    input(3)->setInstrument(InstrumentBase::Male, InstrumentBase::Vocal, true);
    const struct
    {
        QByteArray line;
        QString typeName;
        ChannelInfo::ChannelView view;
    } cases[] = {
        { "SETS^i.3.instrument^Drums:Kick", "Kick", ChannelInfo::NormalView },
        { "SETS^i.3.instrument^Drums", "", ChannelInfo::EmptyView },
        { "SETS^i.3.instrument^Vocal:Female", "Female", ChannelInfo::NormalView },
        { "SETS^i.3.instrument^", "", ChannelInfo::EmptyView },
        { "SETS^i.3.instrument^Vocal:Tuba", "", ChannelInfo::EmptyView },
        { "SETS^i.3.instrument^Brass:Tuba", "Tuba", ChannelInfo::NormalView },
        { "SETS^i.3.instrument^Noise:Tuba", "Tuba", ChannelInfo::NormalView },
    };
    // The cases build on each other: the bare "Drums" must clear Kick, and the empty value must
    // clear Female. Vocal:Tuba finds nothing while Noise:Tuba still gives Tuba, so the word before
    // the colon can rule an instrument out but need not be its own type.
    for (const auto& c : cases) {
        mixer.sendLine(c.line);
        // A report after it shows the line has been applied.
        mixer.sendLine("SETD^i.19.pan^0.9");
        ASSERT_TRUE(QTest::qWaitFor([&] { return input(19)->pan() == 0.9; }));
        // Moves the pan away from 0.9 again; otherwise the wait of the next case would pass at
        // once on the old value, before its line was applied.
        input(19)->setPan(0.1, true);
        EXPECT_EQ(input(3)->typeName(), c.typeName) << c.line.constData();
        EXPECT_EQ(input(3)->channelView(), c.view) << c.line.constData();
    }
    // A report is never sent back.
    for (const QByteArray& line : sent())
        EXPECT_FALSE(line.startsWith("SETS^i.3.instrument")) << line.constData();
    // Other inputs ignore the words of input 3.
    EXPECT_TRUE(input(4)->typeName().isEmpty());
}

TEST_F(InputStripTest, InputGainTextFollowsTheMixerType)
{
    // Text formatted by such a locale would read "+5,0 dB"; the expected texts keep the point.
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    const struct
    {
        QString word;
        double gain;
        QString text;
    } cases[] = {
        { "wm24", 6 / 64.0, "+0 dB" },
        { "wm24", 0, "-6 dB" },
        { "wm24", 1 / 64.0, "-6 dB" },
        { "wm24", 31 / 64.0, "+24 dB" },
        { "wm24", 32 / 64.0, "+26 dB" },
        { "wm24", 1, "+57 dB" },
        { "wm24", -0.5, "-6 dB" },
        { "wm12", 0, "-40.0 dB" },
        { "wm12", 0.5, "+5.0 dB" },
        { "wm16", 1, "+50.0 dB" },
    };
    // The wm12 and wm16 cases fit -40 + 90 * gain, so 0.5 gives +5.0. The wm24 shows whole dB in
    // uneven steps: 0 and 1/64 both give -6, while 31/64 to 32/64 goes from +24 to +26. A gain
    // below 0 gives the lowest text.
    for (const auto& c : cases) {
        input(0)->getWMType(c.word);
        input(0)->setInputGainInDb(c.gain);
        EXPECT_EQ(input(0)->inputGaininDb(), c.text) << c.word.toStdString() << " " << c.gain;
    }
    // The last case left gain 1, which a wm24 shows as +57 dB. Changing the type alone gives -6 dB
    // instead, so the type has to be set before the gain, as in the loop.
    input(0)->getWMType(QStringLiteral("wm24"));
    EXPECT_EQ(input(0)->inputGaininDb(), QStringLiteral("-6 dB"));
}

TEST_F(InputStripTest, PreampAndPhantomAreNotSentInLanBusMode)
{
    input(1)->setInputGain(0.5);
    input(1)->setPhantom(true);
    // Each setter sends its value twice, under "i" and under "hw" with the same number.
    EXPECT_EQ(sent(),
        QList<QByteArray>({ "SETD^i.1.gain^0.5", "SETD^hw.1.gain^0.5", "SETD^i.1.phantom^1", "SETD^hw.1.phantom^1" }));
    model.setInLanBusMode(true);
    input(1)->setInputGain(0.25);
    input(1)->setPhantom(false);
    EXPECT_TRUE(sent().isEmpty());
    // The mode holds back only the lines; the input itself still takes the new values.
    EXPECT_EQ(input(1)->inputGain(), 0.25);
    EXPECT_FALSE(input(1)->phantom());
}

TEST_F(InputStripTest, NamesThatWouldSplitALineAreRefused)
{
    input(1)->setUserName(QStringLiteral("Kick In"));
    input(1)->setUserName(QStringLiteral("Kick^Out"));
    input(1)->setUserName(QStringLiteral("Kick\nOut"));
    // A name with the field separator or a line end is refused whole, not trimmed, so the earlier
    // name stays and nothing more is sent.
    EXPECT_EQ(input(1)->userName(), QStringLiteral("Kick In"));
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETS^i.1.name^Kick In" }));
}
