/*
 * Tests device abstraction interfaces, which describe the parameters and default properties of a
 * device type, from hand-built ones through the built-in types to the factory that hands them out.
 * An interface owns the definitions added to it and writes them to a record in id order; a device
 * abstraction built from it gets one parameter per definition plus its own lock counter. Sizes
 * bound to properties are applied by updateDimensions, called after the property is set. Some
 * checks compare raw record bytes at computed offsets, so a change of the record layout shows up
 * here.
 */
#include "definitions/DeviceAbstractionInterface.h"
#include "HexBytes.h"
#include "definitions/DA_DSPSinksInterface.h"
#include "definitions/DA_DSPSourcesInterface.h"
#include "definitions/DA_SystemSinksInterface.h"
#include "definitions/DA_SystemSourcesInterface.h"
#include "definitions/DA_TarvikParamInterface.h"
#include "definitions/DA_TarvikSensorInterface.h"
#include "objects/DeviceAbstraction.h"
#include "objects/DeviceAbstractionFactory.h"
#include "values/Exceptions.h"
#include "values/VexMemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace TQ2;
using FrameworkTest::hexBytes;

namespace {

// Returns the ids in the container's own order, so comparing the result checks the ascending order
// as well as the set of ids.
std::vector<std::uint32_t> definitionIds(const DeviceAbstractionInterface& interface)
{
    std::vector<std::uint32_t> ids;
    for (const auto& entry : interface.getParameterDefinitions())
        ids.push_back(entry.first);
    return ids;
}

// Copying the bytes gives the exact bit pattern without breaking the aliasing rules, so a limit
// can be compared bit for bit.
std::uint32_t floatBits(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

TEST(DeviceAbstractionInterface, DefinitionsAreKeptByIdAndADuplicateIsRefused)
{
    DeviceAbstractionInterface interface(107, "Gain");
    EXPECT_TRUE(interface.isType(107));
    EXPECT_FALSE(interface.isType(108));
    interface.addParameterDefinition(new DAParameterDefinition<int>(5, "b", 0, 0, 9, 1, 1, 1, "", ""));
    interface.addParameterDefinition(new DAParameterDefinition<float>(2, "a", 0, 0, 9, 1, 1, 1, "", ""));

    // The test keeps ownership of the duplicate in a unique_ptr and passes the bare pointer: a
    // refused definition is not taken over, so it is freed here once. Accepted ones, like the two
    // above, belong to the interface.
    auto duplicate = std::make_unique<DAParameterDefinition<int>>(5, "c", 0, 0, 9, 1, 1, 1, "", "");
    try {
        interface.addParameterDefinition(duplicate.get());
        FAIL();
    } catch (const DuplicateDAParameterException& e) {
        EXPECT_EQ(std::string(e.what()), "Duplicate control found. Control ID = 5");
    }
    EXPECT_EQ(interface.getParameterDefinitions().at(5)->getName(), "b");

    // Written in ascending id order, each after its type code.
    VexMemoryStream stream;
    interface.writeToStream(stream);
    // Count and type id take 4 bytes each, and the name "Gain" takes 4 bytes of length and 4 of
    // text, so the first definition starts at 16. It is the float with id 2, although it was added
    // second. The 14 characters compared are five bytes in hex with spaces: the type code and the
    // id.
    const unsigned firstDefinition = 4 + 4 + 8;
    EXPECT_EQ(hexBytes(stream, firstDefinition).substr(0, 14), "06 00 00 00 02");
    // The float definition takes 1 byte of type code, 4 of id, 5 for its one-letter name, 12 for
    // minimum, maximum and default, and 24 for the rest, 46 together. The second type code is
    // therefore at 62, and it is 4 for int.
    const unsigned secondDefinition = firstDefinition + 1 + 4 + 5 + 4 * 3 + 4 + 4 + 4 + 4 * 3;
    EXPECT_EQ(hexBytes(stream, secondDefinition).substr(0, 14), "04 00 00 00 05");

    DeviceAbstraction da(1, "G", interface, nullptr);
    std::vector<std::uint32_t> created;
    for (const auto& entry : da.getParameters())
        created.push_back(entry.first);
    EXPECT_EQ(created, (std::vector<std::uint32_t> { 2, 5, DeviceAbstraction::lockParameterId }));
}

TEST(DeviceAbstractionInterface, AnEmptyInterfaceHasAFixedRecord)
{
    DeviceAbstractionInterface interface(0x0107, "Gain");
    VexMemoryStream stream;
    interface.writeToStream(stream);
    // Numbers are big-endian: definition count 0, type id 0x0107, name length 4 with the letters
    // of "Gain", then property count 0, which makes 20 bytes.
    EXPECT_EQ(hexBytes(stream), "00 00 00 00 00 00 01 07 00 00 00 04 47 61 69 6E 00 00 00 00");
}

TEST(DeviceAbstractionInterface, RecordRoundTripsDefinitionsAndProperties)
{
    DeviceAbstractionInterface interface(121, "Eq");
    // The definitions are added out of id order, and the default-constructed one has id 0, so the
    // reading side must show 0, 0x790001, 0x790002.
    interface.addParameterDefinition(
        new DAParameterDefinition<double>(0x790002, "p_Freq", 0x01, 20.0, 20000.0, 1000.0, 3, 2, "bands", "channels"));
    interface.addParameterDefinition(
        new DAInPortDefinition<VexString>(0x790001, "i_In", 0, 1, "a", "z", "m", 2, 1, "", ""));
    interface.addParameterDefinition(new DAParameterDefinition<VexBlock>());
    interface.setDefaultProperties({ { "bands", VexValue(4u) }, { "channels", VexValue(VexString("two")) } });
    VexMemoryStream stream;
    interface.writeToStream(stream);

    DeviceAbstractionInterface copy;
    copy.readFromStream(stream);
    EXPECT_EQ(stream.readPosition(), stream.size());
    EXPECT_EQ(copy.getTypeId(), 121u);
    EXPECT_EQ(copy.getName(), "Eq");
    EXPECT_EQ(definitionIds(copy), (std::vector<std::uint32_t> { 0, 0x790001, 0x790002 }));

    // The cast asks for the string-typed definition, not for the port class. That it is an input
    // port shows in flag 0x10, which the port class supplied, and in channel 1.
    const auto* port
        = dynamic_cast<const DAParameterDefinition<VexString>*>(copy.getParameterDefinitions().at(0x790001).get());
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->getFlags(), 0x10u);
    EXPECT_EQ(port->getChannel(), 1u);
    EXPECT_EQ(port->getWidth(), 2u);
    EXPECT_EQ(port->getMin(), "a");
    EXPECT_EQ(port->getMax(), "z");
    EXPECT_EQ(port->getDefault(), "m");

    const auto* freq
        = dynamic_cast<const DAParameterDefinition<double>*>(copy.getParameterDefinitions().at(0x790002).get());
    ASSERT_NE(freq, nullptr);
    EXPECT_EQ(freq->getName(), "p_Freq");
    EXPECT_EQ(freq->getHeight(), 2u);
    EXPECT_EQ(freq->getWidthProperty(), "bands");
    EXPECT_EQ(freq->getHeightProperty(), "channels");
    EXPECT_EQ(freq->getDefault(), 1000.0);
    EXPECT_EQ(freq->getMax(), 20000.0);

    std::map<VexString, VexValue> properties;
    copy.getProperties(properties);
    EXPECT_EQ(properties.at("bands"), VexValue(4u));
    EXPECT_EQ(properties.at("channels"), VexValue(VexString("two")));
}

TEST(DeviceAbstractionInterface, BrokenRecordsFailAndKeepWhatWasReadBefore)
{
    DeviceAbstractionInterface interface(9, "T");
    interface.addParameterDefinition(new DAParameterDefinition<int>(1, "a", 0, 0, 9, 1, 1, 1, "", ""));
    interface.addParameterDefinition(new DAParameterDefinition<int>(2, "b", 0, 0, 9, 1, 1, 1, "", ""));
    VexMemoryStream whole;
    interface.writeToStream(whole);

    // Cut anywhere: the stream error, and no half-read definition leaks.
    for (unsigned length = 0; length < whole.size(); ++length) {
        VexMemoryStream cut;
        cut.write(whole.data(), length);
        DeviceAbstractionInterface copy;
        EXPECT_THROW(copy.readFromStream(cut), VexStreamReadException) << length;
    }

    // A type code without a factory; the first definition stays.
    std::vector<std::uint8_t> bytes(whole.data(), whole.data() + whole.size());
    // The header takes 4 + 4 + 5 bytes with the name "T", and the first int definition 46, which
    // gives offset 59. The assertion that follows guards this sum: it must find int's code 4 there
    // before the byte becomes 13, or some other field would be damaged unnoticed.
    const std::size_t secondType = 4 + 4 + 5 + 1 + 4 + 5 + 4 * 3 + 4 + 4 + 4 + 4 * 3;
    ASSERT_EQ(bytes[secondType], 4);
    bytes[secondType] = 13;
    VexMemoryStream unknown;
    unknown.write(bytes.data(), static_cast<unsigned>(bytes.size()));
    DeviceAbstractionInterface copy;
    EXPECT_THROW(copy.readFromStream(unknown), UnknownTypeException);
    EXPECT_EQ(definitionIds(copy), (std::vector<std::uint32_t> { 1 }));

    // Read twice: the second read repeats id 1 and is refused.
    VexMemoryStream again;
    interface.writeToStream(again);
    // The copy still holds id 1 from the failed read: reading adds to what is there and does not
    // start by clearing.
    EXPECT_THROW(copy.readFromStream(again), DuplicateDAParameterException);
}

TEST(BuiltInInterfaces, EachTypeHasItsParametersAndDefaults)
{
    struct Parameter
    {
        std::uint32_t id;
        const char* name;
        VexValueType type;
        std::uint32_t flags;
        const char* widthProperty;
        const char* heightProperty;
    };
    struct Row
    {
        std::shared_ptr<DeviceAbstractionInterface> interface;
        std::uint32_t typeId;
        const char* name;
        std::map<VexString, VexValue> properties;
        std::vector<Parameter> parameters;
    };
    const auto channels = std::map<VexString, VexValue> { { "channels", VexValue(1u) } };
    const auto grid = std::map<VexString, VexValue> { { "height", VexValue(1) }, { "width", VexValue(1) } };
    const Row rows[] = {
        { std::make_shared<DA_SystemSourcesInterface>(), 65000, "SystemSources", channels,
            { { 0xFDE80001, "o_sources", VexValueType::String, 0x20, "channels", "" } } },
        { std::make_shared<DA_SystemSinksInterface>(), 65001, "SystemSinks", channels,
            { { 0xFDE90001, "i_sinks", VexValueType::String, 0x10, "channels", "" },
                { 0xFDE90002, "p_from", VexValueType::String, 0, "channels", "" } } },
        { std::make_shared<DA_DSPSourcesInterface>(), 65002, "DSPSources", channels,
            { { 0xFDEA0001, "i_sources", VexValueType::String, 0x10, "channels", "" } } },
        { std::make_shared<DA_DSPSinksInterface>(), 65003, "DSPSinks", channels,
            { { 0xFDEB0001, "o_sinks", VexValueType::String, 0x20, "channels", "" },
                { 0xFDEB0002, "p_from", VexValueType::String, 0, "channels", "" } } },
        { std::make_shared<DA_TarvikSensorInterface>(), 1001, "KtSensorControl", grid,
            { { 65601637, "p_param", VexValueType::Float32, 1, "width", "height" } } },
        { std::make_shared<DA_TarvikParamInterface>(), 1002, "KtParamControl", grid,
            { { 65667173, "p_param", VexValueType::Float32, 0, "width", "height" } } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.interface->getTypeId(), row.typeId);
        EXPECT_EQ(row.interface->getName(), row.name);
        std::map<VexString, VexValue> properties;
        row.interface->getProperties(properties);
        EXPECT_EQ(properties, row.properties);
        // Equal sizes plus a successful lookup of each listed id rule out both missing and
        // additional parameters. The assertion ends the test on a wrong count, before at() could
        // throw for a missing id.
        ASSERT_EQ(row.interface->getParameterDefinitions().size(), row.parameters.size());
        for (const Parameter& p : row.parameters) {
            const DAParameterDefinitionBase& d = *row.interface->getParameterDefinitions().at(p.id);
            // A parameter id carries its type id in the upper 16 bits: 0xFDE8 is 65000, and
            // 65601637 is 1001 × 65536 + 101.
            EXPECT_EQ(d.getId() >> 16, row.typeId);
            EXPECT_EQ(d.getName(), p.name);
            EXPECT_EQ(d.getType(), p.type);
            EXPECT_EQ(d.getFlags(), p.flags);
            EXPECT_EQ(d.getWidth(), 1u);
            EXPECT_EQ(d.getHeight(), 1u);
            EXPECT_EQ(d.getWidthProperty(), p.widthProperty);
            EXPECT_EQ(d.getHeightProperty(), p.heightProperty);
            EXPECT_EQ(d.getChannel(), 0u);
            if (const auto* text = dynamic_cast<const DAParameterDefinition<VexString>*>(&d)) {
                EXPECT_EQ(text->getMin(), "");
                EXPECT_EQ(text->getMax(), "");
                EXPECT_EQ(text->getDefault(), "");
            }
            if (const auto* number = dynamic_cast<const DAParameterDefinition<float>*>(&d)) {
                // The two patterns differ in the sign bit alone, so the range is symmetric about
                // zero.
                EXPECT_EQ(floatBits(number->getMin()), 0xFF7FC99Eu);
                EXPECT_EQ(floatBits(number->getMax()), 0x7F7FC99Eu);
                EXPECT_EQ(number->getDefault(), 0.0f);
            }
        }
    }
}

TEST(BuiltInInterfaces, SizesFollowTheProperties)
{
    DA_SystemSourcesInterface sources;
    DeviceAbstraction system(1, "Sources", sources, nullptr);
    system.setProperty("channels", VexValue(8u));
    system.updateDimensions();
    EXPECT_EQ(system.getParameter(0xFDE80001)->getElementCount(), 8u);

    DA_DSPSinksInterface sinks;
    DeviceAbstraction dsp(1, "Sinks", sinks, nullptr);
    std::vector<DAParameterBase*> found;
    dsp.getParametersWithFlag(0x20, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->getName(), "o_sinks");
    // The same vector is passed again and must come back empty, so the call replaces earlier
    // results instead of adding to them.
    dsp.getParametersWithFlag(0x10, found);
    EXPECT_TRUE(found.empty());

    DA_TarvikSensorInterface meters;
    DeviceAbstraction meter(1, "Meter", meters, nullptr);
    meter.updateDimensions();
    EXPECT_EQ(meter.getParameter(65601637)->getElementCount(), 1u);
    meter.setProperty("width", VexValue(2));
    meter.updateDimensions();
    EXPECT_EQ(meter.getParameter(65601637)->getWidth(), 2u);
    EXPECT_EQ(meter.getParameter(65601637)->getHeight(), 1u);
}

TEST(DeviceAbstractionFactory, KnowsTheSystemAndSignalProcessorTypesFromTheStart)
{
    DeviceAbstractionFactory factory;
    const std::pair<const char*, std::uint32_t> builtIn[]
        = { { "SystemSources", 65000 }, { "SystemSinks", 65001 }, { "DSPSources", 65002 }, { "DSPSinks", 65003 } };
    for (const auto& [name, id] : builtIn) {
        EXPECT_EQ(factory.getInterfaceByName(name)->getTypeId(), id);
        EXPECT_EQ(factory.getInterface(id)->getName(), name);
    }
    try {
        factory.getInterfaceByName("KtSensorControl");
        FAIL();
    } catch (const BadDeviceAbstractionTypeException& e) {
        EXPECT_EQ(std::string(e.what()), "Unknown device abstraction type = KtSensorControl");
    }
    factory.registerInterface(new DA_TarvikSensorInterface());
    EXPECT_EQ(factory.getInterfaceByName("KtSensorControl")->getTypeId(), 1001u);

    // An id that was not registered gets a placeholder interface named "unknown" without
    // definitions, and asking again returns the same object. It cannot be found by name, and a
    // device abstraction made from it has just the lock counter.
    DeviceAbstractionInterface* unknown = factory.getInterface(42);
    EXPECT_EQ(unknown->getName(), "unknown");
    EXPECT_TRUE(unknown->getParameterDefinitions().empty());
    EXPECT_EQ(factory.getInterface(42), unknown);
    EXPECT_THROW(factory.getInterfaceByName("unknown"), BadDeviceAbstractionTypeException);
    std::unique_ptr<DeviceAbstraction> bare(factory.createDeviceAbstraction(42, 1, "Bare", nullptr, nullptr, {}));
    EXPECT_EQ(bare->getParameters().size(), 1u);
}

// Replacing type 1001 must redirect the old name too, as a name entry still pointing at the
// replaced interface would be left dangling. Both names and the id then lead to the same object.
TEST(DeviceAbstractionFactory, ReplacementKeepsTheOldNameAndResetLeavesTheBuiltInTypes)
{
    DeviceAbstractionFactory factory;
    factory.registerInterface(new DA_TarvikSensorInterface());
    auto* replacement = new DeviceAbstractionInterface(1001, "Meters");
    factory.registerInterface(replacement);
    EXPECT_EQ(factory.getInterface(1001), replacement);
    EXPECT_EQ(factory.getInterfaceByName("KtSensorControl"), replacement);
    EXPECT_EQ(factory.getInterfaceByName("Meters"), replacement);
    // Registering the current object again must not delete it as if it were being replaced;
    // reading its name afterwards would otherwise touch freed memory.
    factory.registerInterface(replacement); // the same one again stays alive
    EXPECT_EQ(factory.getInterface(1001)->getName(), "Meters");

    factory.resetInterfaces();
    EXPECT_THROW(factory.getInterfaceByName("Meters"), BadDeviceAbstractionTypeException);
    EXPECT_EQ(factory.getInterfaceByName("DSPSinks")->getTypeId(), 65003u);
    EXPECT_EQ(factory.getInterface(1001)->getName(), "unknown");
}

TEST(DeviceAbstractionFactory, CreatesByIdOrNameForTheCallerToFinish)
{
    DeviceAbstractionFactory factory;
    // The caller owns the result and finishes it: properties are set first and updateDimensions
    // then applies them. Both controls bound to channels grow to 8, while the lock counter keeps
    // width 1.
    std::unique_ptr<DeviceAbstraction> sinks(
        factory.createDeviceAbstractionByName("SystemSinks", 4, "Out", nullptr, nullptr, {}));
    EXPECT_EQ(sinks->getId(), 4u);
    EXPECT_EQ(sinks->getName(), "Out");
    EXPECT_EQ(sinks->getTypeId(), 65001u);
    std::vector<std::uint32_t> ids;
    for (const auto& entry : sinks->getParameters())
        ids.push_back(entry.first);
    EXPECT_EQ(ids, (std::vector<std::uint32_t> { 0xFDE90001, 0xFDE90002, DeviceAbstraction::lockParameterId }));
    sinks->setProperty("channels", VexValue(8u));
    sinks->updateDimensions();
    EXPECT_EQ(sinks->getParameter(0xFDE90001)->getWidth(), 8u);
    EXPECT_EQ(sinks->getParameter(0xFDE90002)->getWidth(), 8u);
    EXPECT_EQ(sinks->getParameter(DeviceAbstraction::lockParameterId)->getWidth(), 1u);
    EXPECT_THROW(factory.createDeviceAbstractionByName("None", 4, "Out", nullptr, nullptr, {}),
        BadDeviceAbstractionTypeException);
}
