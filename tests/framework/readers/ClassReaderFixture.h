#pragma once

#include "DescriptionFiles.h"
#include "ValueChecks.h"
#include "XmlLines.h"

#include "definitions/DA_TarvikParamInterface.h"
#include "definitions/DA_TarvikSensorInterface.h"
#include "definitions/VexObjectStructure.h"
#include "laws/BuiltInControlLaws.h"
#include "laws/ControlLawRegistry.h"
#include "laws/vqmControlLaws.h"
#include "objects/Attribute.h"
#include "objects/BindingCallback.h"
#include "objects/ClassRegistries.h"
#include "objects/Device.h"
#include "objects/DeviceAbstraction.h"
#include "objects/DeviceAbstractionFactory.h"
#include "objects/Node.h"
#include "objects/VD.h"
#include "objects/VexObjectSettings.h"
#include "readers/CPOClassInfo.h"
#include "readers/CPOParser.h"
#include "readers/DAParser.h"
#include "readers/ticpp/Document.h"
#include "scripting/ScriptManager.h"
#include "statevariables/SVBase.h"
#include "values/GlobalAddress.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ReaderTest {

// The class reader with the real laws and script host; the class registries
// are emptied after each test.
class ClassReaderTest : public testing::Test
{
protected:
    ClassReaderTest()
    {
        TQ2::registerBuiltInControlLaws();
        TQ2::registerVqmControlLaws();
        TQ2::ScriptManager::getInstance().replaceGlobalScript({});
        TQ2::ScriptManager::getInstance().initialise();
    }
    ~ClassReaderTest() override
    {
        TQ2::clearProcessingObjectClasses();
        TQ2::clearVDClasses();
        TQ2::deleteControlLaws();
    }

    void read(const XmlLines& document, const std::string& lineEnd = "\n")
    {
        parser.parseText(info, document.text(lineEnd));
    }
    // With the shared record, so class ids read before count as taken.
    std::string failure(const XmlLines& document, const std::string& lineEnd = "\n")
    {
        return messageOf([&] { read(document, lineEnd); });
    }
    // With a record of its own.
    std::string freshFailure(const XmlLines& document)
    {
        TQ2::CPOClassInfo fresh;
        return messageOf([&] { parser.parseText(fresh, document.text("\n")); });
    }

    // A class body read on its own, as the reader fills a class structure.
    std::unique_ptr<TQ2::VexObjectStructure> body(const XmlLines& document)
    {
        auto structure = std::make_unique<TQ2::VexObjectStructure>();
        ticpp::Document parsed;
        parsed.Parse(document.text("\n"));
        parser.parseObjectDefinition(parsed.FirstChildElement("ProcessingObject"), structure.get());
        return structure;
    }
    std::string bodyFailure(const XmlLines& document)
    {
        return messageOf([&] { body(document); });
    }

    static XmlLines processingObject(const std::vector<std::string>& children, const std::string& classId = "900",
        const std::string& className = "TestClass")
    {
        return XmlLines::around(
            { "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
                "<ProcessingObject Version=\"1\" ClassID=\"" + classId + "\" ClassName=\"" + className + "\">" },
            children, "</ProcessingObject>");
    }

    TQ2::CPOParser parser;
    TQ2::CPOClassInfo info;
};

// Objects of the classes read, built as a configuration builds them: below
// VD 0 of a device whose factory knows the six device-abstraction files and
// the two built-in types.
class ClassInstanceTest : public ClassReaderTest
{
protected:
    ClassInstanceTest()
        : device(1, 1000, 227, "Speaker")
    {
        TQ2::DeviceAbstractionFactory& factory = device.getDAFactory();
        for (const std::string& text : descriptionTexts(QUILLON_DA_XML_DIR))
            factory.registerInterface(TQ2::DAParser().parseText(text));
        factory.registerInterface(new TQ2::DA_TarvikSensorInterface());
        factory.registerInterface(new TQ2::DA_TarvikParamInterface());
        vd = TQ2::createVD(0, 227, "Node");
        device.getNode().addVD(vd);
        vd->initialise(TQ2::VexObjectSettings());
    }

    // A new object of a registered class below the VD, initialised with the
    // settings.
    TQ2::VexObject& instantiate(
        std::uint16_t classId, const TQ2::VexObjectSettings& settings = TQ2::VexObjectSettings())
    {
        const std::uint32_t id = nextObjectId++;
        TQ2::VexObject* object = TQ2::createProcessingObject(id, classId, "Object " + std::to_string(id), true);
        vd->addChild(object);
        object->initialise(settings);
        return *object;
    }

    // "id name" of every SV, in id order.
    static std::vector<std::string> svNames(TQ2::VexObject& object)
    {
        std::vector<std::uint16_t> ids;
        object.getSVs(ids, TQ2::InternalAddress());
        std::vector<std::string> names;
        for (std::uint16_t id : ids)
            names.push_back(std::to_string(id) + " " + object.getSV(id, TQ2::InternalAddress())->getName());
        return names;
    }

    // "svId daName.parameterName[x,y]" of every binding, in the order made.
    static std::vector<std::string> bindings(TQ2::VexObject& object)
    {
        std::vector<std::string> lines;
        for (TQ2::BindingCallback* callback : object.getBindings()) {
            const TQ2::SVBindingInfo& binding = callback->getBinding().getInfo();
            TQ2::DeviceAbstraction* da = object.getDeviceAbstraction(binding.getDAId());
            const std::string parameter = da->getParameter(binding.getParameterId())->getName();
            lines.push_back(std::to_string(binding.getSvId()) + " " + da->getName() + "." + parameter + "["
                + std::to_string(binding.getElement().x) + "," + std::to_string(binding.getElement().y) + "]");
        }
        return lines;
    }

    static TQ2::VexObjectSettings withAttributes(const std::vector<std::pair<std::string, double>>& values)
    {
        TQ2::VexObjectSettings settings;
        for (const auto& value : values)
            settings.setAttributeValue(TQ2::VexString(value.first), TQ2::VexValue(value.second));
        return settings;
    }

    TQ2::Device device;
    TQ2::VD* vd = nullptr;
    std::uint32_t nextObjectId = 100;
};

// A message that begins and ends as expected (the middle is the XML layer's
// wording).
inline void expectMessageBetween(
    const std::string& message, const std::string& start, const std::string& end, const std::string& what = "")
{
    EXPECT_EQ(message.rfind(start, 0), 0u) << what << ": " << message;
    EXPECT_TRUE(message.size() >= end.size() && message.compare(message.size() - end.size(), end.size(), end) == 0)
        << what << ": " << message;
}

// The child at a path of indexes below a member, of the kind expected.
template <typename Member> Member& childAt(const TQ2::StructureMember& parent, std::initializer_list<std::size_t> path)
{
    const TQ2::StructureMember* member = &parent;
    for (std::size_t index : path) {
        if (index >= member->getMembers().size())
            throw std::runtime_error("no child " + std::to_string(index));
        member = member->getMembers()[index].get();
    }
    auto* typed = dynamic_cast<const Member*>(member);
    if (typed == nullptr)
        throw std::runtime_error("child of another kind: " + std::to_string(member->getKind()));
    return const_cast<Member&>(*typed);
}

// The kind codes of a member's children, in order.
inline std::vector<std::uint32_t> childKinds(const TQ2::StructureMember& member)
{
    std::vector<std::uint32_t> kinds;
    for (const auto& child : member.getMembers())
        kinds.push_back(child->getKind());
    return kinds;
}

} // namespace ReaderTest
