/*
 * Turns a value type code into a factory that builds empty typed objects for that type.
 * getTypeFactory picks one of its static factories and returns it as the untyped base; the virtual
 * new methods then create the matching template instance. For example, VexValueType::Word yields
 * the factory for short, whose newAttribute returns an Attribute<short> as an AttributeBase
 * pointer. The factories hold no state besides their name, so one instance per type serves all
 * callers.
 */
#include "objects/VexTypeFactory.h"

#include "definitions/AttributeDefinition.h"
#include "definitions/DAParameterDefinition.h"
#include "definitions/DAParameterValueDefinition.h"
#include "definitions/PropertyInstanceDefinition.h"
#include "definitions/SVDefinition.h"
#include "objects/Attribute.h"
#include "objects/DAParameter.h"
#include "values/Exceptions.h"
#include "values/ValueTypeList.h"
#include "values/VexValueEntry.h"

namespace TQ2 {

// The bodies of the new methods stay in this source file because they need the full definitions of
// the typed classes, which the header just forward-declares. Each returns a fresh
// default-constructed object through its untyped base.
template <typename T> AttributeBase* VexTypeFactory<T>::newAttribute() const
{
    return new Attribute<T>();
}

template <typename T> VexValueEntryBase* VexTypeFactory<T>::newValueEntry() const
{
    return new VexValueEntry<T>();
}

template <typename T> AttributeDefinitionBase* VexTypeFactory<T>::newAttributeDefinition() const
{
    return new AttributeDefinition<T>();
}

template <typename T> DAParameterValueDefinitionBase* VexTypeFactory<T>::newDAParameterValueDefinition() const
{
    return new DAParameterValueDefinition<T>();
}

template <typename T> SVDefinitionBase* VexTypeFactory<T>::newSVDefinition() const
{
    return new SVDefinition<T>();
}

template <typename T> PropertyInstanceDefinitionBase* VexTypeFactory<T>::newPropertyInstanceDefinition() const
{
    return new PropertyInstanceDefinition<T>();
}

template <typename T> DAParameterBase* VexTypeFactory<T>::newDAParameter() const
{
    return new DAParameter<T>();
}

template <typename T> DAParameterDefinitionBase* VexTypeFactory<T>::newDAParameterDefinition() const
{
    return new DAParameterDefinition<T>();
}

// Generates the members for the listed types here. Other source files see no bodies, so using a
// factory for a type outside the list would fail at link time.
#define TQ2_INSTANTIATE(T) template class VexTypeFactory<T>;
TQ2_FOR_EACH_VALUE_TYPE(TQ2_INSTANTIATE)
#undef TQ2_INSTANTIATE

VexTypeFactoryBase& getTypeFactory(VexValueType code)
{
    // All sixteen are made on the first lookup and live until the process ends.
    static VexTypeFactory<signed char> byteFactory("Byte");
    static VexTypeFactory<unsigned char> ubyteFactory("UByte");
    static VexTypeFactory<short> wordFactory("Word");
    static VexTypeFactory<unsigned short> uwordFactory("UWord");
    static VexTypeFactory<int> longFactory("Long");
    static VexTypeFactory<unsigned int> ulongFactory("ULong");
    static VexTypeFactory<float> float32Factory("Float32");
    static VexTypeFactory<double> float64Factory("Float64");
    static VexTypeFactory<VexBlock> blockFactory("Block");
    static VexTypeFactory<VexString> stringFactory("String");
    static VexTypeFactory<long long> long64Factory("Long64");
    static VexTypeFactory<unsigned long long> ulong64Factory("ULong64");
    static VexTypeFactory<VexBigBlock> bigBlockFactory("BigBlock");
    static VexTypeFactory<VexUnits> unitsFactory("Units");
    static VexTypeFactory<VexPercent> percentFactory("Percent");
    static VexTypeFactory<VexError> errorFactory("Error");
    // A new value type needs a static factory above as well as a case here. The C++ type and the
    // code must agree, because callers receive just the base and cannot notice a mismatch at
    // compile time.
    switch (code) {
    case VexValueType::Byte:
        return byteFactory;
    case VexValueType::UByte:
        return ubyteFactory;
    case VexValueType::Word:
        return wordFactory;
    case VexValueType::UWord:
        return uwordFactory;
    case VexValueType::Long:
        return longFactory;
    case VexValueType::ULong:
        return ulongFactory;
    case VexValueType::Float32:
        return float32Factory;
    case VexValueType::Float64:
        return float64Factory;
    case VexValueType::Block:
        return blockFactory;
    case VexValueType::String:
        return stringFactory;
    case VexValueType::Long64:
        return long64Factory;
    case VexValueType::ULong64:
        return ulong64Factory;
    case VexValueType::BigBlock:
        return bigBlockFactory;
    case VexValueType::Units:
        return unitsFactory;
    case VexValueType::Percent:
        return percentFactory;
    case VexValueType::Error:
        return errorFactory;
    }
    // Reached when the code matches no case, for instance a number cast to the enum without a
    // matching enumerator. Throwing avoids returning a reference to nothing.
    throw UnknownTypeException();
}

} // namespace TQ2
