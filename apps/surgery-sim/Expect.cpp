/*
 * Decides whether recorded events satisfy a script's expect and reject lines, and words the report
 * when they do not. Events gather in one window; an expect takes the earliest match, everything up
 * to it leaves the window, and a few events per kind are remembered for later failure reports.
 * Outside globs, a field is compared by the JSON type the event holds, not by how the script wrote
 * the value. Events carry running numbers, so a reject need only remember where its stretch began.
 */
#include "Expect.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sim {

namespace {

constexpr double kTolerance = 1e-4;

// Bytes that are not valid UTF-8 are replaced instead of raising an exception, so an odd string in
// an event cannot abort a report.
std::string text(const Event& e) { return e.dump(-1, ' ', false, Event::error_handler_t::replace); }

std::optional<double> parseNumber(std::string_view s) {
    if (s.empty()) return std::nullopt;
    if (s.front() == '+') s.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be the number, so `12px` is none; isfinite turns away `inf` and `nan`,
    // which from_chars accepts.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool numbersMeet(double a, double b) {
    return std::fabs(a - b) <= kTolerance * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// One scalar written in a script against one JSON value.
bool scalarMatches(const Event& actual, std::string_view value) {
    switch (actual.type()) {
    case Event::value_t::string:
        return actual.get_ref<const std::string&>() == value;
    case Event::value_t::number_integer:
    case Event::value_t::number_unsigned:
    case Event::value_t::number_float: {
        auto n = parseNumber(value);
        return n && numbersMeet(actual.get<double>(), *n);
    }
    case Event::value_t::boolean:
        return value == (actual.get<bool>() ? "true" : "false");
    case Event::value_t::null:
        return value == "null";
    default:
        return false;
    }
}

bool jsonMeets(const Event& actual, const Event& wanted) {
    // Numbers go before the type test, because JSON holds 1 and 1.0 as different types.
    if (actual.is_number() && wanted.is_number()) return numbersMeet(actual.get<double>(), wanted.get<double>());
    if (actual.type() != wanted.type()) return false;
    if (actual.is_array()) {
        if (actual.size() != wanted.size()) return false;
        for (std::size_t i = 0; i < actual.size(); ++i) {
            if (!jsonMeets(actual[i], wanted[i])) return false;
        }
        return true;
    }
    if (actual.is_object()) {
        if (actual.size() != wanted.size()) return false;
        for (auto it = actual.begin(); it != actual.end(); ++it) {
            // Looked up by key, because ordered_json keeps insertion order and its own == would
            // depend on it. With equal sizes, finding every key proves the key sets equal.
            auto other = wanted.find(it.key());
            if (other == wanted.end() || !jsonMeets(it.value(), *other)) return false;
        }
        return true;
    }
    return actual == wanted;
}

std::optional<Event> parseJson(std::string_view text) {
    Event parsed = Event::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

bool arrayMatches(const Event& actual, std::string_view value) {
    if (!value.empty() && value.front() == '[') {
        auto wanted = parseJson(value);
        return wanted && jsonMeets(actual, *wanted);
    }
    // An empty value yields no items and so meets only an empty array. Otherwise there is one item
    // more than commas: `a,,b` gives three, the middle one empty.
    std::vector<std::string_view> items;
    if (!value.empty()) {
        std::size_t pos = 0;
        while (true) {
            std::size_t comma = value.find(',', pos);
            items.push_back(value.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos));
            if (comma == std::string_view::npos) break;
            pos = comma + 1;
        }
    }
    if (items.size() != actual.size()) return false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!scalarMatches(actual[i], items[i])) return false;
    }
    return true;
}

// Why the event does not match, for the failure report.
std::string mismatch(const Event& event, const std::vector<FieldCheck>& fields) {
    for (const FieldCheck& f : fields) {
        auto it = event.find(f.name);
        if (it == event.end()) return "no field " + f.name;
        if (!fieldMatches(*it, f)) return f.name + " is " + text(*it);
    }
    return {};
}

}  // namespace

// When the rest fails to match, only the latest star is retried, taking one more character each
// time. With `a*c` on `abcc` the star takes nothing, then `b`, then `bc`, after which the last `c`
// ends both pattern and text.
bool globMatches(std::string_view pattern, std::string_view text) {
    std::size_t p = 0, t = 0;
    std::size_t starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starT = t;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool fieldMatches(const Event& actual, const FieldCheck& check) {
    if (check.glob) {
        return globMatches(check.value, actual.is_string() ? actual.get_ref<const std::string&>() : text(actual));
    }
    if (actual.is_array()) return arrayMatches(actual, check.value);
    if (actual.is_object()) {
        auto wanted = parseJson(check.value);
        return wanted && jsonMeets(actual, *wanted);
    }
    return scalarMatches(actual, check.value);
}

bool eventMatches(const Event& event, std::string_view kind, const std::vector<FieldCheck>& fields) {
    auto name = event.find("event");
    if (name == event.end() || !name->is_string() || name->get_ref<const std::string&>() != kind) return false;
    for (const FieldCheck& f : fields) {
        auto it = event.find(f.name);
        if (it == event.end() || !fieldMatches(*it, f)) return false;
    }
    return true;
}

std::string describeCheck(std::string_view kind, const std::vector<FieldCheck>& fields) {
    Command c;
    c.kind = CommandKind::Expect;
    c.text = std::string(kind);
    c.fields = fields;
    // Drop the leading "expect ".
    return formatCommand(c).substr(7);
}

void ExpectWindow::record(const Event& event) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A dropped event must not advance kept_, since positions in the window are worked out from
    // it.
    if (!keeping_) return;
    window_.push_back(event);
    ++kept_;
}

void ExpectWindow::reject(const Command& reject) {
    std::lock_guard<std::mutex> lock(mutex_);
    // kept_ is the number the next event will get, so events already in the window lie outside
    // this reject.
    rejects_.push_back({reject, kept_});
}

std::optional<std::string> ExpectWindow::finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    // No event has the number kept_ yet, so this spares none.
    std::string report = closeRejects(kept_, "until the script ended");
    if (report.empty()) return std::nullopt;
    return report;
}

// The caller must hold mutex_, which is not recursive, and must not have changed window_ yet. With
// kept_ 12 and five events in the window, first is 7, and a reject standing from 9 looks at
// positions 2, 3 and 4.
std::string ExpectWindow::closeRejects(std::uint64_t spared, const std::string& until) {
    // Once setKeeping(false) has emptied the window, first can lie beyond a reject's from; the max
    // below then keeps n - first from wrapping round.
    const std::uint64_t first = kept_ - window_.size();
    std::string report;
    for (const StandingReject& r : rejects_) {
        std::vector<const Event*> broken;
        // It watches only what came after its line, all of which is still in the window.
        for (std::uint64_t n = std::max(r.from, first); n < kept_; ++n) {
            const Event& e = window_[static_cast<std::size_t>(n - first)];
            if (n != spared && eventMatches(e, r.command.text, r.command.fields)) broken.push_back(&e);
        }
        if (broken.empty()) continue;
        report += "line " + std::to_string(r.command.line) + ": reject failed: " +
                  describeCheck(r.command.text, r.command.fields) + "\n";
        report += "  " + std::to_string(broken.size()) + " such event" + (broken.size() == 1 ? "" : "s") +
                  " from that line " + until + (broken.size() > kShown ? " (the first " + std::to_string(kShown) + ")" : "") +
                  ":\n";
        for (std::size_t i = 0; i < broken.size() && i < kShown; ++i) {
            auto frame = broken[i]->find("frame");
            report += "    frame " + (frame != broken[i]->end() ? text(*frame) : std::string("?")) + ": " +
                      text(*broken[i]) + "\n";
        }
    }
    rejects_.clear();
    return report;
}

void ExpectWindow::setKeeping(bool keep) {
    std::lock_guard<std::mutex> lock(mutex_);
    keeping_ = keep;
    // kept_ stays as it is, so the numbers held by standing rejects keep their meaning if
    // recording resumes.
    if (!keep) window_.clear();
}

std::size_t ExpectWindow::windowSize() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return window_.size();
}

std::optional<std::string> ExpectWindow::check(const Command& expect) {
    std::lock_guard<std::mutex> lock(mutex_);
    const int previous = previousLine_;
    previousLine_ = expect.line;

    const auto found = std::find_if(window_.begin(), window_.end(),
                                    [&](const Event& e) { return eventMatches(e, expect.text, expect.fields); });
    const bool passed = found != window_.end();
    const auto index = static_cast<std::size_t>(found - window_.begin());
    // The rejects close here; the event the expect matched is the one they spare.
    const std::string until = "until the expect of line " + std::to_string(expect.line);
    // This must come before the swap, while window_ still holds the numbered events. With kept_
    // 12, five events and the match at index 2, number 9 is spared; without a match index is 5,
    // and number 12 belongs to no event.
    std::string report =
        closeRejects(kept_ - window_.size() + index, passed ? until + " matched" : until + ", which failed");

    // A failed expect leaves window_ empty, so the next one does not see these events again. After
    // a match the local list is cut to end with the matched event.
    std::vector<Event> window;
    window.swap(window_);
    if (passed) {
        // The events after the match stay for the next expect.
        window_.assign(window.begin() + static_cast<std::ptrdiff_t>(index) + 1, window.end());
        window.resize(index + 1);
    }

    std::vector<const Event*> sameKind;
    for (const Event& e : window) {
        if (eventMatches(e, expect.text, {})) sameKind.push_back(&e);
    }
    if (!passed) {
        const std::string since = previous ? "since the previous expect (line " + std::to_string(previous) + ")"
                                           : "since the start";
        report += "line " + std::to_string(expect.line) + ": expect failed: " +
                  describeCheck(expect.text, expect.fields) + "\n";
        if (sameKind.empty()) {
            report += "  no \"" + expect.text + "\" event " + since + "\n";
            auto earlier = earlier_.find(expect.text);
            if (earlier != earlier_.end() && !earlier->second.empty()) {
                report += "  earlier \"" + expect.text + "\" events, before that window:\n";
                for (const Event& e : earlier->second) report += "    " + text(e) + "\n";
            }
        } else {
            std::size_t first = sameKind.size() > kShown ? sameKind.size() - kShown : 0;
            report += "  \"" + expect.text + "\" events " + since +
                      (first ? " (the last " + std::to_string(kShown) + " of " + std::to_string(sameKind.size()) + ")" : "") +
                      ":\n";
            for (std::size_t i = first; i < sameKind.size(); ++i) {
                report += "    " + text(*sameKind[i]) + "   <- " + mismatch(*sameKind[i], expect.fields) + "\n";
            }
        }
    }
    // Done after the report is written, so the earlier events it shows come from before this
    // window. The matched event is remembered too.
    for (const Event& e : window) {
        auto name = e.find("event");
        if (name == e.end() || !name->is_string()) continue;
        auto& kept = earlier_[name->get<std::string>()];
        kept.push_back(e);
        if (kept.size() > kEarlier) kept.pop_front();
    }
    // A broken reject alone fills the report, so an expect that matched can still return a
    // failure.
    if (report.empty()) return std::nullopt;
    return report;
}

}  // namespace sim
