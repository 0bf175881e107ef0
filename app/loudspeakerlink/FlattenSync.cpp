/*
 * Parses a JSON document and walks three object levels down, turning each string found there into
 * one path and value pair. The common start of the paths is built once for each second-level
 * object and reused for its leaves. Every refusal ends in the same empty vector, so a caller
 * cannot tell a bad document from one without strings.
 */
#include "FlattenSync.h"

#include <json/json.h>

#include <memory>

namespace Vexlink3 {

namespace {

// Appends from pointer to end, so no temporary string is made and a name holding a zero byte stays
// whole. The iterator must stand on a member of an object.
std::string& appendName(std::string& path, const Json::ValueIteratorBase& member)
{
    const char* end = nullptr;
    const char* name = member.memberName(&end);
    return path.append(name, end);
}

} // namespace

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
    // Names and values are read in place and each path is built once, in
    // its pair: the parse is most of the cost, and the walk should add little.
    std::size_t leaves = 0;
    for (const Json::Value& folder : root)
        if (folder.isObject())
            for (const Json::Value& object : folder)
                leaves += object.isObject() ? object.size() : 0;
    // An upper bound: members that are not strings are counted too and skipped below, but the
    // vector never has to grow.
    pairs.reserve(leaves);
    std::string prefix;
    for (auto first = root.begin(); first != root.end(); ++first) {
        if (!first->isObject())
            continue;
        for (auto second = first->begin(); second != first->end(); ++second) {
            if (!second->isObject())
                continue;
            // Assigning starts the prefix afresh and can reuse the storage of earlier rounds.
            prefix.assign("\\\\");
            appendName(prefix, first).append("\\");
            appendName(prefix, second).append("\\SV\\");
            for (auto third = second->begin(); third != second->end(); ++third) {
                const char* begin = nullptr;
                const char* end = nullptr;
                if (!third->isString() || !third->getString(&begin, &end))
                    continue;
                const char* nameEnd = nullptr;
                const char* name = third.memberName(&nameEnd);
                auto& pair = pairs.emplace_back();
                pair.first.reserve(prefix.size() + static_cast<std::size_t>(nameEnd - name));
                pair.first.append(prefix).append(name, nameEnd);
                pair.second.assign(begin, end);
            }
        }
    }
    return pairs;
}

} // namespace Vexlink3
