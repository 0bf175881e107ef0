#pragma once

#include "FakeSVDefinition.h"
#include "ValueSamples.h"
#include "objects/VexObject.h"
#include "statevariables/DefaultControlLaws.h"
#include "statevariables/SV.h"
#include "values/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// An owner that answers rights, the enable check and validation from its
// fields and logs every hook call.
class RecordingOwner : public TQ2::VexObject
{
public:
    RecordingOwner()
        : TQ2::VexObject(7, 100, "Owner")
    { }

    bool hasSvRights(const TQ2::GlobalAddress&, std::uint16_t, std::uint32_t mask) override
    {
        log.push_back("rights " + std::to_string(mask));
        return mask == TQ2::SVBase::readRight ? mayRead : mayWrite;
    }
    bool isEnableCheckOn() const override { return enableCheck; }
    void validateSVChange(TQ2::SVBase*, TQ2::VexValue& candidate, const TQ2::GlobalAddress&) override
    {
        log.push_back("validate " + candidate.toString());
        if (replacement)
            candidate = *replacement;
    }
    void onSVChange(TQ2::SVBase*, bool changed, const TQ2::GlobalAddress&) override
    {
        log.push_back(std::string("change ") + (changed ? "true" : "false"));
    }
    void onSVAttributeChange(TQ2::SVBase*, std::uint16_t attribute, const TQ2::GlobalAddress&) override
    {
        log.push_back("attribute " + std::to_string(attribute));
    }
    void onSVRead(std::uint16_t svId, TQ2::SVBase*) override { log.push_back("read " + std::to_string(svId)); }
    void adjustSvFlags(TQ2::SVBase*, std::uint32_t& flags) override { flags |= extraFlags; }

    // The log without the rights questions.
    std::vector<std::string> events() const
    {
        std::vector<std::string> out;
        for (const auto& entry : log)
            if (entry.rfind("rights", 0) != 0)
                out.push_back(entry);
        return out;
    }

    bool mayRead = true;
    bool mayWrite = true;
    bool enableCheck = true;
    std::uint32_t extraFlags = 0;
    std::optional<TQ2::VexValue> replacement;
    std::vector<std::string> log;
};

// A law and a fake definition over the samples of T: the range runs from the
// first sample to the last, the default is the second; the recording owner.
template <typename T> struct SampleDefinition
{
    SampleDefinition()
        : samples(Samples<T>::values())
        , law(TQ2::unitsNone, samples[0], samples[3])
        , definition(&law)
    {
        definition.owner = &owner;
        definition.min = samples[0];
        definition.max = samples[3];
        definition.defaultValue = samples[1];
    }

    std::vector<T> samples;
    TQ2::ControlLaw<T> law;
    FakeDefinition<T> definition;
    RecordingOwner owner;
};
