#pragma once

#include "TestClassStructure.h"

#include "definitions/DA_TarvikParamInterface.h"
#include "objects/ClassRegistries.h"
#include "objects/Device.h"
#include "objects/DeviceAbstraction.h"
#include "objects/DeviceAbstractionFactory.h"
#include "objects/Node.h"
#include "objects/VD.h"
#include "objects/VexObjectFactory.h"
#include "statevariables/SVBase.h"

#include <array>
#include <memory>
#include <string>

namespace FrameworkTest {

// The classes of a small loudspeaker, registered while the object lives:
// VD "Node" (class 227) holds "Output Gain" (SV 1 "Channel_1_Gain"),
// "Output Meters" (sensor SVs 1 "XLR_In1" and 2 "XLR_In2"), and "Peq" (SV 1
// "Bypass" bound to its DA 1 "PeqDA" of type 1002) with "Band 1" below it and
// "Shelf" below that, three levels down.
class FixtureClasses
{
public:
    enum : std::uint16_t
    {
        NodeClass = 227,
        GainClass = 100,
        MetersClass = 101,
        PeqClass = 102,
        BandClass = 103,
        ShelfClass = 104
    };
    enum : std::uint32_t
    {
        PeqDAId = 1,
        PeqParameterId = 1002u * 65536u + 101u,
        GainId = 1,
        MetersId = 2,
        PeqId = 3,
        BandId = 4,
        ShelfId = 5
    };

    FixtureClasses()
    {
        TQ2::registerVDClass(NodeClass, "SpeakerNode", TestClassStructure(NodeClass));

        TestClassStructure gain(GainClass);
        gain.steps = { sv(1, "Channel_1_Gain") };
        TQ2::registerProcessingObjectClass(GainClass, "OutputGain", gain);

        TestClassStructure meters(MetersClass);
        meters.svDefinition().flags = TQ2::SVFlagSensor;
        meters.steps = { sv(1, "XLR_In1"), sv(2, "XLR_In2") };
        TQ2::registerProcessingObjectClass(MetersClass, "OutputMeters", meters);

        TestClassStructure peq(PeqClass);
        peq.steps = { sv(1, "Bypass"), parameterDA(PeqDAId, "PeqDA"), binding(1, PeqDAId, PeqParameterId) };
        TQ2::registerProcessingObjectClass(PeqClass, "Peq", peq);

        TestClassStructure band(BandClass);
        band.steps = { sv(1, "Frequency") };
        TQ2::registerProcessingObjectClass(BandClass, "Band", band);

        TestClassStructure shelf(ShelfClass);
        shelf.steps = { sv(1, "Slope") };
        TQ2::registerProcessingObjectClass(ShelfClass, "Shelf", shelf);
    }
    ~FixtureClasses()
    {
        TQ2::unregisterVDClass(NodeClass);
        for (std::uint16_t id : { GainClass, MetersClass, PeqClass, BandClass, ShelfClass })
            TQ2::unregisterProcessingObjectClass(id);
    }
    FixtureClasses(const FixtureClasses&) = delete;
    FixtureClasses& operator=(const FixtureClasses&) = delete;

    // A step that files an SV under its name.
    static TestClassStructure::Step sv(std::uint16_t svId, const char* name)
    {
        return
            [svId, name](TQ2::VexObject& object, TestClassStructure& structure,
                const TQ2::VexObjectSettings& settings) { object.addSv(structure.makeSv(svId, name, settings), name); };
    }
    // A step that makes an owned device abstraction of type 1002 through the
    // device's factory.
    static TestClassStructure::Step parameterDA(std::uint32_t daId, const char* name)
    {
        return [daId, name](TQ2::VexObject& object, TestClassStructure&, const TQ2::VexObjectSettings& settings) {
            TQ2::DeviceAbstraction* da = object.getDevice()->getDAFactory().createDeviceAbstraction(
                1002, daId, name, nullptr, &object, settings.getDAProperties(name));
            da->setParentPO(&object);
            da->updateDimensions();
            object.addDeviceAbstraction(daId, name, da, true);
        };
    }
    // A step that binds an SV to element (0, 0) of a DA parameter.
    static TestClassStructure::Step binding(std::uint16_t svId, std::uint32_t daId, std::uint32_t parameterId)
    {
        return [=](TQ2::VexObject& object, TestClassStructure&, const TQ2::VexObjectSettings&) {
            object.bind(svId, daId, parameterId, "", false, false, TQ2::DAParameterIndex(0, 0));
        };
    }

    // Makes an object of a registered class below the parent and initialises
    // it, as a configuration does.
    static TQ2::VexObject* child(TQ2::VexObject& parent, std::uint32_t id, std::uint16_t classId, const char* name)
    {
        TQ2::VexObject* made = TQ2::createProcessingObject(id, classId, name, true);
        parent.addChild(made);
        made->initialise(TQ2::VexObjectSettings());
        return made;
    }
};

// Stands in for the class structures of records until structures read
// themselves: filed for the fixture classes, it gives an object read from a
// stream a test structure of its class.
class RecordFactory : public TQ2::VexObjectFactory
{
public:
    RecordFactory()
        : TQ2::VexObjectFactory(false)
    {
        for (std::uint16_t id : classes())
            TQ2::processingObjectFactories()[id] = this;
    }
    ~RecordFactory() override
    {
        for (std::uint16_t id : classes())
            TQ2::processingObjectFactories().erase(id);
    }
    TQ2::VexObject* createObject(std::uint32_t objectId, std::uint16_t classId, const TQ2::VexString& name,
        const TQ2::VexObjectStructure& structure) override
    {
        return new TQ2::VexObject(objectId, classId, name, &structure);
    }
    TQ2::VexObject* createObject(std::uint16_t classId) override { return new TQ2::VexObject(classId); }
    TQ2::VexObjectStructure* createStructure() override { return new TestClassStructure(); }

private:
    static std::array<std::uint16_t, 6> classes()
    {
        return { FixtureClasses::NodeClass, FixtureClasses::GainClass, FixtureClasses::MetersClass,
            FixtureClasses::PeqClass, FixtureClasses::BandClass, FixtureClasses::ShelfClass };
    }
};

// A device built the way the application's device factory builds one: VD 0
// of class 227, initialised, with the node attributes, and the objects of
// the configuration below it.
inline std::unique_ptr<TQ2::Device> makeFixtureDevice(std::uint32_t deviceId = 1, std::uint16_t nodeAddress = 1000)
{
    auto device = std::make_unique<TQ2::Device>(deviceId, nodeAddress, FixtureClasses::NodeClass, "Speaker");
    device->getDAFactory().registerInterface(new TQ2::DA_TarvikParamInterface());
    TQ2::Node& node = device->getNode();
    TQ2::VD* vd = TQ2::createVD(0, FixtureClasses::NodeClass, "Node");
    node.addVD(vd);
    vd->initialise(TQ2::VexObjectSettings());
    node.createNodeAttributes(TQ2::VexObjectSettings());
    FixtureClasses::child(*vd, FixtureClasses::GainId, FixtureClasses::GainClass, "Output Gain");
    FixtureClasses::child(*vd, FixtureClasses::MetersId, FixtureClasses::MetersClass, "Output Meters");
    TQ2::VexObject* peq = FixtureClasses::child(*vd, FixtureClasses::PeqId, FixtureClasses::PeqClass, "Peq");
    TQ2::VexObject* band = FixtureClasses::child(*peq, FixtureClasses::BandId, FixtureClasses::BandClass, "Band 1");
    FixtureClasses::child(*band, FixtureClasses::ShelfId, FixtureClasses::ShelfClass, "Shelf");
    return device;
}

// The fixture device's gain SV as the console names it, bare and quoted.
inline const std::string gainPath = R"(\\Node\Output Gain\SV\Channel_1_Gain)";
inline const std::string quotedGainPath = "\"" + gainPath + "\"";

} // namespace FrameworkTest
