/*
 * Reads design XML in one walk over the children of "Design": class and device elements go to the
 * class parser handed in at construction, while recall tables are read here. The text and file
 * entry points only load a document and join that walk. Scenes take a separate path: they are
 * resolved against a device that already exists, since their values are keyed by the ids its VDs
 * and objects report. New scenes are swapped in at the end, whereas a design and its recall table
 * are filled in place.
 */
#include "readers/CDesignParser.h"

#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/VD.h"
#include "readers/CPOClassInfo.h"
#include "readers/CPOParser.h"
#include "statevariables/RecallTable.h"
#include "statevariables/Scene.h"
#include "values/GlobalAddress.h"
#include "values/TQ2Exception.h"
#include "values/ValueText.h"

#include <map>
#include <vector>

namespace TQ2 {

namespace {

// The element must hold at least one child element.
void requireChildElement(const ticpp::Element& element)
{
    const ticpp::ElementRange children = element.ChildElements();
    if (children.begin() == children.end())
        throw ticpp::Exception("No child element in <" + element.Value() + "> at line " + std::to_string(element.Row())
            + ", column " + std::to_string(element.Column()));
}

void checkVersion(const ticpp::Document& document, const ticpp::Element& root, const char* kind)
{
    std::uint32_t version = 0;
    root.GetAttribute("Version", &version);
    // The version is checked before the children of the root are read; only 1 passes, so "2" ends
    // with "provided: 2 expected: 1".
    if (version != 1)
        throw TQ2Exception("XML parser error in " + document.Value() + ": " + kind
            + " xml version mismatch, provided: " + toString(version) + " expected: 1\n");
}

// One "Scene": its values by the address of each state variable, found on
// the device as the internal requester.
Scene readScene(const ticpp::Element& sceneElement, Node& node)
{
    std::uint16_t number = 0;
    sceneElement.GetAttribute("ID", &number);
    Scene scene(VexString(sceneElement.GetAttribute("Name")), number);
    requireChildElement(sceneElement);
    for (const ticpp::Element vdElement : sceneElement.ChildElements("VirtualDeviceInstance")) {
        VD* vd = nullptr;
        // The ID decides when it is given; the name is looked up only without one. Objects and
        // state variables below follow the same rule.
        if (vdElement.HasAttribute("ID")) {
            std::uint8_t vdId = 0;
            vdElement.GetAttribute("ID", &vdId);
            vd = node.getVD(vdId, internalRequester);
        } else {
            vd = node.getVDByName(vdElement.GetAttribute("Name"), internalRequester, true);
        }
        requireChildElement(vdElement);
        // Taken from the VD found, so that a VD addressed by name and one addressed by ID give the
        // same keys.
        const std::uint8_t vdId = vd->getVDId();
        for (const ticpp::Element child : vdElement.ChildElements()) {
            if (child.Value() == "ProcessingObjectInstance") {
                VexObject* object = nullptr;
                if (child.HasAttribute("ID")) {
                    std::uint32_t objectId = 0;
                    child.GetAttribute("ID", &objectId);
                    object = vd->getChild(objectId, internalRequester);
                } else {
                    object = vd->getChild(VexString(child.GetAttribute("Name")), internalRequester, true);
                }
                requireChildElement(child);
                for (const ticpp::Element valueElement : child.ChildElements("SvValue")) {
                    std::uint16_t svId = 0;
                    if (valueElement.HasAttribute("ID")) {
                        valueElement.GetAttribute("ID", &svId);
                        object->getSV(svId, internalRequester);
                    } else {
                        svId = object->getSVId(valueElement.GetAttribute("Name"), internalRequester, true);
                    }
                    // Presence decides, not content: an empty "Value" attribute still wins over
                    // the element's text.
                    const std::string text = valueElement.HasAttribute("Value") ? valueElement.GetAttribute("Value")
                                                                                : valueElement.GetText(false);
                    scene[LocalSVAddress(vdId, object->getId(), svId)] = VexValue(VexString(text));
                }
            } else if (child.Value() == "SvValue") {
                // An id on the VD itself is taken as given.
                std::uint16_t svId = 0;
                if (child.HasAttribute("ID"))
                    child.GetAttribute("ID", &svId);
                else
                    svId = vd->getSVId(child.GetAttribute("Name"), internalRequester, true);
                const std::string text
                    = child.HasAttribute("Value") ? child.GetAttribute("Value") : child.GetText(false);
                // Object id 0 stands for the VD itself: variable 5 directly on VD 2 is kept under
                // (2, 0, 5).
                scene[LocalSVAddress(vdId, 0, svId)] = VexValue(VexString(text));
            }
        }
    }
    return scene;
}

} // namespace

CDesignParser::CDesignParser(CPOParser& parser)
    : m_parser(&parser)
{ }

void CDesignParser::parse(DeviceDesign& design, RecallTable& recallTable, ticpp::Document& document)
{
    const ticpp::Element root = document.FirstChildElement("Design");
    checkVersion(document, root, "Design");
    requireChildElement(root);
    // Children take effect in document order, so a class is registered by the time a later element
    // is read.
    for (const ticpp::Element child : root.ChildElements()) {
        const std::string name = child.Value();
        if (name == "ProcessingObject" || name == "VirtualDevice") {
            // The record lives for one class only and parseClass is called directly, so neither
            // the class version nor the ids claimed by other classes are looked at here.
            CPOClassInfo info;
            m_parser->parseClass(info, child, document);
        } else if (name == "Device") {
            const VexString deviceName = child.GetAttribute("Name");
            std::uint16_t nodeAddress = 0;
            child.GetAttribute("NodeAddress", &nodeAddress, false);
            // Appended first so that the parser fills the entry in place; if reading it fails, the
            // unfinished entry stays in the design.
            design.emplace_back(nodeAddress, deviceName);
            m_parser->parseDevice(child, design.back());
        } else if (name == "RecallTable") {
            // Each such element empties the table first, so the last one counts; a design without
            // one leaves the caller's table as it was.
            parseRecallTable(child, recallTable);
        }
    }
}

void CDesignParser::parseText(const std::string& text, DeviceDesign& design, RecallTable& recallTable)
{
    ticpp::Document document;
    document.Parse(text);
    parse(design, recallTable, document);
}

void CDesignParser::parseFile(const std::string& fileName, DeviceDesign& design, RecallTable& recallTable)
{
    ticpp::Document document(fileName);
    document.LoadFile();
    parse(design, recallTable, document);
}

void CDesignParser::parseText(const std::string& text, DeviceDesign& design)
{
    // Recalls are still parsed into this table, so a malformed one fails the read even though the
    // result is dropped.
    RecallTable recallTable;
    parseText(text, design, recallTable);
}

void CDesignParser::parseFile(const std::string& fileName, DeviceDesign& design)
{
    RecallTable recallTable;
    parseFile(fileName, design, recallTable);
}

void CDesignParser::parseObjectInstanceText(const std::string& text, ObjectInstanceConfig& parent)
{
    ticpp::Document document;
    document.Parse(text);
    m_parser->parseObjectInstance(document.FirstChildElement("ProcessingObjectInstance"), 0, parent);
}

void CDesignParser::parseRecallTable(const ticpp::Element& element, RecallTable& recallTable)
{
    // Emptied before reading, so a failure further down loses the old recalls and keeps those set
    // so far.
    recallTable.clear();
    for (const ticpp::Element list : element.ChildElements()) {
        const bool master = list.Value() == "MasterRecalls";
        if (!master && list.Value() != "SceneRecalls")
            continue;
        for (const ticpp::Element recall : list.ChildElements("Recall")) {
            std::uint16_t recallId = 0;
            recall.GetAttribute("ID", &recallId);
            std::vector<std::uint16_t> nodes;
            for (const ticpp::Element nodeElement : recall.ChildElements("Node")) {
                std::uint32_t address = 0;
                nodeElement.GetAttribute("ID", &address);
                nodes.push_back(static_cast<std::uint16_t>(address));
            }
            // A recall without "Node" children is still set, with an empty list; otherwise the
            // nodes keep document order, duplicates included.
            if (master)
                recallTable.setMasterRecall(recallId, nodes);
            else
                recallTable.setSceneRecall(recallId, nodes);
        }
    }
}

void CDesignParser::parseScenes(const std::string& text, Device& device)
{
    ticpp::Document document;
    document.Parse(text);
    const ticpp::Element root = document.FirstChildElement("Scenes");
    checkVersion(document, root, "Scene");
    // An empty "Scenes" element is refused here and so cannot wipe the scenes of the device.
    requireChildElement(root);
    // Built aside, so a failure leaves the device's scenes as they were.
    std::map<std::uint16_t, Scene> scenes;
    for (const ticpp::Element sceneElement : root.ChildElements("Scene")) {
        Scene scene = readScene(sceneElement, device.getNode());
        // emplace keeps the first scene of a number; a second one with that number is read in
        // full, then dropped.
        scenes.emplace(scene.getNumber(), scene);
    }
    device.getScenes().swap(scenes);
}

} // namespace TQ2
