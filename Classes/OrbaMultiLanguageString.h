// The story texts: a dictionary of key -> array of strings by language number,
// loaded once at launch. Lookups always read position 13, English.
#pragma once

#include <string>

inline constexpr int kLanguageNumberEnglish = 13;
inline constexpr const char* kMultiLanguageFile = "MultiLanguage.plist";

// Loads the dictionary into towerPositions; earlier dictionaries stay alive, so
// texts handed out before stay valid for the process.
void loadMultiLanguageDictionary();

// The English text of the key, owned by the dictionary (the caller copies it).
// A missing key, a non-array value or a short array gives the empty text.
const char* OrbaMultiLanguageString(std::string key);
