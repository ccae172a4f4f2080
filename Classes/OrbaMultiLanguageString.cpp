#include "OrbaMultiLanguageString.h"

#include <deque>

#include "GameGlobals.h"
#include "engine/storage/PlistLoader.h"

namespace {
// Every dictionary loaded in this process: texts handed out must outlive a reload.
std::deque<LanguageDictionary>& loadedDictionaries() {
    static std::deque<LanguageDictionary> dictionaries;
    return dictionaries;
}
}  // namespace

void loadMultiLanguageDictionary() {
    LanguageDictionary dictionary;
    for (const auto& [key, value] : engine::loadPlistAsset(kMultiLanguageFile)) {
        // A value that is not an array of texts reads as empty texts.
        std::vector<std::string>& texts = dictionary[key];
        for (const engine::Value& text : value.asVector())
            texts.push_back(text.type() == engine::Value::Type::String ? text.asString() : std::string());
    }
    loadedDictionaries().push_back(std::move(dictionary));
    towerPositions = &loadedDictionaries().back();
}

const char* OrbaMultiLanguageString(std::string key) {
    if (!towerPositions) return "";
    auto it = towerPositions->find(key);
    if (it == towerPositions->end() || it->second.size() <= static_cast<std::size_t>(kLanguageNumberEnglish))
        return "";
    // The dictionary never changes after loading, so its characters stay put.
    return it->second[kLanguageNumberEnglish].c_str();
}
