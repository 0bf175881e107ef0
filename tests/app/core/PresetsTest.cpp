/*
 * Checks how the Presets helpers copy Qt properties into a QVariantMap and back. A probe with
 * inherited, read-only and unstored properties runs through its own toVariant and fromVariant,
 * which pick names with storedPropertyNames and hand them to writeProperties or readProperties.
 * The probe's setters log their names, so a case can tell a skipped property from one set to the
 * value it already had. The last case sends a map through JSON text into a second probe.
 */
#include "core/Presets.h"
#include "core/Serializable.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

namespace {

// Supplies an inherited property, so the name lists show that base class properties count too. Its
// setter logs nothing, which is why baseValue is missing from setterCalls even when it was
// applied; check its value instead.
class BaseProbe : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int baseValue READ baseValue WRITE setBaseValue)

public:
    int baseValue() const { return m_baseValue; }
    void setBaseValue(int value) { m_baseValue = value; }

private:
    int m_baseValue = 0;
};

// Every setter records its name, so the order in which a map is applied shows.
class Probe : public BaseProbe, public Vorp::Serializable
{
    Q_OBJECT
    Q_PROPERTY(QString label READ label WRITE setLabel)
    Q_PROPERTY(int level READ level WRITE setLevel)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled)
    Q_PROPERTY(double ratio READ ratio WRITE setRatio)
    Q_PROPERTY(QStringList tags READ tags WRITE setTags)
    Q_PROPERTY(int alpha READ alpha WRITE setAlpha)
    Q_PROPERTY(int Alpha READ upperAlpha WRITE setUpperAlpha)
    Q_PROPERTY(int meter READ meter)
    Q_PROPERTY(int scratch READ scratch WRITE setScratch STORED false)

public:
    QString label() const { return m_label; }
    void setLabel(const QString& value) { set(m_label, value, "label"); }
    int level() const { return m_level; }
    void setLevel(int value) { set(m_level, value, "level"); }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool value) { set(m_enabled, value, "enabled"); }
    double ratio() const { return m_ratio; }
    void setRatio(double value) { set(m_ratio, value, "ratio"); }
    QStringList tags() const { return m_tags; }
    void setTags(const QStringList& value) { set(m_tags, value, "tags"); }
    int alpha() const { return m_alpha; }
    void setAlpha(int value) { set(m_alpha, value, "alpha"); }
    int upperAlpha() const { return m_upperAlpha; }
    // Logs the property name, not the method name. alpha and Alpha differ only in case, so a
    // lookup that ignored case would mix them up.
    void setUpperAlpha(int value) { set(m_upperAlpha, value, "Alpha"); }
    // Without a WRITE accessor the property is left out of the stored names, and a map entry for
    // it changes nothing.
    int meter() const { return 3; }
    int scratch() const { return m_scratch; }
    // Writable but declared STORED false, so a logged call here would mean that the STORED flag
    // was ignored.
    void setScratch(int value) { set(m_scratch, value, "scratch"); }

    QVariant toVariant() const override
    {
        QVariantMap map;
        Vorp::Presets::writeProperties(this, map, Vorp::Presets::storedPropertyNames(this, excluded()));
        // An entry that belongs to no property. fromVariant passes on property names only, so this
        // key is ignored on the way back.
        map.insert(QStringLiteral("key"), QStringLiteral("{extra}"));
        return map;
    }
    void fromVariant(const QVariant& variant) override
    {
        // Uses the same exclusions as toVariant, so both directions cover the same properties. A
        // variant that cannot be converted to a map gives an empty one, and nothing is set.
        Vorp::Presets::readProperties(variant.toMap(), this, Vorp::Presets::storedPropertyNames(this, excluded()));
    }

    // Grows with direct setter calls as well, so clear it after preparing a probe and before
    // checking what fromVariant did.
    QStringList setterCalls;

private:
    // objectName is declared by QObject itself and would otherwise be the first stored name.
    static QStringList excluded() { return { QStringLiteral("objectName") }; }

    template <class T> void set(T& field, const T& value, const char* name)
    {
        // No comparison with the old value: the log counts calls, not changes.
        field = value;
        setterCalls.append(QLatin1String(name));
    }

    // Start values other than empty, zero and false let a case see whether such a value was
    // applied or skipped.
    QString m_label = QStringLiteral("start");
    int m_level = 5;
    bool m_enabled = true;
    double m_ratio = 0.5;
    QStringList m_tags;
    int m_alpha = 0;
    int m_upperAlpha = 0;
    int m_scratch = 0;
};

// Serializable but no QObject, so there is no meta-object to take names from.
class PlainSerializable : public Vorp::Serializable
{
public:
    QVariant toVariant() const override { return {}; }
    void fromVariant(const QVariant&) override { }
};

// With objectName excluded only a read-only property is left, so the map it writes must be empty.
class NothingWritable : public QObject, public Vorp::Serializable
{
    Q_OBJECT
    Q_PROPERTY(int reading READ reading)

public:
    int reading() const { return 1; }
    QVariant toVariant() const override
    {
        QVariantMap map;
        Vorp::Presets::writeProperties(
            this, map, Vorp::Presets::storedPropertyNames(this, { QStringLiteral("objectName") }));
        return map;
    }
    void fromVariant(const QVariant&) override { }
};

// The order is that of the meta-object: QObject's property, then BaseProbe's, then Probe's as
// declared. meter and scratch are absent because one has no setter and the other is not stored. A
// new stored property in Probe needs its place here.
const QStringList allStored
    = { "objectName", "baseValue", "label", "level", "enabled", "ratio", "tags", "alpha", "Alpha" };

} // namespace

TEST(PresetsTest, StoredNamesFollowTheMetaObjectLessTheExclusions)
{
    Probe probe;
    const struct
    {
        QStringList excluded;
        QStringList expected;
    } cases[] = {
        { {}, allStored },
        { { "objectName" }, { "baseValue", "label", "level", "enabled", "ratio", "tags", "alpha", "Alpha" } },
        // Exclusions compare case-sensitively; a name the class lacks is harmless.
        { { "Label", "nothing", "alpha" },
            { "objectName", "baseValue", "label", "level", "enabled", "ratio", "tags", "Alpha" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vorp::Presets::storedPropertyNames(&probe, c.excluded), c.expected)
            << c.excluded.join(',').toStdString();
}

TEST(PresetsTest, NoQObjectOrNullGivesNoNames)
{
    PlainSerializable plain;
    EXPECT_TRUE(Vorp::Presets::storedPropertyNames(&plain, {}).isEmpty());
    EXPECT_TRUE(Vorp::Presets::storedPropertyNames(nullptr, {}).isEmpty());
    NothingWritable nothing;
    EXPECT_TRUE(nothing.toVariant().toMap().isEmpty());
}

TEST(PresetsTest, WritingOverwritesNamedEntriesAndKeepsTheOthers)
{
    Probe probe;
    probe.setLevel(9);
    // Two entries go in: level is overwritten, label is added and other is not named, which gives
    // the three entries counted below.
    QVariantMap map { { "level", 1 }, { "other", "kept" } };
    Vorp::Presets::writeProperties(&probe, map, { "level", "label" });
    EXPECT_EQ(map.value("level"), QVariant(9));
    // Comparing variants may convert between types, so the text "9" could pass the check above.
    // This one makes sure that an int was stored.
    EXPECT_EQ(map.value("level").userType(), QMetaType::Int);
    EXPECT_EQ(map.value("label"), QVariant(QStringLiteral("start")));
    EXPECT_EQ(map.value("other"), QVariant(QStringLiteral("kept")));
    EXPECT_EQ(map.size(), 3);
}

TEST(PresetsTest, MapIsAppliedInKeyOrderSoUpperCaseNamesComeFirst)
{
    Probe probe;
    probe.fromVariant(QVariantMap { { "alpha", 1 }, { "Alpha", 2 }, { "label", "x" }, { "baseValue", 4 } });
    // QVariantMap sorts its keys by character code, and "A" (65) comes before "a" (97). The
    // entries are thus visited as Alpha, alpha, baseValue, label, whatever their order in the
    // initializer.
    EXPECT_EQ(probe.setterCalls, (QStringList { "Alpha", "alpha", "label" }));
    EXPECT_EQ(probe.baseValue(), 4);
}

TEST(PresetsTest, MissingEmptyUnknownAndMiscasedKeysLeaveProperties)
{
    Probe probe;
    // Each entry is passed over for its own reason: an empty text, a name in the wrong case, no
    // setter, not stored, and no such property.
    probe.fromVariant(
        QVariantMap { { "label", "" }, { "Level", 7 }, { "meter", 8 }, { "scratch", 9 }, { "key", "x" } });
    EXPECT_TRUE(probe.setterCalls.isEmpty());
    EXPECT_EQ(probe.label(), QStringLiteral("start"));
    EXPECT_EQ(probe.level(), 5);
}

// Qt 5 compares a value with the empty text after converting the text to the
// value's type: "" becomes false, but no number, so a stored false is skipped
// while a stored 0 is applied.
TEST(PresetsTest, StoredFalseIsSkippedWhileZeroAndTrueAreApplied)
{
    Probe probe;
    probe.setLevel(5);
    probe.setRatio(0.5);
    // The two setters called above have logged already; without this the list compared below would
    // hold them too.
    probe.setterCalls.clear();
    probe.fromVariant(QVariantMap { { "enabled", false }, { "level", 0 }, { "ratio", 0.0 } });
    EXPECT_TRUE(probe.enabled());
    EXPECT_EQ(probe.level(), 0);
    EXPECT_EQ(probe.ratio(), 0.0);
    EXPECT_EQ(probe.setterCalls, (QStringList { "level", "ratio" }));

    // Start from false, so that applying the stored true is a visible change.
    probe.setEnabled(false);
    probe.fromVariant(QVariantMap { { "enabled", true } });
    EXPECT_TRUE(probe.enabled());
}

TEST(PresetsTest, JsonRoundTripConvertsNumbersToThePropertyTypes)
{
    Probe source;
    source.setLevel(42);
    source.setRatio(0.25);
    source.setLabel(QStringLiteral("Hall"));
    source.setTags({ "a", "b" });
    source.setUpperAlpha(3);
    // JSON has a single number type, so 42 does not come back as an int. The reading side must
    // convert it to the type of the property.
    const QByteArray json = QJsonDocument::fromVariant(source.toVariant()).toJson();

    Probe target;
    target.fromVariant(QJsonDocument::fromJson(json).object().toVariantMap());
    EXPECT_EQ(target.level(), 42);
    EXPECT_EQ(target.ratio(), 0.25);
    EXPECT_EQ(target.label(), QStringLiteral("Hall"));
    EXPECT_EQ(target.tags(), (QStringList { "a", "b" }));
    EXPECT_EQ(target.upperAlpha(), 3);

    // Both directions of the conversion without JSON: the double 7.0 goes into an int property,
    // the int 1 into a double one.
    target.fromVariant(QVariantMap { { "level", 7.0 }, { "ratio", 1 } });
    EXPECT_EQ(target.level(), 7);
    EXPECT_EQ(target.ratio(), 1.0);
}

#include "PresetsTest.moc"
