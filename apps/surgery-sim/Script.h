// Play scripts: one command a line, `#` starts a comment (also after a
// command), blank lines are skipped and texts with blanks go in double quotes
// (\" and \\ inside them). Numbers are plain decimals, a sign allowed, no
// exponent. Every error names its line. The touch model is checked before
// anything runs: `move`, `up` and `cancel` need a `down` first, and no second
// touch starts while one is down (the driver plays one finger, id 0).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sim {

enum class CommandKind {
    Wait,        // S
    Tap,         // X Y
    Down,        // X Y
    Move,        // X Y
    Up,          // X Y
    Cancel,      // the touch down ends as cancelled, where the finger is
    Drag,        // X1 Y1 X2 Y2 S
    Rub,         // X Y R S
    Hold,        // X Y S
    KeyBack,
    Background,
    Foreground,
    Host,        // text = NAME, argument when hasArgument
    Shot,        // text = FILE
    Expect,      // text = EVENT, fields
    Reject,      // text = EVENT, fields
};

// One FIELD=VALUE (or FIELD~=PATTERN, a glob) of an expect or reject line.
struct FieldCheck {
    std::string name;
    std::string value;
    bool glob = false;
    bool operator==(const FieldCheck&) const = default;
};

struct Command {
    CommandKind kind = CommandKind::Wait;
    int line = 0;
    std::vector<double> numbers;
    std::string text;
    std::string argument;
    bool hasArgument = false;
    std::vector<FieldCheck> fields;
    bool operator==(const Command&) const = default;
};

struct ScriptError {
    int line = 0;
    std::string message;
    // "line N: message"
    std::string describe() const;
};

struct ParseResult {
    std::vector<Command> commands;
    std::vector<ScriptError> errors;
    bool ok() const { return errors.empty(); }
};

ParseResult parseScript(std::string_view text);

// The command as a script line that parses back to the same command.
std::string formatCommand(const Command& command);
// The shortest decimal that reads back as the same double.
std::string formatNumber(double value);

}  // namespace sim
