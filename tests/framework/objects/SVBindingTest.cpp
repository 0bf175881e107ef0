/*
 * Connects SVs to the parameters of a device abstraction and checks how values cross between them.
 * A set of a control SV goes through the object's callbacks into the parameter, while a set of a
 * sensor parameter goes through the binding into the SV. The fixture owns the bindings and hands
 * out plain pointers to them, so a test that destroys one early must detach it first. Further
 * tests cover raw and numeric copies, scripts, read requests and the stream record of a binding.
 */
#include "FakeSVDefinition.h"
#include "HexBytes.h"
#include "TestRoot.h"
#include "definitions/DeviceAbstractionInterface.h"
#include "objects/BindingCallback.h"
#include "objects/DeviceAbstraction.h"
#include "objects/SVBindingInfo.h"
#include "objects/VexObject.h"
#include "statevariables/SV.h"
#include "values/Exceptions.h"
#include "values/VexMemoryStream.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TQ2;

namespace {

constexpr std::uint32_t controlId = 0x70001;
constexpr std::uint32_t sensorId = 0x70002;
constexpr std::uint32_t countId = 0x70003;

// Offers a control and a sensor parameter of type float and an int one. The float parameters are
// built with 2, 2 and used at elements (0, 0) to (1, 1); p_Count has 1, 1 and is used only at (0,
// 0).
class BindingInterface : public DeviceAbstractionInterface
{
public:
    BindingInterface()
        : DeviceAbstractionInterface(7, "Binding")
    {
        addParameterDefinition(new DAParameterDefinition<float>(controlId, "p_Gain", 0, -100, 100, 0, 2, 2, "", ""));
        addParameterDefinition(
            new DAParameterDefinition<float>(sensorId, "m_Level", DAParameterSensor, -100, 100, 0, 2, 2, "", ""));
        addParameterDefinition(new DAParameterDefinition<int>(countId, "p_Count", 0, -100, 100, 0, 1, 1, "", ""));
    }
};

// Counts the changes of one SV that reach its object's callbacks.
class SVChanges : public ObjectCallback
{
public:
    void onSVChange(VexObject*, SVBase*, bool, const GlobalAddress&) override { ++count; }
    int count = 0;
};

// Counts the changes of whichever parameters it is added to; one instance on two parameters gives
// their joint total.
class ParameterChanges : public DAParameterListener
{
public:
    void onParameterChange(DAParameterBase&, const DAParameterIndex&, bool) override { ++count; }
    int count = 0;
};

// root → "Gain" (10) with a control SV 1, a sensor SV 2 and a DA of id 3.
class Binding : public testing::Test
{
protected:
    Binding()
    {
        object = new VexObject(10, 100, "Gain");
        root.addChild(object);
        control.owner = sensor.owner = object;
        control.min = sensor.min = -100;
        control.max = sensor.max = 100;
        // This flag is what makes isSensor() true, and bind() chooses the way of attaching by it.
        sensor.flags = SVFlagSensor;
        controlSv = new SV<float>(control, 1);
        sensorSv = new SV<float>(sensor, 2);
        object->addSv(controlSv, "Gain");
        object->addSv(sensorSv, "Level");
        da.setParentPO(object);
    }

    // Attached as the object does: sensor SVs hold their binding themselves.
    BindingCallback& bind(SVBase& sv, std::uint32_t parameterId, bool rawCopy, bool onChange,
        const DAParameterIndex& element, const VexString& script = "")
    {
        // The binding gets DA id 3, the id of da. Each callback has its own heap allocation, so
        // references returned earlier stay valid when the vector grows.
        callbacks.push_back(std::make_unique<BindingCallback>(
            *object, sv, da, SVBindingInfo(sv.getId(), 3, parameterId, script, rawCopy, onChange, element)));
        if (sv.isSensor())
            sv.setSensorBinding(&callbacks.back()->getBinding());
        else
            object->addCallback(callbacks.back().get());
        return *callbacks.back();
    }

    float element(std::uint32_t parameterId, const DAParameterIndex& index)
    {
        return static_cast<float>(da.getParameter(parameterId)->getValueAsDouble(index));
    }

    FrameworkTest::TestRoot root { 1 };
    VexObject* object;
    FakeDefinition<float> control;
    FakeDefinition<float> sensor;
    SV<float>* controlSv;
    SV<float>* sensorSv;
    BindingInterface interface;
    // Takes interface by reference, so interface has to be declared before it.
    DeviceAbstraction da { 3, "DA", interface, nullptr };
    // Declared after da and root and so destroyed before them: a binding is still attached to a
    // parameter of da when it goes.
    std::vector<std::unique_ptr<BindingCallback>> callbacks;
    InternalAddress internal;
};

} // namespace

TEST_F(Binding, CopiesFollowTheDirectionTheParameterFixes)
{
    struct Case
    {
        const char* name;
        bool svIsSensor;
        std::uint32_t parameterId;
        bool rawCopy;
        // A set of the SV reaches the parameter; a set of the parameter reaches the SV.
        bool svDrives;
        bool parameterDrives;
    };
    // The sensor flag of the parameter decides whether it drives the SV, whatever kind the SV is.
    // A control SV on a sensor parameter is therefore driven by it and sends nothing back. A
    // sensor SV on a control parameter has no driver on either side, so both keep what was set on
    // them directly.
    const Case cases[] = {
        { "control, numbers", false, controlId, false, true, false },
        { "control, raw", false, controlId, true, true, false },
        { "sensor, numbers", true, sensorId, false, false, true },
        { "sensor, raw", true, sensorId, true, false, true },
        // An SV and a parameter that disagree: the sensor parameter still drives.
        { "control SV on a sensor parameter", false, sensorId, false, false, true },
        { "sensor SV on a control parameter", true, controlId, false, false, false },
    };
    const DAParameterIndex bound(1, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SVBase& sv = c.svIsSensor ? static_cast<SVBase&>(*sensorSv) : *controlSv;
        BindingCallback& callback = bind(sv, c.parameterId, c.rawCopy, false, bound);
        // The SV is cleared first and the parameter second, so both are 0 whichever side drives.
        // In the first row the 5 then reaches the parameter, and the later 7 leaves the SV at 5.
        sv.setDisplayValue(0, internal, true);
        da.setParameterFromDouble(c.parameterId, 0, bound);

        sv.setDisplayValue(5, internal, true);
        EXPECT_EQ(element(c.parameterId, bound), c.svDrives ? 5.0f : 0.0f);
        da.setParameterFromDouble(c.parameterId, 7, bound);
        EXPECT_EQ(sv.getDisplayValue(internal, false), c.parameterDrives ? 7.0 : 5.0);
        // Another element of the parameter never reaches the SV.
        da.setParameterFromDouble(c.parameterId, 9, DAParameterIndex(1, 1));
        EXPECT_EQ(sv.getDisplayValue(internal, false), c.parameterDrives ? 7.0 : 5.0);

        // The SV or the object still holds a plain pointer into the callback, so it is detached
        // before clear() deletes it.
        if (sv.isSensor())
            sv.setSensorBinding(nullptr);
        else
            object->removeCallback(&callback);
        callbacks.clear();
    }
}

TEST_F(Binding, OnChangeSkipsSetsThatChangedNothing)
{
    for (bool onChange : { false, true }) {
        bind(*controlSv, controlId, false, onChange, DAParameterIndex(0, 1));
        // Without onChange, the second set of 3 is copied again and overwrites the 8. With it,
        // that set changes nothing and the 8 stays. The SV keeps its 3 from the first pass, so in
        // the second pass this set is already skipped too, and the 8 comes from the direct write
        // alone.
        controlSv->setDisplayValue(3, internal, true);
        da.setParameterFromDouble(controlId, 8, DAParameterIndex(0, 1));
        controlSv->setDisplayValue(3, internal, true);
        EXPECT_EQ(element(controlId, DAParameterIndex(0, 1)), onChange ? 8.0f : 3.0f) << onChange;
        object->removeCallback(callbacks.back().get());
        callbacks.clear();
    }
}

TEST_F(Binding, EachSetCrossesOnceWithoutFeedback)
{
    SVChanges svChanges;
    object->addCallback(&svChanges);
    ParameterChanges parameterChanges;
    da.getParameter(controlId)->addListener(&parameterChanges);
    da.getParameter(sensorId)->addListener(&parameterChanges);
    bind(*controlSv, controlId, false, false, DAParameterIndex(0, 0));
    bind(*sensorSv, sensorId, false, false, DAParameterIndex(0, 0));

    controlSv->setDisplayValue(4, internal, true);
    // An echo from the parameter back to the SV, or the other way, would raise one of these counts
    // above 1.
    EXPECT_EQ(svChanges.count, 1);
    EXPECT_EQ(parameterChanges.count, 1);

    da.setParameterFromDouble(sensorId, 6, DAParameterIndex(0, 0));
    EXPECT_EQ(parameterChanges.count, 2);
    EXPECT_EQ(sensorSv->getDisplayValue(internal, false), 6.0);
    // The counters are locals, while the object and the parameters outlive the test body, so they
    // are taken off here.
    object->removeCallback(&svChanges);
    da.getParameter(controlId)->removeListener(&parameterChanges);
    da.getParameter(sensorId)->removeListener(&parameterChanges);
}

TEST_F(Binding, RawCopiesKeepTheTypeAndRefuseAnotherOne)
{
    bind(*controlSv, controlId, true, false, DAParameterIndex(1, 1));
    controlSv->setDisplayValue(2.5, internal, true);
    EXPECT_EQ(da.getParameter(controlId)->getValue(DAParameterIndex(1, 1)), VexValue(2.5f));
    object->removeCallback(callbacks.back().get());

    // A raw copy does not convert: the float SV meets an int parameter, the exception leaves
    // setDisplayValue, and the parameter keeps its 0.
    bind(*controlSv, countId, true, false, DAParameterIndex(0, 0));
    try {
        controlSv->setDisplayValue(4, internal, true);
        FAIL();
    } catch (const BadDAParameterTypeException& e) {
        EXPECT_EQ(std::string(e.what()), "Incorrect control type. Control ID = " + std::to_string(countId));
    }
    EXPECT_EQ(da.getParameter(countId)->getValue(DAParameterIndex(0, 0)), VexValue(0));
    // The old callback stays alive in the vector but hears no further sets, so only the next
    // binding acts on the SV.
    object->removeCallback(callbacks.back().get());

    // Numbers cross types: 4.6 is rounded into the Long parameter.
    bind(*controlSv, countId, false, false, DAParameterIndex(0, 0));
    controlSv->setDisplayValue(4.6, internal, true);
    EXPECT_EQ(da.getParameter(countId)->getValue(DAParameterIndex(0, 0)), VexValue(5));
}

TEST_F(Binding, ScriptsSeeTheCopiedNumberAsSv)
{
    // Expressions that cannot give a number: the number crosses unchanged.
    BindingCallback& controlBinding = bind(*controlSv, controlId, false, false, DAParameterIndex(0, 0), "sv *");
    BindingCallback& sensorBinding = bind(*sensorSv, sensorId, false, false, DAParameterIndex(0, 0), "sv + (");
    SVBinding& binding = controlBinding.getBinding();
    EXPECT_TRUE(binding.hasVariable("sv"));
    EXPECT_FALSE(binding.hasVariable("x"));
    EXPECT_EQ(binding.getParentContext(), object);

    controlSv->setDisplayValue(3, internal, true);
    // getVariable ignores the name and returns the number last copied, here 3.0; hasVariable is
    // the call that tells sv from other names.
    EXPECT_EQ(binding.getVariable("anything"), VexValue(3.0));
    EXPECT_EQ(element(controlId, DAParameterIndex(0, 0)), 3.0f);

    da.setParameterFromDouble(sensorId, 4, DAParameterIndex(0, 0));
    EXPECT_EQ(sensorBinding.getBinding().getVariable("sv"), VexValue(4.0));
    EXPECT_EQ(sensorSv->getDisplayValue(internal, false), 4.0);
}

TEST_F(Binding, ReadRequestsReachOnlySensorParameters)
{
    BindingCallback& sensorBinding = bind(*sensorSv, sensorId, false, false, DAParameterIndex(1, 0));
    BindingCallback& controlBinding = bind(*controlSv, controlId, false, false, DAParameterIndex(1, 0));
    // A read can be requested on the binding or through the callback, and either way the bound
    // element of the sensor parameter is reported as changed. For a control parameter the request
    // returns false and marks nothing.
    EXPECT_TRUE(sensorBinding.getBinding().requestSensorRead());
    EXPECT_TRUE(da.isParameterChanged(sensorId, DAParameterIndex(1, 0), true));
    sensorBinding.requestSensorRead(object, sensorSv);
    EXPECT_TRUE(da.isParameterChanged(sensorId, DAParameterIndex(1, 0), false));
    EXPECT_FALSE(controlBinding.getBinding().requestSensorRead());
    EXPECT_FALSE(da.isParameterChanged(controlId, DAParameterIndex(1, 0), false));
}

TEST_F(Binding, TheCallbackIsFiledUnderItsSvAndDescribesIt)
{
    // The id comes from the binding info and not from the SV: controlSv has id 1, yet the callback
    // is filed under 7.
    BindingCallback callback(*object, *controlSv, da, SVBindingInfo(7, 3, controlId, "", false, false, {}));
    EXPECT_EQ(callback.getDescription(), "Binding callback to 7");
    EXPECT_TRUE(callback.isSvFiltered());
    EXPECT_EQ(callback.getSvId(), 7);
    EXPECT_TRUE(callback.isEnabled());
    EXPECT_EQ(callback.getOwner(), nullptr);

    try {
        // The parameter is looked up during construction, so an unknown id throws here. The text
        // shows it in decimal: 0x70009 is 7 * 65536 + 9 = 458761.
        BindingCallback missing(*object, *controlSv, da, SVBindingInfo(1, 3, 0x70009, "", false, false, {}));
        FAIL();
    } catch (const BadDAParameterException& e) {
        EXPECT_EQ(std::string(e.what()), "Control not found. Control ID = 458761");
    }
}

TEST_F(Binding, TheBindingLeavesItsParameterWhenDestroyed)
{
    ParameterChanges after;
    bind(*sensorSv, sensorId, false, false, DAParameterIndex(0, 0));
    da.getParameter(sensorId)->addListener(&after);
    // The SV must drop its pointer before clear() destroys the binding. The later set of 3 still
    // reaches the other listener once, while the SV stays at 0.
    sensorSv->setSensorBinding(nullptr);
    callbacks.clear();
    da.setParameterFromDouble(sensorId, 3, DAParameterIndex(0, 0));
    EXPECT_EQ(after.count, 1);
    EXPECT_EQ(sensorSv->getDisplayValue(internal, false), 0.0);
    da.getParameter(sensorId)->removeListener(&after);
}

TEST(SVBindingInfo, RecordRoundTripsWithAFixedLayout)
{
    const SVBindingInfo info(0x0102, 3, 0x70001, "sv*2", true, false, DAParameterIndex(4, 5));
    VexMemoryStream stream;
    // Numbers are written with the high byte first: two bytes for the SV id, then four each for
    // the DA id, the parameter id and both element indexes. The script follows its four-byte
    // length, and the raw and on-change flags come last.
    info.writeToStream(stream);
    EXPECT_EQ(FrameworkTest::hexBytes(stream),
        "01 02 00 00 00 03 00 07 00 01 00 00 00 04 00 00 00 05 00 00 00 04 73 76 2A 32 01 00");

    SVBindingInfo copy;
    EXPECT_EQ(copy.getSvId(), 0);
    EXPECT_FALSE(copy.isRawCopy());
    copy.readFromStream(stream);
    EXPECT_EQ(copy.getSvId(), 0x0102);
    EXPECT_EQ(copy.getDAId(), 3u);
    EXPECT_EQ(copy.getParameterId(), 0x70001u);
    EXPECT_EQ(copy.getElement(), DAParameterIndex(4, 5));
    EXPECT_EQ(copy.getScript(), "sv*2");
    EXPECT_TRUE(copy.isRawCopy());
    EXPECT_FALSE(copy.isOnChange());
}
