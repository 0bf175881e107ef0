/*
 * Turns a walk over a class structure's members into a readable log instead of objects. The walk
 * passes this object both as the member to start from and as the builder, so builder calls made on
 * the way land in the overrides here. Each override turns its arguments into text and hands them
 * to one private method, which appends the line and the calling member to two parallel lists and
 * then runs the callback if one is set. Nothing here clears the lists, so a second walk adds to
 * the first.
 */
#pragma once

#include "definitions/MemberInfo.h"
#include "definitions/VexObjectStructure.h"
#include "values/VexValue.h"

#include <functional>
#include <string>
#include <vector>

namespace FrameworkTest {

// A class structure that builds nothing and writes down every builder call
// as one line, "operation(argument, ...)", with begin flags as begin/end and
// element indexes as (x, y). Without settings nothing is excluded.
class RecordingBuilder : public TQ2::VexObjectStructure
{
public:
    // The object members look SVs and DAs up in (getParentPO).
    void bind(TQ2::VexObject* object) { bindTo(object); }
    void useSettings(TQ2::VexObjectSettings* settings) { setSettings(settings); }
    // The members' walk from the top, as an instantiation runs it after the
    // ids are numbered: offsets 0 and a fresh naming state.
    void walk()
    {
        TQ2::MemberInfo info;
        // The cast makes the compiler look instantiate up in StructureMember, so a function of the
        // same name in a more derived class cannot hide this overload.
        static_cast<TQ2::StructureMember&>(*this).instantiate(*this, 0, 0, 0, 0, info, true);
    }

    void buildSv(bool begin, std::uint16_t svId, const TQ2::VexString& fullName, const TQ2::VexString& alias,
        TQ2::SVDefinitionBase* definition, TQ2::MemberInfo& info) override
    {
        // Copied before the call is recorded, so the callback already sees the state of this call.
        // Begin and end both overwrite it.
        lastInfo = info;
        record(definition, "buildSv", { flag(begin), number(svId), fullName, alias });
    }
    void buildDeviceAbstraction(bool begin, std::uint32_t daId, const TQ2::VexString& name,
        TQ2::DeviceAbstractionDefinition* definition) override
    {
        record(definition, "buildDeviceAbstraction", { flag(begin), number(daId), name });
    }
    void bindDeviceAbstractionReference(std::uint32_t daId, const TQ2::VexString& name,
        const TQ2::VexString& referencedName, TQ2::DAReferenceDefinition* member) override
    {
        record(member, "bindDeviceAbstractionReference", { number(daId), name, referencedName });
    }
    void buildChildObject(bool begin, const TQ2::VexString& name, TQ2::VexObjectDefinition* definition) override
    {
        record(definition, "buildChildObject", { flag(begin), name });
    }
    void addParameterValue(std::uint32_t daId, const TQ2::DAParameterIndex& index,
        TQ2::DAParameterValueDefinitionBase* definition) override
    {
        // Only the id and the index reach the line; to check the value itself, a test has to go
        // through the definition it wrote.
        record(definition, "addParameterValue", { number(daId), text(index) });
    }
    void addBinding(std::uint16_t svId, std::uint32_t daId, const TQ2::DAParameterIndex& index,
        TQ2::BindingDefinition* definition) override
    {
        record(definition, "addBinding", { number(svId), number(daId), text(index) });
    }
    void buildInputPort(bool begin, const TQ2::VexString& name, TQ2::InputDefinition* definition) override
    {
        record(definition, "buildInputPort", { flag(begin), name });
    }
    void buildOutputPort(bool begin, const TQ2::VexString& name, TQ2::OutputDefinition* definition) override
    {
        record(definition, "buildOutputPort", { flag(begin), name });
    }
    void buildLayout(bool begin, TQ2::LayoutDefinition* definition) override
    {
        record(definition, "buildLayout", { flag(begin) });
    }
    void addFromInput(const TQ2::VexString& name, TQ2::FromInputDefinition* member) override
    {
        record(member, "addFromInput", { name });
    }
    void addToOutput(const TQ2::VexString& name, TQ2::ToOutputDefinition* member) override
    {
        record(member, "addToOutput", { name });
    }
    void addLayoutDA(
        const TQ2::VexString& name, TQ2::LayoutDADefinition* member, const TQ2::DAParameterIndex& index) override
    {
        record(member, "addLayoutDA", { name, text(index) });
    }
    void addToDA(const TQ2::VexString& name, TQ2::ToDADefinition* member, const TQ2::DAParameterIndex& index) override
    {
        record(member, "addToDA", { name, text(index) });
    }
    void addFromDA(
        const TQ2::VexString& name, TQ2::FromDADefinition* member, const TQ2::DAParameterIndex& index) override
    {
        record(member, "addFromDA", { name, text(index) });
    }
    void addEnumValue(const TQ2::VexString& label, TQ2::EnumDefinition* member) override
    {
        record(member, "addEnumValue", { label });
    }
    void buildAttribute(bool begin, std::uint16_t attributeId, const TQ2::VexString& name,
        TQ2::AttributeDefinitionBase* definition) override
    {
        record(definition, "buildAttribute", { flag(begin), number(attributeId), name });
    }
    void setSvAttribute(double value, TQ2::AttributeValueDefinition* definition) override
    {
        // The number is formatted by VexValue, so expected lines must use that class's text for a
        // double, not that of std::to_string.
        record(definition, "setSvAttribute", { TQ2::VexValue(value).toString() });
    }
    void setSvAttributeText(const TQ2::VexString& value, TQ2::AttributeValueDefinition* definition) override
    {
        record(definition, "setSvAttributeText", { value });
    }
    void setProperty(const TQ2::VexString& name, const TQ2::VexValue& value, TQ2::StructureMember* member) override
    {
        record(member, "setProperty", { name, value.toString() });
    }

    // One line per call, and the member that made it.
    std::vector<std::string> calls;
    // Entry i made line i of calls. The pointers are for comparing identity and own nothing. Each
    // was converted from the parameter type of its override, so convert the expected pointer from
    // that same type: with multiple inheritance, another base of the same object can have a
    // different address.
    std::vector<const void*> callers;
    // The naming state of the last buildSv.
    TQ2::MemberInfo lastInfo;
    // Runs after each call is written down, with its line; may throw.
    std::function<void(const std::string&)> onCall;

private:
    void record(const void* member, const char* operation, std::initializer_list<std::string> arguments)
    {
        std::string line = operation;
        line += '(';
        bool first = true;
        for (const auto& argument : arguments) {
            if (!first)
                line += ", ";
            // Arguments go in unquoted, and an empty one still gets its separator: begin, 1, Gain
            // and an empty alias give "buildSv(begin, 1, Gain, )".
            line += argument;
            first = false;
        }
        line += ')';
        calls.push_back(line);
        callers.push_back(member);
        // Runs after both lists have grown, so a callback that throws leaves its line and caller
        // in place and the lists equally long. An empty std::function would throw when called,
        // hence the test.
        if (onCall)
            onCall(line);
    }
    static std::string flag(bool begin) { return begin ? "begin" : "end"; }
    static std::string number(std::uint32_t value) { return std::to_string(value); }
    static std::string text(const TQ2::DAParameterIndex& index)
    {
        // The index keeps its own parentheses within the line, as in "addBinding(1, 2, (0, 3))"
        // for SV 1, DA 2, x 0 and y 3.
        return "(" + number(index.x) + ", " + number(index.y) + ")";
    }
};

} // namespace FrameworkTest
