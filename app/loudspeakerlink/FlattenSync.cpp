#include "FlattenSync.h"

#include <json/json.h>

#include <memory>
#include <string_view>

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
    // The protocol quotes a field holding quotes, and the document may
    // arrive with those quotes kept; no object starts with one.
    std::string_view text(json);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    Json::Value root;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors) || !root.isObject())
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
