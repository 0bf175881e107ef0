/*
 * Feeds description texts through three kinds of parser, which fill the factory, class parser and
 * design list passed in by the caller. The first failure stops the load, and nothing registered
 * before it is taken back.
 */
#include "readers/DeviceDescriptions.h"

#include "definitions/DA_TarvikParamInterface.h"
#include "definitions/DA_TarvikSensorInterface.h"
#include "objects/DeviceAbstractionFactory.h"
#include "readers/CDesignParser.h"
#include "readers/CPOClassInfo.h"
#include "readers/CPOParser.h"
#include "readers/DAParser.h"
#include "readers/ticpp/Exception.h"
#include "statevariables/RecallTable.h"
#include "values/TQ2Exception.h"

namespace TQ2 {

namespace {

// Runs read on one file; its failure names the file.
template <typename Read> void readFile(const DescriptionFile& file, Read read)
{
    // Both handled types leave as TQ2Exception, with the source appended in the first case and put
    // in front in the second. Exceptions of other types pass through without the file's name.
    try {
        read(file.text);
    } catch (TQ2Exception& failure) {
        failure.appendMessage("Device description " + file.source);
        throw;
    } catch (const ticpp::Exception& failure) {
        throw TQ2Exception("Device description " + file.source + ": " + failure.what());
    }
}

} // namespace

void loadDeviceDescriptions(
    const DeviceDescriptions& files, DeviceAbstractionFactory& factory, CPOParser& parser, DeviceDesign& design)
{
    DAParser daParser;
    for (const DescriptionFile& file : files.abstractions)
        readFile(file, [&](const std::string& text) { factory.registerInterface(daParser.parseText(text)); });
    factory.registerInterface(new DA_TarvikSensorInterface());
    factory.registerInterface(new DA_TarvikParamInterface());
    // One info serves all class files, so it is carried from each file to the next.
    CPOClassInfo info;
    for (const DescriptionFile& file : files.classes)
        readFile(file, [&](const std::string& text) { parser.parseText(info, text); });
    for (const DescriptionFile& file : files.designs)
        readFile(file, [&](const std::string& text) {
            // Created per file, so no design sees the recalls of the one before it, while the
            // design list keeps growing.
            RecallTable recalls;
            CDesignParser(parser).parseText(text, design, recalls);
        });
}

} // namespace TQ2
