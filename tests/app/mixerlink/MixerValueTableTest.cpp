#include "mixerlink/MixerValueTable.h"
#include "mixerlink/MixerValueCheck.h"

#include <QtCore/QSet>

#include <gtest/gtest.h>

using namespace Vorp;

// A word stands for one kind of value on every line: the wire check reads
// the word alone. A file's key and an effect's word or property name one
// value only.
TEST(MixerValueTableTest, EachWordKeyAndEffectParameterMeansOneThing)
{
    QSet<QString> keys;
    QSet<QString> effectWords;
    QSet<QString> effectProperties;
    for (const MixerValueDescription& value : MixerValueTable::all()) {
        const QString name = QString::fromLatin1(value.word ? value.word : value.fileKey);
        EXPECT_TRUE(value.word != nullptr || value.fileKey != nullptr) << "a value neither a line nor a file holds";
        if (value.word != nullptr) {
            const MixerValueDescription* first = MixerValueTable::forWord(value.word);
            EXPECT_EQ(first->kind, value.kind) << value.word;
            EXPECT_EQ(first->minimum, value.minimum) << value.word;
            EXPECT_EQ(first->maximum, value.maximum) << value.word;
        }
        if (value.fileKey != nullptr) {
            EXPECT_FALSE(keys.contains(QLatin1String(value.fileKey))) << value.fileKey;
            keys.insert(QLatin1String(value.fileKey));
        }
        if (value.property != nullptr) {
            EXPECT_EQ(MixerValueTable::initial(value.property), value.initial) << value.property;
        }
        EXPECT_LE(value.minimum, value.initial) << name.toStdString();
        EXPECT_LE(value.initial, std::max(value.maximum, value.minimum)) << name.toStdString();
        if (value.effect == MixerEffect::None)
            continue;
        const QString effect = QString::number(static_cast<int>(value.effect));
        EXPECT_NE(value.property, nullptr) << value.word;
        EXPECT_FALSE(effectProperties.contains(QLatin1String(value.property))) << value.property;
        effectProperties.insert(QLatin1String(value.property));
        // A send-only property shares its word with a row, or has no row.
        if (value.sendOnly)
            continue;
        EXPECT_FALSE(effectWords.contains(effect + value.word)) << value.word;
        effectWords.insert(effect + value.word);
    }
}

TEST(MixerValueTableTest, FindsValuesByWordKeyAndEffect)
{
    const struct
    {
        const char* fileKey;
        const char* word; // null: no line carries it
        MixerValueKind kind;
    } cases[] = {
        { "preamp", "gain", MixerValueKind::Position },
        { "gain", "mix", MixerValueKind::Position },
        { "auxMasterGain3", "mix", MixerValueKind::Position },
        { "auxSendPrePost12", "post", MixerValueKind::Switch },
        { "gateThreshold", "thresh", MixerValueKind::Position },
        { "groupID", "vca", MixerValueKind::Index },
        { "fxPreset2Name", nullptr, MixerValueKind::Text },
        { "fxPreset1", nullptr, MixerValueKind::Preset },
        { "Fx3", nullptr, MixerValueKind::Record },
    };
    for (const auto& c : cases) {
        const MixerValueDescription* value = MixerValueTable::forFileKey(QLatin1String(c.fileKey));
        ASSERT_NE(value, nullptr) << c.fileKey;
        EXPECT_EQ(value->kind, c.kind) << c.fileKey;
        if (c.word)
            EXPECT_STREQ(value->word, c.word) << c.fileKey;
        else
            EXPECT_EQ(value->word, nullptr) << c.fileKey;
    }
    EXPECT_EQ(MixerValueTable::forFileKey(QStringLiteral("aKeyNoFileHolds")), nullptr);
    EXPECT_EQ(MixerValueTable::forWord("aWordNoLineEndsWith"), nullptr);

    EXPECT_STREQ(MixerValueTable::effectParameter(MixerEffect::Room, "par1")->property, "roomTime");
    EXPECT_STREQ(MixerValueTable::effectParameter(MixerEffect::Delay, "bpm")->property, "delayBPM");
    // An effect return's further chorus properties send their words, but the
    // mixer's reports go to the chorus's rows, and its settings show three.
    EXPECT_EQ(MixerValueTable::effectParameter(MixerEffect::Chorus, "par5"), nullptr);
    EXPECT_STREQ(MixerValueTable::effectParameter(MixerEffect::Chorus, "par1")->property, "chorusDetune");
    EXPECT_STREQ(MixerValueTable::effectProperty("chorusHPF")->word, "par5");
    EXPECT_EQ(MixerValueTable::effectParameters(MixerEffect::Chorus).size(), 3u);
    EXPECT_EQ(MixerValueTable::effectProperty("gain"), nullptr);
    EXPECT_EQ(MixerValueTable::effectProperty("roomTime")->effect, MixerEffect::Room);
    EXPECT_EQ(MixerValueTable::effectProperty("reverbHPF")->format, MixerValueFormat::TenDecimals);
    std::vector<const char*> delay;
    for (const MixerValueDescription* value : MixerValueTable::effectParameters(MixerEffect::Delay))
        delay.push_back(value->property);
    EXPECT_EQ(delay.size(), 5u);
    EXPECT_STREQ(delay.front(), "delayLength");
    EXPECT_STREQ(delay.back(), "delayBPM");
}

// The check holds a position to the range its description gives, by its
// word on a line and by its key in a file.
TEST(MixerValueTableTest, TheChecksReadTheRangesOfTheTable)
{
    const MixerValueDescription* fader = MixerValueTable::forFileKey(QStringLiteral("masterChannelGain"));
    ASSERT_NE(fader, nullptr);
    const MixerValueCheck::Verdict fromFile = MixerValueCheck::check(*fader, 1.5);
    EXPECT_EQ(fromFile.outcome, MixerValueCheck::Outcome::Held);
    EXPECT_EQ(fromFile.value, fader->maximum);
    const MixerValueCheck::Verdict fromLine = MixerValueCheck::check(std::string_view("m.mix"), -0.5);
    EXPECT_EQ(fromLine.outcome, MixerValueCheck::Outcome::Held);
    EXPECT_EQ(fromLine.value, fader->minimum);
    EXPECT_EQ(MixerValueCheck::kind("i.3.aux.2.post"), MixerValueKind::Switch);
    EXPECT_EQ(MixerValueCheck::kind("i.3.mute"), MixerValueKind::ExactSwitch);
    EXPECT_EQ(MixerValueCheck::kind("i.3.name"), MixerValueKind::Text);
    EXPECT_EQ(MixerValueCheck::kind("settings.lanbus"), MixerValueKind::Number);
    EXPECT_EQ(MixerValueCheck::kind("i.3.somethingNew"), MixerValueKind::Number);
}

// Where a switch is exact and which targets carry texts is the table's
// (its places): the check reads them there, and a path no place names takes
// its word's kind. A place's pattern is made a path: "*" one part, "**" two.
TEST(MixerValueTableTest, TheChecksReadThePlacesOfTheTable)
{
    using Outcome = MixerValueCheck::Outcome;
    ASSERT_FALSE(MixerValueTable::places().empty());
    for (const MixerValuePlace& place : MixerValueTable::places()) {
        const QByteArray path = QByteArray(place.pattern).replace("**", "x.y").replace('*', "7");
        const std::string_view at(path.constData(), static_cast<std::size_t>(path.size()));
        EXPECT_EQ(MixerValueCheck::kind(at), place.kind) << place.pattern;
        const MixerValueCheck::Verdict two = MixerValueCheck::check(at, std::string_view("2"));
        const MixerValueCheck::Verdict words = MixerValueCheck::check(at, std::string_view("two words"));
        switch (place.kind) {
        case MixerValueKind::ExactSwitch:
            // On only for exactly 1: 2 is off, where a plain switch is on.
            EXPECT_EQ(two.outcome, Outcome::Held) << place.pattern;
            EXPECT_EQ(two.value, 0) << place.pattern;
            EXPECT_EQ(MixerValueCheck::check(at, 0.5).value, 0) << place.pattern;
            break;
        case MixerValueKind::Text:
            EXPECT_EQ(words.outcome, Outcome::Taken) << place.pattern;
            break;
        default:
            EXPECT_EQ(two.outcome, Outcome::Taken) << place.pattern;
            break;
        }
    }
    // The same words where no place names them: plain switches, on for any
    // whole number but 0.
    const struct
    {
        const char* path;
        MixerValueKind kind;
        double two;
    } elsewhere[] = {
        { "i.7.aux.2.mute", MixerValueKind::Switch, 1 },
        { "m.mute", MixerValueKind::Switch, 1 },
        { "i.7.deesser", MixerValueKind::Number, 2 },
        { "deesser.enabled", MixerValueKind::Switch, 1 },
        { "i.7.eq.b1.enabled", MixerValueKind::Switch, 1 },
        { "varx.7.mute", MixerValueKind::Switch, 1 },
        { "i.7.var", MixerValueKind::Number, 2 },
    };
    for (const auto& c : elsewhere) {
        EXPECT_EQ(MixerValueCheck::kind(c.path), c.kind) << c.path;
        EXPECT_EQ(MixerValueCheck::check(std::string_view(c.path), std::string_view("2")).value, c.two) << c.path;
    }
}

// What the mixer's reset gives a value is its factory place's value, else its
// word's initial value; the places name the strips' targets or any.
TEST(MixerValueTableTest, AResetTakesTheFactoryPlacesElseTheInitialValue)
{
    const double unity = MixerValueTable::factory("m.mix");
    EXPECT_GT(unity, MixerValueTable::forWord("mix")->initial);
    const struct
    {
        const char* path;
        double value;
    } cases[] = {
        { "a.2.mix", unity },
        { "f.0.mix", unity },
        { "i.3.mix", 0 },
        { "i.3.pan", 0.5 },
        { ".eq.b2.q", MixerValueTable::factory("i.3.eq.b4.q") },
        { "f.1.gate.hold", MixerValueTable::initial("gateHold") },
        { "i.3.gate.release", MixerValueTable::initial("gateRelease") },
        { "i.3.dyn.release", 0.48876 },
        { "i.3.eq.lpf.freq", 1 },
        { "i.3.somethingNew", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MixerValueTable::factory(c.path), c.value) << c.path;
}
