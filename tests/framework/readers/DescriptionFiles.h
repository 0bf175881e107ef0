#pragma once

#include "laws/BuiltInControlLaws.h"
#include "laws/ControlLawRegistry.h"
#include "laws/vqmControlLaws.h"
#include "objects/ClassRegistries.h"
#include "objects/DeviceAbstractionFactory.h"
#include "readers/CPOParser.h"
#include "readers/DeviceDescriptions.h"
#include "scripting/ScriptManager.h"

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

// The ".xml" files of a directory, in file-name order, each named by its path.
inline std::vector<TQ2::DescriptionFile> descriptionFiles(const std::string& directory)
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
    std::vector<TQ2::DescriptionFile> files;
    for (const std::string& name : names)
        files.push_back({ name, readText(name) });
    return files;
}

// Their texts alone.
inline std::vector<std::string> descriptionTexts(const std::string& directory)
{
    std::vector<std::string> texts;
    for (TQ2::DescriptionFile& file : descriptionFiles(directory))
        texts.push_back(std::move(file.text));
    return texts;
}

struct DescriptionTexts : TQ2::DeviceDescriptions
{
    explicit DescriptionTexts(const std::string& root)
    {
        abstractions = descriptionFiles(root + "/DeviceAbstractions");
        classes = descriptionFiles(root + "/ProcessingObjects");
        designs = descriptionFiles(root + "/ConfigurationFiles");
    }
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

// Start-up as the application does it.
inline void loadDescriptions(const DescriptionTexts& texts, TQ2::DeviceAbstractionFactory& factory,
    TQ2::CPOParser& parser, TQ2::DeviceDesign& design)
{
    TQ2::loadDeviceDescriptions(texts, factory, parser, design);
}

} // namespace ReaderTest
