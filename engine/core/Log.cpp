/*
 * Formats a line and picks where it goes. The thread's innermost capture takes it if there is one,
 * and nothing else sees it then. Otherwise it goes to the current engine's trace, and to stderr as
 * well when the engine echoes its log or when there is no engine.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/Engine.h"

namespace engine {

namespace {
// Runs vsnprintf twice, first to measure and then to write. The measuring pass uses a copy because
// it consumes its argument list. An empty result or a format error gives an empty string.
std::string formatV(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    return std::string(buf.data(), static_cast<std::size_t>(n));
}
thread_local LogCapture* capturing = nullptr;
}  // namespace

// Captures nest: each remembers the one before it and puts it back when destroyed, so they must
// end in reverse order on the thread that made them.
LogCapture::LogCapture() : outer_(capturing) { capturing = this; }
LogCapture::~LogCapture() { capturing = outer_; }

void logLine(const std::string& tag, const std::string& text) {
    if (capturing) {
        capturing->lines.emplace_back(tag, text);
        return;
    }
    if (Engine::hasCurrent()) {
        Engine::current().trace().emit("log", {{"tag", tag}, {"text", text}});
        if (!Engine::current().options().echoLog) return;
    }
    std::fprintf(stderr, "[%s] %s\n", tag.c_str(), text.c_str());
}

bool firstReportOf(const std::string& what) {
    return !Engine::hasCurrent() || Engine::current().firstReport(what);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    logLine(kDefaultLogTag, text);
}

void logTagged(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    logLine(tag, text);
}

}  // namespace engine
