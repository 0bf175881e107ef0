// Text into the design reader with the embedded classes loaded, each device
// read then instantiated on a fresh node: only framework errors and those of
// the XML layer may leave.
#include "DescriptionFiles.h"

#include "objects/Device.h"
#include "objects/Node.h"
#include "readers/CDesignParser.h"
#include "readers/ticpp/Exception.h"
#include "values/TQ2Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Loaded
{
    Loaded()
    {
        ReaderTest::prepareDescriptionReading();
        ReaderTest::loadDescriptions(ReaderTest::DescriptionTexts(QUILLON_DEVICE_XML_DIR), factory, parser, design);
    }
    TQ2::DeviceAbstractionFactory factory;
    TQ2::CPOParser parser;
    TQ2::DeviceDesign design;
};

// Made once before the first input; released, with the registries it
// filled, before the leak check at exit.
Loaded* loaded = nullptr;

void release()
{
    delete loaded;
    ReaderTest::releaseDescriptionReading();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    loaded = new Loaded();
    std::atexit(release);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        TQ2::DeviceDesign design;
        TQ2::CDesignParser(loaded->parser).parseText(std::string(reinterpret_cast<const char*>(data), size), design);
        for (TQ2::DeviceConfig& config : design) {
            TQ2::Device device(1, 1000, 0, "Fuzzed");
            device.setDAFactory(&loaded->factory);
            config.instantiate(device.getNode());
        }
    } catch (const TQ2::TQ2Exception&) {
    } catch (const ticpp::Exception&) { }
    return 0;
}
