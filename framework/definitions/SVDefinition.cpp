#include "definitions/SVDefinition.h"

#include "values/Unbuilt.h"
#include "values/ValueTypeList.h"

namespace TQ2 {

bool SVDefinitionBase::findSVById(std::uint16_t, MemberInfo&)
{
    unbuilt("SVDefinitionBase::findSVById");
}

bool SVDefinitionBase::findSVByName(const VexString&, std::uint32_t&)
{
    unbuilt("SVDefinitionBase::findSVByName");
}

void SVDefinitionBase::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{
    unbuilt("SVDefinitionBase::instantiate");
}

VexValue SVDefinitionBase::getVariable(const VexString&)
{
    unbuilt("SVDefinitionBase::getVariable");
}

bool SVDefinitionBase::hasVariable(const VexString&)
{
    unbuilt("SVDefinitionBase::hasVariable");
}

template <typename T> SVBase* SVDefinition<T>::createSV(std::uint16_t)
{
    unbuilt("SVDefinition::createSV");
}

template <typename T> void SVDefinition<T>::writeToStream(VexStream&)
{
    unbuilt("SVDefinition::writeToStream");
}

template <typename T> void SVDefinition<T>::readFromStream(VexStream&)
{
    unbuilt("SVDefinition::readFromStream");
}

template <typename T> VexObject* SVDefinition<T>::getOwner() const
{
    unbuilt("SVDefinition::getOwner");
}

template <typename T> std::uint16_t SVDefinition<T>::getSVId() const
{
    unbuilt("SVDefinition::getSVId");
}

template <typename T> std::uint16_t SVDefinition<T>::getClassId() const
{
    unbuilt("SVDefinition::getClassId");
}

template <typename T> ControlLawBase& SVDefinition<T>::getControlLawBase() const
{
    unbuilt("SVDefinition::getControlLawBase");
}

template <typename T> VexString SVDefinition<T>::getName() const
{
    unbuilt("SVDefinition::getName");
}

template <typename T> VexString SVDefinition<T>::getInstanceName(std::uint16_t) const
{
    unbuilt("SVDefinition::getInstanceName");
}

template <typename T> VexString SVDefinition<T>::getAlias() const
{
    unbuilt("SVDefinition::getAlias");
}

template <typename T> std::uint32_t SVDefinition<T>::getFlags() const
{
    unbuilt("SVDefinition::getFlags");
}

template <typename T> std::uint16_t SVDefinition<T>::getInstanceFlags() const
{
    unbuilt("SVDefinition::getInstanceFlags");
}

template <typename T> const std::vector<VexString>& SVDefinition<T>::getEnumLabels() const
{
    unbuilt("SVDefinition::getEnumLabels");
}

template <typename T> T SVDefinition<T>::getDefault() const
{
    unbuilt("SVDefinition::getDefault");
}

template <typename T> T SVDefinition<T>::getMin() const
{
    unbuilt("SVDefinition::getMin");
}

template <typename T> T SVDefinition<T>::getMax() const
{
    unbuilt("SVDefinition::getMax");
}

template <typename T> ControlLaw<T>& SVDefinition<T>::getControlLaw() const
{
    unbuilt("SVDefinition::getControlLaw");
}

#define TQ2_INSTANTIATE(T) template class SVDefinition<T>;
TQ2_FOR_EACH_VALUE_TYPE(TQ2_INSTANTIATE)
#undef TQ2_INSTANTIATE

} // namespace TQ2
