/*
 * Drives state variables through sets, reads, range changes and flag changes, then compares the
 * value left behind with the owner's log of hook calls. In the typed tests samples 0 and 3 bound
 * the range, and sample 1 is the default that a new SV holds. The float tests cover cases that
 * need exact numbers, such as NaN and values outside the range. The owner's fields decide rights,
 * the enable check and validation, so they are set before the call, and the log is cleared after
 * set-up that reports events itself.
 */
#include "SVTestSupport.h"

#include "AllocationCounter.h"
#include "TestRoot.h"

#include <cmath>

using namespace TQ2;

namespace {

// The SampleDefinition base is built before the constructor body and destroyed after sv, so the
// definition and owner outlive the SV that uses them.
template <typename T> class SVCore : public testing::Test, protected SampleDefinition<T>
{
protected:
    SVCore() { sv = std::make_unique<SV<T>>(this->definition, 9); }

    std::unique_ptr<SV<T>> sv;
    InternalAddress requester;
};

TYPED_TEST_SUITE(SVCore, AllTypes);

enum class Validation
{
    None,
    SameType,
    OtherType
};

struct PipelineRow
{
    const char* what;
    bool right;
    bool enableCheck;
    bool enabled;
    // A quiet set still stores the value, but neither validation nor the change hook runs.
    bool notify;
    bool sensor;
    Validation validation;
    bool setOld; // set the value already held
    const char* failure;
    int stored; // index into the samples
    std::vector<std::string> events; // "$" stands for the candidate's text
};

// A disabled SV drops the set without an exception, and only while the enable check is on. A
// replacement of another type throws after validation, so sample 1 stays and no change is
// announced. Setting the value already held is still validated and then reported as "change
// false".
const PipelineRow pipelineRows[] = {
    { "no write right", false, true, true, true, false, Validation::None, false,
        "Security exception : user cannot set sv", 1, {} },
    { "disabled under the enable check", true, true, false, true, false, Validation::None, false, nullptr, 1, {} },
    { "disabled without the enable check", true, false, false, true, false, Validation::None, false, nullptr, 2,
        { "change true" } },
    { "validated and announced", true, true, true, true, false, Validation::None, false, nullptr, 2,
        { "validate $", "change true" } },
    { "quiet set", true, true, true, false, false, Validation::None, false, nullptr, 2, {} },
    { "sensor is not validated", true, true, true, true, true, Validation::None, false, nullptr, 2, { "change true" } },
    { "validation replaces the candidate", true, true, true, true, false, Validation::SameType, false, nullptr, 3,
        { "validate $", "change true" } },
    { "validation puts in another type", true, true, true, true, false, Validation::OtherType, false,
        "VexValue type missmatch", 1, { "validate $" } },
    { "the same value again", true, true, true, true, false, Validation::None, true, nullptr, 1,
        { "validate $", "change false" } },
};

} // namespace

TYPED_TEST(SVCore, SetValuePipeline)
{
    using T = TypeParam;
    for (const PipelineRow& row : pipelineRows) {
        SCOPED_TRACE(row.what);
        this->sv = std::make_unique<SV<T>>(this->definition, 9);
        this->owner.log.clear();
        this->owner.mayWrite = row.right;
        this->owner.enableCheck = row.enableCheck;
        this->definition.flags = row.sensor ? static_cast<std::uint32_t>(SVFlagSensor) : 0u;
        // Needs the write right only when the bit would change. The row without the right keeps
        // the SV enabled, so nothing throws here; a row with both right and enabled false would
        // throw outside the try below.
        this->sv->setEnabled(row.enabled, this->requester);
        this->owner.log.clear();
        this->owner.replacement.reset();
        if (row.validation == Validation::SameType)
            this->owner.replacement = VexValue(this->samples[3]);
        else if (row.validation == Validation::OtherType)
            this->owner.replacement = std::is_same<T, VexString>::value ? VexValue(12345ull) : VexValue(VexString("x"));
        const T newValue = row.setOld ? this->samples[1] : this->samples[2];
        std::string failure;
        try {
            this->sv->setValue(newValue, this->requester, row.notify);
        } catch (const TQ2Exception& e) {
            failure = e.what();
        }
        EXPECT_EQ(failure, row.failure != nullptr ? row.failure : "");
        this->owner.mayRead = true;
        // Read with notify false, because a read hook would add an entry to the events compared
        // below.
        EXPECT_TRUE(this->sv->getValue(this->requester, false) == this->samples[row.stored]);
        std::vector<std::string> expected;
        // The text comes from newValue even where validation replaces it, because the owner logs
        // the candidate before overwriting it: the SameType row logs sample 2 and stores sample 3.
        for (std::string event : row.events) {
            const auto mark = event.find('$');
            if (mark != std::string::npos)
                event.replace(mark, 1, VexValue(newValue).toString());
            expected.push_back(event);
        }
        EXPECT_EQ(this->owner.events(), expected);
    }
}

TYPED_TEST(SVCore, ReadsCheckTheRightAndTellTheOwner)
{
    this->sv->getValue(this->requester, true);
    EXPECT_EQ(this->owner.events(), (std::vector<std::string> { "read 9" }));
    this->owner.mayRead = false;
    try {
        this->sv->getValue(this->requester, false);
        FAIL() << "read without the right";
    } catch (const SecurityException& e) {
        EXPECT_STREQ(e.what(), "Security exception : user cannot read sv");
    }
    // A check without the read right leaves the candidate alone.
    TypeParam candidate = this->samples[2];
    this->sv->validateValue(candidate, this->requester);
    EXPECT_TRUE(candidate == this->samples[2]);
}

TYPED_TEST(SVCore, RangeOverrideAndDefault)
{
    using T = TypeParam;
    EXPECT_TRUE(this->sv->isDefault());
    EXPECT_FALSE(this->sv->hasOverride());
    // Changes the default only. The value stays at sample 1, so it no longer equals the default.
    this->sv->setDefault(this->samples[2]);
    EXPECT_TRUE(this->sv->hasOverride());
    EXPECT_FALSE(this->sv->isDefault());
    EXPECT_TRUE(this->sv->getValue(this->requester, false) == this->samples[1]);
    // An override stops following the definition.
    this->definition.min = this->samples[2];
    // The override took its own copy of the range when setDefault created it, so its minimum is
    // still sample 0.
    EXPECT_TRUE(this->sv->getMin() == this->samples[0]);
    this->owner.log.clear();
    // For a type with a range the new minimum lies above the held sample 1, so the value moves up
    // to sample 2. That move is validated and announced like a set.
    this->sv->setMin(this->samples[2]);
    const T stored = this->sv->getValue(this->requester, false);
    if (ValueTypeTraits<T>::hasRange) {
        EXPECT_TRUE(stored == this->samples[2]);
        EXPECT_EQ(this->owner.events(),
            (std::vector<std::string> { "validate " + VexValue(this->samples[2]).toString(), "change true" }));
    } else {
        // 64-bit, text and block values are never clamped.
        EXPECT_TRUE(stored == this->samples[1]);
        EXPECT_TRUE(this->owner.events().empty());
    }
}

TYPED_TEST(SVCore, PositionOfTypesWithoutRange)
{
    using T = TypeParam;
    if (ValueTypeTraits<T>::hasRange)
        return;
    EXPECT_EQ(this->sv->getPosition(this->requester, false), 0.0);
    this->owner.log.clear();
    // Has no effect on the value, yet the owner is still told, as a change reported false.
    this->sv->setPosition(0.8, this->requester, true);
    EXPECT_TRUE(this->sv->getValue(this->requester, false) == this->samples[1]);
    EXPECT_EQ(this->owner.events().back(), "change false");
    EXPECT_TRUE(this->sv->positionToVexValue(0.3) == VexValue(this->samples[1]));
}

namespace {

// Members are destroyed in reverse order, so sv goes before the owner, definition and law it
// depends on.
class FloatSV : public testing::Test
{
protected:
    FloatSV()
        : law(unitsNone, 0, 10)
        , definition(&law)
    {
        definition.owner = &owner;
        definition.max = 10;
        sv = std::make_unique<SV<float>>(definition, 3);
    }

    ControlLaw<float> law;
    FakeDefinition<float> definition;
    RecordingOwner owner;
    std::unique_ptr<SV<float>> sv;
    InternalAddress requester;
};

} // namespace

TEST_F(FloatSV, NaNAndMinOut)
{
    // NaN is stored as it is, not forced into the range. It never equals itself, so setting it
    // again counts as a change, and a NaN default does not make isDefault true.
    sv->setValue(std::nanf(""), requester, true);
    EXPECT_TRUE(std::isnan(sv->getValue(requester, false)));
    EXPECT_EQ(owner.events().back(), "change true");
    sv->setValue(std::nanf(""), requester, true);
    EXPECT_EQ(owner.events().back(), "change true");
    definition.defaultValue = std::nanf("");
    EXPECT_FALSE(sv->isDefault());

    // The law has an out value of -150 below its minimum of -120. With SVInstanceUseMinOut a set
    // of -120 is stored as -150; without that bit it stays -120. getLowest gives -150 either way.
    ControlLaw<float> gain(unitsDecibel, -120, 10, OutValue<float>(-150, "-inf"));
    FakeDefinition<float> gainDefinition(&gain);
    gainDefinition.owner = &owner;
    gainDefinition.min = -120;
    gainDefinition.max = 10;
    gainDefinition.instanceFlags = SVInstanceEnabled | SVInstanceUseMinOut;
    SV<float> withOut(gainDefinition, 4);
    withOut.setValue(-120, requester, false);
    EXPECT_EQ(withOut.getValue(requester, false), -150);
    EXPECT_TRUE(withOut.isMinOut());
    EXPECT_EQ(withOut.getLowest(), -150);
    gainDefinition.instanceFlags = SVInstanceEnabled;
    SV<float> without(gainDefinition, 5);
    without.setValue(-120, requester, false);
    EXPECT_EQ(without.getValue(requester, false), -120);
    EXPECT_FALSE(without.isMinOut());
    EXPECT_EQ(without.getLowest(), -150);
    // Pulls -120 up to -100. Lowering the minimum to -110 afterwards does not restore the old
    // value, since -100 is still in range.
    without.setMin(-100);
    EXPECT_EQ(without.getValue(requester, false), -100);
    without.setMin(-110);
    EXPECT_EQ(without.getValue(requester, false), -100);
}

TEST_F(FloatSV, FlagsAndNames)
{
    definition.flags = SVFlagEvent | SVFlagInPreset;
    // The owner's bits are joined to the definition's when a flag is asked for, so isSensor is
    // true although the definition lacks that bit.
    owner.extraFlags = SVFlagSensor;
    EXPECT_TRUE(sv->isEvent());
    EXPECT_TRUE(sv->isInPreset());
    EXPECT_TRUE(sv->isSensor());
    EXPECT_FALSE(sv->isNoInitialSet());
    EXPECT_EQ(sv->getName(), "Gain_3");
    sv->setName("");
    EXPECT_EQ(sv->getName(), "");
    sv->setAlias("Level");
    EXPECT_EQ(sv->getAlias(), "Level");
    sv->setAlias("");
    EXPECT_EQ(sv->getAlias(), "");
    EXPECT_EQ(sv->getAddress().svId, 3);

    definition.owner = nullptr;
    try {
        sv->setValue(1, requester, false);
        FAIL() << "no owner";
    } catch (const OwnerNotSetException& e) {
        EXPECT_STREQ(e.what(), "SV Owner not set");
    }
}

TEST_F(FloatSV, InstanceFlagsNeedTheWriteRight)
{
    // Changing the word takes the write right: a disabled state variable
    // would otherwise ignore everyone's sets.
    owner.mayWrite = false;
    // The right is needed only when the word would change, so the three calls that change nothing
    // pass without it. A refused call leaves the word as it was and reports nothing.
    const struct
    {
        const char* what;
        std::function<void()> call;
        bool fails;
    } rows[] = {
        { "disable", [&] { sv->setEnabled(false, requester); }, true },
        { "enable while enabled", [&] { sv->setEnabled(true, requester); }, false },
        { "set a set bit", [&] { sv->setInstanceFlags(SVInstanceEnabled, requester); }, false },
        { "set a new bit", [&] { sv->setInstanceFlags(SVInstanceUseMinOut, requester); }, true },
        { "clear a clear bit", [&] { sv->clearInstanceFlags(SVInstanceUseMaxOut, requester); }, false },
        { "clear a set bit", [&] { sv->clearInstanceFlags(SVInstanceEnabled, requester); }, true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        owner.log.clear();
        std::string failure;
        try {
            row.call();
        } catch (const SecurityException& e) {
            failure = e.what();
        }
        EXPECT_EQ(failure, row.fails ? "Security exception : user cannot set sv" : "");
        EXPECT_EQ(sv->getInstanceFlags(), SVInstanceEnabled);
        EXPECT_TRUE(owner.events().empty());
    }
    owner.mayWrite = true;
    sv->setEnabled(false, requester);
    EXPECT_EQ(owner.events(), (std::vector<std::string> { "attribute 65535" }));
    owner.log.clear();
    // Dropped because the SV is disabled: the value stays 0. No event is logged either, as the
    // single attribute entry at the end shows.
    sv->setValue(4, requester, true);
    EXPECT_EQ(sv->getValue(requester, false), 0);
    sv->setInstanceFlags(SVInstanceEnabled, requester);
    EXPECT_EQ(owner.events(), (std::vector<std::string> { "attribute 65535" }));
}

TEST_F(FloatSV, NumericSetsAndReadsAllocateNothing)
{
    // Stands in for the recording owner, whose log strings would allocate. The enable check is on
    // so that the set goes through it as well.
    FrameworkTest::TestRoot quiet(8);
    quiet.setEnableCheck(true);
    definition.owner = &quiet;
    FrameworkTest::AllocationCounter counter;
    sv->setValue(2.5f, requester, true);
    float v = sv->getValue(requester, true);
    sv->setPosition(0.25, requester, true);
    const double p = sv->getPosition(requester, true);
    (void)v;
    (void)p;
    EXPECT_EQ(counter.allocations(), 0u);
}
