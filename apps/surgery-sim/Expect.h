// Expect lines: `expect EVENT FIELD=VALUE ...` passes when an event of that
// kind with those fields happened since the previous expect (or the start).
// "Since" counts from the event the previous expect matched: the next window
// starts right after it, so expects in a row check the order of events, even
// of events in one frame, and an event at or before the previous match never
// satisfies the next expect.
//
// How a VALUE meets the event's field:
//   text     the same text, exactly
//   number   numerically, within 1e-4 (absolute, or relative above 1)
//   bool     true or false
//   null     null
//   array    a comma list, each item meeting the element by the rules above
//            (`args=en,13`, an empty VALUE for an empty array), or JSON text
//            starting with '[' (`args=["a,b",1]`) for texts with commas
//   object   JSON text
// FIELD~=PATTERN is the one loose form: a glob (`*` any run, `?` one
// character) over the text, or over the JSON text of a non-text field.
// A field the event lacks never matches.
//
// Reject lines: `reject EVENT FIELD=VALUE ...` fails when such an event
// happens from the moment the line plays until the next expect line is
// checked (or the script ends); the event that expect matched is not counted,
// so a reject and an expect of the same event say "exactly one". Fields meet
// as in an expect. Rejects are checked when their stretch closes; the report
// names the frame of each forbidden event.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script.h"

namespace sim {

using Event = nlohmann::ordered_json;

bool globMatches(std::string_view pattern, std::string_view text);
bool fieldMatches(const Event& actual, const FieldCheck& check);
bool eventMatches(const Event& event, std::string_view kind, const std::vector<FieldCheck>& fields);
// "scene name=Level_Screen", as a script would say it.
std::string describeCheck(std::string_view kind, const std::vector<FieldCheck>& fields);

class ExpectWindow {
public:
    static constexpr std::size_t kShown = 10;    // events of the kind shown in a failure report
    static constexpr std::size_t kEarlier = 3;   // kept per kind from before the window

    // Called by the trace sink, possibly from the host's thread.
    void record(const Event& event);
    // Off: events are not kept (the monkey, which no expect follows).
    void setKeeping(bool keep);

    // Checks an expect line against the window; the next window starts after
    // the matched event. Closes the standing rejects. Returns the failure
    // report (the expect's and any reject's), or nothing when all passed.
    std::optional<std::string> check(const Command& expect);
    // A reject line: it stands from now until the next check or finish.
    void reject(const Command& reject);
    // The script ended: closes the standing rejects.
    std::optional<std::string> finish();
    std::size_t windowSize() const;

private:
    struct StandingReject {
        Command command;
        std::uint64_t from = 0;  // number of the first event it watches
    };
    // Reports of the rejects that were broken up to now, apart from the event
    // numbered spared; clears them all. Empty when none was broken.
    std::string closeRejects(std::uint64_t spared, const std::string& until);

    mutable std::mutex mutex_;
    std::vector<Event> window_;  // events numbered kept_ - window_.size() up to kept_
    std::uint64_t kept_ = 0;      // events kept so far
    std::vector<StandingReject> rejects_;
    std::map<std::string, std::deque<Event>> earlier_;
    int previousLine_ = 0;
    bool keeping_ = true;
};

}  // namespace sim
