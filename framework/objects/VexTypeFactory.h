/*
 * Declares the abstract factory that stream readers use and the template that implements it for
 * one value type. Callers work through the base and get back untyped base pointers, so they need
 * not name the value type themselves.
 */
#pragma once

#include "values/VexValueType.h"

namespace TQ2 {

// Forward declarations suffice for pointer returns and keep the definition headers out of every
// file that includes this one.
class AttributeBase;
class AttributeDefinitionBase;
class DAParameterBase;
class DAParameterDefinitionBase;
class DAParameterValueDefinitionBase;
class PropertyInstanceDefinitionBase;
class SVDefinitionBase;
class VexValueEntryBase;

// Makes an empty member of every typed family for one value type, so stream
// readers turn a type code into an object without a switch. The caller owns
// what it gets.
class VexTypeFactoryBase
{
public:
    virtual AttributeBase* newAttribute() const = 0;
    virtual VexValueEntryBase* newValueEntry() const = 0;
    virtual AttributeDefinitionBase* newAttributeDefinition() const = 0;
    virtual DAParameterValueDefinitionBase* newDAParameterValueDefinition() const = 0;
    virtual SVDefinitionBase* newSVDefinition() const = 0;
    virtual PropertyInstanceDefinitionBase* newPropertyInstanceDefinition() const = 0;
    virtual DAParameterBase* newDAParameter() const = 0;
    virtual DAParameterDefinitionBase* newDAParameterDefinition() const = 0;
    virtual const char* getName() const = 0;

protected:
    // Protected and non-virtual, so a factory cannot be deleted through the base reference that
    // getTypeFactory hands out.
    ~VexTypeFactoryBase() = default;
};

template <typename T> class VexTypeFactory final : public VexTypeFactoryBase
{
public:
    // Keeps the pointer without copying the text, so the name must outlive the factory; string
    // literals do.
    explicit VexTypeFactory(const char* name)
        : m_name(name)
    { }

    AttributeBase* newAttribute() const override;
    VexValueEntryBase* newValueEntry() const override;
    AttributeDefinitionBase* newAttributeDefinition() const override;
    DAParameterValueDefinitionBase* newDAParameterValueDefinition() const override;
    SVDefinitionBase* newSVDefinition() const override;
    PropertyInstanceDefinitionBase* newPropertyInstanceDefinition() const override;
    DAParameterBase* newDAParameter() const override;
    DAParameterDefinitionBase* newDAParameterDefinition() const override;
    const char* getName() const override { return m_name; }

private:
    const char* m_name;
};

} // namespace TQ2
