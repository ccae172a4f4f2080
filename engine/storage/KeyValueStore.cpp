// The file: one JSON object, each key mapped to {"type": "bool"|"int"|"float"|"string",
// "value": ...}. Anything else in it makes the whole file damaged: set aside, one log
// line, empty store. Non-finite floats are kept as the texts "nan", "inf" and "-inf".
#include "engine/storage/KeyValueStore.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/FileLocator.h"

namespace engine {

namespace {

constexpr const char* kTag = "store";
using json = nlohmann::ordered_json;

// Shortest text that reads back as the same float: 0.1f is kept as 0.1.
std::string floatText(float v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

json floatJson(float v) {
    if (!std::isfinite(v)) return floatText(v);
    std::string text = floatText(v);
    return std::strtod(text.c_str(), nullptr);
}

template <class T>
std::optional<T> parseWhole(const std::string& s) {
    T v{};
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+') ++first;
    auto res = std::from_chars(first, last, v);
    if (res.ec != std::errc() || res.ptr != last || first == last) return std::nullopt;
    return v;
}

const char* typeName(std::size_t index) {
    static const char* names[] = {"bool", "int", "float", "string"};
    return names[index];
}

json entryJson(const std::variant<bool, int, float, std::string>& e) {
    switch (e.index()) {
        case 0: return std::get<bool>(e);
        case 1: return std::get<int>(e);
        case 2: return floatJson(std::get<float>(e));
        default: return std::get<std::string>(e);
    }
}

std::optional<float> floatFromJson(const json& v) {
    if (v.is_number()) return static_cast<float>(v.get<double>());
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (s == "inf") return std::numeric_limits<float>::infinity();
        if (s == "-inf") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string filePath) : path_(std::move(filePath)) { load(); }

void KeyValueStore::load() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;  // a first run: simply empty

    std::string problem;
    std::optional<std::string> text = FileLocator::readFile(path_);
    if (!text) {
        problem = std::string("unreadable: ") + std::strerror(errno);
    } else {
        json doc = json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (doc.is_discarded()) {
            problem = "not valid JSON";
        } else if (!doc.is_object()) {
            problem = "not a JSON object";
        } else {
            for (auto it = doc.begin(); it != doc.end() && problem.empty(); ++it) {
                const json& e = it.value();
                const std::string& key = it.key();
                if (!e.is_object() || e.size() != 2 || !e.contains("type") || !e.contains("value") ||
                    !e["type"].is_string()) {
                    problem = "entry \"" + key + "\" is not {type, value}";
                    break;
                }
                const std::string& type = e["type"].get_ref<const std::string&>();
                const json& v = e["value"];
                if (type == "bool" && v.is_boolean()) {
                    entries_[key] = v.get<bool>();
                } else if (type == "int" && v.is_number_integer() && v >= std::numeric_limits<int>::min() &&
                           v <= std::numeric_limits<int>::max()) {
                    entries_[key] = v.get<int>();
                } else if (type == "float" && floatFromJson(v)) {
                    entries_[key] = *floatFromJson(v);
                } else if (type == "string" && v.is_string()) {
                    entries_[key] = v.get<std::string>();
                } else {
                    problem = "entry \"" + key + "\" has a value that is not a " + type;
                }
            }
        }
    }
    if (problem.empty()) return;

    entries_.clear();
    std::string aside = path_ + ".damaged";
    if (std::rename(path_.c_str(), aside.c_str()) == 0) {
        logTagged(kTag, "store file %s is damaged (%s); set aside as %s, starting empty", path_.c_str(),
                  problem.c_str(), aside.c_str());
    } else {
        logTagged(kTag, "store file %s is damaged (%s) and could not be set aside (%s); starting empty",
                  path_.c_str(), problem.c_str(), std::strerror(errno));
    }
}

const KeyValueStore::Entry* KeyValueStore::find(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    std::lock_guard lock(mutex_);
    const Entry* e = find(key);
    if (!e) return defaultValue;
    switch (e->index()) {
        case 0: return std::get<bool>(*e);
        case 1: return std::get<int>(*e) != 0;
        case 2: return std::get<float>(*e) != 0.0f;
        default: {
            const std::string& s = std::get<std::string>(*e);
            if (s == "true" || s == "1") return true;
            if (s == "false" || s == "0") return false;
            return defaultValue;
        }
    }
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    const Entry* e = find(key);
    if (!e) return defaultValue;
    switch (e->index()) {
        case 0: return std::get<bool>(*e) ? 1 : 0;
        case 1: return std::get<int>(*e);
        case 2: {
            float f = std::get<float>(*e);
            // In range (and not NaN) or the default: a cast out of range is undefined.
            if (!(f > -2147483904.0f && f < 2147483648.0f)) return defaultValue;
            return static_cast<int>(f);
        }
        default: return parseWhole<int>(std::get<std::string>(*e)).value_or(defaultValue);
    }
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    const Entry* e = find(key);
    if (!e) return defaultValue;
    switch (e->index()) {
        case 0: return std::get<bool>(*e) ? 1.0f : 0.0f;
        case 1: return static_cast<float>(std::get<int>(*e));
        case 2: return std::get<float>(*e);
        default: return parseWhole<float>(std::get<std::string>(*e)).value_or(defaultValue);
    }
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard lock(mutex_);
    const Entry* e = find(key);
    if (!e) return defaultValue;
    switch (e->index()) {
        case 0: return std::get<bool>(*e) ? "true" : "false";
        case 1: return std::to_string(std::get<int>(*e));
        case 2: return floatText(std::get<float>(*e));
        default: return std::get<std::string>(*e);
    }
}

bool KeyValueStore::hasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return find(key) != nullptr;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) { setEntry(key, value); }
void KeyValueStore::setIntegerForKey(const std::string& key, int value) { setEntry(key, value); }
void KeyValueStore::setFloatForKey(const std::string& key, float value) { setEntry(key, value); }
void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) { setEntry(key, value); }

void KeyValueStore::setEntry(const std::string& key, Entry value) {
    std::lock_guard lock(mutex_);
    // The events are emitted under the lock, so a set and its flush stay together.
    if (Engine::hasCurrent()) {
        Engine::current().trace().emit(
            "store.set", {{"key", key}, {"type", typeName(value.index())}, {"value", entryJson(value)}});
    }
    entries_[key] = std::move(value);
    flushLocked();
}

void KeyValueStore::flush() {
    std::lock_guard lock(mutex_);
    flushLocked();
}

void KeyValueStore::flushLocked() {
    json doc = json::object();
    for (const auto& [key, entry] : entries_) {
        doc[key] = {{"type", typeName(entry.index())}, {"value", entryJson(entry)}};
    }
    // Replacement: a key or text that is not valid UTF-8 must not stop the flush.
    std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    if (!FileLocator::writeFileAtomically(path_, text)) {
        // One line per run of failures, not one per write.
        if (!lastFlushFailed_) logTagged(kTag, "cannot write store file %s: %s", path_.c_str(), std::strerror(errno));
        lastFlushFailed_ = true;
        return;
    }
    lastFlushFailed_ = false;
    if (Engine::hasCurrent()) Engine::current().trace().emit("store.flush");
}

}  // namespace engine
