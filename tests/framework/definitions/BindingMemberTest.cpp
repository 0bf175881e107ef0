/*
 * Checks how a binding inside a repeating group finds its SV and its device abstraction. Walking
 * the structure repeats the group for each channel, and the binding's short names get the
 * channel's prefix before they are looked up in the object. A hit is recorded by the builder as a
 * call with both ids and the element index, and a miss throws with the source location of the
 * binding.
 */
#include "FakeSVDefinition.h"
#include "RecordingBuilder.h"
#include "TestRoot.h"
#include "definitions/BindingDefinition.h"
#include "definitions/DeviceAbstractionInterface.h"
#include "definitions/MemberGroup.h"
#include "objects/DeviceAbstraction.h"
#include "statevariables/SV.h"
#include "values/Exceptions.h"

#include "ExpectFailure.h"
#include <gtest/gtest.h>

using namespace TQ2;
using Calls = std::vector<std::string>;

namespace {

// An object holding SVs Channel_1_Gain (11) and Channel_2_Gain (12) and the
// device abstractions Channel_1_da (3) and Channel_2_da (4), bound to a
// recording structure whose one group repeats a binding twice.
class BindingMember : public testing::Test
{
protected:
    BindingMember()
    {
        root.addChild(object);
        object->addSv(new SV<short>(definition, 11), "Channel_1_Gain");
        object->addSv(new SV<short>(definition, 12), "Channel_2_Gain");
        object->addDeviceAbstraction(3, "Channel_1_da", new DeviceAbstraction(3, "Channel_1_da", type, nullptr), true);
        object->addDeviceAbstraction(4, "Channel_2_da", new DeviceAbstraction(4, "Channel_2_da", type, nullptr), true);
        builder.bind(object);
        builder.addMember(group);
    }

    Calls build()
    {
        builder.walk();
        return builder.calls;
    }

    // The definition and the interface type are declared before the root and so outlive it,
    // because the SVs and device abstractions are made with them.
    FakeDefinition<short> definition;
    DeviceAbstractionInterface type { 42, "Test" };
    FrameworkTest::TestRoot root;
    VexObject* object = new VexObject(10, 100, "Mixer");
    FrameworkTest::RecordingBuilder builder;
    // The third pair moves the first element index by 1 and then by 1 more per repetition, the
    // last pair leaves the second index alone. A binding at (0, 5) thus lands on (1, 5) and (2,
    // 5).
    MemberGroup* group = new MemberGroup(
        MemberGroup::PerChannel, 0, "Channel", 2u, StartDelta(), StartDelta(), StartDelta(1, 1), StartDelta(0, 0));
};

} // namespace

TEST_F(BindingMember, EachRepetitionBindsItsOwnSVToTheNextElement)
{
    auto* binding = new BindingDefinition("Gain", "da", "Level", false, true, DAParameterIndex(0, 5), "");
    group->addMember(binding);
    EXPECT_EQ(build(), (Calls { "addBinding(11, 3, (1, 5))", "addBinding(12, 4, (2, 5))" }));
    EXPECT_EQ(builder.callers.front(), binding);
}

TEST_F(BindingMember, AMissingSVOrDAFailsWithTheBindingsLocation)
{
    struct Case
    {
        const char* sv;
        const char* da;
        const char* message;
    };
    const Case cases[] = {
        { "Level", "da", "SV not found. SV name = Channel_1_Level\n@ LINE : 9\n" },
        { "Gain", "other", "Missing device abstraction. Id = 0\n@ LINE : 9\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case gets its own recorder over the same object, so calls and members of one case
        // cannot reach the next.
        FrameworkTest::RecordingBuilder structure;
        structure.bind(object);
        auto* repeated = new MemberGroup(MemberGroup::PerChannel, 0, "Channel", 2u, {}, {}, {}, {});
        structure.addMember(repeated);
        auto* binding = new BindingDefinition(c.sv, c.da, "Level", false, false, DAParameterIndex(), "");
        binding->setSourceLocation("@ LINE : 9");
        repeated->addMember(binding);
        FrameworkTest::expectFailure([&] { structure.walk(); }, c.message);
        // The first repetition already fails, so no binding may have been recorded for either
        // channel.
        EXPECT_TRUE(structure.calls.empty());
    }
}
