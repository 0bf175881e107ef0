#pragma once

#include "definitions/VexObjectStructureBase.h"
#include "values/Exceptions.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace FrameworkTest {

// A class structure in code: a name lookup over a fixed table, and building
// steps (SVs, attributes, children made by the test) run in order by
// instantiate; the stream operations are not used by these tests and refuse.
class FakeStructure : public TQ2::VexObjectStructureBase
{
public:
    // Every copy counts here, so a test sees the object kept its own.
    explicit FakeStructure(std::shared_ptr<int> copies = std::make_shared<int>(0))
        : m_copies(std::move(copies))
    { }

    TQ2::VexObjectStructureBase* cloneInterface() const override
    {
        ++*m_copies;
        return new FakeStructure(*this);
    }
    void instantiate(TQ2::VexObject* object, TQ2::DeviceAbstractionFactory*, const TQ2::LocalObjectAddress&,
        TQ2::VexObjectSettings*, std::map<TQ2::LocalDAAddress, TQ2::DeviceAbstraction*>*) override
    {
        bindTo(object);
        for (const auto& step : steps)
            step(*object);
    }
    void getSvName(std::uint16_t svId, TQ2::VexString& out) override
    {
        for (const auto& [name, id] : names)
            if (id == svId && nameLookup)
                out = name;
    }
    std::uint16_t getSvIdByName(const TQ2::VexString& name) override
    {
        const auto it = names.find(name);
        if (!nameLookup || it == names.end())
            throw TQ2::BadSVException(name);
        return it->second;
    }
    bool hasSvName(const TQ2::VexString& name) override { return nameLookup && names.count(name) != 0; }
    void writeSv(TQ2::VexStream&, TQ2::SVBase*) override { refuse(); }
    TQ2::SVBase* readSv(TQ2::VexStream&) override { refuse(); }
    void writeAttribute(TQ2::VexStream&, TQ2::AttributeBase*) override { refuse(); }
    TQ2::AttributeBase* readAttribute(TQ2::VexStream&) override { refuse(); }
    void writeStructure(TQ2::VexStream&) override { refuse(); }
    void readStructure(TQ2::VexStream&, TQ2::VexObject* object) override { bindTo(object); }

    std::map<TQ2::VexString, std::uint16_t> names;
    std::vector<std::function<void(TQ2::VexObject&)>> steps;
    bool nameLookup = true;
    std::shared_ptr<int> copies() const { return m_copies; }

private:
    [[noreturn]] static void refuse() { throw TQ2::TQ2Exception("not used by the fake structure"); }

    std::shared_ptr<int> m_copies;
};

} // namespace FrameworkTest
