/*
 * Feeds text lines in the mixer's protocol to a line dispatcher and checks what comes out: model
 * state read back through getters, signals from the link or the model, and messages in a captured
 * log. Tests up to the last call dispatchLine directly on a wm24 model, so each result can be
 * checked as soon as the call returns. The last one connects the link to the simulated mixer and
 * lets lines travel through the dispatcher as the link's sink. Most checks are table driven, and
 * the cases of a table share one model, so a case can depend on what earlier ones left there.
 */
#include "CapturedLog.h"
#include "MixerLinkFixture.h"
#include "QtCommaDecimalLocale.h"
#include "core/SystemFileWriter.h"

#include "mixer/GlobalFXModel.h"
#include "mixer/LineInChannel.h"
#include "mixer/MasterChModel.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerLineDispatcher.h"
#include "mixer/MixerModel.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Vorp;
using namespace MixerLinkTest;

namespace {

// The dispatcher of a wm24 root model, called directly with the lines a
// link would hand over.
class MixerLineDispatcherTest : public MixerLinkFixture
{
protected:
    // The base fixture has to be set up first, and the dispatcher comes last because it is built
    // from both the model and the running link. The model string is set before the link starts, so
    // both see a wm24.
    void SetUp() override
    {
        MixerLinkFixture::SetUp();
        model.setWmModelString(QStringLiteral("wm24"));
        startLink();
        dispatcher = std::make_unique<MixerLineDispatcher>(model, *link);
    }

    // On a wm24 the index runs from 0 to 23: inputs 0 to 19, then the four effect returns at 20 to
    // 23.
    MixerChModel* input(int i) const { return model.channelModelAt(i); }

    // Declaration order matters: the model is initialised from modelFiles, and the dispatcher,
    // declared last, is destroyed before the model it was built from.
    Vorp::SystemFileWriter modelFiles;
    MixerModel model { modelFiles };
    std::unique_ptr<MixerLineDispatcher> dispatcher;
};

// The state of every input, to show that a line changed nothing.
QString inputsState(const MixerModel& model)
{
    // Twenty-four covers the 20 inputs and the 4 returns of a wm24. The fields are a sample from
    // several setter groups, not the full channel state. Doubles are formatted with six
    // significant digits, so a smaller difference would not show. The user name is substituted
    // last, so a percent marker inside a name cannot be taken for a placeholder.
    QString state;
    for (int i = 0; i < 24; ++i) {
        const MixerChModel* c = model.channelModelAt(i);
        state += QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8|")
                     .arg(c->gain())
                     .arg(c->mute())
                     .arg(c->pan())
                     .arg(c->inputGain())
                     .arg(c->auxSendGainAt(3))
                     .arg(c->eqFreq(0))
                     .arg(c->gateHold())
                     .arg(c->userName());
    }
    return state;
}

} // namespace

// Sends one well-formed line per parameter and reads the value back. Band names map to zero-based
// indexes: b2 is read at index 1, while hpf is read at index 4. Some lines are expected to have no
// effect, such as the value of aux 9, which stays at 0 although its mute is taken.
TEST_F(MixerLineDispatcherTest, ChannelLinesReachTheirSetters)
{
    // With a decimal comma as the default, parsing "0.4" through the locale would fail, so these
    // cases also hold the dispatcher to the protocol's decimal point.
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    // Order is part of the table. The mute^2 case shows something because mute^1 ran just before
    // it, and the m.pan case expects the master gain still at the 0.3 set by the line above it.
    // The last two show that the master mute needs the exact mask 8388608: 8388609 has that bit
    // set too, yet clears the mute.
    const struct
    {
        QByteArray line;
        // Evaluated after the line is dispatched, not when the table is built; the lambdas capture
        // by reference and so read the current model. Comparing doubles with == is deliberate: the
        // text 0.4 and the literal 0.4 give the same double when the value is passed through
        // unrounded.
        std::function<bool()> applied;
    } cases[] = {
        { "SETD^i.2.mute^1", [&] { return input(2)->mute(); } },
        { "SETD^i.2.mute^2", [&] { return !input(2)->mute(); } },
        { "SETD^i.2.solo^2", [&] { return input(2)->solo(); } },
        { "SETD^hw.5.gain^0.4", [&] { return input(5)->inputGain() == 0.4; } },
        { "SETD^i.6.gain^0.25", [&] { return input(6)->inputGain() == 0.25; } },
        { "SETD^i.2.mix^0.5", [&] { return input(2)->gain() == 0.5; } },
        { "SETD^i.2.pan^0.25", [&] { return input(2)->pan() == 0.25; } },
        { "SETD^i.0.eq.hpf.freq^0.3", [&] { return input(0)->eqFreq(4) == 0.3; } },
        { "SETD^i.0.eq.b2.q^0.7", [&] { return input(0)->eqQ(1) == 0.7; } },
        { "SETD^i.0.eq.bypass^1", [&] { return input(0)->eqBypass(); } },
        { "SETD^i.0.gate.hold^0.35", [&] { return input(0)->gateHold() == 0.35; } },
        { "SETD^i.0.dyn.ratio^0.6", [&] { return input(0)->dynRatio() == 0.6; } },
        { "SETD^i.0.deesser.enabled^2", [&] { return !input(0)->dsEnabled(); } },
        { "SETD^i.0.deesser.enabled^1", [&] { return input(0)->dsEnabled(); } },
        { "SETD^i.1.aux.3.value^0.8", [&] { return input(1)->auxSendGainAt(3) == 0.8; } },
        { "SETD^i.1.aux.9.value^0.8", [&] { return input(1)->auxSendGainAt(9) == 0; } },
        { "SETD^i.1.aux.9.mute^1", [&] { return input(1)->auxSendMuteAt(9); } },
        { "SETD^i.1.fx.2.value^0.4", [&] { return input(1)->fxChorus() == 0.4; } },
        { "SETD^i.1.fx.3.mute^1", [&] { return input(1)->fxRoomMute(); } },
        { "SETD^i.1.phantom^1", [&] { return input(1)->phantom(); } },
        { "SETD^i.1.hiz^1", [&] { return input(1)->hiZ(); } },
        { "SETD^i.1.invert^1", [&] { return input(1)->invert(); } },
        { "SETD^i.1.mgmask^18446744073709551615", [&] { return input(1)->muteGroups() == ~quint64(0); } },
        { "SETS^i.4.name^Lead Vox", [&] { return input(4)->userName() == QStringLiteral("Lead Vox"); } },
        { "SETD^i.4.input^Direct Box", [&] { return input(4)->inputName() == QStringLiteral("Direct Box"); } },
        // The line input has no input kind to take.
        { "SETD^l.0.input^Direct Box",
            [&] { return model.lineInChannel()->inputName() != QStringLiteral("Direct Box"); } },
        { "SETD^l.1.fx.1.value^0.45", [&] { return model.lineInChannel()->fxDelay() == 0.45; } },
        { "SETD^f.2.fx.0.value^0.4", [&] { return model.fxChannelAt(2)->fxReverb() == 0.4; } },
        { "SETD^f.2.fx.3.mute^1", [&] { return model.fxChannelAt(2)->fxRoomMute(); } },
        { "SETD^l.1.mix^0.7", [&] { return model.lineInChannel()->gain() == 0.7; } },
        { "SETD^l.0.mix^0.6", [&] { return model.lineInChannel()->gain() == 0.6; } },
        { "SETS^l.0.name^Playback", [&] { return model.lineInChannel()->userName() == QStringLiteral("Playback"); } },
        { "SETD^m.mix^0.3", [&] { return model.masterChModel()->gain() == 0.3; } },
        { "SETD^m.pan^0.4", [&] { return model.masterChModel()->gain() == 0.3; } },
        { "SETD^mgmask^8388608", [&] { return model.masterChModel()->mute(); } },
        { "SETD^mgmask^8388609", [&] { return !model.masterChModel()->mute(); } },
    };
    // A failed expectation does not end the loop; the line is printed with it, since the source
    // position is the same for every case.
    for (const auto& c : cases) {
        dispatcher->dispatchLine(c.line);
        EXPECT_TRUE(c.applied()) << c.line.constData();
    }
}

// Checks three outcomes for a value: refused, with the model left as it was; held to the nearest
// permitted value; or passed through because the field is not a position. Text that is no number,
// an empty value, nan, infinities, 1e999 and the subnormal 1e-320 are refused. Finite positions
// outside 0 to 1 are held, so 3 becomes 1 and -0.5 becomes 0.
TEST_F(MixerLineDispatcherTest, HostileValuesAreRefusedOrHeldToTheirRange)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    QStringList signalled;
    // Both signals have the same parameter types, so one loop and one lambda can record them. Each
    // entry is the parameter name, a space and the value as sent on, which shows the held value
    // instead of the one received.
    for (auto parameterSignal : { &MixerConnect::dynParamChanged, &MixerConnect::eqParamChanged }) {
        QObject::connect(link.get(), parameterSignal,
            [&](int, const QString& name, const QString& value) { signalled.append(name + QLatin1Char(' ') + value); });
    }
    // QString::number ignores the default locale, so the expected text keeps its decimal point
    // under the comma locale.
    QObject::connect(link.get(), &MixerConnect::updateFxParam, [&](const QString& name, int, double value) {
        signalled.append(name + QLatin1Char(' ') + QString::number(value));
    });
    // Records the whole line as passed on. For "SETD^f.0.par2^7^extra" the expected text is
    // "SETD^f.0.par2^1": the line itself is rewritten with the held value and the surplus field is
    // dropped.
    QObject::connect(link.get(), &MixerConnect::updateFxChannelParams,
        [&](int, const QByteArray& line) { signalled.append(QString::fromUtf8(line)); });
    // Starting values that a refused line must leave alone. They differ from 0 and 1, and the mute
    // is on, so a bad value read as 0 or held to a limit would be noticed.
    input(1)->setGain(0.3, true);
    input(1)->setPan(0.4, true);
    input(1)->setMute(true, true);
    model.masterChModel()->setGain(0.2, true);
    // Cases that expect the starting values must come before those that overwrite them: the nan
    // and inf mutes precede mute^2, which switches the mute off, and the refused mixes precede
    // 1e308, which sets the gain to 1. Switches do not share one rule for odd numbers: a bypass of
    // -3 becomes 1, a mute of 2 becomes 0, and softknee turns 2 into 1 but 1e308 into 0.
    const struct
    {
        QByteArray line;
        std::function<bool()> applied;
        // The exact list of recorded signals, in order. Empty means that none of the watched
        // signals may be emitted, which for mix, pan and mute holds even when the value is taken.
        QStringList signalled;
        // The part of the message after "Mixer value for ". Empty means that nothing at all may be
        // logged, so valid values have to pass silently.
        QString logged;
    } cases[] = {
        { "SETD^i.1.mix^nan", [&] { return input(1)->gain() == 0.3; }, {}, R"("i.1.mix" refused)" },
        { "SETD^i.1.mix^inf", [&] { return input(1)->gain() == 0.3; }, {}, R"("i.1.mix" refused)" },
        { "SETD^i.1.mix^1e999", [&] { return input(1)->gain() == 0.3; }, {}, R"("i.1.mix" refused)" },
        { "SETD^m.mix^-inf", [&] { return model.masterChModel()->gain() == 0.2; }, {}, R"("m.mix" refused)" },
        // Too small for a normal number: taken, a pairing would send it back.
        { "SETD^i.1.mix^1e-320", [&] { return input(1)->gain() == 0.3; }, {}, R"("i.1.mix" refused)" },
        // Every word that carries a value, not only SETD.
        { "SETS^i.1.mix^nan", [&] { return input(1)->gain() == 0.3; }, {}, R"("i.1.mix" refused)" },
        { "SETS^m.mix^nan", [&] { return model.masterChModel()->gain() == 0.2; }, {}, R"("m.mix" refused)" },
        { "SETS^i.1.pan^inf", [&] { return input(1)->pan() == 0.4; }, {}, R"("i.1.pan" refused)" },
        { "SETS^f.0.par1^nan", [] { return true; }, {}, R"("f.0.par1" refused)" },
        { "SETS^i.1.aux.2.value^1e308", [&] { return input(1)->auxSendGainAt(2) == 1; }, {},
            R"("i.1.aux.2.value" held to 1)" },
        { "SETS^i.1.dyn.threshold^1e308", [&] { return input(1)->dynThreshold() == 1; }, { ".dyn.threshold 1" },
            R"("i.1.dyn.threshold" held to 1)" },
        { "SETS^i.1.eq.b2.gain^-1e308", [&] { return input(1)->eqGain(1) == 0; }, { ".eq.b2.gain 0" },
            R"("i.1.eq.b2.gain" held to 0)" },
        { "SETS^i.1.fx.0.value^nan", [&] { return input(1)->fxReverb() == 0; }, {}, R"("i.1.fx.0.value" refused)" },
        // Not positions, held to their own range: a switch to what its reader makes of it.
        { "SETD^i.1.eq.easy^1e308", [] { return true; }, { ".eq.easy 1" }, R"("i.1.eq.easy" held to 1)" },
        { "SETD^i.1.dyn.softknee^1e308", [&] { return !input(1)->dynSoftKnee(); }, { ".dyn.softknee 0" },
            R"("i.1.dyn.softknee" held to 0)" },
        { "SETS^i.1.dyn.softknee^2", [&] { return input(1)->dynSoftKnee(); }, { ".dyn.softknee 1" },
            R"("i.1.dyn.softknee" held to 1)" },
        { "SETD^i.1.eq.bypass^-3", [&] { return input(1)->eqBypass(); }, { ".eq.bypass 1" },
            R"("i.1.eq.bypass" held to 1)" },
        { "SETD^i.1.deesser.enabled^2", [&] { return !input(1)->dsEnabled(); }, { ".deesser.enabled 0" },
            R"("i.1.deesser.enabled" held to 0)" },
        { "SETD^i.1.pan^", [&] { return input(1)->pan() == 0.4; }, {}, R"("i.1.pan" refused)" },
        { "SETD^i.1.pan^left", [&] { return input(1)->pan() == 0.4; }, {}, R"("i.1.pan" refused)" },
        { "SETD^i.1.mute^nan", [&] { return input(1)->mute(); }, {}, R"("i.1.mute" refused)" },
        { "SETS^i.1.mute^inf", [&] { return input(1)->mute(); }, {}, R"("i.1.mute" refused)" },
        // A channel's mute is on only for exactly 1.
        { "SETD^i.1.mute^2", [&] { return !input(1)->mute(); }, {}, R"("i.1.mute" held to 0)" },
        { "SETD^i.1.mix^1e308", [&] { return input(1)->gain() == 1; }, {}, R"("i.1.mix" held to 1)" },
        { "SETD^hw.1.gain^-0.5", [&] { return input(1)->inputGain() == 0; }, {}, R"("hw.1.gain" held to 0)" },
        { "SETD^i.1.eq.b1.gain^3", [&] { return input(1)->eqGain(0) == 1; }, { ".eq.b1.gain 1" },
            R"("i.1.eq.b1.gain" held to 1)" },
        { "SETD^i.1.dyn.ratio^1e308", [&] { return input(1)->dynRatio() == 1; }, { ".dyn.ratio 1" },
            R"("i.1.dyn.ratio" held to 1)" },
        { "SETD^f.0.par1^nan", [] { return true; }, {}, R"("f.0.par1" refused)" },
        { "SETD^f.0.par2^7^extra", [] { return true; }, { "SETD^f.0.par2^1", "par2 1" }, R"("f.0.par2" held to 1)" },
        // Not positions: as they are.
        { "SETD^f.1.bpm^120", [] { return true; }, { "SETD^f.1.bpm^120", "bpm 120" }, {} },
        { "SETS^i.2.name^inf", [&] { return input(2)->userName() == QStringLiteral("inf"); }, {}, {} },
        { "SETD^i.3.name^nan", [&] { return input(3)->userName() == QStringLiteral("nan"); }, {}, {} },
        { "SETS^i.1.eq.prname^inf", [] { return true; }, { ".eq.prname inf" }, {} },
        { "SETD^i.1.mgmask^18446744073709551615", [&] { return input(1)->muteGroups() == ~quint64(0); }, {}, {} },
        { "SETD^i.1.mix^0.75", [&] { return input(1)->gain() == 0.75; }, {}, {} },
    };
    for (const auto& c : cases) {
        // Created anew in each pass, so a message from an earlier case cannot satisfy this one.
        CapturedLog log;
        signalled.clear();
        // Past its first few, the log is rate-limited: each case a fresh count.
        dispatcher = std::make_unique<MixerLineDispatcher>(model, *link);
        // The dispatcher is replaced but the model is not, so channel values carry over from case
        // to case while the log count starts again.
        dispatcher->dispatchLine(c.line);
        EXPECT_TRUE(c.applied()) << c.line.constData();
        EXPECT_EQ(signalled, c.signalled) << c.line.constData();
        if (c.logged.isEmpty())
            EXPECT_TRUE(log.messages().isEmpty()) << c.line.constData();
        else
            EXPECT_TRUE(log.contains(QStringLiteral("Mixer value for ") + c.logged)) << c.line.constData();
    }
}

// Applying a report must not send it back to the mixer as if the user had made the change;
// otherwise the two sides could keep answering each other.
TEST_F(MixerLineDispatcherTest, ReportsAreNeverSentBack)
{
    connectAndHandshake(QStringLiteral("wm16"));
    dispatcher->dispatchLine("SETD^i.2.mix^0.5");
    dispatcher->dispatchLine("SETD^i.2.dyn.threshold^0.5");
    dispatcher->dispatchLine("SETS^i.2.name^Bass");
    // Absence cannot be waited for, so a command known to be sent closes the check. It is appended
    // after the three reports, so anything they had queued would go out ahead of it. Its address
    // is the master's, so it does not match the search for "i.2." below.
    const QByteArray marker = "SETD^m.mix^0.125";
    link->appendCommand(marker);
    ASSERT_TRUE(mixer.waitForLine(marker));
    for (const QByteArray& line : mixer.lines())
        EXPECT_FALSE(line.contains("i.2.")) << line.constData();
}

// Checks how a line is split into signal arguments. Every handler writes its arguments into one
// shared list, so a case covers which signals fire, in what order and with which fields, as well
// as which do not.
TEST_F(MixerLineDispatcherTest, SignalLinesCarryTheirFields)
{
    QList<QString> events;
    auto record = [&](const QString& event) { events.append(event); };
    QObject::connect(link.get(), &MixerConnect::presetNameList, [&](const QString& dir, const QStringList& names) {
        record(QStringLiteral("presets %1 %2").arg(dir, names.join(',')));
    });
    // The flag comes from the prefix of the preset name, which is cut off: "f:Kick Drum" arrives
    // as "Kick Drum" with 1, "u:Mine" as "Mine" with 0.
    QObject::connect(
        link.get(), &MixerConnect::chPresetData, [&](const QString& name, const QString& json, bool factory) {
            record(QStringLiteral("ch %1 %2 %3").arg(name, json).arg(factory));
        });
    QObject::connect(link.get(), &MixerConnect::fxPresetData, [&](const QString& name, const QString&, bool factory) {
        record(QStringLiteral("fx %1 %2").arg(name).arg(factory));
    });
    // One effect line can raise several signals. "SETD^f.2.fxtype^1" gives the raw line first,
    // then the model signal with type 1 and index 2, then the parameter. "SETD^f.7.par1^0.5" gives
    // just the raw line.
    QObject::connect(link.get(), &MixerConnect::updateFxChannelParams, [&](int index, const QByteArray& line) {
        record(QStringLiteral("fxline %1 %2").arg(index).arg(QString::fromUtf8(line)));
    });
    QObject::connect(link.get(), &MixerConnect::updateFxModel,
        [&](int type, int index) { record(QStringLiteral("fxmodel %1 %2").arg(type).arg(index)); });
    QObject::connect(link.get(), &MixerConnect::updateFxParam, [&](const QString& name, int index, double value) {
        record(QStringLiteral("fxparam %1 %2 %3").arg(name).arg(index).arg(value));
    });
    QObject::connect(
        link.get(), &MixerConnect::auxChannelCommands, [&](int aux, const QString& name, const QString& value) {
            record(QStringLiteral("aux %1 %2 %3").arg(aux).arg(name, value));
        });
    // The name keeps its leading dot and section, as in ".eq.b1.gain". A preset name is forwarded
    // for the equaliser but not for the dynamics or the gate, and a band b5 is dropped.
    QObject::connect(link.get(), &MixerConnect::eqParamChanged, [&](int c, const QString& name, const QString& value) {
        record(QStringLiteral("eq %1 %2 %3").arg(c).arg(name, value));
    });
    QObject::connect(link.get(), &MixerConnect::dynParamChanged, [&](int c, const QString& name, const QString& value) {
        record(QStringLiteral("dyn %1 %2 %3").arg(c).arg(name, value));
    });
    QObject::connect(
        link.get(), &MixerConnect::gateParamChanged, [&](int c, const QString& name, const QString& value) {
            record(QStringLiteral("gate %1 %2 %3").arg(c).arg(name, value));
        });
    QObject::connect(link.get(), &MixerConnect::setInstrumentTextFromDevice,
        [&](int c, const QString& text) { record(QStringLiteral("instrument %1 %2").arg(c).arg(text)); });
    QObject::connect(link.get(), &MixerConnect::vcaCommandRecieved,
        [&](int c, int vca) { record(QStringLiteral("vca %1 %2").arg(c).arg(vca)); });
    // The value -1 has to get through as a number, while text, fractions, exponents, a leading
    // space and numbers too large for an int give no signal.
    QObject::connect(link.get(), &MixerConnect::stereoIndexCommandRecieved,
        [&](int c, int index) { record(QStringLiteral("stereo %1 %2").arg(c).arg(index)); });
    // The model suffix is removed before the version is reported: "1.0.6904-wm24" warns with
    // "1.0.6904", while 1.0.6905 gives no warning, which places the limit between the two.
    QObject::connect(link.get(), &MixerConnect::showFirmwareVersionWarning,
        [&](const QString& version) { record(QStringLiteral("firmware ") + version); });
    // This signal comes from the model, not the link. The digits before the colon are the input
    // and the text after it is the device id.
    QObject::connect(&model, &MixerModel::lanBusDeviceAdded,
        [&](int c, const QString& id) { record(QStringLiteral("lanbus %1 %2").arg(c).arg(id)); });

    const struct
    {
        QByteArray line;
        // Compared as a whole, so an extra, missing or reordered signal fails. An empty list means
        // the line must be taken without raising any recorded signal.
        QStringList events;
    } cases[] = {
        { "PRESETLIST^ch^f:Kick Drum^u:My Kick", { "presets ch f:Kick Drum,u:My Kick" } },
        { "READPRESET^ch^f:Kick Drum^{\"a\":1}", { "ch Kick Drum {\"a\":1} 1" } },
        { "READPRESET^fxdel^u:Mine^{}", { "fx Mine 0" } },
        { "READPRESET^ch^f:Kick Drum", {} },
        { "SETD^f.2.fxtype^1", { "fxline 2 SETD^f.2.fxtype^1", "fxmodel 1 2", "fxparam fxtype 2 1" } },
        { "SETD^f.7.par1^0.5", { "fxline 7 SETD^f.7.par1^0.5" } },
        { "SETD^a.1.mix^0.8", { "aux 1 mix 0.8" } },
        { "SETD^i.0.eq.prname^x", { "eq 0 .eq.prname x" } },
        { "SETD^i.0.eq.b1.gain^0.6", { "eq 0 .eq.b1.gain 0.6" } },
        { "SETD^i.0.eq.b5.freq^0.3", {} },
        { "SETD^i.0.dyn.prname^x", {} },
        { "SETD^i.0.dyn.knee^1", { "dyn 0 .dyn.knee 1" } },
        { "SETD^i.0.gate.thresh^0.2", { "gate 0 .gate.thresh 0.2" } },
        { "SETD^i.0.gate.prname^x", {} },
        // The line input's number is the first effect return's: its own
        // presets take its reports, no strip of that number.
        { "SETD^l.0.eq.b1.gain^0.6", {} },
        { "SETD^l.0.gate.thresh^0.2", {} },
        { "SETS^i.4.instrument^Vocal:Female", { "instrument 4 Vocal:Female" } },
        { "SETD^i.4.vca^2", { "vca 4 2" } },
        { "SETD^i.4.stereoIndex^1", { "stereo 4 1" } },
        // A stereo index or group is a whole number, or nothing: any other
        // text read as 0, a pairing.
        { "SETD^i.4.stereoIndex^-1", { "stereo 4 -1" } },
        { "SETD^i.4.stereoIndex^x", {} },
        { "SETD^i.4.stereoIndex^", {} },
        { "SETD^i.4.stereoIndex^0.5", {} },
        { "SETD^i.4.stereoIndex^1e0", {} },
        { "SETD^i.4.stereoIndex^ 0", {} },
        { "SETD^i.4.stereoIndex^99999999999999999999", {} },
        { "SETD^i.4.vca^nan", {} },
        { "SETD^i.4.vca^2.5", {} },
        { "SETD^firmware^1.0.6904-wm24", { "firmware 1.0.6904" } },
        { "SETD^firmware^1.0.6905-wm24", {} },
        { "MSG^[LANBUS].3:ABC123", { "lanbus 3 ABC123" } },
        { "SNAPSHOTLIST^Default^x", {} },
        { "RTA^1^2", {} },
    };
    for (const auto& c : cases) {
        events.clear();
        dispatcher->dispatchLine(c.line);
        EXPECT_EQ(events, c.events) << c.line.constData();
    }
}

// Covers truncated addresses, indexes that are text, negative or too large, missing values, empty
// input, broken meter data and an oversized mute number. Besides leaving state and signals alone,
// the dispatcher has to get through them without crashing.
TEST_F(MixerLineDispatcherTest, MalformedLinesChangeNothing)
{
    // Compared again after the whole batch, so a failure tells that some line changed an input but
    // not which one.
    const QString before = inputsState(model);
    QSignalSpy fx(link.get(), &MixerConnect::updateFxChannelParams);
    QSignalSpy aux(link.get(), &MixerConnect::auxChannelCommands);
    QSignalSpy lanBus(&model, &MixerModel::lanBusDeviceAdded);
    // The list holds C strings, and each is converted to a QByteArray for its pass, which is why
    // the loop variable is a value and not a reference.
    for (const QByteArray line :
        { "SETD^i.x.mix^1", "SETD^i.-1.mix^1", "SETD^i.1e300.mix^1", "SETD^i.99.mix^1", "SETD^i.3^1", "SETD^i^1",
            "SETD^m^1", "SETD^f^1", "SETD^f.x.par1^1", "SETD^a^1", "SETD^a.x.mix^1", "SETD^i.3.aux^1",
            "SETD^i.3.aux.x.value^1", "SETD^i.3.eq^1", "SETD^i.3.fx.0^1", "SETD^i.3.dyn^1", "SETD^i.3.gate^1",
            "SETD^i.3.deesser^1", "SETD^i.3", "SETD^l^1", "SETD^l.x.mix^1", "SETD", "", "^^^", "MSG^[LANBUS]",
            "MSG^[LANBUS].x:ABC", "MSG^[LANBUS].3", "VU2^!!!", "SETD^i.3.mute^99999999999999999999999" }) {
        dispatcher->dispatchLine(line);
    }
    EXPECT_EQ(inputsState(model), before);
    EXPECT_EQ(fx.count(), 0);
    EXPECT_EQ(aux.count(), 0);
    EXPECT_EQ(lanBus.count(), 0);
    // A number too large for an int is held at the largest int instead of wrapping, so it cannot
    // turn into a small index that exists.
    EXPECT_EQ(MixerLineDispatcher::toInt("99999999999"), std::numeric_limits<int>::max());
}

// A mixer repeating a LanBus report for an input it does not have (a wm24
// has 20) once logged a line each, without end.
TEST_F(MixerLineDispatcherTest, LanBusReportsForAnInputTheMixerLacksAreLoggedRateLimited)
{
    // The spy proves that the signal stays away for input 20, one past the last input, and later
    // that it comes for input 19.
    QSignalSpy lanBus(&model, &MixerModel::lanBusDeviceAdded);
    CapturedLog log;
    // Every report has a different id, so a limiter that merely skipped repeats of the same text
    // would not pass.
    for (int i = 0; i < 300; ++i)
        dispatcher->dispatchLine("MSG^[LANBUS].20:T9-" + QByteArray::number(i));
    EXPECT_EQ(lanBus.count(), 0);
    const int logged = log.messages().filter(QStringLiteral("[LANBUS]")).size();
    // At least one message must remain so the problem stays visible. The upper bound of 10 for 300
    // reports leaves room for a few messages before the limit sets in.
    EXPECT_GE(logged, 1);
    EXPECT_LE(logged, 10);
    // The last valid input still gets through after 300 refusals: limiting the log must not stop
    // the dispatch of good lines.
    dispatcher->dispatchLine("MSG^[LANBUS].19:T9-last");
    // An assertion that ends the test, because the next line reads the first recorded signal and
    // there would be none to read.
    ASSERT_EQ(lanBus.count(), 1);
    EXPECT_EQ(lanBus.at(0).at(0).toInt(), 19);
}

// Effect return, player and variable lines too short for what they name were
// logged by the models that took them, a line each, at the mixer's pace.
TEST_F(MixerLineDispatcherTest, LinesTooShortForTheirModelsAreLoggedRateLimited)
{
    QSignalSpy fx(link.get(), &MixerConnect::updateFxChannelParams);
    QSignalSpy player(link.get(), &MixerConnect::playerCommandRecieved);
    QSignalSpy variable(link.get(), &MixerConnect::VarCmdReceived);
    CapturedLog log;
    // Seven short lines repeated 1000 times make 7000 refusals. They share one limit across
    // effect, variable and player lines, so a single message is expected for the whole run.
    for (int i = 0; i < 1000; ++i) {
        for (const QByteArray line : { "SETD^f.0.aux^1", "SETD^f.1.aux.2^1", "SETD^var^1", "SETD^p^1", "SETD^p.0^1",
                 "SETD^p.0.aux^1", "SETD^p.0.aux.1^1" })
            dispatcher->dispatchLine(line);
    }
    // Counts cannot be negative, so a sum of 0 means that each of the three is 0.
    EXPECT_EQ(fx.count() + player.count() + variable.count(), 0);
    EXPECT_EQ(log.messages().size(), 1) << log.messages().join('\n').toStdString();
    // The one message has to quote the first refused line, so the log shows what the mixer sent.
    EXPECT_EQ(log.messages().filter(QStringLiteral("Mixer line not applied: SETD^f.0.aux^1")).size(), 1);
    // Whole lines still pass.
    for (const QByteArray line :
        { "SETD^f.0.aux.1.value^0.5", "SETD^var.recBusy^1", "SETD^p.0.mix^0.5", "SETD^p.0.aux.1.value^0.5" })
        dispatcher->dispatchLine(line);
    // Of the four complete lines one is for an effect return, one is a variable and two are for
    // the player. Counts start from the 0 checked above.
    EXPECT_EQ(fx.count(), 1);
    EXPECT_EQ(variable.count(), 1);
    EXPECT_EQ(player.count(), 2);
}

// The frame announces one entry more than there are channels. The 24 that exist must be filled and
// the last entry must not lead to an access past the end.
TEST_F(MixerLineDispatcherTest, MeterFramesFeedTheInputsAndStopAtTheFirstMissingChannel)
{
    // 25 input entries: the store has 24 channels (20 inputs, 4 returns).
    QByteArray frame(8, '\0');
    // The first of the eight header bytes is the number of input entries; six bytes per entry
    // follow, so this frame is 8 + 25 * 6 = 158 bytes long before encoding.
    frame[0] = 25;
    for (int i = 0; i < 25; ++i)
        frame += QByteArray::fromRawData("\x10\x20\x30\x40\x50\x81", 6);
    dispatcher->dispatchLine("VU2^" + frame.toBase64());
    // First input, last input and last return: the ends of both ranges, so an offset error that
    // grows with the index would show.
    for (int i : { 0, 19, 23 }) {
        // A level byte is multiplied by a fixed scale: 0x10 is 16, giving about 0.0667. The
        // tolerance allows for rounding in the multiplication.
        EXPECT_NEAR(input(i)->vuPre(), 0x10 * 0.004167508166392142, 1e-12) << i;
        EXPECT_NEAR(input(i)->vuPost(), 0x20 * 0.004167508166392142, 1e-12) << i;
        EXPECT_NEAR(input(i)->vuPostFader(), 0x30 * 0.004167508166392142, 1e-12) << i;
        EXPECT_NEAR(input(i)->dynInMeter(), 0x40 * 0.004167508166392142, 1e-12) << i;
        // The sixth byte, 0x81, has its top bit set, and the channel is expected to read as gated.
        EXPECT_TRUE(input(i)->dynModel()->gated()) << i;
    }
}

TEST_F(MixerLineDispatcherTest, MeterFramesFeedTheMasterAndTheLineInputOnlyWhenPresent)
{
    constexpr double scale = 0.004167508166392142;
    // A frame with one input entry and zero in the other header counts. Master and line input must
    // keep their initial 0 and not take bytes that belong to the input.
    QByteArray inputsOnly(8, '\0');
    inputsOnly[0] = 1;
    inputsOnly += QByteArray::fromRawData("\x10\x20\x30\x40\x50\x01", 6);
    dispatcher->dispatchLine("VU2^" + inputsOnly.toBase64());
    EXPECT_EQ(model.lineInChannel()->vuPreL(), 0);
    EXPECT_EQ(model.masterChModel()->vuPostL(), 0);

    // No inputs this time; bytes 5 and 6 each announce two entries, left and right. The master's
    // come first with five bytes each, then the line input's with six each, 22 bytes after the
    // header.
    QByteArray frame(8, '\0');
    frame[5] = 2;
    frame[6] = 2;
    frame += QByteArray::fromRawData("\x10\x20\x30\x40\x81\x50\x60\x00\x00\x00", 10);
    frame += QByteArray::fromRawData("\x01\x02\x03\x04\x05\x00\x06\x07\x08\x09\x0a\x80", 12);
    dispatcher->dispatchLine("VU2^" + frame.toBase64());
    const MasterChModel* master = model.masterChModel();
    EXPECT_NEAR(master->vuPostL(), 0x10 * scale, 1e-12);
    EXPECT_NEAR(master->vuPostFaderL(), 0x20 * scale, 1e-12);
    EXPECT_NEAR(master->compModel()->vuGateIn(), 0x30 * scale, 1e-12);
    // The left entry ends in 0x81 and the right in 0x00, so the master's gate state has to come
    // from the left; taking the right one would clear it.
    EXPECT_TRUE(master->compModel()->gated());
    EXPECT_NEAR(master->vuPostR(), 0x50 * scale, 1e-12);
    EXPECT_NEAR(master->vuPostFaderR(), 0x60 * scale, 1e-12);
    const LineInChannel* lineIn = model.lineInChannel();
    EXPECT_NEAR(lineIn->vuPreL(), 0x01 * scale, 1e-12);
    EXPECT_NEAR(lineIn->vuPostFaderL(), 0x03 * scale, 1e-12);
    EXPECT_NEAR(lineIn->vuPreR(), 0x06 * scale, 1e-12);
    EXPECT_NEAR(lineIn->vuPostR(), 0x07 * scale, 1e-12);
    // The right side's dynamics meters remain.
    EXPECT_NEAR(lineIn->dynInMeter(), 0x09 * scale, 1e-12);
    // Here the right entry decides: its last byte is 0x80 while the left one's is 0x00, the
    // opposite of the master.
    EXPECT_TRUE(lineIn->dynModel()->gated());
}

// The link against the simulated mixer with the dispatcher as its sink.
class MixerEndToEndTest : public MixerLinkFixture
{
protected:
    // The new link replaces the fixture's and must exist before the dispatcher, which is built
    // from it. Sink and recorder are attached before start, so nothing the link delivers can
    // arrive without them. The link gets a plain pointer to the sink; the dispatcher stays owned
    // by this fixture.
    void SetUp() override
    {
        MixerLinkFixture::SetUp();
        link = std::make_unique<MixerConnect>(QString(), &model, settings);
        dispatcher = std::make_unique<MixerLineDispatcher>(model, *link);
        link->setLineSink(dispatcher.get());
        recorder.watch(*link);
        link->start();
    }

    Vorp::SystemFileWriter modelFiles;
    MixerModel model { modelFiles };
    std::unique_ptr<MixerLineDispatcher> dispatcher;
};

TEST_F(MixerEndToEndTest, TheMixersReportsReachTheModelsAndAFaderMoveComesBackAsTheEcho)
{
    // Has to be set before connecting, because the simulated mixer sends these lines during the
    // handshake, after its model line.
    mixer.setLinesAfterModel({ "SETD^i.0.mix^0.6", "SETD^i.1.eq.b1.freq^0.4", "SETD^i.2.mute^1" });
    link->connectToMixer(QStringLiteral("127.0.0.1"), QStringLiteral("wm16"));
    fire(QStringLiteral("handshake delay"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("model wm16")));
    // Waits for the mute because it is the last of the three lines. Once it has arrived the
    // earlier two have been applied, so they can be compared without waiting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.channelModelAt(2)->mute(); }));
    EXPECT_EQ(model.channelModelAt(0)->gain(), 0.6);
    EXPECT_EQ(model.channelModelAt(1)->eqFreq(0), 0.4);

    // Created before the move so that the user's own change is counted along with anything the
    // echo might add.
    QSignalSpy gain(model.channelModelAt(5), &ChModel::gainChanged);
    model.channelModelAt(5)->setGain(0.25);
    // The model's change has to reach the mixer as a protocol line, with the channel index in the
    // address and a decimal point in the value.
    ASSERT_TRUE(mixer.waitForLine("SETD^i.5.mix^0.25"));
    // The user's change announced once, then the echo, which changes nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gain.count() >= 1; }));
    model.channelModelAt(5)->setEqFreq(0, 0.3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.channelModelAt(5)->eqFreq(0) == 0.3; }));
    // Still one: setting the gain to the value it already has must not announce a second change.
    EXPECT_EQ(gain.count(), 1);
}
