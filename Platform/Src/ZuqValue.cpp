/*
 * Read-only view into a JSON document parsed with jsoncpp. Each Value holds shared ownership of
 * the whole document plus a pointer to one node, so children from member and element keep the tree
 * alive after the parent Value is gone. A default Value has no node, and every accessor accepts
 * it, answering null, false, 0 or an empty string. A wrong type, missing key or out-of-range index
 * also yields an empty Value, so chains like v["a"][0].asInt() never need checks.
 */
#include "ZuqValue.h"

#include <json/reader.h>
#include <json/value.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <sstream>

namespace Zuq {

Value::Value() : node(nullptr) {}

Value::Value(std::shared_ptr<const Json::Value> document, const Json::Value* node)
    : document(std::move(document)), node(node)
{
}

Value Value::Parse(const std::string& text, std::string* error)
{
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    // Trailing text after the document makes the parse fail instead of being ignored.
    builder["failIfExtra"] = true;
    // Caps nesting depth; deeper input throws, caught below.
    builder["stackLimit"] = 256;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    auto document = std::make_shared<Json::Value>();
    std::string message;
    bool parsed = false;
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), document.get(), &message);
    } catch (const std::exception& e) { // the nesting limit is reported by throwing
        message = e.what();
    }
    // On failure the caller gets an empty Value, and error gets the reader's message or "syntax
    // error" when it gave none.
    if (!parsed) {
        if (error) {
            *error = message.empty() ? "syntax error" : message;
        }
        return Value();
    }
    if (error) {
        error->clear();
    }
    // The const shared pointer is both the owner and the root node.
    std::shared_ptr<const Json::Value> shared = document;
    return Value(shared, shared.get());
}

bool Value::isNull() const
{
    return !node || node->isNull();
}
bool Value::isArray() const
{
    return node && node->type() == Json::arrayValue;
}
bool Value::isObject() const
{
    return node && node->type() == Json::objectValue;
}
bool Value::isString() const
{
    return node && node->type() == Json::stringValue;
}
bool Value::isBool() const
{
    return node && node->type() == Json::booleanValue;
}

// True only for integers that fit int32_t, e.g. 3000000000 is false; reals such as 1.0 are false
// too.
bool Value::isInt() const
{
    if (!node) {
        return false;
    }
    if (node->type() == Json::intValue) {
        Json::Int64 v = node->asInt64();
        return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
    }
    if (node->type() == Json::uintValue) {
        return node->asUInt64() <= static_cast<Json::UInt64>(std::numeric_limits<int32_t>::max());
    }
    return false;
}

uint32_t Value::size() const
{
    if (isArray() || isObject()) {
        return node->size();
    }
    return 0;
}

Value Value::operator[](const char* name) const
{
    // A null name yields an empty Value rather than a crash.
    if (!name) {
        return Value();
    }
    return member(name, name + std::char_traits<char>::length(name));
}

Value Value::operator[](const std::string& name) const
{
    return member(name.data(), name.data() + name.size());
}

Value Value::member(const char* begin, const char* end) const
{
    if (!isObject()) {
        return Value();
    }
    // Looked up by pointer range, so the std::string overload matches keys with embedded zero
    // bytes.
    const Json::Value* found = node->find(begin, end);
    return found ? Value(document, found) : Value();
}

Value Value::element(uint32_t index) const
{
    if (!isArray() || index >= node->size()) {
        return Value();
    }
    // The pointer stays valid because the document is const and held by document.
    return Value(document, &(*node)[static_cast<Json::ArrayIndex>(index)]);
}

namespace {

// The shortest decimal text that reads back as the same double.
std::string decimalText(double value)
{
    // NaN and infinities give an empty string.
    if (!std::isfinite(value)) {
        return "";
    }
    char text[40];
    // Tries 1 to 17 significant digits; 17 always reads back exactly for a double. E.g. 0.1 stops
    // at 1 digit as "0.1".
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) {
            break;
        }
    }
    return text;
}

} // namespace

std::string Value::asString() const
{
    if (!node) {
        return "";
    }
    switch (node->type()) {
    case Json::stringValue: {
        const char* begin = nullptr;
        const char* end = nullptr;
        node->getString(&begin, &end);
        // A null string leaves begin null, giving an empty result.
        return begin ? std::string(begin, end) : std::string();
    }
    case Json::intValue:
        return std::to_string(node->asInt64());
    case Json::uintValue:
        return std::to_string(node->asUInt64());
    case Json::realValue:
        return decimalText(node->asDouble());
    default:
        return "";
    }
}

int32_t Value::asInt() const
{
    // Anything that is not an in-range int, including 1.5 or "7", gives 0.
    return isInt() ? static_cast<int32_t>(node->asInt64()) : 0;
}

bool Value::asBool() const
{
    return isBool() && node->asBool();
}

} // namespace Zuq
