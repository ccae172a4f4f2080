// Temporary minimal version (replaced by the storage work).
#include "engine/storage/KeyValueStore.h"

namespace engine {

KeyValueStore::KeyValueStore(std::string filePath) : path_(std::move(filePath)) {}

bool KeyValueStore::getBoolForKey(const std::string& key, bool d) const {
    std::lock_guard<std::recursive_mutex> l(mutex_);
    auto it = entries_.find(key);
    return it != entries_.end() && std::holds_alternative<bool>(it->second) ? std::get<bool>(it->second) : d;
}
int KeyValueStore::getIntegerForKey(const std::string& key, int d) const {
    std::lock_guard<std::recursive_mutex> l(mutex_);
    auto it = entries_.find(key);
    return it != entries_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : d;
}
float KeyValueStore::getFloatForKey(const std::string& key, float d) const {
    std::lock_guard<std::recursive_mutex> l(mutex_);
    auto it = entries_.find(key);
    return it != entries_.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : d;
}
std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& d) const {
    std::lock_guard<std::recursive_mutex> l(mutex_);
    auto it = entries_.find(key);
    return it != entries_.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second)
                                                                                  : d;
}
void KeyValueStore::setEntry(const std::string& key, Entry v) {
    std::lock_guard<std::recursive_mutex> l(mutex_);
    entries_[key] = std::move(v);
}
void KeyValueStore::setBoolForKey(const std::string& k, bool v) { setEntry(k, v); }
void KeyValueStore::setIntegerForKey(const std::string& k, int v) { setEntry(k, v); }
void KeyValueStore::setFloatForKey(const std::string& k, float v) { setEntry(k, v); }
void KeyValueStore::setStringForKey(const std::string& k, const std::string& v) { setEntry(k, v); }
void KeyValueStore::flush() {}
bool KeyValueStore::hasKey(const std::string& key) const {
    std::lock_guard<std::recursive_mutex> l(mutex_);
    return entries_.count(key) != 0;
}
void KeyValueStore::load() {}

}  // namespace engine
