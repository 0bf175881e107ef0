#pragma once

#include <QtCore/QString>

#include <string_view>
#include <vector>

namespace Vorp {

// What a mixer value is, as the wire check, the file check and the models
// read it.
enum class MixerValueKind
{
    // Passes as it is.
    Text,
    // A number held to its range.
    Position,
    // Off or on: held to 0 or 1.
    Switch,
    // On only for exactly 1.
    ExactSwitch,
    // A whole number only (stereo index, group).
    Index,
    // Any finite number (masks, types, tempo).
    Number,
    // A file's object or array of other values.
    Record,
    // A preset's working values, keyed by their line paths; the preset
    // checks them itself.
    Preset
};

// How a model writes a value on its line.
enum class MixerValueFormat
{
    // Six significant figures.
    Real,
    // Fixed point with ten decimals.
    TenDecimals,
    // A decimal integer.
    Integer
};

// The effect whose parameter a value is (FXChannel's types); None for the
// values of a strip.
enum class MixerEffect
{
    None = -1,
    Reverb = 0,
    Delay = 1,
    Chorus = 2,
    Room = 3
};

// One value the mixer keeps: its kind, range and default, the word its
// line path ends with, the key a mixer file stores it under and the model
// property that holds it. A key's "#" stands for the bus or slot number
// ("auxMasterGain#" is "auxMasterGain3" of aux 3). Several values may share a
// word ("mix" is every fader); they share its kind and range.
struct MixerValueDescription
{
    // Null for a value no line carries under a word of its own.
    const char* word;
    MixerValueKind kind;
    double minimum;
    double maximum;
    // What a model holds before the mixer or a file said otherwise.
    double initial;
    // Null for a value no mixer file stores.
    const char* fileKey;
    // Null for a value no model offers as a property.
    const char* property;
    MixerEffect effect = MixerEffect::None;
    MixerValueFormat format = MixerValueFormat::Real;
    // An effect property that only sends its word: its effect's settings
    // show no row of it, and the mixer's reports of the word go to the row's
    // property (an effect return's further chorus parameters).
    bool sendOnly = false;
};

// A place on the lines whose values are of another kind than their word
// says: a target whose words are texts, or switches that are on only for
// exactly 1. In a pattern "*" stands for any one part of a path and "**" for
// any number of parts.
struct MixerValuePlace
{
    const char* pattern;
    MixerValueKind kind;
};

// What the mixer's own reset (its factory equaliser and dynamics, a master at
// unity) gives the values at a place, a pattern as a MixerValuePlace's.
struct MixerFactoryValue
{
    const char* pattern;
    double value;
};

// The descriptions of every mixer value, one table.
class MixerValueTable
{
public:
    static const std::vector<MixerValueDescription>& all();
    static const std::vector<MixerValuePlace>& places();
    static const std::vector<MixerFactoryValue>& factoryValues();
    // The kind of the value a line's path ("i.3.eq.b1.freq") or a preset's
    // key (".eq.b1.freq") carries: its place's, else its word's, else (a
    // word the table does not know) a number.
    static MixerValueKind kind(std::string_view path);
    // What a model holds in the property before the mixer or a file said
    // otherwise; every description of the property gives the same.
    static double initial(std::string_view property);
    static bool initiallyOn(std::string_view property) { return initial(property) != 0; }
    static int initialIndex(std::string_view property) { return static_cast<int>(initial(property)); }
    // What the mixer's reset gives the value a line's path ("f.2.mix") or a
    // preset's key (".eq.b1.freq") carries: its factory place's value, else
    // its word's initial value.
    static double factory(std::string_view path);
    // What a file's missing key reads as: its description's initial value, 0
    // for a key the table does not know.
    static double initialOfKey(const QString& fileKey);
    // The first description of a line's word (the last part of its path),
    // null for a word the table does not know.
    static const MixerValueDescription* forWord(std::string_view word);
    // The same for a line's path or a preset's key: its last part's.
    static const MixerValueDescription* forPath(std::string_view path);
    // The description of a file's key, its numbers read as "#"; null for a
    // key the table does not know.
    static const MixerValueDescription* forFileKey(const QString& key);
    // An effect's parameter by its word ("par1"), as the mixer reports it (no
    // send-only one); any effect's by its property, which no other effect's
    // has.
    static const MixerValueDescription* effectParameter(MixerEffect effect, std::string_view word);
    static const MixerValueDescription* effectProperty(std::string_view property);
    // An effect's parameters in the order of their words: the rows of its
    // settings.
    static std::vector<const MixerValueDescription*> effectParameters(MixerEffect effect);
    // A file's key with its numbers made "#".
    static QString keyPattern(const QString& key);
};

} // namespace Vorp
