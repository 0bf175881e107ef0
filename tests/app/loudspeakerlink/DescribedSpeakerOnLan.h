#pragma once

#include "DescribedLoudspeaker.h"
#include "loudspeakerlink/WaypostInformation.h"

#include "TestLan.h"
#include "entry/CVexlink3DLL.h"
#include "wire/Conversions.h"

#include "objects/Device.h"

#include <gtest/gtest.h>

#include <memory>

namespace QuillonAppTest {

// A simulated loudspeaker of the product ("KWD312"), its tree made from the
// descriptions this process loaded, started on the host with the options.
inline std::unique_ptr<SimSpeaker::SimulatedLoudspeaker> startDescribedSpeaker(Vorp::WaypostInformation& information,
    const QuillonTest::TestLan::Host& host, const std::string& product, const char* guid,
    const Vexlink3::CVexlink3DLL::Options& options)
{
    SimSpeaker::Identity identity;
    identity.classname = "VKT" + product;
    identity.name = "";
    identity.guid = guid;
    const std::unique_ptr<TQ2::Device> model(information.createDevice("", product.c_str()));
    information.removeDevice(model.get());
    auto speaker = std::make_unique<SimSpeaker::SimulatedLoudspeaker>(
        identity, SimSpeaker::TreeOf(*model), SimSpeaker::MetersAt(3));
    host.run([&] { ASSERT_TRUE(speaker->Start(Vexlink3::ParseIPv4(host.address()), 3804, 0xFFFFFF00u, options)); });
    return speaker;
}

} // namespace QuillonAppTest
