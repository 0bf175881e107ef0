/*
 * Turns a framework device into the plain folders and texts a simulated loudspeaker serves, and
 * makes up the readings that change while it runs. DescribedTree creates a device from the
 * embedded descriptions and hands it to TreeOf, which copies the names and texts out, so the
 * device can go afterwards. LanBusSource and MetersAt keep no state: their results depend on their
 * argument alone.
 */
#include "DescribedLoudspeaker.h"

#include "loudspeakerlink/DeviceFactory.h"
#include "loudspeakerlink/WaypostInformation.h"

#include "laws/ControlLawStringFormat.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/VD.h"
#include "statevariables/SVBase.h"
#include "values/GlobalAddress.h"
#include "wire/Conversions.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace SimSpeaker {

const char* const MeterFolder = "Output Meters";
// A level and its clip flag alternate in the order MetersAt fills them; values and names are
// paired by index, so both must change together.
const char* const MeterNames[8]
    = { "XLR_In1", "XLR_In1_Clip", "XLR_In2", "XLR_In2_Clip", "RCA_In", "RCA_In_Clip", "Amp_Out", "Amp_Out_Clip" };

const char* const LanBusInputPaths[3]
    = { "/Node/Back Panel/LanBusXLR1", "/Node/Back Panel/LanBusXLR2", "/Node/Back Panel/LanBusRCA" };

namespace {

// As the application shows and sends values: precision 6, the law's own
// format with its units, trailing zeros dropped.
const TQ2::ControlLawStringFormat valueFormat(6, 0x30001);

// The input gain knobs on the back: the descriptions start them at the
// bottom, where a loudspeaker would pass none of the signal its input meters
// show; this one's stand a little below unity.
const char* const inputGainKnobs[] = { "XLR1InputGain", "XLR2RCAInputGain", "XLRInputGains" };
const char* const inputGainKnobPosition = "-6dB";

} // namespace

ModelledTree DescribedTree(const std::string& classname)
{
    std::string product = classname;
    // VKTKWD312 becomes KWD312; a name without this prefix is looked up as given.
    if (product.compare(0, 6, "VKTKWD") == 0)
        product.replace(0, 6, "KWD");
    Vorp::DeviceFactory factory;
    Vorp::WaypostInformation information(&factory);
    information.loadDeviceDescriptions();
    const std::unique_ptr<TQ2::Device> device(information.createDevice("", product));
    information.removeDevice(device.get());
    return TreeOf(*device);
}

ModelledTree TreeOf(TQ2::Device& device)
{
    ModelledTree tree;
    TQ2::Node& node = device.getNode();
    // Without VD 0 the tree stays empty, which main reports as a model without a description.
    if (!node.hasVD(0, TQ2::internalRequester))
        return tree;
    TQ2::VD* vd = node.getVD(0, TQ2::internalRequester);
    std::vector<std::uint32_t> objects;
    vd->getChildren(objects, TQ2::internalRequester);
    for (std::uint32_t id : objects) {
        TQ2::VexObject* object = vd->getChild(id, TQ2::internalRequester);
        ModelledFolder folder;
        folder.name = object->getName();
        std::vector<std::uint16_t> variables;
        object->getSVs(variables, TQ2::internalRequester);
        for (std::uint16_t svId : variables) {
            const TQ2::SVBase* sv = object->getSV(svId, TQ2::internalRequester);
            const std::string name = sv->getName();
            const bool knob = folder.name == "Back Panel"
                && std::find(std::begin(inputGainKnobs), std::end(inputGainKnobs), name) != std::end(inputGainKnobs);
            folder.parameters.emplace_back(
                name, knob ? inputGainKnobPosition : sv->getText(TQ2::internalRequester, valueFormat, true));
        }
        // An object without state variables leaves no folder.
        if (!folder.parameters.empty())
            tree.push_back(std::move(folder));
    }
    return tree;
}

std::string LanBusSource(const std::string& announcement)
{
    const std::size_t colon = announcement.find(':');
    // In "wm16:3" the colon is at 4, so the model is "16" and the bus "3". A colon right after
    // "wm" gives an empty model, and a second colon fails the digit check; both are refused below.
    if (announcement.compare(0, 2, "wm") != 0 || colon == std::string::npos || colon + 1 == announcement.size())
        return std::string();
    const std::string model = announcement.substr(2, colon - 2);
    const std::string bus = announcement.substr(colon + 1);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (model.empty() || !std::all_of(model.begin(), model.end(), isDigit)
        || !std::all_of(bus.begin(), bus.end(), isDigit))
        return std::string();
    return "Wm" + model + ":" + bus;
}

std::vector<std::string> MetersAt(std::uint64_t tick)
{
    std::vector<std::string> values;
    for (int input = 0; input < 4; ++input) {
        // A tick adds 0.2 radians, so a cycle takes about 31 ticks. Input 0 reads -20 at tick 0;
        // at tick 7 its sine is about 0.985, the level rounds to -0.3 and the clip flag is 1.
        const double phase = static_cast<double>(tick) * 0.2 + input * 1.3;
        const double level = -20.0 + 20.0 * std::sin(phase);
        values.push_back(Vexlink3::ToString(std::round(level * 10.0) / 10.0));
        values.push_back(level > -0.5 ? "1" : "0");
    }
    return values;
}

} // namespace SimSpeaker
