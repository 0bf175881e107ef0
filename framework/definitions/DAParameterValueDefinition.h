#pragma once

#include "definitions/StructureMember.h"

#include "values/NumericView.h"

namespace TQ2 {

class DeviceAbstraction;

// A value for one element of a device-abstraction parameter of the object
// being built: the member's own value of its type, or what its script gives.
// A DA, parameter or element that is not there, or a parameter of another
// type, leaves the build going and the DA as it was.
class DAParameterValueDefinitionBase : public StructureMember
{
public:
    std::uint32_t getKind() const override { return 19; }
    virtual VexValueType getValueType() const = 0;
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    // Sets the element; the builder calls it with the parameter id of getParameterName.
    virtual void applyToParameter(DeviceAbstraction& da, std::uint32_t parameterId, const DAParameterIndex& index) = 0;

    const VexString& getDaName() const { return m_daName; }
    const VexString& getParameterName() const { return m_parameterName; }
    DAParameterIndex getIndex() const { return m_index; }
    bool hasScript() const { return m_hasScript; }
    const VexString& getScript() const { return m_script; }

protected:
    DAParameterValueDefinitionBase() = default;
    DAParameterValueDefinitionBase(const VexString& daName, const VexString& parameterName,
        const DAParameterIndex& index, bool hasScript, const VexString& script)
        : m_daName(daName)
        , m_parameterName(parameterName)
        , m_index(index)
        , m_hasScript(hasScript)
        , m_script(script)
    { }

    // A number or boolean result sets the element from the number, anything
    // else from the text the script gave (empty when it failed).
    void applyScript(DeviceAbstraction& da, std::uint32_t parameterId, const DAParameterIndex& index);

    // The stream form around the typed value: names and index before it,
    // the script after it.
    void writeHead(VexStream& stream);
    void readHead(VexStream& stream);
    void writeTail(VexStream& stream);
    void readTail(VexStream& stream);

private:
    VexString m_daName;
    VexString m_parameterName;
    DAParameterIndex m_index;
    bool m_hasScript = false;
    VexString m_script;
};

template <typename T> class DAParameterValueDefinition : public DAParameterValueDefinitionBase
{
public:
    DAParameterValueDefinition() = default;
    DAParameterValueDefinition(
        const VexString& daName, const VexString& parameterName, const DAParameterIndex& index, const T& value)
        : DAParameterValueDefinitionBase(daName, parameterName, index, false, VexString())
        , m_value(value)
    { }
    DAParameterValueDefinition(const VexString& daName, const VexString& parameterName, const DAParameterIndex& index,
        const T& value, const VexString& script)
        : DAParameterValueDefinitionBase(daName, parameterName, index, true, script)
        , m_value(value)
    { }

    VexValueType getValueType() const override { return ValueTypeTraits<T>::code; }
    // BadDAParameterTypeException for a parameter of another type unless a script gives the value.
    void applyToParameter(DeviceAbstraction& da, std::uint32_t parameterId, const DAParameterIndex& index) override;
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;

    const T& getValue() const { return m_value; }

private:
    T m_value {};
};

} // namespace TQ2
