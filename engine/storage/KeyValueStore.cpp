// The file: one JSON object, each key mapped to {"type": "bool"|"int"|"float"|"string",
// "value": ...}. Anything else in it makes the whole file damaged: set aside, one log
// line, empty store. Non-finite floats are kept as the texts "nan", "inf" and "-inf".
// Lock order: flushMutex_ before mutex_; the trace is called with neither held.
#include "engine/storage/KeyValueStore.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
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

// Keeps typed values in a map and mirrors them to disk as one JSON text. Setters change the map
// under mutex_ and mark it changed; startWrite renders the whole map to text and gives it to a
// worker thread, and finishFlush joins that thread, records the outcome and reports it. From the
// worker's start to its join, written_, writeOk_ and writeErrno_ belong to the worker. Loading
// happens in the constructor, before another thread can have the object, so it takes no lock.
constexpr const char* kTag = "store";
using json = nlohmann::ordered_json;

// Shortest text that reads back as the same float: 0.1f is kept as 0.1.
std::string floatText(float v) {
    // Spelled out by hand because floatFromJson accepts exactly these three texts.
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    // The longest shortest-form float, such as -1.17549435e-38, fits easily, so res.ec is not
    // looked at. to_chars writes no terminating zero, hence the string built up to res.ptr.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// Goes through the short text instead of widening the float: 0.1f widened would be saved as
// 0.10000000149011612, while "0.1" read as a double is saved as 0.1. JSON has no number for NaN or
// infinity, so those become strings.
json floatJson(float v) {
    if (!std::isfinite(v)) return floatText(v);
    std::string text = floatText(v);
    return std::strtod(text.c_str(), nullptr);
}

// from_chars takes no leading '+' or blank, so one '+' is stepped over here: "+5" gives 5, while "
// 5", "12abc", "" and an out-of-range number give nullopt.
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

// The order must match the alternatives of Entry, since the index comes from the variant; load()
// compares against the same words.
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

// Whole numbers count as well, so a float saved as 1 still loads. A string other than the three
// special ones is refused, which makes load() treat the file as damaged.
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

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isUtf8(const std::string& s) {
    // Unsigned bytes, so that values from 0x80 up compare as positive numbers.
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const unsigned c = *p++;
        if (c < 0x80) continue;
        int more = 0;
        unsigned lo = 0x80, hi = 0xBF;
        // The lead byte decides how many bytes follow and narrows the range of the first of them
        // only. ED A0 80, a surrogate, fails because A0 is above 9F; E0 80 80, an overlong form,
        // fails because 80 is below A0.
        if (c >= 0xC2 && c <= 0xDF) more = 1;
        else if (c == 0xE0) more = 2, lo = 0xA0;
        else if (c == 0xED) more = 2, hi = 0x9F;
        else if (c >= 0xE1 && c <= 0xEF) more = 2;
        else if (c == 0xF0) more = 3, lo = 0x90;
        else if (c >= 0xF1 && c <= 0xF3) more = 3;
        else if (c == 0xF4) more = 3, hi = 0x8F;
        else return false;
        for (int i = 0; i < more; ++i, lo = 0x80, hi = 0xBF) {
            // The end is tested before the byte is read, so a sequence cut off by the end of the
            // text is refused.
            if (p == end || *p < lo || *p > hi) return false;
            ++p;
        }
    }
    return true;
}

// The text with every byte outside printable ASCII as \xNN, for a log line.
std::string escaped(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        // The backslash is escaped too, so a real \x41 in the text shows as \x5Cx41 and cannot be
        // mistaken for an escaped byte.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

// "<file>.damaged", then "<file>.damaged-2", ...: a name no file has yet, so an
// earlier damaged store is never written over. False when none can be had.
bool renameAside(const std::string& path, std::string& aside) {
    for (int n = 1; n < 1000; ++n) {
        aside = path + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n));
        // The kernel checks for the name and renames in one step, so a file that appears in
        // between is not overwritten. A taken name moves on to the next number.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return true;
        if (errno == EEXIST) continue;
        // Other errors would not go away with another name; errno is left for setAside to print.
        if (errno != EINVAL && errno != ENOSYS) return false;
        // A file system without no-replace renames: a hard link fails on an existing name too.
        if (::link(path.c_str(), aside.c_str()) == 0) return ::unlink(path.c_str()) == 0;
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

// Without a current engine the event is dropped, so the store can be used outside one.
void emit(std::string_view event, TraceFields fields = TraceFields::object()) {
    if (Engine::hasCurrent()) Engine::current().trace().emit(event, std::move(fields));
}

}  // namespace

KeyValueStore::KeyValueStore(std::string filePath) : path_(std::move(filePath)) { load(); }

KeyValueStore::~KeyValueStore() {
    // Waiting first brings lastWriteFailed_ up to date for the call below.
    finishFlush();
    // One more try after a failed write: the values are still in memory.
    startWrite(lastWriteFailed_);
    // The worker uses this object's members, and destroying a thread that is still joinable ends
    // the program.
    finishFlush();
}

void KeyValueStore::load() {
    entries_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;  // a first run: simply empty

    std::string problem;
    std::optional<std::string> text = FileLocator::readFile(path_);
    if (!text) {
        problem = std::string("unreadable: ") + std::strerror(errno);
    } else {
        // With exceptions off, a syntax error comes back as a discarded value.
        json doc = json::parse(*text, nullptr, /*allow_exceptions=*/false);
        // The exact bytes are kept, not a fresh rendering, because startWrite compares its text
        // with them.
        onDisk_ = *text;
        if (doc.is_discarded()) {
            problem = "not valid JSON";
        } else if (!doc.is_object()) {
            problem = "not a JSON object";
        } else {
            for (auto it = doc.begin(); it != doc.end() && problem.empty(); ++it) {
                const json& e = it.value();
                const std::string& key = it.key();
                // The size test makes an extra member count as damage. The contains() tests must
                // come before e["type"], since indexing a const object by an absent key is
                // undefined.
                if (!e.is_object() || e.size() != 2 || !e.contains("type") || !e.contains("value") ||
                    !e["type"].is_string()) {
                    problem = "entry \"" + key + "\" is not {type, value}";
                    break;
                }
                const std::string& type = e["type"].get_ref<const std::string&>();
                const json& v = e["value"];
                // The declared type and the JSON value must agree: "int" with 1.5 or with
                // 2147483648 is damage, "float" with 1 is not.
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
    if (!problem.empty()) {
        // Forgotten so that a later write is not skipped for matching a rejected text.
        onDisk_.clear();
        setAside(problem);
    }
}

void KeyValueStore::setAside(const std::string& problem) {
    // Drops the entries read before the bad one, so a damaged file is never half loaded.
    entries_.clear();
    std::string aside;
    if (renameAside(path_, aside)) {
        logTagged(kTag, "store file %s is damaged (%s); set aside as %s, starting empty", path_.c_str(),
                  problem.c_str(), aside.c_str());
        return;
    }
    // Writing would destroy the only copy of what the player had.
    keepOffDisk_ = true;
    logTagged(kTag,
              "store file %s is damaged (%s) and could not be set aside (%s); it is left as it is and "
              "nothing is saved in this run",
              path_.c_str(), problem.c_str(), std::strerror(errno));
}

// The caller holds mutex_ and uses the pointer only while it does, since a setter may overwrite
// the entry.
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
        // Other texts, "yes" or "TRUE" for example, give the default.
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
            // The lower bound is the next float below -2147483648, so that value itself passes the
            // strict test; 2147483648 is one past the largest int.
            float f = std::get<float>(*e);
            // In range (and not NaN) or the default: a cast out of range is undefined.
            if (!(f > -2147483904.0f && f < 2147483648.0f)) return defaultValue;
            return static_cast<int>(f);
        }
        // Text must be a whole int: "3.7" gives the default, not 3.
        default: return parseWhole<int>(std::get<std::string>(*e)).value_or(defaultValue);
    }
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    const Entry* e = find(key);
    if (!e) return defaultValue;
    switch (e->index()) {
        case 0: return std::get<bool>(*e) ? 1.0f : 0.0f;
        // Large ints lose precision: 16777217 reads as 16777216.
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

// The argument's type picks the alternative of Entry, so setting a key with another setter also
// changes its stored type.
void KeyValueStore::setBoolForKey(const std::string& key, bool value) { setEntry(key, value); }
void KeyValueStore::setIntegerForKey(const std::string& key, int value) { setEntry(key, value); }
void KeyValueStore::setFloatForKey(const std::string& key, float value) { setEntry(key, value); }
void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) { setEntry(key, value); }

void KeyValueStore::setEntry(const std::string& key, Entry value) {
    const std::string* text = std::get_if<std::string>(&value);
    // If the key is valid here, the text must be the bad part, so text is not null where the
    // message uses it.
    if (!isUtf8(key) || (text && !isUtf8(*text))) {
        // JSON holds only UTF-8: stored, the text would come back changed.
        const std::string what = isUtf8(key) ? "the text \"" + escaped(*text) + "\" of key \"" + key + "\""
                                             : "key \"" + escaped(key) + "\"";
        logTagged(kTag, "not stored: %s is not UTF-8", what.c_str());
        return;
    }
    // Built before value is moved into the map, and emitted only after the lock is released.
    TraceFields fields{{"key", key}, {"type", typeName(value.index())}, {"value", entryJson(value)}};
    {
        std::lock_guard lock(mutex_);
        entries_[key] = std::move(value);
        changed_ = true;
    }
    emit("store.set", std::move(fields));
}

void KeyValueStore::beginFlush() {
    // Reports an earlier write nobody waited for, before a new one replaces its outcome.
    finishFlush();
    startWrite(false);
}

void KeyValueStore::flush() {
    finishFlush();
    // True skips both the changed_ test and the comparison with onDisk_, so a deleted file is made
    // again.
    startWrite(true);
    finishFlush();
}

void KeyValueStore::startWrite(bool evenUnchanged) {
    // Held to the end so that two callers cannot both start a writer. mutex_ is held only while
    // the text is made, so setters do not wait for the disk.
    std::lock_guard flushLock(flushMutex_);
    std::string text;
    {
        std::lock_guard lock(mutex_);
        if (keepOffDisk_ || (!changed_ && !evenUnchanged)) return;
        // An explicit object: an empty store is written as {}, where a null would be refused by
        // load().
        json doc = json::object();
        // The map iterates in key order, so equal values give the same bytes; the comparison with
        // onDisk_ depends on it.
        for (const auto& [key, entry] : entries_) {
            doc[key] = {{"type", typeName(entry.index())}, {"value", entryJson(entry)}};
        }
        // Every text is UTF-8 (refused otherwise), so nothing is replaced here.
        text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
        // Cleared at the hand-over, not on success: a later setter belongs to the next write. A
        // failed write is therefore not repeated by beginFlush alone, but the next change writes
        // the whole map again.
        changed_ = false;
    }
    // Another thread's write still in flight: this one holds everything it had.
    if (writer_.joinable()) writer_.join();
    std::error_code ec;
    // A value changed from 5 to 7 and back to 5 gives the old text and needs no write. The size
    // test notices a file that was removed or cut short, without reading it.
    if (!evenUnchanged && !lastWriteFailed_ && !alreadyOnDisk_ && text == onDisk_ &&
        std::filesystem::file_size(path_, ec) == text.size() && !ec) {
        alreadyOnDisk_ = true;
        writeOk_ = true, writeErrno_ = 0;
        return;
    }
    alreadyOnDisk_ = false;
    written_ = std::move(text);
    writer_ = std::thread([this] {
        writeOk_ = FileLocator::writeFileAtomically(path_, written_);
        // errno belongs to each thread, so it is copied here, in the worker, for the thread that
        // joins.
        writeErrno_ = writeOk_ ? 0 : errno;
    });
}

bool KeyValueStore::writePending() const {
    // Stays true after the worker has ended, until someone joins it; false for a hand-over that
    // needed no write.
    std::lock_guard flushLock(flushMutex_);
    return writer_.joinable();
}

void KeyValueStore::finishFlush() {
    // The outcome is copied to locals under the lock and reported after it is released. With
    // nothing handed over, the call returns without a report.
    bool ok = true, firstFailure = false;
    int error = 0;
    {
        std::lock_guard flushLock(flushMutex_);
        if (alreadyOnDisk_) {
            alreadyOnDisk_ = false;
        } else {
            if (!writer_.joinable()) return;
            writer_.join();
            // The rendered text is never empty, so an empty onDisk_ after a failure matches
            // nothing.
            onDisk_ = writeOk_ ? std::move(written_) : std::string();
        }
        ok = writeOk_;
        error = writeErrno_;
        // Worked out before lastWriteFailed_ is updated: for fail, fail, ok, fail, the first and
        // the fourth are logged.
        firstFailure = !ok && !lastWriteFailed_;
        lastWriteFailed_ = !ok;
    }
    if (ok) {
        emit("store.flush");
    } else if (firstFailure) {
        // One line per run of failures, not one per frame.
        logTagged(kTag, "cannot write store file %s: %s", path_.c_str(), std::strerror(error));
    }
}

}  // namespace engine
