/*
 * Compares the factory presets built into the program as resources with tables written out here.
 * The first test walks the preset types, rebuilds the list text of each from its names and then
 * reads each named preset, checking its heading, its keys and the range of its values. The second
 * looks up single values and compares them exactly. Both go through the path functions and read()
 * of FactoryPresets, so paths and contents are tested together.
 */
#include "mixerlink/FactoryPresets.h"

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

using Vorp::FactoryPresets;

namespace {

// The keys a channel preset has to hold, no more and no fewer. Their order is free, since the test
// sorts a copy before comparing.
const QStringList channelKeys = { ".eq.easy", ".eq.bass", ".eq.mid", ".eq.treble", ".eq.hpf.freq", ".eq.b1.freq",
    ".eq.b1.q", ".eq.b1.gain", ".eq.b2.freq", ".eq.b2.q", ".eq.b2.gain", ".eq.b3.freq", ".eq.b3.q", ".eq.b3.gain",
    ".eq.b4.freq", ".eq.b4.q", ".eq.b4.gain", ".dyn.gate", ".dyn.threshold", ".dyn.gain", ".dyn.ratio", ".dyn.softknee",
    ".dyn.attack", ".dyn.outgain", ".dyn.release" };
// The same for the four effect types, whose presets share one set of keys.
const QStringList effectKeys = { ".par1", ".par2", ".par3", ".par4", ".par5", ".par6" };

} // namespace

TEST(FactoryPresetsTest, EveryResourceMatchesTheNameTables)
{
    // The order of the names counts, because the expected list text is joined from them. It is
    // byte order, with capitals before small letters: "BG Vocals" comes before "Bass Gtr".
    const QMap<QString, QStringList> names = {
        { "ch",
            { "Acoustic 1", "Acoustic 2", "BG Vocals", "Bass Gtr", "Brass 1", "Brass 2", "Drums OH", "Electric Gtr",
                "Female Vocal 1", "Female Vocal 2", "Hi Hat", "Kick Drum", "Male Vocal 1", "Male Vocal 2", "Piano",
                "Snare Drum 1", "Snare Drum 2", "Synthesizer", "Tom Tom", "Vtg Acoustic Gtr", "Vtg Bass Gtr",
                "Vtg Female Vocal", "Vtg Kick Drum", "Vtg Male Vocal", "Vtg Snare Drum" } },
        { "fxrev",
            { "Cathedral", "Close Up", "Concrete Chamber", "Default Reverb", "Large Hall", "Large Space", "Medium Hall",
                "Medium Studio", "Small Room", "Small Stage", "Studio", "Taj Mahal", "Tight Ambience", "Warehouse" } },
        { "fxdel",
            { "Band Pass Delay", "Basic Delay", "Basic Slap", "Lo Slap", "PA Default", "Pingy", "Radio", "Springy" } },
        { "fxcho", { "Add Density", "Alien Encounter", "Ambience", "Broken Piano", "Default Chorus", "Wide Stereo" } },
        { "fxroom",
            { "Acoustic Ambience", "Bathroom", "Default Room", "Metal Plate", "Office Room", "Presence 1", "Presence 2",
                "Small Studio", "Very Small Room" } },
    };
    // Catches a resource folder that the table does not know; a folder that is absent shows when
    // its list is read.
    EXPECT_EQ(QDir(QStringLiteral(":/Presets")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), names.size());
    int files = 0;
    for (auto type = names.cbegin(); type != names.cend(); ++type) {
        // For fxcho this gives "PRESETLIST^fxcho^f:Add Density^f:Alien Encounter" and so on,
        // without a closing separator.
        QByteArray list = "PRESETLIST^" + type.key().toUtf8();
        for (const QString& name : type.value())
            list += "^f:" + name.toUtf8();
        EXPECT_EQ(FactoryPresets::read(FactoryPresets::listPath(type.key())), list);
        // One file more than there are presets, so 7 for the six of fxcho. A preset without an
        // entry in the table raises the count.
        EXPECT_EQ(
            QDir(QStringLiteral(":/Presets/") + type.key()).entryList(QDir::Files).size(), type.value().size() + 1);
        const QStringList& keys = type.key() == QLatin1String("ch") ? channelKeys : effectKeys;
        for (const QString& name : type.value()) {
            const std::optional<QByteArray> preset = FactoryPresets::read(FactoryPresets::presetPath(type.key(), name));
            ASSERT_TRUE(preset) << name.toStdString();
            const QByteArray prefix = "READPRESET^" + type.key().toUtf8() + "^f:" + name.toUtf8() + "^";
            // Has to hold before going on, because the JSON is cut out below by the length of this
            // prefix.
            ASSERT_TRUE(preset->startsWith(prefix)) << name.toStdString();
            EXPECT_FALSE(preset->contains('\n'));
            QJsonParseError error;
            const QJsonObject values = QJsonDocument::fromJson(preset->mid(prefix.size()), &error).object();
            ASSERT_EQ(error.error, QJsonParseError::NoError) << name.toStdString();
            // QJsonObject::keys() returns its keys sorted, so the expected ones are sorted too.
            // Comparing whole lists finds missing and surplus keys alike.
            QStringList sortedKeys = keys;
            sortedKeys.sort();
            EXPECT_EQ(values.keys(), sortedKeys) << name.toStdString();
            for (const QString& key : keys) {
                // A value that is not a number becomes -1 and fails the range check, where the
                // usual default of 0 would pass.
                const double value = values.value(key).toDouble(-1);
                EXPECT_TRUE(value >= 0 && value <= 1) << name.toStdString() << key.toStdString();
            }
            if (type.key() != QLatin1String("ch")) {
                // The default of -1 matters here as well: without it a missing key would read as
                // the expected 0.
                EXPECT_EQ(values.value(QStringLiteral(".par6")).toDouble(-1), 0.0) << name.toStdString();
            }
            ++files;
        }
    }
    // 25 + 6 + 8 + 14 + 9 presets. The fixed sum notices when a name is dropped from both the
    // table and the resources.
    EXPECT_EQ(files, 62);
}

TEST(FactoryPresetsTest, TheKnownPresetValuesAreKept)
{
    // Values are compared without tolerance, so a preset that was rounded or written out again
    // with fewer digits fails.
    const struct
    {
        QString type, name, key;
        double value;
    } cases[] = {
        { "ch", "Kick Drum", ".dyn.ratio", 0.4810963933630024 },
        { "fxcho", "Add Density", ".par1", 0.5430809399477807 },
        { "fxcho", "Add Density", ".par2", 1 },
        { "fxcho", "Add Density", ".par3", 0.4699738903394256 },
        { "fxrev", "Default Reverb", ".par4", 1 },
        { "fxdel", "PA Default", ".par1", 0.4453551912568306 },
        { "fxdel", "PA Default", ".par4", 0.9453551912568305 },
        { "fxcho", "Default Chorus", ".par3", 1 },
        { "fxroom", "Default Room", ".par2", 0.4 },
    };
    for (const auto& c : cases) {
        const QByteArray preset = *FactoryPresets::read(FactoryPresets::presetPath(c.type, c.name));
        // The heading before the first brace is skipped without being checked; the test above does
        // that.
        const QJsonObject values = QJsonDocument::fromJson(preset.mid(preset.indexOf('{'))).object();
        EXPECT_EQ(values.value(c.key).toDouble(), c.value) << c.name.toStdString() << c.key.toStdString();
    }
}
