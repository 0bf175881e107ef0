#pragma once

#include "values/VexString.h"
#include "values/VexValue.h"

#include <cstdint>
#include <map>
#include <vector>

namespace TQ2 {

class DefinitionBase;
class StructureMember;
class VexStream;

// An input or output of a processing object: its name, the kinds of signal
// it carries (1 audio, 2 logic, 4 signal name, 8 response) and the state
// variables declared inside it, at most one of each SV class. Ports are
// values inside their object; the definition belongs to the class structure.
class VexObjectPort final
{
public:
    struct Member
    {
        Member(std::uint16_t svId, std::uint16_t classId)
            : svId(svId)
            , classId(classId)
        { }
        bool operator==(const Member& other) const { return svId == other.svId && classId == other.classId; }

        std::uint16_t svId;
        std::uint16_t classId;
    };

    VexObjectPort(const VexString& name, std::uint32_t typeMask, DefinitionBase* definition)
        : m_name(name)
        , m_alias(name)
        , m_typeMask(typeMask)
        , m_definition(definition)
    { }
    // An empty port to be read from a stream.
    explicit VexObjectPort(DefinitionBase* definition = nullptr)
        : m_definition(definition)
    { }

    const VexString& getName() const { return m_name; }
    const VexString& getLabel() const { return m_alias; }
    void setLabel(const VexString& label) { m_alias = label; }
    std::uint32_t getType() const { return m_typeMask; }
    virtual DefinitionBase* getDefinition() const { return m_definition; }

    void setProperty(const VexString& name, const VexValue& value) { m_properties[name] = value; }
    void setPropertyValues(const std::map<VexString, VexValue>& values);
    // The own value, else the definition's, else the default.
    VexValue getProperty(const VexString& name, const VexValue& defaultValue) const;
    // The definition's map with the own values it lacks added.
    void getProperties(std::map<VexString, VexValue>& properties) const;

    // DuplicateSVException for the SV id when an SV of that class is listed.
    void addSv(std::uint16_t svId, std::uint16_t svClassId);
    // BadSVException for the class id when none is listed.
    std::uint16_t getSvIdByClass(std::uint16_t svClassId) const;
    const std::vector<Member>& getMembers() const { return m_members; }

    virtual void writeToStream(VexStream& stream) const;
    // The definition is found by its id in the structure; TQ2Exception
    // "Serialization error : Port definition not found." when it is not.
    virtual void readFromStream(VexStream& stream, StructureMember* structure);

private:
    VexString m_name;
    VexString m_alias;
    std::uint32_t m_typeMask = 0;
    DefinitionBase* m_definition = nullptr;
    std::map<VexString, VexValue> m_properties;
    std::vector<Member> m_members;
};

} // namespace TQ2
