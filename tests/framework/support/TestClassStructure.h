#pragma once

#include "FakeSVDefinition.h"

#include "definitions/VexObjectStructure.h"
#include "objects/Attribute.h"
#include "objects/VexObject.h"
#include "objects/VexObjectSettings.h"
#include "statevariables/SV.h"
#include "values/VexStream.h"

#include <functional>
#include <memory>
#include <vector>

namespace FrameworkTest {

// A class structure written in code: instantiate runs the building steps in
// order, and the structure's own record is a tag number, so a test sees a
// structure came back from a stream. SVs are SV<short> of one definition
// whose owner is the object the structure builds or reads (range -1000 to
// 1000); their record is the SV id and the value.
class TestClassStructure : public TQ2::VexObjectStructure
{
public:
    using Step = std::function<void(TQ2::VexObject&, TestClassStructure&, const TQ2::VexObjectSettings&)>;

    explicit TestClassStructure(std::uint32_t tag = 0)
        : tag(tag)
    {
        m_definition.min = -1000;
        m_definition.max = 1000;
    }

    TQ2::VexObjectStructure* clone() const override
    {
        auto* copy = new TestClassStructure(tag);
        copy->steps = steps;
        copy->m_definition.flags = m_definition.flags;
        for (const auto& [name, value] : getPropertyMap())
            copy->StructureMember::setProperty(name, value);
        return copy;
    }
    TQ2::VexObjectStructureBase* cloneInterface() const override { return clone(); }

    void instantiate(TQ2::VexObject* object, TQ2::DeviceAbstractionFactory*, const TQ2::LocalObjectAddress&,
        TQ2::VexObjectSettings* settings, std::map<TQ2::LocalDAAddress, TQ2::DeviceAbstraction*>*) override
    {
        bindTo(object);
        m_definition.owner = object;
        for (const Step& step : steps)
            step(*object, *this, *settings);
    }

    // An SV of this class, with the settings' value by id when they hold one.
    TQ2::SVBase* makeSv(std::uint16_t svId, const TQ2::VexString& name, const TQ2::VexObjectSettings& settings)
    {
        auto* sv = new TQ2::SV<short>(m_definition, svId);
        sv->setName(name);
        TQ2::VexValue value;
        if (settings.getSvValue(svId, value))
            sv->setVexValue(value, TQ2::internalRequester, false);
        return sv;
    }
    FakeDefinition<short>& svDefinition() { return m_definition; }

    void getSvName(std::uint16_t, TQ2::VexString&) override { }
    std::uint16_t getSvIdByName(const TQ2::VexString& name) override { throw TQ2::BadSVException(name); }
    bool hasSvName(const TQ2::VexString&) override { return false; }

    void writeStructure(TQ2::VexStream& stream) override { stream.writeULong(tag); }
    void readStructure(TQ2::VexStream& stream, TQ2::VexObject* object) override
    {
        bindTo(object);
        m_definition.owner = object;
        tag = stream.readULong();
    }
    void writeSv(TQ2::VexStream& stream, TQ2::SVBase* sv) override
    {
        stream.writeULong(0);
        stream.writeUWord(sv->getId());
        sv->getVexValue(TQ2::internalRequester, false).write(stream);
    }
    TQ2::SVBase* readSv(TQ2::VexStream& stream) override
    {
        stream.readULong();
        const std::uint16_t svId = stream.readUWord();
        TQ2::VexValue value;
        value.read(stream);
        auto* sv = new TQ2::SV<short>(m_definition, svId);
        sv->setVexValue(value, TQ2::internalRequester, false);
        return sv;
    }
    void writeAttribute(TQ2::VexStream& stream, TQ2::AttributeBase* attribute) override
    {
        TQ2::writeAttributeRecord(stream, *attribute);
    }
    TQ2::AttributeBase* readAttribute(TQ2::VexStream& stream) override { return TQ2::readAttributeRecord(stream); }
    TQ2::DefinitionBase* findDefinition(std::uint32_t) override { return nullptr; }

    std::uint32_t tag;
    std::vector<Step> steps;

private:
    FakeDefinition<short> m_definition;
};

} // namespace FrameworkTest
