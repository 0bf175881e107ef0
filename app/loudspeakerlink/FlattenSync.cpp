#include "FlattenSync.h"

#include <json/json.h>

#include <memory>

namespace Vexlink3 {

std::vector<std::pair<std::string, std::string>> FlattenSync(const std::string& json)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    if (json.size() > maxSyncDocumentSize)
        return pairs;
    // A reader keeps parse state: one per thread.
    thread_local const std::unique_ptr<Json::CharReader> reader = [] {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = true;
        return std::unique_ptr<Json::CharReader>(builder.newCharReader());
    }();
    Json::Value root;
    std::string errors;
    if (!reader->parse(json.data(), json.data() + json.size(), &root, &errors) || !root.isObject())
        return pairs;
    std::string path;
    for (auto first = root.begin(); first != root.end(); ++first) {
        if (!first->isObject())
            continue;
        for (auto second = first->begin(); second != first->end(); ++second) {
            if (!second->isObject())
                continue;
            for (auto third = second->begin(); third != second->end(); ++third) {
                if (!third->isString())
                    continue;
                path.assign("\\\\");
                path.append(first.name()).append("\\").append(second.name()).append("\\SV\\").append(third.name());
                pairs.emplace_back(path, third->asString());
            }
        }
    }
    return pairs;
}

} // namespace Vexlink3
