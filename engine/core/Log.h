// The debug log: a tag and a printf-style line. Every line also goes to the
// trace as a "log" event.
#pragma once

#include <string>

namespace engine {

inline constexpr const char* kDefaultLogTag = "surgery";

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logLine(const std::string& tag, const std::string& text);
// True when the problem `what` (a file's name, say) has not been logged yet by
// the current engine; always true without one. One line per damaged file.
bool firstReportOf(const std::string& what);

}  // namespace engine
