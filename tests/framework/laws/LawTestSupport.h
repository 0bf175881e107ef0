/*
 * Fills the global law registry before a test and empties it afterwards, and turns the untyped
 * laws in it back into typed ones. A test can fetch a law by name and value type, or list the
 * registered ids and hand each law to visitLaw. A law obtained this way is gone once the registry
 * is emptied, at TearDown at the latest.
 */
#pragma once

#include "laws/BuiltInControlLaws.h"
#include "laws/ControlLaw.h"
#include "laws/ControlLawRegistry.h"
#include "laws/vqmControlLaws.h"

#include <gtest/gtest.h>

// The built-in and vqm catalogues, registered for each test and deleted after.
class RegisteredLaws : public testing::Test
{
public:
    void SetUp() override
    {
        TQ2::registerBuiltInControlLaws();
        TQ2::registerVqmControlLaws();
    }
    void TearDown() override { TQ2::deleteControlLaws(); }

    template <typename T> static TQ2::ControlLaw<T>& law(const char* name)
    {
        // An unknown name already fails in the lookup with BadSVTypeException. A null here means
        // that the name's law has another value type, or that its id holds no law.
        auto* typed = dynamic_cast<TQ2::ControlLaw<T>*>(TQ2::getControlLawByName(name));
        if (typed == nullptr)
            throw std::runtime_error(std::string("no law of that type: ") + name);
        return *typed;
    }
};

// The format a state-variable proxy passes: the law's own decides.
inline TQ2::ControlLawStringFormat lawFormat()
{
    // Flag 0x10000 gives the law's own format the choice, 0x20000 shows units and 1 strips zeros,
    // so the 6 is not the precision that gets printed.
    return TQ2::ControlLawStringFormat(6, 0x30001);
}

// Calls f with the law as the ControlLaw<T> of its value type.
template <typename F> void visitLaw(TQ2::ControlLawBase& base, F&& f)
{
    using namespace TQ2;
    // All branches are compiled, so f must accept all sixteen value types, even for laws it will
    // not meet. The reference casts throw std::bad_cast when a law's type code disagrees with its
    // class. A code without a case returns without calling f.
    switch (static_cast<VexValueType>(base.getType())) {
    case VexValueType::Byte:
        f(dynamic_cast<ControlLaw<signed char>&>(base));
        break;
    case VexValueType::UByte:
        f(dynamic_cast<ControlLaw<unsigned char>&>(base));
        break;
    case VexValueType::Word:
        f(dynamic_cast<ControlLaw<short>&>(base));
        break;
    case VexValueType::UWord:
        f(dynamic_cast<ControlLaw<unsigned short>&>(base));
        break;
    case VexValueType::Long:
        f(dynamic_cast<ControlLaw<int>&>(base));
        break;
    case VexValueType::ULong:
        f(dynamic_cast<ControlLaw<unsigned int>&>(base));
        break;
    case VexValueType::Float32:
        f(dynamic_cast<ControlLaw<float>&>(base));
        break;
    case VexValueType::Float64:
        f(dynamic_cast<ControlLaw<double>&>(base));
        break;
    case VexValueType::Block:
        f(dynamic_cast<ControlLaw<VexBlock>&>(base));
        break;
    case VexValueType::String:
        f(dynamic_cast<ControlLaw<VexString>&>(base));
        break;
    case VexValueType::Long64:
        f(dynamic_cast<ControlLaw<long long>&>(base));
        break;
    case VexValueType::ULong64:
        f(dynamic_cast<ControlLaw<unsigned long long>&>(base));
        break;
    case VexValueType::BigBlock:
        f(dynamic_cast<ControlLaw<VexBigBlock>&>(base));
        break;
    case VexValueType::Units:
        f(dynamic_cast<ControlLaw<VexUnits>&>(base));
        break;
    case VexValueType::Percent:
        f(dynamic_cast<ControlLaw<VexPercent>&>(base));
        break;
    case VexValueType::Error:
        f(dynamic_cast<ControlLaw<VexError>&>(base));
        break;
    }
}

// Every registered id, ascending.
inline std::vector<std::uint16_t> registeredIds()
{
    std::vector<std::uint16_t> ids;
    // The counter is wider than an id: a 16-bit one would wrap from 65535 to 0 and the loop would
    // not end.
    for (unsigned id = 0; id < 65536; ++id)
        if (TQ2::hasControlLaw(static_cast<std::uint16_t>(id)))
            ids.push_back(static_cast<std::uint16_t>(id));
    return ids;
}
