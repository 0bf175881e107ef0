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
};

// The descriptions of every mixer value, one table.
class MixerValueTable
{
public:
    static const std::vector<MixerValueDescription>& all();
    // The first description of a line's word (the last part of its path),
    // null for a word the table does not know.
    static const MixerValueDescription* forWord(std::string_view word);
    // The description of a file's key, its numbers read as "#"; null for a
    // key the table does not know.
    static const MixerValueDescription* forFileKey(const QString& key);
    // An effect's parameter by its word ("par1"); any effect's by its
    // property, which no other effect's has.
    static const MixerValueDescription* effectParameter(MixerEffect effect, std::string_view word);
    static const MixerValueDescription* effectProperty(std::string_view property);
    // An effect's parameters in the order of their words: the rows of its
    // settings.
    static std::vector<const MixerValueDescription*> effectParameters(MixerEffect effect);
    // A file's key with its numbers made "#".
    static QString keyPattern(const QString& key);
};

} // namespace Vorp
