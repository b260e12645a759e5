/*
 * Reads task JSON with jsoncpp and turns every failure into a null value or a zero-like scalar
 * instead of an exception. load() reads a whole file and passes it to parse(). member(), element()
 * and size() walk the tree, returning one shared static null when the path does not exist, and the
 * as* helpers convert leaves with fixed fallbacks.
 */
#include "Windows/TaskJson.h"

#include <json/reader.h>

#include <exception>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

namespace Tolvane {
namespace TaskJson {

namespace {

// A function-local static null lets member() and element() return a reference that outlives the
// call when nothing is found.
const Json::Value& null()
{
    static const Json::Value value;
    return value;
}

} // namespace

Json::Value load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Json::Value();
    }
    // Reads the whole stream in one go; binary mode keeps the bytes as stored.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse(text);
}

Json::Value parse(const std::string& text)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) {
            return Json::Value();
        }
    } catch (const std::exception&) {
        // Nesting beyond the reader's stack limit.
        return Json::Value();
    }
    return root;
}

const Json::Value& member(const Json::Value& value, const char* key)
{
    if (!value.isObject()) {
        return null();
    }
    // find() takes the key with its length, so key must be NUL-terminated. It yields a pointer,
    // which is null when the member is absent.
    const Json::Value* found = value.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : null();
}

const Json::Value& element(const Json::Value& value, uint32_t index)
{
    if (!value.isArray() || index >= value.size()) {
        return null();
    }
    return value[static_cast<Json::ArrayIndex>(index)];
}

uint32_t size(const Json::Value& value)
{
    return value.isArray() ? static_cast<uint32_t>(value.size()) : 0;
}

int32_t asInt(const Json::Value& value)
{
    const double low = std::numeric_limits<int32_t>::min();
    const double high = std::numeric_limits<int32_t>::max();
    if (value.isInt()) {
        return value.asInt();
    }
    // An int64 that failed isInt() lies outside 32 bits, so only its sign matters. Likewise, a
    // uint64 that is not an int64 is above every int64.
    if (value.isInt64()) {
        return value.asInt64() < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    }
    if (value.isUInt64()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value.isDouble()) {
        double d = value.asDouble();
        if (!(d == d)) {
            return 0;
        }
        // Clamped before the cast, which truncates toward zero: 3.9 gives 3, -3.9 gives -3 and 3e9
        // gives 2147483647.
        return d <= low    ? std::numeric_limits<int32_t>::min()
               : d >= high ? std::numeric_limits<int32_t>::max()
                           : static_cast<int32_t>(d);
    }
    if (value.isBool()) {
        return value.asBool() ? 1 : 0;
    }
    return 0;
}

bool asBool(const Json::Value& value)
{
    if (value.isBool()) {
        return value.asBool();
    }
    if (value.isNumeric()) {
        return value.asDouble() != 0.0;
    }
    return false;
}

std::string asString(const Json::Value& value)
{
    return value.isString() ? value.asString() : std::string();
}

} // namespace TaskJson
} // namespace Tolvane
