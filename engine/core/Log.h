// The debug log: a tag and a printf-style line. Every line also goes to the
// trace as a "log" event.
#pragma once

#include <string>

namespace engine {

inline constexpr const char* kDefaultLogTag = "surgery";

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logLine(const std::string& tag, const std::string& text);

}  // namespace engine
