// The debug log: a tag and a printf-style line. Every line also goes to the
// trace as a "log" event.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

inline constexpr const char* kDefaultLogTag = "surgery";

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logLine(const std::string& tag, const std::string& text);
// True when the problem `what` (a file's name, say) has not been logged yet by
// the current engine; always true without one. One line per damaged file.
bool firstReportOf(const std::string& what);

// While one lives, the lines its thread logs are kept here instead: a worker
// thread's lines reach the trace on the game thread, when its work is reported.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::pair<std::string, std::string>> lines;  // tag, text

private:
    LogCapture* outer_;
};

}  // namespace engine
