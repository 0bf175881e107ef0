#pragma once

#include "objects/DAParameter.h"
#include "values/DAParameterIndex.h"
#include "values/Exceptions.h"
#include "values/LocalDAAddress.h"
#include "values/VexString.h"
#include "values/VexValue.h"

#include <cstdint>
#include <map>
#include <vector>

namespace TQ2 {

class DeviceAbstractionDefinition;
class DeviceAbstractionInterface;
class VexObject;
class VexStream;

// The high 16 bits of a parameter id name the device-abstraction type.
inline std::uint32_t daTypeOfParameterId(std::uint32_t parameterId)
{
    return parameterId >> 16;
}

// A block of the device's signal processing seen from outside: typed
// parameters (controls), properties that size them, and a lock counter that
// defers apply while a group of changes is made. Changes are reported to the
// parent processing object.
class DeviceAbstraction
{
public:
    static constexpr std::uint32_t lockParameterId = 0xFFFFFFFF;
    using PropertyMap = std::map<VexString, VexValue>;
    using ParameterMap = std::map<std::uint32_t, DAParameterBase*>;

    // Takes type, property defaults and one parameter per definition from
    // the interface; the class description's properties override defaults.
    DeviceAbstraction(std::uint32_t id, const VexString& name, const DeviceAbstractionInterface& interface,
        const DeviceAbstractionDefinition* definition);
    // Empty, to be filled by readFromStream.
    explicit DeviceAbstraction(const DeviceAbstractionDefinition* definition);
    DeviceAbstraction(const DeviceAbstraction&) = delete;
    DeviceAbstraction& operator=(const DeviceAbstraction&) = delete;

    virtual ~DeviceAbstraction();
    // Afterwards the device abstraction is fit only for destruction.
    virtual void deleteParameters();
    virtual void reset() { }
    virtual std::uint32_t getTypeId() const { return m_typeId; }
    virtual bool isLocked() const;
    // Applies at once, or when the last lock is released.
    virtual void refresh();
    // Sizes every parameter that names a width or height property.
    virtual void updateDimensions();
    virtual void requestSensorRead(std::uint32_t parameterId, const DAParameterIndex& element);
    virtual void requestSensorRead(DAParameterBase& parameter, const DAParameterIndex& element);
    virtual const DeviceAbstractionDefinition* getDefinition() const { return m_definition; }
    virtual void notifyAllParameters();
    // Hook for one requested read.
    virtual void readSensor(std::uint32_t, const DAParameterIndex&) { }
    // Hands every requested read to readSensor once; the argument is unused.
    virtual void processSensorReads(std::uint32_t ignored);
    virtual void writeToStream(VexStream& stream) const;
    virtual void readFromStream(VexStream& stream);
    virtual void lock();
    virtual void unlock();
    // Hook run by refresh and by the last unlock.
    virtual void apply() { }
    // Run after a parameter stored a set and told its listeners.
    virtual void onParameterChange(DAParameterBase& parameter, const DAParameterIndex& element, bool changed);

    std::uint32_t getId() const { return m_id; }
    VexString getName() const { return m_name; }
    void setName(const VexString& name) { m_name = name; }
    void setParentPO(VexObject* parent) { m_parentPO = parent; }
    // ParentPoNotSetException when none is set.
    VexObject* getParentPO() const;
    bool hasParentPO() const { return m_parentPO != nullptr; }
    LocalDAAddress getAddress() const;

    // Takes ownership; DuplicateDAParameterException (the caller keeps it)
    // for an id already present.
    void addParameter(DAParameterBase* parameter);
    DAParameterBase* getParameter(std::uint32_t parameterId) const;
    const ParameterMap& getParameters() const { return m_parameters; }
    // The lowest id of that name; BadDAParameterException with id 0 for none.
    std::uint32_t getParameterId(const VexString& name) const;
    // Every parameter whose flags hold all bits of the mask, ascending id.
    void getParametersWithFlag(std::uint32_t mask, std::vector<DAParameterBase*>& out) const;

    template <typename T> DAParameter<T>* getTypedParameter(std::uint32_t parameterId) const
    {
        DAParameterBase* parameter = getParameter(parameterId);
        if (parameter->getTypeId() != ValueTypeTraits<T>::code)
            throw BadDAParameterTypeException(parameterId);
        return static_cast<DAParameter<T>*>(parameter);
    }
    template <typename T> void setParameter(std::uint32_t parameterId, const T& value, const DAParameterIndex& element)
    {
        DAParameter<T>* parameter = getTypedParameter<T>(parameterId);
        const bool changed = parameter->setValue(value, element);
        onParameterChange(*parameter, element, changed);
    }

    void setParameterValue(std::uint32_t parameterId, const VexValue& value, const DAParameterIndex& element);
    void setParameterFromDouble(std::uint32_t parameterId, double value, const DAParameterIndex& element);
    void setParameterFromDouble(const VexString& name, double value, const DAParameterIndex& element);
    void setParameterFromString(std::uint32_t parameterId, const VexString& text, const DAParameterIndex& element);
    // Reading a sensor element first requests a read of it.
    VexValue getParameterValue(std::uint32_t parameterId, const DAParameterIndex& element);
    double getParameterDouble(std::uint32_t parameterId, const DAParameterIndex& element);
    double getParameterDouble(const VexString& name, const DAParameterIndex& element);
    VexString getParameterString(std::uint32_t parameterId, const DAParameterIndex& element);
    bool isParameterChanged(std::uint32_t parameterId, const DAParameterIndex& element, bool clear);
    void clearParameterChanged(std::uint32_t parameterId, const DAParameterIndex& element);

    void setProperty(const VexString& name, const VexValue& value) { m_properties[name] = value; }
    VexValue getProperty(const VexString& name, const VexValue& fallback) const;
    // Sets every given entry; others stay.
    void setProperties(const PropertyMap& properties);
    // The map becomes a copy of the given one.
    void replaceProperties(const PropertyMap& properties) { m_properties = properties; }
    // The class description's values, then own values under names it lacks.
    void getAllProperties(PropertyMap& out) const;

    std::uint32_t getLockCount() const;

private:
    DAParameter<unsigned int>* makeLockParameter() const;
    // Reading a sensor element asks for a read first.
    DAParameterBase* parameterForRead(std::uint32_t parameterId, const DAParameterIndex& element);
    void reportToParent(DAParameterBase& parameter, const DAParameterIndex& element);

    std::uint32_t m_id = 0;
    VexString m_name;
    std::uint32_t m_typeId = 0;
    ParameterMap m_parameters;
    VexObject* m_parentPO = nullptr;
    bool m_applyPending = false;
    DAParameter<unsigned int>* m_lockParameter = nullptr;
    PropertyMap m_properties;
    const DeviceAbstractionDefinition* m_definition = nullptr;
};

} // namespace TQ2
