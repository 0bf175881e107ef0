#pragma once

#include "definitions/StructureMember.h"

#include "values/NumericView.h"

namespace TQ2 {

// A typed property stored on the device abstraction, port, attribute or object being built.
class PropertyInstanceDefinitionBase : public StructureMember
{
public:
    PropertyInstanceDefinitionBase() = default;
    PropertyInstanceDefinitionBase(const VexString& name, const VexString& script)
        : m_name(name)
        , m_hasScript(true)
        , m_script(script)
    { }

    std::uint32_t getKind() const override { return 20; }
    virtual VexValueType getValueType() const = 0;

    const VexString& getName() const { return m_name; }
    bool hasScript() const { return m_hasScript; }
    const VexString& getScript() const { return m_script; }

protected:
    // Name, flag and script, after the member's common part.
    void writeFields(VexStream& stream);
    void readFields(VexStream& stream);

    VexString m_name;
    bool m_hasScript = false;
    VexString m_script;
};

template <typename T> class PropertyInstanceDefinition : public PropertyInstanceDefinitionBase
{
public:
    PropertyInstanceDefinition() = default;
    // The value only travels with the member's stream form; the built
    // property always comes from the script.
    PropertyInstanceDefinition(const VexString& name, const T& value, const VexString& script)
        : PropertyInstanceDefinitionBase(name, script)
        , m_value(value)
    { }

    VexValueType getValueType() const override { return ValueTypeTraits<T>::code; }
    // Sets the property on what is being built: a number script for the
    // types with a range, the script's text for the others.
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;

    const T& getValue() const { return m_value; }

private:
    T m_value {};
};

} // namespace TQ2
