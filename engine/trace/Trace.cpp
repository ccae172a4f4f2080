#include "engine/trace/Trace.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Trace::emit(std::string_view event, TraceFields fields) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (sinks_.empty()) return;
    TraceFields line = TraceFields::object();
    line["frame"] = frame_;
    // Rounded so the same play prints the same text.
    line["t"] = std::round(seconds_ * 10000.0) / 10000.0;
    line["event"] = std::string(event);
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    }
    // A sink may add or remove sinks; walk a copy.
    auto sinks = sinks_;
    for (const Entry& e : sinks) e.sink(line);
}

int Trace::addSink(Sink sink) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    sinks_.push_back({nextId_, std::move(sink)});
    return nextId_++;
}

void Trace::removeSink(int id) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    sinks_.erase(std::remove_if(sinks_.begin(), sinks_.end(), [id](const Entry& e) { return e.id == id; }),
                 sinks_.end());
}

}  // namespace engine
