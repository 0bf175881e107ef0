/*
 * Tests the device abstraction itself: how sets, reads and locks on its parameters lead to calls
 * of its hooks and to change reports on the parent object, and how it is resized, written and read
 * back. A counting subclass records the apply and sensor-read hooks, while the test root collects
 * the changes that travel up through the object. A set stores its value first; whether it then
 * refreshes the device and is reported depends on the control's flags and on a change of value.
 * The record tests feed hand-built, truncated and mutated bytes to an empty device abstraction.
 */
#include "objects/DeviceAbstraction.h"
#include "ByteMutator.h"
#include "DeviceAbstractionRecordEntry.h"
#include "MutationOutcomes.h"
#include "TestRoot.h"
#include "definitions/DA_SystemSinksInterface.h"
#include "definitions/DA_TarvikSensorInterface.h"
#include "definitions/DeviceAbstractionInterface.h"
#include "objects/DAParameterListener.h"
#include "objects/VexObject.h"
#include "values/Exceptions.h"
#include "values/VexMemoryStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace TQ2;

namespace {

const DAParameterIndex first(0, 0);
constexpr std::uint32_t lockId = DeviceAbstraction::lockParameterId;

// Counts the hooks a device would act on.
class CountingDA : public DeviceAbstraction
{
public:
    using DeviceAbstraction::DeviceAbstraction;
    void apply() override { ++applies; }
    void readSensor(std::uint32_t parameterId, const DAParameterIndex& element) override
    {
        reads.push_back({ parameterId, element.x, element.y });
    }
    int applies = 0;
    std::vector<std::vector<std::uint32_t>> reads;
};

// A type with one control of each reporting kind and a 2 × 1 sensor.
class TestInterface : public DeviceAbstractionInterface
{
public:
    TestInterface()
        : DeviceAbstractionInterface(7, "Test")
    {
        addParameterDefinition(new DAParameterDefinition<float>(0x70001, "p_Gain", 0, -10, 10, 0, 1, 1, "", ""));
        addParameterDefinition(
            new DAParameterDefinition<float>(0x70002, "p_Always", DAParameterLock, -10, 10, 0, 1, 1, "", ""));
        addParameterDefinition(
            new DAParameterDefinition<float>(0x70003, "p_Quiet", DAParameterUnreported, -10, 10, 0, 1, 1, "", ""));
        addParameterDefinition(
            new DAParameterDefinition<float>(0x70004, "m_Level", DAParameterSensor, -10, 10, 0, 2, 1, "", ""));
        // This name is also that of 0x70001, so a lookup by name has two candidates; the one with
        // the lower id is expected.
        addParameterDefinition(new DAParameterDefinition<int>(0x70005, "p_Gain", 0, 0, 9, 0, 1, 1, "", ""));
    }
};

class DeviceAbstractionTest : public testing::Test
{
protected:
    // The device abstraction needs a parent before a change can be reported, and the parent must
    // sit under the root for the root to collect it.
    DeviceAbstractionTest()
    {
        object = new VexObject(10, 100, "Gain");
        root.addChild(object);
        da.setParentPO(object);
    }

    FrameworkTest::TestRoot root { 1 };
    VexObject* object;
    TestInterface interface;
    // Declared after the interface it is built from, since members are constructed in order of
    // declaration; it is also destroyed first, while interface and root still exist.
    CountingDA da { 3, "DA", interface, nullptr };
};

class ChangedFlagListener : public DAParameterListener
{
public:
    void onParameterChange(DAParameterBase&, const DAParameterIndex&, bool changed) override
    {
        heard.push_back(changed);
    }
    std::vector<bool> heard;
};

} // namespace

TEST_F(DeviceAbstractionTest, TakesTypeParametersAndALockCounterFromItsInterface)
{
    EXPECT_EQ(da.getId(), 3u);
    EXPECT_EQ(da.getTypeId(), 7u);
    std::vector<std::uint32_t> ids;
    for (const auto& entry : da.getParameters())
        ids.push_back(entry.first);
    EXPECT_EQ(ids, (std::vector<std::uint32_t> { 0x70001, 0x70002, 0x70003, 0x70004, 0x70005, lockId }));
    DAParameterBase* lock = da.getParameter(lockId);
    EXPECT_EQ(lock->getName(), "lock");
    EXPECT_EQ(lock->getFlags(), 4u);
    EXPECT_EQ(lock->getTypeId(), VexValueType::ULong);
    EXPECT_FALSE(da.isLocked());
    EXPECT_EQ(da.getAddress().daId, 3u);
    EXPECT_EQ(da.getAddress().objectAddress, object->getLocalAddress());

    EXPECT_EQ(da.getParameterId("p_Gain"), 0x70001u);
    std::vector<DAParameterBase*> sensors;
    da.getParametersWithFlag(DAParameterSensor, sensors);
    ASSERT_EQ(sensors.size(), 1u);
    EXPECT_EQ(sensors[0]->getId(), 0x70004u);
}

TEST_F(DeviceAbstractionTest, LookupFailuresNameTheControl)
{
    DAParameter<int> duplicate(0x70001, "x", 0, 0, 0, 1, 0, 1, 1, "", "");
    // The ids in the texts are decimal: 458753 is 7 × 65536 + 1, or 0x70001. A failed lookup by
    // name has no id to report and gives 0.
    const std::pair<std::function<void()>, std::string> cases[] = {
        { [&] { da.getParameter(99); }, "Control not found. Control ID = 99" },
        { [&] { da.getParameterId("p_None"); }, "Control not found. Control ID = 0" },
        { [&] { da.getTypedParameter<int>(0x70001); }, "Incorrect control type. Control ID = 458753" },
        { [&] { da.setParameterValue(0x70001, VexValue(1), first); }, "Incorrect control type. Control ID = 458753" },
        { [&] { da.setParameter<float>(0x70001, 1.0f, DAParameterIndex(1, 0)); },
            "Control index out of bounds. Control ID = 458753Index = 1, 0" },
        { [&] { da.addParameter(&duplicate); }, // the caller keeps it
            "Duplicate control found. Control ID = 458753" },
    };
    for (const auto& [call, text] : cases) {
        std::string caught;
        try {
            call();
        } catch (const TQ2Exception& e) {
            caught = e.what();
        }
        EXPECT_EQ(caught, text);
    }
    EXPECT_EQ(da.getParameters().size(), 6u);
    EXPECT_TRUE(root.parameterChanges.empty());
}

// The count goes 1, 2, then 1 at the first unlock, which still holds the refresh back. Reaching 0
// releases it as one apply. An unlock at 0 stays at 0 and applies nothing, so the counter does not
// go below zero.
TEST_F(DeviceAbstractionTest, LocksDeferApplyUntilTheLastUnlock)
{
    da.lock();
    da.lock();
    da.refresh();
    da.unlock();
    EXPECT_EQ(da.applies, 0);
    EXPECT_TRUE(da.isLocked());
    da.unlock();
    EXPECT_EQ(da.applies, 1);
    da.unlock();
    EXPECT_EQ(da.applies, 1);
    EXPECT_EQ(da.getLockCount(), 0u);
    // Lock changes are reported like any other control change; the last
    // unlock changed nothing and reported nothing.
    EXPECT_EQ(root.parameterChanges.size(), 4u);
    EXPECT_EQ(root.parameterChanges.back().parameterId, lockId);

    // The counter can be set by id too.
    da.setParameter<unsigned int>(lockId, 2, first);
    da.setParameterFromDouble(0x70001, 4.0, first);
    EXPECT_EQ(da.applies, 1);
    da.setParameterFromDouble(lockId, 0.0, first);
    EXPECT_EQ(da.applies, 2);
}

// Storing comes before reporting, so without a parent the exception arrives when the value is
// already in place: the lock count is 1 and the gain 2.0. A caller that catches it must not assume
// that the old value is still there.
TEST(DeviceAbstractionWithoutParent, StoresTheChangeThenRefusesToReportIt)
{
    TestInterface interface;
    CountingDA da(3, "DA", interface, nullptr);
    EXPECT_THROW(da.lock(), ParentPoNotSetException);
    EXPECT_EQ(da.getLockCount(), 1u);
    EXPECT_THROW(da.setParameterFromDouble(0x70001, 2.0, first), ParentPoNotSetException);
    EXPECT_EQ(da.getParameterDouble(0x70001, first), 2.0);
    EXPECT_THROW(da.getParentPO(), ParentPoNotSetException);
    EXPECT_EQ(da.getAddress().objectAddress, LocalObjectAddress(0, 0));
}

TEST_F(DeviceAbstractionTest, RefreshAndReportFollowTheControlFlags)
{
    ChangedFlagListener listener;
    da.getParameter(0x70001)->addListener(&listener);
    struct Case
    {
        std::uint32_t id;
        double value;
        int applies;
        std::size_t reports;
    };
    // The rows build on each other: the second repeats the value of the first, and the third
    // writes 0.0, which is already the default.
    const Case cases[] = {
        { 0x70001, 3.0, 1, 1 }, // changed
        { 0x70001, 3.0, 0, 0 }, // unchanged: no refresh, no report
        { 0x70002, 0.0, 1, 1 }, // refresh on every set, even unchanged
        { 0x70003, 5.0, 0, 0 }, // never refreshed, never reported
        { 0x70004, 5.0, 0, 0 }, // sensor: reported by the DA, dropped by the object
    };
    for (const Case& c : cases) {
        const int applies = da.applies;
        const std::size_t reports = root.parameterChanges.size();
        da.setParameterFromDouble(c.id, c.value, first);
        EXPECT_EQ(da.applies - applies, c.applies) << std::hex << c.id;
        EXPECT_EQ(root.parameterChanges.size() - reports, c.reports) << std::hex << c.id;
    }
    EXPECT_EQ(listener.heard, (std::vector<bool> { true, false }));
    EXPECT_EQ(root.parameterChanges[0].origin, object);
    EXPECT_EQ(root.parameterChanges[0].daId, 3u);
}

TEST_F(DeviceAbstractionTest, SensorReadsAreMarkedByReadsAndHandedOnOnce)
{
    // Reading a sensor returns the value stored at present, marks the element for a new read and
    // refreshes the device once.
    EXPECT_EQ(da.getParameterDouble("m_Level", DAParameterIndex(1, 0)), 0.0);
    EXPECT_EQ(da.applies, 1);
    da.requestSensorRead(0x70004, DAParameterIndex(0, 0));
    da.requestSensorRead(0x70001, DAParameterIndex(0, 0)); // not a sensor: nothing
    EXPECT_FALSE(da.isParameterChanged(0x70001, first, false));
    EXPECT_EQ(da.applies, 2);

    // Both marks are handed on in element order, although (1, 0) was marked first. Handing on
    // clears them, so the second call finds nothing to read.
    da.processSensorReads(0);
    EXPECT_EQ(da.reads, (std::vector<std::vector<std::uint32_t>> { { 0x70004, 0, 0 }, { 0x70004, 1, 0 } }));
    da.processSensorReads(0);
    EXPECT_EQ(da.reads.size(), 2u);

    // While locked a read only remembers the apply.
    da.lock();
    da.getParameterValue(0x70004, first);
    EXPECT_EQ(da.applies, 2);
    da.unlock();
    EXPECT_EQ(da.applies, 3);
}

TEST_F(DeviceAbstractionTest, NotifyAllParametersReportsEveryElementRowByRow)
{
    da.notifyAllParameters();
    // Sensor elements stop at the object and the unreported control is kept
    // back; the others all reach the root, in id order.
    std::vector<std::uint32_t> ids;
    for (const auto& change : root.parameterChanges)
        ids.push_back(change.parameterId);
    EXPECT_EQ(ids, (std::vector<std::uint32_t> { 0x70001, 0x70002, 0x70005, lockId }));
}

TEST(DeviceAbstractionDimensions, SizePropertiesAreTruncatedAndBounded)
{
    DA_TarvikSensorInterface interface;
    const std::uint32_t param = 1001 * 65536 + 101;
    struct Case
    {
        VexValue width;
        std::uint32_t expected;
    };
    // Fractions are cut off, so 2.9 gives 2. Text, zero, NaN, infinity and 1e300 fall back to 1.
    // 0xFFFFFFFF marks the negative row: there the update must throw and leave the width alone.
    const Case cases[] = {
        { VexValue(2), 2 },
        { VexValue(2.9), 2 },
        { VexValue(VexString("wide")), 1 },
        { VexValue(0), 1 },
        { VexValue(-1.0), 0xFFFFFFFF },
        { VexValue(std::numeric_limits<double>::quiet_NaN()), 1 },
        { VexValue(std::numeric_limits<double>::infinity()), 1 },
        { VexValue(1e300), 1 },
    };
    for (const Case& c : cases) {
        DeviceAbstraction da(1, "Meter", interface, nullptr);
        da.setProperty("width", c.width);
        if (c.expected == 0xFFFFFFFF) {
            EXPECT_THROW(da.updateDimensions(), TQ2Exception);
            EXPECT_EQ(da.getParameter(param)->getWidth(), 1u);
            continue;
        }
        da.updateDimensions();
        EXPECT_EQ(da.getParameter(param)->getWidth(), c.expected) << c.width.toString();
        EXPECT_EQ(da.getParameter(param)->getHeight(), 1u);
        EXPECT_EQ(da.getParameter(lockId)->getElementCount(), 1u);
    }

    // 4096 × 4097 is one row over the limit of 4096 × 4096 elements. The refusal does not stop a
    // later update, which gives 4096 × 3 = 12288.
    DeviceAbstraction grid(1, "Meter", interface, nullptr);
    grid.setProperty("width", VexValue(4096));
    grid.setProperty("height", VexValue(4097));
    EXPECT_THROW(grid.updateDimensions(), TQ2Exception);
    grid.setProperty("height", VexValue(3));
    grid.updateDimensions();
    EXPECT_EQ(grid.getParameter(param)->getElementCount(), 4096u * 3u);
}

TEST(DeviceAbstractionDimensions, AMissingPropertyGivesOneAndFixedParametersKeepTheirSize)
{
    DeviceAbstractionInterface interface(9, "Sized");
    // A named property that is not set gives 1 even though the definition says 5, while an axis
    // without a property name keeps its defined size, here 3. The third definition's width of 0 is
    // already raised to 1 when the parameter is made.
    interface.addParameterDefinition(new DAParameterDefinition<int>(0x90001, "a", 0, 0, 9, 0, 5, 3, "cols", ""));
    interface.addParameterDefinition(new DAParameterDefinition<int>(0x90002, "b", 0, 0, 9, 0, 5, 3, "", ""));
    interface.addParameterDefinition(new DAParameterDefinition<int>(0x90003, "c", 0, 0, 9, 0, 0, 0, "", "rows"));
    DeviceAbstraction da(1, "D", interface, nullptr);
    EXPECT_EQ(da.getParameter(0x90003)->getWidth(), 1u);
    da.setProperty("rows", VexValue(4u));
    da.updateDimensions();
    EXPECT_EQ(da.getParameter(0x90001)->getWidth(), 1u);
    EXPECT_EQ(da.getParameter(0x90001)->getHeight(), 3u);
    EXPECT_EQ(da.getParameter(0x90002)->getElementCount(), 15u);
    EXPECT_EQ(da.getParameter(0x90003)->getHeight(), 4u);
}

TEST(DeviceAbstractionProperties, MergeReplaceAndDefinitionOrder)
{
    DA_SystemSinksInterface interface;
    DeviceAbstraction da(1, "Sinks", interface, nullptr);
    EXPECT_EQ(da.getProperty("channels", VexValue()), VexValue(1u));
    EXPECT_EQ(da.getProperty("none", VexValue(5)), VexValue(5));
    // setProperties merges, so channels keeps the default that came from the interface.
    // replaceProperties drops what was there, defaults included, and the lookup then returns the
    // fallback passed to it.
    da.setProperties({ { "a", VexValue(1) } });
    EXPECT_EQ(da.getProperty("channels", VexValue()), VexValue(1u));
    da.replaceProperties({ { "b", VexValue(2) } });
    EXPECT_EQ(da.getProperty("channels", VexValue(0)), VexValue(0));
    std::map<VexString, VexValue> all;
    da.getAllProperties(all);
    EXPECT_EQ(all.size(), 1u);
}

// The definition and the constructor's own lock counter want the same id, so one of them is
// refused when other parameters have already been made. A destructor does not run for an object
// whose constructor throws, so those parameters have to be freed in another way. A leak would show
// in a leak checker, not in this assertion.
TEST(DeviceAbstractionConstruction, AnInterfaceClaimingTheLockIdFailsWithoutLeaking)
{
    DeviceAbstractionInterface interface(9, "Bad");
    interface.addParameterDefinition(new DAParameterDefinition<int>(1, "a", 0, 0, 9, 0, 1, 1, "", ""));
    interface.addParameterDefinition(new DAParameterDefinition<unsigned int>(lockId, "x", 0, 0, 9, 0, 1, 1, "", ""));
    EXPECT_THROW(DeviceAbstraction(1, "D", interface, nullptr), DuplicateDAParameterException);
}

TEST_F(DeviceAbstractionTest, RecordRoundTripsIntoAnEmptyDeviceAbstraction)
{
    da.setParameterFromDouble(0x70001, 4.0, first);
    da.setParameter<int>(0x70005, 7, first);
    // The sensor is resized directly, not through a property, so the 6 elements in the copy can
    // come from the record alone.
    da.getParameter(0x70004)->setDimensions(3, 2);
    da.setProperty("channels", VexValue(8u));
    da.lock();
    VexMemoryStream stream;
    da.writeToStream(stream);

    // The copy has no interface to take parameters from: types, flags, shapes and values come out
    // of the record. The lock count travels as an ordinary parameter, so the copy starts out
    // locked.
    DeviceAbstraction copy(nullptr);
    copy.readFromStream(stream);
    EXPECT_EQ(stream.readPosition(), stream.size());
    EXPECT_EQ(copy.getTypeId(), 7u);
    EXPECT_EQ(copy.getName(), "DA");
    EXPECT_EQ(copy.getParameters().size(), 6u);
    EXPECT_EQ(copy.getParameterDouble(0x70001, first), 4.0);
    EXPECT_EQ(copy.getParameter(0x70005)->getValue(first), VexValue(7));
    EXPECT_TRUE(copy.isParameterChanged(0x70005, first, false));
    EXPECT_EQ(copy.getParameter(0x70004)->getElementCount(), 6u);
    EXPECT_EQ(copy.getParameter(0x70002)->getFlags(), 4u);
    EXPECT_EQ(copy.getProperty("channels", VexValue()), VexValue(8u));
    EXPECT_TRUE(copy.isLocked());
    EXPECT_EQ(copy.getLockCount(), 1u);
}

namespace {

// One parameter record with counts a row may falsify.
struct ParameterRecord
{
    // Unchanged, these fields describe a valid lock counter of 2 × 1 elements. Element count,
    // width × height, flag count and value count have to agree.
    std::uint32_t id = lockId;
    // Code 5 is ULong, the type a lock counter must have.
    std::uint8_t type = 5;
    std::uint32_t elementCount = 2;
    std::uint32_t width = 2;
    std::uint32_t height = 1;
    std::uint32_t flagCount = 2;
    std::uint32_t valueCount = 2;
};

// Writes the fields by hand, since the malformed rows need counts that disagree with each other.
// Parameter count, type id and name come first, then the parameters, then a property count of 0.
void writeRecord(VexStream& stream, const std::vector<ParameterRecord>& parameters)
{
    stream.writeULong(static_cast<std::uint32_t>(parameters.size()));
    stream.writeULong(7);
    stream.writeString("DA");
    for (const ParameterRecord& p : parameters) {
        stream.writeULong(p.id);
        stream.writeUByte(p.type);
        stream.writeString("lock");
        stream.writeULong(p.id);
        stream.writeULong(p.elementCount);
        stream.writeULong(p.width);
        stream.writeULong(p.height);
        stream.writeULong(p.flagCount);
        // The loops for flags and values follow the falsified counts, so the bytes match what each
        // count announces and a refusal must come from comparing the counts.
        for (std::uint32_t i = 0; i < p.flagCount; ++i)
            stream.writeUByte(0);
        stream.writeULong(4);
        stream.writeString("");
        stream.writeString("");
        stream.writeULong(0);
        for (int i = 0; i < 3; ++i) // min, max, default
            stream.writeULong(0);
        stream.writeULong(p.valueCount);
        for (std::uint32_t i = 0; i < p.valueCount; ++i)
            stream.writeULong(0);
    }
    stream.writeULong(0);
}

enum class Outcome
{
    Read,
    StreamError,
    UnknownType,
    Duplicate
};

// Turns the expected exceptions into outcomes so that one table can cover them. Another exception
// would escape and fail the test, and so would an element that getValueAsDouble cannot reach after
// a successful read.
Outcome readRecord(const std::vector<ParameterRecord>& parameters)
{
    VexMemoryStream stream;
    writeRecord(stream, parameters);
    DeviceAbstraction da(nullptr);
    try {
        da.readFromStream(stream);
    } catch (const UnknownTypeException&) {
        return Outcome::UnknownType;
    } catch (const VexStreamReadException&) {
        return Outcome::StreamError;
    } catch (const DuplicateDAParameterException&) {
        return Outcome::Duplicate;
    }
    // What was read must be usable: every element within the counts.
    for (const auto& entry : da.getParameters())
        for (std::uint32_t i = 0; i < entry.second->getElementCount(); ++i)
            entry.second->getValueAsDouble(DAParameterIndex(i, 0));
    return Outcome::Read;
}

} // namespace

TEST(DeviceAbstractionRecord, MalformedRecordsAreRefused)
{
    // Builds a list with one valid parameter record and applies the row's change to it, so a
    // refusal can be traced to the fields named in that row. The first row changes nothing and
    // proves that the base record reads.
    auto with = [](std::function<void(ParameterRecord&)> change) {
        ParameterRecord p;
        change(p);
        return std::vector<ParameterRecord> { p };
    };
    const std::pair<std::vector<ParameterRecord>, Outcome> cases[] = {
        { with([](ParameterRecord&) {}), Outcome::Read },
        { with([](ParameterRecord& p) { p.elementCount = 3; }), Outcome::StreamError },
        { with([](ParameterRecord& p) { p.flagCount = 1; }), Outcome::StreamError },
        { with([](ParameterRecord& p) { p.flagCount = 3; }), Outcome::StreamError },
        { with([](ParameterRecord& p) { p.valueCount = 1; }), Outcome::StreamError },
        { with([](ParameterRecord& p) { p.valueCount = 3; }), Outcome::StreamError },
        { with([](ParameterRecord& p) { p.width = 0, p.elementCount = 0, p.flagCount = 0, p.valueCount = 0; }),
            Outcome::StreamError },
        // 0x10000 × 0x10000 wraps to 0 in 32 bits.
        { with([](ParameterRecord& p) {
             // The counts of 0 match the wrapped product, so a comparison in 32 bits would accept
             // this row.
             p.width = p.height = 0x10000, p.elementCount = p.flagCount = p.valueCount = 0;
         }),
            Outcome::StreamError },
        { with([](ParameterRecord& p) { p.id = 5; }), Outcome::StreamError }, // no lock counter
        { with([](ParameterRecord& p) { p.type = 4; }), Outcome::StreamError }, // lock counter not ULong
        { with([](ParameterRecord& p) { p.type = 13; }), Outcome::UnknownType }, // no such value type
        { {}, Outcome::StreamError },
        { { ParameterRecord(), ParameterRecord() }, Outcome::Duplicate },
    };
    int row = 0;
    for (const auto& [parameters, outcome] : cases) {
        EXPECT_EQ(readRecord(parameters), outcome) << "row " << row;
        ++row;
    }
}

namespace {

// A record of the test type with a property, as bytes.
std::vector<std::uint8_t> validRecord()
{
    TestInterface interface;
    DeviceAbstraction da(3, "DA", interface, nullptr);
    da.setProperty("channels", VexValue(2u));
    VexMemoryStream stream;
    da.writeToStream(stream);
    return std::vector<std::uint8_t>(stream.data(), stream.data() + stream.size());
}

} // namespace

TEST(DeviceAbstractionRecord, ARecordCutAnywhereFailsCleanly)
{
    const std::vector<std::uint8_t> whole = validRecord();
    // Even empty input must fail, and so must a cut inside the trailing property, which shows that
    // the end of the data is not taken for the end of the record.
    for (unsigned length = 0; length < whole.size(); ++length) {
        VexMemoryStream cut;
        cut.write(whole.data(), length);
        DeviceAbstraction copy(nullptr);
        EXPECT_THROW(copy.readFromStream(cut), VexStreamReadException) << length;
    }
}

TEST(DeviceAbstractionRecord, MutatedRecordsFailOnlyWithFrameworkErrors)
{
    const std::vector<std::uint8_t> valid = validRecord();
    // The unchanged record has to pass first; otherwise refusals in the loop could come from a bad
    // starting record instead of the mutations.
    EXPECT_NO_THROW(FrameworkTest::readDeviceAbstractionRecord(valid.data(), valid.size()));
    FrameworkTest::ByteMutator mutator(20261213);
    FrameworkTest::MutationOutcomes outcomes;
    for (int round = 0; round < 3000; ++round) {
        // Mutates the valid record each round instead of the last result, so damage does not pile
        // up from round to round.
        const std::vector<std::uint8_t> bytes = mutator.mutate(valid);
        outcomes.run([&] { FrameworkTest::readDeviceAbstractionRecord(bytes.data(), bytes.size()); }, round);
    }
    outcomes.expectBoth();
}
