/*
 * Translates between JSON-RPC objects and caret lines. Incoming text is parsed by HandleJSON,
 * walked by Process, turned into a line by ToLine and handed to the protocol's HandleLine; the
 * request id is left in the message info, where ToJSON picks it up for outgoing lines. The
 * converter keeps no state between documents.
 */
#include "jsonmode/JSONRPCConverter.h"

#include "jsonmode/JSONText.h"
#include "wire/Conversions.h"
#include "wire/MachineParser.h"

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include <cstring>

namespace Vexlink3 {

namespace {

// Made before and gone after any library object (see the owner's parser).
const Json::Value NullValue;

// Empty indentation keeps the output on one line, as the error answer is ended by a single
// newline.
std::string Compact(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

// Elements of an array in order, or an object's member values by name.
void AppendElements(const Json::Value& value, std::string& line, bool firstWithReplyMark)
{
    // The mark applies to the first element alone: a result of ["Get","x"] gives @Get^x, while
    // params of ["x","y"] give ^x^y after the method. A scalar adds nothing.
    bool first = true;
    auto append = [&](const Json::Value& element) {
        line += (first && firstWithReplyMark) ? '@' : '^';
        AppendJSONText(element, line);
        first = false;
    };
    if (value.isArray()) {
        for (const Json::Value& element : value)
            append(element);
    } else if (value.isObject()) {
        // Member values in name order (the object keeps its members sorted).
        for (const Json::Value& element : value)
            append(element);
    }
}

// Returns null for an absent member, which keeps absent apart from present but null, and does not
// insert the member as a non-const lookup would.
const Json::Value* Member(const Json::Value& object, const char* name)
{
    return object.find(name, name + std::strlen(name));
}

} // namespace

// Tests error, then method, then result, so the first one present decides. An error with message
// Bad and code 5 becomes @Error^Bad^5; an absent message or code is left out.
std::string JSONRPCConverter::ToLine(const Json::Value& object, IJSONMessageInfo& info)
{
    const Json::Value* id = Member(object, "id");
    std::string line;
    if (const Json::Value* error = Member(object, "error")) {
        line = "@Error";
        const std::string message = JSONText((*error)["message"]);
        if (!message.empty())
            line += "^" + message;
        const std::string code = JSONText((*error)["code"]);
        if (!code.empty())
            line += "^" + code;
    } else if (const Json::Value* method = Member(object, "method")) {
        // A null method gives an empty line, yet the id is still recorded below.
        if (!method->isNull()) {
            AppendJSONText(*method, line);
            const Json::Value* params = Member(object, "params");
            if (params != nullptr)
                AppendElements(*params, line, false);
        }
    } else if (const Json::Value* result = Member(object, "result")) {
        AppendElements(*result, line, true);
    } else {
        // Leaves before SetId, so an object with none of the three members does not disturb the id
        // already stored.
        return line;
    }
    // A missing id is passed as null, which clears the one left by the previous object of a batch.
    info.SetId(id != nullptr ? *id : NullValue);
    return line;
}

void JSONRPCConverter::Process(ConnectionHandle connection, const Json::Value& value, IJSONMessageInfo& info)
{
    if (value.isArray()) {
        for (const Json::Value& element : value)
            Process(connection, element, info);
    } else if (value.isObject()) {
        // An object with a jsonrpc member is a message, so its members are not searched for
        // further messages.
        if (Member(value, "jsonrpc") != nullptr) {
            // ToLine stores the id before the line is handled, so a reply sent during HandleLine
            // can find it.
            const std::string line = ToLine(value, info);
            if (!line.empty())
                m_protocol.HandleLine(connection, m_arrivedOverTcp, line);
            return;
        }
        // A container: its member values in name order.
        for (const Json::Value& member : value)
            Process(connection, member, info);
    }
}

void JSONRPCConverter::HandleJSON(ConnectionHandle connection, const std::string& text, IJSONMessageInfo& info)
{
    Json::Reader reader(Json::Features::strictMode());
    Json::Value root;
    if (reader.parse(text, root, false)) {
        Process(connection, root, info);
        return;
    }
    const std::vector<Json::Reader::StructuredError> errors = reader.getStructuredErrors();
    if (errors.empty() || m_library == nullptr)
        return;
    Json::Value answer(Json::objectValue);
    answer["jsonrpc"] = "2.0";
    answer["error"]["code"] = -32700;
    answer["error"]["message"] = errors.front().message;
    // The parse may have failed after the id was read, in which case the answer carries it;
    // otherwise the id is null.
    answer["id"] = root.isObject() ? root["id"] : Json::Value();
    const std::string written = Compact(answer) + "\n";
    m_library->Send(connection, TextBytes(written));
}

// A line with tokens Get, x and y becomes method Get with params ["x","y"]. A line without tokens
// is returned unchanged, and a single token gives null params.
std::string JSONRPCConverter::ToJSON(const std::string& line, const IJSONMessageInfo& info)
{
    std::vector<std::string> tokens;
    MachineParser().Parse(line, tokens);
    if (tokens.empty())
        return line;
    Json::Value object(Json::objectValue);
    object["jsonrpc"] = "2.0";
    object["method"] = tokens.front();
    if (tokens.size() > 1) {
        Json::Value params(Json::arrayValue);
        for (std::size_t i = 1; i < tokens.size(); ++i)
            params.append(tokens[i]);
        object["params"] = params;
    } else {
        object["params"] = Json::Value();
    }
    const std::string id = info.GetId();
    object["id"] = id.empty() ? Json::Value() : Json::Value(id);
    return Compact(object);
}

} // namespace Vexlink3
