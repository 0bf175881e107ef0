/*
 * Checks how state variables convert between raw value, display value, position, text and label.
 * The fixture registers a few small control laws and builds definitions on them, so that each test
 * can put its own variables on top and read one form after setting another. The label tests depend
 * on which number picks the label: getText uses the display value and getTextOf the raw value,
 * which differ as soon as a law has a display scale. The last test stands apart from the fixture
 * and goes through the registered catalogues to see that no enumerated law has such a scale.
 */
#include "SVTestSupport.h"

#include "CommaDecimalLocale.h"
#include "laws/BuiltInControlLaws.h"
#include "laws/ControlLawRegistry.h"
#include "laws/TundraControlLaws.h"
#include "laws/VantorControlLaws.h"
#include "laws/vqmControlLaws.h"

#include <cmath>

using namespace TQ2;

namespace {

// All texts here are made with this one format, which writes the unit right behind the number, as
// in "-3.5dB".
const ControlLawStringFormat lawFormat(6, 0x30001);

// The test laws, registered under class ids no catalogue uses.
class Conversions : public testing::Test
{
protected:
    // The laws have to be registered before the definitions are made, because make() finds them by
    // name.
    Conversions()
    {
        auto* plain = new ControlLaw<float>(unitsNone, 0, 10);
        registerControlLaw(4001, plain, "TestFloat");
        // The min-out value equals the lower limit, so a gain at -120 is at its minimum and at
        // min-out at once.
        auto* gain = new ControlLaw<float>(unitsDecibel, -120, 10, OutValue<float>(-120, "-inf"));
        registerControlLaw(4002, gain, "TestGain");
        auto* onOff = new ControlLaw<signed char>(unitsNone, 0, 1);
        onOff->labelAdder().addLabel("Off").addLabel("On");
        registerControlLaw(4003, onOff, "TestOnOff");
        auto* scaled = new ControlLaw<int>(unitsNone, 0, 4);
        // Display is raw times 2 plus 0. Raw 1 shows as 2 and raw 3 as 6, which lies past the five
        // labels.
        scaled->setDisplayScale(2, 0);
        scaled->setEnumLabels({ "L0", "L1", "L2", "L3", "L4" });
        registerControlLaw(4004, scaled, "TestScaled");
        registerBuiltInControlLaws();

        floatDefinition = make<float>("TestFloat", 0, 10);
        gainDefinition = make<float>("TestGain", -120, 10);
        onOffDefinition = make<signed char>("TestOnOff", 0, 1);
        scaledDefinition = make<int>("TestScaled", 0, 4);
    }
    // Empties the registry after each test, including laws a test added itself, so that the next
    // constructor can use the same ids and names again.
    ~Conversions() override { deleteControlLaws(); }

    // T has to be the type of the named law. For another type the dynamic_cast gives null and the
    // definition gets no law.
    template <typename T> std::unique_ptr<FakeDefinition<T>> make(const char* law, const T& min, const T& max)
    {
        auto definition = std::make_unique<FakeDefinition<T>>(dynamic_cast<ControlLaw<T>*>(getControlLawByName(law)));
        // Sends the events of variables built on this definition into the log the tests compare.
        definition->owner = &owner;
        definition->min = min;
        definition->max = max;
        return definition;
    }

    RecordingOwner owner;
    InternalAddress requester;
    std::unique_ptr<FakeDefinition<float>> floatDefinition;
    std::unique_ptr<FakeDefinition<float>> gainDefinition;
    std::unique_ptr<FakeDefinition<signed char>> onOffDefinition;
    std::unique_ptr<FakeDefinition<int>> scaledDefinition;
};

} // namespace

TEST_F(Conversions, DisplayPositionAndStep)
{
    SV<float> sv(*floatDefinition, 1);
    // One variable serves all rows, and each row sets its own start, so their order does not
    // matter. On the range 0 to 10 a position is a share of the range: 0.5 gives 5, and 0.9 + 0.25
    // = 1.15 stops at 10.
    const struct
    {
        const char* what;
        std::function<void(SV<float>&)> act;
        float expected;
    } rows[] = {
        { "position 0.5", [&](SV<float>& s) { s.setPosition(0.5, requester, true); }, 5 },
        { "position below 0", [&](SV<float>& s) { s.setPosition(-0.3, requester, true); }, 0 },
        { "position above 1", [&](SV<float>& s) { s.setPosition(1.7, requester, true); }, 10 },
        { "display 7.5", [&](SV<float>& s) { s.setDisplayValue(7.5, requester, true); }, 7.5f },
        { "add position past the top",
            [&](SV<float>& s) {
                s.setPosition(0.9, requester, true);
                s.addPosition(0.25, requester, true);
            },
            10 },
        { "add display",
            [&](SV<float>& s) {
                s.setDisplayValue(4, requester, true);
                s.addDisplayValue(-3, requester, true);
            },
            1 },
        { "step",
            [&](SV<float>& s) {
                s.setValue(3.5f, requester, true);
                s.step(1, requester, true);
            },
            4.5f },
        { "step past the top",
            [&](SV<float>& s) {
                s.setValue(9.5f, requester, true);
                // 9.5 + 3 = 12.5 is above the range and ends at 10; the step is not dropped.
                s.step(3, requester, true);
            },
            10 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.act(sv);
        EXPECT_FLOAT_EQ(sv.getValue(requester, false), row.expected);
    }
    sv.setValue(5, requester, true);
    EXPECT_EQ(sv.getPosition(requester, false), 0.5);
    // An empty range would make the position 1 divided by 0. The result has to be a plain 0, even
    // though the value 5 now lies outside the range.
    floatDefinition->min = 4;
    floatDefinition->max = 4;
    EXPECT_EQ(sv.getPosition(requester, false), 0.0);

    SV<float> gain(*gainDefinition, 2);
    gain.setPosition(0, requester, true);
    EXPECT_EQ(gain.getValue(requester, false), -120);
    // The lowest position is also min-out here, and it still reads back as position 0.
    EXPECT_TRUE(gain.isMinOut());
    EXPECT_EQ(gain.getPosition(requester, false), 0.0);

    // A candidate of another type names the state variable.
    VexValue other(3);
    // The variable holds a float and the candidate an int. validateVexValue throws instead of
    // converting, with the variable's id 1 in the message.
    try {
        sv.validateVexValue(other, requester);
        FAIL() << "accepted another type";
    } catch (const BadSVTypeException& e) {
        EXPECT_STREQ(e.what(), "SV type missmatch. SV id = 1");
    }
    VexValue high(12.0f);
    sv.validateVexValue(high, requester);
    // The candidate is corrected in place. 12 becomes 4 and not 10, because the range narrowed
    // above still holds.
    EXPECT_EQ(high.get<float>(), 4.0f);
}

TEST_F(Conversions, TextsOfTypesWithoutNumbers)
{
    FakeDefinition<VexString> text;
    text.owner = &owner;
    text.defaultValue = "name";
    text.labels = std::vector<VexString> { "Off", "On" };
    SV<VexString> sv(text, 6);
    // A text has no display value and reads as 0, whatever it contains.
    EXPECT_EQ(sv.getDisplayValue(requester, false), 0.0);
    sv.setText("On", requester, true);
    EXPECT_EQ(sv.getValue(requester, false), "On");
    EXPECT_EQ(sv.getText(requester, lawFormat, false), "On");
    // Adding to a text keeps it: it has no number to add to.
    owner.log.clear();
    sv.addText("3", requester, true);
    EXPECT_EQ(sv.getValue(requester, false), "On");
    sv.addDisplayValue(2, requester, true);
    sv.step(1, requester, true);
    EXPECT_EQ(sv.getValue(requester, false), "On");
    // Each of the three calls still validates and reports, with "change false" because the text
    // stayed the same.
    EXPECT_EQ(owner.events(),
        (std::vector<std::string> {
            "validate On", "change false", "validate On", "change false", "validate On", "change false" }));
    sv.setDisplayValue(0, requester, false);
    // Setting a display value, unlike adding one, does not keep the text: it becomes empty.
    EXPECT_EQ(sv.getValue(requester, false), "");

    FakeDefinition<long long> wide;
    wide.owner = &owner;
    wide.labels = std::vector<VexString> { "Off", "On" };
    SV<long long> big(wide, 7);
    big.setText("On", requester, true);
    // Labels do not lead to numbers for this type: "On" gives 0, although it stands at place 1 in
    // the list.
    EXPECT_EQ(big.getValue(requester, false), 0);
    // The number does not fit in 32 bits, so it has to be read, written and added to at full
    // width: -9000000000 + 1000000000 = -8000000000.
    big.setText("-9000000000", requester, true);
    EXPECT_EQ(big.getText(requester, lawFormat, false), "-9000000000");
    big.addText("1000000000", requester, true);
    EXPECT_EQ(big.getValue(requester, false), -8000000000ll);
}

namespace {

// Shared by two tests, so that the same texts are expected with and without a comma locale. The
// requester is passed in because a free function cannot reach the fixture's protected members.
void checkTextAndLabels(Conversions&, SV<signed char>& onOff, SV<int>& scaled, SV<float>& gain, SV<float>& plain,
    const InternalAddress& requester)
{
    // Each row holds a function that runs only in the loop at the end, so the sets happen in row
    // order on the shared variables. The getTextOf rows set nothing: they take a raw value
    // directly, do not limit it to the range, so that 7 gives 14 and -1 gives -2, and answer with
    // an empty text for a value of another type.
    const struct
    {
        const char* what;
        std::function<VexString()> text;
        const char* expected;
    } texts[] = {
        { "label by display value",
            [&] {
                onOff.setText("On", requester, true);
                return onOff.getText(requester, lawFormat, false);
            },
            "On" },
        { "case matters",
            [&] {
                // The row before left the value at 1, so the 0 shows that the unknown text was
                // written as 0 and not ignored.
                onOff.setText("on", requester, true);
                return VexString(std::to_string(onOff.getValue(requester, false)));
            },
            "0" },
        { "scale 2: getText by display",
            [&] {
                // Raw 1 is display 2, and getText picks the label by display, so L2 appears where
                // getTextOf gives L1 for the same raw value.
                scaled.setValue(1, requester, true);
                return scaled.getText(requester, lawFormat, false);
            },
            "L2" },
        { "scale 2: getTextOf by raw", [&] { return scaled.getTextOf(VexValue(1), lawFormat); }, "L1" },
        { "scale 2: setText",
            [&] {
                // The way back also goes through display: L2 stands at place 2, and 2 / 2 gives
                // raw 1.
                scaled.setText("L2", requester, true);
                return VexString(std::to_string(scaled.getValue(requester, false)));
            },
            "1" },
        { "label past the count",
            [&] {
                // Raw 3 is display 6, and the labels end at place 4, so the number is shown,
                // although raw 3 has a label of its own.
                scaled.setValue(3, requester, true);
                return scaled.getText(requester, lawFormat, false);
            },
            "6" },
        { "getTextOf beyond the labels", [&] { return scaled.getTextOf(VexValue(7), lawFormat); }, "14" },
        { "getTextOf of -1", [&] { return scaled.getTextOf(VexValue(-1), lawFormat); }, "-2" },
        { "getTextOf of another type", [&] { return scaled.getTextOf(VexValue(1.0f), lawFormat); }, "" },
        { "min-out text",
            [&] {
                // "-inf" is understood on the way in, but with this format the value comes back as
                // a number with its unit.
                gain.setText("-inf", requester, true);
                return gain.getText(requester, lawFormat, false);
            },
            "-120dB" },
        { "number with unit",
            [&] {
                // The blank before the unit is accepted when reading and left out when writing.
                gain.setText("-3.5 dB", requester, true);
                return gain.getText(requester, lawFormat, false);
            },
            "-3.5dB" },
        { "addText",
            [&] {
                gain.setDisplayValue(-10, requester, true);
                // The text is added to the display value: -10 + 3 = -7.
                gain.addText("3", requester, true);
                return gain.getText(requester, lawFormat, false);
            },
            "-7dB" },
        { "percent 25",
            [&] {
                // A percent is a share of the range, so 25 on 0 to 10 gives 2.5. The units in the
                // next row are taken as the display value itself, so 7.5 stays 7.5.
                plain.setVexValue(VexValue(VexPercent(25)), requester, true);
                return plain.getText(requester, lawFormat, false);
            },
            "2.5" },
        { "units 7.5",
            [&] {
                plain.setVexValue(VexValue(VexUnits(7.5)), requester, true);
                return plain.getText(requester, lawFormat, false);
            },
            "7.5" },
        { "string 4",
            [&] {
                plain.setVexValue(VexValue(VexString("4")), requester, true);
                return plain.getText(requester, lawFormat, false);
            },
            "4" },
        { "own type",
            [&] {
                plain.setVexValue(VexValue(3.0f), requester, true);
                return plain.getText(requester, lawFormat, false);
            },
            "3" },
    };
    for (const auto& row : texts) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.text(), row.expected);
    }
}

} // namespace

TEST_F(Conversions, TextAndLabels)
{
    SV<signed char> onOff(*onOffDefinition, 1);
    SV<int> scaled(*scaledDefinition, 2);
    SV<float> gain(*gainDefinition, 3);
    SV<float> plain(*floatDefinition, 4);
    checkTextAndLabels(*this, onOff, scaled, gain, plain, requester);
}

TEST_F(Conversions, TextAndLabelsUnderCommaDecimalLocale)
{
    // From here the C locale writes decimals with a comma. Texts such as "2.5" and "-3.5 dB" must
    // still be written and read with a point.
    QUILLON_USE_COMMA_DECIMAL_LOCALE();
    SV<signed char> onOff(*onOffDefinition, 1);
    SV<int> scaled(*scaledDefinition, 2);
    SV<float> gain(*gainDefinition, 3);
    SV<float> plain(*floatDefinition, 4);
    checkTextAndLabels(*this, onOff, scaled, gain, plain, requester);
}

TEST_F(Conversions, LabelNumbersOutsideTheList)
{
    // Labels picked by number: above -1 and below the count; NaN picks none.
    auto* wide = new ControlLaw<float>(unitsNone, -1e30f, 1e30f);
    registerControlLaw(4005, wide, "TestWide");
    auto definition = make<float>("TestWide", -1e30f, 1e30f);
    // The labels are on the definition only; the law has none of its own that could show instead.
    definition->labels = std::vector<VexString> { "A", "B", "C" };
    SV<float> sv(*definition, 8);
    // The fraction is cut off towards zero before the label is picked: -0.5 and 0.99 both give
    // place 0, and 2.5 gives place 2. Values -1 and 3 are just outside and show as numbers. 1e20
    // fits no integer type, so it has to be sorted out before the conversion.
    const struct
    {
        float value;
        const char* text;
    } rows[] = { { -0.5f, "A" }, { 0.99f, "A" }, { 2.5f, "C" }, { -1, "-1" }, { 3, "3" }, { 1e20f, nullptr },
        { std::nanf(""), "nan" } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        sv.setValue(row.value, requester, false);
        const VexString shown = sv.getText(requester, lawFormat, false);
        // A null text means the exact number is left open. It only must not be one character long,
        // as a label would be.
        if (row.text != nullptr)
            EXPECT_EQ(shown, row.text);
        else
            EXPECT_NE(shown.size(), 1u);
        // Both ways agree here because this law has no display scale, so raw and display are the
        // same number.
        EXPECT_EQ(sv.getTextOf(VexValue(row.value), lawFormat), shown);
    }
}

TEST_F(Conversions, EnumLabelOverrides)
{
    onOffDefinition->labels = std::vector<VexString> { "Off", "On" };
    SV<signed char> sv(*onOffDefinition, 1);
    sv.setEnumLabels({ "Off", "On" });
    // Labels equal to the definition's are not stored while there is no override yet.
    EXPECT_FALSE(sv.hasOverride());
    sv.setEnumLabels({ "No", "Yes" });
    EXPECT_TRUE(sv.hasOverride());
    EXPECT_EQ(sv.getEnumLabels(), (std::vector<VexString> { "No", "Yes" }));
    sv.setEnumLabels({ "Off", "On" });
    // Once an override exists it stays, even when the labels are set back to the definition's.
    EXPECT_TRUE(sv.hasOverride());
    sv.setEnumLabels({});
    // An empty list counts as an override too and hides the definition's labels.
    EXPECT_TRUE(sv.getEnumLabels().empty());
    sv.setValue(1, requester, false);
    // The law's own labels still show through its format.
    EXPECT_EQ(sv.getText(requester, lawFormat, false), "On");
    EXPECT_TRUE(sv.textToVexValue("Off") == VexValue(static_cast<signed char>(0)));
    sv.setEnumLabels({ "Off", "On" });
    EXPECT_TRUE(sv.textToVexValue("Off") == VexValue(static_cast<signed char>(0)));

    SV<float> plain(*floatDefinition, 4);
    EXPECT_EQ(plain.getPositionOf(VexValue(2.5f)), 0.25);
    // These conversions do not throw for a value of another type, here a double for a float; they
    // give 0.
    EXPECT_EQ(plain.getPositionOf(VexValue(2.5)), 0.0);
    EXPECT_EQ(plain.getDisplayValueOf(VexValue(2.5f)), 2.5);
    EXPECT_EQ(plain.getDisplayValueOf(VexValue(VexString("2"))), 0.0);
    EXPECT_TRUE(plain.positionToVexValue(0.5) == VexValue(5.0f));
    // The display value is limited to the range on the way, so 20 becomes 10.
    EXPECT_TRUE(plain.displayToVexValue(20) == VexValue(10.0f));
    FakeDefinition<VexPercent> percentDefinition;
    percentDefinition.owner = &owner;
    auto* percentLaw = new ControlLaw<VexPercent>(unitsNone, VexPercent(0), VexPercent(100));
    // Handed to the registry, which the fixture's destructor empties, so the test does not delete
    // the law itself.
    registerControlLaw(4006, percentLaw, "TestPercent");
    percentDefinition.law = percentLaw;
    percentDefinition.max = VexPercent(100);
    SV<VexPercent> percent(percentDefinition, 9);
    percent.setVexValue(VexValue(VexPercent(50)), requester, true);
    // On a range of 0 to 100 a percent and its share of the range are the same number, so 50 stays
    // 50.
    EXPECT_EQ(percent.getValue(requester, false).value, 50);
}

// Runs without the fixture, so it registers the laws and deletes them itself.
TEST(Catalogues, EveryEnumeratedLawShowsLabelsByRawValue)
{
    // getTextOf looks labels up by raw value and getText by display value:
    // they agree only where display = raw.
    registerBuiltInControlLaws();
    registerTundraControlLaws();
    registerVantorControlLaws();
    registerVqmControlLaws();
    int enumerated = 0;
    // The counter has to be wider than the ids: a 16-bit one would wrap from 65535 to 0 and the
    // loop would not end.
    for (unsigned id = 0; id < 65536; ++id) {
        if (!hasControlLaw(static_cast<std::uint16_t>(id)))
            continue;
        const ControlLawBase* law = getControlLaw(static_cast<std::uint16_t>(id));
        if (!law->isEnumerated())
            continue;
        ++enumerated;
        EXPECT_EQ(law->getDisplayScale(), 1.0) << id;
        EXPECT_EQ(law->getDisplayOffset(), 0.0) << id;
    }
    // Without this the test would also pass if nothing had been registered and the loop had
    // skipped every id.
    EXPECT_GT(enumerated, 80);
    // The EXPECT checks above do not leave the test when they fail, so the registry is also
    // emptied then and later tests can register their laws.
    deleteControlLaws();
}
