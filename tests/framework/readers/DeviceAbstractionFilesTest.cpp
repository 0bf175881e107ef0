/*
 * Parses six device abstraction XML files and compares the results with the table in
 * abstractions(), which drives both tests. The first test looks at each parsed interface by
 * itself: type id, name, properties and parameter definitions. The second registers the same
 * interfaces in a factory next to two coded ones, creates a device abstraction from each and
 * checks how property values change the parameter sizes. A new file needs just a new table row, as
 * the loops pick it up in both tests.
 */
#include "definitions/DAParameterDefinition.h"
#include "definitions/DA_TarvikParamInterface.h"
#include "definitions/DA_TarvikSensorInterface.h"
#include "definitions/DeviceAbstractionInterface.h"
#include "objects/DeviceAbstraction.h"
#include "objects/DeviceAbstractionFactory.h"
#include "readers/DAParser.h"

#include "ValueChecks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

using ReaderTest::Limits;
using TQ2::DAParameterDefinitionBase;
using TQ2::DeviceAbstractionInterface;
using TQ2::VexString;
using TQ2::VexValue;

namespace {

// A file that can't be opened gives an empty string and no error, so a wrong name shows up only
// where the caller looks at the text.
std::string readFile(const std::string& name)
{
    // Binary mode matters: a text mode stream on Windows would turn CR LF into LF and the line end
    // check in the first test would fail.
    std::ifstream in(std::string(QUILLON_DA_XML_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Parameter
{
    // In each row this is the type of the abstraction times 65536 plus a number within it: p_Gain
    // of type 107 is 107 * 65536 + 1 = 7012353. A row with another type needs new ids too.
    std::uint32_t fullId;
    const char* name;
    VexValue defaultValue;
    VexValue min;
    VexValue max;
    std::uint32_t flags;
    // Names the property that gives the width once an abstraction is created and sized. An empty
    // name leaves the width at 1; heightProperty works the same way for the height.
    const char* widthProperty;
    const char* heightProperty;
};

struct Abstraction
{
    const char* file;
    std::uint32_t type;
    // Key for the factory lookup, which need not be the file name without its ending:
    // vqmXOverElementDA.xml holds vqmXOverElement.
    const char* name;
    // The complete set with the values the file itself gives, since the test compares the number
    // of entries as well.
    std::map<VexString, VexValue> properties;
    std::vector<Parameter> parameters;
    std::map<VexString, VexValue> sizing; // set on a created device abstraction
    // May hold just a sample of the parameters. Ids left out here, such as p_Polarity of
    // vqmGainDA, get no size check.
    std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> sizes; // width, height after sizing
};

using UB = unsigned char;

const std::vector<Abstraction>& abstractions()
{
    // Built on the first call and shared by both tests. The value types count as much as the
    // numbers: p_Bypass is an unsigned char in most rows but a float in vqmXOverElement. Rows
    // state what the file holds even where a default lies outside its limits, as with p_Frequency
    // of vqmXOverElement, whose default 0 is below the minimum 16.
    static const std::vector<Abstraction> table {
        { "vqmGainDA.xml", 107, "vqmGainDA", { { "channels", VexValue(UB(1)) } },
            {
                { 7012353, "p_Gain", VexValue(0.0f), VexValue(-120.0f), VexValue(20.0f), 0, "channels", "" },
                { 7012354, "p_Polarity", VexValue(UB(0)), VexValue(UB(0)), VexValue(UB(1)), 0, "channels", "" },
                { 7012355, "p_Mute", VexValue(UB(0)), VexValue(UB(0)), VexValue(UB(1)), 0, "channels", "" },
            },
            { { "channels", VexValue(UB(2)) } }, { { 7012353, { 2, 1 } }, { 7012355, { 2, 1 } } } },
        { "vqmDelayDA.xml", 120, "vqmDelayDA",
            { { "channels", VexValue(UB(1)) }, { "maxDelayTimeMs", VexValue(10.0f) } },
            {
                { 7864321, "p_Bypass", VexValue(UB(1)), VexValue(UB(0)), VexValue(UB(1)), 0, "channels", "" },
                { 7864322, "p_DelayTime", VexValue(0.0f), VexValue(0.0f), VexValue(100.0f), 0, "channels", "" },
            },
            { { "channels", VexValue(UB(3)) } }, { { 7864321, { 3, 1 } }, { 7864322, { 3, 1 } } } },
        { "vqmLevelMeterDA.xml", 115, "vqmLevelMeterDA", { { "min", VexValue(-80.0f) }, { "max", VexValue(30.0f) } },
            {
                { 7536641, "p_LeakRate", VexValue(500.0f), VexValue(30.0f), VexValue(1000.0f), 0, "", "" },
                { 7536642, "p_HoldTime", VexValue(0.05f), VexValue(0.0f), VexValue(10.0f), 0, "", "" },
                { 7536643, "p_Level", VexValue(0.0f), VexValue(-120.0f), VexValue(120.0f), 1, "", "" },
            },
            { { "min", VexValue(-120.0f) }, { "max", VexValue(6.0f) } }, { { 7536643, { 1, 1 } } } },
        { "vqmParametricEqDA.xml", 121, "vqmParametricEqDA",
            { { "bands", VexValue(UB(1)) }, { "channels", VexValue(UB(2)) } },
            {
                { 7929857, "p_Bypass", VexValue(UB(0)), VexValue(UB(0)), VexValue(UB(1)), 0, "", "channels" },
                { 7929858, "p_Frequency", VexValue(20.0f), VexValue(20.0f), VexValue(22000.0f), 0, "bands",
                    "channels" },
                { 7929859, "p_Gain", VexValue(0.0f), VexValue(-20.0f), VexValue(20.0f), 0, "bands", "channels" },
                { 7929860, "p_Q", VexValue(1.0f), VexValue(0.1f), VexValue(128.0f), 0, "bands", "channels" },
                { 7929861, "p_Slope", VexValue(1.0f), VexValue(0.1f), VexValue(35.0f), 0, "bands", "channels" },
                { 7929862, "p_Type", VexValue(UB(0)), VexValue(UB(0)), VexValue(UB(23)), 0, "bands", "channels" },
            },
            { { "bands", VexValue(UB(12)) }, { "channels", VexValue(UB(1)) } },
            { { 7929857, { 1, 1 } }, { 7929858, { 12, 1 } }, { 7929862, { 12, 1 } } } },
        { "vqmXOverElementDA.xml", 116, "vqmXOverElement", { { "type", VexValue(UB(0)) } },
            {
                { 7602177, "p_Frequency", VexValue(0.0f), VexValue(16.0f), VexValue(20000.0f), 0, "", "" },
                { 7602178, "p_FilterType", VexValue(UB(0)), VexValue(UB(0)), VexValue(UB(19)), 0, "", "" },
                { 7602179, "p_Bypass", VexValue(0.0f), VexValue(0.0f), VexValue(1.0f), 0, "", "" },
                { 7602276, "i_In", VexValue(VexString()), VexValue(VexString()), VexValue(VexString()), 0x10, "", "" },
                { 7602376, "o_Out", VexValue(VexString()), VexValue(VexString()), VexValue(VexString()), 0x10, "", "" },
            },
            {}, { { 7602177, { 1, 1 } }, { 7602276, { 1, 1 } } } },
        { "BrennikAmpModuleDA.xml", 200, "BrennikAmpModuleDA", { { "channels", VexValue(UB(1)) } },
            {
                { 13107201, "p_AmpClipMeter", VexValue(UB(0)), VexValue(UB(0)), VexValue(UB(1)), 1, "channels", "" },
            },
            { { "channels", VexValue(UB(2)) } }, { { 13107201, { 2, 1 } } } },
    };
    return table;
}

// Minimum, maximum and default of a definition of the types the files use.
template <typename T> bool limitsAs(const DAParameterDefinitionBase* definition, Limits& out)
{
    // The cast succeeds only if the definition was made for this T, so it doubles as the check of
    // the parameter's type.
    const auto* typed = dynamic_cast<const TQ2::DAParameterDefinition<T>*>(definition);
    if (typed == nullptr)
        return false;
    // The list is positional and all three entries are VexValue, so a swapped pair would still
    // compile.
    out = { VexValue(typed->getMin()), VexValue(typed->getMax()), VexValue(typed->getDefault()) };
    return true;
}

// Finds the value type by trying the three candidates in turn; the first cast that succeeds fills
// limits and ends the chain. For another type the failure is recorded and default constructed
// limits go back, so the caller carries on with its comparisons.
Limits limitsOf(const DAParameterDefinitionBase* definition)
{
    Limits limits;
    if (!limitsAs<float>(definition, limits) && !limitsAs<unsigned char>(definition, limits)
        && !limitsAs<VexString>(definition, limits))
        ADD_FAILURE() << definition->getName() << " has an unexpected type";
    return limits;
}

} // namespace

TEST(DeviceAbstractionFiles, EachFileReadsAsItsTypeWithEveryParameter)
{
    for (const Abstraction& a : abstractions()) {
        SCOPED_TRACE(a.file);
        const std::string text = readFile(a.file);
        // Ends the test before the parser is given nothing to read.
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.find("\r\n"), std::string::npos) << "files keep CR LF line ends";
        // The parser hands back a raw pointer, and the unique_ptr deletes the interface at the end
        // of each round.
        std::unique_ptr<DeviceAbstractionInterface> da(TQ2::DAParser().parseText(text));
        EXPECT_EQ(da->getTypeId(), a.type);
        EXPECT_EQ(da->getName(), a.name);

        std::map<VexString, VexValue> properties;
        da->getProperties(properties);
        // Equal counts together with the lookups below mean that the file has no property beyond
        // those in the table. The parameters are checked the same way.
        EXPECT_EQ(properties.size(), a.properties.size());
        for (const auto& [name, value] : a.properties) {
            ASSERT_EQ(properties.count(name), 1u) << name;
            ReaderTest::expectSameValue(properties.at(name), value, name);
        }

        EXPECT_EQ(da->getParameterDefinitions().size(), a.parameters.size());
        for (const Parameter& p : a.parameters) {
            SCOPED_TRACE(p.name);
            const auto found = da->getParameterDefinitions().find(p.fullId);
            ASSERT_NE(found, da->getParameterDefinitions().end());
            const DAParameterDefinitionBase* definition = found->second.get();
            EXPECT_EQ(definition->getName(), p.name);
            EXPECT_EQ(definition->getFlags(), p.flags);
            // In the table the flag value 0x10 occurs only on i_In and o_Out, and those two are
            // expected on channel 1, the others on channel 0.
            EXPECT_EQ(definition->getChannel(), p.flags == 0x10 ? 1u : 0u);
            // A definition stays 1 by 1 whatever the file's property values are: vqmParametricEqDA
            // has channels = 2 and p_Bypass takes its height from channels, yet its definition has
            // height 1. Sizes follow the properties only in a created device abstraction.
            EXPECT_EQ(definition->getWidth(), 1u);
            EXPECT_EQ(definition->getHeight(), 1u);
            EXPECT_EQ(definition->getWidthProperty(), p.widthProperty);
            EXPECT_EQ(definition->getHeightProperty(), p.heightProperty);
            const Limits limits = limitsOf(definition);
            ReaderTest::expectSameValue(limits.defaultValue, p.defaultValue, "default");
            ReaderTest::expectSameValue(limits.min, p.min, "min");
            ReaderTest::expectSameValue(limits.max, p.max, "max");
        }
    }
}

TEST(DeviceAbstractionFiles, RegisterBesideTheBuiltInTypesAndSizeTheirParameters)
{
    TQ2::DeviceAbstractionFactory factory;
    // The coded interfaces go in first, so the lookups of 1001 and 1002 below also show that the
    // parsed ones did not displace them.
    factory.registerInterface(new TQ2::DA_TarvikSensorInterface());
    factory.registerInterface(new TQ2::DA_TarvikParamInterface());
    for (const Abstraction& a : abstractions())
        factory.registerInterface(TQ2::DAParser().parseText(readFile(a.file)));

    EXPECT_EQ(factory.getInterfaceByName("KtSensorControl")->getTypeId(), 1001u);
    EXPECT_EQ(factory.getInterfaceByName("KtParamControl")->getTypeId(), 1002u);
    for (const Abstraction& a : abstractions()) {
        SCOPED_TRACE(a.name);
        EXPECT_EQ(factory.getInterfaceByName(a.name)->getTypeId(), a.type);
        std::unique_ptr<TQ2::DeviceAbstraction> da(
            factory.createDeviceAbstraction(a.type, 1, "da", nullptr, nullptr, a.sizing));
        da->setProperties(a.sizing);
        // Sizes are worked out from the current properties, so this has to come after
        // setProperties and before the sizes are read. With bands = 12 and channels = 1,
        // p_Frequency of the equalizer becomes 12 wide and 1 high, while p_Bypass, which has no
        // width property, stays 1 by 1.
        da->updateDimensions();
        for (const auto& [id, size] : a.sizes) {
            const TQ2::DAParameterBase* parameter = da->getParameter(id);
            ASSERT_NE(parameter, nullptr) << id;
            EXPECT_EQ(parameter->getWidth(), size.first) << parameter->getName();
            EXPECT_EQ(parameter->getHeight(), size.second) << parameter->getName();
        }
    }
}
