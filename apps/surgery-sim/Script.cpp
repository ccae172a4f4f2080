/*
 * Turns script text into commands and back. Each line is cut into tokens, the first token picks a
 * table row or a branch of its own, and a line that fails adds an error and no command, so one
 * pass covers the whole text. The touch order is checked last, over the commands in sequence,
 * since it spans lines. The formatting half follows the same quoting and number rules the parser
 * reads, so a change to one side needs the other.
 */
#include "Script.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace sim {

namespace {

// One word of a line with its quotes and escapes already removed. The text no longer shows what
// was quoted, so equals keeps where the splitting sign stood: "a=b"=c gives the text a=b=c and
// equals 3.
struct Token {
    std::string text;
    std::size_t equals = std::string::npos;  // the first '=' outside quotes
};

struct LineTokens {
    std::vector<Token> tokens;
    std::optional<std::string> error;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Walks the line once with two flags: inQuote for text where blanks and # are plain characters,
// inToken for a word begun but not yet stored. Quotes may open and close inside a word, so a"b c"d
// is the single token ab cd.
LineTokens tokenize(std::string_view line) {
    LineTokens out;
    Token current;
    bool inToken = false;
    bool inQuote = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inQuote) {
            // A backslash escapes just a quote or another backslash; before other characters it
            // stays in the text as it is.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                current.text += line[++i];
            } else if (c == '"') {
                inQuote = false;
            } else {
                current.text += c;
            }
            continue;
        }
        if (isBlank(c)) {
            if (inToken) out.tokens.push_back(std::move(current));
            // The moved-from token has to be replaced, or the next word could start with leftover
            // text or an old equals.
            current = Token{};
            inToken = false;
        } else if (c == '#') {
            // Leaves the loop, not the function, so a word touching the # is still stored below:
            // tap#x gives tap.
            break;
        } else if (c == '"') {
            inQuote = true;
            // Set at the opening quote, so that "" counts as an empty token rather than as
            // nothing.
            inToken = true;
        } else {
            if (c == '=' && current.equals == std::string::npos) current.equals = current.text.size();
            current.text += c;
            inToken = true;
        }
    }
    if (inQuote) {
        out.error = "unterminated quote";
        return out;
    }
    if (inToken) out.tokens.push_back(std::move(current));
    return out;
}

// Plain decimals only: [+-] digits [. digits], or [+-] . digits.
std::optional<double> parseDecimal(std::string_view s) {
    std::size_t i = 0;
    bool negative = false;
    // The sign is taken off by hand because from_chars accepts no leading plus.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::string_view body = s.substr(i);
    std::size_t digits = 0, dots = 0;
    // from_chars would also take words such as inf and nan, so the characters are checked first;
    // this refuses exponents like 1e5 as well.
    for (char c : body) {
        if (c >= '0' && c <= '9') ++digits;
        else if (c == '.') ++dots;
        else return std::nullopt;
    }
    if (digits == 0 || dots > 1) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::fixed);
    // A number too large for a double comes back as an error, and the end check demands that the
    // whole text was used.
    if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

// A command whose arguments are numbers and nothing else; the argument count, the usage text and
// the sign check all come from its row.
struct Spec {
    std::string_view name;
    CommandKind kind;
    std::vector<std::string_view> arguments;  // all numbers
    std::vector<std::size_t> nonNegative;     // indexes of the durations and radii
};

const std::vector<Spec>& specs() {
    static const std::vector<Spec> table = {
        {"wait", CommandKind::Wait, {"S"}, {0}},
        {"tap", CommandKind::Tap, {"X", "Y"}, {}},
        {"down", CommandKind::Down, {"X", "Y"}, {}},
        {"move", CommandKind::Move, {"X", "Y"}, {}},
        {"up", CommandKind::Up, {"X", "Y"}, {}},
        {"drag", CommandKind::Drag, {"X1", "Y1", "X2", "Y2", "S"}, {4}},
        {"rub", CommandKind::Rub, {"X", "Y", "R", "S"}, {2, 3}},
        {"hold", CommandKind::Hold, {"X", "Y", "S"}, {2}},
    };
    return table;
}

std::string usageOf(const Spec& spec) {
    std::string out(spec.name);
    for (std::string_view a : spec.arguments) out += " " + std::string(a);
    return out;
}

// Returns no command both for a blank line and for a failed one; the difference is whether errors
// has grown.
std::optional<Command> parseLine(std::string_view line, int lineNumber, std::vector<ScriptError>& errors) {
    auto fail = [&](std::string message) {
        errors.push_back({lineNumber, std::move(message)});
        return std::nullopt;
    };
    LineTokens lt = tokenize(line);
    if (lt.error) return fail(*lt.error);
    if (lt.tokens.empty()) return std::nullopt;

    const std::string& name = lt.tokens[0].text;
    const std::size_t args = lt.tokens.size() - 1;
    auto arg = [&](std::size_t i) -> const std::string& { return lt.tokens[i + 1].text; };
    Command cmd;
    cmd.line = lineNumber;

    for (const Spec& spec : specs()) {
        if (spec.name != name) continue;
        const std::size_t want = spec.arguments.size();
        if (args != want) {
            return fail("`" + name + "` takes " + std::to_string(want) + " argument" + (want == 1 ? "" : "s") +
                        " (" + usageOf(spec) + "), got " + std::to_string(args));
        }
        cmd.kind = spec.kind;
        for (std::size_t i = 0; i < want; ++i) {
            auto value = parseDecimal(arg(i));
            if (!value) {
                return fail("bad number \"" + arg(i) + "\" for " + std::string(spec.arguments[i]) + " (" +
                            usageOf(spec) + ")");
            }
            cmd.numbers.push_back(*value);
        }
        // Runs once the numbers are all stored, since these indexes point into cmd.numbers: for
        // drag, 4 is S.
        for (std::size_t i : spec.nonNegative) {
            if (cmd.numbers[i] < 0) {
                return fail(std::string(spec.arguments[i]) + " may not be negative (" + usageOf(spec) + ")");
            }
        }
        return cmd;
    }

    if (name == "key") {
        if (args != 1) return fail("`key` takes 1 argument (key back), got " + std::to_string(args));
        if (arg(0) != "back") return fail("unknown key \"" + arg(0) + "\" (the only key is `back`)");
        cmd.kind = CommandKind::KeyBack;
        return cmd;
    }
    if (name == "background" || name == "foreground") {
        if (args != 0) return fail("`" + name + "` takes no arguments, got " + std::to_string(args));
        cmd.kind = name == "background" ? CommandKind::Background : CommandKind::Foreground;
        return cmd;
    }
    if (name == "host") {
        if (args < 1 || args > 2) return fail("`host` takes 1 or 2 arguments (host NAME [ARG]), got " + std::to_string(args));
        cmd.kind = CommandKind::Host;
        cmd.text = arg(0);
        if (args == 2) {
            cmd.argument = arg(1);
            cmd.hasArgument = true;
        }
        return cmd;
    }
    if (name == "shot") {
        if (args != 1) return fail("`shot` takes 1 argument (shot FILE), got " + std::to_string(args));
        cmd.kind = CommandKind::Shot;
        cmd.text = arg(0);
        return cmd;
    }
    if (name == "cancel") {
        if (args != 0) return fail("`cancel` takes no arguments, got " + std::to_string(args));
        cmd.kind = CommandKind::Cancel;
        return cmd;
    }
    if (name == "expect" || name == "reject") {
        const std::string usage = name + " EVENT [FIELD=VALUE ...]";
        if (args < 1) return fail("`" + name + "` needs an event (" + usage + ")");
        cmd.kind = name == "expect" ? CommandKind::Expect : CommandKind::Reject;
        cmd.text = arg(0);
        // A pair of quotes with nothing between them is a token, so the count above lets it
        // through.
        if (cmd.text.empty()) return fail("`" + name + "`: the event name is empty");
        for (std::size_t i = 1; i < args; ++i) {
            const Token& t = lt.tokens[i + 1];
            if (t.equals == std::string::npos) {
                return fail("`" + name + "`: \"" + t.text + "\" is not FIELD=VALUE or FIELD~=PATTERN");
            }
            FieldCheck check;
            // For level~=1* equals is 6: the name is first level~, which loses its ~ and turns the
            // check into a glob, and the value is 1*. An empty value is allowed, an empty name is
            // not.
            check.name = t.text.substr(0, t.equals);
            check.value = t.text.substr(t.equals + 1);
            if (!check.name.empty() && check.name.back() == '~') {
                check.name.pop_back();
                check.glob = true;
            }
            if (check.name.empty()) return fail("`" + name + "`: \"" + t.text + "\" has no field name");
            cmd.fields.push_back(std::move(check));
        }
        return cmd;
    }
    return fail("unknown command `" + name +
                "` (commands: wait, tap, down, move, up, cancel, drag, rub, hold, key, background, foreground, host, "
                "shot, expect, reject)");
}

const char* commandName(CommandKind kind) {
    switch (kind) {
    case CommandKind::Wait: return "wait";
    case CommandKind::Tap: return "tap";
    case CommandKind::Down: return "down";
    case CommandKind::Move: return "move";
    case CommandKind::Up: return "up";
    case CommandKind::Cancel: return "cancel";
    case CommandKind::Drag: return "drag";
    case CommandKind::Rub: return "rub";
    case CommandKind::Hold: return "hold";
    case CommandKind::KeyBack: return "key";
    case CommandKind::Background: return "background";
    case CommandKind::Foreground: return "foreground";
    case CommandKind::Host: return "host";
    case CommandKind::Shot: return "shot";
    case CommandKind::Expect: return "expect";
    case CommandKind::Reject: return "reject";
    }
    return "?";
}

// One finger: a touch must be down before it moves or lifts, and only one is down at a time.
void checkTouches(const std::vector<Command>& commands, std::vector<ScriptError>& errors) {
    int downSince = 0;  // line of the `down` still held, 0 when none
    for (const Command& c : commands) {
        const std::string name = commandName(c.kind);
        switch (c.kind) {
        case CommandKind::Down:
            // A second down does not replace the first, so later errors go on naming the line
            // where the held touch began.
            if (downSince) errors.push_back({c.line, "`down` while the touch of line " + std::to_string(downSince) + " is still down"});
            else downSince = c.line;
            break;
        case CommandKind::Move:
        case CommandKind::Up:
        case CommandKind::Cancel:
            // A move keeps the touch; up and cancel end it. After a down that failed to parse
            // these can be reported too, because that line left no command.
            if (!downSince) errors.push_back({c.line, "`" + name + "` with no touch down (start one with `down X Y`)"});
            else if (c.kind != CommandKind::Move) downSince = 0;
            break;
        case CommandKind::Tap:
        case CommandKind::Drag:
        case CommandKind::Rub:
        case CommandKind::Hold:
            if (downSince) errors.push_back({c.line, "`" + name + "` while the touch of line " + std::to_string(downSince) + " is still down"});
            break;
        default:
            break;
        }
    }
}

// Has to cover what tokenize() treats specially: unquoted, an empty text would vanish, a blank
// would split the word and a # would cut it short.
bool needsQuotes(const std::string& s) {
    if (s.empty()) return true;
    for (char c : s) {
        if (isBlank(c) || c == '#' || c == '"' || c == '\\') return true;
    }
    return false;
}

std::string quoted(const std::string& s) {
    if (!needsQuotes(s)) return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string ScriptError::describe() const { return "line " + std::to_string(line) + ": " + message; }

ParseResult parseScript(std::string_view text) {
    ParseResult result;
    int lineNumber = 0;
    std::size_t pos = 0;
    // The test is <= so that text ending in a newline gets one more, empty line, which adds no
    // command; pos = end + 1 then passes the size and stops the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        ++lineNumber;
        if (auto cmd = parseLine(text.substr(pos, end - pos), lineNumber, result.errors)) {
            result.commands.push_back(std::move(*cmd));
        }
        pos = end + 1;
    }
    checkTouches(result.commands, result.errors);
    return result;
}

std::string formatNumber(double value) {
    // Room for the longest shortest form: 309 digits before the point, or some 330 after it.
    char buf[512];
    // With no precision given, to_chars writes the shortest digits that read back exactly, and the
    // fixed form keeps out exponents, which parseDecimal() refuses.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    std::string s(buf, end);
    // Minus zero compares equal to zero, so the command still matches after a round trip.
    return s == "-0" ? "0" : s;
}

std::string formatCommand(const Command& c) {
    std::string out = commandName(c.kind);
    switch (c.kind) {
    case CommandKind::KeyBack:
        return out + " back";
    case CommandKind::Host:
        out += " " + quoted(c.text);
        if (c.hasArgument) out += " " + quoted(c.argument);
        return out;
    case CommandKind::Shot:
        return out + " " + quoted(c.text);
    case CommandKind::Expect:
    case CommandKind::Reject:
        out += " " + quoted(c.text);
        for (const FieldCheck& f : c.fields) {
            // A quoted field stays one token; the '=' must stay outside the quotes.
            out += " " + quoted(f.name) + (f.glob ? "~=" : "=") + quoted(f.value);
        }
        return out;
    default:
        // Commands without numbers, such as cancel, end up as the bare name.
        for (double n : c.numbers) out += " " + formatNumber(n);
        return out;
    }
}

}  // namespace sim
