/*
 * Keeps a set of typed parameters and a property map, and turns parameter changes into runs of the
 * apply hook and reports to a parent object. A set stores its value first and then goes through
 * onParameterChange, which decides on refresh and report. The lock counter is itself a parameter,
 * so locking takes the same path, and apply waits until the count is back at zero. Sensors work
 * the other way round: a read marks the element, and processSensorReads later hands marked
 * elements to readSensor. A parent must be set before changes that get reported, because reporting
 * without one throws.
 */
#include "objects/DeviceAbstraction.h"

#include "definitions/DeviceAbstractionDefinition.h"
#include "definitions/DeviceAbstractionInterface.h"
#include "objects/VexObject.h"
#include "objects/VexTypeFactory.h"
#include "values/StreamOperators.h"

#include <memory>

namespace TQ2 {

namespace {

const DAParameterIndex firstElement(0, 0);

} // namespace

DeviceAbstraction::DeviceAbstraction(std::uint32_t id, const VexString& name,
    const DeviceAbstractionInterface& interface, const DeviceAbstractionDefinition* definition)
    : m_id(id)
    , m_name(name)
    , m_typeId(interface.getTypeId())
    , m_definition(definition)
{
    // Order matters: the interface's defaults go in first so that the definition's entries
    // overwrite those of the same name, and both are in place before createParameters runs.
    interface.getProperties(m_properties);
    if (definition != nullptr)
        for (const auto& entry : definition->getPropertyMap())
            m_properties[entry.first] = entry.second;
    // A throwing constructor runs no destructor: free what was added.
    try {
        interface.createParameters(*this);
        // The unique_ptr keeps ownership until addParameter has succeeded. If an interface had
        // already used the lock's id, addParameter would throw and the new parameter would still
        // be freed here.
        std::unique_ptr<DAParameter<unsigned int>> lockParameter(makeLockParameter());
        addParameter(lockParameter.get());
        m_lockParameter = lockParameter.release();
    } catch (...) {
        deleteParameters();
        throw;
    }
}

// Until readFromStream has run there is no lock parameter: getLockCount gives 0, while lock()
// throws BadDAParameterException.
DeviceAbstraction::DeviceAbstraction(const DeviceAbstractionDefinition* definition)
    : m_definition(definition)
{ }

DeviceAbstraction::~DeviceAbstraction()
{
    // In a destructor this virtual call reaches only this class's version, so an override in a
    // derived class is not run from here.
    deleteParameters();
}

DAParameter<unsigned int>* DeviceAbstraction::makeLockParameter() const
{
    // The id is the largest 32-bit value, so the lock sorts last in the map and loops over the
    // parameters reach it after all others.
    return new DAParameter<unsigned int>(
        lockParameterId, "lock", DAParameterLock, 0, 0, 0xFFFFFFFF, 0, 1, 1, VexString(), VexString());
}

void DeviceAbstraction::deleteParameters()
{
    for (auto& entry : m_parameters)
        delete entry.second;
    m_parameters.clear();
    // This pointer is a second, non-owning way to an entry of the map, so it must be dropped with
    // the map or getLockCount would follow freed memory.
    m_lockParameter = nullptr;
}

std::uint32_t DeviceAbstraction::getLockCount() const
{
    // Only an empty device abstraction not yet read has no lock counter.
    return m_lockParameter != nullptr ? m_lockParameter->getTypedValue(firstElement) : 0;
}

bool DeviceAbstraction::isLocked() const
{
    return getLockCount() != 0;
}

void DeviceAbstraction::refresh()
{
    // While locked, any number of refreshes collapse into one flag. With a count of 2 and three
    // changed parameters, the first unlock leaves 1 and applies nothing; the second reaches 0 and
    // applies once.
    if (isLocked()) {
        m_applyPending = true;
        return;
    }
    apply();
    m_applyPending = false;
}

// Setting properties does not resize anything, so this has to be called after they change. A named
// property that is missing counts as 1, and a side that names no property keeps its size: a 3 by 2
// parameter whose width property holds 4 becomes 4 by 2.
void DeviceAbstraction::updateDimensions()
{
    for (auto& entry : m_parameters) {
        DAParameterBase& parameter = *entry.second;
        double width = parameter.getWidth();
        double height = parameter.getHeight();
        bool resize = false;
        if (!parameter.getWidthProperty().empty()) {
            width = getProperty(parameter.getWidthProperty(), VexValue(1.0)).toDouble();
            resize = true;
        }
        if (!parameter.getHeightProperty().empty()) {
            height = getProperty(parameter.getHeightProperty(), VexValue(1.0)).toDouble();
            resize = true;
        }
        // NaN, infinities and huge numbers truncate to 0, hence to 1.
        if (resize)
            parameter.setDimensions(
                doubleToInteger<std::uint32_t>(width, true), doubleToInteger<std::uint32_t>(height, true));
    }
}

void DeviceAbstraction::requestSensorRead(std::uint32_t parameterId, const DAParameterIndex& element)
{
    requestSensorRead(*getParameter(parameterId), element);
}

void DeviceAbstraction::requestSensorRead(DAParameterBase& parameter, const DAParameterIndex& element)
{
    if (!parameter.isSensor())
        return;
    // For a sensor the changed mark means "read requested". Clearing it through isParameterChanged
    // or clearParameterChanged therefore also drops a read that is still waiting.
    parameter.setElementChanged(element);
    refresh();
}

// Passes changed as true, so ordinary elements refresh even though no value moved. Without a lock,
// apply may run once per element, six times for a 3 by 2 parameter; under a lock it runs once at
// the release.
void DeviceAbstraction::notifyAllParameters()
{
    for (auto& entry : m_parameters) {
        DAParameterBase& parameter = *entry.second;
        for (std::uint32_t y = 0; y < parameter.getHeight(); ++y)
            for (std::uint32_t x = 0; x < parameter.getWidth(); ++x)
                onParameterChange(parameter, DAParameterIndex(x, y), true);
    }
}

void DeviceAbstraction::processSensorReads(std::uint32_t)
{
    for (auto& entry : m_parameters) {
        DAParameterBase& parameter = *entry.second;
        if (!parameter.isSensor())
            continue;
        for (std::uint32_t y = 0; y < parameter.getHeight(); ++y)
            for (std::uint32_t x = 0; x < parameter.getWidth(); ++x) {
                const DAParameterIndex element(x, y);
                // The mark is tested and cleared before the hook runs, so a new request made
                // inside readSensor is not lost.
                if (parameter.isElementChanged(element, true))
                    readSensor(parameter.getId(), element);
            }
    }
}

// The order is a format shared with readFromStream, so both must change together. The type code
// precedes each parameter's body because the reader needs it to create the right object. The lock
// counter is written like any other parameter and included in the count.
void DeviceAbstraction::writeToStream(VexStream& stream) const
{
    stream.writeULong(static_cast<std::uint32_t>(m_parameters.size()));
    stream.writeULong(m_typeId);
    stream.writeString(m_name);
    for (const auto& entry : m_parameters) {
        stream.writeULong(entry.first);
        stream << entry.second->getTypeId();
        entry.second->writeToStream(stream);
    }
    stream << m_properties;
}

// Expects an object without parameters, since an id already present makes addParameter throw.
// After a failure, the parameters filed so far stay in the map and are freed with the object.
void DeviceAbstraction::readFromStream(VexStream& stream)
{
    const std::uint32_t count = stream.readULong();
    m_typeId = stream.readULong();
    stream.readString(m_name);
    for (std::uint32_t i = 0; i < count; ++i) {
        stream.readULong(); // the parameter's own id is its key
        VexValueType code;
        stream >> code;
        // Deleted here whenever reading or filing it fails.
        std::unique_ptr<DAParameterBase> parameter(getTypeFactory(code).newDAParameter());
        // The body must be read before filing, because addParameter takes the key from the
        // parameter itself.
        parameter->readFromStream(stream);
        addParameter(parameter.get());
        parameter.release();
    }
    // Every lock, unlock and change report needs the lock counter.
    const auto lock = m_parameters.find(lockParameterId);
    // The type check is what makes the static_cast below valid.
    if (lock == m_parameters.end() || lock->second->getTypeId() != VexValueType::ULong)
        throw VexStreamReadException();
    m_lockParameter = static_cast<DAParameter<unsigned int>*>(lock->second);
    m_properties.clear();
    stream >> m_properties;
}

void DeviceAbstraction::lock()
{
    // Going through setParameter reports the new count to the parent, so locking also needs a
    // parent.
    setParameter<unsigned int>(lockParameterId, getLockCount() + 1, firstElement);
}

void DeviceAbstraction::unlock()
{
    const std::uint32_t count = getLockCount();
    // An extra unlock is ignored; subtracting from 0 would wrap to 0xFFFFFFFF and leave the object
    // locked.
    if (count != 0)
        setParameter<unsigned int>(lockParameterId, count - 1, firstElement);
}

void DeviceAbstraction::onParameterChange(DAParameterBase& parameter, const DAParameterIndex& element, bool changed)
{
    if (parameter.getId() == lockParameterId) {
        // The new count is already stored here, so 0 means the last lock has just gone.
        if (getLockCount() == 0 && m_applyPending) {
            apply();
            m_applyPending = false;
        }
    } else if (!parameter.isSensor()) {
        // An unreported parameter skips the refresh as well as the report. Sensors bypass this
        // test and are reported even when unchanged, without a refresh.
        if ((!parameter.refreshesAlways() && !changed) || parameter.isUnreported())
            return;
        refresh();
    }
    reportToParent(parameter, element);
}

void DeviceAbstraction::reportToParent(DAParameterBase& parameter, const DAParameterIndex& element)
{
    getParentPO()->onParameterChange(m_id, parameter.getId(), element, &parameter);
}

VexObject* DeviceAbstraction::getParentPO() const
{
    if (m_parentPO == nullptr)
        throw ParentPoNotSetException();
    return m_parentPO;
}

LocalDAAddress DeviceAbstraction::getAddress() const
{
    // Unlike getParentPO this does not throw without a parent; the address then holds only the own
    // id.
    if (m_parentPO == nullptr)
        return LocalDAAddress(0, 0, m_id);
    return LocalDAAddress(m_parentPO->getLocalAddress(), m_id);
}

void DeviceAbstraction::addParameter(DAParameterBase* parameter)
{
    const std::uint32_t id = parameter->getId();
    // Checked before storing, because overwriting the entry would leak the parameter it holds.
    if (m_parameters.count(id) != 0)
        throw DuplicateDAParameterException(id);
    m_parameters[id] = parameter;
}

DAParameterBase* DeviceAbstraction::getParameter(std::uint32_t parameterId) const
{
    const auto it = m_parameters.find(parameterId);
    if (it == m_parameters.end())
        throw BadDAParameterException(parameterId);
    return it->second;
}

std::uint32_t DeviceAbstraction::getParameterId(const VexString& name) const
{
    // A linear scan, repeated on each access by name; callers that access a parameter often do
    // better to keep the id.
    for (const auto& entry : m_parameters)
        if (entry.second->getName() == name)
            return entry.first;
    throw BadDAParameterException(0);
}

void DeviceAbstraction::getParametersWithFlag(std::uint32_t mask, std::vector<DAParameterBase*>& out) const
{
    out.clear();
    // With mask 6, flags 7 match and flags 4 do not; mask 0 matches every parameter.
    for (const auto& entry : m_parameters)
        if ((entry.second->getFlags() & mask) == mask)
            out.push_back(entry.second);
}

void DeviceAbstraction::setParameterValue(
    std::uint32_t parameterId, const VexValue& value, const DAParameterIndex& element)
{
    DAParameterBase& parameter = *getParameter(parameterId);
    onParameterChange(parameter, element, parameter.setValue(value, element));
}

void DeviceAbstraction::setParameterFromDouble(std::uint32_t parameterId, double value, const DAParameterIndex& element)
{
    DAParameterBase& parameter = *getParameter(parameterId);
    onParameterChange(parameter, element, parameter.setValueFromDouble(value, element));
}

void DeviceAbstraction::setParameterFromDouble(const VexString& name, double value, const DAParameterIndex& element)
{
    setParameterFromDouble(getParameterId(name), value, element);
}

void DeviceAbstraction::setParameterFromString(
    std::uint32_t parameterId, const VexString& text, const DAParameterIndex& element)
{
    DAParameterBase& parameter = *getParameter(parameterId);
    onParameterChange(parameter, element, parameter.setValueFromString(text, element));
}

DAParameterBase* DeviceAbstraction::parameterForRead(std::uint32_t parameterId, const DAParameterIndex& element)
{
    DAParameterBase* parameter = getParameter(parameterId);
    // The request comes before the value is taken and may run apply, which is why the getters are
    // not const. Unless a hook updates the sensor at once, the caller gets the value stored
    // earlier.
    requestSensorRead(*parameter, element);
    return parameter;
}

VexValue DeviceAbstraction::getParameterValue(std::uint32_t parameterId, const DAParameterIndex& element)
{
    return parameterForRead(parameterId, element)->getValue(element);
}

double DeviceAbstraction::getParameterDouble(std::uint32_t parameterId, const DAParameterIndex& element)
{
    return parameterForRead(parameterId, element)->getValueAsDouble(element);
}

double DeviceAbstraction::getParameterDouble(const VexString& name, const DAParameterIndex& element)
{
    return getParameterDouble(getParameterId(name), element);
}

VexString DeviceAbstraction::getParameterString(std::uint32_t parameterId, const DAParameterIndex& element)
{
    return parameterForRead(parameterId, element)->getValueAsString(element);
}

bool DeviceAbstraction::isParameterChanged(std::uint32_t parameterId, const DAParameterIndex& element, bool clear)
{
    return getParameter(parameterId)->isElementChanged(element, clear);
}

void DeviceAbstraction::clearParameterChanged(std::uint32_t parameterId, const DAParameterIndex& element)
{
    getParameter(parameterId)->clearElementChanged(element);
}

VexValue DeviceAbstraction::getProperty(const VexString& name, const VexValue& fallback) const
{
    const auto it = m_properties.find(name);
    return it != m_properties.end() ? it->second : fallback;
}

void DeviceAbstraction::setProperties(const PropertyMap& properties)
{
    for (const auto& entry : properties)
        m_properties[entry.first] = entry.second;
}

void DeviceAbstraction::getAllProperties(PropertyMap& out) const
{
    if (m_definition == nullptr) {
        out = m_properties;
        return;
    }
    m_definition->getProperties(out);
    // insert leaves existing names alone, so the definition wins: if it holds 1 and the own map 2,
    // this gives 1 while getProperty gives 2.
    for (const auto& entry : m_properties)
        out.insert(entry);
}

} // namespace TQ2
