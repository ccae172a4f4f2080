// The observable event stream: every effect a player or the host could notice.
// Each event carries the frame number and the game time; sinks receive them in
// order (the driver writes JSON Lines and checks its expect lines against them).
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using TraceFields = nlohmann::ordered_json;

class Trace {
public:
    using Sink = std::function<void(const TraceFields& event)>;

    // fields: an object of the event's own fields, in order.
    void emit(std::string_view event, TraceFields fields = TraceFields::object());
    int addSink(Sink sink);
    void removeSink(int id);

    void setClock(std::uint64_t frame, double seconds) { frame_ = frame; seconds_ = seconds; }

private:
    struct Entry { int id; Sink sink; };
    std::recursive_mutex mutex_;  // the host may report from its own thread
    std::vector<Entry> sinks_;
    int nextId_ = 1;
    std::uint64_t frame_ = 0;
    double seconds_ = 0;
};

}  // namespace engine
