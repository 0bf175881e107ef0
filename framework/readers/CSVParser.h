#pragma once

#include "readers/CParser.h"

#include <cstdint>

namespace TQ2 {

class StructureMember;
class SVDefinitionBase;
class VexObjectSettings;
class VexObjectSettings;
template <typename T> class SVDefinition;

// Reads state-variable declarations of a class body (or of an instance), the
// bindings of state variables to device-abstraction parameters and the two
// flag words of a state variable. Holds nothing; every reading operation is
// static and works only on the element and the member it is given.
class CSVParser : public CParser
{
public:
    CSVParser() = default;
    ~CSVParser() override = default;

    // One declaration, "StateVariable" (its value type is its law's) or
    // "<Type>StateVariable". The class is "ClassID" when given, else the
    // required "ClassName"; an unknown name or an id without a law falls
    // back to the "PERCENT" class. The definition returned is parent's child.
    static SVDefinitionBase* parseStateVariable(const ticpp::Element& element, StructureMember* parent);

    // One declaration of value type T under the class id given. The
    // definition is added to parent before its "Binding" children are read,
    // which parent receives after it; failures name the element's line.
    template <typename T>
    static SVDefinition<T>* parseStateVariable(
        const ticpp::Element& element, StructureMember* parent, std::uint16_t classId);

    // A "Binding" added to parent. svName is the enclosing declaration's
    // name, or empty for a binding of the class body, which then names its
    // state variable in "StateVariable".
    static void parseBinding(const ticpp::Element& element, StructureMember* parent, const VexString& svName);

    // An "AttributeValue" child of a declaration: only one with a "Script"
    // adds a member to the definition.
    static void parseSvAttributeValue(const ticpp::Element& element, SVDefinitionBase* svDefinition);

    // The state variable's flags word and its instance flags word, one bit
    // per boolean attribute; absent or empty attributes take their defaults.
    static void parseSvFlags(const ticpp::Element& element, std::uint32_t& flags);
    static void parseOverrideFlags(const ticpp::Element& element, std::uint16_t& flags);

    // The SV values of an instance element's direct children into settings:
    // untyped "SvValue"/"StateVariableValue" as text, typed ones converted,
    // and state variables the instance declares itself (into the settings'
    // own structure). Keys are "ID" when given, else "Name"; a later value
    // for a key replaces an earlier one. Nothing is checked against a class.
    static void parseSvValues(const ticpp::Element& element, VexObjectSettings& settings);
    // One typed value element ("<Type>StateVariableValue" or "<Type>SVV").
    template <typename T> static void parseSvValue(const ticpp::Element& element, VexObjectSettings& settings);
};

} // namespace TQ2
