/*
 * Holds one list describing the mixer's and the files' values, and the look-ups that search it by
 * path word, file key, property or effect. A path is reduced to its last word for the search.
 * Since a word can mean different things in different places, kind() and factory() first try a
 * list of path patterns and only then the word's description. The lists are constant after
 * start-up, so the returned pointers stay valid, but a static initialiser in another source file
 * must not count on them being filled.
 */
#include "MixerValueTable.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <limits>
#include <optional>

namespace Vorp {

namespace {

using K = MixerValueKind;
using E = MixerEffect;
using F = MixerValueFormat;

// Stands for "no limit" while staying finite; -huge is the lowest finite double.
constexpr double huge = std::numeric_limits<double>::max();

// A fader at unity gain.
constexpr double unity = 0.7647058824;
// A gate's hold and release, as a new strip and the mixer's reset have them.
constexpr double gateHold = 0.30424;
constexpr double gateRelease = 0.31507;

// A position from 0 to 1.
MixerValueDescription position(const char* word, double initial, const char* fileKey, const char* property)
{
    return { word, K::Position, 0, 1, initial, fileKey, property };
}

// Begins at 0, off. The word "mute" is shared by strips and sends, so the stricter reading of a
// channel's own mute comes from placesOfKinds, not from here.
MixerValueDescription onOff(const char* word, const char* fileKey, const char* property, K kind = K::Switch)
{
    return { word, kind, 0, 1, 0, fileKey, property };
}

MixerValueDescription number(const char* word, double initial, const char* fileKey, const char* property)
{
    return { word, K::Number, -huge, huge, initial, fileKey, property };
}

// Begins at -1 because 0 is already a real index, which MixerValueCheck treats as a pairing.
MixerValueDescription index(const char* word, const char* fileKey, const char* property)
{
    return { word, K::Index, -huge, huge, -1, fileKey, property };
}

// The empty range is no restriction: MixerValueCheck does not hold a text to its bounds.
MixerValueDescription text(const char* word, const char* fileKey, const char* property)
{
    return { word, K::Text, 0, 0, 0, fileKey, property };
}

// A file's object or array; a preset's working values.
MixerValueDescription record(const char* fileKey, K kind = K::Record)
{
    // Without a word and a property such an entry can be found by its file key alone, as same()
    // never matches a null name.
    return { nullptr, kind, 0, 0, 0, fileKey, nullptr };
}

// These entries have no file key; they are told apart by effect and word together, since "par1"
// stands for another property in each effect.
MixerValueDescription effect(E type, const char* word, const char* property, F format)
{
    return { word, K::Position, 0, 1, 0, nullptr, property, type, format };
}

// The last field sets sendOnly. effectParameter() and effectParameters() pass over such an entry,
// while effectProperty() still finds it, so the property has a word to be sent on without
// appearing as a parameter of the effect.
MixerValueDescription sendOnly(E type, const char* word, const char* property)
{
    return { word, K::Position, 0, 1, 0, nullptr, property, type, F::Real, true };
}

// Order matters, as the look-ups return the first match. Entries with the same word must therefore
// share kind and range: "freq" is a position for the equaliser and the de-esser alike. Their
// initial values may differ, "threshold" starting at 0.75 for dynThreshold and at 0 for
// dsThreshold, which is why initial() searches by property. A word and a file key may also be
// equal and mean different things: the word "instrument" is a text, the key "instrument" a number.
// A "#" in a file key stands for a run of digits.
const std::vector<MixerValueDescription> descriptions = {
    // A strip's own values.
    position("mix", 0, "gain", "gain"),
    position("mix", 0, "masterChannelGain", "gain"),
    position("mix", 0, "auxMasterGain#", "gain"),
    position("mix", 0, "vcaFader", "vcaFader"),
    position("gain", 0, "preamp", "inputGain"),
    position("gain", 0, "inputGain", "inputGain"),
    position("pan", 0.5, "pan", "pan"),
    onOff("mute", "mute", "mute"),
    onOff("mute", "masterChannelMute", "mute"),
    onOff("mute", "auxMasterMute#", "mute"),
    onOff("solo", "solo", "solo"),
    onOff("solo", "auxMasterSolo#", "solo"),
    onOff("phantom", "phantom", "phantom"),
    onOff("hiz", nullptr, "hiZ"),
    onOff("invert", nullptr, "invert"),
    text("name", "userName", "userName"),
    text("instrument", nullptr, nullptr),
    text("input", "inputName", "inputName"),
    index("stereoIndex", "stereoIndex", "stereoIndex"),
    index("vca", "groupID", "group"),
    // The sends to the effect slots and the aux buses.
    position("value", 0, "fxReverb", "fxReverb"),
    position("value", 0, "fxDelay", "fxDelay"),
    position("value", 0, "fxChorus", "fxChorus"),
    position("value", 0, "fxRoom", "fxRoom"),
    position("value", 0, "auxSendGain#", "auxSendGain"),
    onOff("mute", "fxReverbMute", "fxReverbMute"),
    onOff("mute", "fxDelayMute", "fxDelayMute"),
    onOff("mute", "fxChorusMute", "fxChorusMute"),
    onOff("mute", "fxRoomMute", "fxRoomMute"),
    onOff("mute", "auxSendMute#", "auxSendMute"),
    onOff("post", "auxSendPrePost#", "auxSendPrePost"),
    // Equaliser, dynamics, gate and de-esser.
    position("freq", 0, nullptr, "eqFreq"),
    position("gain", 0, nullptr, "eqGain"),
    position("q", 0, nullptr, "eqQ"),
    onOff("bypass", nullptr, "eqBypass"),
    position("threshold", 0.75, nullptr, "dynThreshold"),
    position("ratio", 0.33, nullptr, "dynRatio"),
    position("attack", 0, nullptr, "dynAttack"),
    position("release", 0, nullptr, "dynRelease"),
    position("outgain", 0, nullptr, "dynGain"),
    position("gate", 0, nullptr, "gateLvl"),
    onOff("bypass", "dynBypass", "dynBypass"),
    onOff("softknee", nullptr, "dynSoftKnee"),
    position("thresh", 0, "gateThreshold", "gateThreshold"),
    position("depth", 0, nullptr, "gateDepth"),
    position("attack", 0, nullptr, "gateAttack"),
    position("release", gateRelease, nullptr, "gateRelease"),
    position("hold", gateHold, nullptr, "gateHold"),
    onOff("bypass", nullptr, "gateBypass"),
    position("freq", 0, nullptr, "dsFreq"),
    position("threshold", 0, nullptr, "dsThreshold"),
    position("ratio", 0, nullptr, "dsRatio"),
    onOff("enabled", nullptr, "dsEnabled"),
    position("easy", 0, nullptr, nullptr),
    position("bass", 0, nullptr, nullptr),
    position("mid", 0, nullptr, nullptr),
    position("treble", 0, nullptr, nullptr),
    onOff("linked", nullptr, nullptr),
    text("prname", nullptr, nullptr),
    text("prmod", nullptr, nullptr),
    // The effects' parameters, by effect.
    effect(E::Reverb, "par1", "reverbTime", F::TenDecimals),
    effect(E::Reverb, "par2", "reverbHF", F::TenDecimals),
    effect(E::Reverb, "par3", "reverbBass", F::TenDecimals),
    effect(E::Reverb, "par4", "reverbLPF", F::TenDecimals),
    effect(E::Reverb, "par5", "reverbHPF", F::TenDecimals),
    effect(E::Delay, "par1", "delayLength", F::Real),
    effect(E::Delay, "par2", "delayDiv", F::Real),
    effect(E::Delay, "par3", "delayFback", F::Real),
    effect(E::Delay, "par4", "delayLPF", F::Real),
    { "bpm", K::Number, -huge, huge, 0, nullptr, "delayBPM", E::Delay, F::Integer },
    effect(E::Chorus, "par1", "chorusDetune", F::Real),
    effect(E::Chorus, "par2", "chorusDensity", F::Real),
    effect(E::Chorus, "par3", "chorusLPF", F::Real),
    // An effect return's further chorus properties, on the words of the
    // reverb's time, HF, bass and high-pass.
    sendOnly(E::Chorus, "par1", "chorusTime"),
    sendOnly(E::Chorus, "par2", "chorusHF"),
    sendOnly(E::Chorus, "par3", "chorusBass"),
    sendOnly(E::Chorus, "par5", "chorusHPF"),
    effect(E::Room, "par1", "roomTime", F::TenDecimals),
    effect(E::Room, "par2", "roomHF", F::TenDecimals),
    effect(E::Room, "par3", "roomBass", F::TenDecimals),
    effect(E::Room, "par4", "roomLPF", F::TenDecimals),
    effect(E::Room, "par5", "roomHPF", F::TenDecimals),
    // A preset holds a sixth parameter no effect shows, and a delay's the
    // tempo.
    position("par6", 0, nullptr, nullptr),
    number("tempo", 0, nullptr, nullptr),
    // The mixer's own settings: the master groups' mask and LanBus mode.
    number("mgmask", 0, nullptr, "muteGroups"),
    number("mgmask", 0, nullptr, "muteGroupMask"),
    number("lanbus", 0, nullptr, "inLanBusMode"),
    // What the files keep beside the mixer's values.
    text(nullptr, "presetName", "presetName"),
    onOff(nullptr, "isFactoryPreset", "isFactoryPreset"),
    number(nullptr, -1, "selectedPresetIndex", "selectedPresetIndex"),
    number(nullptr, 0, "instrument", "instrument"),
    number(nullptr, 0, "instrumentType", "instrumentType"),
    text(nullptr, "deviceID", "deviceId"),
    number(nullptr, -1, "pairID", "pairId"),
    text(nullptr, "presetText", "presetText"),
    text(nullptr, "inputGainInDB", "inputGainInDB"),
    text(nullptr, "fxPreset#Name", nullptr),
    onOff(nullptr, "fxPreset#IsFactoryPreset", nullptr),
    number("fxtype", 0, "fxType", "fxType"),
    text(nullptr, "channelPresetName", nullptr),
    onOff(nullptr, "isChannelFactoryPreset", nullptr),
    text(nullptr, "fxPresetName", nullptr),
    onOff(nullptr, "isFxFactoryPreset", nullptr),
    onOff(nullptr, "changedOffline", nullptr),
    text(nullptr, "appVersion", nullptr),
    record("auxSendsValues"),
    record("groups"),
    record("pairs"),
    record("indices"),
    record("Fx#"),
    record("preset", K::Preset),
    record("presetChannel", K::Preset),
    record("presetFx", K::Preset),
    record("fxPreset#", K::Preset),
};

// Where a value's kind is not its word's. Texts: the player's state and the
// firmware and model words. The mixer's settings are numbers whatever their
// word. A channel's own mute and a de-esser's enable are on only for
// exactly 1; the other switches for any whole number but 0.
const std::vector<MixerValuePlace> placesOfKinds = {
    { "var.**", K::Text },
    { "firmware.**", K::Text },
    { "model.**", K::Text },
    { "settings.**", K::Number },
    { "i.*.mute", K::ExactSwitch },
    { "hw.*.mute", K::ExactSwitch },
    { "l.*.mute", K::ExactSwitch },
    { "*.**.deesser.enabled", K::ExactSwitch },
};

// Holds the places whose factory value cannot be read off their word alone, such as the four
// equaliser bands sharing "freq". An input's fader is not listed, so factory("i.3.mix") falls
// through to the initial 0 of "mix", while "a.2.mix" gives unity.
const std::vector<MixerFactoryValue> factoryPlaces = {
    { "m.mix", unity },
    { "a.*.mix", unity },
    { "f.*.mix", unity },
    { "**.eq.bypass", 0 },
    { "**.eq.b1.freq", 0.328690190172717 },
    { "**.eq.b2.freq", 0.5584347738229478 },
    { "**.eq.b3.freq", 0.7563259868679201 },
    { "**.eq.b4.freq", 0.8871249639956648 },
    { "**.eq.hpf.freq", 0 },
    { "**.eq.lpf.freq", 1 },
    { "**.eq.*.q", 0.5252185346943057 },
    { "**.eq.*.gain", 0.5 },
    { "**.dyn.threshold", 0.875 },
    { "**.dyn.ratio", 1 },
    { "**.dyn.outgain", 0.3333 },
    { "**.dyn.attack", 0.34375 },
    { "**.dyn.release", 0.48876 },
    { "**.dyn.softknee", 0 },
    { "**.gate.thresh", 0 },
    { "**.gate.attack", 0 },
    { "**.gate.hold", gateHold },
    { "**.gate.release", gateRelease },
    { "**.gate.depth", 0 },
    { "**.gate.bypass", 0 },
};

// The null test must come first, since comparing a string_view with a null char pointer is
// undefined.
bool same(const char* name, std::string_view wanted)
{
    return name != nullptr && wanted == name;
}

// The first part of a dotted text, and the text after its dot (none when it
// has none).
std::string_view firstPart(std::string_view dotted)
{
    // Without a dot find() gives npos, and substr() then takes the whole text.
    return dotted.substr(0, dotted.find('.'));
}

std::optional<std::string_view> afterFirstPart(std::string_view dotted)
{
    const std::size_t dot = dotted.find('.');
    // No part left and an empty part are different things: "a." still has a second, empty part,
    // which "*" matches, while "a" has none.
    if (dot == std::string_view::npos)
        return std::nullopt;
    return dotted.substr(dot + 1);
}

// Whether a path's parts (none left: nullopt) match a pattern's.
bool matches(std::optional<std::string_view> pattern, std::optional<std::string_view> path)
{
    // Pattern and path must end together; a path with parts left over does not match.
    if (!pattern)
        return !path;
    const std::string_view part = firstPart(*pattern);
    // "**" stands for zero or more parts: either it ends here and the rest of the pattern is
    // tried, or it takes one part of the path and stays. "**.eq.*.q" against "i.3.eq.b2.q" takes
    // "i" and "3", then "eq" matches, "*" takes "b2" and "q" ends both. Each call shortens the
    // pattern or the path, so the recursion ends.
    if (part == "**")
        return matches(afterFirstPart(*pattern), path) || (path && matches(pattern, afterFirstPart(*path)));
    // "*" takes exactly one part, so "i.*.mute" matches "i.3.mute" but not "i.3.fx.0.mute".
    return path && (part == "*" || part == firstPart(*path))
        && matches(afterFirstPart(*pattern), afterFirstPart(*path));
}

} // namespace

const std::vector<MixerValueDescription>& MixerValueTable::all()
{
    return descriptions;
}

const std::vector<MixerValuePlace>& MixerValueTable::places()
{
    return placesOfKinds;
}

const std::vector<MixerFactoryValue>& MixerValueTable::factoryValues()
{
    return factoryPlaces;
}

double MixerValueTable::factory(std::string_view path)
{
    // The patterns go first because the word's initial value can differ: "i.3.dyn.ratio" gives 1
    // here, while the description of "ratio" says 0.33.
    for (const MixerFactoryValue& place : factoryPlaces)
        if (matches(std::string_view(place.pattern), path))
            return place.value;
    const MixerValueDescription* described = forPath(path);
    return described != nullptr ? described->initial : 0;
}

MixerValueKind MixerValueTable::kind(std::string_view path)
{
    // "i.3.mute" is an exact switch by its place. "i.3.fx.0.mute" and "a.0.mute" match no pattern
    // and get the plain switch of the word "mute".
    for (const MixerValuePlace& place : placesOfKinds)
        if (matches(std::string_view(place.pattern), path))
            return place.kind;
    const MixerValueDescription* described = forPath(path);
    // An unknown word counts as a number, which MixerValueCheck takes unbounded if it is finite
    // and not subnormal.
    return described != nullptr ? described->kind : K::Number;
}

double MixerValueTable::initial(std::string_view property)
{
    const auto found = std::find_if(descriptions.begin(), descriptions.end(),
        [&](const MixerValueDescription& value) { return same(value.property, property); });
    // An unknown property stops a debug build; with assertions off the value is 0. A property may
    // stand in several entries, as "gain" does, and these have to agree on the initial value,
    // because the first one answers.
    Q_ASSERT_X(found != descriptions.end(), "MixerValueTable::initial", "a property the table does not describe");
    return found == descriptions.end() ? 0 : found->initial;
}

double MixerValueTable::initialOfKey(const QString& fileKey)
{
    // An unknown key gives 0 without an assertion, unlike an unknown property in initial().
    const MixerValueDescription* described = forFileKey(fileKey);
    return described != nullptr ? described->initial : 0;
}

const MixerValueDescription* MixerValueTable::forWord(std::string_view word)
{
    // Returns the first of several entries with the word, so kind and range can be relied on, but
    // the property and the initial value may belong to another place.
    const auto found = std::find_if(descriptions.begin(), descriptions.end(),
        [&](const MixerValueDescription& value) { return same(value.word, word); });
    return found == descriptions.end() ? nullptr : &*found;
}

const MixerValueDescription* MixerValueTable::forPath(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    // "i.3.eq.b1.freq" and a preset's ".eq.b1.freq" both come down to "freq"; a path without a dot
    // is taken as the word itself.
    return forWord(dot == std::string_view::npos ? path : path.substr(dot + 1));
}

QString MixerValueTable::keyPattern(const QString& key)
{
    // A whole run of digits becomes one "#", so "auxSendGain12" turns into "auxSendGain#" and
    // "fxPreset2Name" into "fxPreset#Name". The expression is static so that it is built once, not
    // at each key.
    static const QRegularExpression numbers(QStringLiteral("[0-9]+"));
    QString pattern = key;
    return pattern.replace(numbers, QStringLiteral("#"));
}

const MixerValueDescription* MixerValueTable::forFileKey(const QString& key)
{
    // The bytes need a variable of their own: the view below points into them and would dangle if
    // it were made from the temporary.
    const QByteArray pattern = keyPattern(key).toUtf8();
    const std::string_view wanted(pattern.constData(), static_cast<std::size_t>(pattern.size()));
    const auto found = std::find_if(descriptions.begin(), descriptions.end(),
        [&](const MixerValueDescription& value) { return same(value.fileKey, wanted); });
    return found == descriptions.end() ? nullptr : &*found;
}

const MixerValueDescription* MixerValueTable::effectParameter(MixerEffect effect, std::string_view word)
{
    const auto found = std::find_if(descriptions.begin(), descriptions.end(), [&](const MixerValueDescription& value) {
        // Word and effect must both fit. For the chorus "par1" gives chorusDetune; chorusTime has
        // the same word and effect but is send-only and is passed over.
        return value.effect == effect && !value.sendOnly && same(value.word, word);
    });
    // MixerEffect::None names no effect, so it gets null even if an entry outside the effects has
    // the word.
    return found == descriptions.end() || effect == MixerEffect::None ? nullptr : &*found;
}

const MixerValueDescription* MixerValueTable::effectProperty(std::string_view property)
{
    const auto found = std::find_if(descriptions.begin(), descriptions.end(), [&](const MixerValueDescription& value) {
        // Send-only entries count here, so "chorusTime" is found and leads to the word "par1". A
        // property outside the effects, such as "gain", gives null.
        return value.effect != MixerEffect::None && same(value.property, property);
    });
    return found == descriptions.end() ? nullptr : &*found;
}

std::vector<const MixerValueDescription*> MixerValueTable::effectParameters(MixerEffect effect)
{
    std::vector<const MixerValueDescription*> parameters;
    // The result keeps the table's order, par1 to par5 for the reverb, and the delay's ends with
    // "bpm". MixerEffect::None gives an empty list. The pointers lead into the table itself, so
    // the caller must not delete them.
    for (const MixerValueDescription& value : descriptions)
        if (effect != MixerEffect::None && value.effect == effect && !value.sendOnly)
            parameters.push_back(&value);
    return parameters;
}

} // namespace Vorp
