#pragma once

#include "readers/CParser.h"
#include "readers/DeviceConfig.h"
#include "readers/ticpp/Document.h"

#include <string>

namespace TQ2 {

class CPOParser;
class Device;
class ObjectInstanceConfig;
class RecallTable;

// Reads design documents: the classes they define (registered as they are
// met), one configuration per "Device" appended to a design, and a recall
// table. Errors of the XML layer pass as ticpp::Exception, the others as
// TQ2Exception; nothing read before an error is taken back.
class CDesignParser : public CParser
{
public:
    // The class parser is not owned and must outlive this one; it keeps the
    // VD ids and object addresses of the last device read.
    explicit CDesignParser(CPOParser& parser);
    ~CDesignParser() override = default;

    virtual void parse(DeviceDesign& design, RecallTable& recallTable, ticpp::Document& document);
    void parseText(const std::string& text, DeviceDesign& design, RecallTable& recallTable);
    void parseFile(const std::string& fileName, DeviceDesign& design, RecallTable& recallTable);
    // With a recall table of their own that is dropped.
    void parseText(const std::string& text, DeviceDesign& design);
    void parseFile(const std::string& fileName, DeviceDesign& design);

    // A text holding one "ProcessingObjectInstance", read as an instance of
    // VD 0 into a new child of parent.
    void parseObjectInstanceText(const std::string& text, ObjectInstanceConfig& parent);
    // Empties the table, then sets each recall its element lists.
    void parseRecallTable(const ticpp::Element& element, RecallTable& recallTable);
    // Replaces the device's scenes by those of a "Scenes" text; on failure
    // the scenes stay as they were.
    void parseScenes(const std::string& text, Device& device);

private:
    CPOParser* m_parser;
};

} // namespace TQ2
