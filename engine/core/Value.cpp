/*
 * Converts a variant between kinds on reading. The kind is the variant's index, so the Type enum
 * and the variant's alternatives must stay in the same order. Const reads leave the value as it is
 * and fall back to zero, empty text or the shared empty constants, while vector() and map()
 * replace a value of another kind.
 */
#include "engine/core/Value.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {
// The reading methods return references, so their fallbacks must be objects that outlive the call.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const Value kNull;
}  // namespace

bool Value::asBool() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_);
        case Type::Integer: return std::get<std::int64_t>(v_) != 0;
        case Type::Real: return std::get<double>(v_) != 0;
        case Type::String: {
            const std::string& s = std::get<std::string>(v_);
            // Just these spellings count as true: "yes", "TRUE" and "2" give false, although asInt
            // reads "2" as 2.
            return s == "true" || s == "1" || s == "YES";
        }
        default: return false;
    }
}

int Value::asInt() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
        case Type::Integer: return static_cast<int>(std::get<std::int64_t>(v_));
        case Type::Real: {
            // Saturated: a cast out of int's range is undefined, and NaN is no number.
            double d = std::get<double>(v_);
            if (std::isnan(d)) return 0;
            // 3e9 gives the largest int; a value in range loses its fraction toward zero, so -2.7
            // gives -2.
            if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
            if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
            return static_cast<int>(d);
        }
        // Reads leading digits and ignores the rest: "12px" gives 12, and text without a number
        // gives 0.
        case Type::String: return std::atoi(std::get<std::string>(v_).c_str());
        default: return 0;
    }
}

double Value::asDouble() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
        case Type::Integer: return static_cast<double>(std::get<std::int64_t>(v_));
        case Type::Real: return std::get<double>(v_);
        case Type::String: return std::atof(std::get<std::string>(v_).c_str());
        default: return 0;
    }
}

std::string Value::asString() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_) ? "true" : "false";
        case Type::Integer: return std::to_string(std::get<std::int64_t>(v_));
        // Has six decimals, so 0.5 becomes "0.500000".
        case Type::Real: return std::to_string(std::get<double>(v_));
        case Type::String: return std::get<std::string>(v_);
        default: return {};
    }
}

const ValueVector& Value::asVector() const {
    return type() == Type::Vector ? std::get<ValueVector>(v_) : kEmptyVector;
}

const ValueMap& Value::asMap() const { return type() == Type::Map ? std::get<ValueMap>(v_) : kEmptyMap; }

ValueVector& Value::vector() {
    // Any other content is discarded here, while an existing array is kept, so repeated calls can
    // go on appending.
    if (type() != Type::Vector) v_ = ValueVector{};
    return std::get<ValueVector>(v_);
}

ValueMap& Value::map() {
    if (type() != Type::Map) v_ = ValueMap{};
    return std::get<ValueMap>(v_);
}

const Value& Value::operator[](const std::string& key) const {
    const ValueMap& m = asMap();
    auto it = m.find(key);
    // Nothing is inserted for a missing key, and the null value can be indexed again: v["a"]["b"]
    // is null when "a" is missing.
    return it == m.end() ? kNull : it->second;
}

}  // namespace engine
