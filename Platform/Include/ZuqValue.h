#ifndef PLATFORM_ZUQVALUE_H
#define PLATFORM_ZUQVALUE_H

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace Json {
class Value;
}

namespace Zuq {

// A read-only view of one value in a parsed JSON document.  Reading never fails:
// a missing member or index, or a value of the wrong type, reads as null, "", 0,
// false and size 0.  A view keeps its document alive, so it may outlive the file.
class Value {
public:
    // The null value.
    Value();

    // Parses JSON text.  On a syntax error the result is null and `error`, when
    // given, says why; it is left empty on success.
    static Value Parse(const std::string& text, std::string* error = nullptr);

    bool isNull() const;
    bool isArray() const;
    bool isObject() const;
    bool isString() const;
    bool isBool() const;
    // An integer that fits in int32.
    bool isInt() const;

    // Elements of an array or members of an object; 0 for anything else.
    uint32_t size() const;

    // A member of an object, or null.
    Value operator[](const char* name) const;
    Value operator[](const std::string& name) const;
    // An element of an array, or null (also for a negative index).
    template <typename T, typename std::enable_if<std::is_integral<T>::value, int>::type = 0>
    Value operator[](T index) const
    {
        if (index < 0 || static_cast<unsigned long long>(index) >= size()) {
            return Value();
        }
        return element(static_cast<uint32_t>(index));
    }

    // The text of a string; the decimal text of a number; "" for anything else.
    std::string asString() const;
    // An integer that fits in int32; 0 for anything else (fractions, strings, too large).
    int32_t asInt() const;
    // true or false; false for anything that is not a boolean.
    bool asBool() const;

private:
    Value(std::shared_ptr<const Json::Value> document, const Json::Value* node);
    Value element(uint32_t index) const;
    Value member(const char* begin, const char* end) const;

    std::shared_ptr<const Json::Value> document;
    const Json::Value* node; // inside document; null for the null value
};

} // namespace Zuq

#endif
