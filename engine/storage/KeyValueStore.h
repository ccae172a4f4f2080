// The persistent key-value store: bool, int, float and text by key, with the
// defaults false, 0, 0.0 and "". Kept in one JSON file of the writable folder;
// every write is flushed, and a flush goes to a temporary file renamed over
// the old one, so a crash never leaves half a store. A damaged file is set
// aside as "<file>.damaged" with one log line and the store starts empty.
// Safe to call from any thread.
//
// A key read as another type converts: bool, int and float into one another
// (a float to int truncates toward zero), numbers and bools to text ("true",
// "false", shortest decimal), and text to a value only when the whole text
// is one ("true"/"false"/"1"/"0" for bool); otherwise the default.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace engine {

class KeyValueStore {
public:
    explicit KeyValueStore(std::string filePath);

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    // Each setter writes ("store.set") and then flushes.
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Writes the file now (a "store.flush" trace event once it is on disk).
    void flush();
    bool hasKey(const std::string& key) const;
    const std::string& filePath() const { return path_; }

private:
    using Entry = std::variant<bool, int, float, std::string>;
    void load();
    void setEntry(const std::string& key, Entry value);
    void flushLocked();
    const Entry* find(const std::string& key) const;

    std::string path_;
    // Recursive: a trace sink called under the lock may read the store.
    mutable std::recursive_mutex mutex_;
    std::map<std::string, Entry> entries_;
    bool lastFlushFailed_ = false;
};

}  // namespace engine
