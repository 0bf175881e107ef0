/*
 * Checks the text and bytes exchanged with the mixer without any connection: lines built for
 * sending, values and firmware texts read back, and meter frames decoded from Base64. Tests with
 * many cases walk a table of inputs with the exact result expected, so a new case is one more row.
 * Builders that take free text give an empty optional for text that would break the line, and
 * CapturedLog then shows what was told about it.
 */
#include "CapturedLog.h"
#include "QtCommaDecimalLocale.h"

#include "mixerlink/LanBusLine.h"
#include "mixerlink/MeterFrame.h"
#include "mixerlink/MixerFirmware.h"
#include "mixerlink/MixerLine.h"
#include "mixerlink/MixerValue.h"

#include <gtest/gtest.h>

using namespace Vorp;
using MixerLinkTest::CapturedLog;

TEST(MixerLineTest, ValueTextsIgnoreTheLocale)
{
    // With a comma as the decimal sign, a number formatted through the locale would come out as
    // 0,5 and fail the rows below.
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    // setdReal keeps six significant digits, so 0.4810963933630024 becomes 0.481096, while
    // setdFixed writes ten decimals. The mask row is the largest unsigned 64-bit number, which a
    // signed or double path would spoil.
    const struct
    {
        QByteArray built;
        QByteArray expected;
    } cases[] = {
        { MixerLine::setdReal("i.2.mix", 0.5), "SETD^i.2.mix^0.5" },
        { MixerLine::setdReal("i.3.dyn.ratio", 0.4810963933630024), "SETD^i.3.dyn.ratio^0.481096" },
        { MixerLine::setdReal("i.0.pan", 1.0), "SETD^i.0.pan^1" },
        { MixerLine::setdReal("i.0.pan", 0.0000123), "SETD^i.0.pan^1.23e-05" },
        { MixerLine::setdFixed("f.0.par1", 0.5), "SETD^f.0.par1^0.5000000000" },
        { MixerLine::setdFixed("f.3.par2", 1.0 / 3.0), "SETD^f.3.par2^0.3333333333" },
        { MixerLine::setdFlag("i.4.mute", true), "SETD^i.4.mute^1" },
        { MixerLine::setdFlag("i.4.mute", false), "SETD^i.4.mute^0" },
        { MixerLine::setdInteger("i.1.vca", -1), "SETD^i.1.vca^-1" },
        { MixerLine::setdMask("mgmask", 18446744073709551615ULL), "SETD^mgmask^18446744073709551615" },
        { *MixerLine::sets("i.1.name", QStringLiteral("Kick")), "SETS^i.1.name^Kick" },
        { *MixerLine::sets("i.1.name", QStringLiteral("Caf\u00e9 \u00bd")), "SETS^i.1.name^Caf\xc3\xa9 \xc2\xbd" },
        { *MixerLine::sets("i.1.name", QString()), "SETS^i.1.name^" },
        { *MixerLine::command("READPRESET", { "ch", "f:Kick Drum" }), "READPRESET^ch^f:Kick Drum" },
        { *MixerLine::command("INIT", {}), "INIT" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.built, c.expected);
}

TEST(MixerLineTest, TextsThatWouldSplitTheLineAreRefusedWithoutShowingThem)
{
    CapturedLog log;
    for (const QString& text : { QStringLiteral("a\nb"), QStringLiteral("a\rb"), QStringLiteral("secret^x") }) {
        EXPECT_FALSE(MixerLine::sets("i.7.name", text)) << text.toStdString();
        EXPECT_FALSE(MixerLine::command("RENAMEPRESET", { "ch", "old", text })) << text.toStdString();
    }
    const QStringList messages = log.messages();
    // Three texts through two builders give six refusals, one message each. It is an assertion
    // because the code below indexes the list; sets runs first in each pass, so message 0 is about
    // its path and message 1 about the command.
    ASSERT_EQ(messages.size(), 6);
    for (const QString& message : messages) {
        EXPECT_FALSE(message.contains(QLatin1String("secret")));
        EXPECT_FALSE(message.contains(QLatin1String("a\nb")));
    }
    EXPECT_TRUE(messages[0].contains(QLatin1String("i.7.name")));
    EXPECT_TRUE(messages[1].contains(QLatin1String("RENAMEPRESET")));
}

TEST(MixerLineTest, OnlyPlainSetdLinesAreEchoed)
{
    EXPECT_TRUE(MixerLine::isEchoed("SETD^i.4.mute^1"));
    // This is a SETD line like the one above, so the command alone does not decide: the last word
    // of the path counts too.
    EXPECT_FALSE(MixerLine::isEchoed("SETD^i.4.vca^2"));
    EXPECT_FALSE(MixerLine::isEchoed("SETD^i.4.stereoIndex^1"));
    EXPECT_FALSE(MixerLine::isEchoed("SETS^i.4.name^x"));
    EXPECT_FALSE(MixerLine::isEchoed("PRESETLIST^ch"));
}

TEST(MixerValueTest, ReadsValuesWhateverTheLocale)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    EXPECT_DOUBLE_EQ(MixerValue::real("0.5"), 0.5);
    EXPECT_DOUBLE_EQ(MixerValue::real("1e-05"), 1e-05);
    // Read through the locale in force this would be 0.5; on the wire it is no number and gives 0.
    EXPECT_DOUBLE_EQ(MixerValue::real("0,5"), 0.0);
    EXPECT_DOUBLE_EQ(MixerValue::real("x"), 0.0);
    const struct
    {
        QByteArray text;
        bool flag;
        bool exactlyOne;
    } flags[] = { { "0", false, false }, { "1", true, true }, { "2", true, false }, { "-1", true, false },
        { "", false, false } };
    // flag takes 2 and -1 as on, exactlyOne accepts 1 alone, and empty text is off for both.
    for (const auto& c : flags) {
        EXPECT_EQ(MixerValue::flag(c.text), c.flag) << c.text.constData();
        EXPECT_EQ(MixerValue::exactlyOne(c.text), c.exactlyOne) << c.text.constData();
    }
    EXPECT_EQ(MixerValue::mask("18446744073709551615"), 18446744073709551615ULL);
}

TEST(MixerFirmwareTest, WarnsForOldBuildsAndFirstNumbersBelowOne)
{
    const struct
    {
        QByteArray value;
        const char* warning; // null: no warning
    } cases[] = {
        { "1.0.6904-wm24", "1.0.6904" },
        { "1.0.6905-wm24", nullptr },
        { "1.0.6445-wm16", "1.0.6445" },
        { "1.0.6446-wm16", nullptr },
        { "1.0.6445-wm12", "1.0.6445" },
        { "0.9.9999-wm12", "0.9.9999" },
        { "-1.0.9999-wm24", nullptr }, // the text before the first "-" is empty: no three numbers
        { "1.0.6904-wm24-beta", "1.0.6904" },
        { "1.0.6904", nullptr },
        { "1.6904-wm24", nullptr },
        { "1.0.0.6904-wm24", nullptr },
        { "1.x.6904-wm24", nullptr },
        { "", nullptr },
    };
    // Three numbers must stand before the first dash and a model after it, else there is no
    // warning. The build limit depends on the model: wm24 passes from 6905, wm16 from 6446. A
    // first number below 1 warns even with build 9999.
    for (const auto& c : cases) {
        const std::optional<QString> warning = MixerFirmware::outdatedVersion(c.value);
        if (c.warning)
            EXPECT_EQ(warning, QString::fromLatin1(c.warning)) << c.value.constData();
        else
            EXPECT_FALSE(warning) << c.value.constData();
    }
}

TEST(LanBusLineTest, BuildsTheLineWithItsDelimitersInUtf8)
{
    // The number after ^ comes again after the model. The delimiters U+0080 and U+0081 take two
    // bytes each in UTF-8, C2 80 and C2 81.
    EXPECT_EQ(
        *LanBusLine::build(2, "wm16", { "Stage", "", 0 }), QByteArray("LANBUS^2:\xC2\x80wm16:2\xC2\x81Stage,,open"));
    // The expected literal is split before the B because B is a hex digit: joined, it would be
    // read as part of the \x81 escape.
    EXPECT_EQ(*LanBusLine::build(0, "wm24", { "B\u00fchne", "p\u00e4ss", 1 }),
        QByteArray("LANBUS^0:\xC2\x80wm24:0\xC2\x81"
                   "B\xC3\xBChne,p\xC3\xA4ss,wep"));
    for (int security : { 2, 3, -1 })
        EXPECT_TRUE(LanBusLine::build(1, "wm12", { "n", "p", security })->endsWith(",wpa"));
}

TEST(LanBusLineTest, CredentialsHoldingADelimiterAreRefusedAndNeverLogged)
{
    CapturedLog log;
    const QString bad[] = { QStringLiteral("Xq9,z"), QStringLiteral("Xq9\u0080z"), QStringLiteral("Xq9\u0081z"),
        QStringLiteral("Xq9^z"), QStringLiteral("Xq9\nz"), QStringLiteral("Xq9\rz") };
    for (const QString& text : bad) {
        EXPECT_FALSE(LanBusLine::build(3, "wm16", { "Stage", text, 2 }));
        EXPECT_FALSE(LanBusLine::build(3, "wm16", { text, "secretpw", 2 }));
    }
    EXPECT_EQ(log.messages().size(), 12);
    for (const QString& message : log.messages()) {
        EXPECT_FALSE(message.contains(QLatin1String("Xq9"))) << message.toStdString();
        EXPECT_FALSE(message.contains(QLatin1String("secretpw"))) << message.toStdString();
        // The name is harmless when the password is what got refused, but it must stay out of the
        // log then too.
        EXPECT_FALSE(message.contains(QLatin1String("Stage"))) << message.toStdString();
    }
}

namespace {

// A frame with the given counts and bytes 0, 1, 2 … as entry data.
QByteArray frame(std::initializer_list<int> counts, int dataBytes)
{
    QByteArray bytes;
    for (int count : counts)
        bytes.append(static_cast<char>(count));
    // The header is eight bytes however few counts are given, so entry data starts at byte 8.
    while (bytes.size() < 8)
        bytes.append('\0');
    for (int i = 0; i < dataBytes; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

// A WM24 frame: 20 inputs, 2 player sides, 4 effect returns, 8 aux, 2 masters, 2 line sides.
constexpr int wm24Data = 20 * 6 + 2 * 6 + 4 * 7 + 8 * 7 + 2 * 5 + 2 * 6;

// Reads every entry the frame claims, as the dispatcher does.
double readAll(const MeterFrame& meters)
{
    double sum = 0;
    for (int i = 0; i < meters.inputCount(); ++i)
        sum += meters.input(i).pre + meters.input(i).compMeter;
    for (int i = 0; i < meters.playerCount(); ++i)
        sum += meters.player(i).post;
    for (int i = 0; i < meters.masterCount(); ++i)
        sum += meters.master(i).postFader;
    for (int i = 0; i < meters.lineInputCount(); ++i)
        sum += meters.lineInput(i).gateIn;
    return sum + meters.fxReturnBlock().size() + meters.auxBlock().size();
}

} // namespace

TEST(MeterFrameTest, DecodesEveryBlockOfAFrame)
{
    QByteArray bytes = frame({ 20, 2, 0, 4, 8, 2, 2 }, wm24Data);
    // Input 0: pre 240, and the gate flag with compressor bits 100 in its last byte.
    bytes[8] = static_cast<char>(240);
    bytes[13] = static_cast<char>(0x80 | 100);
    const std::optional<MeterFrame> meters = MeterFrame::decode(bytes.toBase64());
    ASSERT_TRUE(meters);
    EXPECT_EQ(meters->inputCount(), 20);
    EXPECT_EQ(meters->playerCount(), 2);
    EXPECT_EQ(meters->fxReturnCount(), 4);
    EXPECT_EQ(meters->auxCount(), 8);
    EXPECT_EQ(meters->masterCount(), 2);
    EXPECT_EQ(meters->lineInputCount(), 2);
    const MeterLevels input0 = meters->input(0);
    EXPECT_DOUBLE_EQ(input0.pre, 240 * MeterFrame::levelScale);
    EXPECT_DOUBLE_EQ(input0.post, 1 * MeterFrame::levelScale);
    EXPECT_DOUBLE_EQ(input0.compOut, 4 * MeterFrame::levelScale);
    EXPECT_DOUBLE_EQ(input0.compMeter, 2 * (1 - 2 * 100 * MeterFrame::levelScale));
    EXPECT_TRUE(input0.gated);
    EXPECT_FALSE(meters->input(1).gated);
    // Twenty inputs and two player sides are 22 entries of six bytes, so the effect returns start
    // at byte 140, the aux block at 168, the masters at 224 and the line inputs at 234.
    EXPECT_EQ(meters->fxReturnBlock(), bytes.mid(8 + 22 * 6, 28));
    EXPECT_EQ(meters->auxBlock(), bytes.mid(8 + 22 * 6 + 28, 56));
    const int master = 8 + 22 * 6 + 28 + 56;
    EXPECT_DOUBLE_EQ(meters->master(1).post, static_cast<quint8>(bytes[master + 5]) * MeterFrame::levelScale);
    EXPECT_DOUBLE_EQ(meters->lineInput(1).pre, static_cast<quint8>(bytes[master + 10 + 6]) * MeterFrame::levelScale);
}

TEST(MeterFrameTest, CompressorMeterIsClampedToZeroAndOne)
{
    // Value 0 gives 2 by the formula and is cut to 1. At 120 the doubled value, 240, times the
    // scale passes 1, so the result turns negative and is cut to 0.
    EXPECT_DOUBLE_EQ(MeterFrame::compressorMeter(0), 1.0);
    EXPECT_DOUBLE_EQ(MeterFrame::compressorMeter(0x7F), 0.0);
    EXPECT_DOUBLE_EQ(MeterFrame::compressorMeter(0xFF), 0.0);
    EXPECT_DOUBLE_EQ(MeterFrame::compressorMeter(119), 2 * (1 - 2 * 119 * MeterFrame::levelScale));
    EXPECT_DOUBLE_EQ(MeterFrame::compressorMeter(120), 0.0);
}

TEST(MeterFrameTest, CountsNeverReachPastTheData)
{
    const struct
    {
        QByteArray bytes;
        int inputs, players, masters, lineInputs;
    } cases[] = {
        { frame({ 0, 0, 0, 0, 0, 0, 0 }, 0), 0, 0, 0, 0 },
        { frame({ -1, 2, 0, 0, 0, 0, 0 }, 12), 0, 2, 0, 0 },
        { frame({ 127, 0, 0, 0, 0, 0, 0 }, 6 * 3 + 5), 3, 0, 0, 0 },
        { frame({ 1, -128, -5, -1, -1, 1, 0 }, 6 + 5), 1, 0, 1, 0 },
        { frame({ 2, 2, 100, 0, 0, 1, 2 }, 24 + 7 * 3), 2, 2, 0, 0 },
        { frame({ 0, 0, 0, 0, 0, 0, 2 }, 11), 0, 0, 0, 1 },
        { QByteArray("\x05\x01"), 0, 0, 0, 0 },
        { QByteArray(), 0, 0, 0, 0 },
    };
    CapturedLog log;
    // A negative count is taken as none, and one too large is cut to the whole entries left: 127
    // inputs over 23 bytes give three. Blocks follow header order, so in the fifth row the claim
    // of 100 uses up the 21 bytes after the first 24 and the masters get nothing. Data shorter
    // than the header gives an empty frame, not a refusal.
    for (const auto& c : cases) {
        const std::optional<MeterFrame> meters = MeterFrame::decode(c.bytes.toBase64());
        ASSERT_TRUE(meters);
        EXPECT_EQ(meters->inputCount(), c.inputs);
        EXPECT_EQ(meters->playerCount(), c.players);
        EXPECT_EQ(meters->masterCount(), c.masters);
        EXPECT_EQ(meters->lineInputCount(), c.lineInputs);
        readAll(*meters);
        EXPECT_DOUBLE_EQ(meters->input(c.inputs).pre, 0.0);
        EXPECT_DOUBLE_EQ(meters->input(-1).pre, 0.0);
    }
}

TEST(MeterFrameTest, AFrameCutAtAnyOffsetKeepsItsWholeEntries)
{
    CapturedLog log;
    const QByteArray whole = frame({ 20, 2, 3, 4, 8, 2, 2 }, wm24Data + 3 * 7);
    // Below eight bytes there is no usable header; after that each six data bytes add an input up
    // to 20, so 31 bytes give three.
    for (int size = 0; size <= whole.size(); ++size) {
        const std::optional<MeterFrame> meters = MeterFrame::decode(whole.left(size).toBase64());
        ASSERT_TRUE(meters) << size;
        const int data = qMax(0, size - 8);
        EXPECT_EQ(meters->inputCount(), size < 8 ? 0 : qMin(20, data / 6)) << size;
        EXPECT_EQ(meters->complete(), size == whole.size()) << size;
        readAll(*meters);
    }
}

TEST(MeterFrameTest, TextThatIsNotBase64IsRefused)
{
    CapturedLog log;
    // Qt's default Base64 decoding skips characters outside the alphabet and would make bytes of
    // these texts, so the decoder has to be stricter. Empty text is not among them: it decodes to
    // an empty frame.
    for (const QByteArray& text : { QByteArray("AAAA!AAA"), QByteArray("AA AA"), QByteArray("\xff\xfe") })
        EXPECT_FALSE(MeterFrame::decode(text)) << text.constData();
    // The caller tells, at the rate it chooses.
    EXPECT_TRUE(log.messages().isEmpty());
}
