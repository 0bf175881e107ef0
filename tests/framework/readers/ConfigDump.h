/*
 * Turns configuration records into indented text, so that tests can compare them as plain strings.
 * The public overloads open a stream and pass it down through the private helpers, with an indent
 * that grows by two blanks per level. Containers are printed in their own iteration order, so the
 * same items in another order give different text. An instantiation filter or a structure held by
 * the settings is not printed; a test has to ask the record for those.
 */
#pragma once

#include "readers/DeviceConfig.h"

#include <sstream>
#include <string>

namespace ReaderTest {

// Every field of a configuration record as text, one line per item, so two
// records compare in one expectation that shows what differs.
class ConfigDump
{
public:
    static std::string of(const TQ2::DeviceConfig& config)
    {
        std::ostringstream out;
        out << "device '" << config.getName() << "' node " << config.getNodeAddress() << " create "
            << config.getCreateMissing() << " file '" << config.getSourceFile() << "'\n";
        settings(out, config.getSettings(), "  ");
        wires(out, config.getWires(), "  ");
        for (const TQ2::VDInstanceConfig& vd : config.getVDInstances()) {
            // The cast makes the id print as a number; a byte-sized id would go into the stream as
            // a character. The rest of the VD is then printed as an object.
            out << "  vd " << static_cast<unsigned>(vd.getVDId()) << '\n';
            instance(out, vd, "    ");
        }
        return out.str();
    }

    static std::string of(const TQ2::ObjectInstanceConfig& config)
    {
        std::ostringstream out;
        instance(out, config, "");
        return out.str();
    }

private:
    static void instance(std::ostream& out, const TQ2::ObjectInstanceConfig& config, const std::string& indent)
    {
        out << indent << "object " << config.getObjectId() << " class " << config.getClassId() << " '"
            << config.getName() << "' at '" << config.getLocation() << "'\n";
        settings(out, config.getSettings(), indent + "  ");
        wires(out, config.getWires(), indent + "  ");
        for (const TQ2::ObjectInstanceConfig& child : config.getChildren())
            instance(out, child, indent + "  ");
    }

    static std::string key(const TQ2::IdOrName& key)
    {
        // An id and a name made of the same digits stay apart: id 7 gives #7, the name 7 gives
        // '7'.
        return key.isById() ? "#" + std::to_string(key.getId()) : "'" + key.getName() + "'";
    }

    static std::string value(const TQ2::VexValue& value)
    {
        // The type number in front keeps values apart that have the same text but different types.
        return std::to_string(static_cast<int>(value.getType())) + ":" + value.toString();
    }

    static void settings(std::ostream& out, const TQ2::VexObjectSettings& settings, const std::string& indent)
    {
        for (const auto& [k, v] : settings.getSvValues())
            out << indent << "sv " << key(k) << " = " << value(v) << '\n';
        for (const auto& [k, v] : settings.getAttributeValues())
            out << indent << "attribute " << key(k) << " = " << value(v) << '\n';
        // One line per property, so a DA whose property map is empty leaves no trace in the text.
        for (const auto& [k, properties] : settings.getAllDAProperties())
            for (const auto& [name, v] : properties.values)
                out << indent << "da " << key(k) << " " << name << " = " << value(v) << '\n';
        for (const auto& [name, v] : settings.getPropertyValues())
            out << indent << "property " << name << " = " << value(v) << '\n';
        for (const auto& [user, rights] : settings.getUserRights()) {
            // Rights are printed in hex, 0x30003 as 30003. The stream is shared with the lines
            // that follow, so without std::dec later ids would come out in hex too.
            out << indent << "user " << user << " " << std::hex << rights.objectRights << std::dec << '\n';
            for (const auto& [sv, svRights] : rights.svRights)
                out << indent << "  sv " << key(sv) << " " << std::hex << svRights << std::dec << '\n';
        }
    }

    static void wires(std::ostream& out, const std::vector<TQ2::Wire>& wires, const std::string& indent)
    {
        // Port name and port index are both printed, so a wire made by name differs from one made
        // by index.
        for (const TQ2::Wire& wire : wires)
            out << indent << "wire '" << wire.getSourceObject() << "' " << wire.isSourceOutput() << " '"
                << wire.getSourcePort() << "' " << wire.getSourcePortIndex() << " -> '" << wire.getDestinationObject()
                << "' " << wire.isDestinationOutput() << " '" << wire.getDestinationPort() << "' "
                << wire.getDestinationPortIndex() << '\n';
    }
};

} // namespace ReaderTest
