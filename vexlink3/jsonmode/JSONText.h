#pragma once

#include <json/value.h>

#include <string>

namespace Vexlink3 {

// The text form of a JSON value: a string as it is, integers in decimal, reals
// in general notation with 17 significant figures (classic locale), booleans
// as "true"/"false", null empty. Arrays and objects raise Json::LogicError.
std::string JSONText(const Json::Value& value);
void AppendJSONText(const Json::Value& value, std::string& text);

} // namespace Vexlink3
