#pragma once

#include "readers/DeviceConfig.h"

#include <string>
#include <vector>

namespace TQ2 {

class CPOParser;
class DeviceAbstractionFactory;

// One device-description file: where it came from, for messages, and its text.
struct DescriptionFile
{
    std::string source;
    std::string text;
};

// The three kinds of files a loudspeaker family is described by.
struct DeviceDescriptions
{
    std::vector<DescriptionFile> abstractions;
    std::vector<DescriptionFile> classes;
    std::vector<DescriptionFile> designs;
};

// Reads the descriptions in the one order they depend on: every device
// abstraction into the factory, then the two built-in interfaces the classes
// name ("KtSensorControl", "KtParamControl"), then the classes through the
// one parser, then each design over that parser into the design list, with a
// recall table that is dropped. A file that fails is reported as a
// TQ2Exception naming its source ("Device description <source>").
void loadDeviceDescriptions(
    const DeviceDescriptions& files, DeviceAbstractionFactory& factory, CPOParser& parser, DeviceDesign& design);

} // namespace TQ2
