#pragma once

#include "../loudspeakerlink/LoudspeakerFixture.h"

#include "equaliser/EqModel.h"
#include "loudspeakerlink/SVLookup.h"

namespace QuillonAppTest {

// An equaliser of the given kind bound to an offline loudspeaker's
// parametric equaliser.
template <int kind> class BoundEqualiser : public LoudspeakerFixture
{
protected:
    BoundEqualiser()
        : device(createDevice("KWD312"))
    {
        model.bindToDevice(&lookup);
        lookup.setDevice(device, false);
    }

    TQ2::SVBase& peq(const char* name) { return sv(device, "Peq", name); }

    TQ2::Device* device;
    Vorp::EqModel model { kind, nullptr };
    Vorp::SVLookup lookup;
};

} // namespace QuillonAppTest
