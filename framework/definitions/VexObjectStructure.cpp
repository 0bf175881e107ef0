#include "definitions/VexObjectStructure.h"

#include "values/Unbuilt.h"

namespace TQ2 {

ScriptVariableContext* VexObjectStructure::getParentContext()
{
    unbuilt("VexObjectStructure::getParentContext");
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

void VexObjectStructure::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{
    unbuilt("VexObjectStructure::instantiate");
}

void VexObjectStructure::writeToStream(VexStream&)
{
    unbuilt("VexObjectStructure::writeToStream");
}

void VexObjectStructure::readFromStream(VexStream&)
{
    unbuilt("VexObjectStructure::readFromStream");
}

void VexObjectStructure::buildSv(
    bool, std::uint16_t, const VexString&, const VexString&, SVDefinitionBase*, MemberInfo&)
{
    unbuilt("VexObjectStructure::buildSv");
}

void VexObjectStructure::buildDeviceAbstraction(bool, std::uint32_t, const VexString&, DeviceAbstractionDefinition*)
{
    unbuilt("VexObjectStructure::buildDeviceAbstraction");
}

void VexObjectStructure::bindDeviceAbstractionReference(
    std::uint32_t, const VexString&, const VexString&, DAReferenceDefinition*)
{
    unbuilt("VexObjectStructure::bindDeviceAbstractionReference");
}

void VexObjectStructure::buildChildObject(bool, const VexString&, VexObjectDefinition*)
{
    unbuilt("VexObjectStructure::buildChildObject");
}

void VexObjectStructure::addParameterValue(std::uint32_t, const DAParameterIndex&, DAParameterValueDefinitionBase*)
{
    unbuilt("VexObjectStructure::addParameterValue");
}

void VexObjectStructure::addBinding(std::uint16_t, std::uint32_t, const DAParameterIndex&, BindingDefinition*)
{
    unbuilt("VexObjectStructure::addBinding");
}

void VexObjectStructure::buildInputPort(bool, const VexString&, InputDefinition*)
{
    unbuilt("VexObjectStructure::buildInputPort");
}

void VexObjectStructure::buildOutputPort(bool, const VexString&, OutputDefinition*)
{
    unbuilt("VexObjectStructure::buildOutputPort");
}

void VexObjectStructure::buildLayout(bool, LayoutDefinition*)
{
    unbuilt("VexObjectStructure::buildLayout");
}

void VexObjectStructure::addFromInput(const VexString&, FromInputDefinition*)
{
    unbuilt("VexObjectStructure::addFromInput");
}

void VexObjectStructure::addToOutput(const VexString&, ToOutputDefinition*)
{
    unbuilt("VexObjectStructure::addToOutput");
}

void VexObjectStructure::addLayoutDA(const VexString&, LayoutDADefinition*, const DAParameterIndex&)
{
    unbuilt("VexObjectStructure::addLayoutDA");
}

void VexObjectStructure::addToDA(const VexString&, ToDADefinition*, const DAParameterIndex&)
{
    unbuilt("VexObjectStructure::addToDA");
}

void VexObjectStructure::addFromDA(const VexString&, FromDADefinition*, const DAParameterIndex&)
{
    unbuilt("VexObjectStructure::addFromDA");
}

void VexObjectStructure::addEnumValue(const VexString&, EnumDefinition*)
{
    unbuilt("VexObjectStructure::addEnumValue");
}

void VexObjectStructure::buildAttribute(bool, std::uint16_t, const VexString&, AttributeDefinitionBase*)
{
    unbuilt("VexObjectStructure::buildAttribute");
}

void VexObjectStructure::setSvAttribute(double, AttributeValueDefinition*)
{
    unbuilt("VexObjectStructure::setSvAttribute");
}

void VexObjectStructure::setSvAttributeText(const VexString&, AttributeValueDefinition*)
{
    unbuilt("VexObjectStructure::setSvAttributeText");
}

void VexObjectStructure::setProperty(const VexString&, const VexValue&, StructureMember*)
{
    unbuilt("VexObjectStructure::setProperty");
}

} // namespace TQ2
