/*
 * Turns a seed into an endless run of play events, each a short list of script commands. A roll of
 * 0 to 99 picks the gesture, further draws from the same generator fill in its places and times,
 * and a wait of 0 to 15 frames closes it. The draws form one sequence, so adding, dropping or
 * reordering one changes what a seed plays.
 */
#include "Monkey.h"

namespace sim {

namespace {
constexpr std::uint32_t kWidth = 768, kHeight = 1024;
// Keeps the monkey's draws apart from the engine's, which use the same seed.
constexpr std::uint32_t kStream = 0x6d6f6e6b;
}  // namespace

MonkeyDice::MonkeyDice(std::uint32_t seed) : gen_(seed ^ kStream) {}

std::uint32_t MonkeyDice::below(std::uint32_t n) {
    // Takes the high half of a 64-bit product instead of a remainder: with n = 100 a draw of
    // 0x80000000 gives 50, and the result stays below n.
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(gen_()) * n) >> 32);
}

Monkey::Monkey(std::uint32_t seed) : dice_(seed) {}

Command Monkey::point(CommandKind kind) {
    Command c;
    c.kind = kind;
    c.line = line_;
    // Braces evaluate left to right, so x is drawn before y whatever the compiler.
    c.numbers = {static_cast<double>(dice_.below(kWidth)), static_cast<double>(dice_.below(kHeight))};
    return c;
}

std::vector<Command> Monkey::next() {
    ++line_;
    std::vector<Command> out;
    const std::uint32_t roll = dice_.below(100);
    if (roll < 35) {
        out.push_back(point(CommandKind::Tap));
    } else if (roll < 51) {
        Command c = point(CommandKind::Drag);
        c.numbers.push_back(dice_.below(kWidth));
        c.numbers.push_back(dice_.below(kHeight));
        c.numbers.push_back(dice_.frames(6, 48));
        out.push_back(c);
    } else if (roll < 55) {
        // A touch the platform cancels part way, as a call coming in does.
        out.push_back(point(CommandKind::Down));
        out.push_back({CommandKind::Wait, line_, {dice_.frames(1, 30)}, {}, {}, false, {}});
        out.push_back(point(CommandKind::Move));
        out.push_back({CommandKind::Wait, line_, {dice_.frames(0, 30)}, {}, {}, false, {}});
        out.push_back({CommandKind::Cancel, line_, {}, {}, {}, false, {}});
    } else if (roll < 70) {
        Command c = point(CommandKind::Rub);
        c.numbers.push_back(dice_.between(10, 90));
        // Rubs make the longest events: 72 frames and the closing 15 are 87, or 1.45 s, within
        // kLongestEventSeconds.
        c.numbers.push_back(dice_.frames(12, 72));
        out.push_back(c);
    } else if (roll < 80) {
        Command c = point(CommandKind::Hold);
        c.numbers.push_back(dice_.frames(6, 60));
        out.push_back(c);
    } else if (roll < 92) {
        out.push_back({CommandKind::KeyBack, line_, {}, {}, {}, false, {}});
    } else {
        out.push_back({CommandKind::Background, line_, {}, {}, {}, false, {}});
        out.push_back({CommandKind::Wait, line_, {dice_.frames(3, 30)}, {}, {}, false, {}});
        out.push_back({CommandKind::Foreground, line_, {}, {}, {}, false, {}});
    }
    out.push_back({CommandKind::Wait, line_, {dice_.frames(0, 15)}, {}, {}, false, {}});
    return out;
}

}  // namespace sim
