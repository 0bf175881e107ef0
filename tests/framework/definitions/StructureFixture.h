/*
 * Supplies what structure tests share: a device to build objects on and a way to print the result
 * as lines. A test prepares a VexObjectStructure, lets the fixture's build() make an object of it
 * below the virtual device or another parent, and can compare describe() of that object with
 * expected lines. The helpers before the fixture make short state variable definitions and turn a
 * structure into a copy that keeps its names.
 */
#pragma once

#include "FixtureDevice.h"

#include "definitions/SVDefinition.h"
#include "definitions/VexObjectStructure.h"
#include "objects/Attribute.h"
#include "objects/BindingCallback.h"
#include "objects/ClassRegistries.h"
#include "objects/Device.h"
#include "objects/DeviceAbstraction.h"
#include "objects/Node.h"
#include "objects/VD.h"
#include "objects/VexObjectSettings.h"
#include "scripting/ScriptManager.h"
#include "statevariables/SVBase.h"
#include "values/VexMemoryStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace StructureTest {

using Lines = std::vector<std::string>;

// Returns a bare pointer for a structure to take over. The class id comes last here, unlike in the
// constructor, so that it can be left out.
inline TQ2::SVDefinition<short>* svDefinition(
    std::uint16_t svId, const char* name, const char* alias = "", std::uint16_t svClassId = 0)
{
    return new TQ2::SVDefinition<short>(svId, svClassId, name, alias, TQ2::SVFlagInPreset,
        TQ2::SVInstanceEnabled | TQ2::SVInstanceUseMinOut | TQ2::SVInstanceUseMaxOut, -100, 100, 0);
}

inline std::string text(const TQ2::DAParameterIndex& index)
{
    return "(" + std::to_string(index.x) + ", " + std::to_string(index.y) + ")";
}

// A copy of the structure that keeps SV names in the tree, as a structure
// read from a stream written with the lookup flag does.
inline std::unique_ptr<TQ2::VexObjectStructure> withNameLookup(TQ2::VexObjectStructure& structure)
{
    TQ2::VexMemoryStream stream;
    structure.writeStructure(stream);
    TQ2::VexMemoryStream flagged;
    // Copies everything but the last byte, and the next line puts a 1 in its place. This relies on
    // writeStructure ending with the one-byte lookup flag; if a field were written after the flag,
    // that field would be cut instead.
    flagged.write(stream.data(), stream.size() - 1);
    flagged.writeUByte(1);
    auto copy = std::make_unique<TQ2::VexObjectStructure>();
    copy->readFromStream(flagged);
    return copy;
}

// What an object holds after its class built it, one line per part, in a
// fixed order: SVs with their group numbers, labels and values; attributes
// the class made; DAs; ports; layouts; bindings; children; own properties.
inline Lines describe(TQ2::VexObject& object)
{
    using namespace TQ2;
    Lines lines;
    std::vector<std::uint16_t> ids;
    object.getSVs(ids, internalRequester);
    for (std::uint16_t id : ids) {
        SVBase* sv = object.getSV(id, internalRequester);
        std::ostringstream line;
        // The four group numbers follow the g without separators: 1, 2, 0 and 0 print as g1200.
        line << "sv " << id << ' ' << sv->getName() << " g" << sv->getGroupNumber(1) << sv->getGroupNumber(2)
             << sv->getGroupNumber(3) << sv->getGroupNumber(4) << " = "
             << sv->getVexValue(internalRequester, false).toString();
        if (!sv->getAlias().empty())
            line << " alias " << sv->getAlias();
        for (const VexString& label : sv->getEnumLabels())
            line << " [" << label << ']';
        lines.push_back(line.str());
    }
    // The id vector is used again, so this counts on the call replacing the SV ids in it.
    object.getAttributes(ids, internalRequester);
    for (std::uint16_t id : ids) {
        if (id <= 2)
            continue; // the object's own: class, instance name and flags
        AttributeBase* attribute = object.getAttribute(id);
        std::ostringstream line;
        line << "attribute " << id << ' ' << attribute->getName() << " = " << attribute->getValueAsString();
        for (int i = 0; i < attribute->getEnumCount(); ++i)
            line << " [" << attribute->getEnumLabel(i) << ']';
        // A map yields the properties sorted by name, so the line does not depend on the order in
        // which they were set.
        std::map<VexString, VexValue> properties;
        attribute->getProperties(properties);
        for (const auto& [name, value] : properties)
            line << ' ' << name << '=' << value.toString();
        lines.push_back(line.str());
    }
    std::vector<std::uint32_t> das;
    object.getDeviceAbstractions(das);
    for (std::uint32_t id : das) {
        DeviceAbstraction* da = object.getDeviceAbstraction(id);
        // The parent is asked for its name just when there is one; otherwise the line ends in "of
        // none".
        lines.push_back("da " + std::to_string(id) + ' ' + da->getName() + " of "
            + (da->hasParentPO() ? da->getParentPO()->getName() : VexString("none")));
    }
    // Shared by both port lists, whose lines differ in the word at the start. Member SVs are
    // printed in the port's own order.
    auto ports = [&](const char* side, const std::vector<VexObjectPort>& list) {
        for (const VexObjectPort& port : list) {
            std::string line = std::string(side) + ' ' + port.getName() + " type " + std::to_string(port.getType());
            for (const auto& member : port.getMembers())
                line += " sv " + std::to_string(member.svId);
            std::map<VexString, VexValue> properties;
            port.getProperties(properties);
            for (const auto& [name, value] : properties)
                line += ' ' + name + '=' + value.toString();
            lines.push_back(line);
        }
    };
    ports("in", object.getInputPorts());
    ports("out", object.getOutputPorts());
    for (const DALayout& layout : object.getLayouts()) {
        std::string line = "layout " + std::to_string(layout.getType()) + ':';
        for (const DALayoutElement& element : layout.getElements())
            line += ' ' + std::to_string(element.getKind()) + ' ' + element.getName() + text(element.getElement());
        lines.push_back(line);
    }
    for (BindingCallback* binding : object.getBindings()) {
        const SVBindingInfo& info = binding->getBinding().getInfo();
        lines.push_back("binding sv " + std::to_string(info.getSvId()) + " da " + std::to_string(info.getDAId()) + ' '
            + text(info.getElement()));
    }
    std::vector<std::uint32_t> children;
    object.getChildren(children, internalRequester);
    // One level deep: a child appears by id and name. A test that wants its contents calls
    // describe on the child.
    for (std::uint32_t id : children) {
        VexObject* child = object.getChild(id, internalRequester);
        lines.push_back("child " + std::to_string(id) + ' ' + child->getName());
    }
    return lines;
}

// A device whose virtual device holds only what a test puts there; the
// fixture classes are registered and the script host runs real Lua.
class StructureTestBase : public testing::Test
{
protected:
    // The order matters: scripting and the interface are set up, and the virtual device is added
    // to the node, before vd is initialised and can use them.
    StructureTestBase()
    {
        TQ2::ScriptManager::getInstance().initialise();
        device->getDAFactory().registerInterface(new TQ2::DA_TarvikParamInterface());
        device->getNode().addVD(vd);
        vd->initialise(TQ2::VexObjectSettings());
    }

    // An object of the structure's class below the VD (or the given parent),
    // initialised as a configuration does.
    TQ2::VexObject* build(const TQ2::VexObjectStructure& structure,
        const TQ2::VexObjectSettings& settings = TQ2::VexObjectSettings(), std::uint32_t id = 10,
        TQ2::VexObject* parent = nullptr, const char* name = "Mixer")
    {
        // The unique_ptr frees the object if addChild throws. Once the parent has it, release()
        // gives up ownership before initialise runs, so a throwing initialise does not delete an
        // object the parent still holds. The returned pointer does not own. The object gets the
        // address of the structure, which therefore has to outlive it.
        auto made = std::make_unique<TQ2::VexObject>(id, 500, name, &structure);
        (parent != nullptr ? parent : vd)->addChild(made.get());
        TQ2::VexObject* object = made.release();
        object->initialise(settings);
        return object;
    }

    // Declared first, so that it exists before device and vd are made and is destroyed after them.
    FrameworkTest::FixtureClasses classes;
    std::unique_ptr<TQ2::Device> device
        = std::make_unique<TQ2::Device>(1, 1000, FrameworkTest::FixtureClasses::NodeClass, "Speaker");
    // A plain pointer that the fixture does not delete; the constructor hands it to the device's
    // node.
    TQ2::VD* vd = TQ2::createVD(0, FrameworkTest::FixtureClasses::NodeClass, "Node");
};

} // namespace StructureTest
