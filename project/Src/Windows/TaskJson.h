#ifndef SNORVEL_TASKJSON_H
#define SNORVEL_TASKJSON_H

#include <json/value.h>

#include <cstdint>
#include <string>

namespace Tolvane {

// The few JSON reads a task file needs, with the platform reader's null rules: a
// missing file, bad JSON, a missing member or a value of another type reads as
// null, 0, false, "" or size 0, and nothing throws.
namespace TaskJson {

// The file's root value; null when the file cannot be read or parsed.
Json::Value load(const std::string& path);
// From memory, as load() does from a file.
Json::Value parse(const std::string& text);

// Member `key` of an object; null for anything else.
const Json::Value& member(const Json::Value& value, const char* key);
// Element i of an array; null for anything else.
const Json::Value& element(const Json::Value& value, uint32_t index);
// Element count of an array, 0 for anything else.
uint32_t size(const Json::Value& value);

// Numbers are truncated toward zero and clamped to 32 bits; true is 1.
int32_t asInt(const Json::Value& value);
// Booleans as they are; a number is true when not zero.
bool asBool(const Json::Value& value);
// Strings as they are; anything else is "".
std::string asString(const Json::Value& value);

} // namespace TaskJson
} // namespace Tolvane

#endif
