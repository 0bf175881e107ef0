#pragma once

#include "definitions/DA_TarvikParamInterface.h"
#include "definitions/DA_TarvikSensorInterface.h"
#include "laws/BuiltInControlLaws.h"
#include "laws/ControlLawRegistry.h"
#include "laws/vqmControlLaws.h"
#include "objects/ClassRegistries.h"
#include "objects/DeviceAbstractionFactory.h"
#include "readers/CDesignParser.h"
#include "readers/CPOClassInfo.h"
#include "readers/CPOParser.h"
#include "readers/DAParser.h"
#include "scripting/ScriptManager.h"
#include "statevariables/RecallTable.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ReaderTest {

// The whole file, bytes as they are.
inline std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The texts of the ".xml" files of a directory, in file-name order.
inline std::vector<std::string> descriptionTexts(const std::string& directory)
{
    std::vector<std::string> names;
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr)
        throw std::runtime_error("cannot list " + directory);
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0)
            names.push_back(directory + "/" + name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    std::vector<std::string> texts;
    for (const std::string& name : names)
        texts.push_back(readText(name));
    return texts;
}

struct DescriptionTexts
{
    explicit DescriptionTexts(const std::string& root)
        : abstractions(descriptionTexts(root + "/DeviceAbstractions"))
        , classes(descriptionTexts(root + "/ProcessingObjects"))
        , designs(descriptionTexts(root + "/ConfigurationFiles"))
    { }
    std::vector<std::string> abstractions;
    std::vector<std::string> classes;
    std::vector<std::string> designs;
};

// The laws the classes name and the script host their expressions need.
inline void prepareDescriptionReading()
{
    TQ2::registerBuiltInControlLaws();
    TQ2::registerVqmControlLaws();
    TQ2::ScriptManager::getInstance().replaceGlobalScript({});
    TQ2::ScriptManager::getInstance().initialise();
}

// Empties the class registries and the law registry again.
inline void releaseDescriptionReading()
{
    TQ2::clearProcessingObjectClasses();
    TQ2::clearVDClasses();
    TQ2::deleteControlLaws();
}

// Start-up as the application does it: the device abstractions, then the two
// built-in types, then the classes through one parser and class record, then
// the designs over that parser into one design, each with a recall table
// that is dropped.
inline void loadDescriptions(const DescriptionTexts& texts, TQ2::DeviceAbstractionFactory& factory,
    TQ2::CPOParser& parser, TQ2::DeviceDesign& design)
{
    TQ2::DAParser daParser;
    for (const std::string& text : texts.abstractions)
        factory.registerInterface(daParser.parseText(text));
    factory.registerInterface(new TQ2::DA_TarvikSensorInterface());
    factory.registerInterface(new TQ2::DA_TarvikParamInterface());
    TQ2::CPOClassInfo info;
    for (const std::string& text : texts.classes)
        parser.parseText(info, text);
    for (const std::string& text : texts.designs) {
        TQ2::RecallTable recalls;
        TQ2::CDesignParser(parser).parseText(text, design, recalls);
    }
}

} // namespace ReaderTest
