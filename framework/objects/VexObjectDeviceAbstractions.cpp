/*
 * Keeps an object's table of device abstractions (DAs), found by id or name, and the bindings that
 * tie its SVs to DA parameters. The overloads taking names turn them into ids and pass on to those
 * taking ids. An object may list DAs it does not own; only those in m_ownedDeviceAbstractions are
 * deleted with it. A binding is built on references to an SV and a DA, so deleteBindings has to
 * run before either goes, as rebuild does.
 */
#include "objects/VexObject.h"

#include "objects/BindingCallback.h"
#include "objects/DeviceAbstraction.h"
#include "statevariables/SVBase.h"
#include "values/Exceptions.h"

namespace TQ2 {

void VexObject::addDeviceAbstraction(std::uint32_t daId, const VexString& name, DeviceAbstraction* da, bool owned)
{
    // Checked before anything changes, so a duplicate id leaves the tables as they were and the DA
    // with the caller. Names are not checked: if DA 3 and then DA 7 come with the same name, the
    // name leads to 7 and DA 3 is found only by its id.
    if (m_deviceAbstractions.count(daId) != 0)
        throw DuplicateDeviceAbstractionException(daId);
    m_deviceAbstractions[daId] = da;
    m_daNames[name] = daId;
    if (owned)
        m_ownedDeviceAbstractions.push_back(da);
    bumpDeviceRevision();
}

DeviceAbstraction* VexObject::getDeviceAbstraction(std::uint32_t daId)
{
    const auto it = m_deviceAbstractions.find(daId);
    if (it == m_deviceAbstractions.end())
        throw BadDeviceAbstractionException(daId, 0, 0);
    return it->second;
}

DeviceAbstraction* VexObject::getDeviceAbstraction(std::uint32_t daId, std::uint32_t typeId)
{
    DeviceAbstraction* da = getDeviceAbstraction(daId);
    // The type must match exactly; the exception carries the type asked for, then the one found.
    if (da->getTypeId() != typeId)
        throw BadDeviceAbstractionException(daId, typeId, da->getTypeId());
    return da;
}

std::uint32_t VexObject::getDeviceAbstractionId(const VexString& name)
{
    const auto it = m_daNames.find(name);
    if (it == m_daNames.end())
        throw BadDeviceAbstractionException(0, 0, 0);
    return it->second;
}

DeviceAbstraction* VexObject::getDeviceAbstraction(const VexString& name)
{
    return getDeviceAbstraction(getDeviceAbstractionId(name));
}

void VexObject::getDeviceAbstractions(std::vector<std::uint32_t>& ids) const
{
    ids.clear();
    for (const auto& entry : m_deviceAbstractions)
        ids.push_back(entry.first);
}

void VexObject::resetDeviceAbstractions(bool recursive)
{
    // A listed DA that has another parent, or none, is passed over, so a recursive reset does not
    // repeat it for each object that lists it.
    for (auto& entry : m_deviceAbstractions)
        if (entry.second->hasParentPO() && entry.second->getParentPO() == this)
            entry.second->reset();
    if (recursive)
        for (auto& entry : m_childrenById)
            if (entry.second != this)
                entry.second->resetDeviceAbstractions(true);
}

void VexObject::startSensorRead(std::uint32_t daId, std::uint32_t parameterId, const DAParameterIndex& index)
{
    getDeviceAbstraction(daId)->requestSensorRead(parameterId, index);
}

void VexObject::startSensorRead(const VexString& daName, const VexString& parameterName, const DAParameterIndex& index)
{
    const std::uint32_t daId = getDeviceAbstractionId(daName);
    startSensorRead(daId, getDeviceAbstraction(daId)->getParameterId(parameterName), index);
}

void VexObject::bind(std::uint16_t svId, std::uint32_t daId, std::uint32_t parameterId, const VexString& script,
    bool rawCopy, bool onChange, const DAParameterIndex& index)
{
    SVBase* sv = getSV(svId, internalRequester);
    // The parameter id itself tells which DA type it belongs to, so a DA of another type throws
    // here, before a binding is made.
    DeviceAbstraction* da = getDeviceAbstraction(daId, daTypeOfParameterId(parameterId));
    auto* binding = new BindingCallback(
        *this, *sv, *da, SVBindingInfo(svId, daId, parameterId, script, rawCopy, onChange, index));
    // From here on deleteBindings frees the binding, whichever of the two ways below connects it.
    m_bindings.push_back(binding);
    // A sensor's binding is asked for reads by the SV itself; it hears no sets.
    if (sv->isSensor())
        sv->setSensorBinding(&binding->getBinding());
    else
        addCallback(binding);
}

void VexObject::bind(std::uint16_t svId, std::uint32_t daId, const VexString& parameterName, const VexString& script,
    bool rawCopy, bool onChange, const DAParameterIndex& index)
{
    bind(svId, daId, getDeviceAbstraction(daId)->getParameterId(parameterName), script, rawCopy, onChange, index);
}

void VexObject::bind(const VexString& svName, const VexString& daName, const VexString& parameterName,
    const VexString& script, bool rawCopy, bool onChange, const DAParameterIndex& index)
{
    if (m_structure == nullptr)
        throw ParentPoNotSetException();
    // The name is looked up in the table of the structure's parent object, but the id it gives is
    // then looked up in this object, so this object must list the DA under the same id.
    const std::uint32_t daId = m_structure->getParentPO()->getDeviceAbstractionId(daName);
    const std::uint32_t parameterId = getDeviceAbstraction(daId)->getParameterId(parameterName);
    bind(getSVId(svName, internalRequester, true), daId, parameterId, script, rawCopy, onChange, index);
}

void VexObject::triggerSensorBinding(SVBase* sv)
{
    // An SV that is no sensor, or a sensor without a binding, is passed over without an error.
    if (sv->isSensor() && sv->getSensorBinding() != nullptr)
        sv->getSensorBinding()->requestSensorRead();
}

void VexObject::deleteBindings(bool recursive)
{
    // A sensor SV holds its binding itself; it must not keep a deleted one.
    for (auto& entry : m_svs)
        entry.second->setSensorBinding(nullptr);
    for (BindingCallback* binding : m_bindings)
        delete binding;
    m_bindings.clear();
    if (recursive)
        for (auto& entry : m_childrenById)
            if (entry.second != this)
                entry.second->deleteBindings(true);
}

void VexObject::deleteOwnedDeviceAbstractions(bool report)
{
    // Only the owning list is emptied here. m_deviceAbstractions may still list the deleted DAs,
    // so a caller that goes on using the object has to clear that map too, as rebuild does.
    for (DeviceAbstraction* da : m_ownedDeviceAbstractions) {
        delete da;
        if (report)
            output() << "Deleting da" << std::endl;
    }
    m_ownedDeviceAbstractions.clear();
}

} // namespace TQ2
