// Property-list style values: null, bool, integer, real, text, arrays and
// dictionaries. Reads of the wrong kind give the kind's zero, never throw.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Bool, Integer, Real, String, Vector, Map };

    Value() = default;
    Value(bool v) : v_(v) {}
    Value(int v) : v_(static_cast<std::int64_t>(v)) {}
    Value(std::int64_t v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(float v) : v_(static_cast<double>(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(ValueVector v) : v_(std::move(v)) {}
    Value(ValueMap v) : v_(std::move(v)) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }

    bool asBool() const;
    // A real out of int's range gives the nearest end of it, NaN gives 0.
    int asInt() const;
    double asDouble() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    std::string asString() const;

    // Empty containers when the value is of another kind.
    const ValueVector& asVector() const;
    const ValueMap& asMap() const;
    ValueVector& vector();  // turns the value into an array if it is not one
    ValueMap& map();        // turns the value into a dictionary if it is not one

    // Dictionary lookup; a null value when missing or not a dictionary.
    const Value& operator[](const std::string& key) const;

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, ValueVector, ValueMap> v_;
};

}  // namespace engine
