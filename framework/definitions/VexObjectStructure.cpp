#include "definitions/VexObjectStructure.h"

#include "objects/VexObject.h"
#include "values/Unbuilt.h"

namespace TQ2 {

// Beyond the root, expressions see the object being built.
ScriptVariableContext* VexObjectStructure::getParentContext()
{
    return getBoundObject();
}

VexObjectStructure* VexObjectStructure::clone() const
{
    unbuilt("VexObjectStructure::clone");
}

VexObjectStructureBase* VexObjectStructure::cloneInterface() const
{
    unbuilt("VexObjectStructure::cloneInterface");
}

void VexObjectStructure::instantiate(VexObject*, DeviceAbstractionFactory*, const LocalObjectAddress&,
    VexObjectSettings*, std::map<LocalDAAddress, DeviceAbstraction*>*)
{
    unbuilt("VexObjectStructure::instantiate");
}

void VexObjectStructure::getSvName(std::uint16_t, VexString&)
{
    unbuilt("VexObjectStructure::getSvName");
}

std::uint16_t VexObjectStructure::getSvIdByName(const VexString&)
{
    unbuilt("VexObjectStructure::getSvIdByName");
}

bool VexObjectStructure::hasSvName(const VexString&)
{
    unbuilt("VexObjectStructure::hasSvName");
}

void VexObjectStructure::writeSv(VexStream&, SVBase*)
{
    unbuilt("VexObjectStructure::writeSv");
}

SVBase* VexObjectStructure::readSv(VexStream&)
{
    unbuilt("VexObjectStructure::readSv");
}

void VexObjectStructure::writeAttribute(VexStream&, AttributeBase*)
{
    unbuilt("VexObjectStructure::writeAttribute");
}

AttributeBase* VexObjectStructure::readAttribute(VexStream&)
{
    unbuilt("VexObjectStructure::readAttribute");
}

void VexObjectStructure::writeStructure(VexStream&)
{
    unbuilt("VexObjectStructure::writeStructure");
}

void VexObjectStructure::readStructure(VexStream&, VexObject*)
{
    unbuilt("VexObjectStructure::readStructure");
}

bool VexObjectStructure::findSVById(std::uint16_t, MemberInfo&)
{
    unbuilt("VexObjectStructure::findSVById");
}

bool VexObjectStructure::findSVByName(const VexString&, std::uint32_t&)
{
    unbuilt("VexObjectStructure::findSVByName");
}

void VexObjectStructure::instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
    std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool)
{
    InstanceOffsets offsets { svIdOffset, daIdOffset, xOffset, yOffset };
    expandChildren(builder, offsets, InstanceOffsets {}, info);
}

void VexObjectStructure::writeToStream(VexStream&)
{
    unbuilt("VexObjectStructure::writeToStream");
}

void VexObjectStructure::readFromStream(VexStream&)
{
    unbuilt("VexObjectStructure::readFromStream");
}

// The builder operations take effect on the bound object; here they only
// receive the members' calls, which is what each member relies on.
void VexObjectStructure::buildSv(
    bool, std::uint16_t, const VexString&, const VexString&, SVDefinitionBase*, MemberInfo&)
{ }

void VexObjectStructure::buildDeviceAbstraction(bool, std::uint32_t, const VexString&, DeviceAbstractionDefinition*) { }

void VexObjectStructure::bindDeviceAbstractionReference(
    std::uint32_t, const VexString&, const VexString&, DAReferenceDefinition*)
{ }

void VexObjectStructure::buildChildObject(bool, const VexString&, VexObjectDefinition*) { }

void VexObjectStructure::addParameterValue(std::uint32_t, const DAParameterIndex&, DAParameterValueDefinitionBase*) { }

void VexObjectStructure::addBinding(std::uint16_t, std::uint32_t, const DAParameterIndex&, BindingDefinition*) { }

void VexObjectStructure::buildInputPort(bool, const VexString&, InputDefinition*) { }

void VexObjectStructure::buildOutputPort(bool, const VexString&, OutputDefinition*) { }

void VexObjectStructure::buildLayout(bool, LayoutDefinition*) { }

void VexObjectStructure::addFromInput(const VexString&, FromInputDefinition*) { }

void VexObjectStructure::addToOutput(const VexString&, ToOutputDefinition*) { }

void VexObjectStructure::addLayoutDA(const VexString&, LayoutDADefinition*, const DAParameterIndex&) { }

void VexObjectStructure::addToDA(const VexString&, ToDADefinition*, const DAParameterIndex&) { }

void VexObjectStructure::addFromDA(const VexString&, FromDADefinition*, const DAParameterIndex&) { }

void VexObjectStructure::addEnumValue(const VexString&, EnumDefinition*) { }

void VexObjectStructure::buildAttribute(bool, std::uint16_t, const VexString&, AttributeDefinitionBase*) { }

void VexObjectStructure::setSvAttribute(double, AttributeValueDefinition*) { }

void VexObjectStructure::setSvAttributeText(const VexString&, AttributeValueDefinition*) { }

void VexObjectStructure::setProperty(const VexString&, const VexValue&, StructureMember*) { }

} // namespace TQ2
